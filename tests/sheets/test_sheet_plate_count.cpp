// The downstream device lines of the spec sheet and the price build-up show
// the restriction plates the item is taken to have: a stored count outside 0
// to 3 (an imported or hand-edited file) is brought into range and said so,
// as the datasheet says it.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <string>

#include "SheetItemTest.h"
#include "item/uItemDocument.h"
#include "sheets/uPriceSection.h"
#include "sheets/uSpecSheetPage.h"

namespace {

// A 6" globe valve with four plates stored, whatever its count says.
constexpr const char* kItem = R"(<item><process>
  <valve><size>6"</size><diameter>150</diameter></valve>
  <prating>ASME 600#</prating><trim>Standard</trim>
  <maxp>10</maxp><maxt>100</maxt><mint>20</mint>
  <plates><number>0</number>
    <plate1><size>RP-1</size></plate1><plate2><size>RP-2</size></plate2>
    <plate3><size>RP-3</size></plate3><plate4><size>RP-4</size></plate4>
  </plates>
</process></item>)";

struct PlateCountCase {
  const char* name;
  const char* stored;  ///< plates/number
  int shown;           ///< plate lines locked to their plate's size
  const char* notice;  ///< "" when the count is kept
};

class SheetPlateCount : public SheetItemTest,
                        public testing::WithParamInterface<PlateCountCase> {
 protected:
  void SetUp() override { LoadItem(kItem); }
};

TEST_P(SheetPlateCount, PlateLinesFollowTheCountAndAClampIsReported) {
  const PlateCountCase& c = GetParam();
  WriteText(Process().child("plates").child("number"), c.stored);
  xSpecSheet sheet = CurrentSpecSheet(args_);
  xSpecTab* downstream = sheet.Tab("Downstream Devices");
  ASSERT_NE(downstream, nullptr);
  // Fields 3 to 5 are Plate 1 to 3 (the printed sheet's Stage 1 to 3): plate n
  // locks field n + 2.
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE("plate " + std::to_string(n));
    const xSpecField* stage = downstream->Field(n + 2);
    ASSERT_NE(stage, nullptr);
    if (n <= c.shown) {
      EXPECT_EQ(stage->Text(), "RP-" + std::to_string(n));
      EXPECT_TRUE(stage->disabled);
    } else {
      EXPECT_NE(stage->Text(), "RP-" + std::to_string(n));
      EXPECT_FALSE(stage->disabled);
    }
  }

  const std::vector<std::string> warnings = LoadPriceBuildUp(args_).warnings;
  const bool told = std::find(warnings.begin(), warnings.end(), c.notice) != warnings.end();
  if (*c.notice)
    EXPECT_TRUE(told) << "the price build-up says how many plates it priced";
  else
    for (const std::string& warning : warnings)
      EXPECT_EQ(warning.find("plate count"), std::string::npos) << warning;
}

INSTANTIATE_TEST_SUITE_P(
    Counts, SheetPlateCount,
    testing::Values(
        PlateCountCase{"None", "0", 0, ""}, PlateCountCase{"Two", "2", 2, ""},
        PlateCountCase{"Three", "3", 3, ""},
        // A fourth plate used to vanish from the sheet without a word.
        PlateCountCase{"Four", "4", 3,
                       "The plate count (plates/number) is 4; an item has 0 to 3 restriction "
                       "plates, so 3 are used."},
        PlateCountCase{"Hundred", "100", 3,
                       "The plate count (plates/number) is 100; an item has 0 to 3 restriction "
                       "plates, so 3 are used."},
        PlateCountCase{"Negative", "-1", 0,
                       "The plate count (plates/number) is -1; an item has 0 to 3 restriction "
                       "plates, so 0 are used."},
        PlateCountCase{"NotWhole", "2.5", 2,
                       "The plate count (plates/number) is 2.5; an item has 0 to 3 restriction "
                       "plates, so 2 are used."}),
    [](const testing::TestParamInfo<PlateCountCase>& c) { return std::string(c.param.name); });

}  // namespace
