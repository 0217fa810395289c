// Rules the specification and price rows must keep for the sheet and the
// price build-up to work.
#include <gtest/gtest.h>

#include "platform/uProgramFolders.h"
#include "reference/uDatabase.h"

namespace {

class SpecTables : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    SetProgramFolder(DORVIK_BIN_DIR);
    db_ = std::make_unique<xDBConnection>(ReferenceDatabasePath());
  }
  static void TearDownTestSuite() { db_.reset(); }
  static xQuery Open(const std::string& sql, std::vector<xValue> parameters = {}) {
    xQuery q(*db_, sql);
    q.Parameters = std::move(parameters);
    q.Open();
    return q;
  }
  static inline std::unique_ptr<xDBConnection> db_;
};

// The sheet's rules address fields by position: each tab needs at least the
// fields they reach.
TEST_F(SpecTables, EveryTabHasTheFieldsItsRulesAddress) {
  const std::vector<std::pair<std::string, int>> needed = {
      {"Body", 8}, {"Bonnet", 6}, {"Trim", 6}, {"Actuator", 8},
      {"Positioner", 8}, {"Downstream Devices", 5}, {"Other", 1}};
  for (const auto& [page, count] : needed) {
    xQuery q = Open(
        "select count(distinct Spec_Options.FieldID) as n from Spec_Options, Spec_Pages "
        "where Spec_Options.PageID=Spec_Pages.ID and Spec_Pages.Display=? ;",
        {xValue(page)});
    EXPECT_GE(q.FieldByName("n").AsInteger(), count) << page;
  }
}

// Body field 1 and fields 4 and 6 are locked to the valve's size and rating:
// every catalogue size and rating must be an option there.
TEST_F(SpecTables, SizesAndRatingsOfTheCatalogueAreOptions) {
  xQuery missing = Open(
      "select Display from VlvSize where Display not in (select Item from Spec_Options "
      "where FieldID=(select ID from Spec_Fields where Display='Valve Size')) union all "
      "select Display from PRating where Display not in (select Item from Spec_Options "
      "where FieldID=(select ID from Spec_Fields where Display='Flange Rating')) ;");
  EXPECT_EQ(missing.RecordCount(), 0) << missing.FieldByName("Display").AsString();
}

// Face-to-face of a 4" class 300 raised-face globe valve: 368 mm in
// ANSI/ISA-75.08.01 (hand-checked against the published table).
TEST_F(SpecTables, FaceToFaceOfFourInchClass300IsFromTheStandard) {
  xQuery q = Open("select Value from Spec_Face2face where VlvSize=? and Flange=? and Rating=? ;",
                  {xValue("4\""), xValue("integral rf"), xValue("ASME 300#")});
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName("Value").AsString(), "368 mm");
}

// The source's mm and inch figures disagree for 2" class 2500 long pattern:
// the sheet must show "N/A" rather than a doubtful length.
TEST_F(SpecTables, ConflictingFaceToFaceIsLeftOut) {
  xQuery q = Open("select Value from Spec_Face2face where VlvSize='2\"' and Rating='ASME 2500#' ;");
  EXPECT_EQ(q.RecordCount(), 0);
}

// Price lines are matched by their description when reloaded.
TEST_F(SpecTables, PriceLineDescriptionsAreUnique) {
  xQuery q = Open(
      "select Display from Spec_Options where Lookup=0 and FileField<>'<none>' "
      "group by Display having count(*) > 1 ;");
  EXPECT_EQ(q.RecordCount(), 0) << q.FieldByName("Display").AsString();
}

// Every priced option names a column its price table has.
TEST_F(SpecTables, PricedOptionsNameExistingColumns) {
  xQuery q = Open(
      "select Spec_Options.FileField, Spec_Pages.Display from Spec_Options join Spec_Pages on "
      "Spec_Options.PageID=Spec_Pages.ID where FileField<>'<none>' and FileField not in "
      "(select name from pragma_table_info(coalesce(Spec_Options.PriceTable, case when "
      "Spec_Pages.Display='Downstream Devices' then 'Spec_DiffuserPrices' else 'Spec_Prices' "
      "end))) ;");
  EXPECT_EQ(q.RecordCount(), 0) << q.FieldByName("FileField").AsString();
}

// The sample price list is consistent: at each size and rating, stainless
// costs more than carbon steel and alloy more than both; a larger size or a
// higher rating never costs less.
TEST_F(SpecTables, SamplePricesRiseWithSizeRatingAndMaterial) {
  xQuery q = Open(
      "select a.Size, a.Rating from Spec_Prices a where not (a.BodySS > a.BodyCS and "
      "a.BodyAlloy > a.BodySS) or exists (select 1 from Spec_Prices b, VlvSize sa, VlvSize sb, "
      "PRating ra, PRating rb where sa.Display=a.Size and sb.Display=b.Size and ra.Display=a.Rating "
      "and rb.Display=b.Rating and sb.ID>=sa.ID and rb.ID>=ra.ID and b.ID<>a.ID and "
      "b.BodyCS<=a.BodyCS) ;");
  EXPECT_EQ(q.RecordCount(), 0) << q.FieldByName("Size").AsString() << " "
                                << q.FieldByName("Rating").AsString();
}

// The body material is chosen from the materials the valve page rates.
TEST_F(SpecTables, BodyMaterialsAreTheRatedMaterials) {
  xQuery options = Open(
      "select Item from Spec_Options where FieldID=(select ID from Spec_Fields where "
      "Display='Body Material') and FileField='<none>' order by ID ;");
  xQuery rated = Open("select Name from BodyMaterial order by ID ;");
  ASSERT_EQ(options.RecordCount(), rated.RecordCount());
  for (; !options.Eof(); options.Next(), rated.Next())
    EXPECT_EQ(options.FieldByName("Item").AsString(), rated.FieldByName("Name").AsString());
}

// The packing field is locked to the actuator page's packing: each must be an option.
TEST_F(SpecTables, PackingsOfTheActuatorPageAreOptions) {
  xQuery missing = Open(
      "select Display from Act_PackingMaterial where Display not in (select Item from "
      "Spec_Options where FieldID=(select ID from Spec_Fields where Display='Packing')) ;");
  EXPECT_EQ(missing.RecordCount(), 0) << missing.FieldByName("Display").AsString();
}

// Exchange rates are against the price list's own currency: one of them, at 1.
TEST_F(SpecTables, CurrenciesHaveOneBaseAtRateOne) {
  xQuery base = Open("select Symbol, Exchange from Spec_Currencies where Base<>0 ;");
  ASSERT_EQ(base.RecordCount(), 1);
  EXPECT_EQ(base.FieldByName("Exchange").AsFloat(), 1.0);
  xQuery bad = Open("select Symbol from Spec_Currencies where not (Exchange > 0) ;");
  EXPECT_EQ(bad.RecordCount(), 0);
}

}  // namespace
