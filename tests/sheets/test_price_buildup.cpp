// The price build-up: lines from the chosen options, safe price-list
// selection, stored prices, and the totals worked out by hand.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

#include "platform/uProgramFolders.h"
#include "reference/uDatabase.h"
#include "sheets/uPriceBuildUp.h"
#include "trim/uDiskStackProfile.h"

namespace fs = std::filesystem;

namespace {

xMoney Units(double units) { return *MoneyFromUnits(units); }

std::vector<xPriceLine> Lines(std::initializer_list<double> actuals) {
  std::vector<xPriceLine> lines;
  for (double a : actuals) lines.push_back({"line", Units(a), Units(a), false});
  return lines;
}

// --- Totals -----------------------------------------------------------------

struct TotalsCase {
  const char* name;
  xPriceInputs inputs;
  xPriceTotals expected;  // in currency units, converted below
};

class PriceTotals : public testing::TestWithParam<TotalsCase> {};

// Lines 1000 and 500 (Actual). By hand: discounted 1500 × 0.9 = 1350;
// CIF 1350 + 50 = 1400; duty 1400 × 0.2 = 280; selling 1400 × 1.25 + 280 = 2030;
// extended × 2 = 4060; in a foreign currency at 10: 203, landed (1400 + 280) / 10
// = 168, extended 406.
TEST_P(PriceTotals, MatchHandCalculation) {
  const xPriceResult r = CalculatePrice(Lines({1000, 500}), GetParam().inputs);
  const xPriceTotals& e = GetParam().expected;
  EXPECT_TRUE(r.error.empty()) << r.error;
  EXPECT_EQ(r.totals.totalActual, Units(1500));
  EXPECT_EQ(r.totals.totalDiscount, e.totalDiscount);
  EXPECT_EQ(r.totals.totalCif, e.totalCif);
  EXPECT_EQ(r.totals.totalDuty, e.totalDuty);
  EXPECT_EQ(r.totals.sellingPrice, e.sellingPrice);
  EXPECT_EQ(r.totals.extSellingPrice, e.extSellingPrice);
  EXPECT_EQ(r.totals.foreignSellingPrice, e.foreignSellingPrice);
  EXPECT_EQ(r.totals.foreignLandedCost, e.foreignLandedCost);
  EXPECT_EQ(r.totals.foreignExtSellingPrice, e.foreignExtSellingPrice);
}

xPriceTotals Expected(double disc, double cif, double duty, double sell, double ext, double fsell,
                      double fland, double fext) {
  xPriceTotals t;
  t.totalDiscount = Units(disc);
  t.totalCif = Units(cif);
  t.totalDuty = Units(duty);
  t.sellingPrice = Units(sell);
  t.extSellingPrice = Units(ext);
  t.foreignSellingPrice = Units(fsell);
  t.foreignLandedCost = Units(fland);
  t.foreignExtSellingPrice = Units(fext);
  return t;
}

INSTANTIATE_TEST_SUITE_P(
    Figures, PriceTotals,
    testing::Values(
        TotalsCase{"LocalOnly", {10, Units(50), 20, 25, false, 10, 2},
                   Expected(1350, 1400, 280, 2030, 4060, 0, 0, 0)},
        TotalsCase{"ForeignAtTen", {10, Units(50), 20, 25, true, 10, 2},
                   Expected(1350, 1400, 280, 2030, 4060, 203, 168, 406)},
        // No adjustments: the selling price is the total; 1500 / 3 = 500.
        TotalsCase{"PlainForeignAtThree", {0, 0, 0, 0, true, 3, 1},
                   Expected(1500, 1500, 0, 1500, 1500, 500, 500, 500)}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PriceCalculation, ExchangeRateOfZeroIsRefusedAndLocalResultsStand) {
  const xPriceResult r = CalculatePrice(Lines({1000, 500}), {10, Units(50), 20, 25, true, 0, 2});
  EXPECT_TRUE(r.foreignRefused);
  EXPECT_NE(r.error.find("exchange rate"), std::string::npos);
  EXPECT_EQ(r.totals.sellingPrice, Units(2030));
  EXPECT_EQ(r.totals.foreignSellingPrice, 0);
}

TEST(PriceCalculation, MissingLinesAreLeftOutOfTheTotals) {
  std::vector<xPriceLine> lines = Lines({1000, 500});
  lines[1].missing = true;
  const xPriceResult r = CalculatePrice(lines, {});
  EXPECT_EQ(r.totals.totalActual, Units(1000));
  EXPECT_EQ(r.totals.totalDefault, Units(1000));
}

TEST(PriceCalculation, HugeMarkupIsRefusedInsteadOfOverflowing) {
  const xPriceResult r = CalculatePrice(Lines({1000}), {0, 0, 0, 1e300, false, 1, 100});
  EXPECT_FALSE(r.error.empty());
  EXPECT_FALSE(r.foreignRefused);
  EXPECT_EQ(r.totals.sellingPrice, 0);
}

// --- Stored and typed prices --------------------------------------------------

struct StoredCase {
  const char* name;
  double stored;
  std::optional<double> expected;
};

class StoredActuals : public testing::TestWithParam<StoredCase> {};

TEST_P(StoredActuals, ComeBackAsWholeNumbers) {
  const std::optional<xMoney> got = StoredActual(GetParam().stored);
  ASSERT_EQ(got.has_value(), GetParam().expected.has_value());
  if (got) {
    EXPECT_EQ(*got, Units(*GetParam().expected));
  }
}

INSTANTIATE_TEST_SUITE_P(Reload, StoredActuals,
                         testing::Values(StoredCase{"RoundsUp", 1234.6, 1235},
                                         StoredCase{"HalfGoesToEvenDown", 1234.5, 1234},
                                         StoredCase{"HalfGoesToEvenUp", 1235.5, 1236},
                                         StoredCase{"CreditIsNotAStoredPrice", -20, std::nullopt},
                                         StoredCase{"BeyondTheLimit", 1e300, std::nullopt}),
                         [](const auto& row) { return std::string(row.param.name); });

struct TypedCase {
  const char* name;
  const char* text;
  std::optional<double> expected;
};

class TypedActuals : public testing::TestWithParam<TypedCase> {};

TEST_P(TypedActuals, AreReadOrRefused) {
  const std::optional<xMoney> got = TypedActual(GetParam().text);
  ASSERT_EQ(got.has_value(), GetParam().expected.has_value());
  if (got) {
    EXPECT_EQ(*got, Units(*GetParam().expected));
  }
}

INSTANTIATE_TEST_SUITE_P(Entry, TypedActuals,
                         testing::Values(TypedCase{"Whole", "1500", 1500},
                                         TypedCase{"Cents", "12.34", 12.34},
                                         TypedCase{"Credit", "-100", std::nullopt},
                                         TypedCase{"Overflowing", "1E300", std::nullopt},
                                         TypedCase{"NotANumber", "abc", std::nullopt}),
                         [](const auto& row) { return std::string(row.param.name); });

// --- Lines from the shipped price list ----------------------------------------

class ShippedPriceList : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    SetProgramFolder(DORVIK_BIN_DIR);
    db_ = std::make_unique<xDBConnection>(ReferenceDatabasePath());
  }
  static void TearDownTestSuite() { db_.reset(); }
  static inline std::unique_ptr<xDBConnection> db_;
};

// 4" ASME 300#: sample body base 10900 × 1.15 = 12535; stainless body
// × 1.65 = 20682.75 → 20683; extended bonnet × 0.25 = 3133.75 → 3134.
TEST_F(ShippedPriceList, FourInchClass300StainlessMatchesTheSampleList) {
  // Size (item 5), body material (7), pressure rating (70), bonnet type (12).
  const xSpecChoices choices = {{5, "4\""}, {70, "ASME 300#"}, {7, "A351 CF8M"},
                                {12, "Extended"}};
  const xPriceLines got = BuildPriceLines(*db_, choices);
  ASSERT_EQ(got.lines.size(), 2u);
  EXPECT_TRUE(got.warnings.empty());
  EXPECT_EQ(got.lines[0].description, "Valve body, A351 CF8M");
  EXPECT_EQ(got.lines[0].defaultPrice, Units(20683));
  EXPECT_EQ(got.lines[1].description, "Extended bonnet");
  EXPECT_EQ(got.lines[1].actualPrice, Units(3134));
}

// Every chargeable component of the sample list, by hand from its rules.
struct ComponentCase {
  const char* name;
  xSpecChoices choices;
  /// Each line expected: its description and price; nothing: shown as missing.
  std::vector<std::pair<std::string, std::optional<double>>> lines;
};

class ShippedComponents : public ShippedPriceList,
                          public testing::WithParamInterface<ComponentCase> {};

TEST_P(ShippedComponents, ArePricedOrShownMissing) {
  const ComponentCase& c = GetParam();
  const xPriceLines got = BuildPriceLines(*db_, c.choices);
  ASSERT_EQ(got.lines.size(), c.lines.size());
  std::size_t missing = 0;
  for (std::size_t i = 0; i < c.lines.size(); ++i) {
    SCOPED_TRACE(c.lines[i].first);
    EXPECT_EQ(got.lines[i].description, c.lines[i].first);
    EXPECT_EQ(got.lines[i].missing, !c.lines[i].second);
    EXPECT_EQ(got.lines[i].defaultPrice, c.lines[i].second ? Units(*c.lines[i].second) : 0);
    missing += got.lines[i].missing ? 1 : 0;
  }
  // A missing line is told, and never counted.
  EXPECT_EQ(got.warnings.size(), missing);
  double total = 0;
  for (const auto& [text, price] : c.lines) total += price.value_or(0);
  EXPECT_EQ(CalculatePrice(got.lines, {}).totals.totalActual, Units(total));
}

// Field numbers: size 5, rating 70, packing 16, trim 19, actuator type 25,
// model 26 (the actuator's price key), spring 27, fail action 28, handwheel 29, positioner 32, air filter
// regulator 38, gauges 72, limit switches 73, solenoid valve 74, downstream
// device 62, plate material 63, plates 64 to 66.
INSTANTIATE_TEST_SUITE_P(
    SampleList, ShippedComponents,
    testing::Values(
        // Plate base 250 + 5.4 per mm to the nearest 10: 2" (50 mm) 520,
        // 3" (80 mm) 682 → 680, 4" (100 mm) 790. 2" in 316 StSt (× 1.65) at
        // class 150 (× 1.00): 858.
        ComponentCase{"OnePlateOf316AtClass150",
                      {{62, "Diffuser Plate"}, {63, "316 StSt"}, {70, "ASME 150#"}, {64, "2\"-50mm"}},
                      {{"Restriction plate 1, 2\"-50mm", 858}}},
        // Carbon steel at class 600 (× 1.30): 520 → 676, 680 → 884, 790 → 1027.
        ComponentCase{"ThreePlatesEachByItsOwnSize",
                      {{62, "Diffuser Plate"}, {63, "Carbon Steel"}, {70, "ASME 600#"},
                       {64, "2\"-50mm"}, {65, "3\"-80mm"}, {66, "4\"-100mm"}},
                      {{"Restriction plate 1, 2\"-50mm", 676}, {"Restriction plate 2, 3\"-80mm", 884},
                       {"Restriction plate 3, 4\"-100mm", 1027}}},
        ComponentCase{"PlateOfASizeWithoutAPrice",
                      {{63, "Carbon Steel"}, {70, "ASME 600#"}, {64, "30\"-750mm"}},
                      {{"Plate 1, 30\"-750mm", std::nullopt}}},
        // The catalogue actuator as the actuator page names it: PA-400 33800 ×
        // spring return 1.00 × heavy spring 1.12 × fail closed 1.00 = 37856;
        // top-mounted handwheel 33800 × 0.18 = 6084.
        ComponentCase{"ActuatorBySizeTypeSpringAndFailAction",
                      {{25, "Spring Return Piston"}, {26, "PA-400-SRFC-H"}, {27, "Heavy"},
                       {28, "Fail Closed"}, {29, "Top Mounted"}},
                      {{"Actuator, PA-400-SRFC-H", 37856}, {"Handwheel, top mounted", 6084}}},
        // PA-150 12400 × double acting 0.85 × bias spring 1.08 = 11383.2 → 11383.
        ComponentCase{"DoubleActingActuatorWithBiasSpring",
                      {{25, "Double Acting Piston"}, {26, "PA-150-DAFC-B"}, {27, "Bias"},
                       {28, "Fail Closed"}, {29, "None"}},
                      {{"Actuator, PA-150-DAFC-B", 11383}}},
        // A bare size is priced as its spring-return, light-spring actuator.
        ComponentCase{"BareActuatorSize", {{26, "PA-600"}}, {{"Actuator, PA-600", 58000}}},
        ComponentCase{"ActuatorModelNotInTheList",
                      {{25, "Spring Return Piston"}, {26, "PA-900"}, {27, "Light"},
                       {28, "Fail Open"}},
                      {{"Actuator Model, PA-900", std::nullopt}}},
        ComponentCase{"PositionerWithItsAccessories",
                      {{32, "Smart - 4-20mA"}, {38, "Yes"}, {72, "Yes"}},
                      {{"Positioner, Smart - 4-20mA", 14800}, {"Air filter regulator", 1450},
                       {"Gauges", 680}}},
        ComponentCase{"NoPositionerNoLines", {{32, "None"}, {38, "None"}, {72, "None"}}, {}},
        // Both are keyed by their own option in the same table.
        ComponentCase{"LimitSwitchesAndSolenoidValve",
                      {{73, "Proximity"}, {74, "3/2 Way 24 V DC Ex d"}},
                      {{"Limit switches, proximity", 4700},
                       {"Solenoid valve, 3/2 way 24 V DC Ex d", 5600}}},
        // 4" class 600 body 10900 × 1.40 = 15260; live-loaded packing × 0.12
        // = 1831.2 → 1831; three-stage low-noise trim × 0.95 = 14497.
        ComponentCase{"PackingAndTrimStagesByRating",
                      {{5, "4\""}, {70, "ASME 600#"}, {16, "Live-Loaded Graphite"},
                       {19, "Low Noise - 3 Stage"}},
                      {{"Packing, Live-Loaded Graphite", 1831}, {"Trim, Low Noise - 3 Stage", 14497}}},
        // × 0.75 = 11445 for two stages.
        ComponentCase{"TwoStageTrimCostsLessThanThree",
                      {{5, "4\""}, {70, "ASME 600#"}, {19, "Low Noise - 2 Stage"}},
                      {{"Trim, Low Noise - 2 Stage", 11445}}}),
    [](const auto& row) { return std::string(row.param.name); });

// --- A designed trim priced by what its design counts ---------------------------

struct DesignedTrimCase {
  const char* name;
  const char* trimType;
  std::vector<xDesignedSection> trim;
  /// Each line expected: its description and price; nothing: shown as missing.
  std::vector<std::pair<std::string, std::optional<double>>> lines;
};

class DesignedTrim : public ShippedPriceList, public testing::WithParamInterface<DesignedTrimCase> {};

TEST_P(DesignedTrim, IsPricedBySectionOrKeepsItsTrimType) {
  const DesignedTrimCase& c = GetParam();
  // A 4" class 300 valve: body base 10900 × 1.15 = 12535, priced with the trim.
  const xSpecChoices choices = {{5, "4\""}, {70, "ASME 300#"}, {7, "A216 WCB"}, {19, c.trimType}};
  const xPriceLines got = BuildPriceLines(*db_, choices, nullptr, c.trim);
  ASSERT_EQ(got.lines.size(), c.lines.size() + 1);
  EXPECT_EQ(got.lines[0].description, "Valve body, A216 WCB");
  std::size_t missing = 0;
  double total = 12535;
  for (std::size_t i = 0; i < c.lines.size(); ++i) {
    const xPriceLine& line = got.lines[i + 1];
    SCOPED_TRACE(c.lines[i].first);
    EXPECT_EQ(line.description, c.lines[i].first);
    EXPECT_EQ(line.missing, !c.lines[i].second);
    EXPECT_EQ(line.defaultPrice, c.lines[i].second ? Units(*c.lines[i].second) : 0);
    missing += line.missing ? 1 : 0;
    total += c.lines[i].second.value_or(0);
  }
  EXPECT_EQ(got.warnings.size(), missing);
  EXPECT_EQ(CalculatePrice(got.lines, {}).totals.totalActual, Units(total));
}

// Sample rows: a disk stack section is the 4" body base 10900 × the trim's
// factor (ZZ 1.00, ED 0.90) × (0.60 + 0.12 per stage) × the disk band's
// factor (1-5 1.00, 6-10 1.35, 11-20 1.80, 21-40 2.60, 41-100 4.00), to the
// nearest 10; a cavitation-control section 10900 × 0.35 × the hole band's
// factor (26-50 1.30), to the nearest 10.
INSTANTIATE_TEST_SUITE_P(
    SampleList, DesignedTrim,
    testing::Values(
        // Without a design the trim type prices the trim: ZZ 12535 × 1.20 = 15042.
        DesignedTrimCase{"NoDesignKeepsTheTrimType", "ZZ", {}, {{"Trim, ZZ", 15042}}},
        DesignedTrimCase{"SectionsNotYetDesignedKeepTheTrimType", "ZZ",
                         {{1, "zz", 0, 12, 0}}, {{"Trim, ZZ", 15042}}},
        // 10900 × 1.00 × (0.60 + 0.48) × 1.80 = 21189.6 → 21190.
        DesignedTrimCase{"ZZByStagesAndDisks", "ZZ", {{1, "zz", 4, 12, 0}},
                         {{"Trim section 1, ZZ disk stack: 4 stages, 12 disks", 21190}}},
        // 10900 × 0.90 × 0.96 × 1.00 = 9417.6 → 9420; 10900 × 0.90 × 1.32
        // × 2.60 = 33666.1 → 33670.
        DesignedTrimCase{"EDSectionsEachPriced", "ED Disk Stack",
                         {{1, "ed", 3, 5, 0}, {2, "ed", 6, 25, 0}},
                         {{"Trim section 1, ED disk stack: 3 stages, 5 disks", 9420},
                          {"Trim section 2, ED disk stack: 6 stages, 25 disks", 33670}}},
        // 10900 × 0.35 × 1.30 = 4959.5 → 4960.
        DesignedTrimCase{"CCByHoles", "Cav Control", {{1, "cc", 0, 0, 48}},
                         {{"Trim section 1, cavitation control: 48 holes", 4960}}},
        // A combination trim: the disk stack below, the holes above.
        DesignedTrimCase{"CombinationTrim", "ZZ", {{1, "zz", 4, 12, 0}, {2, "cc", 0, 0, 48}},
                         {{"Trim section 1, ZZ disk stack: 4 stages, 12 disks", 21190},
                          {"Trim section 2, cavitation control: 48 holes", 4960}}},
        // Counts beyond the rows (more stages than a design gives, from a
        // hand-edited file), and a section left undesigned, are missing lines.
        DesignedTrimCase{"CountsWithoutARowAreMissing", "ZZ",
                         {{1, "zz", 21, 12, 0}, {2, "cc", 0, 0, 900}, {3, "zz", 4, 12, 0}, {4, "zz", 0, 0, 0}},
                         {{"Trim section 1, ZZ disk stack: 21 stages, 12 disks", std::nullopt},
                          {"Trim section 2, cavitation control: 900 holes", std::nullopt},
                          {"Trim section 3, ZZ disk stack: 4 stages, 12 disks", 21190},
                          {"Trim section 4, ZZ disk stack", std::nullopt}}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ShippedPriceList, AMissingDesignedSectionSaysWhy) {
  const xPriceLines got = BuildPriceLines(*db_, {{5, "4\""}, {19, "ZZ"}}, nullptr,
                                          {{1, "zz", 21, 12, 0}, {2, "zz", 0, 0, 0}});
  ASSERT_EQ(got.warnings.size(), 2u);
  EXPECT_EQ(got.warnings[0], "No price for \"Trim section 1, ZZ disk stack: 21 stages, 12 disks\": "
                             "the price list has no row for these counts of a 4\" valve.");
  EXPECT_EQ(got.warnings[1], "No price for \"Trim section 2, ZZ disk stack\": the section is not designed yet.");
}

// The largest stack a section can be designed with has its row: the trim
// design gives a section at most 20 stages, the ED page at most 100 disks.
// 24" class 300 body 172000 × 1.15 = 197800. An ED section is 172000 × 0.90
// × (0.60 + 0.12 per stage) × the disk band's factor, to the nearest 10:
// 20 stages, 100 disks (41-100, 4.00): 172000 × 0.90 × 3.00 × 4.00 = 1857600;
// 13 stages, the first count past the rows there were, 41 disks:
// 172000 × 0.90 × 2.16 × 4.00 = 1337472 → 1337470. A ZZ stack keeps to 10
// stages unless fewer cannot reach the outlet pressure, so it can take 20 as
// well: 172000 × 1.00 × 3.00 × 4.00 = 2064000.
TEST_F(ShippedPriceList, TheLargestDesignedStackIsPriced) {
  ASSERT_EQ(kStageLimit, 20);
  const xSpecChoices choices = {{5, "24\""}, {70, "ASME 300#"}, {7, "A216 WCB"}, {19, "ED Disk Stack"}};
  const std::vector<std::pair<std::string, double>> expected = {
      {"Valve body, A216 WCB", 197800},
      {"Trim section 1, ED disk stack: 20 stages, 100 disks", 1857600},
      {"Trim section 2, ED disk stack: 13 stages, 41 disks", 1337470}};
  const xPriceLines ed =
      BuildPriceLines(*db_, choices, nullptr, {{1, "ed", kStageLimit, 100, 0}, {2, "ed", 13, 41, 0}});
  EXPECT_TRUE(ed.warnings.empty()) << ed.warnings.front();
  ASSERT_EQ(ed.lines.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(ed.lines[i].description, expected[i].first);
    EXPECT_FALSE(ed.lines[i].missing);
    EXPECT_EQ(ed.lines[i].defaultPrice, Units(expected[i].second));
  }
  EXPECT_EQ(CalculatePrice(ed.lines, {}).totals.totalActual, Units(197800 + 1857600 + 1337470));
  const xPriceLines zz = BuildPriceLines(*db_, {{5, "24\""}, {70, "ASME 300#"}, {7, "A216 WCB"}, {19, "ZZ"}}, nullptr,
                                         {{1, "zz", kStageLimit, 100, 0}});
  ASSERT_EQ(zz.lines.size(), 2u);
  EXPECT_EQ(zz.lines[1].description, "Trim section 1, ZZ disk stack: 20 stages, 100 disks");
  EXPECT_EQ(zz.lines[1].defaultPrice, Units(2064000));
}

// Every stage count a design can give has a row in each trim, size and disk
// band: a trim designed with many stages is never short of a line.
TEST_F(ShippedPriceList, DesignedStackRowsCoverEveryStageCount) {
  xQuery q(*db_, "select Trim||'/'||Size||'/'||Disks as g, count(distinct cast(Stages as integer)) as n, "
                 "min(cast(Stages as integer)) as low, max(cast(Stages as integer)) as high "
                 "from Spec_TrimStackPrices group by Trim, Size, Disks ;");
  q.Open();
  int groups = 0;
  for (; !q.Eof(); q.Next(), ++groups) {
    SCOPED_TRACE(q.FieldByName("g").AsString());
    EXPECT_EQ(q.FieldByName("n").AsInteger(), kStageLimit);
    EXPECT_EQ(q.FieldByName("low").AsInteger(), 1);
    EXPECT_EQ(q.FieldByName("high").AsInteger(), kStageLimit);
  }
  EXPECT_EQ(groups, 2 * 14 * 5);  // ZZ and ED, 14 sizes, 5 disk bands
}

// The sample rows of a designed trim cost more for more stages, disks or
// holes, and for a larger valve.
TEST_F(ShippedPriceList, DesignedTrimRowsRiseWithCountAndSize) {
  const auto rising = [&](const std::string& sql) {
    xQuery q(*db_, sql);
    q.Open();
    std::string group;
    double last = 0;
    int rows = 0;
    for (; !q.Eof(); q.Next(), ++rows) {
      const std::string g = q.FieldByName("g").AsString();
      const double price = q.FieldByName("Price").AsFloat();
      if (g == group) {
        EXPECT_GT(price, last) << sql << " " << g;
      }
      group = g;
      last = price;
    }
    EXPECT_GT(rows, 0) << sql;
  };
  // Stages within a size and disk band; disk bands within a size and stage
  // count (bands in ID order, which is their order); sizes in ID order.
  rising("select Trim||'/'||Size||'/'||Disks as g, Price from Spec_TrimStackPrices order by g, cast(Stages as integer)");
  rising("select Trim||'/'||Size||'/'||Stages as g, Price from Spec_TrimStackPrices order by g, ID");
  rising("select Trim||'/'||Stages||'/'||Disks as g, Price from Spec_TrimStackPrices order by g, ID");
  rising("select Size as g, Price from Spec_CCTrimPrices order by g, ID");
  rising("select Holes as g, Price from Spec_CCTrimPrices order by g, ID");
}

// --- Lines from a small price list with awkward stored values -------------------

class AwkwardPriceList : public testing::Test {
 protected:
  void SetUp() override {
    path_ = fs::temp_directory_path() / ("dorvik_prices_" + std::to_string(::getpid()) + ".db");
    fs::remove(path_);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &raw), SQLITE_OK);
    const char* sql = R"(
CREATE TABLE Spec_Pages (ID INTEGER PRIMARY KEY, Display TEXT COLLATE NOCASE);
INSERT INTO Spec_Pages VALUES (1, 'Body'), (2, 'Downstream Devices');
CREATE TABLE Spec_Fields (ID INTEGER PRIMARY KEY, Number INTEGER, Display TEXT COLLATE NOCASE);
INSERT INTO Spec_Fields VALUES (1, 1, 'Size'), (2, 2, 'Material'), (3, 3, 'Da'), (4, 4, 'Db'),
  (5, 5, 'Dc');
CREATE TABLE Spec_Options (ID INTEGER PRIMARY KEY, PageID INTEGER, FieldID INTEGER,
  Item TEXT COLLATE NOCASE, FileField TEXT COLLATE NOCASE, Value TEXT, Lookup INTEGER,
  Display TEXT COLLATE NOCASE);
INSERT INTO Spec_Options (PageID, FieldID, Item, FileField, Value, Lookup, Display) VALUES
  (1, 1, 'Plain', 'Size', '1"', 1, NULL),
  (1, 1, 'Literal', 'Size', '''1"''', 1, NULL),
  (1, 1, 'Hostile', 'Size', 'x''; drop table Spec_Prices; --', 1, NULL),
  (1, 1, 'BadColumn', 'Size"=Size or 1=1 --', 'x', 1, NULL),
  (1, 1, 'NoRow', 'Size', 'none', 1, NULL),
  (1, 1, 'NoKey', '<none>', NULL, 0, NULL),
  (1, 2, 'Steel', 'Price', '2', 0, 'Body steel'),
  (1, 2, 'Odd', 'Nope', '1', 0, 'Body odd'),
  (2, 3, 'K', 'A', 'k', 1, NULL), (2, 3, 'K', 'P', '1', 0, 'Plate'),
  (2, 4, 'K', 'B', 'k', 1, NULL), (2, 5, 'K', 'C', 'k', 1, NULL);
CREATE TABLE Spec_Prices (ID INTEGER PRIMARY KEY, Size TEXT COLLATE NOCASE, Price REAL);
INSERT INTO Spec_Prices VALUES (1, '1"', 100.5), (2, 'x''; drop table Spec_Prices; --', 7);
CREATE TABLE Spec_DiffuserPrices (ID INTEGER PRIMARY KEY, A TEXT, B TEXT, C TEXT, P REAL);
INSERT INTO Spec_DiffuserPrices VALUES (1, 'k', 'k', 'k', 40);
)";
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_close(raw);
    db_ = std::make_unique<xDBConnection>(path_.string());
  }
  void TearDown() override {
    db_.reset();
    fs::remove(path_);
  }
  fs::path path_;
  std::unique_ptr<xDBConnection> db_;
};

struct KeyCase {
  const char* name;
  const char* sizeOption;
  const char* materialOption;
  std::optional<double> price;  // nothing: the line is marked missing
};

class PriceKeys : public AwkwardPriceList, public testing::WithParamInterface<KeyCase> {};

TEST_P(PriceKeys, SelectTheRowOrMarkTheLine) {
  const xPriceLines got =
      BuildPriceLines(*db_, {{1, GetParam().sizeOption}, {2, GetParam().materialOption}});
  ASSERT_EQ(got.lines.size(), 1u);
  const xPriceLine& line = got.lines[0];
  if (GetParam().price) {
    EXPECT_FALSE(line.missing);
    EXPECT_EQ(line.defaultPrice, Units(*GetParam().price));
    EXPECT_TRUE(got.warnings.empty());
  } else {
    EXPECT_TRUE(line.missing);
    EXPECT_EQ(line.defaultPrice, 0);
    ASSERT_EQ(got.warnings.size(), 1u);
    EXPECT_NE(got.warnings[0].find(line.description), std::string::npos);
  }
  // Whatever the stored texts held, the price list is still there.
  xQuery still(*db_, "select count(*) as n from Spec_Prices ;");
  still.Open();
  EXPECT_EQ(still.FieldByName("n").AsInteger(), 2);
}

// Multiplier 2 × 100.5 = 201; the hostile text is only a value: 2 × 7 = 14.
INSTANTIATE_TEST_SUITE_P(
    Keys, PriceKeys,
    testing::Values(KeyCase{"PlainValue", "Plain", "Steel", 201},
                    KeyCase{"QuotedLiteralValue", "Literal", "Steel", 201},
                    KeyCase{"QuoteAndSemicolonAreJustText", "Hostile", "Steel", 14},
                    KeyCase{"UnknownKeyColumn", "BadColumn", "Steel", std::nullopt},
                    KeyCase{"NoMatchingRow", "NoRow", "Steel", std::nullopt},
                    KeyCase{"NoKeyRow", "NoKey", "Steel", std::nullopt},
                    KeyCase{"UnknownPriceColumn", "Plain", "Odd", std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

struct DownstreamCase {
  const char* name;
  xSpecChoices choices;
  bool priced;
};

class DownstreamKeys : public AwkwardPriceList,
                       public testing::WithParamInterface<DownstreamCase> {};

// Downstream devices are priced only from exactly two keys: 40 × 1 = 40.
TEST_P(DownstreamKeys, PriceOnlyWithTwoKeys) {
  const xPriceLines got = BuildPriceLines(*db_, GetParam().choices);
  if (GetParam().priced) {
    ASSERT_EQ(got.lines.size(), 1u);
    EXPECT_EQ(got.lines[0].defaultPrice, Units(40));
  } else {
    EXPECT_TRUE(got.lines.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DownstreamKeys,
    testing::Values(DownstreamCase{"OneKey", {{3, "K"}}, false},
                    DownstreamCase{"TwoKeys", {{3, "K"}, {4, "K"}}, true},
                    DownstreamCase{"ThreeKeys", {{3, "K"}, {4, "K"}, {5, "K"}}, false}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
