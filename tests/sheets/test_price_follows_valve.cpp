// The price build-up follows the valve: after a resize the sheet's locked
// fields and the price lines are those of the new valve, a typed price stands
// and is marked when its list price moves, and stored lines are matched by
// their place among lines of the same description.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "SeparatorScope.h"
#include "SheetItemTest.h"
#include "item/uItemDocument.h"
#include "platform/uNumberFormat.h"
#include "sheets/uPricePage.h"

namespace {

xMoney Units(double units) { return *MoneyFromUnits(units); }

// A bare 6" class 600 globe valve (no actuator, no positioner) in A216 WCB
// with standard trim. Sample list: body 24500 at 6", 37520 at 8"; standard
// bonnet 12 % of the body (2940, 4502); PTFE single packing 4 % (980, 1501);
// standard trim 7350 at 6", 11256 at 8".
constexpr const char* kItem = R"(<item><process>
  <valve><size>6"</size><diameter>150</diameter></valve>
  <prating>ASME 600#</prating><trim>Standard</trim>
  <maxp>10</maxp><maxt>100</maxt><mint>20</mint>
  <actuator><type>None</type><model>None</model></actuator>
  <specsheet><item32>None</item32></specsheet>
</process></item>)";
// The lines of the bare valve: body, bonnet, packing, trim.
constexpr std::size_t kLines = 4, kTrim = 3;

class PriceFollowsTheValve : public SheetItemTest {
 protected:
  void SetUp() override { LoadItem(kItem); }
  pugi::xml_node Section() { return Process().child("pricebuildup"); }
  pugi::xml_node StoredBody() { return Section().child("items").child("item"); }
  // What the valve page and `dorvik size --size '8"'` leave in the item.
  void ResizeTo8() {
    WriteText(Process().child("valve").child("size"), "8\"");
    WriteText(Process().child("valve").child("diameter"), "200");
  }
  // A visit of the price page: built, then saved as the page leaves it.
  xPriceBuildUp Visit() {
    xPriceBuildUp price = LoadPriceBuildUp(args_);
    SavePriceBuildUp(price, Section());
    return price;
  }
};

struct ResizeCase {
  const char* name;
  /// What the user typed as the body's Actual at 6"; empty: nothing.
  const char* typed;
  /// For files from before the typed mark: the mark is taken off after the
  /// first visit, the stored Actual set to this (negative: left).
  double olderActual;
  double actual;  // the body's Actual at 8"
  const char* warning;  // "" for none
};

class Resize : public PriceFollowsTheValve, public testing::WithParamInterface<ResizeCase> {};

TEST_P(Resize, PricesTheNewValveAndKeepsOnlyTypedPrices) {
  const ResizeCase& c = GetParam();
  xPriceBuildUp price = Visit();
  ASSERT_EQ(price.lines.size(), kLines);
  ASSERT_EQ(price.lines[0].description, "Valve body, A216 WCB");
  ASSERT_EQ(price.lines[0].defaultPrice, Units(24500));
  if (*c.typed) {
    ASSERT_FALSE(EditLineActual(price, 0, c.typed, Section()));
  }
  SavePriceBuildUp(price, Section());
  if (c.olderActual >= 0) {
    for (pugi::xml_node item : Section().child("items").children("item")) {
      item.remove_attribute("override");
      item.remove_attribute("setagainst");
    }
    StoredBody().attribute("actual") = FloatToText(c.olderActual).c_str();
  }

  ResizeTo8();
  const xPriceBuildUp resized = Visit();
  // The sheet's size field follows the valve, locked.
  EXPECT_EQ(ReadChildText(Process().child("specsheet"), "item5"), "8\"");
  EXPECT_EQ(resized.lines[0].defaultPrice, Units(37520));
  EXPECT_EQ(resized.lines[0].actualPrice, Units(c.actual));
  EXPECT_EQ(resized.lines[kTrim].actualPrice, Units(11256));  // never typed: follows
  const std::vector<std::string> warnings = PriceWarnings(resized);
  if (*c.warning) {
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], c.warning);
  } else {
    EXPECT_TRUE(warnings.empty()) << warnings[0];
  }
  // 8" bonnet 4502 + packing 1501 + trim 11256 + the body's Actual.
  EXPECT_EQ(resized.result.totals.totalActual, Units(4502 + 1501 + 11256 + c.actual));
  EXPECT_EQ(resized.result.totals.totalDefault, Units(37520 + 4502 + 1501 + 11256));
}

INSTANTIATE_TEST_SUITE_P(
    From6To8Inch, Resize,
    testing::Values(
        ResizeCase{"NothingTyped", "", -1, 37520, ""},
        // Typed, though equal to the list price then: it stands and is marked.
        ResizeCase{"TypedAsTheListPrice", "24500", -1, 24500,
                   "Valve body, A216 WCB: the list price is now 37,520; your price 24,500 was set "
                   "against 24,500."},
        ResizeCase{"TypedBelowTheListPrice", "23000", -1, 23000,
                   "Valve body, A216 WCB: the list price is now 37,520; your price 23,000 was set "
                   "against 24,500."},
        // Older files: an Actual equal to its stored Default was never typed.
        ResizeCase{"OlderFileActualAsItsDefault", "", 24500, 37520, ""},
        ResizeCase{"OlderFileActualOfItsOwn", "", 23000, 23000,
                   "Valve body, A216 WCB: the list price is now 37,520; your price 23,000 was set "
                   "against 24,500."}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(PriceFollowsTheValve, TheMarkStaysUntilThePriceIsTypedAgainOrReset) {
  xPriceBuildUp price = Visit();
  ASSERT_FALSE(EditLineActual(price, 0, "24500", Section()));
  ResizeTo8();
  Visit();
  // A second visit still knows what the typed price was set against.
  xPriceBuildUp again = Visit();
  EXPECT_TRUE(again.lines[0].Stale());
  EXPECT_EQ(std::string(StoredBody().attribute("setagainst").as_string()), "24500");
  // Typed again: set against the list price now in force.
  ASSERT_FALSE(EditLineActual(again, 0, "30000", Section()));
  EXPECT_FALSE(again.lines[0].Stale());
  EXPECT_TRUE(PriceWarnings(again).empty());
  EXPECT_FALSE(Visit().lines[0].Stale());
  // Reset Defaults: no price typed any more, so the next resize is followed.
  xPriceBuildUp reset = Visit();
  ASSERT_FALSE(ResetDefaults(reset, Section()));
  EXPECT_EQ(std::string(StoredBody().attribute("override").as_string()), "false");
  WriteText(Process().child("valve").child("size"), "6\"");
  EXPECT_EQ(Visit().lines[0].actualPrice, Units(24500));
}

struct ChangeCase {
  const char* name;
  const char* path;  // under process; "specsheet/..." is the user's choice on the sheet
  const char* value;
  std::size_t line;
  const char* description;
  double price;
};

class ValveChanges : public PriceFollowsTheValve, public testing::WithParamInterface<ChangeCase> {};

TEST_P(ValveChanges, RepriceTheLinesTheyDecide) {
  const ChangeCase& c = GetParam();
  Visit();
  WriteText(Process().first_element_by_path(c.path), c.value);
  const xPriceBuildUp price = Visit();
  ASSERT_EQ(price.lines.size(), kLines);
  EXPECT_EQ(price.lines[c.line].description, c.description);
  EXPECT_EQ(price.lines[c.line].actualPrice, Units(c.price));
}

// Sample list, 6": class 900 body 32375; class 600 body in A351 CF8M 40425,
// Cav Control trim 19600.
INSTANTIATE_TEST_SUITE_P(
    Of6InchClass600, ValveChanges,
    testing::Values(ChangeCase{"Rating", "prating", "ASME 900#", 0, "Valve body, A216 WCB", 32375},
                    ChangeCase{"BodyMaterial", "specsheet/item7", "A351 CF8M", 0,
                               "Valve body, A351 CF8M", 40425},
                    ChangeCase{"Trim", "trim", "Cav Control", kTrim, "Trim, Cav Control", 19600}),
    [](const auto& row) { return std::string(row.param.name); });

struct ValveStateCase {
  const char* name;
  const char* size;
  const char* valvereset;  // "" for no flag stored
  const char* warning;     // "" for none
};

class ValveState : public PriceFollowsTheValve,
                   public testing::WithParamInterface<ValveStateCase> {};

TEST_P(ValveState, IsToldWhenTheLinesAreNotForAValveNowChosen) {
  const ValveStateCase& c = GetParam();
  WriteText(Process().child("valve").child("size"), c.size);
  if (*c.valvereset)
    WriteText(FindOrAddChild(FindOrAddChild(Process(), "management"), "valvereset"), c.valvereset);
  const std::vector<std::string> warnings = LoadPriceBuildUp(args_).warnings;
  if (*c.warning) {
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], c.warning);
  } else {
    EXPECT_TRUE(warnings.empty()) << warnings[0];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Valve, ValveState,
    testing::Values(
        ValveStateCase{"Chosen", "6\"", "false", ""},
        ValveStateCase{"NoneChosen", "", "",
                       "No valve has been chosen yet: the lines are priced for the sheet's first size."},
        ValveStateCase{"NeedsResizing", "6\"", "true",
                       "The valve needs resizing: the lines are priced for the 6\" valve chosen last."}),
    [](const auto& row) { return std::string(row.param.name); });

// Two additional lines of the same text keep their own prices: 500 and 700.
TEST_F(PriceFollowsTheValve, LinesOfTheSameTextKeepTheirOwnPrices) {
  xPriceBuildUp price = Visit();
  ASSERT_FALSE(AddAdditionalLine(price, "Site survey", Section()));
  ASSERT_FALSE(AddAdditionalLine(price, "Site survey", Section()));
  ASSERT_FALSE(EditLineActual(price, kLines, "500", Section()));
  ASSERT_FALSE(EditLineActual(price, kLines + 1, "700", Section()));
  const xPriceBuildUp again = Visit();
  ASSERT_EQ(again.lines.size(), kLines + 2);
  EXPECT_EQ(again.lines[kLines].actualPrice, Units(500));
  EXPECT_EQ(again.lines[kLines + 1].actualPrice, Units(700));
  EXPECT_EQ(again.result.totals.totalActual, Units(24500 + 2940 + 980 + 7350 + 500 + 700));
}

struct StoredCase {
  const char* name;
  const char* element;
  const char* text;
  const char* refusal;  // "" when the value is taken
  const char* warning;  // "" when nothing is reported
};

class StoredInputs : public PriceFollowsTheValve,
                     public testing::WithParamInterface<StoredCase> {};

TEST_P(StoredInputs, AreTakenClampedWithANoteOrRefused) {
  const StoredCase& c = GetParam();
  Visit();
  WriteBoolean(FindOrAddChild(Section(), "foreign"), true);
  WriteText(FindOrAddChild(Section(), c.element), c.text);
  const xPriceBuildUp price = LoadPriceBuildUp(args_);
  if (*c.refusal) {
    ASSERT_EQ(price.refusals.size(), 1u);
    EXPECT_EQ(price.refusals[0], c.refusal);
  } else {
    EXPECT_TRUE(price.refusals.empty()) << price.refusals[0];
  }
  if (*c.warning) {
    ASSERT_EQ(price.warnings.size(), 1u);
    EXPECT_EQ(price.warnings[0], c.warning);
  } else {
    EXPECT_TRUE(price.warnings.empty()) << price.warnings[0];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Section, StoredInputs,
    testing::Values(
        StoredCase{"Discount100", "discount", "100", "", ""},
        StoredCase{"Discount150", "discount", "150", "The stored discount of 150 % is outside 0 to 100 %.", ""},
        StoredCase{"DiscountNegative", "discount", "-5", "The stored discount of -5 % is outside 0 to 100 %.", ""},
        StoredCase{"FreightBeyondTheLimit", "freight", "1E300",
                   "The stored freight of 1E300 is beyond the largest amount that can be held.", ""},
        StoredCase{"DutyNotANumber", "duty", "twenty", "The stored duty \"twenty\" is not a number.", ""},
        StoredCase{"MarkupNotFinite", "markup", "1e400", "The stored markup \"1e400\" is not a number.", ""},
        StoredCase{"ExchangeOfZero", "exchange", "0",
                   "The stored exchange rate of 0 is not greater than 0.", ""},
        StoredCase{"Quantity250", "quantity", "250", "",
                   "The stored quantity of 250 is not a whole number from 1 to 100: priced for 100."},
        StoredCase{"Quantity0", "quantity", "0", "",
                   "The stored quantity of 0 is not a whole number from 1 to 100: priced for 1."},
        StoredCase{"QuantityNotWhole", "quantity", "2.5", "",
                   "The stored quantity of 2.5 is not a whole number from 1 to 100: priced for 2."},
        StoredCase{"Quantity100", "quantity", "100", "", ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(PriceFollowsTheValve, AnUnusedExchangeRateIsKeptAsStored) {
  Visit();
  WriteText(FindOrAddChild(Section(), "exchange"), "0");
  xPriceBuildUp price = LoadPriceBuildUp(args_);
  EXPECT_TRUE(price.refusals.empty()) << price.refusals[0];
  SavePriceBuildUp(price, Section());
  EXPECT_EQ(ReadChildText(Section(), "exchange"), "0");
}

TEST_F(PriceFollowsTheValve, AStoredPriceThatIsNotANumberIsRefusedNamingItsLine) {
  Visit();
  StoredBody().attribute("actual") = "lots";
  const xPriceBuildUp price = LoadPriceBuildUp(args_);
  ASSERT_EQ(price.refusals.size(), 1u);
  EXPECT_EQ(price.refusals[0], "The stored price of \"Valve body, A216 WCB\" \"lots\" is not a number.");
}

// A line without a list price stays out of both totals until the user prices
// it; then its Actual counts.
TEST(PriceTotals, ALineWithoutAListPriceCountsOnlyOnceTyped) {
  std::vector<xPriceLine> lines = {{"Valve body", Units(1000), Units(1000), false},
                                   {"Diffuser plate", 0, Units(300), true}};
  const xPriceInputs inputs;
  EXPECT_EQ(CalculatePrice(lines, inputs).totals.totalActual, Units(1000));
  lines[1].overridden = true;
  const xPriceTotals typed = CalculatePrice(lines, inputs).totals;
  EXPECT_EQ(typed.totalActual, Units(1300));
  EXPECT_EQ(typed.totalDefault, Units(1000));
  EXPECT_FALSE(lines[1].Stale());
}

struct GroupCase {
  const char* name;
  double units;
  char separator;
  const char* text;
};

class Grouping : public testing::TestWithParam<GroupCase> {};

TEST_P(Grouping, GroupsThousandsAndShowsCentsOnlyWhenThereAreAny) {
  SeparatorScope separator(GetParam().separator);
  EXPECT_EQ(GroupedMoney(Units(GetParam().units)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, Grouping,
    testing::Values(GroupCase{"Small", 500, '.', "500"}, GroupCase{"Thousands", 37520, '.', "37,520"},
                    GroupCase{"Millions", 1234567, '.', "1,234,567"},
                    GroupCase{"Cents", 3760.5, '.', "3,760.50"},
                    GroupCase{"CommaSeparator", 3760.05, ',', "3.760,05"},
                    GroupCase{"Zero", 0, '.', "0"}),
    [](const auto& row) { return std::string(row.param.name); });

// The cooling-water item of the walkthrough: a 3" class 300 globe valve in
// A216 WCB, standard trim, with the PA-200 spring-return actuator (medium
// spring, fail closed) that sizing gives it and the sheet's pneumatic
// positioner. Sample list by hand: body 8300 × 1.15 = 9545; standard bonnet
// × 0.12 = 1145.4 → 1145; PTFE single packing × 0.04 = 381.8 → 382; trim
// × 0.30 = 2863.5 → 2864 (half to even); actuator 15800 × 1.05 = 16590;
// positioner 6200; air filter regulator 1450; gauges 680. Total 38856; at
// 10 % discount and 25 % markup: 34970.40 × 1.25 = 43713.
constexpr const char* kLiquidItem = R"(<item><process>
  <phase>liquid</phase><vlvtype>Globe</vlvtype><prating>ASME 300#</prating>
  <valve><size>3"</size><diameter>80</diameter></valve><trim>Standard</trim>
  <maxp>10</maxp><maxt>60</maxt><mint>10</mint>
  <actuator><type>Spring Return Piston</type><model>PA-200-SRFC-M</model><spring>Medium</spring>
    <failaction>Fail Closed</failaction><packingmaterial>PTFE Single</packingmaterial></actuator>
  <pricebuildup><discount>10</discount><markup>25</markup></pricebuildup>
</process></item>)";

class WalkthroughLiquidItem : public SheetItemTest {
 protected:
  void SetUp() override { LoadItem(kLiquidItem); }
};

TEST_F(WalkthroughLiquidItem, PricesBodyTrimActuatorAndPositioner) {
  const xPriceBuildUp price = LoadPriceBuildUp(args_);
  const std::vector<std::pair<std::string, double>> expected = {
      {"Valve body, A216 WCB", 9545}, {"Standard bonnet", 1145}, {"Packing, PTFE Single", 382},
      {"Trim, Standard", 2864},       {"Actuator, PA-200-SRFC-M", 16590}, {"Positioner, Pneumatic", 6200},
      {"Air filter regulator", 1450}, {"Gauges", 680}};
  ASSERT_EQ(price.lines.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(price.lines[i].description, expected[i].first);
    EXPECT_EQ(price.lines[i].actualPrice, Units(expected[i].second));
    EXPECT_FALSE(price.lines[i].missing);
  }
  EXPECT_TRUE(PriceWarnings(price).empty()) << PriceWarnings(price)[0];
  EXPECT_EQ(price.result.totals.totalDefault, Units(38856));
  EXPECT_EQ(price.result.totals.totalActual, Units(38856));
  EXPECT_EQ(price.result.totals.totalDiscount, Units(34970.40));
  EXPECT_EQ(price.result.totals.sellingPrice, Units(43713));
}

}  // namespace

namespace {

// A 6" ZZ trim: the sheet's trim type prices it (24500 × 1.20 = 29400) until
// its design has a calculated section; then the section's count does. Sample
// rows: 6" body base 17500 × (0.60 + 0.12 × 4 stages) × the disk band's factor,
// to the nearest 10: 12 disks (11-20, 1.80) 34020; 25 disks (21-40, 2.60) 49140.
class DesignedTrimOfTheItem : public SheetItemTest {
 protected:
  void SetUp() override {
    LoadItem(kItem);
    WriteText(Process().child("trim"), "ZZ");
    WriteText(FindOrAddChild(Process(), "zztrim"), "true");  // as the valve specification page leaves it
  }
  pugi::xml_node Design(int stages, const char* disks) {
    pugi::xml_node section = FindOrAddChild(FindOrAddChild(Process(), "trimdesign"), "sections")
                                 .append_child("section");
    section.append_attribute("type") = "zz";
    WriteText(section.append_child("stages"), std::to_string(stages));
    WriteText(section.append_child("disks"), disks);
    pugi::xml_node rows = section.append_child("stagedata");
    for (int i = 0; i < stages; ++i) rows.append_child("stage");
    return section;
  }
  const xPriceLine& TrimLine(const xPriceBuildUp& price) { return price.lines.at(kTrim); }
};

}  // namespace

TEST_F(DesignedTrimOfTheItem, IsPricedByTheCountsItsDesignHolds) {
  EXPECT_EQ(TrimLine(LoadPriceBuildUp(args_)).description, "Trim, ZZ");
  EXPECT_EQ(TrimLine(LoadPriceBuildUp(args_)).defaultPrice, Units(29400));
  pugi::xml_node section = Design(4, "12");
  xPriceBuildUp price = LoadPriceBuildUp(args_);
  EXPECT_EQ(TrimLine(price).description, "Trim section 1, ZZ disk stack: 4 stages, 12 disks");
  EXPECT_EQ(TrimLine(price).defaultPrice, Units(34020));
  // The disks changed on the design page: the line follows.
  WriteText(section.child("disks"), "25");
  price = LoadPriceBuildUp(args_);
  EXPECT_EQ(TrimLine(price).description, "Trim section 1, ZZ disk stack: 4 stages, 25 disks");
  EXPECT_EQ(TrimLine(price).defaultPrice, Units(49140));
  EXPECT_EQ(price.result.totals.totalDefault, Units(24500 + 2940 + 980 + 49140));
}

// Stages typed but never calculated design nothing; a count beyond the rows
// is a missing line that the total leaves out.
TEST_F(DesignedTrimOfTheItem, UncalculatedOrUnlistedCountsAreNotPricedSilently) {
  pugi::xml_node section = Design(0, "12");
  WriteText(section.child("stages"), "4");
  EXPECT_EQ(TrimLine(LoadPriceBuildUp(args_)).description, "Trim, ZZ");
  Design(21, "12");
  const xPriceBuildUp price = LoadPriceBuildUp(args_);
  ASSERT_EQ(price.lines.size(), kLines + 1);
  EXPECT_TRUE(price.lines[kTrim].missing);
  EXPECT_EQ(price.lines[kTrim].description, "Trim section 1, ZZ disk stack");
  EXPECT_TRUE(price.lines[kTrim + 1].missing);
  EXPECT_EQ(price.lines[kTrim + 1].description, "Trim section 2, ZZ disk stack: 21 stages, 12 disks");
  EXPECT_EQ(price.result.totals.totalDefault, Units(24500 + 2940 + 980));
}

// A design the item's trim has left behind prices nothing: after a change of
// valve (the trim marked for building again) or of trim, the trim type prices
// the trim until the trim design page builds the sections again.
TEST_F(DesignedTrimOfTheItem, AnOutdatedDesignLeavesTheTrimTypeToPrice) {
  Design(4, "12");
  ASSERT_EQ(TrimLine(LoadPriceBuildUp(args_)).defaultPrice, Units(34020));
  WriteText(FindOrAddChild(FindOrAddChild(Process(), "management"), "trimreset"), "true");
  EXPECT_EQ(TrimLine(LoadPriceBuildUp(args_)).description, "Trim, ZZ");
  WriteText(Process().child("management").child("trimreset"), "false");
  // The trim changed to standard on the valve specification page.
  WriteText(Process().child("trim"), "Standard");
  WriteText(Process().child("zztrim"), "false");
  const xPriceBuildUp price = LoadPriceBuildUp(args_);
  EXPECT_EQ(TrimLine(price).description, "Trim, Standard");
  EXPECT_EQ(TrimLine(price).defaultPrice, Units(7350));
}
