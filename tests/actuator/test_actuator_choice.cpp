// Size Actuator: the smallest size and lightest spring of the type whose
// force table shows no possible problem, on hand-made catalogues and on the
// example quote's boiler feed water and steam letdown items.
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "ActuatorTestSupport.h"
#include "CliRunner.h"
#include "TempFolder.h"
#include "actuator/uActuatorChoice.h"
#include "actuator/uActuatorPage.h"
#include "actuator/uCalculation_Actuator.h"
#include "cli/uCliItems.h"

namespace {

// ---------------------------------------------------------------------------
// The choice on a hand-made catalogue

/// Item 1 of the example quote as the force model sees it after `dorvik size`:
/// the governing condition 10.5 → 4 bar(g) over 1.01325 bar, shut-off 10.5 bar,
/// flow under an unbalanced plug, G10-3x3 (61 mm seat, 12.7 mm stem, 29 mm
/// stroke), PTFE packing 220.69 N, Class IV metal seat 7.01 N/mm, 5 bar(g) air.
rActuatorData FeedWaterBypass() {
  rActuatorData d;
  d.P1 = 1151.325;
  d.P2 = 501.325;
  d.maxDP = 1050;
  d.SupplyPress = 5;
  d.StemDia = 12.7;
  d.SeatDia = 61;
  d.PackingFriction = 220.6879;
  d.SeatLoading = 7.01;
  d.Stroke = 29;
  return d;
}

/// Spring-return piston actuators of the reference catalogue, PA-150 and PA-200.
rCatalogueActuator Pa(const char* size, const char* spring) {
  struct Row {
    const char *size, *spring;
    double piston, above, below, force, rate;
  } rows[] = {{"PA-150", "Light", 303, 303, 297.9, 3640, 37.7},
              {"PA-150", "Medium", 303, 303, 297.9, 5450, 56.4},
              {"PA-150", "Heavy", 303, 303, 297.9, 7270, 75.2},
              {"PA-200", "Light", 358, 358, 350.1, 4300, 33.9},
              {"PA-200", "Medium", 358, 358, 350.1, 6440, 50.8},
              {"PA-200", "Heavy", 358, 358, 350.1, 8590, 67.8}};
  for (const Row& r : rows)
    if (std::string(r.size) == size && std::string(r.spring) == spring)
      return {r.size, r.spring, r.piston, r.above, r.below, r.force, r.rate, false};
  ADD_FAILURE() << size << " " << spring;
  return {};
}

TEST(ActuatorChoice, HandCheckFeedWaterBypassNeedsTheHeavySpringOfPA150) {
  // Closed, air failure, fail closed: the spring at its longest holds the plug.
  //   line = 10 × (1.01325 bar × (29.225 − 1.2668) cm² − 11.51325 bar × 29.225 cm²)
  //        = 10 × (28.329 − 336.47) = −3081.4 N (up)
  //   Light:  3640 − 29 × 37.7 = 2546.7 N; nett 2546.7 − 220.7 − 3081.4 = −755.4 N,
  //           the seat lifts: a possible problem.
  //   Medium: 5450 − 29 × 56.4 = 3814.4 N; nett 512.3 N; 512.3 / (π × 61) = 2.67 N/mm < 7.01.
  //   Heavy:  7270 − 29 × 75.2 = 5089.2 N; nett 1787.1 N; 9.33 N/mm ≥ 7.01.
  // Opening the closed valve with the Heavy spring: air 10 × 5 bar × 297.9 cm² = 14895 N up
  // against 5089.2 + 220.7 − 3081.4 = 2228.5 N down: it opens. Throttling air
  // 10 × 297.9 × (5 − 1) × 0.87 = 10367 N against the 1900 N line force.
  const rActuatorData service = FeedWaterBypass();
  const std::vector<std::string> seatLifts = {"Closed Position, Air Failure: Seat Loading",
                                              "Closed Position, Closing: Seat Loading"};
  EXPECT_EQ(CandidateProblems("Fail Closed", service, Pa("PA-150", "Light")), seatLifts);
  EXPECT_EQ(CandidateProblems("Fail Closed", service, Pa("PA-150", "Medium")), seatLifts);
  EXPECT_TRUE(CandidateProblems("Fail Closed", service, Pa("PA-150", "Heavy")).empty());

  // Listed largest first and heaviest first, the order of the catalogue does not decide.
  const std::vector<rCatalogueActuator> catalogue = {
      Pa("PA-200", "Heavy"), Pa("PA-200", "Medium"), Pa("PA-200", "Light"),
      Pa("PA-150", "Heavy"), Pa("PA-150", "Medium"), Pa("PA-150", "Light")};
  const rActuatorChoice choice = ChooseActuator("Fail Closed", service, catalogue);
  ASSERT_EQ(choice.chosen, 3);
  EXPECT_TRUE(choice.suffices);
  EXPECT_TRUE(choice.problems.empty());
}

TEST(ActuatorChoice, WhenNoneSufficesTheLargestSizeWithItsHeaviestSpringIsKept) {
  struct Case {
    const char* name;
    double supply;  ///< [bar(g)]
    std::vector<std::string> problems;
  } cases[] = {
      // PA-200 Heavy: spring 8590 N compressed, 8590 − 29 × 67.8 = 6623.8 N extended;
      // the closed valve's spring, packing and line: 6623.8 + 220.7 − 3081.4 = 3763.1 N down,
      // the open valve's: 8590 + 220.7 − 63.5 = 8747.2 N down.
      // 1 bar(g): 10 × 1 × 350.1 = 3501 N up lifts neither, and (1 − 1) × 0.87 = 0 bar
      // leaves no throttling air against the 1900 N line force.
      {"air too weak for anything",
       1,
       {"Closed Position, Opening: Net Forces", "Open Position, Opening: Net Forces",
        "Throttling: Air"}},
      // 1.5 bar(g): 5251.5 N up opens the closed valve but cannot stroke it fully,
      // and 10 × 350.1 × 0.5 × 0.87 = 1523 N of throttling air is below 1900 N.
      {"air opens but does not stroke", 1.5, {"Open Position, Opening: Net Forces", "Throttling: Air"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rActuatorData service = FeedWaterBypass();
    service.SupplyPress = c.supply;
    const std::vector<rCatalogueActuator> catalogue = {Pa("PA-150", "Light"), Pa("PA-200", "Heavy"),
                                                       Pa("PA-200", "Light")};
    const rActuatorChoice choice = ChooseActuator("Fail Closed", service, catalogue);
    EXPECT_EQ(choice.chosen, 1);
    EXPECT_FALSE(choice.suffices);
    EXPECT_EQ(choice.problems, c.problems);
  }
}

TEST(ActuatorChoice, AnEmptyCatalogueChoosesNothing) {
  const rActuatorChoice choice = ChooseActuator("Fail Closed", FeedWaterBypass(), {});
  EXPECT_EQ(choice.chosen, -1);
  EXPECT_FALSE(choice.suffices);
}

// ---------------------------------------------------------------------------
// The example quote, sized once

class ExampleQuoteActuator : public ActuatorTest {
 public:
  static void SetUpTestSuite() {
    ActuatorTest::SetUpTestSuite();
    folder_ = std::make_unique<xTempFolder>();
    sized_ = (*folder_ / "quote.dqf").string();
    CopyExampleWithStandardActuators(sized_);
    const CliRun run = RunCli({"size", sized_, "--write"});
    ASSERT_EQ(run.status, 0) << run.err;
  }
  static void TearDownTestSuite() {
    folder_.reset();
    ActuatorTest::TearDownTestSuite();
  }

 protected:
  /// Item `number` (from 1) of the sized quote, freshly loaded.
  xPageArgs Item(int number) {
    LoadItemFile(sized_, quote_);
    xPageArgs args;
    args.DBConnection = db_.get();
    args.Units = CreateUnits(*db_);
    args.Item = ItemsOf(quote_)[static_cast<std::size_t>(number - 1)];
    return args;
  }
  /// The stored force entries that are possible problems, as "group/row/column".
  static std::vector<std::string> StoredProblems(const xPageArgs& args) {
    std::vector<std::string> problems;
    for (const rForceRowNode& r : kForceRowNodes)
      for (const char* col : kForceColumnNodes)
        if (std::string(Entry(args, r.group, r.node, col).attribute("colour").value()) == "error")
          problems.push_back(std::string(r.group) + "/" + r.node + "/" + col);
    return problems;
  }

  static std::unique_ptr<xTempFolder> folder_;
  static std::string sized_;
  pugi::xml_document quote_;
};

std::unique_ptr<xTempFolder> ExampleQuoteActuator::folder_;
std::string ExampleQuoteActuator::sized_;

TEST_F(ExampleQuoteActuator, TheStandardActuatorLiftsOffTheSeatAndSizeActuatorHoldsIt) {
  struct Case {
    int item;
    const char* description;
    double nettUp;  ///< closed, air failure, with the standard PA-150 Light [N]
    const char* size;
    const char* spring;
  } cases[] = {
      // Item 1: see HandCheckFeedWaterBypassNeedsTheHeavySpringOfPA150.
      {1, "Boiler feed water bypass", 755.4, "PA-150", "Heavy"},
      // Item 2: 12 → 6 bar(g), shut-off 12 bar over 1.01325 bar:
      //   line = 10 × (1.01325 × 27.958 − 13.01325 × 29.225) = −3519.8 N;
      //   PA-150 Light: 2546.7 − 332.9 − 3519.8 = −1306.0 N, the seat lifts;
      //   PA-150 Heavy: 5089.2 − 332.9 − 3519.8 = 1236.5 N, 6.45 N/mm < 7.01;
      //   PA-200 Medium: 6440 − 29 × 50.8 = 4966.8 N, 1114.1 N, 5.81 N/mm;
      //   PA-200 Heavy: 8590 − 29 × 67.8 = 6623.8 N, 2771.1 N, 14.5 N/mm.
      {2, "Steam letdown to header", 1306.0, "PA-200", "Heavy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    const xPageArgs args = Item(c.item);
    ASSERT_EQ(ReadChildText(args.Item, "description"), c.description);
    xActuatorPage page(args);
    EXPECT_EQ(page.listActSize.Text(), "PA-150");  // the valve's standard actuator
    EXPECT_EQ(page.listActSpring.Text(), "Light");
    // The closed valve on air failure is stored under open/airfailure.
    const pugi::xml_node nett = Entry(args, "open", "airfailure", "nett");
    EXPECT_NEAR(ReadChildFloat(nett.parent(), "nett"), c.nettUp, 1.0);
    EXPECT_STREQ(nett.attribute("dirn").value(), "up");
    EXPECT_STREQ(Entry(args, "open", "airfailure", "seat").attribute("colour").value(), "error");

    const rActuatorChoice choice = page.SizeFromCatalogue();
    EXPECT_TRUE(choice.suffices);
    EXPECT_EQ(page.listActSize.Text(), c.size);
    EXPECT_EQ(page.listActSpring.Text(), c.spring);
    EXPECT_EQ(ReadChildText(Actuator(args), "size"), c.size);
    EXPECT_EQ(ReadChildText(Actuator(args), "spring"), c.spring);
    EXPECT_EQ(StoredProblems(args), std::vector<std::string>{});
    EXPECT_STREQ(Entry(args, "open", "airfailure", "nett").attribute("dirn").value(), "down");
    EXPECT_TRUE(page.Notices.empty());

    // Reset Sizing goes back to the valve's standard actuator.
    page.ResetSizing();
    EXPECT_EQ(ReadChildText(Actuator(args), "size"), "PA-150");
    EXPECT_EQ(ReadChildText(Actuator(args), "spring"), "Light");
    EXPECT_NEAR(ReadChildFloat(Entry(args, "open", "airfailure", "nett").parent(), "nett"), c.nettUp, 1.0);
  }
}

TEST_F(ExampleQuoteActuator, EveryFailActionFlowDirectionAndPlugIsSizedToTheSmallestThatHolds) {
  // The feed water bypass against a 40 bar(g) shut-off. Whatever is chosen
  // holds every force; every smaller size, and every lighter spring of the
  // chosen size, shows a possible problem when it is picked on the page.
  struct Case {
    const char* failAction;
    const char* flow;
    bool balanced;
    const char* size;
    const char* spring;
  } cases[] = {
      {"Fail Closed", "Under", false, "PA-300", "Medium"},
      {"Fail Closed", "Under", true, "PA-150", "Light"},
      {"Fail Closed", "Over", false, "PA-150", "Light"},
      {"Fail Closed", "Over", true, "PA-150", "Medium"},
      {"Fail Open", "Under", false, "PA-200", "Light"},
      {"Fail Open", "Under", true, "PA-150", "Light"},
      {"Fail Open", "Over", false, "PA-250", "Heavy"},
      {"Fail Open", "Over", true, "PA-150", "Light"},
      {"Fail None", "Under", false, "PA-150", "None"},
      {"Fail None", "Under", true, "PA-150", "None"},
      {"Fail None", "Over", false, "PA-150", "None"},
      {"Fail None", "Over", true, "PA-150", "None"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.failAction) + ", flow " + c.flow + (c.balanced ? ", balanced" : ""));
    const xPageArgs args = Item(1);
    Set(Process(args), "flowdirn", c.flow);
    xActuatorPage page(args);
    ASSERT_TRUE(page.listFailAction.Select(c.failAction));
    page.FailActionChanged();
    page.PressureBalanced = c.balanced;
    page.BalancedChanged();
    page.gridInput[0]->SetValue(40);
    const rActuatorChoice choice = page.SizeFromCatalogue();
    EXPECT_TRUE(choice.suffices);
    EXPECT_EQ(StoredProblems(args), std::vector<std::string>{});
    EXPECT_EQ(page.listActSize.Text(), c.size);
    EXPECT_EQ(page.listActSpring.Text(), c.spring);
    EXPECT_NEAR(ReadChildFloat(Actuator(args), "pshutoff"), 40, 1e-12);

    // The sizes are listed smallest first and the springs lightest first.
    const std::vector<std::string> sizes = page.listActSize.Items;
    for (const std::string& size : sizes) {
      ASSERT_TRUE(page.listActSize.Select(size));
      page.SizeChanged();
      const std::vector<std::string> springs = page.listActSpring.Items;
      for (const std::string& spring : springs) {
        if (size == c.size && spring == c.spring) break;
        SCOPED_TRACE(size + " " + spring);
        ASSERT_TRUE(page.listActSpring.Select(spring));
        page.SpringChanged();
        EXPECT_NE(StoredProblems(args), std::vector<std::string>{});
      }
      if (size == c.size) break;
    }
  }
}

TEST_F(ExampleQuoteActuator, WithoutASufficientActuatorTheLargestIsKeptAndTheNoticeNamesItsProblems) {
  // 1 bar(g) of air cannot throttle against a spring at all ((1 − 1) × 0.87 = 0).
  const xPageArgs args = Item(1);
  xActuatorPage page(args);
  page.gridInput[1]->SetValue(1);
  const rActuatorChoice choice = page.SizeFromCatalogue();
  EXPECT_FALSE(choice.suffices);
  EXPECT_EQ(page.listActSize.Text(), page.listActSize.Items.back());
  EXPECT_EQ(page.listActSpring.Text(), "Heavy");
  EXPECT_EQ(ReadChildText(Actuator(args), "size"), "PA-600");
  EXPECT_NE(std::find(choice.problems.begin(), choice.problems.end(), "Throttling: Air"),
            choice.problems.end());
  EXPECT_EQ(StoredProblems(args).empty(), false);
  ASSERT_EQ(page.Notices.size(), 1u);
  EXPECT_NE(page.Notices[0].find("No Spring Return Piston actuator of the catalogue holds this valve "
                                 "without a possible problem; the largest, PA-600 with the Heavy "
                                 "spring, is kept. Possible problems: "),
            std::string::npos)
      << page.Notices[0];
  EXPECT_NE(page.Notices[0].find("Throttling: Air"), std::string::npos);
}

TEST_F(ExampleQuoteActuator, ATypeWithNoActuatorForTheStrokeChangesNothing) {
  // The G10-3x3 strokes 29 mm; no catalogue actuator strokes 300 mm.
  const xPageArgs args = Item(1);
  xActuatorPage page(args);
  page.MaxStroke = 300;
  page.FailActionChanged();
  std::ostringstream before, after;
  Actuator(args).print(before);
  const rActuatorChoice choice = page.SizeFromCatalogue();
  EXPECT_EQ(choice.chosen, -1);
  Actuator(args).print(after);
  EXPECT_EQ(after.str(), before.str());
  ASSERT_FALSE(page.Notices.empty());
  EXPECT_EQ(page.Notices.back(), "No actuator of the catalogue is offered for this valve's stroke.");
}

}  // namespace
