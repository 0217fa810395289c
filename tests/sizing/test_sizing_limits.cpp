// The limits a sized valve is judged against: each case a condition's
// stored results and the flags a reviewer expects by reading them.
#include <gtest/gtest.h>

#include "SizingTestSupport.h"
#include "sizing/uSizingLimits.h"

namespace {

/// A test name from the case's description.
template <class Case>
std::string CaseName(const testing::TestParamInfo<Case>& tested) {
  std::string name;
  for (const char* p = tested.param.name; *p; ++p)
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

/// A condition's results as the calculation writes them.
struct rResult {
  const char* element;
  const char* value;
  const char* text;  ///< the `text` attribute, "" for none
};

struct rLimitCase {
  const char* name;
  const char* phase;
  const char* velocityUnit;
  const char* maxnoise;
  std::vector<rResult> results;
  /// The flags expected: limit name, elements and the words they must hold.
  std::vector<std::tuple<const char*, std::vector<std::string>, const char*>> expected;
};

class SizingLimits : public SizingTest, public testing::WithParamInterface<rLimitCase> {};

pugi::xml_node Build(pugi::xml_document& doc, const rLimitCase& c) {
  pugi::xml_node process = doc.append_child("item").append_child("process");
  WriteText(process.append_child("phase"), c.phase);
  WriteText(process.append_child("maxnoise"), c.maxnoise);
  WriteText(process.append_child("units").append_child("velocity"), c.velocityUnit);
  pugi::xml_node condition = process.append_child("conditions").append_child("condition");
  for (const rResult& r : c.results) {
    pugi::xml_node element = condition.append_child(r.element);
    WriteResult(element, TextToFloat(r.value, '.'), false, r.text);
  }
  return process;
}

TEST_P(SizingLimits, FlagsWhatPassesItsLimit) {
  const rLimitCase& c = GetParam();
  pugi::xml_document doc;
  const pugi::xml_node process = Build(doc, c);
  const xUnits units = CreateUnits(*db_);
  const auto flags =
      ConditionLimitFlags(units, process, process.child("conditions").child("condition"));
  ASSERT_EQ(flags.size(), c.expected.size());
  for (std::size_t i = 0; i < flags.size(); ++i) {
    SCOPED_TRACE(flags[i].Text);
    EXPECT_STREQ(LimitName(flags[i].Limit), std::get<0>(c.expected[i]));
    EXPECT_EQ(flags[i].Elements, std::get<1>(c.expected[i]));
    EXPECT_NE(flags[i].Text.find(std::get<2>(c.expected[i])), std::string::npos);
  }
}

// Hand figures: liquid limit 10 m/s; 40 ft/s × 0.3048 = 12.19 m/s is above
// it, 32 ft/s = 9.75 m/s is not; 10 m/s ÷ 0.3048 = 32.8 ft/s. Gas limit
// Mach 0.3. Opening limits 85 % and 10 %.
INSTANTIATE_TEST_SUITE_P(
    Cases, SizingLimits,
    testing::Values(
        rLimitCase{"within every limit", "Liquid", "m/s", "85",
                   {{"noise", "84.9", ""}, {"percentopen", "60", ""}, {"velocity", "9.9", ""}},
                   {}},
        rLimitCase{"noise above the maximum", "Liquid", "m/s", "85",
                   {{"noise", "92.3", ""}, {"percentopen", "60", ""}},
                   {{"noise", {"noise"}, "Noise 92.3 dBA is above the maximum noise of 85 dBA."}}},
        rLimitCase{"noise not calculated", "Liquid", "m/s", "65",
                   {{"noise", "70", "<70"}, {"percentopen", "50", ""}},
                   {}},
        rLimitCase{"opening without margin", "Liquid", "m/s", "85",
                   {{"percentopen", "91.2", ""}},
                   {{"opening-high", {"percentopen"}, "% Open 91.2 % is above 85 %"}}},
        rLimitCase{"opening beyond full", "Liquid", "m/s", "85",
                   {{"percentopen", "100", ">100"}},
                   {{"opening-high", {"percentopen"}, "% Open >100 % is above 85 %"}}},
        rLimitCase{"opening exactly at the margin", "Liquid", "m/s", "85",
                   {{"percentopen", "85", ""}},
                   {}},
        rLimitCase{"opening too small to control", "Liquid", "m/s", "85",
                   {{"percentopen", "6.2", ""}},
                   {{"opening-low", {"percentopen"}, "% Open 6.2 % is below 10 %"}}},
        rLimitCase{"closed in a no-flow condition", "Liquid", "m/s", "85",
                   {{"percentopen", "0", ""}},
                   {}},
        rLimitCase{"liquid too fast, in feet", "Liquid", "ft/s", "85",
                   {{"velocity", "40", ""}},
                   {{"velocity", {"velocity"},
                     "Velocity 40 ft/s is above the limit of 32.8 ft/s (10 m/s) for a liquid"}}},
        rLimitCase{"liquid just within, in feet", "Liquid", "ft/s", "85",
                   {{"velocity", "32", ""}},
                   {}},
        rLimitCase{"gas above Mach 0.3", "Gas", "m/s", "85",
                   {{"mach", "0.42", ""}, {"velocity", "180", ""}},
                   {{"velocity", {"mach", "velocity"},
                     "Outlet Mach number 0.42 is above the limit of 0.3 for a gas"}}},
        rLimitCase{"gas fast in m/s but below Mach 0.3", "Gas", "m/s", "85",
                   {{"mach", "0.29", ""}, {"velocity", "120", ""}},
                   {}},
        rLimitCase{"two-phase: liquid and gas both too fast", "Two Phase", "m/s", "85",
                   {{"velocityliquid", "11", ""},
                    {"velocitygas", "150", ""},
                    {"velocitymach", "0.35", ""}},
                   {{"velocity", {"velocityliquid"}, "Liquid velocity 11 m/s"},
                    {"velocity", {"velocitymach", "velocitygas"}, "Outlet Mach number 0.35"}}},
        rLimitCase{"several at once, in the page's order", "Liquid", "m/s", "80",
                   {{"noise", "81", ""}, {"percentopen", "88", ""}, {"velocity", "10.5", ""}},
                   {{"noise", {"noise"}, "above the maximum noise of 80 dBA"},
                    {"opening-high", {"percentopen"}, "88 %"},
                    {"velocity", {"velocity"}, "10.5 m/s is above the limit of 10 m/s"}}}),
    CaseName<rLimitCase>);

TEST(SizingLimitsWithoutUnitTable, AVelocityInFeetIsJudgedByTheCalculationsMark) {
  // Without converters 40 ft/s cannot be put in m/s; the calculation marked
  // it against the same 10 m/s (40 × 0.3048 = 12.2 m/s), and the note gives
  // the limit in m/s alone.
  pugi::xml_document doc;
  pugi::xml_node process = doc.append_child("process");
  WriteText(process.append_child("phase"), "Liquid");
  WriteText(process.append_child("units").append_child("velocity"), "ft/s");
  pugi::xml_node condition = process.append_child("conditions").append_child("condition");
  WriteResult(condition.append_child("velocity"), 40, true);
  const xUnits none;
  auto flags = ConditionLimitFlags(none, process, condition);
  ASSERT_EQ(flags.size(), 1u);
  EXPECT_EQ(flags[0].Note, "Velocity above 10 m/s");
  WriteResult(condition.child("velocity"), 30, false);
  EXPECT_TRUE(ConditionLimitFlags(none, process, condition).empty());
}

struct rBodyCase {
  const char* name;
  const char* pipein;
  const char* size;
  const char* diameter;
  const char* expected;  ///< "" when the body passes
};

class BodyAgainstLine : public testing::TestWithParam<rBodyCase> {};

TEST_P(BodyAgainstLine, FlagsABodyLargerThanItsInletLine) {
  const rBodyCase& c = GetParam();
  pugi::xml_document doc;
  pugi::xml_node process = doc.append_child("process");
  WriteText(process.append_child("pipein"), c.pipein);
  pugi::xml_node valve = process.append_child("valve");
  WriteText(valve.append_child("size"), c.size);
  WriteText(valve.append_child("diameter"), c.diameter);
  const auto flags = ValveLimitFlags(process);
  if (*c.expected == '\0') {
    EXPECT_TRUE(flags.empty()) << flags.front().Text;
    return;
  }
  ASSERT_EQ(flags.size(), 1u);
  EXPECT_EQ(flags[0].Limit, eLimit::BodyLargerThanLine);
  EXPECT_TRUE(flags[0].Elements.empty());
  EXPECT_EQ(flags[0].Text, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BodyAgainstLine,
    testing::Values(
        rBodyCase{"larger", "3\"-80mm", "4\"", "100",
                  "Valve size 4\" (100 mm) is larger than the inlet line 3\"-80mm."},
        rBodyCase{"line size", "4\"-100mm", "4\"", "100", ""},
        rBodyCase{"smaller", "6\"-150mm", "4\"", "100", ""},
        rBodyCase{"no inlet line", "", "4\"", "100", ""},
        rBodyCase{"inlet line without a nominal size", "4 inch", "4\"", "100", ""}),
    CaseName<rBodyCase>);

}  // namespace
