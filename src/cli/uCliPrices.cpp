// dorvik prices: the company's price list written out as a spreadsheet, and
// read back into the user's data folder, where it prices every entry it holds.
#include <filesystem>
#include <ostream>

#include "cli/uCli.h"
#include "exchange/uPriceListSheet.h"
#include "exchange/uQuoteExport.h"
#include "platform/uErrors.h"
#include "platform/uProgramFolders.h"
#include "reference/uDatabase.h"
#include "sheets/uPriceSection.h"

namespace {

constexpr const char* kUsage = "Usage: dorvik prices export FILE.csv|FILE.xlsx | dorvik prices import FILE [--name TEXT]";

int Export(const std::vector<std::string>& args, xCliContext& context) {
  if (args.size() != 2) throw xError(kUsage);
  xDBConnection db(ReferenceDatabasePath());
  const xPriceListExport exported = ExportPriceList(db, args[1]);
  for (const std::string& warning : exported.warnings) context.err << "Warning: " << warning << "\n";
  context.out << exported.Message(args[1]) << "\n";
  return 0;
}

int Import(const std::vector<std::string>& args, xCliContext& context) {
  std::string file, name;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--name") {
      if (i + 1 >= args.size()) throw xError("Missing value after --name");
      name = args[++i];
    } else if (!args[i].empty() && args[i][0] == '-') {
      throw xError(kUsage);
    } else if (file.empty()) {
      file = args[i];
    } else {
      throw xError(kUsage);
    }
  }
  if (file.empty()) throw xError(kUsage);
  xDBConnection db(ReferenceDatabasePath());
  const xPriceListImport import = ImportPriceList(db, file, name);
  if (!import.Ok()) {
    for (const std::string& error : import.errors) context.err << error << "\n";
    context.err << ImportRefusal(import) << "\n";
    return 2;
  }
  context.out << ImportedMessage(import) << "\n";
  return 0;
}

}  // namespace

int CliPrices(const std::vector<std::string>& args, xCliContext& context) {
  if (args.empty()) throw xError(kUsage);
  if (args[0] == "export") return Export(args, context);
  if (args[0] == "import") return Import(args, context);
  throw xError(kUsage);
}
