// The process pages' work on the item document: the duty, the fluid
// properties, unit changes, the "Next >" checks and saving.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

#include "CliRunner.h"
#include "ScriptedDialogs.h"
#include "item/uItemDocument.h"
#include "item/uPageManagement.h"
#include "models/uFluids.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "platform/uProgramFolders.h"
#include "reference/uConverters.h"
#include "wizard/uFluidProperties.h"
#include "wizard/uProcessPage.h"
#include "wizard/uSizingWizard.h"

namespace fs = std::filesystem;

namespace {

/// A new item as the default template makes it, with `phase`.
std::string NewItem(const std::string& phase) {
  return R"(<item><description>Duty</description><process><phase>)" + phase + R"(</phase>
  <units><pressure>bar(g)</pressure><pressuredrop>bar</pressuredrop><temp>°C</temp>
    <flow><liquid>m³/hr</liquid><gas>kg/hr</gas></flow><rho>kg/m³</rho><nu>cSt</nu>
    <vc>Cv</vc><power>kW</power><velocity>m/s</velocity><force>N</force><distance>mm</distance></units>
  <schedulein>Sched 40</schedulein><scheduleout>Sched 40</scheduleout>
  <conditions number="2"><condition><title>Condition 1</title></condition>
    <condition><title>Condition 2</title></condition></conditions>
  <management><pagecount>2</pagecount></management></process></item>)";
}

class ProcessDetailsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    connection = std::make_unique<xDBConnection>(std::string(DORVIK_BIN_DIR) + "/dorvik.db");
    units = CreateUnits(*connection);
  }
  static void TearDownTestSuite() {
    units = {};
    connection.reset();
  }
  void SetUp() override { units.Pressure->SetAtmPress(CalcUnit::Pressure, 101.325); }

  void Use(const std::string& item) {
    document.reset();
    ASSERT_TRUE(document.load_string(item.c_str()));
    management = std::make_unique<xPageManagement>(document.child("item"), &navigation);
    args.Item = document.child("item");
    args.DBConnection = connection.get();
    args.Units = units;
    args.Management = management.get();
    args.Dialogs = &dialogs;
  }
  std::unique_ptr<xProcessDetails> Open(xProcessKind kind) {
    return std::make_unique<xProcessDetails>(args, kind);
  }
  pugi::xml_node Process() { return document.child("item").child("process"); }
  pugi::xml_node Condition(int i) {
    pugi::xml_node c = Process().child("conditions").child("condition");
    while (i-- > 0) c = c.next_sibling("condition");
    return c;
  }
  std::string Text() {
    std::ostringstream out;
    document.save(out);
    return out.str();
  }
  /// The item without its management flags, which a change sets at once.
  std::string ItemWithoutFlags() {
    pugi::xml_document copy;
    copy.append_copy(document.child("item"));
    copy.child("item").child("process").remove_child("management");
    std::ostringstream out;
    copy.save(out);
    return out.str();
  }
  /// Types the duty of one condition: inlet and outlet pressure, temperature, flow.
  static void Duty(xProcessDetails& page, int column, double p1, double p2, double t, double flow,
                   int flowRow = 4) {
    page.TypeCell(1, column, FloatToText(p1));
    page.TypeCell(2, column, FloatToText(p2));
    page.TypeCell(3, column, FloatToText(t));
    page.TypeCell(flowRow, column, FloatToText(flow));
  }

  static std::unique_ptr<xDBConnection> connection;
  static xUnits units;
  pugi::xml_document document;
  xNavigationList navigation;
  std::unique_ptr<xPageManagement> management;
  xScriptedDialogs dialogs;
  xPageArgs args;
};

std::unique_ptr<xDBConnection> ProcessDetailsTest::connection;
xUnits ProcessDetailsTest::units;

// ---- the "Next >" checks ---------------------------------------------------

/// A sound duty in both conditions of a page, then one fault.
struct NextCase {
  const char* name;
  xProcessKind kind;
  std::function<void(xProcessDetails&)> fault;
  int row, column;
  const char* message;  ///< nullptr: the page moves on
};

void SoundDuty(xProcessDetails& page) {
  if (page.Kind() == xProcessKind::TwoPhase) page.ChangeFluid(true, "Air");
  for (int c = 0; c < 2; ++c) {
    const bool gas = page.Kind() == xProcessKind::Gas;
    const double t = gas ? 250 : 40;
    page.TypeCell(1, c, "10");
    page.TypeCell(2, c, "5");
    page.TypeCell(3, c, FloatToText(t));
    if (page.Kind() == xProcessKind::TwoPhase) {
      page.TypeCell(5, c, "100");
      page.TypeCell(12, c, "50");
    } else {
      page.TypeCell(4, c, gas ? "1000" : "100");
    }
  }
}

class NextChecks : public ProcessDetailsTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextChecks, RefuseWithTheirMessageAndCellInOrder) {
  const NextCase& c = GetParam();
  const char* phase = c.kind == xProcessKind::Liquid ? "Liquid"
                      : c.kind == xProcessKind::Gas  ? "Gas"
                                                     : "Two Phase";
  Use(NewItem(phase));
  auto page = Open(c.kind);
  SoundDuty(*page);
  ASSERT_FALSE(page->CheckNext()) << page->CheckNext()->message;
  c.fault(*page);
  const auto refusal = page->CheckNext();
  if (!c.message) {
    EXPECT_FALSE(refusal) << refusal->message;
    return;
  }
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->message, c.message);
  EXPECT_EQ(refusal->row, c.row);
  EXPECT_EQ(refusal->column, c.column);
}

const auto L = xProcessKind::Liquid;
const auto G = xProcessKind::Gas;
const auto T = xProcessKind::TwoPhase;

INSTANTIATE_TEST_SUITE_P(
    ProcessPages, NextChecks,
    ::testing::Values(
        // Water boils at 10 bar(g) above 184 °C.
        NextCase{"LiquidBoils", L, [](auto& p) { p.TypeCell(3, 1, "200"); }, 1, 1, kVapourAtInlet},
        NextCase{"LiquidOutletAboveInlet", L, [](auto& p) { p.TypeCell(2, 1, "10"); }, 1, 1,
                 kInletAboveOutlet},
        NextCase{"LiquidOutletBelowVacuum", L, [](auto& p) { p.TypeCell(2, 0, "-1.1"); }, 2, 0,
                 kOutletAboveVacuum},
        NextCase{"LiquidInletBelowVacuum", L,
                 [](auto& p) {
                   p.SetOverride("vpl", true);
                   p.TypeCell(8, 1, "-5");
                   p.TypeCell(1, 1, "-1.2");
                   p.TypeCell(2, 1, "-1.3");
                 },
                 1, 1, kInletAboveVacuum},
        NextCase{"LiquidAtAbsoluteZero", L, [](auto& p) { p.TypeCell(3, 0, "-273.15"); }, 1, 0,
                 kTemperatureAboveZero},
        NextCase{"LiquidJustAboveAbsoluteZero", L, [](auto& p) { p.TypeCell(3, 0, "-273.14"); }, 0,
                 0, nullptr},
        NextCase{"LiquidNoFlow", L, [](auto& p) { p.TypeCell(4, 1, "0"); }, 4, 1, kFlowAboveZero},
        NextCase{"LiquidPressureBeforeFlow", L,
                 [](auto& p) {
                   p.TypeCell(4, 0, "0");
                   p.TypeCell(2, 1, "11");
                 },
                 1, 1, kInletAboveOutlet},
        NextCase{"LiquidInletScheduleWithoutPipeData", L,
                 [](auto& p) { p.ChangePipeInSchedule("Sched 5"); }, -1, -1, kNoInletPipe},
        NextCase{"LiquidOutletScheduleWithoutPipeData", L,
                 [](auto& p) { p.ChangePipeOutSchedule("Sched 5"); }, -1, -1, kNoOutletPipe},
        // Steam condenses at 11 bar(a) below 184 °C.
        NextCase{"GasCondenses", G, [](auto& p) { p.TypeCell(3, 0, "150"); }, 1, 0, kLiquidAtInlet},
        NextCase{"GasOutletAboveInlet", G, [](auto& p) { p.TypeCell(1, 0, "4"); }, 1, 0,
                 kInletAboveOutlet},
        NextCase{"GasNoFlow", G, [](auto& p) { p.TypeCell(4, 1, "-1"); }, 4, 1, kFlowAboveZero},
        NextCase{"TwoPhaseLiquidBoils", T, [](auto& p) { p.TypeCell(3, 1, "200"); }, 1, 1,
                 kLiquidPhaseVapour},
        NextCase{"TwoPhaseGasCondenses", T, [](auto& p) { p.ChangeFluid(true, "Steam"); }, 1, 0,
                 kGasPhaseLiquid},
        NextCase{"TwoPhaseLiquidCheckedBeforeGas", T,
                 [](auto& p) {
                   p.ChangeFluid(true, "Steam");
                   p.TypeCell(3, 1, "200");
                 },
                 1, 1, kLiquidPhaseVapour},
        NextCase{"TwoPhaseNoGasFlow", T, [](auto& p) { p.TypeCell(12, 0, "0"); }, 12, 0,
                 kFlowAboveZero},
        NextCase{"TwoPhaseLiquidFlowBeforeGasFlow", T,
                 [](auto& p) {
                   p.TypeCell(12, 0, "0");
                   p.TypeCell(5, 1, "0");
                 },
                 5, 1, kFlowAboveZero},
        NextCase{"TwoPhaseOutletBelowVacuum", T, [](auto& p) { p.TypeCell(2, 1, "-2"); }, 2, 1,
                 kOutletAboveVacuum}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- grid ------------------------------------------------------------------

TEST_F(ProcessDetailsTest, EnteringAnEmptyCellCopiesItsLeftNeighbourButARealZeroStays) {
  Use(NewItem("Liquid"));
  auto page = Open(xProcessKind::Liquid);
  Duty(*page, 0, 10, 0, 40, 100);
  EXPECT_TRUE(page->EnterCell(1, 1));  // an empty cell of a new condition
  EXPECT_EQ(page->Cell(1, 1).val, 10);
  page->TypeCell(2, 1, "0");  // an outlet at 0 bar(g)
  EXPECT_FALSE(page->EnterCell(2, 1));
  EXPECT_EQ(page->Cell(2, 1).val, 0);
  EXPECT_FALSE(page->EnterCell(4, 0));  // the first condition has no left neighbour
  // The copied temperature feeds the properties of the second condition.
  EXPECT_TRUE(page->EnterCell(3, 1));
  EXPECT_NEAR(page->Cell(5, 1).val, 992.16, 0.01);
  EXPECT_EQ(page->Columns[1].texts[9], "Liquid");
}

TEST_F(ProcessDetailsTest, TypingANonNumberLeavesTheCell) {
  Use(NewItem("Liquid"));
  auto page = Open(xProcessKind::Liquid);
  page->TypeCell(1, 0, "7");
  EXPECT_FALSE(page->TypeCell(1, 0, "seven"));
  EXPECT_EQ(page->Cell(1, 0).val, 7);
  EXPECT_FALSE(page->TypeCell(5, 0, "500"));  // density is computed unless overridden
  page->SetOverride("rhol", true);
  EXPECT_TRUE(page->TypeCell(5, 0, "500"));
  EXPECT_EQ(page->Cell(5, 0).val, 500);
}

TEST_F(ProcessDetailsTest, CopyRightTakesTypedAndOverriddenRowsOnly) {
  Use(NewItem("Liquid"));
  auto page = Open(xProcessKind::Liquid);
  Duty(*page, 0, 10, 5, 40, 100);
  EXPECT_FALSE(page->CanCopyRight(5, 0));
  EXPECT_FALSE(page->CanCopyRight(1, 1));  // the last condition
  page->ChangeFigures(1, 0, +1);
  page->CopyAllRight(0);
  EXPECT_EQ(page->Cell(1, 1).val, 10);
  EXPECT_EQ(page->Cell(1, 1).sigfig, 4);
  EXPECT_EQ(page->Cell(4, 1).val, 100);
  EXPECT_NEAR(page->Cell(5, 1).val, 992.16, 0.01);  // computed for the copy
}

// ---- pressure drop ---------------------------------------------------------

struct DropCase {
  bool convert;
  double shownWithDrop;  ///< row 2 after switching "Pressure Drop" on
  double storedOutlet;   ///< `pout` saved while the drop is shown
};

class PressureDropToggle : public ProcessDetailsTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(PressureDropToggle, TheDocumentAlwaysHoldsTheOutletPressure) {
  Use(NewItem("Liquid"));
  auto page = Open(xProcessKind::Liquid);
  page->SetConvert(GetParam().convert);
  Duty(*page, 0, 10, 4, 40, 100);
  page->SetPressureDrop(true);
  EXPECT_EQ(page->OutletCaption(), "Pressure Drop");
  EXPECT_EQ(page->OutletUnit(), "bar");
  EXPECT_DOUBLE_EQ(page->Cell(2, 0).val, GetParam().shownWithDrop);
  page->SaveData();
  EXPECT_DOUBLE_EQ(ReadChildFloat(Condition(0), "pout"), GetParam().storedOutlet);
  EXPECT_TRUE(ReadChildBoolean(Process().child("checkboxes"), "pressuredrop"));

  // Reopened, the page shows the drop again.
  auto again = Open(xProcessKind::Liquid);
  EXPECT_DOUBLE_EQ(again->Cell(2, 0).val, GetParam().shownWithDrop);
  again->SetPressureDrop(false);
  again->SaveData();
  EXPECT_DOUBLE_EQ(ReadChildFloat(Condition(0), "pout"),
                   GetParam().convert ? GetParam().storedOutlet : GetParam().shownWithDrop);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutConvert, PressureDropToggle,
                         ::testing::Values(DropCase{true, 6, 4},  // 10 − 4 shown, 4 kept
                                           DropCase{false, 4, 6}  // 4 now reads as a drop
                                           ),
                         [](const ::testing::TestParamInfo<DropCase>& test) {
                           return std::string(test.param.convert ? "Converted" : "KeptAsTyped");
                         });

// ---- computed properties against the facts ----------------------------------

// IAPWS-IF97 saturated water at 40 °C: 992.2 kg/m³, ν 0.659 cSt, p_sat 7.38
// kPa. The table holds 5 K points; linear interpolation of the steep vapour
// pressure between 310 K and 315 K is 0.8 % high.
TEST_F(ProcessDetailsTest, WaterAt40CMatchesIf97Values) {
  Use(NewItem("Liquid"));
  auto page = Open(xProcessKind::Liquid);
  page->ChangePressureUnit("kPa(a)");
  Duty(*page, 0, 500, 300, 40, 100);
  EXPECT_NEAR(page->Cell(5, 0).val, 992.2, 0.05);
  EXPECT_NEAR(page->Cell(6, 0).val, 0.659, 0.0005);
  EXPECT_NEAR(page->Cell(8, 0).val, 7.38, 7.38 * 0.01);
  EXPECT_EQ(page->Columns[0].texts[9], "Liquid");
}

// Methanol at 300 K, a grid point of the facts (Perry's DIPPR correlations
// for ρ, μ and p_sat; the de Reuck equation of state for the speed of sound).
TEST_F(ProcessDetailsTest, MethanolAt300KFromTheFacts) {
  Use(NewItem("Liquid"));
  auto page = Open(xProcessKind::Liquid);
  page->ChangeFluid(false, "Methanol");
  page->ChangeTempUnit("Kelvin");
  page->ChangePressureUnit("kPa(a)");
  Duty(*page, 0, 300, 200, 300, 10);
  EXPECT_DOUBLE_EQ(page->Cell(5, 0).val, 787.83);
  EXPECT_NEAR(page->Cell(6, 0).val, 5.2513e-4 / 787.83 * 1e6, 1e-9);  // cSt
  EXPECT_DOUBLE_EQ(page->Cell(7, 0).val, 1093.5);
  EXPECT_NEAR(page->Cell(8, 0).val, 18.5257, 1e-9);
  EXPECT_EQ(page->Liquid.Record.name, "Methanol");
  EXPECT_NEAR(page->Liquid.Record.critt, 512.5, 1e-9);
  EXPECT_NEAR(page->Liquid.Record.critp, 8084, 1e-9);
}

// Saturated steam at 10 bar(a) boils at 179.9 °C (453.04 K, IF97). The page
// takes the next whole kelvin, 454 K, so that the steam is a vapour.
TEST_F(ProcessDetailsTest, SaturatedSteamAt10BarTakesTheWholeKelvinAbove179_9C) {
  Use(NewItem("Gas"));
  auto page = Open(xProcessKind::Gas);
  page->ChangePressureUnit("bar(a)");
  page->SetSaturated(true);
  Duty(*page, 0, 10, 5, 20, 1000);  // the typed temperature gives way
  Duty(*page, 1, 10, 5, 20, 1000);
  const double saturation = page->GasModel()->SaturatedTemp(1000);
  EXPECT_NEAR(saturation - 273.15, 179.886, 0.15);
  EXPECT_EQ(page->Cell(3, 0).val, std::ceil(saturation) - 273.15);
  EXPECT_GT(page->Cell(3, 0).val, 179.886 - 0.15);
  EXPECT_EQ(page->Columns[0].texts[9], "Gas");
  const auto refusal = page->CheckNext();
  EXPECT_FALSE(refusal) << refusal->message;
}

// Steam at 100 bar(a) and 400 °C: IAPWS-95 gives 37.83 kg/m³; the ideal gas
// 100e5 · 18.015 / (8314 · 673.15) = 32.2 kg/m³ is 15 % low. The density must
// use the compressibility the page shows (Redlich–Kwong here), and the
// viscosity follows it.
TEST_F(ProcessDetailsTest, SteamDensityAt100Bar400CUsesTheShownCompressibility) {
  Use(NewItem("Gas"));
  auto page = Open(xProcessKind::Gas);
  page->ChangePressureUnit("bar(a)");
  Duty(*page, 0, 100, 50, 400, 1000);
  const double z = page->Cell(5, 0).val;
  EXPECT_LT(z, 0.9);
  EXPECT_NEAR(page->Cell(6, 0).val, 37.9, 0.1);
  EXPECT_NEAR(page->Cell(6, 0).val, 100e2 * page->GasModel()->M / (z * 8.314 * 673.15), 1e-6);
  const double mu = page->GasModel()->DynamicViscosity(673.15);
  EXPECT_NEAR(page->Cell(7, 0).val, mu / page->Cell(6, 0).val * 1e6, 1e-9);  // cSt
  // A typed compressibility is used as typed.
  page->SetOverride("z", true);
  page->TypeCell(5, 0, "1");
  EXPECT_NEAR(page->Cell(6, 0).val, 32.19, 0.01);
}

TEST_F(ProcessDetailsTest, TwoPhaseLiquidAndGasRowsFromTheirOwnFluids) {
  Use(NewItem("Two Phase"));
  auto page = Open(xProcessKind::TwoPhase);
  EXPECT_EQ(page->Liquid.Selected, "Water");
  EXPECT_EQ(page->Gas.Selected, "Steam");
  page->ChangeFluid(true, "Air");
  page->ChangePressureUnit("kPa(a)");
  Duty(*page, 0, 500, 300, 40, 100, 5);
  EXPECT_NEAR(page->Cell(6, 0).val, 992.2, 0.05);
  EXPECT_EQ(page->Columns[0].texts[10], "Liquid");
  // Air at 500 kPa and 313.15 K: ρ = P·M/(Z·R·T) with the shown Z.
  const double z = page->Cell(13, 0).val;
  EXPECT_NEAR(page->Cell(14, 0).val, 500 * 28.9589 / (z * 8.314 * 313.15), 1e-6);
  EXPECT_EQ(page->Columns[0].texts[17], "Gas");
}

// ---- units -----------------------------------------------------------------

TEST_F(ProcessDetailsTest, ConvertUnitsAlsoConvertsTypedVapourPressures) {
  Use(NewItem("Liquid"));
  auto page = Open(xProcessKind::Liquid);
  page->SetConvert(true);
  page->SetOverride("vpl", true);
  Duty(*page, 0, 2, 1, 40, 100);
  page->TypeCell(8, 0, "0.5");  // bar(g)
  page->ChangePressureUnit("kPa(a)");
  EXPECT_NEAR(page->Cell(8, 0).val, 151.325, 1e-9);
  EXPECT_NEAR(page->Cell(1, 0).val, 301.325, 1e-9);
  EXPECT_EQ(page->Columns[0].texts[9], "Liquid");
}

TEST_F(ProcessDetailsTest, ConvertingAFlowUnitUsesTheConditionsDensity) {
  Use(NewItem("Liquid"));
  auto page = Open(xProcessKind::Liquid);
  page->SetConvert(true);
  Duty(*page, 0, 10, 5, 40, 100);
  page->ChangeLiquidFlowUnit("kg/hr");
  EXPECT_NEAR(page->Cell(4, 0).val, 100 * page->Cell(5, 0).val, 1e-6);
}

// "< Back" saves nothing: a unit change must not leave a critical pressure in
// the new unit under the old unit's name.
TEST_F(ProcessDetailsTest, AUnitChangeThenBackLeavesTheItemAsItWas) {
  Use(NewItem("Liquid"));
  {
    auto page = Open(xProcessKind::Liquid);
    Duty(*page, 0, 10, 5, 40, 100);
    page->SaveData();
  }
  const std::string saved = ItemWithoutFlags();
  EXPECT_NEAR(ReadChildFloat(Process().child("fluid").child("liquid"), "critp"), (22064 - 101.325) / 100,
              1e-9);
  {
    auto page = Open(xProcessKind::Liquid);
    page->SetConvert(true);
    page->ChangePressureUnit("kPa(a)");
    page->ChangeTempUnit("Kelvin");
    page->ChangeFluid(false, "Methanol");
  }  // "< Back": the page goes without saving
  EXPECT_EQ(ItemWithoutFlags(), saved);

  auto reopened = Open(xProcessKind::Liquid);
  EXPECT_EQ(reopened->UnitPress, "bar(g)");
  EXPECT_EQ(reopened->Liquid.Selected, "Water");
  EXPECT_DOUBLE_EQ(reopened->Cell(1, 0).val, 10);
  // Saved after the change, the unit and the critical values go together.
  reopened->ChangePressureUnit("kPa(a)");
  reopened->SaveData();
  EXPECT_EQ(ReadChildText(Process().child("units"), "pressure"), "kPa(a)");
  EXPECT_NEAR(ReadChildFloat(Process().child("fluid").child("liquid"), "critp"), 22064, 1e-6);
}

TEST_F(ProcessDetailsTest, ANewItemGetsDefaultsAndPipeDataWithoutWritingOnLoad) {
  Use(NewItem("Gas"));
  const std::string before = Text();
  auto page = Open(xProcessKind::Gas);
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(page->Gas.Selected, "Steam");
  EXPECT_EQ(page->Gas.Record.name, "Steam");
  EXPECT_EQ(page->PipeIn.Size, page->PipeSizes.front());
  EXPECT_EQ(page->PipeIn.Schedule, "Sched 40");
  EXPECT_GT(page->PipeIn.ID, 0);
  EXPECT_NEAR(page->AtmPressure.val, 1.01325, 1e-12);  // bar
  EXPECT_EQ(page->MaxNoise.val, 85);
  EXPECT_EQ(page->Columns.size(), 2u);
}

TEST_F(ProcessDetailsTest, AnotherInletSizeMovesTheOutletAndKeepsTheSchedule) {
  Use(NewItem("Liquid"));
  auto page = Open(xProcessKind::Liquid);
  page->ChangePipeInSchedule("Sched 80");
  page->ChangePipeInSize("4\"-100mm");
  EXPECT_EQ(page->PipeIn.Schedule, "Sched 80");
  EXPECT_EQ(page->PipeOut.Size, "4\"-100mm");
  EXPECT_EQ(page->PipeOut.Schedule, "Sched 40");  // the outlet keeps its own schedule
  EXPECT_NEAR(page->PipeIn.ID, 97.18, 0.01);  // ASME B36.10M 4" Sch 80: 114.3 − 2 · 8.56
  EXPECT_TRUE(management->ValveReset());
}

// ---- fluid property dialogs ------------------------------------------------

TEST_F(ProcessDetailsTest, FluidDialogRefusesNamesAndConstantsThatCannotBe) {
  Use(NewItem("Liquid"));
  auto page = Open(xProcessKind::Liquid);
  const xFluidConstants shown = FluidConstants(page->Liquid);
  const struct {
    std::function<void(xFluidConstants&)> change;
    std::string message;
  } cases[] = {
      {[](auto&) {}, ""},  // unchanged: taken, and marked modified
      {[](auto& c) { c.name = "Cooling water"; }, ""},
      {[](auto& c) { c.name = " "; }, kFluidNameMissing},
      {[](auto& c) { c.name = "methanol"; },
       "methanol is the name of another reference fluid.  Choose another name."},
      {[](auto& c) { c.critt = -273.15; }, kCriticalTemperatureAboveZero},
      {[](auto& c) { c.critp = -2; }, kCriticalPressureAboveZero},  // below vacuum in bar(g)
  };
  for (const auto& c : cases) {
    xFluidConstants edited = shown;
    c.change(edited);
    SCOPED_TRACE(edited.name);
    EXPECT_EQ(CheckFluidConstants(page->Liquid, edited, page->UnitTemp, page->UnitPress, units),
              c.message);
  }
}

TEST_F(ProcessDetailsTest, ARenamedFluidIsListedAndComputedFromItsBase) {
  Use(NewItem("Liquid"));
  auto page = Open(xProcessKind::Liquid);
  Duty(*page, 0, 10, 5, 40, 100);
  xFluidConstants renamed = FluidConstants(page->Liquid);
  renamed.name = "Cooling water";
  renamed.critp = 200;
  page->FluidEdited(false, ModifiedFluid(page->Liquid, renamed));
  EXPECT_EQ(page->Liquid.Selected, "Cooling water");
  EXPECT_THAT(page->Liquid.Names, ::testing::Contains("Cooling water"));
  EXPECT_NEAR(page->Cell(5, 0).val, 992.16, 0.01);
  page->SaveData();
  const pugi::xml_node stored = Process().child("fluid").child("liquid");
  EXPECT_EQ(ReadChildText(stored, "name"), "Cooling water");
  EXPECT_EQ(ReadChildText(stored, "base"), "Water");
  EXPECT_EQ(ReadChildText(stored, "modified"), "true");
  EXPECT_EQ(ReadChildFloat(stored, "critp"), 200);

  auto reopened = Open(xProcessKind::Liquid);
  EXPECT_EQ(reopened->Liquid.Selected, "Cooling water");
  EXPECT_EQ(reopened->LiquidModel()->Name, "Water");
}

TEST_F(ProcessDetailsTest, PropertyChartsInThePagesUnits) {
  Use(NewItem("Gas"));
  const auto liquid = LiquidCharts(args, "Water", "kPa(a)", "Kelvin");
  ASSERT_EQ(liquid.size(), 4u);
  EXPECT_EQ(liquid[0].yTitle, "Density [kg/m³]");
  EXPECT_EQ(liquid[1].yTitle, "Vapour Pressure [kPa(a)]");
  EXPECT_EQ(liquid[2].yTitle, "Dynamic Viscosity [Pa.s]");
  EXPECT_EQ(liquid[3].yTitle, "Speed of Sound [m/s]");
  EXPECT_EQ(liquid[0].xTitle, "Temperature [Kelvin]");
  EXPECT_EQ(liquid[1].points.back(), std::make_pair(647.096, 22064.0));
  // A gas without a vapour pressure: a level line from 0 K to 1000 K.
  const auto air = GasCharts(args, "Air", "bar(a)", "°C");
  ASSERT_EQ(air[0].points.size(), 2u);
  EXPECT_DOUBLE_EQ(air[0].points[0].first, -273.15);
  EXPECT_DOUBLE_EQ(air[0].points[1].first, 726.85);
  EXPECT_EQ(air[0].points[0].second, air[0].points[1].second);
  EXPECT_THROW(PlotTable("300\\1\\310\\", *units.Temp, "Kelvin", nullptr, {}, {}), xError);
}

// ---- end to end -------------------------------------------------------------

// The duty of the example quote's first item (cooling water, 180 m³/hr, 9 to
// 5.5 bar(g) at 40 °C in 4" schedule 40 pipe), typed through the page, is
// sized by the command to the same catalogue valve.
TEST_F(ProcessDetailsTest, ADutyEnteredThroughThePageIsSizedByTheCommand) {
  Use(NewItem("Liquid"));
  auto page = Open(xProcessKind::Liquid);
  page->ChangePipeInSize("4\"-100mm");
  Duty(*page, 0, 9, 5.5, 40, 180);
  Duty(*page, 1, 10.3, 4.2, 40, 45);
  ASSERT_FALSE(page->CheckNext());
  page->SaveData();
  for (const auto& [name, value] :
       {std::pair{"vlvtype", "Globe"}, {"trim", "Standard"}, {"flowdirn", "Under"},
        {"flowchar", "Equal Percentage"}, {"prating", "ASME 150#"}, {"percentcv", "100"},
        {"factorcv", "1"}, {"factorcc", "1"}, {"combotrim", "0"}})
    WriteText(FindOrAddChild(Process(), name), value);

  const fs::path file = fs::temp_directory_path() / ("dorvik_process_" + std::to_string(::getpid()) + ".xml");
  {
    pugi::xml_document out;
    out.append_child("items").append_copy(document.child("item"));
    ASSERT_TRUE(out.save_file(file.c_str()));
  }
  SetProgramFolder(DORVIK_BIN_DIR);
  const CliRun run = RunCli({"size", file.string(), "--json"});
  fs::remove(file);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["items"][0]["valve"]["name"], "G10-4x4");
  EXPECT_EQ(json["items"][0]["conditions"].size(), 2u);
}

}  // namespace

namespace {

// ---- the noise method ------------------------------------------------------

struct NoiseMethodCase {
  const char* name;
  const char* phase;
  xProcessKind kind;
  std::vector<std::string> offered;
};

class NoiseMethodChoice : public ProcessDetailsTest,
                          public ::testing::WithParamInterface<NoiseMethodCase> {};

TEST_P(NoiseMethodChoice, OffersTheEditionOfThePhaseAndSavesIt) {
  const auto& c = GetParam();
  Use(NewItem(c.phase));
  auto page = Open(c.kind);
  EXPECT_EQ(page->NoiseMethods(), c.offered);
  EXPECT_EQ(page->NoiseMethod, "Standard");  // absent: the described method
  management->SetValveRecalc(false);
  page->SetNoiseMethod(c.offered.back());
  // Only a change of method makes the results stale.
  EXPECT_EQ(management->ValveRecalc(), c.offered.size() > 1);
  page->SaveData();
  // The described method is what an item without one reads as: it is not
  // added to the item.
  EXPECT_EQ(ReadChildText(Process(), "noisemethod"),
            c.offered.back() == "Standard" ? "" : c.offered.back());
  // Reopened, the page shows what was saved.
  EXPECT_EQ(Open(c.kind)->NoiseMethod, c.offered.back());
}

INSTANTIATE_TEST_SUITE_P(
    Phases, NoiseMethodChoice,
    ::testing::Values(
        NoiseMethodCase{"Liquid", "Liquid", xProcessKind::Liquid,
                        {"Standard", "IEC 60534-8-4:2015"}},
        NoiseMethodCase{"Gas", "Gas", xProcessKind::Gas, {"Standard", "IEC 60534-8-3:2010"}},
        NoiseMethodCase{"TwoPhase", "Two Phase", xProcessKind::TwoPhase, {"Standard"}}),
    [](const ::testing::TestParamInfo<NoiseMethodCase>& row) { return std::string(row.param.name); });

// Leaving the page of an older item untouched must not change it: the wizard
// would ask to save after mere browsing.
TEST_F(ProcessDetailsTest, SavingWhatWasReadAddsNothing) {
  std::string item = NewItem("Liquid");
  item.insert(item.find("<management>"),
              "<maxnoise>85</maxnoise><noiseattenuation>0</noiseattenuation>"
              "<atmpressure>1.01325</atmpressure>");
  Use(item);
  Open(xProcessKind::Liquid)->SaveData();
  for (const char* name : {"maxnoise", "noiseattenuation", "atmpressure"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Process().child(name).attribute("sigfigs"));  // read as 3 figures: kept so
  }
  EXPECT_FALSE(Process().child("noisemethod"));  // absent reads as "Standard"
  // The empty conditions gain no empty values.
  for (int i = 0; i < 2; ++i) {
    std::vector<std::string> empty;
    for (const pugi::xpath_node& found : Condition(i).select_nodes(".//*"))
      if (!found.node().first_child()) empty.push_back(found.node().name());
    EXPECT_THAT(empty, ::testing::IsEmpty()) << "condition " << i + 1;
  }
  // A chosen figure count is kept.
  WriteText(Process().child("maxnoise"), "85");
  Process().child("maxnoise").append_attribute("sigfigs") = 4;
  Open(xProcessKind::Liquid)->SaveData();
  EXPECT_EQ(Process().child("maxnoise").attribute("sigfigs").as_int(), 4);
}

TEST_F(ProcessDetailsTest, AnEditionOfTheOtherPhaseIsReadAsStandard) {
  Use(NewItem("Liquid"));
  FindOrAddChild(Process(), "noisemethod").text().set("IEC 60534-8-3:2010");
  auto page = Open(xProcessKind::Liquid);
  EXPECT_EQ(page->NoiseMethod, "Standard");
  page->SetNoiseMethod("no such method");
  EXPECT_EQ(page->NoiseMethod, "Standard");
}

}  // namespace
