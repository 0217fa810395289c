// dorvik price: the price build-up of an item as its page builds it from the
// item's specification sheet, and on request saved back into the document.
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <cmath>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>

#include "cli/uCli.h"
#include "cli/uCliItems.h"
#include "item/uItemDocument.h"
#include "item/uPageArgs.h"
#include "pdf/uPDFPriceBuildUp.h"
#include "platform/uAtomicFile.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "reference/uConverters.h"
#include "sheets/uPriceSection.h"

namespace {

constexpr const char* kUsage = "Usage: dorvik price FILE [--item N] [--pdf OUT.pdf] [--json] [--write]";

const rItemCommandSyntax kSyntax{kUsage, true, {"--pdf"}};

nlohmann::json PriceJson(const xPriceBuildUp& price) {
  nlohmann::json lines = nlohmann::json::array();
  for (const xPriceLine& line : price.lines)
    lines.push_back({{"description", line.description},
                     {"default", MoneyToUnits(line.defaultPrice)},
                     {"actual", MoneyToUnits(line.actualPrice)},
                     {"missing", line.missing}});
  const xPriceTotals& t = price.result.totals;
  return {{"lines", lines},
          {"totaldefault", MoneyToUnits(t.totalDefault)},
          {"totalactual", MoneyToUnits(t.totalActual)},
          {"sellingprice", MoneyToUnits(t.sellingPrice)},
          {"extsellingprice", MoneyToUnits(t.extSellingPrice)},
          {"localcurrency", price.localCurrency}};
}

void PrintPrice(std::ostream& out, const xPriceBuildUp& price) {
  const std::string symbol = price.localCurrency.empty() ? "R" : price.localCurrency;
  for (const xPriceLine& line : price.lines) {
    out << line.description << ": " << CliNumber(MoneyToUnits(line.defaultPrice)) << " / "
        << CliNumber(MoneyToUnits(line.actualPrice));
    if (line.missing) out << "  (no price)";
    out << "\n";
  }
  const xPriceTotals& t = price.result.totals;
  out << "Total: " << symbol << CliNumber(MoneyToUnits(t.totalDefault)) << " / " << symbol
      << CliNumber(MoneyToUnits(t.totalActual)) << "\n"
      << "Selling Price: " << symbol << CliNumber(MoneyToUnits(t.sellingPrice)) << "\n"
      << "Extended Selling Price: " << symbol << CliNumber(MoneyToUnits(t.extSellingPrice))
      << "\n";
}

}  // namespace

int CliPrice(const std::vector<std::string>& args, xCliContext& context) {
  const rItemCommandArgs request = ParseItemCommand(args, kSyntax);
  const int number = request.item.value_or(1);
  const std::string pdf = request.Value("--pdf");
  pugi::xml_document doc;
  const std::vector<pugi::xml_node> items = LoadItems(doc, request.file, number);

  xDBConnection db(ReferenceDatabasePath());
  xPageArgs pageArgs;
  pageArgs.DBConnection = &db;
  pageArgs.Units = CreateUnits(db);
  pageArgs.Item = items[static_cast<std::size_t>(number) - 1];

  const xPriceBuildUp price = LoadPriceBuildUp(pageArgs);
  for (const std::string& warning : price.warnings) context.err << "Warning: " << warning << "\n";
  if (!price.result.error.empty()) context.err << "Warning: " << price.result.error << "\n";

  if (request.json)
    context.out << CliJsonText(PriceJson(price)) << "\n";
  else
    PrintPrice(context.out, price);

  if (request.write || !pdf.empty()) SavePriceBuildUp(price, PriceSectionOf(pageArgs));
  if (!pdf.empty()) {
    // The sheet prints what the page shows: the build-up as just worked out.
    const pugi::xml_node quote = pageArgs.Item.parent().parent();
    const std::vector<std::string> problems = MakePriceBuildUpPDF(
        std::string(quote.name()) == "quote" ? quote : pugi::xml_node(), pageArgs.Item,
        pdf);
    for (const std::string& problem : problems) context.err << "Warning: " << problem << "\n";
  }
  if (request.write) SaveItemFile(request.file, doc);
  return 0;
}
