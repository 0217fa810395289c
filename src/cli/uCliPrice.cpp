// dorvik price: the price build-up of each item as its page builds it from the
// item's specification sheet as it stands now, and on request saved back into
// the document or printed as price sheets.
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>

#include "cli/uCli.h"
#include "cli/uCliItems.h"
#include "item/uItemDocument.h"
#include "item/uPageArgs.h"
#include "pdf/uPDFPriceBuildUp.h"
#include "platform/uErrors.h"
#include "reference/uConverters.h"
#include "sheets/uPriceSection.h"

namespace {

constexpr const char* kUsage = "Usage: dorvik price FILE [--item N] [--pdf OUT.pdf] [--json] [--write] [--reprice]";

const rItemCommandSyntax kSyntax{kUsage, true, {"--pdf"}};

struct rPricedItem {
  int number = 0;
  pugi::xml_node item;
  pugi::xml_node section;
  xPriceBuildUp price;
};

nlohmann::json PriceJson(const xPriceBuildUp& price) {
  nlohmann::json lines = nlohmann::json::array();
  for (const xPriceLine& line : price.lines) {
    nlohmann::json row = {{"description", line.description},
                          {"default", MoneyToUnits(line.defaultPrice)},
                          {"actual", MoneyToUnits(line.actualPrice)},
                          {"missing", line.missing},
                          {"override", line.overridden},
                          {"stale", line.Stale()}};
    if (line.overridden) row["setagainst"] = MoneyToUnits(line.setAgainst);
    lines.push_back(row);
  }
  const xPriceTotals& t = price.result.totals;
  return {{"lines", lines},
          {"totaldefault", MoneyToUnits(t.totalDefault)},
          {"totalactual", MoneyToUnits(t.totalActual)},
          {"sellingprice", MoneyToUnits(t.sellingPrice)},
          {"extsellingprice", MoneyToUnits(t.extSellingPrice)},
          {"localcurrency", price.localCurrency},
          {"pricelist",
           {{"name", price.priceList.name},
            {"imported", price.priceList.imported},
            {"currency", price.priceList.currency},
            // false for an item that keeps the prices of another list until repriced
            {"inuse", !price.ByAnotherList()}}},
          {"warnings", PriceWarnings(price)}};
}

// One row of the table: the description column as wide as the longest.
void Row(std::ostream& out, std::size_t width, const std::string& label, const std::string& def,
         const std::string& actual) {
  out << "  " << std::left << std::setw(static_cast<int>(width)) << label << std::right
      << std::setw(14) << def << std::setw(14) << actual << "\n";
}

void PrintPrice(std::ostream& out, const rPricedItem& priced) {
  const xPriceBuildUp& price = priced.price;
  const std::string symbol = price.localCurrency.empty() ? "R" : price.localCurrency;
  const auto money = [&](xMoney cents) { return symbol + CliNumber(MoneyToUnits(cents)); };
  out << "Item " << priced.number << ": " << ReadChildText(priced.item, "description");
  const std::string tag = ReadChildText(priced.item, "tag");
  if (!tag.empty()) out << " (" << tag << ")";
  out << "\n";
  std::size_t width = std::string("Extended Selling Price").size();
  for (const xPriceLine& line : price.lines) width = std::max(width, line.description.size());
  Row(out, width, "Description", "Default", "Actual");
  for (const xPriceLine& line : price.lines) {
    // A stale typed price is starred; the warning says what moved.
    const std::string actual = line.Priced() ? money(line.actualPrice) + (line.Stale() ? " *" : "")
                                             : std::string("no price");
    Row(out, width, line.description, line.missing ? "no price" : money(line.defaultPrice), actual);
  }
  const xPriceTotals& t = price.result.totals;
  Row(out, width, "Total", money(t.totalDefault), money(t.totalActual));
  Row(out, width, "Selling Price", "", money(t.sellingPrice));
  Row(out, width, "Extended Selling Price", "", money(t.extSellingPrice));
}

// The build-up of every item asked for; stored values that cannot be priced
// with stop the command before anything is printed or written.
std::vector<rPricedItem> PriceItems(const std::vector<pugi::xml_node>& items,
                                    std::optional<int> only, xDBConnection& db, xPricing pricing) {
  xPageArgs pageArgs;
  pageArgs.DBConnection = &db;
  pageArgs.Units = CreateUnits(db);
  std::vector<rPricedItem> priced;
  std::string refused;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    if (only && *only != number) continue;
    pageArgs.Item = items[i];
    priced.push_back({number, items[i], PriceSectionOf(pageArgs), LoadPriceBuildUp(pageArgs, pricing)});
    const xPriceBuildUp& price = priced.back().price;
    std::vector<std::string> problems = price.refusals;
    if (!price.result.error.empty()) problems.push_back(price.result.error);
    for (const std::string& problem : problems)
      refused += (refused.empty() ? "" : "\n") + ("Item " + std::to_string(number) + ": " + problem);
  }
  if (!refused.empty()) throw xError(refused);
  return priced;
}

void WritePriceSheets(const std::vector<rPricedItem>& priced, const std::string& pdf,
                      xCliContext& context) {
  const pugi::xml_node quote = priced.front().item.parent().parent();
  std::vector<pugi::xml_node> items;
  for (const rPricedItem& p : priced) items.push_back(p.item);
  // The sheets print what the page shows: the build-ups as just worked out.
  const std::vector<std::string> problems = MakePriceBuildUpPDF(
      std::string(quote.name()) == "quote" ? quote : pugi::xml_node(), items, pdf);
  for (const std::string& problem : problems) context.err << "Warning: " << problem << "\n";
}

}  // namespace

int CliPrice(const std::vector<std::string>& given, xCliContext& context) {
  // --reprice prices items saved under another price list from the one in use.
  std::vector<std::string> args;
  xPricing pricing = xPricing::KeepOtherList;
  for (const std::string& arg : given) {
    if (arg == "--reprice")
      pricing = xPricing::Reprice;
    else
      args.push_back(arg);
  }
  const rItemCommandArgs request = ParseItemCommand(args, kSyntax);
  const std::string pdf = request.Value("--pdf");
  pugi::xml_document doc;
  const std::vector<pugi::xml_node> items = LoadItems(doc, request.file, request.item);
  xDBConnection db(ReferenceDatabasePath());
  const std::vector<rPricedItem> priced = PriceItems(items, request.item, db, pricing);

  for (const rPricedItem& p : priced)
    for (const std::string& warning : PriceWarnings(p.price))
      context.err << "Warning: item " << p.number << ": " << warning << "\n";

  if (request.json) {
    // One form with or without --item, so that a script reads every run alike.
    nlohmann::json all = nlohmann::json::array();
    for (const rPricedItem& p : priced) {
      nlohmann::json one = PriceJson(p.price);
      one["item"] = p.number;
      one["description"] = ReadChildText(p.item, "description");
      one["tag"] = ReadChildText(p.item, "tag");
      all.push_back(one);
    }
    context.out << CliJsonText({{"file", request.file}, {"items", all}}) << "\n";
  } else {
    for (std::size_t i = 0; i < priced.size(); ++i) {
      if (i > 0) context.out << "\n";
      PrintPrice(context.out, priced[i]);
    }
  }

  if (request.write || !pdf.empty())
    for (const rPricedItem& p : priced)
      SavePriceBuildUp(p.price, p.section);
  if (!pdf.empty()) WritePriceSheets(priced, pdf, context);
  if (request.write) SaveItemFile(request.file, doc);
  return 0;
}
