// The quotation a customer receives: its schedule worked out by hand, the
// currency it is priced in, the quote's terms, and the document as real PDF
// readers see it, with nothing internal to the price build-up on it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <pugixml.hpp>

#include <cstdlib>

#include "CliRunner.h"
#include "item/uItemDocument.h"
#include "pdf/uQuotation.h"
#include "pdf_test_support.h"
#include "platform/uNumberFormat.h"
#include "platform/uProgramFolders.h"

namespace {

using namespace pdftest;

// Three items priced on the sample list, by hand:
// 1. FV-101, the walkthrough's cooling-water valve: 3" class 300 globe valve,
//    A216 WCB, standard trim, PA-200 spring-return actuator (medium, fail
//    closed), pneumatic positioner with air set and gauges: lines 9545 +
//    1145 + 382 + 2864 + 16590 + 6200 + 1450 + 680 = 38856; 10 % discount
//    34970.40, 25 % markup: selling price 43713; two off: 87426.
// 2. TV-102, a bare 4" class 300 valve (no actuator, no positioner): body
//    12535, bonnet 1504, packing 501, trim 3760 = 18300, sold at list: 18300.
// 3. XV-103, never sized: "Price on request", out of the total.
// Total 87426 + 18300 = 105726.
constexpr const char* kQuote = R"(<?xml version="1.0" encoding="utf-8"?>
<dorvik><quote>
  <number>Q-2026-114</number><date>46000</date><customer>Harbour Refining</customer>
  <enquiry>ENQ-77</enquiry><project>Cooling water upgrade</project><quotedby>A. Naidoo</quotedby>
  <contact>J. Mokoena</contact><tel>+27 21 555 0100</tel><fax></fax>
  <validity>45</validity><deliverytime>10 to 12 weeks from order</deliverytime>
  <paymentterms>30 days from invoice</paymentterms><deliveryterms>FCA works</deliveryterms>
  <note>Prices exclude site installation.</note>
  <items>
    <item><description>Cooling water to exchanger</description><tag>FV-101</tag><process>
      <phase>liquid</phase><vlvtype>Globe</vlvtype><prating>ASME 300#</prating>
      <valve><size>3"</size><diameter>80</diameter><name>G10-3x3</name></valve><trim>Standard</trim>
      <maxp>10</maxp><maxt>60</maxt><mint>10</mint>
      <actuator><type>Spring Return Piston</type><model>PA-200-SRFC-M</model><spring>Medium</spring>
        <failaction>Fail Closed</failaction><packingmaterial>PTFE Single</packingmaterial></actuator>
      <pricebuildup><discount>10</discount><freight>0</freight><duty>0</duty><markup>25</markup>
        <quantity>2</quantity></pricebuildup>
    </process><pdfoptions><valve>false</valve><actuator>false</actuator><trim>false</trim>
      <specsheet>false</specsheet></pdfoptions></item>
    <item><description>Tank vent</description><tag>TV-102</tag><process>
      <valve><size>4"</size><diameter>100</diameter><name>G10-4x4</name></valve>
      <prating>ASME 300#</prating><trim>Standard</trim>
      <maxp>10</maxp><maxt>100</maxt><mint>20</mint>
      <actuator><type>None</type><model>None</model></actuator>
      <specsheet><item32>None</item32></specsheet>
    </process><pdfoptions><valve>false</valve><actuator>false</actuator><trim>false</trim>
      <specsheet>false</specsheet></pdfoptions></item>
    <item><description>Drain</description><tag>XV-103</tag><process><valve><size></size></valve>
    </process><pdfoptions><valve>false</valve><actuator>false</actuator><trim>false</trim>
      <specsheet>false</specsheet></pdfoptions></item>
  </items>
</quote></dorvik>
)";

class Quotation : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    SetProgramFolder(DORVIK_BIN_DIR);
  }
  std::string QuoteFile(const std::string& text = kQuote) {
    const fs::path file = dir_ / "quote.dqf";
    WriteBytes(file, text);
    return file.string();
  }
};

TEST_F(Quotation, ScheduleByHandWithPriceOnRequestOutOfTheTotal) {
  const fs::path pdf = dir_ / "quotation.pdf";
  const CliRun run = RunCli({"quotation", QuoteFile(), pdf.string(), "--json"});
  EXPECT_EQ(run.status, 1);  // one item on "Price on request"
  EXPECT_EQ(run.err,
            "Price on request, not in the total: Item 3 (XV-103): no valve has been chosen yet.\n");
  const auto json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["customer"], "Harbour Refining");
  EXPECT_EQ(json["quote"], "Q-2026-114");
  EXPECT_EQ(json["currency"], "R");
  // Day 46000 + 45 days of validity.
  EXPECT_EQ(json["validuntil"], FormatShortDate(46045));
  struct Row {
    const char* tag;
    int quantity;
    std::optional<double> unit;
  };
  const Row rows[] = {{"FV-101", 2, 43713}, {"TV-102", 1, 18300}, {"XV-103", 1, std::nullopt}};
  ASSERT_EQ(json["items"].size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].tag);
    const auto& item = json["items"][i];
    EXPECT_EQ(item["item"], i + 1);
    EXPECT_EQ(item["tag"], rows[i].tag);
    EXPECT_EQ(item["quantity"], rows[i].quantity);
    if (rows[i].unit) {
      EXPECT_DOUBLE_EQ(item["unitprice"].get<double>(), *rows[i].unit);
      EXPECT_DOUBLE_EQ(item["extended"].get<double>(), *rows[i].unit * rows[i].quantity);
    } else {
      EXPECT_TRUE(item["unitprice"].is_null());
      EXPECT_TRUE(item["extended"].is_null());
    }
  }
  EXPECT_DOUBLE_EQ(json["total"].get<double>(), 105726);
}

TEST_F(Quotation, DocumentShowsTheCustomerTagsTotalAndTermsButNoInternalFigure) {
  const fs::path pdf = dir_ / "quotation.pdf";
  ASSERT_EQ(RunCli({"quotation", QuoteFile(), pdf.string()}).status, 1);
  const std::string text = ExpectReadable(pdf, 1, dir_);
  KeepArtefact(pdf, "quotation.pdf");
  for (const std::string& expected : std::vector<std::string>{"Harbour Refining", "Attention: J. Mokoena", "Q-2026-114", "ENQ-77", "Cooling water upgrade",
        "Valid until:", FormatShortDate(46045), "FV-101", "TV-102", "XV-103", "87,426", "18,300",
        "R 105,726", "Price on request", "10 to 12 weeks from order", "30 days from invoice",
        "FCA works", "Prices exclude site installation.", "valid for 45 days"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  for (const char* internal :
       {"Discount", "Freight", "Duty", "Mark up", "Markup", "Landed", "CIF", "Total Default"})
    EXPECT_EQ(text.find(internal), std::string::npos) << internal << "\n" << text;
}

// The customer's address and contacts come from the user's quote index.
TEST_F(Quotation, CustomerDetailsFromTheQuoteIndex) {
  const fs::path data = dir_ / "xdg";
  fs::create_directories(data / "Pelmar" / "Dorvik");
  WriteBytes(data / "Pelmar" / "Dorvik" / "projman.xml",
             "<xml><customer><name>Harbour Refining</name><details>"
             "<address>Berth 4, Duncan Dock\nCape Town 8001</address>"
             "<contact><name>J. Mokoena</name><email>j.mokoena@harbour.example</email><tel></tel>"
             "</contact><notes>Slow payer.</notes></details></customer></xml>");
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string kept = old ? old : "";
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);
  const fs::path pdf = dir_ / "quotation.pdf";
  const CliRun run = RunCli({"quotation", QuoteFile(), pdf.string()});
  if (old) ::setenv("XDG_DATA_HOME", kept.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
  ASSERT_EQ(run.status, 1) << run.err;
  const std::string text = PdfText(pdf);
  for (const char* expected : {"Berth 4, Duncan Dock", "Cape Town 8001", "j.mokoena@harbour.example"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  EXPECT_EQ(text.find("Slow payer"), std::string::npos);  // the notes are the company's own
}

struct CurrencyCase {
  const char* name;
  const char* currency;  // the quote's
  std::optional<double> unit;  // of the first item; nothing: "Price on request"
};

class QuotationCurrency : public Quotation, public testing::WithParamInterface<CurrencyCase> {};

// The first item also priced in dollars at R18.5: 43713 / 18.5 = 2362.86.
TEST_P(QuotationCurrency, TakesTheSellingPriceInTheQuotesCurrency) {
  std::string text = kQuote;
  const std::string markup = "<markup>25</markup>";
  text.replace(text.find(markup), markup.size(),
               markup + "<foreign>true</foreign><foreigncurrency>$</foreigncurrency>"
                        "<exchange>18.5</exchange>");
  text.replace(text.find("<validity>"), 0,
               std::string("<currency>") + GetParam().currency + "</currency>");
  const CliRun run =
      RunCli({"quotation", QuoteFile(text), (dir_ / "q.pdf").string(), "--json"});
  ASSERT_EQ(run.status, 1) << run.err;
  const auto item = nlohmann::json::parse(run.out)["items"][0];
  if (GetParam().unit)
    EXPECT_DOUBLE_EQ(item["unitprice"].get<double>(), *GetParam().unit);
  else
    EXPECT_TRUE(item["unitprice"].is_null());
}

INSTANTIATE_TEST_SUITE_P(Currencies, QuotationCurrency,
                         testing::Values(CurrencyCase{"TheItemsOwn", "", 43713},
                                         CurrencyCase{"Local", "R", 43713},
                                         CurrencyCase{"Foreign", "$", 2362.86},
                                         CurrencyCase{"Neither", "EUR", std::nullopt}),
                         [](const auto& row) { return std::string(row.param.name); });

struct TermsCase {
  const char* name;
  const char* stored;  // the validity element; nullptr: none
  int days;
};

class QuoteTerms : public testing::TestWithParam<TermsCase> {};

TEST_P(QuoteTerms, ValidityIsWholeDaysOrTheDefault) {
  pugi::xml_document doc;
  pugi::xml_node quote = doc.append_child("quote");
  if (GetParam().stored) WriteText(quote.append_child("validity"), GetParam().stored);
  EXPECT_EQ(ReadQuoteTerms(quote).validityDays, GetParam().days);
}

INSTANTIATE_TEST_SUITE_P(Validity, QuoteTerms,
                         testing::Values(TermsCase{"Absent", nullptr, 30},
                                         TermsCase{"Stored", "45", 45},
                                         TermsCase{"NotANumber", "soon", 30},
                                         TermsCase{"Zero", "0", 30},
                                         TermsCase{"Fraction", "7.5", 30},
                                         TermsCase{"TenYears", "3650", 3650},
                                         TermsCase{"BeyondTenYears", "3651", 30}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(QuoteTermsRoundTrip, WrittenTermsReadBackAndAnOlderQuoteHasTheDefaults) {
  pugi::xml_document doc;
  pugi::xml_node quote = doc.append_child("quote");
  const xQuoteTerms none = ReadQuoteTerms(quote);
  EXPECT_EQ(none.currency, "");
  EXPECT_EQ(none.validityDays, 30);
  xQuoteTerms terms{"$", 60, "6 weeks", "Net 30", "DAP site", "Spares quoted separately."};
  WriteQuoteTerms(terms, quote);
  const xQuoteTerms back = ReadQuoteTerms(quote);
  EXPECT_EQ(back.currency, "$");
  EXPECT_EQ(back.validityDays, 60);
  EXPECT_EQ(back.deliveryTime, "6 weeks");
  EXPECT_EQ(back.paymentTerms, "Net 30");
  EXPECT_EQ(back.deliveryTerms, "DAP site");
  EXPECT_EQ(back.note, "Spares quoted separately.");
}

}  // namespace
