// The valve summary: flow coefficients in the user's unit, the actual Cv
// rule, and the bespoke valve written back into the item.
#include <gtest/gtest.h>

#include "../sizing/SizingTestSupport.h"
#include "item/uPageManagement.h"
#include "platform/uErrors.h"
#include "trim/uPlatesPage.h"
#include "wizard/uResultsPage.h"
#include "wizard/uValveSummary.h"

namespace {

class ValveSummary : public SizingTest {
 protected:
  xPageArgs Sized(const std::string& fixture) {
    xPageArgs args = Load(fixture);
    management_ = std::make_unique<xPageManagement>(args.Item, nullptr);
    args.Management = management_.get();
    xPlatesPage plates(args);
    xResultsPage(args).ChooseSize(kAutoSize);
    return args;
  }
  std::unique_ptr<xPageManagement> management_;
};

struct ActualCase {
  const char* name;
  bool combotrim;
  double percentcv, factorcv, factorcc, standard, combo;
  double expected;  ///< worked by hand
};

class ActualCvRule : public ValveSummary, public testing::WithParamInterface<ActualCase> {};

TEST_P(ActualCvRule, MatchesTheHandWorkedValue) {
  const ActualCase c = GetParam();
  xPageArgs args = Sized("sizing_liquid.xml");
  const pugi::xml_node process = Process(args);
  WriteText(process.child("combotrim"), c.combotrim ? "2" : "0");
  Set(process, "percentcv", c.percentcv);
  Set(process, "factorcv", c.factorcv);
  Set(process, "factorcc", c.factorcc);
  EXPECT_NEAR(ActualCv(args, c.standard, c.combo), c.expected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActualCvRule,
    testing::Values(
        // Without combination trim: 100 × 1.25 × 0.8.
        ActualCase{"WithoutComboTrim", false, 80, 1.25, 2, 100, 10, 100},
        // Combination trim, the standard part smaller: 0.8 × 100 × 1.25.
        ActualCase{"StandardPartSmaller", true, 80, 1.25, 2, 100, 90, 100},
        // Combination trim, the cavitation-control part smaller: 0.8 × 40 × 2.
        ActualCase{"CavitationPartSmaller", true, 80, 1.25, 2, 100, 40, 64}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ValveSummary, AKvItemShowsKvAndABespokeEditStoresCv) {
  xPageArgs args = Sized("sizing_liquid.xml");
  const pugi::xml_node process = Process(args);
  const pugi::xml_node valve = process.child("valve");
  const double stdcv = ReadChildFloat(valve, "stdcv");
  WriteText(process.child("units").child("vc"), "Kv");
  rValveSummary s = LoadValveSummary(args);
  EXPECT_EQ(s.CvUnit, "Kv");
  EXPECT_NEAR(s.StandardCv, stdcv * 0.865, 1e-9 * stdcv);  // Kv = 0.865 Cv

  WriteBoolean(valve.child("bespoke"), true);
  s.StandardCv = 86.5;  // Kv
  s.ActualCv = ActualCv(args, s.StandardCv, s.ComboTrimCv);
  WriteBespoke(args, s);
  EXPECT_NEAR(ReadChildFloat(valve, "stdcv"), 100, 1e-9);  // stored in Cv
  EXPECT_NEAR(ReadChildFloat(valve, "maxcv"), 100, 1e-9);
  EXPECT_NEAR(ReadChildFloat(valve, "vc"), 86.5, 1e-9);  // shown in Kv
}

TEST_F(ValveSummary, ABespokeBoreComesFromTheItemsOwnRating) {
  xPageArgs args = Sized("sizing_liquid.xml");
  const pugi::xml_node process = Process(args);
  WriteText(process.child("prating"), "ASME 1500#");
  const pugi::xml_node valve = process.child("valve");
  WriteBoolean(valve.child("bespoke"), true);
  rValveSummary s = LoadValveSummary(args);
  s.Size = "4\"";
  WriteBespoke(args, s);
  // The 4" body bore at 1500# (87.32 mm), not the 300# one (102.26 mm).
  EXPECT_EQ(ReadChildFloat(valve, "actualdiameter"), 87.32);
  EXPECT_EQ(ReadChildFloat(valve, "diameter"), 100);
}

struct RefusalCase {
  const char* what;
  double standardCv, seat, stem;
};

class BespokeRefusal : public ValveSummary, public testing::WithParamInterface<RefusalCase> {};

TEST_P(BespokeRefusal, WritesNothing) {
  xPageArgs args = Sized("sizing_liquid.xml");
  const pugi::xml_node valve = Process(args).child("valve");
  WriteBoolean(valve.child("bespoke"), true);
  std::ostringstream before;
  doc_.save(before);
  rValveSummary s = LoadValveSummary(args);
  s.StandardCv = GetParam().standardCv;
  s.ActualCv = ActualCv(args, s.StandardCv, s.ComboTrimCv);
  s.SeatDia = GetParam().seat;
  s.StemDia = GetParam().stem;
  EXPECT_THROW(WriteBespoke(args, s), xError);
  std::ostringstream after;
  doc_.save(after);
  EXPECT_EQ(after.str(), before.str());
}

INSTANTIATE_TEST_SUITE_P(Values, BespokeRefusal,
                         testing::Values(RefusalCase{"zero Cv", 0, 50, 12},
                                         RefusalCase{"negative Cv", -5, 50, 12},
                                         RefusalCase{"zero seat", 100, 0, 12},
                                         RefusalCase{"zero stem", 100, 50, 0}),
                         [](const auto& test) {
                           std::string name = test.param.what;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

TEST_F(ValveSummary, ACatalogueValveIsNotWritten) {
  xPageArgs args = Sized("sizing_liquid.xml");
  std::ostringstream before;
  doc_.save(before);
  rValveSummary s = LoadValveSummary(args);
  EXPECT_FALSE(s.Bespoke);
  s.StandardCv = 1;
  WriteBespoke(args, s);
  std::ostringstream after;
  doc_.save(after);
  EXPECT_EQ(after.str(), before.str());
}

}  // namespace
