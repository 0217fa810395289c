// The verdict on an installed characteristic in words, and its rules as the
// reference database holds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/uProgramFolders.h"
#include "reference/uDatabase.h"
#include "sizing/uInstalledVerdict.h"

namespace {

/// An analysed item of conditions (flow, travel %, gain), an authority and
/// the flow at full travel (by default more than any condition's).
rInstalledItem Item(const std::vector<rInstalledConditionPoint>& points, double authority,
                    double Qopen = 1000) {
  rInstalledItem item;
  item.points = points;
  item.curve.authority = authority;
  item.curve.Qopen = Qopen;
  item.gainMin = 1e300;
  item.gainMax = 0;
  for (const auto& p : points) {
    item.gainMin = std::min(item.gainMin, p.gain);
    item.gainMax = std::max(item.gainMax, p.gain);
  }
  return item;
}

TEST(InstalledVerdict, EachBrokenRuleIsOneSentence) {
  struct Case {
    const char* name;
    std::vector<rInstalledConditionPoint> points;
    double authority;
    std::vector<std::string> broken, warnings;
    double Qopen = 1000;
  };
  const Case cases[] = {
      {"well chosen",
       {{"Condition 1 (Maximum)", 100, 70, 1.2}, {"Condition 2 (Minimum)", 20, 30, 0.9}},
       0.5, {}, {}},
      {"oversized",
       {{"Condition 1 (Maximum)", 100, 40, 1.5}, {"Condition 2 (Minimum)", 10, 8.2, 3.4}},
       0.3,
       {"Oversized: at the minimum flow the valve is 8 % open with a gain of 3.4.",
        "Gain too high: at Condition 2 (Minimum) the gain is 3.4, above 3.",
        "Gain varies too much: from 1.5 to 3.4 over the conditions, a ratio of 2.3 (at most 2)."},
       {}},
      {"undersized with a weak authority",
       {{"Condition 1 (Normal)", 60, 60, 0.8}, {"Condition 2 (Maximum)", 90, 93.6, 0.4}},
       0.12,
       {"Undersized: at the maximum flow the valve is 94 % open, above 80 %.",
        "Gain too low: at Condition 2 (Maximum) the gain is 0.4, below 0.5."},
       {"Low authority: the valve takes 0.12 of the line's drop at full travel, below 0.25."}},
      {"limits themselves hold",
       {{"Condition 1", 100, 80, 3.0}, {"Condition 2", 50, 20, 1.5}}, 0.25, {}, {}},
      // Fully open the line passes 35 m³/h against the 90 asked: said as a
      // shortfall, not as the 100 % travel where the valve stops.
      {"too small for the line",
       {{"Condition 1 (Normal)", 60, 100, 0.01}, {"Condition 2 (Maximum)", 90, 100, 0.01}},
       0.5,
       {"Too small: fully open in this line the valve passes 35 m³/h, less than the 90 m³/h of "
        "Condition 2 (Maximum).",
        "Gain too low: at Condition 1 (Normal) the gain is 0.01, below 0.5.",
        "Gain too low: at Condition 2 (Maximum) the gain is 0.01, below 0.5."},
       {},
       35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const rInstalledVerdict verdict = InstalledVerdict(Item(c.points, c.authority, c.Qopen), {});
    EXPECT_EQ(verdict.broken, c.broken);
    EXPECT_EQ(verdict.warnings, c.warnings);
    EXPECT_EQ(verdict.Passes(), c.broken.empty());
    EXPECT_EQ(verdict.tooSmall, c.Qopen < 90);
  }
}

TEST(InstalledVerdict, RulesComeFromTheReferenceDatabase) {
  SetProgramFolder(DORVIK_BIN_DIR);
  const xDBConnection db(ReferenceDatabasePath());
  const rInstalledRules rules = ReadInstalledRules(db);
  // The published criteria: gain 0.5 to 3.0 (1.0 preferred), ratio 2, travel
  // at most 80 % at maximum and at least 20 % at minimum flow, authority 0.25;
  // and our positioner resolution of 0.5 %.
  EXPECT_EQ(rules.gainLow, 0.5);
  EXPECT_EQ(rules.gainHigh, 3.0);
  EXPECT_EQ(rules.gainPreferred, 1.0);
  EXPECT_EQ(rules.gainRatioMax, 2.0);
  EXPECT_EQ(rules.travelAtMaxFlowMax, 80);
  EXPECT_EQ(rules.travelAtMinFlowMin, 20);
  EXPECT_EQ(rules.authorityMin, 0.25);
  EXPECT_EQ(rules.positionerResolution, 0.5);
  xQuery own(db, "select Source from InstalledRules where Name = 'PositionerResolution' ;");
  own.Open();
  EXPECT_EQ(own.FieldByName("Source").AsString(), "our own engineering choice");
}

}  // namespace
