// The chart core: round axis ticks, the plot's mapping and clipping, and the
// SVG a chart is written as.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/uChart.h"
#include "platform/uErrors.h"

namespace {

TEST(RoundTicks, CoverTheRangeInRoundSteps) {
  struct Case {
    double low, high;
    int intervals;
    double first, last, step;
    const char* label;  ///< the label of the second tick
  };
  const Case cases[] = {
      // 0..100 in at most 10: raw 10, so a step of 10.
      {0, 100, 10, 0, 100, 10, "10"},
      // 0..3.75 in at most 6: raw 0.625; 0.5 would need ceil(7.5) = 8, so 1.
      {0, 3.75, 6, 0, 4, 1, "1"},
      // 0..2.9 in at most 6: raw 0.48; 0.5 gives 0..3 in 6.
      {0, 2.9, 6, 0, 3, 0.5, "0.5"},
      // 0.3..9.7 in at most 6: 1 gives 10 intervals, 2 gives 0..10 in 5.
      {0.3, 9.7, 6, 0, 10, 2, "2"},
      // −12..37 in at most 5: raw 9.8; 10 gives −20..40 in 6, so 20: −20..40 in 3.
      {-12, 37, 5, -20, 40, 20, "0"},
      // 0..0.012 in at most 6: 0.002 steps, labels with three decimals.
      {0, 0.012, 6, 0, 0.012, 0.002, "0.002"},
      // An empty range is widened by one unit: 5..6 in 0.2 steps.
      {5, 5, 6, 5, 6, 0.2, "5.2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.low) + " to " + std::to_string(c.high));
    const rAxisTicks ticks = RoundTicks(c.low, c.high, c.intervals);
    EXPECT_NEAR(ticks.step, c.step, 1e-12);
    EXPECT_NEAR(ticks.low, c.first, 1e-12);
    EXPECT_NEAR(ticks.high, c.last, 1e-12);
    EXPECT_LE(ticks.low, c.low);
    EXPECT_GE(ticks.high, c.high);
    ASSERT_GE(ticks.values.size(), 2u);
    EXPECT_LE(static_cast<int>(ticks.values.size()) - 1, c.intervals);
    EXPECT_EQ(ticks.Label(ticks.values[1]), c.label);
  }
}

TEST(RoundTicks, RefusesEndsThatAreNotNumbers) {
  for (const auto& [low, high] : {std::pair{0.0, NAN}, {-INFINITY, 1.0}, {-1e308, 1e308}}) {
    SCOPED_TRACE(std::to_string(low));
    EXPECT_THROW(RoundTicks(low, high), xError);
  }
  // A single interval cannot cover a range across zero: two are always allowed.
  const rAxisTicks ticks = RoundTicks(-1, 1, 1);
  EXPECT_LE(ticks.values.size(), 3u);
  EXPECT_EQ(ticks.Label(-0.0), "0");
}

/// What a chart draws, kept as shapes in canvas units.
class xRecordingCanvas final : public xChartCanvas {
 public:
  std::vector<std::vector<xPoint>> lines;
  struct Box {
    double left, top, right, bottom;
  };
  std::vector<Box> fills;
  std::vector<xPoint> rings;
  std::vector<std::string> texts;
  void Polyline(const std::vector<xPoint>& points, const xPen&) override { lines.push_back(points); }
  void Fill(double l, double t, double r, double b, xColor) override { fills.push_back({l, t, r, b}); }
  void Ring(double x, double y, double, const xPen&) override { rings.push_back({x, y}); }
  void Text(double, double, const std::string& text, double, xTextAlign, bool) override {
    texts.push_back(text);
  }
};

rChart LineChart() {
  rChart chart;
  chart.title = "Gain";
  chart.x = {"Travel (%)", 0, 100};
  chart.y = {"Gain", 0, 4};
  chart.bands.push_back({"Acceptable", 0.5, 3.0});
  // Up from 0 to 8 over 0..100 %: it leaves the plot (top 4) at 50 %.
  chart.series.push_back({"Installed", {{0, 0}, {50, 4}, {100, 8}}, clBlue, false});
  chart.markers.push_back({25, 2, "1"});
  return chart;
}

TEST(DrawChart, BandCurveAndMarkersLieInsideThePlot) {
  xRecordingCanvas canvas;
  DrawChart(LineChart(), canvas, 300, 200);
  // The frame is the one closed five-point line; the plot is its box.
  const std::vector<xPoint>* frame = nullptr;
  for (const auto& line : canvas.lines)
    if (line.size() == 5) frame = &line;
  ASSERT_NE(frame, nullptr);
  const double left = (*frame)[0].X, top = (*frame)[0].Y, right = (*frame)[2].X,
               bottom = (*frame)[2].Y;
  // y ticks 0..4 in steps of 1: a value v stands at bottom − v/4·(bottom − top).
  const auto Y = [&](double v) { return bottom - v / 4 * (bottom - top); };
  const auto X = [&](double v) { return left + v / 100 * (right - left); };
  // The band and the legend's sample of it.
  ASSERT_EQ(canvas.fills.size(), 2u);
  const auto& band = canvas.fills[1];
  EXPECT_NEAR(band.top, Y(3.0), 1e-9);
  EXPECT_NEAR(band.bottom, Y(0.5), 1e-9);
  EXPECT_NEAR(band.left, left, 1e-9);
  EXPECT_NEAR(band.right, right, 1e-9);
  // The curve is cut where it leaves the top: from (0, 0) to (50 %, 4).
  const std::vector<xPoint>& curve = canvas.lines.back();
  ASSERT_EQ(curve.size(), 2u);
  EXPECT_NEAR(curve[0].X, X(0), 1e-9);
  EXPECT_NEAR(curve[0].Y, Y(0), 1e-9);
  EXPECT_NEAR(curve[1].X, X(50), 1e-9);
  EXPECT_NEAR(curve[1].Y, top, 1e-9);
  ASSERT_EQ(canvas.rings.size(), 1u);
  EXPECT_NEAR(canvas.rings[0].X, X(25), 1e-9);
  EXPECT_NEAR(canvas.rings[0].Y, Y(2), 1e-9);
  // Round tick labels on both axes, the titles and the legend.
  for (const char* text : {"0", "20", "100", "4", "Gain", "Travel (%)", "Installed", "Acceptable"})
    EXPECT_NE(std::find(canvas.texts.begin(), canvas.texts.end(), text), canvas.texts.end()) << text;
}

TEST(DrawChart, RefusesPointsThatAreNotNumbers) {
  rChart chart = LineChart();
  chart.series[0].points[1].Y = NAN;
  xRecordingCanvas canvas;
  EXPECT_THROW(DrawChart(chart, canvas, 300, 200), xError);
  chart = LineChart();
  chart.bands[0].high = INFINITY;
  EXPECT_THROW(DrawChart(chart, canvas, 300, 200), xError);
}

TEST(ChartSVG, IsAnXmlDocumentWithTheCurve) {
  const std::string svg = ChartSVG(LineChart(), 300, 200);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(svg.c_str())) << svg;
  const pugi::xml_node root = doc.child("svg");
  ASSERT_TRUE(root);
  EXPECT_STREQ(root.attribute("width").as_string(), "300");
  int curves = 0, texts = 0;
  for (const pugi::xml_node element : root.children()) {
    if (std::string(element.name()) == "text") ++texts;
    if (std::string(element.name()) == "polyline" &&
        std::string(element.attribute("stroke").as_string()) == "#0000ff")
      ++curves;
  }
  EXPECT_EQ(curves, 2) << "the curve and its legend sample";
  EXPECT_GT(texts, 10);
}

}  // namespace
