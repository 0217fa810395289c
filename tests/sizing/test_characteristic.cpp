// The characteristic graph of the chosen valve with the operating points:
// the PDF content the datasheet draws, checked line by line against the
// graph box worked by hand (plot area 343.2 × 136.2 points from (50, 30)).
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>

#include "item/uItemDocument.h"
#include "platform/uNumberFormat.h"
#include "platform/uVectorPicture.h"
#include "sizing/uCharacteristic.h"

namespace {

constexpr const char* kLinear = "0\\0\\0.33333\\0.33333\\0.66667\\0.66667\\1\\1\\";
// The catalogue's equal-percentage plug: R^(V−1), R = 50, exact at 0.05, 0.25, 0.5, 0.75 and 1.
constexpr const char* kEqualPercentage =
    "0\\0\\0.01667\\0.00811\\0.03333\\0.01621\\0.05\\0.02432\\0.05\\0.02432\\0.11667\\0.03066\\"
    "0.18333\\0.03931\\0.25\\0.05318\\0.25\\0.05318\\0.33333\\0.07052\\0.41667\\0.09532\\0.5\\"
    "0.14142\\0.5\\0.14142\\0.58333\\0.18753\\0.66667\\0.25346\\0.75\\0.37606\\0.75\\0.37606\\"
    "0.83333\\0.49866\\0.91667\\0.674\\1\\1\\";

class CharacteristicGraph : public testing::Test {
 protected:
  void TearDown() override { SetFormatSettings(xFormatSettings{}); }
  /// An item whose valve has `curve`, a maximum of `vc` and conditions open at `openings`.
  xPageArgs Item(const std::string& curve, double vc, const std::vector<std::string>& openings) {
    pugi::xml_node process = doc_.append_child("item").append_child("process");
    WriteText(process.append_child("units").append_child("vc"), "Cv");
    pugi::xml_node valve = process.append_child("valve");
    WriteText(valve.append_child("characteristic"), curve);
    WriteFloat(valve.append_child("vc"), vc);
    pugi::xml_node conditions = process.append_child("conditions");
    for (const std::string& open : openings)
      WriteText(conditions.append_child("condition").append_child("percentopen"), open);
    xPageArgs args;
    args.Item = doc_.child("item");
    return args;
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  pugi::xml_document doc_;
};

TEST_F(CharacteristicGraph, LinearValveDrawsTheHandWorkedLines) {
  const auto lines = Lines(xCharacteristic(Item(kLinear, 100, {"50"})).makePDFGraph());
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(lines[0], "0.75 w");
  EXPECT_EQ(lines[1], "[1 0] 0 d 0.7 G");
  // First grid pair: y = 30 + 136.2/10; x = 50 + 343.2.
  EXPECT_EQ(lines[2], "50 43.62 m");
  EXPECT_EQ(lines[3], "393.2 43.62 l");
  EXPECT_EQ(lines[4], "393.2 30 m");
  EXPECT_EQ(lines[5], "393.2 166.2 l");
  // The axes and the curve: each third of the travel at x0 + w·x, y0 + h·y.
  EXPECT_TRUE(Has(lines, "50 166.2 m"));
  EXPECT_TRUE(Has(lines, "393.2 30 l"));
  EXPECT_TRUE(Has(lines, "50.00 30.00 m 164.40 75.40 278.80 120.80 393.20 166.20 c "));
  // Flow-coefficient labels: 10 … 100 right-aligned at x0 − 10 = 40.
  EXPECT_TRUE(Has(lines, "40 27.5 Td"));
  EXPECT_TRUE(Has(lines, "-6 13.62 Td (10) Tj"));
  EXPECT_TRUE(Has(lines, "-3 13.62 Td (100) Tj"));
  EXPECT_TRUE(Has(lines, "(Cv) Tj"));
  EXPECT_TRUE(Has(lines, "183.5 171.2 Td (Cv vs %Open) Tj"));
  EXPECT_TRUE(Has(lines, "203.6 7.5 Td (Percent Open) Tj"));
  // Half open on a linear valve is half the Cv: the diamond at (221.6, 98.1).
  EXPECT_TRUE(Has(lines, "220.35 98.1 m 221.6 99.35 l 222.85 98.1 l 221.6 96.85 l b"));
  EXPECT_EQ(lines.back(), "BT 218.6 101.1 Td (1) Tj ET");
}

TEST_F(CharacteristicGraph, EqualPercentagePointsLieOnRToTheOpeningLessOne) {
  const xCharacteristic graph(Item(kEqualPercentage, 250, {"25", "50", "75", "100"}));
  const auto points = graph.OperatingPoints();
  ASSERT_EQ(points.size(), 4u);
  for (const rOperatingPoint& p : points) EXPECT_NEAR(p.W, std::pow(50.0, p.V - 1), 1e-5) << p.V;

  const auto lines = Lines(graph.makePDFGraph());
  // 50 % open: W = 0.14142 (50^-0.5 to the catalogue's five places),
  // y = 30 + 136.2·W = 49.2614.
  EXPECT_TRUE(Has(lines, "220.35 49.2614 m 221.6 50.5114 l 222.85 49.2614 l 221.6 48.0114 l b"));
  EXPECT_TRUE(Has(lines, "BT 218.6 52.2614 Td (2) Tj ET"));
}

TEST_F(CharacteristicGraph, AFullyOpenConditionSitsAtTheTopRightCorner) {
  xPageArgs args = Item(kEqualPercentage, 250, {"100"});
  args.Item.child("process").child("conditions").child("condition").child("percentopen")
      .append_attribute("text") = ">100";
  const auto lines = Lines(xCharacteristic(args).makePDFGraph());
  EXPECT_TRUE(Has(lines, "391.95 166.2 m 393.2 167.45 l 394.45 166.2 l 393.2 164.95 l b"));
}

TEST_F(CharacteristicGraph, UserDefinedCharacteristicDrawsTheItemsOwnCurve) {
  xPageArgs args = Item("<user defined>", 100, {"50"});
  WriteText(args.Item.child("process").append_child("valvechar"), kLinear);
  EXPECT_NEAR(xCharacteristic(args).OperatingPoints().at(0).W, 0.5, 1e-5);
}

TEST_F(CharacteristicGraph, OperandsUseAPointUnderACommaLocale) {
  SetFormatSettings({',', "%d/%m/%Y"});
  const std::string text = xCharacteristic(Item(kEqualPercentage, 12.5, {"37,5"})).makePDFGraph();
  // Strip the shown texts: what stays are operators and their operands.
  const std::string operands = std::regex_replace(text, std::regex(R"(\([^)]*\))"), "()");
  EXPECT_EQ(operands.find(','), std::string::npos) << operands;
  // The labels are texts shown to the user, in the user's format.
  EXPECT_NE(text.find("(1,25) Tj"), std::string::npos);
}

// The viewer's picture: plot 25000 wide from x = 2000 and 15000 high from
// y = 1000 (17500 less the top and bottom margins), y growing downwards.
TEST_F(CharacteristicGraph, PictureMarksEveryConditionOnTheCurveInsideThePlot) {
  const auto picture = xCharacteristic(Item(kLinear, 100, {"0", "50", "100"})).makeEMFGraph();
  EXPECT_EQ(picture->Width(), 27500);
  EXPECT_EQ(picture->Height(), 17500);
  const std::string svg = picture->SVG();
  const std::regex circle(R"re(<ellipse cx="([-0-9.e]+)" cy="([-0-9.e]+)" rx="100")re");
  std::vector<std::pair<double, double>> centres;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), circle); it != std::sregex_iterator();
       ++it)
    centres.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
  ASSERT_EQ(centres.size(), 3u);
  const std::pair<double, double> expected[] = {{2000, 16000}, {14500, 8500}, {27000, 1000}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(centres[i].first, expected[i].first, 0.5) << i;
    EXPECT_NEAR(centres[i].second, expected[i].second, 0.5) << i;
  }
  // The red curve ends at the plot's top right corner, where the 100 % point sits.
  EXPECT_NE(svg.find("27000,1000\" fill=\"none\" stroke=\"#ff0000\""), std::string::npos);
}

}  // namespace
