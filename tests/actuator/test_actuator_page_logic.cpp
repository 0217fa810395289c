// The actuator page's logic without the window: list rules, the defaults of
// a new sizing, the reference look-ups and stored choices that are no longer
// offered.
#include <algorithm>

#include "ActuatorTestSupport.h"
#include "ScriptedDialogs.h"
#include "actuator/uActuatorPage.h"
#include "actuator/uCalculation_Actuator.h"
#include "item/uPageManagement.h"

namespace {

TEST(ActuatorPageRules, ServiceLimitsAtTheirTemperatureAndPressureThresholds) {
  struct Case {
    const char* name;
    double P, T;
    bool graphiteOnly, noasme6, nosoftseat;
  } cases[] = {
      // 360 − 1.7 × 250 is below any pressure: no soft seat either.
      {"250 °C keeps every packing", 10, 250, false, true, true},
      {"250.1 °C leaves graphite only", 10, 250.1, true, true, true},
      {"200 °C keeps the tightest class", 10, 200, false, false, false},
      {"200.1 °C drops the tightest class", 10, 200.1, false, true, false},
      {"P = 360 − 1.7 T keeps the soft seat", 360 - 1.7 * 100, 100, false, false, false},
      {"a higher P drops the soft seat and the tightest class", 360 - 1.7 * 100 + 0.01, 100, false,
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const rServiceLimits limits = ServiceLimits(c.P, c.T);
    EXPECT_EQ(limits.graphiteOnly, c.graphiteOnly);
    EXPECT_EQ(limits.noasme6, c.noasme6);
    EXPECT_EQ(limits.nosoftseat, c.nosoftseat);
  }
}

TEST(ActuatorPageRules, UnusualInputIsABalancedClassTwoPlugAt200DegreesOrMore) {
  struct Case {
    bool balanced;
    const char* shutOff;
    double T;
    bool warning;
  } cases[] = {{true, "Class II", 200, true},   {true, "ASME II", 250, true},
               {true, "Class II", 199.9, false}, {false, "Class II", 300, false},
               {true, "Class III", 300, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shutOff) + " " + std::to_string(c.T));
    EXPECT_EQ(UnusualInput(c.balanced, c.shutOff, c.T), c.warning);
  }
}

TEST(ActuatorPageRules, OversizedWhenTheStandardSizeIsMissingOrShownBeforeTheChoice) {
  const std::vector<std::string> sizes = {"PA-200", "PA-250", "PA-300"};
  struct Case {
    const char* stdact;
    int selected;
    bool oversized;
  } cases[] = {{"PA-250", 2, true}, {"PA-250", 1, false}, {"PA-250", 0, false},
               {"PA-100", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stdact) + " " + std::to_string(c.selected));
    EXPECT_EQ(Oversized(sizes, c.stdact, c.selected), c.oversized);
  }
}

class ActuatorPageLogic : public ActuatorTest {
 protected:
  std::unique_ptr<xActuatorPage> Open(xPageArgs args) {
    args.Dialogs = &dialogs_;
    return std::make_unique<xActuatorPage>(args);
  }
  xScriptedDialogs dialogs_;
};

TEST_F(ActuatorPageLogic, EveryShutOffClassOffersMetalSeatsAndTheSoftSeatWhereAllowed) {
  struct Case {
    const char* maxp;
    std::vector<std::string> seats;
  } cases[] = {{"9", {"Metal - StSt", "Metal - Hard", "Soft - PTFE"}},
               {"400", {"Metal - StSt", "Metal - Hard"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxp);
    xPageArgs args = Load();
    Set(Process(args), "maxp", c.maxp);
    const auto page = Open(args);
    ASSERT_FALSE(page->listShutOffClass.Items.empty());
    for (const std::string& shutOff : page->listShutOffClass.Items) {
      SCOPED_TRACE(shutOff);
      page->listShutOffClass.Select(shutOff);
      page->ShutOffClassChanged();
      EXPECT_EQ(page->listSeatMaterial.Items, c.seats);
    }
  }
}

TEST_F(ActuatorPageLogic, ResetSizingTakesTheHighestInletPressureInGaugeTerms) {
  // Pressures in bar(a) over a 1 bar atmosphere: the highest p1, 10.3 bar(a), is 9.3 bar(g).
  xPageArgs args = Load();
  Set(Process(args), "units/pressure", "bar(a)");
  pugi::xml_node conditions = Process(args).child("conditions");
  pugi::xml_node second = conditions.append_copy(conditions.first_child());
  Set(second, "p1", "10.3");
  const auto page = Open(args);
  EXPECT_NEAR(page->gridInput[0]->val, 9.3, 1e-9);
  EXPECT_NEAR(ReadChildFloat(Actuator(args), "pshutoff"), 9.3, 1e-9);
}

TEST_F(ActuatorPageLogic, ResetSizingChoosesTheValvesStandardSizeAndItsCatalogueSpring) {
  xPageArgs args = Load();
  Set(Actuator(args), "failaction", "Fail Closed");
  const auto page = Open(args);
  EXPECT_EQ(page->listActSize.Text(), "PA-200");
  EXPECT_EQ(ReadChildText(Actuator(args), "size"), "PA-200");
  EXPECT_EQ(ReadChildText(Actuator(args), "oversized"), "false");
  EXPECT_FALSE(ReadChildText(Actuator(args), "model").empty());
  EXPECT_GT(ReadChildFloat(Actuator(args), "precompression"), 0);
  EXPECT_GT(ReadChildFloat(Actuator(args), "thrust"), 0);
  EXPECT_TRUE(Actuator(args).child("forces").child("mid").child("modulating"));
}

TEST_F(ActuatorPageLogic, ANewSizingResetsTheTrimOnlyWhenTheStrokeChanges) {
  // The trim sections divide the actuator's stroke (the valve's 38 mm after a
  // new sizing); the same stroke leaves the user's trim design alone.
  const struct {
    const char* name;
    const char* storedStroke;  ///< nullptr: the item has no actuator stroke yet
    bool trimReset;
  } cases[] = {
      {"the same stroke", "38", false},
      {"another stroke", "30", true},
      {"no stroke yet", nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    xPageArgs args = Load();
    if (c.storedStroke)
      Set(Actuator(args), "stroke", c.storedStroke);
    else
      Actuator(args).remove_child("stroke");
    xPageManagement management(args.Item, nullptr);
    management.SetActuatorReset(true);
    management.SetTrimReset(false);
    const auto page = Open(args);
    EXPECT_EQ(ReadChildText(Actuator(args), "stroke"), "38");
    EXPECT_EQ(management.TrimReset(), c.trimReset);
  }
}

TEST_F(ActuatorPageLogic, TypingTheStrokeResetsTheTrimOnlyForAnotherValue) {
  const struct {
    double typed;  ///< mm, the item's distance unit
    bool trimReset;
  } cases[] = {{38, false}, {45, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    xPageArgs args = Load();
    xPageManagement management(args.Item, nullptr);
    const auto page = Open(args);
    management.SetTrimReset(false);
    page->gridValve[4]->SetValue(c.typed);
    page->CellEdited(true);
    EXPECT_EQ(management.TrimReset(), c.trimReset);
  }
}

TEST_F(ActuatorPageLogic, ALargerSizeThanTheStandardIsStoredAsOversized) {
  xPageArgs args = Load();
  const auto page = Open(args);
  page->listActSize.Select("PA-300");
  page->SizeChanged();
  EXPECT_EQ(ReadChildText(Actuator(args), "oversized"), "true");
}

TEST_F(ActuatorPageLogic, AStoredTypeThatIsGoneStartsANewSizing) {
  xPageArgs args = Load();
  Set(Actuator(args), "type", "Diaphragm");
  Set(Actuator(args), "size", "PA-600");
  Set(Actuator(args), "pshutoff", "1");
  const auto page = Open(args);
  EXPECT_NE(ReadChildText(Actuator(args), "type"), "Diaphragm");
  EXPECT_EQ(ReadChildText(Actuator(args), "size"), "PA-200");
  EXPECT_NEAR(ReadChildFloat(Actuator(args), "pshutoff"), 9, 1e-9);  // the highest p1, gauge
}

TEST_F(ActuatorPageLogic, AStoredPackingNotOfferedAbove250DegreesIsReplacedToldAndSized) {
  xPageArgs args = Load();
  {
    const auto first = Open(args);  // a sized actuator with the first packing
  }
  EXPECT_EQ(ReadChildText(Actuator(args), "packingmaterial"), "PTFE Single");
  const double ptfe = ReadChildFloat(Actuator(args), "packingfriction");
  Set(Process(args), "maxt", "260");
  dialogs_.Take();
  const auto page = Open(args);
  EXPECT_EQ(page->listPackingMaterial.Items, std::vector<std::string>{"Graphite Braid"});
  EXPECT_EQ(ReadChildText(Actuator(args), "packingmaterial"), "Graphite Braid");
  EXPECT_GT(ReadChildFloat(Actuator(args), "packingfriction"), ptfe);
  const auto log = dialogs_.Take();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0],
            "Information: \"PTFE Single\" is no longer offered for this item; \"Graphite Braid\" is "
            "used instead.");
  // The forces follow the friction shown: row 1 packing is the new friction.
  EXPECT_NEAR(ReadChildFloat(Entry(args, "closed", "airfailure", "packing").parent(), "packing"),
              ReadChildFloat(Actuator(args), "packingfriction"), 1e-6);
}

TEST_F(ActuatorPageLogic, AStoredSizeNotOfferedFallsBackToTheFirstSizeWithItsSprings) {
  xPageArgs args = Load();
  {
    const auto first = Open(args);
  }
  Set(Actuator(args), "size", "PA-100");  // too short a stroke for this valve
  dialogs_.Take();
  const auto page = Open(args);
  EXPECT_EQ(page->listActSize.Text(), "PA-200");
  EXPECT_EQ(ReadChildText(Actuator(args), "size"), "PA-200");
  EXPECT_EQ(page->listActSpring.Text(), page->listActSpring.Items.front());
  EXPECT_EQ(dialogs_.Take().size(), 1u);
}

TEST_F(ActuatorPageLogic, HandCheckSeatLoadingOfPublishedMetalSeatClasses) {
  // Class IV metal seat: 40 lbf per inch of port circumference = 7.01 N/mm;
  // class VI: 300 lbf/in = 52.54 N/mm (× 4.44822 N/lbf ÷ 25.4 mm/in).
  struct Case {
    const char* shutOff;
    double NPerMm;
  } cases[] = {{"Class IV", 40 * 4.4482216 / 25.4}, {"Class VI", 300 * 4.4482216 / 25.4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shutOff);
    xPageArgs args = Load();
    Set(Actuator(args), "shutoff", c.shutOff);
    Set(Actuator(args), "seatmaterial", "Metal - StSt");
    const auto page = Open(args);
    EXPECT_NEAR(page->gridValve[2]->val, c.NPerMm, 0.01);
  }
}

TEST_F(ActuatorPageLogic, HandCheckPackingFrictionWithinTwoPercentOfThePublishedPtfeValue) {
  // PTFE single packing on a 3/4 in (19.0 mm) stem, class 150: 75 lbf = 333.6 N published.
  xPageArgs args = Load();
  Set(Process(args), "prating", "ASME 150#");
  Set(Process(args), "valve/stemdia", "19.0");
  const auto page = Open(args);
  EXPECT_EQ(page->listPackingMaterial.Text(), "PTFE Single");
  EXPECT_NEAR(page->gridValve[3]->val, 333.6, 333.6 * 0.02);
}

TEST_F(ActuatorPageLogic, TheBalancedPlugTakesTheValvesBalancedStemAndSleeve) {
  xPageArgs args = Load();
  const auto page = Open(args);
  page->PressureBalanced = true;
  page->BalancedChanged();
  EXPECT_DOUBLE_EQ(page->gridValve[6]->val, 20);
  EXPECT_DOUBLE_EQ(page->gridValve[7]->val, 56);
  EXPECT_EQ(ReadChildText(Actuator(args), "balanced"), "true");
  EXPECT_EQ(ReadChildFloat(Actuator(args), "sleevedia"), 56);
}

}  // namespace
