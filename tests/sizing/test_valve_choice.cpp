// The results page's choice of a valve: automatic sizing or a size and one of
// its flow coefficients, and the management flags each choice changes.
#include <gtest/gtest.h>

#include "SizingTestSupport.h"
#include "item/uPageManagement.h"
#include "platform/uErrors.h"
#include "sizing/uValveChoice.h"

namespace {

class ValveChoice : public SizingTest {
 protected:
  /// The fixture's item with the plates page's outlet pressures in place.
  xPageArgs Sized(const std::string& fixture) {
    xPageArgs args = Load(fixture);
    Calculation(args)->SelectNoDiffuser(args);
    return args;
  }
  /// The size of the catalogue's last (largest) row.
  static std::string LargestSize(xQuery& valves) {
    valves.MoveTo(valves.RecordCount() - 1);
    return valves.FieldByName("VlvSizeDisplay").AsString();
  }
  static pugi::xml_node Valve(const xPageArgs& args) { return Process(args).child("valve"); }
};

struct FlagCase {
  const char* name;
  const char* fixture;
  bool automatic;
  bool valveReset, valveRecalc, trimReset, actuatorReset;  // afterwards
};

class ChoiceFlags : public ValveChoice, public testing::WithParamInterface<FlagCase> {};

TEST_P(ChoiceFlags, AreSetAsTheResultsPageSetsThem) {
  const FlagCase& c = GetParam();
  const xPageArgs args = Sized(c.fixture);
  {
    xPageManagement before(args.Item, nullptr);
    before.SetValveReset(true);
    before.SetValveRecalc(true);
    before.SetTrimReset(false);
    before.SetActuatorReset(false);
  }
  auto valves = Catalogue(args);
  const rValveChoice choice{c.automatic ? kAutoSize : LargestSize(*valves), ""};
  ChooseValve(args, *valves, choice);
  EXPECT_FALSE(ReadChildText(Valve(args), "name").empty());
  const xPageManagement after(args.Item, nullptr);
  EXPECT_EQ(after.ValveReset(), c.valveReset);
  EXPECT_EQ(after.ValveRecalc(), c.valveRecalc);
  EXPECT_EQ(after.TrimReset(), c.trimReset);
  EXPECT_EQ(after.ActuatorReset(), c.actuatorReset);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, ChoiceFlags,
    testing::Values(
        FlagCase{"LiquidAutomatic", "sizing_liquid.xml", true, false, false, true, false},
        FlagCase{"LiquidChosenSize", "sizing_liquid.xml", false, false, false, true, true},
        FlagCase{"GasAutomatic", "sizing_gas.xml", true, false, false, true, false},
        FlagCase{"GasChosenSize", "sizing_gas.xml", false, false, false, true, true},
        // The two-phase page leaves the trim and actuator flags alone, and a
        // chosen size changes no flag at all.
        FlagCase{"TwoPhaseAutomatic", "sizing_twophase.xml", true, false, false, false, false},
        FlagCase{"TwoPhaseChosenSize", "sizing_twophase.xml", false, true, true, false, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ValveChoice, ASizeTakesItsLargestFlowCoefficientOrTheChosenOne) {
  const xPageArgs args = Sized("sizing_liquid.xml");
  auto valves = Catalogue(args);
  const std::string size = LargestSize(*valves);
  const std::vector<std::string> offered = OfferedCvs(*valves, size);
  ASSERT_GE(offered.size(), 2u) << size;
  EXPECT_LT(TextToFloat(offered.front()), TextToFloat(offered.back()));
  EXPECT_FALSE(valves->Filtered());

  ChooseValve(args, *valves, {size, ""});
  EXPECT_EQ(ReadChildText(Valve(args), "maxcv"), offered.back());
  EXPECT_EQ(ReadChildText(Valve(args), "size"), size);
  EXPECT_EQ(valves->FieldByName("Name").AsString(), ReadChildText(Valve(args), "name"));

  ChooseValve(args, *valves, {size, offered.front()});
  EXPECT_EQ(ReadChildText(Valve(args), "maxcv"), offered.front());
  EXPECT_EQ(valves->FieldByName("MaxCv").AsString(), offered.front());
}

TEST_F(ValveChoice, AutomaticSizingLeavesTheWholeCatalogueOnTheChosenRow) {
  const xPageArgs args = Sized("sizing_liquid.xml");
  auto valves = Catalogue(args);
  const int rows = valves->RecordCount();
  ChooseValve(args, *valves, {LargestSize(*valves), ""});  // a filter from an earlier choice
  ChooseValve(args, *valves, {});
  EXPECT_EQ(valves->RecordCount(), rows);
  EXPECT_EQ(valves->FieldByName("Name").AsString(), ReadChildText(Valve(args), "name"));
  EXPECT_LT(ReadChildFloat(Condition(args, 0), "percentopen"), 100);
}

TEST_F(ValveChoice, ASizeOrCoefficientNotOfferedIsRefusedAndTheValveStays) {
  const xPageArgs args = Sized("sizing_liquid.xml");
  auto valves = Catalogue(args);
  ChooseValve(args, *valves, {});
  const std::string chosen = ReadChildText(Valve(args), "name");
  const std::string size = LargestSize(*valves);
  for (const rValveChoice& choice : {rValveChoice{"7\"", ""}, rValveChoice{size, "12345"}}) {
    SCOPED_TRACE(choice.Size + " " + choice.MaxCv);
    try {
      ChooseValve(args, *valves, choice);
      ADD_FAILURE() << "no error";
    } catch (const xError& error) {
      EXPECT_STREQ(error.what(), "No valves found.");
    }
    EXPECT_EQ(ReadChildText(Valve(args), "name"), chosen);
  }
}

// Hand conversion: Kv = 0.865 × Cv, so 192 Cv is listed as 166.08 → "166.1" Kv.
TEST_F(ValveChoice, TheListShowsCoefficientsInTheItemsUnitByHandConversion) {
  const xPageArgs args = Sized("sizing_liquid.xml");
  WriteText(Process(args).child("units").child("vc"), "Kv");
  EXPECT_EQ(CvDisplay(args, "192"), "166.1");
  SetFormatSettings(xFormatSettings{',', "%d/%m/%Y"});
  EXPECT_EQ(CvDisplay(args, "192"), "166,1");
}

}  // namespace
