// dorvik quotation: the quotation a customer receives, as "Create Quotation"
// writes it. Exit status 0 when every item is priced and every document was
// printed, 1 when the file was written with items on "Price on request" or
// documents left off (each said on standard error), 2 on an error.
#include <nlohmann/json.hpp>

#include <ostream>
#include <string_view>

#include "cli/uCli.h"
#include "cli/uCliItems.h"
#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "platform/uProgramFolders.h"
#include "quotes/uQuotationFile.h"
#include "reference/uDatabase.h"
#include "sheets/uPriceBuildUp.h"

namespace {

constexpr const char* kUsage = "Usage: dorvik quotation QUOTE.dqf OUT.pdf [--json]";

nlohmann::json QuotationJson(const xQuotation& q) {
  nlohmann::json items = nlohmann::json::array();
  for (const xQuotationLine& line : q.lines) {
    nlohmann::json row = {{"item", line.item}, {"tag", line.tag}, {"quantity", line.quantity}};
    row["unitprice"] = line.unitPrice ? nlohmann::json(MoneyToUnits(*line.unitPrice)) : nullptr;
    row["extended"] = line.unitPrice ? nlohmann::json(MoneyToUnits(line.extended)) : nullptr;
    items.push_back(row);
  }
  return {{"customer", q.customer},
          {"quote", q.number},
          {"currency", q.currency},
          {"validuntil", FormatShortDate(q.validUntil)},
          {"items", items},
          {"total", MoneyToUnits(q.total)}};
}

}  // namespace

int CliQuotation(const std::vector<std::string>& args, xCliContext& context) {
  const rQuoteDocumentArgs request = ParseQuoteDocumentArgs(args, kUsage);
  const std::vector<std::string> files = {request.quoteFile, request.outFile};
  pugi::xml_document doc;
  const pugi::xml_node quote = LoadQuoteElement(doc, files[0]);

  xDBConnection db(ReferenceDatabasePath());
  // The customer's address and contacts, when the quote index of this user knows them.
  const xCustomerDetails customer =
      IndexedCustomerDetails(UserDataFolder() / "projman.xml", ReadChildText(quote, "customer"));
  rQuotationRun run;
  try {
    run = WriteQuotation(quote, customer, db, files[1]);
  } catch (const xError&) {
    throw;
  } catch (const std::exception& error) {
    throw xError("The quotation " + files[1] + " could not be made: " + error.what());
  }
  for (const std::string& notice : run.Notices()) context.err << notice << "\n";
  if (request.json)
    context.out << QuotationJson(run.quotation).dump(2, ' ', false,
                                                     nlohmann::json::error_handler_t::replace)
                << "\n";
  else
    context.out << "Wrote " << files[1] << " (" << run.pdf.Pages << " pages)\n";
  return run.Notices().empty() ? 0 : 1;
}
