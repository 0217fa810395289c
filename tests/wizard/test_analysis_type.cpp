// The analysis type page's work on the item document: analysis type,
// condition count and unit preferences.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ScriptedDialogs.h"
#include "platform/uErrors.h"
#include "platform/uXmlFile.h"
#include "reference/uConverters.h"
#include "wizard/uAnalysisTypePage.h"
#include "item/uItemDocument.h"
#include "wizard/uPage.h"
#include "wizard/uSizingWizard.h"

using ::testing::ElementsAre;

namespace {

class AnalysisTypeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    connection = std::make_unique<xDBConnection>(std::string(DORVIK_BIN_DIR) + "/dorvik.db");
    units = CreateUnits(*connection);
  }
  static void TearDownTestSuite() {
    units = {};
    connection.reset();
  }

  /// Loads an item and makes page arguments for it, with `buttons` navigation buttons.
  void Use(const char* item, int buttons = 1) {
    ASSERT_TRUE(document.load_string(item));
    management = std::make_unique<xPageManagement>(document.child("item"), &navigation);
    for (int i = 0; i < buttons; ++i) navigation.Append(PageClass::AnalysisType, 0);
    args.Item = document.child("item");
    args.DBConnection = connection.get();
    args.Units = units;
    args.Management = management.get();
    args.Dialogs = &dialogs;
  }
  pugi::xml_node Process() { return document.child("item").child("process"); }
  std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (const auto& condition : Process().child("conditions").children("condition"))
      titles.push_back(ReadChildText(condition, "title"));
    return titles;
  }
  xUnitPreference& Row(xAnalysisTypeInput& input, const std::string& element) {
    for (auto& row : input.Units)
      if (row.Element == element) return row;
    throw std::runtime_error("no row " + element);
  }

  static std::unique_ptr<xDBConnection> connection;
  static xUnits units;
  pugi::xml_document document;
  xNavigationList navigation;
  std::unique_ptr<xPageManagement> management;
  xScriptedDialogs dialogs;
  xPageArgs args;
};

std::unique_ptr<xDBConnection> AnalysisTypeTest::connection;
xUnits AnalysisTypeTest::units;

constexpr const char* kNewItem = R"(<item><process><phase>Liquid</phase>
  <units><rho>kg/m³</rho><nu>cSt</nu><power>kW</power></units>
  <management><pagecount>1</pagecount></management></process></item>)";

constexpr const char* kThreeConditions = R"(<item><process><phase>Liquid</phase>
  <units><rho>kg/m³</rho><nu>cSt</nu><power>kW</power></units>
  <conditions number="3">
    <condition><title>Maximum</title><p1 sigfigs="4">10</p1><liquid><flow>100</flow><rho sigfigs="5">1000</rho><nu>1</nu></liquid><dp>2</dp></condition>
    <condition><title>Normal</title><liquid><rho>998</rho><nu>0.5</nu></liquid><gas><rho>1.2</rho><nu></nu></gas></condition>
    <condition><title>Minimum</title><p1>4</p1><liquid><rho>990</rho></liquid><percentopen>12</percentopen></condition>
  </conditions>
  <fluid><liquid><name>Water</name><base>Water</base></liquid></fluid>
  <management><pagecount>5</pagecount><valverecalc>false</valverecalc><actuatorrecalc>false</actuatorrecalc>
    <diffuserrecalc>false</diffuserrecalc></management></process></item>)";

}  // namespace

TEST_F(AnalysisTypeTest, ANewItemProposesThreeConditionsAndFillsTheUnitRows) {
  Use(kNewItem);
  const xAnalysisTypeInput input = LoadAnalysisType(args);
  EXPECT_EQ(input.Phase, "Liquid");
  EXPECT_EQ(input.LoadedConditions, 0);
  EXPECT_EQ(input.Conditions, 3);
  EXPECT_TRUE(Process().child("conditions"));
  EXPECT_EQ(ReadChildText(Process(), "iecnoise"), "true");
  EXPECT_TRUE(input.IECNoise);

  std::vector<std::string> descriptions;
  for (const auto& row : input.Units) descriptions.push_back(row.Description);
  EXPECT_THAT(descriptions, ElementsAre("Valve Co-efficient", "Density", "Kinematic Viscosity",
                                        "Power", "Velocity", "Force", "Distance"));
  std::vector<std::string> flowCapacity;
  units.FlowCapacity->getList(flowCapacity);
  EXPECT_EQ(input.Units[0].Names, flowCapacity);
  EXPECT_EQ(input.Units[0].Value, flowCapacity.front()) << "no unit stored: the first of the list";
  EXPECT_EQ(input.Units[2].Value, "cSt") << "the item's unit";
}

TEST_F(AnalysisTypeTest, LeavingANewItemCreatesThreeTitledConditions) {
  Use(kNewItem);
  args.EngUser = true;
  SaveAnalysisType(args, LoadAnalysisType(args));
  EXPECT_THAT(Titles(), ElementsAre("Condition 1", "Condition 2", "Condition 3"));
  EXPECT_STREQ(Process().child("conditions").attribute("number").value(), "3");
  EXPECT_EQ(ReadChildText(Process(), "phase"), "Liquid");
  EXPECT_EQ(ReadChildText(Process(), "enguser"), "true");
  EXPECT_EQ(ReadChildText(Process(), "iecnoise"), "true");
  EXPECT_EQ(ReadChildText(Process().child("units"), "vc"), "Cv");
}

TEST_F(AnalysisTypeTest, FewerConditionsAreAskedAboutAndRemovedOnLeaving) {
  Use(kThreeConditions, 5);
  xAnalysisTypeInput input = LoadAnalysisType(args);
  EXPECT_EQ(input.LoadedConditions, 3);
  dialogs.Answer(xDialogButton::No);
  EXPECT_FALSE(ChangeConditionCount(args, 2, input.LoadedConditions));
  EXPECT_EQ(ReadChildText(Process().child("management"), "valverecalc"), "false")
      << "nothing flagged on No";
  dialogs.Answer(xDialogButton::Yes);
  EXPECT_TRUE(ChangeConditionCount(args, 2, input.LoadedConditions));
  EXPECT_THAT(dialogs.Log(),
              ElementsAre("Warning: These conditions already exist.  Do you want to remove them?",
                          "Warning: These conditions already exist.  Do you want to remove them?"));
  EXPECT_EQ(ReadChildText(Process().child("management"), "diffuserrecalc"), "true");
  EXPECT_EQ(ReadChildText(Process().child("management"), "actuatorrecalc"), "true");
  EXPECT_EQ(navigation.Count(), 4) << "diffuser recalculation cuts back to the plates page";
  EXPECT_THAT(Titles(), ElementsAre("Maximum", "Normal", "Minimum")) << "removed only on leaving";

  input.Conditions = 2;
  SaveAnalysisType(args, input);
  EXPECT_THAT(Titles(), ElementsAre("Maximum", "Normal"));
  EXPECT_STREQ(Process().child("conditions").attribute("number").value(), "2");
}

TEST_F(AnalysisTypeTest, MoreThanNineConditionsAreAskedAboutBeforeAnyIsRemoved) {
  std::string item = "<item><process><phase>Liquid</phase><conditions number=\"11\">";
  for (int i = 1; i <= 11; ++i) item += "<condition><title>C" + std::to_string(i) + "</title></condition>";
  item += "</conditions><units/></process></item>";
  Use(item.c_str());
  xAnalysisTypeInput input = LoadAnalysisType(args);
  EXPECT_EQ(input.Conditions, 9) << "the spin box cannot show more";

  dialogs.Answer(xDialogButton::No);
  EXPECT_FALSE(ConfirmConditionCount(args, input));
  EXPECT_THAT(dialogs.Take(),
              ElementsAre("Warning: These conditions already exist.  Do you want to remove them?"));
  EXPECT_EQ(Titles().size(), 11u) << "nothing removed on No";

  dialogs.Answer(xDialogButton::Yes);
  EXPECT_TRUE(ConfirmConditionCount(args, input));
  EXPECT_TRUE(ConfirmConditionCount(args, input)) << "asked once";
  EXPECT_EQ(dialogs.Take().size(), 1u);
  SaveAnalysisType(args, input);
  EXPECT_EQ(Titles().size(), 9u);
  EXPECT_EQ(Titles().back(), "C9");
}

TEST_F(AnalysisTypeTest, MoreConditionsKeepTheOldOnesAndAddTitledNewOnes) {
  Use(kThreeConditions);
  xAnalysisTypeInput input = LoadAnalysisType(args);
  EXPECT_TRUE(ChangeConditionCount(args, 5, input.LoadedConditions));
  EXPECT_TRUE(dialogs.Log().empty()) << "no question above the loaded count";
  input.Conditions = 5;
  SaveAnalysisType(args, input);
  EXPECT_THAT(Titles(), ElementsAre("Maximum", "Normal", "Minimum", "Condition 4", "Condition 5"));
  const auto fifth = Process().child("conditions").last_child();
  EXPECT_EQ(std::distance(fifth.begin(), fifth.end()), 1) << "a new condition holds only its title";
  EXPECT_EQ(ReadChildText(Process().child("conditions").first_child(), "dp"), "2");
}

TEST_F(AnalysisTypeTest, ANewDensityUnitConvertsEveryStoredDensity) {
  Use(kThreeConditions);
  xAnalysisTypeInput input = LoadAnalysisType(args);
  Row(input, "rho").Value = "lb/ft³";
  Row(input, "nu").Value = "m²/s";
  SaveAnalysisType(args, input);
  const auto conditions = Process().child("conditions");
  const auto first = conditions.child("condition");
  const auto second = first.next_sibling("condition");
  // 1 lb/ft³ = 16.018463 kg/m³ (0.45359237 kg / 0.028316846592 m³).
  EXPECT_NEAR(ReadChildFloat(first.child("liquid"), "rho"), 1000 / 16.018463, 1e-4);
  EXPECT_NEAR(ReadChildFloat(second.child("gas"), "rho"), 1.2 / 16.018463, 1e-7);
  EXPECT_STREQ(first.child("liquid").child("rho").attribute("sigfigs").value(), "5")
      << "display setting kept";
  EXPECT_NEAR(ReadChildFloat(second.child("liquid"), "nu"), 0.5e-6, 1e-12);
  EXPECT_EQ(ReadChildText(second.child("gas"), "nu"), "") << "no value, nothing to convert";
  EXPECT_EQ(ReadChildText(Process().child("units"), "rho"), "lb/ft³");
  EXPECT_EQ(ReadChildText(Process().child("units"), "nu"), "m²/s");
  EXPECT_EQ(ReadChildText(first.child("liquid"), "flow"), "100");
}

TEST_F(AnalysisTypeTest, ConvertingThereAndBackRestoresTheDensities) {
  Use(kThreeConditions);
  xAnalysisTypeInput input = LoadAnalysisType(args);
  for (const char* unit : {"SG", "lb/ft³", "kg/m³"}) {
    Row(input, "rho").Value = unit;
    SaveAnalysisType(args, input);
  }
  EXPECT_NEAR(
      ReadChildFloat(Process().child("conditions").child("condition").child("liquid"), "rho"), 1000,
      1e-9);
}

TEST_F(AnalysisTypeTest, OtherUnitsAreOnlyRenamed) {
  Use(kThreeConditions);
  WriteText(FindOrAddChild(FindOrAddChild(Process(), "valve"), "vc"), "120");
  xAnalysisTypeInput input = LoadAnalysisType(args);
  Row(input, "power").Value = "hp";
  Row(input, "vc").Value = "Kv";
  SaveAnalysisType(args, input);
  EXPECT_EQ(ReadChildText(Process().child("units"), "power"), "hp");
  EXPECT_EQ(ReadChildText(Process().child("units"), "vc"), "Kv");
  EXPECT_EQ(ReadChildText(Process().child("valve"), "vc"), "120");
}

TEST_F(AnalysisTypeTest, AUnitChangeFlagsValveAndActuator) {
  Use(kThreeConditions, 8);
  UnitPreferenceChanged(args);
  EXPECT_EQ(ReadChildText(Process().child("management"), "valverecalc"), "true");
  EXPECT_EQ(ReadChildText(Process().child("management"), "actuatorrecalc"), "true");
  EXPECT_EQ(navigation.Count(), 5);
}

TEST_F(AnalysisTypeTest, CancellingAnotherAnalysisTypeLeavesTheItem) {
  Use(kThreeConditions, 5);
  const std::string before = XmlText(document);
  dialogs.Answer(xDialogButton::Cancel);
  EXPECT_FALSE(ChangeAnalysisType(args));
  EXPECT_EQ(XmlText(document), before);
  EXPECT_EQ(navigation.Count(), 5);
  EXPECT_THAT(dialogs.Log(),
              ElementsAre("Confirmation: Are you sure you want to change the analysis type?  "
                          "Previously entered data will be lost."));
}

TEST_F(AnalysisTypeTest, ConfirmingAnotherAnalysisTypeDropsConditionsFluidAndPages) {
  Use(kThreeConditions, 5);
  dialogs.Answer(xDialogButton::Ok);
  EXPECT_TRUE(ChangeAnalysisType(args));
  EXPECT_FALSE(Process().child("conditions"));
  EXPECT_TRUE(Process().child("fluid"));
  EXPECT_FALSE(Process().child("fluid").first_child());
  EXPECT_EQ(navigation.Count(), 1);
  EXPECT_EQ(ReadChildText(Process().child("management"), "pagecount"), "1");
  EXPECT_EQ(ReadChildText(Process().child("units"), "rho"), "kg/m³") << "units stay";

  xAnalysisTypeInput input = LoadAnalysisType(args);
  input.Phase = "Gas";
  SaveAnalysisType(args, input);
  EXPECT_EQ(ReadChildText(Process(), "phase"), "Gas");
  EXPECT_THAT(Titles(), ElementsAre("Condition 1", "Condition 2", "Condition 3"));
}

TEST(HoldsProcessData, TitlesAndEmptyElementsAreNoData) {
  const struct {
    const char* name;
    const char* item;
    bool holds;
  } cases[] = {
      {"new item", "<item><process><phase>Liquid</phase></process></item>", false},
      {"titled empty conditions",
       "<item><process><conditions number=\"2\"><condition><title>Condition 1</title>"
       "</condition><condition><title>Maximum</title><p1> </p1><liquid><flow/></liquid>"
       "</condition></conditions><fluid/></process></item>",
       false},
      {"a flow in the second condition",
       "<item><process><conditions><condition><title>A</title></condition><condition>"
       "<liquid><flow>100</flow></liquid></condition></conditions></process></item>",
       true},
      {"a named fluid only",
       "<item><process><fluid><liquid><name>Water</name></liquid></fluid></process></item>",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(c.item));
    EXPECT_EQ(HoldsProcessData(document.child("item")), c.holds);
  }
}

TEST_F(AnalysisTypeTest, AnItemWithoutProcessDataChangesTypeWithoutAWarning) {
  Use(kNewItem);
  LoadAnalysisType(args);  // gives the new item its three titled conditions
  EXPECT_TRUE(ChangeAnalysisType(args));
  EXPECT_THAT(dialogs.Log(), ElementsAre());
  EXPECT_FALSE(Process().child("conditions"));
}

TEST_F(AnalysisTypeTest, AConditionCountThatIsNotANumberFailsTheLoad) {
  Use(R"(<item><process><conditions number="three"/></process></item>)");
  EXPECT_THROW(LoadAnalysisType(args), xError);
}

TEST(ProcessPageTest, TheAnalysisTypeChoosesTheProcessPage) {
  EXPECT_EQ(ProcessPageFor("Gas"), "TProcessPage_Gas");
  EXPECT_EQ(ProcessPageFor("Liquid"), "TProcessPage_Liquid");
  EXPECT_EQ(ProcessPageFor("Two Phase"), "TProcessPage_TwoPhase");
  EXPECT_EQ(ProcessPageFor(""), "");
}
