// The one-page price sheet: the figures of the price build-up, markup as a
// percentage, foreign prices only when wanted, and the file real readers take.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "pdf/uPDFPriceBuildUp.h"
#include "pdf_test_support.h"
#include "prepared_quote.h"
#include "platform/uErrors.h"
#include "platform/uProgramFolders.h"
#include "sheets/uPriceSection.h"

namespace {

using namespace pdftest;

/// The worked figures of the price build-up: lines 1000 and 500, discount 10,
/// freight 50, duty 20, markup 25, quantity 2; with exchange 10 when foreign.
constexpr const char* kQuote = R"(<quote><number>Q-18</number><customer>Acme (Pty) Ltd</customer>
<enquiry>ENQ-7</enquiry><contact>J. Smith</contact><items><item><tag>FV-101</tag><process>
<pricebuildup><localcurrency>R</localcurrency><foreigncurrency>$</foreigncurrency>
<discount>10</discount><freight>50</freight><duty>20</duty><markup>25</markup>
<foreign>false</foreign><exchange>10</exchange><quantity>2</quantity>
<items><item default="1000" actual="1000">Valve body</item><item default="0" actual="500">Trim (special)</item></items>
<totaldefault>1000</totaldefault><totalactual>1500</totalactual><totaldiscount>1350</totaldiscount>
<totalcif>1400</totalcif><totalduty>280</totalduty><sellingprice>2030</sellingprice>
<extsellingprice>4060</extsellingprice><foreignsellingprice>203</foreignsellingprice>
<foreignlandedcost>168</foreignlandedcost><foreignextsellingprice>406</foreignextsellingprice>
</pricebuildup></process></item></items></quote>)";

class PriceSheet : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    SetProgramFolder(DORVIK_BIN_DIR);
    ASSERT_TRUE(document_.load_string(kQuote));
  }
  void TearDown() override {
    SetProgramFolder(DORVIK_BIN_DIR);
    ScratchFolder::TearDown();
  }
  pugi::xml_node Quote() { return document_.child("quote"); }
  pugi::xml_node Item() { return Quote().child("items").child("item"); }
  pugi::xml_node Section() { return Item().child("process").child("pricebuildup"); }
  std::vector<std::string> Lines() {
    return ContentLines(xPDFPriceBuildUp(Quote(), Item()).CreatePage(true));
  }
  bool Has(const std::string& line) {
    const std::vector<std::string> lines = Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  pugi::xml_document document_;
};

TEST_F(PriceSheet, WorkedFiguresPrintAsWholeMoneyAndPercentages) {
  const std::vector<std::string> lines = Lines();
  for (const char* expected :
       {"-0.2504  Tc 0.4379  Tw (Zarer Uredozi Zidev Price Build Up - Internal) Tj", "75 0 0 75 75 730 cm",
        "130 705 TD", "(Quote No:) Tj 90 0 TD", "(Q-18) Tj 130 0 TD",
        "(Acme \\(Pty\\) Ltd) Tj -310 -14 TD", "(FV-101) Tj 130 0 TD", "/F0 10 Tf",
        "(Valve body) Tj 300 0 TD", "(R1000) Tj -300 -12 TD", "(Trim \\(special\\)) Tj 300 0 TD",
        "(R500) Tj -300 -12 TD", "(Total) Tj 300 0 TD", "(R1500) Tj -300 -12 TD",
        "(10 %) Tj -300 -12 TD", "(R1350) Tj -300 -12 TD", "(R50) Tj -300 -12 TD",
        "(R1400) Tj -300 -12 TD", "(20 %) Tj -300 -12 TD", "(R280) Tj -300 -12 TD",
        "(Mark up) Tj 300 0 TD", "(25 %) Tj -300 -12 TD", "(R2030) Tj -300 -12 TD",
        "(Quantity) Tj 300 0 TD", "(2) Tj -300 -12 TD", "(Extended Selling Price) Tj 300 0 TD",
        "(R4060) Tj -300 -12 TD"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "(Exchage rate) Tj 300 0 TD"), 0);
  EXPECT_EQ(lines.back(), "ET");
}

TEST_F(PriceSheet, ForeignCurrencyAddsExchangeRateAndForeignPrices) {
  Section().child("foreign").text() = "true";
  const std::vector<std::string> lines = Lines();
  const std::vector<std::string> tail(lines.end() - 11, lines.end());
  const std::vector<std::string> expected = {
      "(Exchage rate) Tj 300 0 TD", "(10 R/$) Tj -300 -12 TD", "(Selling Price) Tj 300 0 TD",
      "($203) Tj -300 -12 TD",      "(Landed Cost) Tj 300 0 TD", "($168) Tj -300 -12 TD",
      "(Quantity) Tj 300 0 TD",     "(2) Tj -300 -12 TD", "(Extended Selling Price) Tj 300 0 TD",
      "($406) Tj -300 -12 TD",      "ET"};
  EXPECT_EQ(tail, expected);
}

TEST_F(PriceSheet, MoneyIsRoundedHalvesToEven) {
  Section().child("sellingprice").text() = "2030.5";
  Section().child("extsellingprice").text() = "4061.5";
  EXPECT_TRUE(Has("(R2030) Tj -300 -12 TD"));
  EXPECT_TRUE(Has("(R4062) Tj -300 -12 TD"));
}

TEST_F(PriceSheet, NeverSetSymbolShowsR) {
  Section().child("localcurrency").text() = "";
  EXPECT_TRUE(Has("(R2030) Tj -300 -12 TD"));
}

// A line the price list has no price for: 1000 and 500 priced, the plate
// not, so the total stays 1500 and the plate prints "no price"; once the user
// prices it at 300 the total is 1800.
TEST_F(PriceSheet, ALineWithoutAPricePrintsNoPriceAndStaysOutOfTheTotal) {
  xPriceBuildUp price;
  price.lines = {{"Valve body", 100000, 100000, false},
                 {"Diffuser plate", 0, 30000, true},
                 {"Trim (special)", 0, 50000, false}};
  price.lines[2].overridden = true;
  price.localCurrency = "R";
  Recalculate(price, Section());
  SavePriceBuildUp(price, Section());
  EXPECT_TRUE(Has("(Diffuser plate) Tj 300 0 TD"));
  EXPECT_TRUE(Has("(no price) Tj -300 -12 TD"));
  EXPECT_TRUE(Has("(R1500) Tj -300 -12 TD"));
  EXPECT_FALSE(Has("(R1800) Tj -300 -12 TD"));
  price.lines[1].overridden = true;
  Recalculate(price, Section());
  SavePriceBuildUp(price, Section());
  EXPECT_FALSE(Has("(no price) Tj -300 -12 TD"));
  EXPECT_TRUE(Has("(R300) Tj -300 -12 TD"));
  EXPECT_TRUE(Has("(R1800) Tj -300 -12 TD"));
}

TEST_F(PriceSheet, MissingTotalStopsTheSheetBeforeAnythingIsWritten) {
  Section().remove_child("totalcif");
  const fs::path pdf = dir_ / "price.pdf";
  try {
    MakePriceBuildUpPDF(Quote(), Item(), pdf);
    FAIL() << "expected an error";
  } catch (const xError& e) {
    EXPECT_STREQ(e.what(), "The price build-up has no value for totalcif.");
  }
  EXPECT_EQ(Entries(), 0u);
}

TEST_F(PriceSheet, WrittenSheetIsReadAndDrawnByRealReaders) {
  const fs::path pdf = dir_ / "price.pdf";
  EXPECT_TRUE(MakePriceBuildUpPDF(Quote(), Item(), pdf).empty());
  ExpectQpdfClean(pdf);
  EXPECT_EQ(CheckCrossReference(ReadBytes(pdf)), 11) << "8 fixed, one page, the logo";
  const std::string text = PdfText(pdf);
  for (const char* expected : {"Zarer Uredozi Zidev Price Build Up - Internal", "Acme (Pty) Ltd",
                               "Trim (special)", "Mark up", "25 %", "R4060"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
  ExpectRendersCleanly(pdf, dir_);
}

TEST_F(PriceSheet, MissingLogoLeavesTheSheetWithoutItAndSaysSo) {
  SetProgramFolder(dir_);
  const fs::path pdf = dir_ / "price.pdf";
  const std::vector<std::string> problems = MakePriceBuildUpPDF(Quote(), Item(), pdf);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("pelmar.jpg"), std::string::npos) << problems[0];
  const std::string bytes = ReadBytes(pdf);
  EXPECT_EQ(bytes.find("/logo"), std::string::npos);
  EXPECT_EQ(CheckCrossReference(bytes), 10) << "8 fixed, one page, no picture";
  ExpectQpdfClean(pdf);
  ExpectRendersCleanly(pdf, dir_);
}

TEST_F(PriceSheet, PriceCommandWritesTheSheetOfTheItemAsBuiltWithoutChangingTheFile) {
  const fs::path quote = PreparedSampleQuote(dir_);
  const std::string before = ReadBytes(quote);
  const fs::path pdf = dir_ / "item2.pdf";
  const CliRun run = RunCli({"price", quote.string(), "--item", "2", "--pdf", pdf.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadBytes(quote), before);
  ExpectQpdfClean(pdf);
  const std::string text = PdfText(pdf);
  for (const char* expected : {"Q-2024-0117", "PV-3105", "Selling Price", "Extended Selling Price"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
  ExpectRendersCleanly(pdf, dir_);
  KeepArtefact(pdf, "price_sheet.pdf");

  // Without --item: one sheet per item in one file.
  const fs::path all = dir_ / "all.pdf";
  const CliRun every = RunCli({"price", quote.string(), "--pdf", all.string()});
  ASSERT_EQ(every.status, 0) << every.err;
  ExpectQpdfClean(all);
  ExpectEveryPageDrawnWithLogo(all, 3, dir_);
  const std::string allText = PdfText(all);
  for (const char* expected : {"TV-2101", "PV-3105", "LV-4410"})
    EXPECT_NE(allText.find(expected), std::string::npos) << expected << " in:\n" << allText;

  const CliRun missing = RunCli({"price", quote.string(), "--pdf"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "Missing value after --pdf\n");
}

}  // namespace

namespace {

// The sheet names the list that priced the build-up, with the day and minute
// it was imported (the day alone for lists imported before times were kept); a build-up saved before lists were recorded leaves it blank.
TEST_F(PriceSheet, TheListThatPricedTheBuildUpIsNamed) {
  struct {
    const char* what;
    const char* list;  // the recorded element, or none
    const char* shown;
  } const cases[] = {
      {"company list", R"(<pricelist name="Acme 2027" imported="2026-12-18T04:31:07+02:00" currency="ZAR"/>)",
       "(Acme 2027 \\(2026-12-18 04:31\\)) Tj -310 -14 TD"},
      {"company list stamped with its date alone", R"(<pricelist name="Acme 2027" imported="2026-12-18" currency="ZAR"/>)",
       "(Acme 2027 \\(2026-12-18\\)) Tj -310 -14 TD"},
      {"sample rows", R"(<pricelist name="Sample prices" currency="ZAR"/>)", "(Sample prices) Tj -310 -14 TD"},
      {"older file", nullptr, "() Tj -310 -14 TD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Section().remove_child("pricelist");
    if (c.list) {
      pugi::xml_document list;
      ASSERT_TRUE(list.load_string(c.list));
      Section().append_copy(list.first_child());
    }
    EXPECT_TRUE(Has("(Price List:) Tj 90 0 TD"));
    EXPECT_TRUE(Has(c.shown));
  }
}

}  // namespace
