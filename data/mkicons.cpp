// Draws the program's icons for the desktop from the company logo: one PNG per
// size of the hicolor theme, <out>/<N>x<N>/apps/<name>.png, then touches
// <stamp>. Usage: dorvik_mkicons LOGO OUT NAME STAMP SIZE...
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  if (argc < 6) {
    std::fprintf(stderr, "Usage: dorvik_mkicons LOGO OUT NAME STAMP SIZE...\n");
    return 2;
  }
  const QImage logo(QString::fromLocal8Bit(argv[1]));
  if (logo.isNull()) {
    std::fprintf(stderr, "Cannot read the logo %s\n", argv[1]);
    return 1;
  }
  const QString out = QString::fromLocal8Bit(argv[2]);
  const QString name = QString::fromLocal8Bit(argv[3]);
  for (int i = 5; i < argc; ++i) {
    const int size = QString::fromLocal8Bit(argv[i]).toInt();
    if (size <= 0) {
      std::fprintf(stderr, "Not an icon size: %s\n", argv[i]);
      return 2;
    }
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
    // The logo is square; smooth scaling keeps its edges clean at every size.
    const QImage icon = logo.convertToFormat(QImage::Format_RGB32)
                            .scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (!QDir().mkpath(folder) || !icon.save(folder + "/" + name + ".png", "PNG")) {
      std::fprintf(stderr, "Cannot write the icon in %s\n", qPrintable(folder));
      return 1;
    }
  }
  QFile stamp(QString::fromLocal8Bit(argv[4]));
  return stamp.open(QIODevice::WriteOnly) ? 0 : 1;
}
