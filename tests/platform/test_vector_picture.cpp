/*
 * Checks xVectorPicture, which records each shape with the pen, brush and font set at the time it
 * is drawn and writes them out as an SVG document. Changing Pen or Brush after a call affects only
 * later shapes. Text is placed by its top but written at its baseline, with anchor and rotation
 * attributes taken from TextAlign and Font.Angle, and its width is measured from per-character
 * metrics.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/uErrors.h"
#include "platform/uFontMetrics.h"
#include "platform/uVectorPicture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(VectorPicture, ShapesCarryThePenAndBrushOfTheirTime) {
  xVectorPicture picture(100, 50);
  picture.Pen.Color = clRed;
  picture.Pen.Width = 2;
  picture.MoveTo(0, 0);
  picture.LineTo(10, 5);
  // LineTo starts where the previous MoveTo or LineTo ended, so the second line runs from (10, 5).
  picture.LineTo(20, 0);  // continues from the pen position
  picture.Brush = {clBlue, xBrushStyle::Solid};
  picture.Pen.Style = xPenStyle::Dash;
  // The corners (30, 40) and (10, 20) normalise to x 10, y 20, width 20, height 20; the dash style
  // adds the dash array.
  picture.Rectangle(30, 40, 10, 20);  // corners in any order
  picture.Brush.Style = xBrushStyle::Clear;
  picture.Pen.Style = xPenStyle::Clear;
  // A Clear brush and a Clear pen are both written as "none".
  picture.Ellipse(0, 0, 10, 20);
  const std::string svg = picture.SVG();

  EXPECT_EQ(picture.ShapeCount(), 4u);
  EXPECT_THAT(svg, HasSubstr("width=\"100\" height=\"50\" viewBox=\"0 0 100 50\""));
  EXPECT_THAT(
      svg,
      HasSubstr(
          "<line x1=\"0\" y1=\"0\" x2=\"10\" y2=\"5\" stroke=\"#ff0000\" stroke-width=\"2\"/>"));
  EXPECT_THAT(svg, HasSubstr("<line x1=\"10\" y1=\"5\" x2=\"20\" y2=\"0\""));
  EXPECT_THAT(
      svg,
      HasSubstr(
          "<rect x=\"10\" y=\"20\" width=\"20\" height=\"20\" fill=\"#0000ff\" stroke=\"#ff0000\" "
          "stroke-width=\"2\" stroke-dasharray=\"12,6\"/>"));
  EXPECT_THAT(
      svg,
      HasSubstr("<ellipse cx=\"5\" cy=\"10\" rx=\"5\" ry=\"10\" fill=\"none\" stroke=\"none\"/>"));
}

TEST(VectorPicture, PolylinesBeziersAndText) {
  xVectorPicture picture(10, 10);
  picture.Polyline({{0, 0}, {1.5, 2}, {3, 0}});
  picture.PolyBezier({{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, -1}, {5, -1}, {6, 0}});
  picture.Font.Size = 10;
  picture.Font.Bold = true;
  picture.TextOut(1, 2, "Cv < 5 & \"x\"");
  const std::string svg = picture.SVG();

  EXPECT_THAT(svg, HasSubstr("<polyline points=\"0,0 1.5,2 3,0\" fill=\"none\""));
  // Seven points are one start point and two cubic pieces of three points each.
  EXPECT_THAT(svg, HasSubstr("d=\"M0,0 C1,1 2,1 3,0 C4,-1 5,-1 6,0\""));
  // The text's top is at y = 2; SVG wants the baseline.
  EXPECT_THAT(
      svg,
      HasSubstr(
          "<text x=\"1\" y=\"10\" font-family=\"Arial\" font-size=\"10\" font-weight=\"bold\""));
  EXPECT_THAT(svg, HasSubstr(">Cv &lt; 5 &amp; &quot;x&quot;</text>"));
  EXPECT_THAT(svg, Not(HasSubstr("Cv < 5")));
}

TEST(VectorPicture, BezierNeedsWholePieces) {
  xVectorPicture picture(10, 10);
  // Three and five points do not form a start plus whole pieces of three; a throwing call records
  // nothing, so the count stays 0.
  EXPECT_THROW(picture.PolyBezier({{0, 0}, {1, 1}, {2, 2}}), xError);
  EXPECT_THROW(picture.PolyBezier({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}), xError);
  EXPECT_EQ(picture.ShapeCount(), 0u);
}

TEST(VectorPicture, SavesTheDocument) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("dorvik_test_picture_" + std::to_string(::getpid()) + ".svg");
  xVectorPicture picture(10, 10);
  picture.Line(0, 0, 10, 10);
  picture.SaveToFile(path);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // The saved file must hold exactly the string SVG returns, byte for byte.
  EXPECT_EQ(text.str(), picture.SVG());
  std::filesystem::remove(path);
}

// Where the text's reference point sits and which way it reads: the canvas
// gives the top of the text, SVG its baseline (0.8 of the size lower).
TEST(VectorPicture, TextAnchoredAndTurned) {
  struct Case {
    const char* name;
    xTextAlign align;
    double angle;
    const char* element;
  };
  const Case cases[] = {
      {"left", xTextAlign::Left, 0, "<text x=\"100\" y=\"58\" font-family"},
      {"centre", xTextAlign::Center, 0, "<text x=\"100\" y=\"58\" text-anchor=\"middle\" font"},
      {"right", xTextAlign::Right, 0, "<text x=\"100\" y=\"58\" text-anchor=\"end\" font"},
      {"upwards", xTextAlign::Left, 90,
       "<text x=\"100\" y=\"58\" transform=\"rotate(-90 100 50)\" font"},
      {"upwards, centred", xTextAlign::Center, 90,
       "<text x=\"100\" y=\"58\" text-anchor=\"middle\" transform=\"rotate(-90 100 50)\""},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    xVectorPicture picture(200, 100);
    picture.Font.Size = 10;
    picture.Font.Angle = test.angle;
    picture.TextAlign = test.align;
    picture.TextOut(100, 50, "Pressure [bar(g)]");
    EXPECT_THAT(picture.SVG(), HasSubstr(test.element));
  }
}

// Widths by hand from the Helvetica metrics (1/1000 of the size): C 722,
// v 500, m 833, superscript three 333, space 278, P 667, e 556, r 333, c 500,
// n 556, t 278, O 778, p 556; bold C 722, v 556.
TEST(VectorPicture, TextWidthByHelveticaMetricsHandCalculated) {
  struct Case {
    const char* text;
    double size;
    bool bold;
    double width;
  };
  const Case cases[] = {
      {"Cv", 10, false, 12.22},
      {"Cv", 10, true, 12.78},
      {"m\u00b3", 1000, false, 1166},  // UTF-8 in, one Windows-1252 character
      {"Percent Open", 3, false,
       3 * (667 + 556 + 333 + 500 + 556 + 556 + 278 + 278 + 778 + 556 + 556 + 556) / 1000.0},
      {"", 10, false, 0},
      {"\u2192", 1000, false, 556},  // not in the code page: printed as "?"
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.text);
    xVectorPicture picture(10, 10);
    picture.Font.Size = test.size;
    picture.Font.Bold = test.bold;
    EXPECT_NEAR(picture.TextWidth(test.text), test.width, 1e-9);
    EXPECT_NEAR(HelveticaTextWidth(test.text, test.size, test.bold), test.width, 1e-9);
  }
}

}  // namespace
