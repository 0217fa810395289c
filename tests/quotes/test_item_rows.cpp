// What the item grid shows of an item.
#include <gtest/gtest.h>

#include <string>

#include "pdf/uQuotePDF.h"
#include "quotes/uItemRows.h"

namespace {

struct RowCase {
  const char* name;
  const char* item;
  const char* fluid;
  const char* type;
  const char* size;
  const char* pdf;
};

class ItemRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(ItemRowTest, CellsFollowTheItemDocument) {
  const RowCase& row = GetParam();
  SCOPED_TRACE(row.item);
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(row.item));
  bool created = false;
  const auto cells = ItemRowCells(document.child("item"), 4, created);
  EXPECT_EQ(cells[ItemColumn::Number], "4");
  EXPECT_EQ(cells[ItemColumn::Fluid], row.fluid);
  EXPECT_EQ(cells[ItemColumn::ValveType], row.type);
  EXPECT_EQ(cells[ItemColumn::ValveSize], row.size);
  EXPECT_EQ(cells[ItemColumn::PdfOptions], row.pdf);
}

INSTANTIATE_TEST_SUITE_P(
    Items, ItemRowTest,
    ::testing::Values(
        RowCase{
            "Liquid",
            "<item><process><phase>Liquid</phase><fluid><liquid><name>Water</name></liquid></fluid>"
            "</process></item>",
            "Water", "N/A", "", ""},
        RowCase{"SaturatedGas",
                "<item><process><phase>Gas</phase><fluid><gas><name>Steam</name></gas></fluid>"
                "<checkboxes><saturated>true</saturated></checkboxes></process></item>",
                "Saturated Steam", "N/A", "", ""},
        RowCase{"DryGas",
                "<item><process><phase>Gas</phase><fluid><gas><name>Air</name></gas></fluid>"
                "<checkboxes><saturated>false</saturated></checkboxes></process></item>",
                "Air", "N/A", "", ""},
        RowCase{"TwoPhase",
                "<item><process><phase>Two Phase</phase><fluid><liquid><name>Water</name></liquid>"
                "<gas><name>Air</name></gas></fluid></process></item>",
                "Water/Air", "N/A", "", ""},
        RowCase{"TwoPhaseWithoutGas",
                "<item><process><phase>Two "
                "Phase</phase><fluid><liquid><name>Water</name></liquid></fluid>"
                "</process></item>",
                "Unselected", "N/A", "", ""},
        RowCase{"NoFluidYet", "<item><process><phase>Liquid</phase></process></item>", "Unselected",
                "N/A", "", ""},
        RowCase{"UnreadableSaturatedFlag",
                "<item><process><phase>Gas</phase><fluid><gas><name>Air</name></gas></fluid>"
                "<checkboxes><saturated>maybe</saturated></checkboxes></process></item>",
                "Unselected", "N/A", "", ""},
        RowCase{"UnknownPhase", "<item><process><phase>Slurry</phase></process></item>", "N/A",
                "N/A", "", ""},
        RowCase{"NoPhase", "<item><process/></item>", "", "N/A", "", ""},
        RowCase{"ValveChosen",
                "<item><process><vlvtype>Globe</vlvtype><valve><size>4\"</size></valve></process></"
                "item>",
                "", "Globe", "4\"", ""},
        RowCase{"ValveWithoutSize", "<item><process><valve/></process></item>", "", "N/A", "N/A",
                ""},
        RowCase{"ValveAndTrim",
                "<item><pdfoptions><valve>true</valve><actuator>false</actuator><trim>true</trim>"
                "<specsheet>false</specsheet></pdfoptions></item>",
                "", "N/A", "", "Valve | Trim"},
        RowCase{"AllDocuments",
                "<item><pdfoptions><valve>TRUE</valve><actuator>1</actuator><trim>true</trim>"
                "<specsheet>true</specsheet></pdfoptions></item>",
                "", "N/A", "", "Valve | Actuator | Trim | SpecSheet"},
        RowCase{"NoneChosen",
                "<item><pdfoptions><valve>false</valve><actuator>false</actuator><trim>false</trim>"
                "<specsheet>false</specsheet></pdfoptions></item>",
                "", "N/A", "", ""}),
    [](const auto& row) { return std::string(row.param.name); });

/// A management section with every flag given; `set` names the flags that are true.
std::string Management(std::initializer_list<const char*> set, const char* extra = "") {
  std::string text = "<management><pagecount>7</pagecount>";
  for (const char* flag :
       {"valverecalc", "valvereset", "diffuserrecalc", "diffuserreset", "actuatorrecalc",
        "actuatorreset", "trimrecalc", "trimreset", "specsheetreset"}) {
    bool on = false;
    for (const char* name : set) on = on || std::string(name) == flag;
    text += std::string("<") + flag + ">" + (on ? "true" : "false") + "</" + flag + ">";
  }
  return text + extra + "</management>";
}

TEST(ItemStatusTest, TheManagementFlagsGiveTheStatus) {
  const char* sized = "<valve><name>G10-3x3</name></valve>";
  const struct {
    const char* name;
    std::string process;
    const char* status;
  } cases[] = {
      // Items without a trim design or plates keep those flags set: still sized.
      {"sized", Management({"trimreset", "trimrecalc", "diffuserreset", "diffuserrecalc"}) + sized,
       "Sized"},
      {"valve reset", Management({"valvereset", "actuatorreset", "specsheetreset"}) + sized,
       "Needs resizing"},
      {"valve results out of date", Management({"valverecalc"}) + sized, "Needs resizing"},
      {"never sized", Management({"valvereset", "valverecalc"}), "Not sized"},
      {"actuator reset", Management({"actuatorreset"}) + sized, "Actuator to revisit"},
      {"actuator results out of date", Management({"actuatorrecalc"}) + sized,
       "Actuator to revisit"},
      {"spec sheet", Management({"specsheetreset"}) + sized, "Spec sheet to revisit"},
      {"both", Management({"actuatorreset", "specsheetreset"}) + sized,
       "Actuator and spec sheet to revisit"},
      {"kept half-entered", Management({"valvereset"}, "<incomplete>true</incomplete>") + sized,
       "Incomplete"},
      {"incomplete cleared", Management({}, "<incomplete>false</incomplete>") + sized, "Sized"},
      // As the pages read them: a missing or unreadable flag is set.
      {"no management", sized, "Needs resizing"},
      {"unreadable flag",
       "<management><valverecalc>false</valverecalc><valvereset>maybe</valvereset>"
       "<actuatorrecalc>false</actuatorrecalc><actuatorreset>false</actuatorreset>"
       "<specsheetreset>false</specsheetreset></management>" +
           std::string(sized),
       "Needs resizing"},
      {"missing spec sheet flag",
       "<management><valverecalc>false</valverecalc><valvereset>false</valvereset>"
       "<actuatorrecalc>false</actuatorrecalc><actuatorreset>false</actuatorreset>"
       "</management>" +
           std::string(sized),
       "Spec sheet to revisit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pugi::xml_document document;
    ASSERT_TRUE(
        document.load_string(("<item><process>" + c.process + "</process></item>").c_str()));
    bool created = false;
    EXPECT_EQ(ItemRowCells(document.child("item"), 1, created)[ItemColumn::Status], c.status);
    EXPECT_STREQ(ItemStatusText(ItemStatusOf(document.child("item"))), c.status);
  }
}

TEST(ItemRowTest, RequiredCvIsTheGoverningConditionsResult) {
  const struct {
    const char* name;
    const char* conditions;
    const char* unit;
    const char* cv;
  } cases[] = {
      // Drops 4, 6, 6: the first with the largest drop governs, not the largest Cv.
      {"largest drop",
       "<condition><p1>10</p1><p2>6</p2><vc sigfigs=\"3\">90.1234</vc></condition>"
       "<condition><p1>10</p1><p2>4</p2><vc sigfigs=\"3\">56.4139</vc></condition>"
       "<condition><p1>12</p1><p2>6</p2><vc sigfigs=\"3\">60.0556</vc></condition>",
       "Cv", "56.4"},
      {"Kv named", "<condition><p1>10</p1><p2>4</p2><vc sigfigs=\"3\">48.8</vc></condition>", "Kv",
       "48.8 Kv"},
      {"no unit", "<condition><p1>10</p1><p2>4</p2><vc sigfigs=\"4\">48.81</vc></condition>", "",
       "48.81"},
      {"not sized yet", "<condition><p1>10</p1><p2>4</p2><vc/></condition>", "Cv", ""},
      {"no drop", "<condition><p1>10</p1><p2>10</p2><vc>5</vc></condition>", "Cv", ""},
      {"no outlet pressure worked out", "<condition><p1>10</p1><vc>5</vc></condition>", "Cv", ""},
      {"no conditions", "", "Cv", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pugi::xml_document document;
    const std::string text = std::string("<process><units><vc>") + c.unit +
                             "</vc></units><conditions>" + c.conditions + "</conditions></process>";
    ASSERT_TRUE(document.load_string(text.c_str()));
    EXPECT_EQ(RequiredCvText(document.child("process")), c.cv);
  }
}

TEST(ItemRowTest, SellingPriceIsTheStoredBuildUp) {
  const struct {
    const char* name;
    const char* process;
    const char* price;
  } cases[] = {
      // 15355 less 10 %: 13819.50, shown with its cents.
      {"discounted",
       "<pricebuildup><localcurrency>R</localcurrency><sellingprice>13819.5</sellingprice>"
       "</pricebuildup>",
       "R 13,819.50"},
      {"whole",
       "<pricebuildup><localcurrency>$</localcurrency><sellingprice>9711</sellingprice>"
       "</pricebuildup>",
       "$ 9,711"},
      {"symbol never set", "<pricebuildup><sellingprice>120</sellingprice></pricebuildup>",
       "R 120"},
      {"never priced", "<pricebuildup><localcurrency>R</localcurrency></pricebuildup>", ""},
      {"no build-up", "", ""},
      {"unreadable", "<pricebuildup><sellingprice>lots</sellingprice></pricebuildup>", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pugi::xml_document document;
    ASSERT_TRUE(
        document.load_string((std::string("<process>") + c.process + "</process>").c_str()));
    EXPECT_EQ(SellingPriceText(document.child("process")), c.price);
  }
}

// The selling price is marked when the stored build-up names another list
// than the one in use; the stamp tells two imports of one name apart, even
// on one day, and a date-only stamp from before times were kept still reads.
TEST(ItemRowTest, SellingPriceOfAnotherListIsMarked) {
  const xPriceListInfo morning{"Acme 2027", "2026-12-18T08:05:41+02:00", "ZAR"};
  const xPriceListInfo sample{"Sample prices", "", "ZAR"};
  const struct {
    const char* name;
    const char* list;  ///< the build-up's pricelist element
    xPriceListInfo inUse;
    const char* note;
  } cases[] = {
      {"priced by the list in use", R"(<pricelist name="Acme 2027" imported="2026-12-18T08:05:41+02:00" currency="ZAR"/>)",
       morning, ""},
      {"same name, same day, imported again in the afternoon",
       R"(<pricelist name="Acme 2027" imported="2026-12-18T08:05:41+02:00" currency="ZAR"/>)",
       {"Acme 2027", "2026-12-18T14:47:03+02:00", "ZAR"},
       "Priced by the price list \"Acme 2027 (2026-12-18 08:05)\"; the list in use is \"Acme 2027 "
       "(2026-12-18 14:47)\". Reprice on the price page updates it."},
      {"sample rows, the company's list in use since", R"(<pricelist name="Sample prices" currency="ZAR"/>)",
       morning,
       "Priced by the price list \"Sample prices\"; the list in use is \"Acme 2027 (2026-12-18 08:05)\". "
       "Reprice on the price page updates it."},
      {"the company's list, the sample rows in use again", R"(<pricelist name="Acme 2027" imported="2026-12-18T08:05:41+02:00" currency="ZAR"/>)",
       sample,
       "Priced by the price list \"Acme 2027 (2026-12-18 08:05)\"; the list in use is \"Sample prices\". "
       "Reprice on the price page updates it."},
      {"a date-only stamp of the list still in use", R"(<pricelist name="Acme 2027" imported="2026-12-18" currency="ZAR"/>)",
       {"Acme 2027", "2026-12-18", "ZAR"}, ""},
      {"a date-only stamp, the list imported again since", R"(<pricelist name="Acme 2027" imported="2026-12-18" currency="ZAR"/>)",
       morning,
       "Priced by the price list \"Acme 2027 (2026-12-18)\"; the list in use is \"Acme 2027 (2026-12-18 08:05)\". "
       "Reprice on the price page updates it."},
      {"saved before lists were recorded", "", morning, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pugi::xml_document document;
    const std::string process = std::string("<process><pricebuildup><localcurrency>R</localcurrency>"
                                            "<sellingprice>18300</sellingprice>") + c.list + "</pricebuildup></process>";
    ASSERT_TRUE(document.load_string(process.c_str()));
    EXPECT_EQ(OtherPriceListNote(document.child("process"), c.inUse), c.note);
  }
  // Never priced: nothing to mark, whichever list priced nothing.
  pugi::xml_document unpriced;
  ASSERT_TRUE(unpriced.load_string(R"(<process><pricebuildup><pricelist name="Sample prices" currency="ZAR"/>)"
                                   "</pricebuildup></process>"));
  EXPECT_EQ(OtherPriceListNote(unpriced.child("process"), morning), "");
}

TEST(ItemRowTest, ValveModelIsTheChosenValve) {
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(
      "<item><process><valve><name>G41-3x3</name><size>3\"</size></valve></process></item>"));
  bool created = false;
  const auto cells = ItemRowCells(document.child("item"), 1, created);
  EXPECT_EQ(cells[ItemColumn::ValveModel], "G41-3x3");
  EXPECT_EQ(cells[ItemColumn::ValveSize], "3\"");
}

TEST(ItemRowTest, AnItemWithoutProcessGetsAnEmptyOne) {
  pugi::xml_document document;
  auto item = document.append_child("item");
  bool created = false;
  ItemRowCells(item, 1, created);
  EXPECT_TRUE(created);
  EXPECT_TRUE(item.child("process"));
  ItemRowCells(item, 1, created);
  EXPECT_FALSE(created);
}

TEST(PdfOptionsTest, BitsRoundTripThroughTheItem) {
  pugi::xml_document document;
  auto item = document.append_child("item");
  EXPECT_EQ(ReadPdfOptions(item), 0);
  for (int bits = 0; bits < 32; ++bits) {
    WritePdfOptions(item, bits);
    EXPECT_EQ(ReadPdfOptions(item), bits);
  }
  EXPECT_STREQ(item.child("pdfoptions").child("specsheet").text().get(), "true");
  EXPECT_STREQ(item.child("pdfoptions").child("installed").text().get(), "true");
  EXPECT_EQ(PdfOptionsText(item), "Valve | Actuator | Trim | SpecSheet | Installed");
}

TEST(PdfOptionsTest, EachDocumentOfTheQuotePdfReadsTheSwitchTheDialogWrites) {
  // The quote's PDF names each document's element; the grid and the dialog
  // write the bits: the two must name the same element for every document.
  for (const rQuoteDocument& document : QuoteDocuments()) {
    SCOPED_TRACE(document.Element);
    pugi::xml_document doc;
    const pugi::xml_node item = doc.append_child("item");
    WritePdfOptions(item, document.Option);
    int on = 0;
    for (const pugi::xml_node flag : item.child("pdfoptions").children())
      if (std::string(flag.text().get()) == "true") {
        ++on;
        EXPECT_STREQ(flag.name(), document.Element);
      }
    EXPECT_EQ(on, 1);
  }
  EXPECT_EQ(QuoteDocuments().size(), 5u);
}

TEST(PdfOptionsTest, AnItemSavedBeforeTheInstalledPageHasItOff) {
  // Items of older files carry the four documents' flags only.
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string("<item><pdfoptions><valve>true</valve><actuator>false</actuator>"
                                   "<trim>true</trim><specsheet>false</specsheet></pdfoptions></item>"));
  const pugi::xml_node item = document.child("item");
  EXPECT_EQ(ReadPdfOptions(item), PdfOption::Valve | PdfOption::Trim);
  EXPECT_EQ(PdfOptionsText(item), "Valve | Trim");
  WritePdfOptions(item, PdfOption::Valve | PdfOption::Installed);
  EXPECT_EQ(PdfOptionsText(item), "Valve | Installed");
}

}  // namespace

TEST(DuplicateTags, GroupsRowsThatShareATag) {
  const struct {
    const char* name;
    std::vector<std::string> tags;
    std::vector<std::vector<int>> groups;
  } cases[] = {
      {"all different", {"FV-1", "FV-2", ""}, {}},
      {"empty and blank tags are no duplicates", {"", " ", "", "  "}, {}},
      {"spaces and case", {"FV-1201", "PV-7", " fv-1201 "}, {{1, 3}}},
      {"two groups in the order of their first row",
       {"PV-7", "FV-1", "FV-1", "PV-7", "PV-7"},
       {{1, 4, 5}, {2, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DuplicateTagGroups(c.tags), c.groups);
  }
}

TEST(DuplicateTags, TheQuestionNamesEachTagAndItsItems) {
  const std::vector<std::string> tags = {"PV-7", "FV-1", "fv-1 ", "PV-7", "PV-7"};
  EXPECT_EQ(DuplicateTagsQuestion(DuplicateTagGroups(tags), tags),
            "Items share a tag:\nPV-7: items 1, 4 and 5\nFV-1: items 2 and 3\n"
            "Save the quote anyway?");
}
