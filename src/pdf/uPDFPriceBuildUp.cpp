#include "pdf/uPDFPriceBuildUp.h"

#include <cmath>
#include <cstdio>

#include "item/uItemDocument.h"
#include "pdf/uPDFCombo.h"
#include "pdf/uPDFContent.h"
#include "pdf/uPDFDocBlocks.h"
#include "pdf/uPDFPagePictures.h"
#include "pdf/uPDFUtils.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"

namespace {

// The sheet shows discount, duty and markup: it is for the company, never the customer.
constexpr const char* kTitle = "Zarer Uredozi Zidev Price Build Up - Internal";
constexpr double kValueColumn = 300;
/// Room for the price lines and totals, from below the tag row to the foot.
constexpr double kRoom = 600;

/// A currency symbol as the page shows it: "R" when it was never set.
std::string Symbol(const std::string& stored) { return stored.empty() ? "R" : stored; }

/// A money value: the symbol and the amount rounded to a whole number, halves to even.
std::string Money(const std::string& symbol, double amount) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.0f", std::nearbyint(amount));
  const std::string whole = buffer;
  return symbol + (whole == "-0" ? "0" : whole);
}

/// A stored result the sheet cannot print without.
double RequiredTotal(pugi::xml_node section, const char* name) {
  if (ReadChildText(section, name).empty())
    throw xError(std::string("The price build-up has no value for ") + name + ".");
  const double value = ReadChildFloat(section, name);
  if (!std::isfinite(value))
    throw xError(std::string("The price build-up value of ") + name + " is not a number.");
  return value;
}

double LineActual(pugi::xml_node line) {
  double units = 0;
  const pugi::xml_attribute actual = line.attribute("actual");
  if (actual && !TryTextToFloat(actual.as_string(), units))
    throw xError("The price of \"" + std::string(line.text().as_string()) +
                 "\" is not a number: " + actual.as_string());
  return std::isfinite(units) ? units : 0;
}

struct Row {
  std::string label, value;
};

std::vector<Row> TotalRows(pugi::xml_node section) {
  const std::string local = Symbol(ReadChildText(section, "localcurrency"));
  const std::string foreign = Symbol(ReadChildText(section, "foreigncurrency"));
  auto money = [&](const char* name) { return Money(local, RequiredTotal(section, name)); };
  auto percent = [&](const char* name) {
    return SigFigText(3, ReadChildFloat(section, name)) + " %";
  };
  std::vector<Row> rows = {{"Total", money("totalactual")},
                           {"Discount", percent("discount")},
                           {"Discounted Total", money("totaldiscount")},
                           {"Freight", Money(local, ReadChildFloat(section, "freight"))},
                           {"CIF Discounted Total", money("totalcif")},
                           {"Duty", percent("duty")},
                           {"Duty", money("totalduty")},
                           // The markup is a percentage of the CIF total, like discount and duty.
                           {"Mark up", percent("markup")},
                           {"Selling Price", money("sellingprice")}};
  const std::string quantity = ReadChildText(section, "quantity").empty()
                                   ? "1"
                                   : std::to_string(ReadChildInteger(section, "quantity"));
  if (ReadChildBoolean(section, "foreign")) {
    auto foreignMoney = [&](const char* name) {
      return Money(foreign, RequiredTotal(section, name));
    };
    rows.push_back({"Exchage rate", SigFigText(4, ReadChildFloat(section, "exchange")) + " " +
                                        local + "/" + foreign});
    rows.push_back({"Selling Price", foreignMoney("foreignsellingprice")});
    rows.push_back({"Landed Cost", foreignMoney("foreignlandedcost")});
    rows.push_back({"Quantity", quantity});
    rows.push_back({"Extended Selling Price", foreignMoney("foreignextsellingprice")});
  } else {
    rows.push_back({"Quantity", quantity});
    rows.push_back({"Extended Selling Price", money("extsellingprice")});
  }
  return rows;
}

/// One head row: label and value, and a second pair 220 points further right.
void HeadRow(xPDFContent& content, const std::string& label, const std::string& value,
             const std::string& rightLabel = {}, const std::string& rightValue = {}) {
  content.Line("/F0 11 Tf").Line(PDFLiteral(label) + " Tj 90 0 TD");
  content.Line("/F1 11 Tf").Line(PDFLiteral(value) + " Tj 130 0 TD");
  content.Line("/F0 11 Tf").Line(PDFLiteral(rightLabel) + " Tj 90 0 TD");
  content.Line("/F1 11 Tf").Line(PDFLiteral(rightValue) + " Tj -310 -14 TD");
}

}  // namespace

xPDFPriceBuildUp::xPDFPriceBuildUp(pugi::xml_node quote, pugi::xml_node item)
    : quote_(quote), item_(item) {}

std::string xPDFPriceBuildUp::CreatePage(bool showLogo) const {
  const pugi::xml_node section = item_.child("process").child("pricebuildup");
  std::vector<Row> lines;
  for (pugi::xml_node line : section.child("items").children("item")) {
    // A line the price list has no price for is out of the total unless the
    // user priced it, as on the page.
    const bool unpriced =
        line.attribute("missing").as_bool() && !line.attribute("override").as_bool();
    lines.push_back({line.text().as_string(),
                     unpriced ? std::string("no price")
                              : Money(Symbol(ReadChildText(section, "localcurrency")),
                                      LineActual(line))});
  }
  const std::vector<Row> totals = TotalRows(section);

  xPDFContent content;
  AddTitleBlock(content, kTitle, eTitleLayout::PriceSheet, showLogo);
  content.Line("BT").Line("130 705 TD");
  HeadRow(content, "Quote No:", ReadChildText(quote_, "number"), "Customer:",
          ReadChildText(quote_, "customer"));
  HeadRow(content, "Enquiry Number:", ReadChildText(quote_, "enquiry"), "Contact:",
          ReadChildText(quote_, "contact"));
  HeadRow(content, "Tag Number:", ReadChildText(item_, "tag"));

  // Rows 12 points apart, closer when a long build-up would run off the page.
  const double rows = static_cast<double>(lines.size() + totals.size() + 1);
  const double step = std::min(12.0, kRoom / rows);
  const std::string down = PDFNumberText(-kValueColumn) + " " + PDFNumberText(-step) + " TD";
  const std::string across = " Tj " + PDFNumberText(kValueColumn) + " 0 TD";
  content.Line("0 -14 TD").Line("/F0 10 Tf");
  for (const Row& row : lines)
    content.Line(PDFLiteral(row.label) + across).Line(PDFLiteral(row.value) + " Tj " + down);
  content.Line("0 " + PDFNumberText(-step) + " TD");
  for (const Row& row : totals)
    content.Line(PDFLiteral(row.label) + across).Line(PDFLiteral(row.value) + " Tj " + down);
  content.Line("ET");
  return content.Text();
}

std::vector<std::string> xPDFPriceBuildUp::MakePDF(xPDFCombo& combo) const {
  return AddPageWithLogo(combo, [this](bool showLogo) { return CreatePage(showLogo); });
}

std::vector<std::string> xPDFPriceBuildUp::MakePDF(const std::filesystem::path& file) const {
  return WriteOwnDocument(file, [this](xPDFCombo& combo) { return MakePDF(combo); });
}

std::vector<std::string> MakePriceBuildUpPDF(pugi::xml_node quote, pugi::xml_node item,
                                             const std::filesystem::path& file) {
  return MakePriceBuildUpPDF(quote, std::vector<pugi::xml_node>{item}, file);
}

std::vector<std::string> MakePriceBuildUpPDF(pugi::xml_node quote,
                                             const std::vector<pugi::xml_node>& items,
                                             const std::filesystem::path& file) {
  // A sheet that cannot be printed throws before the file is written.
  return WriteOwnDocument(file, [&](xPDFCombo& combo) {
    std::vector<std::string> problems;
    for (pugi::xml_node item : items)
      for (std::string& problem : xPDFPriceBuildUp(quote, item).MakePDF(combo))
        problems.push_back(std::move(problem));
    return problems;
  });
}
