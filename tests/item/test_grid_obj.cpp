#include <gtest/gtest.h>

#include "platform/uNumberFormat.h"
#include "item/uGridObj.h"

namespace {

class GridObj : public testing::Test {
 protected:
  void SetUp() override { SetFormatSettings({'.', saved_.ShortDateFormat}); }
  void TearDown() override { SetFormatSettings(saved_); }
  xFormatSettings saved_ = FormatSettings();
};

TEST_F(GridObj, StartsModifiedUnchangedAtZero) {
  xGridObj cell(true, false);
  EXPECT_TRUE(cell.modified);
  EXPECT_FALSE(cell.changed);
  EXPECT_EQ(cell.sigfig, 3);
  EXPECT_EQ(cell.Display(), "0");
  EXPECT_FALSE(cell.modified) << "fetching the display text clears modified";
}

TEST_F(GridObj, DisplayRoundsButActualKeepsTheFullValue) {
  xGridObj cell(true, true);
  cell.SetValue(1234.5678);
  EXPECT_EQ(cell.Display(), "1230");
  cell.SetSigFigs(6);
  EXPECT_TRUE(cell.modified);
  EXPECT_EQ(cell.Display(), "1234.57");
  EXPECT_EQ(cell.Actual(), "1234.5678");
  cell.text = "Choked";
  EXPECT_EQ(cell.Display(), "Choked");
}

TEST_F(GridObj, TypingANewNumberMarksTheCellChanged) {
  xGridObj cell(true, true);
  cell.SetValue(10.0);
  cell.changed = false;
  cell.SetActual("10");
  EXPECT_FALSE(cell.changed) << "the same value is no change";
  EXPECT_EQ(cell.SetActual("12.5"), "");
  EXPECT_TRUE(cell.changed);
  EXPECT_DOUBLE_EQ(cell.val, 12.5);
}

TEST_F(GridObj, TypingThatIsNotANumberIsRefusedWithTheReason) {
  struct Case {
    const char* typed;
    const char* refusal;
  };
  const Case cases[] = {
      {"", "a number is needed"},
      {"abc", "'abc' is not a number"},
      {"12,5", "'12,5' is not a number (the decimal separator is '.')"},
      {"1..2", "'1..2' is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    xGridObj cell(true, true);
    cell.SetValue(7.0);
    cell.changed = false;
    EXPECT_EQ(cell.SetActual(c.typed), c.refusal);
    EXPECT_DOUBLE_EQ(cell.val, 7.0);
    EXPECT_FALSE(cell.changed);
    EXPECT_EQ(cell.Kept(), "7");
  }
  xGridObj fresh(true, false);
  EXPECT_EQ(fresh.SetActual("4o"), "'4o' is not a number");
  EXPECT_EQ(fresh.Kept(), "") << "a cell without a value keeps none";
  EXPECT_TRUE(fresh.empty);
}

TEST_F(GridObj, EqualValueChangesNothing) {
  xGridObj cell(false, false);
  cell.SetValue(3.0);
  cell.Display();
  cell.changed = false;
  cell.SetValue(3.0);
  EXPECT_FALSE(cell.modified);
  EXPECT_FALSE(cell.changed);
}

TEST_F(GridObj, PriceCellsShowWholeAmountsHalvesToEven) {
  xGridPriceObj price(true, false);
  EXPECT_EQ(price.sym, "R");
  price.SetValue(1234.5);
  EXPECT_EQ(price.Display(), "R1234");
  price.SetValue(1235.5);
  EXPECT_EQ(price.Display(), "R1236");
  price.SetSymbol("$");
  EXPECT_TRUE(price.modified);
  price.SetValue(-0.4);
  EXPECT_EQ(price.Display(), "$0") << "a whole amount has no negative zero";
}

// A cell holds no value until one is loaded or typed; a real 0 counts as a
// value, so that a grid can tell a new condition from a gauge pressure of 0.
TEST_F(GridObj, EmptyUntilAValueIsLoadedOrTyped) {
  struct Case {
    const char* name;
    void (*act)(xGridObj&);
    bool empty;
  };
  const Case cases[] = {
      {"new cell", [](xGridObj&) {}, true},
      {"figures changed", [](xGridObj& c) { c.SetSigFigs(4); }, true},
      {"nothing typed", [](xGridObj& c) { c.SetActual(""); }, true},
      {"not a number typed", [](xGridObj& c) { c.SetActual("bar"); }, true},
      {"0 loaded", [](xGridObj& c) { c.SetValue(0); }, false},
      {"0 typed", [](xGridObj& c) { c.SetActual("0"); }, false},
      {"number typed", [](xGridObj& c) { c.SetActual("2.5"); }, false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    xGridObj cell(true, false);
    test.act(cell);
    EXPECT_EQ(cell.empty, test.empty);
  }
  xGridPriceObj price(true, false);
  EXPECT_TRUE(price.empty);
}

}  // namespace
