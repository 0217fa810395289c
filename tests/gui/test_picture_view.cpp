// Vector pictures as Qt Svg draws them: the view, anchored and turned text,
// and a characteristic-style graph as the viewer shows it.
#include <QDir>
#include <QImage>
#include <QTest>

#include "wizard/fPictureView.h"

namespace {

/// The box of the pixels that are not near white; empty when there are none.
QRect InkBox(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 160) box |= QRect(x, y, 1, 1);
  return box;
}

bool HasRedAt(const QImage& image, int x, int y) {
  const QColor c = image.pixelColor(x, y);
  return c.red() > 200 && c.green() < 80 && c.blue() < 80;
}

/// A graph laid out as the characteristic viewer's: grid, axes, a red curve,
/// labels right-aligned to the axis, a turned axis title and centred captions.
xVectorPicture Graph() {
  constexpr double left = 200, top = 100, p = 2500, q = 1500, bottom = top + q;
  xVectorPicture picture(2750, 1750);
  picture.Pen.Color = {192, 192, 192};
  for (int i = 0; i < 10; ++i) {
    picture.Line(left, top + q * i / 10, left + p, top + q * i / 10);
    picture.Line(left + p * (10 - i) / 10, top, left + p * (10 - i) / 10, bottom);
  }
  picture.Pen = {clBlack, 4};
  picture.Polyline({{left, top}, {left, bottom}, {left + p, bottom}});
  picture.Pen = {clRed, 12};
  picture.Polyline({{left, bottom}, {left + p / 2, bottom - 0.2 * q}, {left + p, top}});
  picture.Font.Size = 40;
  picture.TextAlign = xTextAlign::Right;
  for (int i = 1; i <= 10; ++i)
    picture.TextOut(left - 30, bottom - q * i / 10 - 20, std::to_string(40 * i));
  picture.TextAlign = xTextAlign::Center;
  for (int i = 0; i <= 10; ++i)
    picture.TextOut(left + p * i / 10, bottom + 10, std::to_string(10 * i));
  picture.TextOut(left + p / 2, bottom + 60, "Percent Open");
  picture.Font.Angle = 90;
  picture.TextOut(20, top + q / 2, "Cv");
  return picture;
}

}  // namespace

class TestPictureView : public QObject {
  Q_OBJECT

 private slots:
  void qtSvgDrawsThePicture();
  void textIsAnchoredWhereTheCanvasSays_data();
  void textIsAnchoredWhereTheCanvasSays();
  void turnedTextReadsUpwards();
  void screenshot();
};

void TestPictureView::qtSvgDrawsThePicture() {
  TPictureView view;
  QVERIFY(view.SetPicture(Graph()));
  QVERIFY(view.HasPicture());

  const QImage image = RenderPicture(Graph(), QSize(550, 350));  // a fifth of the units
  QVERIFY(!InkBox(image).isEmpty());
  QVERIFY(HasRedAt(image, 40, 320));   // the curve's start at (200, 1600)
  QVERIFY(HasRedAt(image, 290, 260));  // its bend at (1450, 1300)
  QVERIFY(!HasRedAt(image, 290, 100));
}

void TestPictureView::textIsAnchoredWhereTheCanvasSays_data() {
  QTest::addColumn<int>("align");
  QTest::newRow("left") << static_cast<int>(xTextAlign::Left);
  QTest::newRow("centre") << static_cast<int>(xTextAlign::Center);
  QTest::newRow("right") << static_cast<int>(xTextAlign::Right);
}

void TestPictureView::textIsAnchoredWhereTheCanvasSays() {
  QFETCH(int, align);
  xVectorPicture picture(400, 100);
  picture.Font.Size = 30;
  picture.TextAlign = static_cast<xTextAlign>(align);
  picture.TextOut(200, 30, "HHHH");
  const QRect ink = InkBox(RenderPicture(picture, QSize(400, 100)));
  QVERIFY(!ink.isEmpty());
  QVERIFY2(ink.width() > 50, "four capitals of 30 units");
  constexpr int kSlack = 4;  // side bearings of the glyphs
  switch (static_cast<xTextAlign>(align)) {
    case xTextAlign::Left:
      QVERIFY(qAbs(ink.left() - 200) <= kSlack);
      break;
    case xTextAlign::Center:
      QVERIFY(qAbs(ink.center().x() - 200) <= kSlack);
      break;
    case xTextAlign::Right:
      QVERIFY(qAbs(ink.right() - 200) <= kSlack);
      break;
  }
  QVERIFY(ink.top() >= 30 && ink.bottom() <= 62);  // below the given top
}

void TestPictureView::turnedTextReadsUpwards() {
  xVectorPicture picture(100, 400);
  picture.Font.Size = 30;
  picture.Font.Angle = 90;
  picture.TextAlign = xTextAlign::Center;
  picture.TextOut(20, 200, "HHHH");
  const QRect ink = InkBox(RenderPicture(picture, QSize(100, 400)));
  QVERIFY(!ink.isEmpty());
  QVERIFY(ink.height() > 2 * ink.width());
  QVERIFY(qAbs(ink.center().y() - 200) <= 4);
  // The top of the text faces left: its glyphs lie right of the given x.
  QVERIFY(ink.left() >= 20 && ink.right() <= 20 + 32);
}

void TestPictureView::screenshot() {
  TPictureView view;
  QVERIFY(view.SetPicture(Graph()));
  view.resize(591, 351);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  QDir().mkpath(QStringLiteral(DORVIK_ARTEFACTS_DIR));
  QVERIFY(view.grab().save(QStringLiteral(DORVIK_ARTEFACTS_DIR "/picture_view.png")));
}

QTEST_MAIN(TestPictureView)
#include "test_picture_view.moc"
