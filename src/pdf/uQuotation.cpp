#include "pdf/uQuotation.h"

#include <cmath>

#include "item/uItemDocument.h"
#include "item/uPageArgs.h"
#include "platform/uNumberFormat.h"
#include "reference/uConverters.h"
#include "sheets/uPriceSection.h"
#include "sizing/uCalculation_Phase.h"

namespace {

struct xTermElement {
  const char* name;
  std::string xQuoteTerms::*text;
};

constexpr xTermElement kTextTerms[] = {{"currency", &xQuoteTerms::currency},
                                       {"deliverytime", &xQuoteTerms::deliveryTime},
                                       {"paymentterms", &xQuoteTerms::paymentTerms},
                                       {"deliveryterms", &xQuoteTerms::deliveryTerms},
                                       {"note", &xQuoteTerms::note}};

// Why an item cannot be quoted at a price, or nothing. A valve not yet
// chosen, or to be resized, is priced on the page for the engineer's
// guidance only: the customer is not quoted for it.
std::string Unpriced(const xPriceBuildUp& price, pugi::xml_node process) {
  if (ReadChildText(process.child("valve"), "size").empty()) return "no valve has been chosen yet";
  bool resize = true;
  try {
    resize = ReadChildBoolean(process.child("management"), "valvereset");
  } catch (const std::exception&) {
  }
  if (resize) return "the valve needs resizing";
  if (!price.refusals.empty()) return price.refusals.front();
  if (!price.result.error.empty()) return price.result.error;
  for (const xPriceLine& line : price.lines)
    if (!line.Priced()) return "no price for \"" + line.description + "\"";
  if (price.result.totals.totalActual <= 0) return "it has no price";
  return {};
}

// The item's unit price in `currency`: its own selling price, or its foreign
// one when the item is priced in that foreign currency.
std::optional<xMoney> PriceIn(const xPriceBuildUp& price, const std::string& currency,
                              std::string& reason) {
  const std::string local = price.localCurrency.empty() ? "R" : price.localCurrency;
  if (currency == local) return price.result.totals.sellingPrice;
  if (price.inputs.foreign && currency == price.foreignCurrency)
    return price.result.totals.foreignSellingPrice;
  reason = "it is priced in " + local +
           (price.inputs.foreign ? " and " + price.foreignCurrency : std::string()) + ", not in " +
           currency;
  return std::nullopt;
}

}  // namespace

xQuoteTerms ReadQuoteTerms(pugi::xml_node quote) {
  xQuoteTerms terms;
  for (const xTermElement& element : kTextTerms)
    terms.*element.text = ReadChildText(quote, element.name);
  double days = 0;
  if (TryTextToFloat(ReadChildText(quote, "validity"), days) && days >= 1 &&
      days <= kMaxValidityDays && days == std::floor(days))
    terms.validityDays = static_cast<int>(days);
  return terms;
}

void WriteQuoteTerms(const xQuoteTerms& terms, pugi::xml_node quote) {
  for (const xTermElement& element : kTextTerms)
    WriteText(FindOrAddChild(quote, element.name), terms.*element.text);
  WriteText(FindOrAddChild(quote, "validity"), std::to_string(terms.validityDays));
}

xQuotation BuildQuotation(pugi::xml_node quote, const xDBConnection& db) {
  xQuotation q;
  q.customer = ReadChildText(quote, "customer");
  q.number = ReadChildText(quote, "number");
  q.enquiry = ReadChildText(quote, "enquiry");
  q.project = ReadChildText(quote, "project");
  q.contact = ReadChildText(quote, "contact");
  q.telephone = ReadChildText(quote, "tel");
  q.terms = ReadQuoteTerms(quote);
  q.dated = TryTextToDayNumber(ReadChildText(quote, "date"), q.date);
  if (!q.dated) q.date = DayNumberToday();
  q.validUntil = q.date + q.terms.validityDays;

  xPageArgs args;
  args.DBConnection = &db;
  args.Units = CreateUnits(db);
  std::vector<xPriceBuildUp> prices;
  std::vector<pugi::xml_node> items;
  for (pugi::xml_node item : quote.child("items").children("item")) {
    args.Item = item;
    prices.push_back(LoadPriceBuildUp(args));
    items.push_back(item);
  }
  q.currency = q.terms.currency;
  if (q.currency.empty())
    q.currency = prices.empty() || prices.front().localCurrency.empty() ? "R"
                                                                       : prices.front().localCurrency;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const xPriceBuildUp& price = prices[i];
    const pugi::xml_node process = items[i].child("process");
    xQuotationLine line;
    line.item = static_cast<int>(i) + 1;
    line.tag = ReadChildText(items[i], "tag");
    line.description = ReadChildText(items[i], "description");
    line.model = ReadChildText(process.child("valve"), "name");
    line.size = ReadChildText(process.child("valve"), "size");
    const std::string rating = ReadChildText(process, "prating");
    if (!rating.empty()) line.size += (line.size.empty() ? "" : " ") + rating;
    line.quantity = price.inputs.quantity;
    line.reason = Unpriced(price, process);
    if (line.reason.empty()) line.unitPrice = PriceIn(price, q.currency, line.reason);
    // Both within the limit, so neither product nor sum can overflow.
    if (line.unitPrice && (*line.unitPrice > kMoneyLimit / line.quantity ||
                           q.total + *line.unitPrice * line.quantity > kMoneyLimit)) {
      line.unitPrice.reset();
      line.reason = "its price is beyond the largest amount that can be held";
    }
    if (line.unitPrice) {
      line.extended = *line.unitPrice * line.quantity;
      q.total += line.extended;
    } else {
      q.unpriced.push_back("Item " + std::to_string(line.item) +
                           (line.tag.empty() ? "" : " (" + line.tag + ")") + ": " + line.reason +
                           ".");
    }
    q.lines.push_back(line);
  }
  return q;
}
