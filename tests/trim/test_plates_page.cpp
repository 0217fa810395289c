// The restriction plates page: where plates are offered, how their sizes
// follow each other along the flow, and what they do to the valve's duty.
#include <gtest/gtest.h>

#include <cmath>

#include "../sizing/SizingTestSupport.h"
#include "ScriptedDialogs.h"
#include "item/uPageManagement.h"
#include "platform/uErrors.h"
#include "trim/uPlatesPage.h"

namespace {

class PlatesPage : public SizingTest {
 protected:
  xPageArgs Open(const std::string& fixture) {
    xPageArgs args = Load(fixture);
    management_ = std::make_unique<xPageManagement>(args.Item, nullptr);
    args.Management = management_.get();
    return args;
  }
  void ClearFlags() {
    management_->SetValveReset(false);
    management_->SetActuatorReset(false);
    management_->SetTrimReset(false);
  }
  bool AnyReset() const {
    return management_->ValveReset() || management_->ActuatorReset() || management_->TrimReset();
  }
  std::unique_ptr<xPageManagement> management_;
};

TEST_F(PlatesPage, AStoredPlateCountBeyondThreeIsBroughtToThreeAndSaid) {
  // The page's columns hold three plates; a count of 4 read plate4 past them.
  const struct {
    const char* stored;
    int shown;
    const char* said;  ///< nullptr: nothing to say
  } cases[] = {
      {"2", 2, nullptr},
      {"4", 3, "Warning: The plate count (plates/number) is 4; an item has 0 to 3 restriction "
               "plates, so 3 are used."},
      {"100", 3, "Warning: The plate count (plates/number) is 100; an item has 0 to 3 "
                 "restriction plates, so 3 are used."},
      {"-1", 0, "Warning: The plate count (plates/number) is -1; an item has 0 to 3 restriction "
                "plates, so 0 are used."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    xPageArgs args = Open("sizing_liquid.xml");
    { xPlatesPage(args).SetPlateCount(3); }
    management_->SetDiffuserReset(false);
    pugi::xml_node plates = Process(args).child("plates");
    WriteText(plates.child("number"), c.stored);
    xScriptedDialogs dialogs;
    args.Dialogs = &dialogs;
    const xPlatesPage page(args);
    EXPECT_EQ(page.Plates(), c.shown);
    EXPECT_EQ(ReadChildText(plates, "number"), std::to_string(c.shown));
    if (c.said)
      EXPECT_EQ(dialogs.Log(), std::vector<std::string>{c.said});
    else
      EXPECT_TRUE(dialogs.Log().empty());
  }
}

struct AllowedCase {
  const char* name;
  const char* fixture;
  bool flashing;  ///< vapour pressure raised above the second condition's outlet
  bool allowed;
};

class PlatesOffered : public PlatesPage, public testing::WithParamInterface<AllowedCase> {};

TEST_P(PlatesOffered, ByPhaseAndFlashing) {
  const AllowedCase c = GetParam();
  xPageArgs args = Open(c.fixture);
  if (c.flashing) {
    const pugi::xml_node condition = Condition(args, 1);
    Set(condition, "liquid/vp", ReadChildFloat(condition, "pout") + 0.1);
  }
  EXPECT_EQ(PlatesAllowed(Process(args)), c.allowed);
  xPlatesPage page(args);
  EXPECT_EQ(page.Allowed(), c.allowed);
  if (!c.allowed) {
    EXPECT_THROW(page.SetPlateCount(1), xError);
  }
}

INSTANTIATE_TEST_SUITE_P(Phases, PlatesOffered,
                         testing::Values(AllowedCase{"Liquid", "sizing_liquid.xml", false, true},
                                         AllowedCase{"FlashingLiquid", "sizing_liquid.xml", true, false},
                                         AllowedCase{"Gas", "sizing_gas.xml", false, true},
                                         AllowedCase{"TwoPhase", "sizing_twophase.xml", false, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// A two-phase item passing through the page keeps its actuator and trim: only
// removing plates it had changes the valve's duty.
TEST_F(PlatesPage, WithoutPlatesOfferedOnlyRemovingPlatesMarksTheValveStale) {
  xPageArgs args = Open("sizing_twophase.xml");
  ClearFlags();
  { xPlatesPage page(args); }
  EXPECT_FALSE(AnyReset());
  for (pugi::xml_node condition : PhaseItem::Conditions(Process(args)))
    EXPECT_EQ(ReadChildText(condition, "p2"), ReadChildText(condition, "pout"));

  WriteText(FindOrAddChild(FindOrAddChild(Process(args), "plates"), "number"), "2");
  { xPlatesPage page(args); }
  EXPECT_TRUE(management_->ValveReset());
  EXPECT_TRUE(management_->ActuatorReset());
  EXPECT_TRUE(management_->TrimReset());
  EXPECT_EQ(ReadChildText(Process(args).child("plates"), "number"), "0");
}

class PlateSizesAlongTheFlow : public PlatesPage, public testing::WithParamInterface<int> {};

TEST_P(PlateSizesAlongTheFlow, NeverDecrease) {
  xPageArgs args = Open("sizing_gas.xml");
  xPlatesPage page(args);
  const int plates = GetParam();
  page.SetPlateCount(plates);
  ASSERT_EQ(page.Plates(), plates);
  // Every plate was calculated: each takes a share of the drop.
  for (pugi::xml_node condition : PhaseItem::Conditions(Process(args))) {
    double upstream = ReadChildFloat(condition, "p1");
    for (int k = 1; k <= plates; ++k) {
      const double p = ReadChildFloat(condition, PhaseItem::PlatePressureName(k));
      EXPECT_LT(p, upstream) << "before plate " << k;
      upstream = p;
    }
    EXPECT_GT(upstream, ReadChildFloat(condition, "pout"));
  }
  // Move the first plate to the smallest size it is offered.
  page.ChoosePlateSize(1, page.SizeList(1).front().Display);
  double previousLine = 0;
  for (int k = 1; k <= plates; ++k) {
    const std::string size = page.PlateData(k).Size;
    double line = -1;
    for (const rPlateSize& s : page.SizeList(k))
      if (s.Display == size) line = s.LineSize;
    ASSERT_GE(line, 0) << "plate " << k << " size " << size << " is not in its own list";
    EXPECT_GE(line, previousLine) << "plate " << k;
    // Every size offered to a later plate is at least the earlier plate's.
    for (const rPlateSize& s : page.SizeList(k)) {
      if (k > 1) {
        EXPECT_GE(s.LineSize, previousLine) << "plate " << k << " offers " << s.Display;
      }
    }
    previousLine = line;
  }
}

INSTANTIATE_TEST_SUITE_P(Plates, PlateSizesAlongTheFlow, testing::Values(2, 3),
                         [](const auto& test) { return std::to_string(test.param) + "Plates"; });

TEST_F(PlatesPage, APlateThatTakesTheWholeDropKeepsTheUserOnThePage) {
  xPageArgs args = Open("sizing_gas.xml");
  xPlatesPage page(args);
  page.SetPlateCount(1);
  EXPECT_TRUE(page.CheckPressures());
  page.SetCvMultiplier(1, 0.01);  // a plate a hundredth of its catalogue Cv
  EXPECT_FALSE(page.CheckPressures());
  try {
    page.CheckBeforeLeaving();
    FAIL() << "no warning";
  } catch (const xError& e) {
    EXPECT_STREQ(e.what(), kP1GreaterThanP2);
  }
}

// Liquid through a plate that is not choked: Δp = SG·(Q/(N1·Cv))² with
// N1 = 0.0865 (m³/h, kPa) and SG = ρ/999, worked by hand per condition.
TEST_F(PlatesPage, NonChokedLiquidPlateDropMatchesTheHandCalculation) {
  xPageArgs args = Open("sizing_liquid.xml");
  xPlatesPage page(args);
  page.SetPlateCount(1);
  const double cv = page.PlateData(1).ModifiedCv;
  ASSERT_GT(cv, 0);
  for (pugi::xml_node condition : PhaseItem::Conditions(Process(args))) {
    const double q = ReadChildFloat(condition.child("liquid"), "flow");
    const double sg = ReadChildFloat(condition.child("liquid"), "rho") / 999;
    const double handKPa = sg * std::pow(q / (0.0865 * cv), 2);
    const double dropBar = ReadChildFloat(condition, "p2") - ReadChildFloat(condition, "pout");
    EXPECT_NEAR(dropBar * 100, handKPa, 0.1) << ReadChildText(condition, "title");
  }
}

TEST_F(PlatesPage, AnOrdinaryUserCannotEnlargeAPlate) {
  for (bool engineer : {false, true}) {
    xPageArgs args = Open("sizing_gas.xml");
    args.EngUser = engineer;
    xPlatesPage page(args);
    page.SetPlateCount(1);
    page.SetCvMultiplier(1, 1.5);
    EXPECT_EQ(page.PlateData(1).CvMultiplier, engineer ? 1.5 : 1.0);
    EXPECT_EQ(ReadChildFloat(PhaseItem::PlateElement(Process(args), 1), "cvmultiplier"),
              engineer ? 1.5 : 1.0);
  }
}

TEST_F(PlatesPage, APlateMissingFromTheCatalogueIsReportedNotReplaced) {
  xPageArgs args = Open("sizing_gas.xml");
  { xPlatesPage(args).SetPlateCount(1); }
  const pugi::xml_node plate = PhaseItem::PlateElement(Process(args), 1);
  WriteFloat(plate.child("vc"), 0.123);  // no catalogue plate has this Cv
  const std::string pressureBefore = ReadChildText(Condition(args, 0), "p2");
  EXPECT_THROW(xPlatesPage page(args), xError);
  EXPECT_EQ(ReadChildText(Condition(args, 0), "p2"), pressureBefore);
}

TEST_F(PlatesPage, ReopeningWithoutChangesLeavesThePlatesAndFlagsAlone) {
  xPageArgs args = Open("sizing_gas.xml");
  { xPlatesPage(args).SetPlateCount(2); }
  const std::string p2 = ReadChildText(Condition(args, 0), "p2");
  ClearFlags();
  xPlatesPage page(args);
  EXPECT_EQ(page.Plates(), 2);
  EXPECT_FALSE(AnyReset());
  // Title, p1, the inlets of both plates, pout.
  const std::vector<std::string> row = page.PressureRows().at(0);
  ASSERT_EQ(row.size(), 5u);
  EXPECT_EQ(row[2], ReadChildDisplay(Condition(args, 0), "p2"));
  EXPECT_EQ(row[3], ReadChildDisplay(Condition(args, 0), "p3"));
  EXPECT_EQ(ReadChildText(Condition(args, 0), "p2"), p2);
}

}  // namespace
