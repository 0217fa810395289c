#include "update/fUpdateForm.h"

#include <QApplication>
#include <QProcess>
#include <QVBoxLayout>

#include <cstdio>

TForm1::TForm1(const xUpdateRun& run, std::int64_t timeoutSeconds, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      run_(run),
      dialogs_(this),
      transport_(timeoutSeconds) {
  setWindowTitle(QStringLiteral("Dorvik - Update"));
  setObjectName(QStringLiteral("Form1"));
  Label1 = new QLabel(QStringLiteral("Downloading file ..."), this);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName(QStringLiteral("Memo"));
  Memo->setReadOnly(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(ProgressBar1);
  layout->addWidget(btnCancel, 0, Qt::AlignRight);
  layout->addWidget(Memo);
  resize(460, 300);

  connect(btnCancel, &QPushButton::clicked, this, [this] { transport_.CancelDownload = true; });
  transport_.Progress = [this](qint64 received, qint64 total) {
    ProgressBar1->setMaximum(total > 0 ? static_cast<int>(std::min<qint64>(total, INT32_MAX)) : 0);
    ProgressBar1->setValue(static_cast<int>(std::min<qint64>(received, INT32_MAX)));
  };
  TimerDelayedClose.setSingleShot(true);
  TimerDelayedClose.setInterval(2000);
  connect(&TimerDelayedClose, &QTimer::timeout, this, &QWidget::close);
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (checked_) return;
  checked_ = true;
  // Let the window draw itself before the check starts.
  QTimer::singleShot(0, this, [this] {
    if (RunUpdateCheck(run_, transport_, *this) != xUpdateOutcome::Stopped) TimerDelayedClose.start();
  });
}

xUpdateOutcome TForm1::RunCheck() {
  checked_ = true;
  ProgressBar1->setValue(0);
  return RunUpdateCheck(run_, transport_, *this);
}

void TForm1::Log(const std::string& line) {
  Memo->appendPlainText(QString::fromStdString(line));
  QApplication::processEvents();
}

QStringList TForm1::LogLines() const { return Memo->toPlainText().split(QLatin1Char('\n')); }

bool TForm1::Start(const std::filesystem::path& program,
                   const std::vector<std::string>& arguments) {
  return StartDetachedProgram(program, arguments);
}

bool StartDetachedProgram(const std::filesystem::path& program,
                          const std::vector<std::string>& arguments) {
  QStringList list;
  for (const std::string& argument : arguments) list << QString::fromStdString(argument);
  return QProcess::startDetached(QString::fromStdString(program.string()), list,
                                 QString::fromStdString(program.parent_path().string()));
}

void TConsoleUpdateHost::Log(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

xDialogButton TConsoleUpdateHost::MessageBox(xMessageKind kind, const std::string& text,
                                             const std::vector<xDialogButton>& buttons) {
  Log((kind == xMessageKind::Error ? "Error: " : "") + text);
  for (const xDialogButton button : buttons)
    if (button == xDialogButton::Yes) return button;
  return buttons.empty() ? xDialogButton::Ok : buttons.front();
}
