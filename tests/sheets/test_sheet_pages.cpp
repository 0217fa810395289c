// What the spec sheet and price pages do through their core: the sheet's
// load with the rating reset, and the price page's edits, lines, inputs and
// currencies with their totals worked by hand.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "SheetItemTest.h"
#include "item/uItemDocument.h"
#include "platform/uNumberFormat.h"
#include "sheets/uPricePage.h"
#include "sheets/uSpecSheetPage.h"

namespace {

// Takes the value out of the optional that MoneyFromUnits returns, so every amount written in
// these tests is expected to be one that money can hold.
xMoney Units(double units) { return *MoneyFromUnits(units); }

// A 4" class 600 item with standard trim and no management or specsheet elements, so each load
// sees no reset flag and no stored sheet choices until a test writes them.
constexpr const char* kItem = R"(<item><process>
  <valve><size>4"</size><diameter>100</diameter></valve>
  <prating>ASME 600#</prating><trim>Standard</trim>
  <maxp>10</maxp><maxt>100</maxt><mint>20</mint>
</process></item>)";

class SheetLoad : public SheetItemTest {
 protected:
  void SetUp() override { LoadItem(kItem); }
  // Field numbers follow the Body tab. The tests below read field 6 as the flange rating, stored
  // as item9, and field 8 as the face-to-face that follows from it.
  static const xSpecField& Body(xSpecSheet& sheet, int k) { return *sheet.Tab("Body")->Field(k); }
};

// A new item (no reset flag stored counts as set): the flange is rated as the
// body, and the face-to-face follows: 4" class 600 raised face, 394 mm in
// ANSI/ISA-75.08.01.
TEST_F(SheetLoad, ResetRatesTheFlangeAsTheBodyAndClearsTheFlag) {
  xSpecSheet sheet = LoadSpecSheet(args_);
  EXPECT_EQ(Body(sheet, 6).Text(), "ASME 600#");
  EXPECT_EQ(Body(sheet, 8).Text(), "394 mm");
  // The load writes the flag back as false, so a later load of the same item keeps whatever flange
  // rating is stored rather than rating it again.
  EXPECT_EQ(ReadChildText(Process().child("management"), "specsheetreset"), "false");
}

TEST_F(SheetLoad, WithoutResetTheStoredFlangeRatingStands) {
  // The flag is stored as false first, or the load would reset item9 back to the body's rating.
  WriteText(FindOrAddChild(FindOrAddChild(Process(), "management"), "specsheetreset"), "false");
  WriteText(FindOrAddChild(FindOrAddChild(Process(), "specsheet"), "item9"), "ASME 900#");
  xSpecSheet sheet = LoadSpecSheet(args_);
  EXPECT_EQ(Body(sheet, 6).Text(), "ASME 900#");
  EXPECT_EQ(Body(sheet, 8).Text(), "511 mm");  // 4" class 900 RF, ANSI/ISA-75.08.06 long
}

// An item without revisions or plates has none of either: no revision
// offered, no downstream device chosen.
TEST_F(SheetLoad, NothingStoredMeansNoRevisionsAndNoPlates) {
  xSpecSheet sheet = LoadSpecSheet(args_);
  EXPECT_EQ(sheet.revisionCount, 0);
  // The plate sizes come from the item's context, not from the loaded sheet.
  EXPECT_TRUE(SpecContextOf(args_).plateSizes.empty());
  EXPECT_EQ(sheet.Tab("Downstream Devices")->Field(1)->Text(), "None");
  EXPECT_EQ(sheet.Tab("Downstream Devices")->Field(2)->Text(), "None");
}

// One revision is in use. revision1 and revision2 hold stored dates and revision3 has none; the
// sheet's rows are zero-based, so revisions[0] is revision1.
TEST_F(SheetLoad, UnusedRevisionRowsAreDatedToday) {
  pugi::xml_node revisions = FindOrAddChild(FindOrAddChild(Process(), "specsheet"), "revisions");
  WriteText(FindOrAddChild(revisions, "count"), "1");
  WriteText(FindOrAddChild(FindOrAddChild(revisions, "revision1"), "date"), "40000");
  WriteText(FindOrAddChild(FindOrAddChild(revisions, "revision2"), "date"), "40001");
  xSpecSheet sheet = LoadSpecSheet(args_);
  DateUnusedRevisions(sheet, DayNumberToday());
  EXPECT_EQ(sheet.revisions[0].date, 40000);
  // Row 1 had a stored date of 40001 but is not in use, so it shows today instead; row 2 shows
  // today with no stored date at all.
  EXPECT_EQ(sheet.revisions[1].date, DayNumberToday());
  EXPECT_EQ(sheet.revisions[2].date, DayNumberToday());
}

// Today's date in the rows not in use is shown, not stored: saving an
// untouched sheet leaves its dates; a revision taken into use is dated today.
TEST_F(SheetLoad, UnusedRevisionRowsKeepTheirStoredDate) {
  pugi::xml_node revisions = FindOrAddChild(FindOrAddChild(Process(), "specsheet"), "revisions");
  WriteText(FindOrAddChild(revisions, "count"), "1");
  for (int r = 1; r <= 3; ++r)
    WriteText(FindOrAddChild(FindOrAddChild(revisions, "revision" + std::to_string(r)), "date"),
              std::to_string(39999 + r));
  // Reads a row's stored date text straight from the item, so the checks see what the save wrote
  // rather than what the sheet shows.
  const auto stored = [this](int r) {
    const pugi::xml_node rows = Process().child("specsheet").child("revisions");
    return ReadChildText(rows.child(("revision" + std::to_string(r)).c_str()), "date");
  };
  xSpecSheet sheet = LoadSpecSheet(args_);
  DateUnusedRevisions(sheet, DayNumberToday());
  SaveSpecSheet(sheet, args_);
  EXPECT_EQ(stored(1), "40000");
  EXPECT_EQ(stored(2), "40001");
  EXPECT_EQ(stored(3), "40002");
  // A falsy result means the count was accepted. Raising it to 2 takes revision2 into use, so the
  // next save stores its shown date of today while revision3 keeps 40002.
  EXPECT_FALSE(ChooseRevisionCount(sheet, 2));
  SaveSpecSheet(sheet, args_);
  EXPECT_EQ(stored(2), std::to_string(DayNumberToday()));
  EXPECT_EQ(stored(3), "40002");
  // A sheet never saved gets every row.
  Process().child("specsheet").remove_child("revisions");
  // With the revisions element gone, the save writes every row, so revision3 gets the date it
  // shows, today.
  SaveSpecSheet(sheet, args_);
  EXPECT_EQ(stored(3), std::to_string(DayNumberToday()));
}

TEST_F(SheetLoad, SavedSheetReadsBackTheSameChoices) {
  xSpecSheet sheet = LoadSpecSheet(args_);
  // Other tab field 2 is stored as item68 and field 3 as item69, as the checks below read them.
  sheet.Tab("Other")->Field(2)->Select("None");
  SetSpecCustomText(*sheet.Tab("Other")->Field(3), true);
  SaveSpecSheet(sheet, args_);
  const pugi::xml_node saved = Process().child("specsheet");
  EXPECT_EQ(std::string(saved.child("item68").text().as_string()), "None");
  // A ticked custom text starts as the option's text.
  EXPECT_EQ(std::string(saved.child("item69").attribute("selected").as_string()),
            "Hydrostatic And Seat Test");
  EXPECT_EQ(std::string(saved.child("item69").text().as_string()), "Hydrostatic And Seat Test");
}

// RevisionEntries(n) lists the empty entry and then 1 to n, but never past 3: asking for 7 still
// gives only three revisions.
TEST(RevisionLists, OfferTheEmptyEntryAndTheRevisionsInUse) {
  EXPECT_EQ(RevisionEntries(0), (std::vector<std::string>{""}));
  EXPECT_EQ(RevisionEntries(2), (std::vector<std::string>{"", "1", "2"}));
  EXPECT_EQ(RevisionEntries(7), (std::vector<std::string>{"", "1", "2", "3"}));
}

// --- The price page's actions -------------------------------------------------

// Lines 1000 and 500 with discount 10, freight 50, duty 20, markup 25 and two
// off: selling price 2030, extended 4060 (worked by hand in the totals tests).
class PricePage : public testing::Test {
 protected:
  // By hand: 1500 × 0.9 = 1350; + freight 50 = 1400; × 1.25 = 1750; + duty 20 % of 1400 = 280,
  // giving 2030, and two off gives 4060. Recalculate runs here so the result and the stored
  // section exist before any test acts.
  void SetUp() override {
    section_ = doc_.append_child("pricebuildup");
    price_.lines = {{"Valve body", Units(1000), Units(1000), false},
                    {"Extended bonnet", Units(500), Units(500), false}};
    // The discount, freight, duty, markup and quantity of the class comment, with foreign pricing
    // off.
    price_.inputs = {10, Units(50), 20, 25, false, 1, 2};
    price_.localCurrency = "R";
    Recalculate(price_, section_);
  }
  // Reads the number saved into the section, so a test checks what the page writes as well as the
  // in-memory result.
  double Stored(const char* name) { return ReadChildFloat(section_, name); }
  pugi::xml_document doc_;
  pugi::xml_node section_;
  xPriceBuildUp price_;
};

struct EditCase {
  const char* name;
  const char* typed;
  bool refused;
  double actual;   // line 1 afterwards
  double selling;  // selling price afterwards
  const char* message;
};

class LineEdits : public PricePage, public testing::WithParamInterface<EditCase> {};

// 250 for the bonnet: 1250 × 0.9 = 1125; + 50 = 1175; × 1.25 + 235 = 1703.75.
TEST_P(LineEdits, ChangeTheActualOrLeaveIt) {
  // A refusal leaves the line's Actual, the totals and the stored selling price as they were,
  // which is why the refused rows expect 500 and 2030.
  const xRefusal refusal = EditLineActual(price_, 1, GetParam().typed, section_);
  EXPECT_EQ(refusal.has_value(), GetParam().refused);
  EXPECT_EQ(refusal.value_or(""), GetParam().message);
  EXPECT_EQ(price_.lines[1].actualPrice, Units(GetParam().actual));
  EXPECT_EQ(price_.result.totals.sellingPrice, Units(GetParam().selling));
  EXPECT_DOUBLE_EQ(Stored("sellingprice"), GetParam().selling);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, LineEdits,
    testing::Values(
        EditCase{"Number", "250", false, 250, 1703.75, ""},
        EditCase{"NotANumberIsRefused", "abc", true, 500, 2030,
                 "Extended bonnet: 'abc' is not a number. The value stays 500."},
        EditCase{"NothingIsRefused", "", true, 500, 2030,
                 "Extended bonnet: a number is needed. The value stays 500."},
        EditCase{"CreditIsRefused", "-100", true, 500, 2030,
                 "A price cannot be negative: give a credit as a discount."},
        EditCase{"HugeIsRefused", "1E300", true, 500, 2030,
                 "The price is beyond the largest amount that can be held."}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(PricePage, FiveAdditionalLinesAtMost) {
  // Each accepted line is written to the section at once, which the count of stored items below
  // relies on.
  for (int n = 1; n <= 5; ++n) EXPECT_FALSE(AddAdditionalLine(price_, "Extra " + std::to_string(n), section_));
  // The sixth line is refused with a message and nothing is added. That leaves 2 priced lines plus
  // 5 additional ones, 7 in all.
  EXPECT_EQ(AddAdditionalLine(price_, "Extra 6", section_).value_or(""),
            "Can't add more than 5 additional prices.");
  EXPECT_EQ(price_.lines.size(), 7u);
  EXPECT_EQ(price_.additional, 5u);
  EXPECT_EQ(std::distance(section_.child("additional").children("item").begin(),
                          section_.child("additional").children("item").end()),
            5);
}

TEST_F(PricePage, EmptyTextAddsNoLine) {
  // Empty text gives no refusal, yet no line is added.
  EXPECT_FALSE(AddAdditionalLine(price_, "", section_));
  EXPECT_EQ(price_.lines.size(), 2u);
}

// Removing a line of 300 brings the totals back at once: 1500 again, 2030.
TEST_F(PricePage, RemovingALineWorksTheTotalsOutAtOnce) {
  ASSERT_FALSE(AddAdditionalLine(price_, "Site survey", section_));
  // Index 2 is the first additional line, after the two priced lines.
  ASSERT_FALSE(EditLineActual(price_, 2, "300", section_));
  EXPECT_EQ(price_.result.totals.totalActual, Units(1800));
  // RemoveAdditionalLine returns true only when the index names an additional line. Index 0 is a
  // priced line and index 9 is past the end, so both leave the lines as they are.
  EXPECT_FALSE(RemoveAdditionalLine(price_, 0, section_));  // a priced line stays
  EXPECT_FALSE(RemoveAdditionalLine(price_, 9, section_));
  EXPECT_TRUE(RemoveAdditionalLine(price_, 2, section_));
  EXPECT_EQ(price_.result.totals.totalActual, Units(1500));
  EXPECT_DOUBLE_EQ(Stored("sellingprice"), 2030);
  // The removed line is also dropped from the stored additional element.
  EXPECT_FALSE(section_.child("additional").child("item"));
}

TEST_F(PricePage, ResetDefaultsRestoresEveryLine) {
  ASSERT_FALSE(EditLineActual(price_, 0, "10", section_));
  // Every Actual goes back to its Default, so the stored total Actual is 1000 + 500.
  ResetDefaults(price_, section_);
  EXPECT_EQ(price_.lines[0].actualPrice, Units(1000));
  EXPECT_DOUBLE_EQ(Stored("totalactual"), 1500);
}

struct InputCase {
  const char* name;
  xPriceInput input;
  const char* typed;
  bool refused;
  double selling;
};

class PriceInputs : public PricePage, public testing::WithParamInterface<InputCase> {};

// Each row sets one input, recalculates and checks the selling price. Refused rows leave it at
// 2030, and duty text that is not a number is neither refused nor applied.
TEST_P(PriceInputs, SetTheInputOrRefuseIt) {
  const xRefusal refusal = SetPriceInput(price_, GetParam().input, GetParam().typed, section_);
  EXPECT_EQ(refusal.has_value(), GetParam().refused) << refusal.value_or("");
  EXPECT_EQ(price_.result.totals.sellingPrice, Units(GetParam().selling));
}

// By hand: no discount: 1500 + 50 = 1550; × 1.25 + 310 = 2247.5. Freight 150:
// 1500; × 1.25 + 300 = 2175. Markup 0: 1400 + 280 = 1680. All discounted:
// freight 50 alone, × 1.25 + duty 10 = 72.5.
INSTANTIATE_TEST_SUITE_P(
    Typed, PriceInputs,
    testing::Values(InputCase{"NoDiscount", xPriceInput::Discount, "0", false, 2247.5},
                    InputCase{"Freight150", xPriceInput::Freight, "150", false, 2175},
                    InputCase{"NoMarkup", xPriceInput::Markup, "0", false, 1680},
                    InputCase{"WholeDiscount", xPriceInput::Discount, "100", false, 72.5},
                    InputCase{"DiscountAboveTheWhole", xPriceInput::Discount, "150", true, 2030},
                    InputCase{"NegativeDiscount", xPriceInput::Discount, "-10", true, 2030},
                    InputCase{"FreightBeyondTheLimit", xPriceInput::Freight, "1E300", true, 2030},
                    InputCase{"ExchangeOfZero", xPriceInput::Exchange, "0", true, 2030},
                    InputCase{"NegativeExchange", xPriceInput::Exchange, "-2", true, 2030},
                    InputCase{"TextIsIgnored", xPriceInput::Duty, "twenty", false, 2030}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(PricePage, RefusedExchangeKeepsTheRateInUse) {
  // A rate of 10 is accepted before foreign pricing is turned on.
  ASSERT_FALSE(SetPriceInput(price_, xPriceInput::Exchange, "10", section_));
  ASSERT_FALSE(SetForeign(price_, true, section_));
  // A truthy result is the refusal. The rate in use stays 10, so the foreign selling price is 2030
  // / 10 = 203.
  EXPECT_TRUE(SetPriceInput(price_, xPriceInput::Exchange, "0", section_));
  EXPECT_DOUBLE_EQ(price_.inputs.exchange, 10);
  EXPECT_EQ(price_.result.totals.foreignSellingPrice, Units(203));
}

// --- Currencies ----------------------------------------------------------------

const std::vector<xCurrency> kCurrencies = {{"ZAR", "R", "Rand", 1, true},
                                            {"USD", "$", "Dollar", 18.5, false},
                                            {"EUR", "€", "Euro", 20.1, false}};

struct RateCase {
  const char* name;
  const char* local;
  const char* foreign;
  // Empty when either currency is not in the list.
  std::optional<double> rate;
};

class Rates : public testing::TestWithParam<RateCase> {};

TEST_P(Rates, AreLocalUnitsPerForeignUnit) {
  // The rate is the foreign currency's list rate over the local one's, found by symbol. R per $ is
  // 18.5 / 1, and $ per € is 20.1 / 18.5. EXPECT_NEAR allows for the rounding in that division.
  const std::optional<double> rate = ExchangeRate(kCurrencies, GetParam().local, GetParam().foreign);
  ASSERT_EQ(rate.has_value(), GetParam().rate.has_value());
  if (rate) {
    EXPECT_NEAR(*rate, *GetParam().rate, 1e-12);
  }
}

// 20.1 / 18.5 = 1.086486...: dollars per euro.
INSTANTIATE_TEST_SUITE_P(
    Pairs, Rates,
    testing::Values(RateCase{"RandPerDollar", "R", "$", 18.5},
                    RateCase{"DollarsPerEuro", "$", "€", 20.1 / 18.5},
                    RateCase{"SameCurrency", "$", "$", 1.0},
                    RateCase{"UnknownForeign", "R", "¥", std::nullopt},
                    RateCase{"UnknownLocal", "Kr", "$", std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

// In dollars at 18.5: 2030 / 18.5 = 109.73 (to the cent), two off 219.46.
TEST_F(PricePage, ChoosingAListedCurrencyBringsItsRate) {
  // Foreign pricing is switched on before the currency is chosen.
  ASSERT_FALSE(SetForeign(price_, true, section_));
  // Choosing "$" against the local "R" takes 18.5 from the list and stores the symbol under
  // foreigncurrency.
  ASSERT_FALSE(SetForeignCurrency(price_, kCurrencies, "$", section_));
  EXPECT_DOUBLE_EQ(price_.inputs.exchange, 18.5);
  // 2030 / 18.5 = 109.7297…, which rounds to 109.73 at the cent.
  EXPECT_EQ(price_.result.totals.foreignSellingPrice, Units(109.73));
  EXPECT_EQ(price_.result.totals.foreignExtSellingPrice, Units(219.46));
  EXPECT_EQ(ReadChildText(section_, "foreigncurrency"), "$");
  // A currency the list does not know keeps the rate typed for it.
  ASSERT_FALSE(SetForeignCurrency(price_, kCurrencies, "¥", section_));
  EXPECT_DOUBLE_EQ(price_.inputs.exchange, 18.5);
}

TEST(Currencies, AnItemWithoutALocalCurrencyIsPricedInTheListsOwn) {
  xPriceBuildUp price;
  // An empty local currency is filled with the symbol of the list entry whose last field is true,
  // "R" here; a local currency that is already set is left alone.
  DefaultLocalCurrency(price, kCurrencies);
  EXPECT_EQ(price.localCurrency, "R");
  price.localCurrency = "$";
  DefaultLocalCurrency(price, kCurrencies);
  EXPECT_EQ(price.localCurrency, "$");
}

}  // namespace
