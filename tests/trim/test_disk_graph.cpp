// The disk graph of a section: exact PDF operator lines, scale from absolute
// pressures, and numbers in "." whatever the user's separator.
#include "TrimTestSupport.h"
#include "platform/uVectorPicture.h"
#include "trim/uDiskGraph.h"

namespace {

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace

class DiskGraph : public TrimTest {
 protected:
  /// Section 1 with three stages from `p1` through the outlets `p2s`.
  xPageArgs ThreeStages(const char* unit, const std::vector<std::string>& pressures) {
    const xPageArgs args = Load();
    Set(Process(args), "units/pressure", unit);
    // The atmosphere is kept in the item's pressure unit.
    if (std::string(unit).rfind("bar", 0) == 0) Set(Process(args), "atmpressure", "1.01325");
    pugi::xml_node sections = FindOrAddChild(TrimItem::TrimDesign(Process(args)), "sections");
    pugi::xml_node s = sections.append_child("section");
    s.append_attribute("type").set_value("zz");
    Set(s, "number", "1");
    Set(s, "stages", "3");
    pugi::xml_node stagedata = s.append_child("stagedata");
    for (std::size_t i = 1; i < pressures.size(); ++i) {
      pugi::xml_node stage = stagedata.append_child("stage");
      Set(stage, "p1", pressures[i - 1]);
      Set(stage, "p2", pressures[i]);
    }
    return args;
  }
};

TEST_F(DiskGraph, ThreeStageSectionGivesTheOperatorLinesByHand) {
  // N = 4 bars, bw = (340 − 5) ÷ 4 − 5 = 78.75, bar k at 83.75·k + 47; full
  // scale 650 × 135 ÷ 130 = 675 kPa(a), so a bar of p reaches 10 + p ÷ 5.
  const xPageArgs args = ThreeStages("kPa(a)", {"650", "300", "150", "100"});
  const std::string expected = Lines({
      "0.75 w",
      "39 23.5 m 42 23.5 l S", "39 37 m 42 37 l S", "39 50.5 m 42 50.5 l S",
      "39 64 m 42 64 l S", "39 77.5 m 42 77.5 l S", "39 91 m 42 91 l S",
      "39 104.5 m 42 104.5 l S", "39 118 m 42 118 l S", "39 131.5 m 42 131.5 l S",
      "39 145 m 42 145 l S",
      "[] 0 d 0.9 g",
      "42 145 m", "42 10 l", "382 10 l", "S",
      "47 10 m 47 140 l 125.75 140 l 125.75 10 l", "B",
      "130.75 10 m 130.75 70 l 209.5 70 l 209.5 10 l", "B",
      "214.5 10 m 214.5 40 l 293.25 40 l 293.25 10 l", "B",
      "298.25 10 m 298.25 30 l 377 30 l 377 10 l", "B",
      "S", "0 g", "BT /F2 8.25 Tf", "12 21 TD",
      "(67.5) Tj", "0 13.5 TD", "(135) Tj", "0 13.5 TD", "(202) Tj", "0 13.5 TD",
      "(270) Tj", "0 13.5 TD", "(338) Tj", "0 13.5 TD", "(405) Tj", "0 13.5 TD",
      "(472) Tj", "0 13.5 TD", "(540) Tj", "0 13.5 TD", "(608) Tj", "0 13.5 TD",
      "(675) Tj", "0 13.5 TD",
      "ET", "BT", "22 154 TD", "(Pressure [kPa\\(a\\)]) Tj", "195 -162 TD", "(Stages) Tj", "ET",
      "BT", "125.75 1 TD", "(1) Tj", "83.75 0 TD", "(2) Tj", "83.75 0 TD", "(3) Tj",
      "83.75 0 TD", "ET"});
  EXPECT_EQ(xDiskGraph(args, 1).makePDFGraph(), expected);
}

TEST_F(DiskGraph, NumbersUseAPointWhateverTheUsersSeparator) {
  SetFormatSettings({',', "%d/%m/%Y"});
  const xPageArgs args = ThreeStages("kPa(a)", {"650", "300", "150", "100"});
  const std::string text = xDiskGraph(args, 1).makePDFGraph();
  EXPECT_NE(text.find("(67.5) Tj"), std::string::npos);
  EXPECT_NE(text.find("125.75 140 l"), std::string::npos);
  EXPECT_EQ(text.find(','), std::string::npos);
}

TEST_F(DiskGraph, GaugeInletAtZeroScalesFromAbsolutePressure) {
  // 0 bar(g) is 101.325 kPa(a): the inlet bar still stands at 130 ÷ 135 of the
  // axis, and the top label is 1.05222 bar(a) = 0.0390 bar(g).
  const xPageArgs args = ThreeStages("bar(g)", {"0", "-0.3", "-0.5", "-0.6"});
  const std::string text = xDiskGraph(args, 1).makePDFGraph();
  EXPECT_NE(text.find("47 10 m 47 140 l 125.75 140 l"), std::string::npos) << text;
  EXPECT_NE(text.find("(0.039) Tj"), std::string::npos) << text;
  EXPECT_EQ(text.find("nan"), std::string::npos);
}

TEST_F(DiskGraph, MissingSectionIsReported) {
  const xPageArgs args = ThreeStages("kPa(a)", {"650", "300", "150", "100"});
  EXPECT_EQ(Message([&] { xDiskGraph(args, 2).makePDFGraph(); }), "Error loading section data.");
  EXPECT_EQ(Message([&] { xDiskGraph(args, 2).makePictureGraph(); }),
            "Error loading section data.");
}

TEST_F(DiskGraph, PictureHasOneBarPerPressureOnTheAxis) {
  const xPageArgs args = ThreeStages("kPa(a)", {"650", "300", "150", "100"});
  const auto picture = xDiskGraph(args, 1).makePictureGraph();
  EXPECT_EQ(picture->Width(), 4240);
  EXPECT_EQ(picture->Height(), 1750);
  const std::string svg = picture->SVG();
  // Bars 3350 ÷ 4 − 50 = 787.5 → 788 wide; the inlet bar 1300 of the 1350
  // units of the axis at 1450, the last (100 kPa(a)) 100 ÷ 675 × 1350 = 200.
  EXPECT_NE(svg.find("<rect x=\"570\" y=\"150\" width=\"788\" height=\"1300\""),
            std::string::npos);
  EXPECT_NE(svg.find("<rect x=\"3084\" y=\"1250\" width=\"788\" height=\"200\""),
            std::string::npos);
  EXPECT_NE(svg.find("Pressure [kPa(a)]"), std::string::npos);
  // The axis title reads upwards; the labels end at the axis.
  EXPECT_NE(svg.find("rotate(-90 10 "), std::string::npos);
  EXPECT_NE(svg.find("text-anchor=\"end\""), std::string::npos);
  EXPECT_NE(svg.find(">675<"), std::string::npos);
}
