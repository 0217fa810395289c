// The characteristic editor's work on the item: turning points read from the
// curve, the factors of the sections, the limits on dragging and typing, and
// the refusal of curves whose sections do not rise.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "item/uItemDocument.h"
#include "item/uPageManagement.h"
#include "platform/uErrors.h"
#include "reference/uDatabase.h"
#include "wizard/uCharEdit.h"

namespace {

class CharEditTest : public testing::Test {
 protected:
  /// An item whose `process` holds `valvechar` and the other elements given.
  void Use(const std::string& valvechar, const std::string& more = "") {
    const std::string xml = "<item><process><phase>Liquid</phase><valvechar>" + valvechar +
                            "</valvechar>" + more + "</process></item>";
    ASSERT_TRUE(doc_.load_string(xml.c_str()));
    args_.Item = doc_.child("item");
    management_ = std::make_unique<xPageManagement>(args_.Item, nullptr);
    management_->SetValveRecalc(false);
    management_->SetTrimReset(false);
    args_.Management = management_.get();
  }
  pugi::xml_node Process() { return args_.Item.child("process"); }
  std::string Text(const char* name) { return ReadChildText(Process(), name); }
  double Number(const char* name) { return ReadChildFloat(Process(), name); }

  pugi::xml_document doc_;
  xPageArgs args_;
  std::unique_ptr<xPageManagement> management_;
};

struct FactorCase {
  const char* name;
  std::vector<rTurningPoint> points;
  bool cc1, cc2;
  double factorcv, factorcc;
  int combotrim;
};

// Slopes by hand: one point (50, 20): 0.4 and 1.6. Points (20, 5), (50, 25):
// 0.25, 0.667, 1.5. Points (10, 2), (30, 10), (60, 40): 0.2, 0.4, 1, 1.5.
const FactorCase kFactorCases[] = {
    {"StraightLine", {}, false, false, 1, 1, 0},
    {"OnePointNoBox", {{50, 20}}, false, false, 1 / 1.6, 1, 0},
    {"OnePointFirstBox", {{50, 20}}, true, true, 1 / 0.4, 1 / 1.6, 2},
    {"TwoPointsNoBox", {{20, 5}, {50, 25}}, false, false, 1 / 1.5, 1, 0},
    {"TwoPointsFirstBox", {{20, 5}, {50, 25}}, true, true, 1 / 0.25, 1 / 1.5, 2},
    {"TwoPointsSecondBox", {{20, 5}, {50, 25}}, false, true, 1 / (20.0 / 30), 1 / 1.5, 3},
    {"ThreePointsSecondBox", {{10, 2}, {30, 10}, {60, 40}}, false, true, 1 / 0.4, 1 / 1.5, 3},
    {"ThreePointsNoBox", {{10, 2}, {30, 10}, {60, 40}}, false, false, 1 / 1.5, 1, 0},
};

class CharEditFactors : public CharEditTest, public testing::WithParamInterface<FactorCase> {};

TEST_P(CharEditFactors, SavedFactorsAndComboTrimByHand) {
  const FactorCase& c = GetParam();
  Use("0\\0\\0\\0\\1\\1\\1\\1\\", "<percentcv>100</percentcv>");
  xCharEditState state = LoadCharEdit(args_);
  state.Points = c.points;
  state.CC1 = c.cc1;
  state.CC2 = c.cc2;
  SaveCharEdit(args_, state);
  EXPECT_NEAR(Number("factorcv"), c.factorcv, 1e-12);
  EXPECT_NEAR(Number("factorcc"), c.factorcc, 1e-12);
  EXPECT_EQ(Text("combotrim"), std::to_string(c.combotrim));
  EXPECT_TRUE(management_->ValveRecalc());
  EXPECT_TRUE(management_->TrimReset());
}

INSTANTIATE_TEST_SUITE_P(Sections, CharEditFactors, testing::ValuesIn(kFactorCases),
                         [](const testing::TestParamInfo<FactorCase>& p) { return std::string(p.param.name); });

TEST_F(CharEditTest, OneTurningPointExampleSavesItsCurveText) {
  Use("0\\0\\0\\0\\1\\1\\1\\1\\");
  xCharEditState state = LoadCharEdit(args_);
  EXPECT_TRUE(state.Points.empty());
  SaveCharEdit(args_, state);
  EXPECT_EQ(Text("valvechar"), "0\\0\\0\\0\\1\\1\\1\\1\\");
  state.Points = {{50, 20}};
  SaveCharEdit(args_, state);
  EXPECT_EQ(Text("valvechar"),
            "0\\0\\0\\0\\0.5\\0.2\\0.5\\0.2\\0.5\\0.2\\0.5\\0.2\\1\\1\\1\\1\\");
  EXPECT_DOUBLE_EQ(Number("factorcv"), 0.625);
}

TEST_F(CharEditTest, EveryEditableDefaultCharacteristicSavesBackUnchanged) {
  const xDBConnection db(std::string(DORVIK_BIN_DIR) + "/dorvik.db");
  xQuery chars(db, "select Display, DefaultChar from ValveChar where EditableChar = 1;");
  chars.Open();
  ASSERT_GT(chars.RecordCount(), 0);
  for (; !chars.Eof(); chars.Next()) {
    const std::string curve = chars.FieldByName("DefaultChar").AsString();
    SCOPED_TRACE(chars.FieldByName("Display").AsString());
    Use(curve);
    SaveCharEdit(args_, LoadCharEdit(args_));
    EXPECT_EQ(Text("valvechar"), curve);
  }
}

TEST_F(CharEditTest, ReadsTurningPointsComboTrimAndPercentCv) {
  Use("0\\0\\0\\0\\0.2\\0.05\\0.2\\0.05\\0.2\\0.05\\0.2\\0.05\\0.5\\0.25\\0.5\\0.25\\0.5\\0.25\\0."
      "5\\0.25\\1\\1\\1\\1\\",
      "<combotrim>2</combotrim><percentcv>80</percentcv>");
  xCharEditState state = LoadCharEdit(args_);
  ASSERT_EQ(state.Points.size(), 2u);
  EXPECT_DOUBLE_EQ(state.Points[0].Open, 20);
  EXPECT_DOUBLE_EQ(state.Points[1].Cv, 25);
  EXPECT_TRUE(state.CC1);
  EXPECT_TRUE(state.CC2);
  EXPECT_EQ(state.PercentCv, 80);

  WriteText(Process().child("combotrim"), "3");
  state = LoadCharEdit(args_);
  EXPECT_FALSE(state.CC1);
  EXPECT_TRUE(state.CC2);
}

TEST_F(CharEditTest, MissingPercentCvReadsAsFullCapacity) {
  Use("0\\0\\0\\0\\1\\1\\1\\1\\");
  EXPECT_EQ(LoadCharEdit(args_).PercentCv, 100);
  Use("0\\0\\0\\0\\1\\1\\1\\1\\", "<percentcv></percentcv>");
  EXPECT_EQ(LoadCharEdit(args_).PercentCv, 100);
}

TEST_F(CharEditTest, ItemWithoutCharacteristicIsRefused) {
  ASSERT_TRUE(doc_.load_string("<item><process><phase>Liquid</phase></process></item>"));
  args_.Item = doc_.child("item");
  try {
    LoadCharEdit(args_);
    FAIL() << "no characteristic accepted";
  } catch (const xError& e) {
    EXPECT_STREQ(e.what(), "Error finding characteristic data.");
  }
}

TEST_F(CharEditTest, SectionsThatDoNotRiseAreRefusedAndNothingIsWritten) {
  const std::vector<std::vector<rTurningPoint>> bad = {
      {{40, 20}, {40, 30}},   // vertical section
      {{30, 20}, {60, 20}},   // flat section
      {{60, 20}, {30, 40}},   // out of order
      {{100, 50}},            // last section without width
      {{0, 10}},              // first section without width
      {{50, 100}},            // flat last section
      {{50, 0}},              // flat first section
  };
  const std::string curve = "0\\0\\0\\0\\0.3\\0.1\\0.3\\0.1\\0.3\\0.1\\0.3\\0.1\\1\\1\\1\\1\\";
  for (const auto& points : bad) {
    Use(curve, "<factorcv>0.7</factorcv><factorcc>1</factorcc><combotrim>0</combotrim>");
    xCharEditState state = LoadCharEdit(args_);
    state.Points = points;
    SCOPED_TRACE(std::to_string(points[0].Open) + ", " + std::to_string(points[0].Cv));
    try {
      SaveCharEdit(args_, state);
      ADD_FAILURE() << "accepted";
    } catch (const xError& e) {
      EXPECT_STREQ(e.what(), kBadTurningPoints);
    }
    EXPECT_EQ(Text("valvechar"), curve);
    EXPECT_EQ(Text("factorcv"), "0.7");
    EXPECT_FALSE(management_->ValveRecalc());
  }
}

TEST_F(CharEditTest, DragStopsAtNeighboursAndChartEdgesInTenthsOfAPercent) {
  struct Case {
    int row;
    double dOpen, dCv;
    rTurningPoint expected;
  };
  // Points (20, 5), (50, 25), (80, 60).
  const Case cases[] = {
      {1, 7.0 / 6, -1.0 / 3, {51.2, 24.7}},  // 7 px right, 1 px down: 1.17 → 1.2 %, −0.33 → −0.3 %
      {1, 0.25, 0.75, {50.2, 25.8}},         // halves to the even tenth: 2.5 → 2, 7.5 → 8
      {1, 40, 0, {80, 25}},                  // stops at the next point's %Open
      {1, 0, 50, {50, 60}},                  // and at its %Cv, separately
      {1, -40, -30, {20, 5}},                // at the previous point's
      {0, -30, -30, {0, 0}},                 // the first point stops at the chart's corner
      {2, 30, 50, {100, 100}},               // the last at its top
  };
  for (const Case& c : cases) {
    xCharEditState state;
    state.Points = {{20, 5}, {50, 25}, {80, 60}};
    const rTurningPoint start = state.Points[c.row];
    DragTurningPoint(state, c.row, start.Open, start.Cv, c.dOpen, c.dCv);
    SCOPED_TRACE("row " + std::to_string(c.row) + " by " + std::to_string(c.dOpen) + ", " +
                 std::to_string(c.dCv));
    EXPECT_NEAR(state.Points[c.row].Open, c.expected.Open, 1e-9);
    EXPECT_NEAR(state.Points[c.row].Cv, c.expected.Cv, 1e-9);
  }
}

TEST_F(CharEditTest, TypedPercentCvIsHeldBetween10And100) {
  xCharEditState state;
  for (const auto& [typed, held] : std::vector<std::pair<double, double>>{
           {5, 10}, {150, 100}, {55.5, 55.5}, {10, 10}, {100, 100}}) {
    SetPercentCv(state, typed);
    EXPECT_EQ(state.PercentCv, held) << typed;
  }
}

TEST_F(CharEditTest, FirstBoxGoesWithTheSecond) {
  xCharEditState state;
  SetCC1(state, true);
  EXPECT_TRUE(state.CC2);
  SetCC2(state, false);
  EXPECT_FALSE(state.CC1);
  SetCC2(state, true);
  EXPECT_FALSE(state.CC1);
  SetCC1(state, false);
  EXPECT_TRUE(state.CC2);
}

}  // namespace
