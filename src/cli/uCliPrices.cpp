// dorvik prices: the company's price list written out as a spreadsheet, and
// read back into the user's data folder, where it prices every entry it holds.
#include <ctime>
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

std::string TodayText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

int Export(const std::vector<std::string>& args, xCliContext& context) {
  if (args.size() != 2) throw xError(kUsage);
  xDBConnection db(ReferenceDatabasePath());
  std::vector<std::string> warnings;
  const std::optional<xPriceList> list = UserPriceList(warnings);
  for (const std::string& warning : warnings) context.err << "Warning: " << warning << "\n";
  const std::vector<xPriceEntry> entries = PricesInForce(db, list ? &*list : nullptr);
  const std::string currency = list ? list->info.currency : SampleCurrency(db);
  WriteSpreadsheet({PriceListSheet(db, entries, currency)}, args[1]);
  context.out << "Wrote " << entries.size() << " prices of \""
              << (list ? list->info.name : std::string(kSamplePriceListName)) << "\" to " << args[1] << ".\n";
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
  if (name.empty()) name = std::filesystem::path(file).filename().string();
  xDBConnection db(ReferenceDatabasePath());
  const xPriceListImport import = ReadPriceListSheet(ReadPriceListFile(file), db, name, TodayText());
  if (!import.Ok()) {
    for (const std::string& error : import.errors) context.err << error << "\n";
    context.err << import.errors.size() << (import.errors.size() == 1 ? " error" : " errors")
                << ": nothing imported, the price list in use is unchanged.\n";
    return 2;
  }
  const std::filesystem::path target = PriceListFile(UserDataFolder());
  SavePriceList(import.list, target);
  context.out << "Imported the price list \"" << import.list.info.name << "\" ("
              << import.list.entries.size() << (import.list.entries.size() == 1 ? " price" : " prices")
              << " in " << import.list.info.currency << ") into "
              << target.string() << ".\n";
  return 0;
}

}  // namespace

int CliPrices(const std::vector<std::string>& args, xCliContext& context) {
  if (args.empty()) throw xError(kUsage);
  if (args[0] == "export") return Export(args, context);
  if (args[0] == "import") return Import(args, context);
  throw xError(kUsage);
}
