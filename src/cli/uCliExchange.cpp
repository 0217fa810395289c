// dorvik import-duties and dorvik export: a customer's duty list read into a
// quote, and a quote's duties, results and data sheets written out as a
// spreadsheet, as the quote manager's "Import Duties…" and "Export to
// Spreadsheet…" do.
#include <ostream>

#include "cli/uCli.h"
#include "cli/uCliItems.h"
#include "exchange/uDutyImport.h"
#include "exchange/uQuoteExport.h"
#include "item/uDefaultItemFile.h"
#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "platform/uProgramFolders.h"
#include "reference/uConverters.h"
#include "reference/uDatabase.h"

namespace {

// SHEET may be a spreadsheet or a CSV file; --sheet names the sheet to read.
constexpr const char* kImportUsage =
    "Usage: dorvik import-duties QUOTE.dqf SHEET.xlsx|SHEET.csv [--sheet NAME] [--write]";

struct rImportArgs {
  std::string quote, sheetFile, sheet;
  bool write = false;
};

// Flags may come anywhere. The two other words are taken in order as the quote file, then the duty
// sheet. Any other word starting with '-' gives the usage text.
rImportArgs ParseImport(const std::vector<std::string>& args) {
  rImportArgs out;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--write") {
      out.write = true;
    } else if (args[i] == "--sheet") {
      if (i + 1 >= args.size()) throw xError("Missing value after --sheet");
      out.sheet = args[++i];
    } else if (!args[i].empty() && args[i][0] == '-') {
      throw xError(kImportUsage);
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.size() != 2) throw xError(kImportUsage);
  out.quote = files[0];
  out.sheetFile = files[1];
  return out;
}

}  // namespace

int CliImportDuties(const std::vector<std::string>& args, xCliContext& context) {
  const rImportArgs request = ParseImport(args);
  pugi::xml_document quote;
  LoadItemFile(request.quote, quote);
  // The quote element must sit under the document element; any other item file is refused here.
  pugi::xml_node quoteElement = quote.document_element().child("quote");
  if (!quoteElement) throw xError("Not a quote file: " + request.quote);
  // items may be missing; it is created only on --write, just before saving.
  pugi::xml_node items = quoteElement.child("items");
  const xSheet sheet = ReadDutySheet(request.sheetFile, request.sheet);

  xDBConnection db(ReferenceDatabasePath());
  xPageArgs pageArgs;
  pageArgs.DBConnection = &db;
  pageArgs.Units = CreateUnits(db);
  pugi::xml_document defaults;
  const pugi::xml_node templateItem = LoadItemTemplate(DefaultItemFileToRead(ProgramFolder(), UserDataFolder()), defaults);
  xDutyImport import;
  // Every duty is read against the default item template before the quote is touched.
  ImportDuties(sheet, pageArgs, templateItem, import);
  // On any import error, the report and an error count go to the error stream and 2 is returned,
  // with nothing saved.
  if (!import.Ok()) {
    context.err << DutyImportText(import);
    context.err << import.errors.size() << (import.errors.size() == 1 ? " error" : " errors")
                << ": nothing imported, " << request.quote << " is unchanged.\n";
    return 2;
  }
  context.out << DutyImportText(import);
  const std::string count = std::to_string(import.items.size()) +
                            (import.items.size() == 1 ? " item" : " items");
  // Without --write the import is only reported and the file is left as it was.
  if (!request.write) {
    context.out << count << " would be added to " << request.quote << " (--write adds them).\n";
    return 0;
  }
  if (!items) items = quoteElement.append_child("items");
  AddImportedItems(import, items);
  // The quote is saved only after the new items are in place.
  SaveItemFile(request.quote, quote);
  context.out << count << " added to " << request.quote << ".\n";
  return 0;
}

int CliExport(const std::vector<std::string>& args, xCliContext& context) {
  // Exactly two arguments are accepted, the quote and the output file; neither may be empty or
  // start with '-'.
  if (args.size() != 2 || args[0].empty() || args[0][0] == '-' || args[1].empty() || args[1][0] == '-')
    throw xError("Usage: dorvik export QUOTE.dqf OUT.xlsx|OUT.csv");
  pugi::xml_document quote;
  const std::vector<pugi::xml_node> items = CliLoadItems(args[0], quote);
  xDBConnection db(ReferenceDatabasePath());
  xPageArgs pageArgs;
  pageArgs.DBConnection = &db;
  pageArgs.Units = CreateUnits(db);
  // The output name given on the command line is passed straight on to ExportQuoteItems.
  ExportQuoteItems(items, pageArgs, args[1]);
  context.out << items.size() << (items.size() == 1 ? " item" : " items") << " written to "
              << args[1] << ".\n";
  return 0;
}
