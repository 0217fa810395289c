#pragma once
// The company's price list as a spreadsheet: the sheet "Prices", one row per
// priced entry (the table, its key columns, the entry, "Price" and
// "Currency"), written by the export and read back by the import, which
// checks every row against the price tables before anything is kept.
#include <filesystem>
#include <string>
#include <vector>

#include "exchange/uQuoteExport.h"
#include "exchange/uSheetData.h"
#include "sheets/uPriceList.h"

class xDBConnection;

namespace PriceListHeader {
inline constexpr const char* Table = "Table";
inline constexpr const char* Entry = "Entry";
inline constexpr const char* Price = "Price";
inline constexpr const char* Currency = "Currency";
}  // namespace PriceListHeader

/// The sheet of the entries: key columns in the order the tables first name them.
xExportSheet PriceListSheet(const xDBConnection& db, const std::vector<xPriceEntry>& entries,
                            const std::string& currency);

/// Every price the program can use: the company's list over the sample rows.
std::vector<xPriceEntry> PricesInForce(const xDBConnection& db, const xPriceList* list);

struct xPriceListImport {
  xPriceList list;
  /// Each fault, naming its cell: "Prices!E3: 'abc' is not a number (Price)".
  std::vector<std::string> errors;
  bool Ok() const { return errors.empty(); }
};

/// Reads the sheet as a price list named `name`, imported at `stamp`; the
/// currency is the sheet's (one for all rows), else the sample rows'.
xPriceListImport ReadPriceListSheet(const xSheet& sheet, const xDBConnection& db,
                                    const std::string& name, const std::string& stamp);

/// The sheet of a .csv or .xlsx file (an xlsx workbook's "Prices", else its first sheet).
xSheet ReadPriceListFile(const std::filesystem::path& file);

/// What an export wrote: how many prices of which list.
struct xPriceListExport {
  std::size_t count = 0;
  std::string name;
  /// Why the company's list could not be used, when it could not.
  std::vector<std::string> warnings;
  /// "Wrote 1 412 prices of "Sample prices" to FILE."
  std::string Message(const std::filesystem::path& file) const;
};

/// Writes every price in force to a .csv or .xlsx file.
xPriceListExport ExportPriceList(const xDBConnection& db, const std::filesystem::path& file);

/// Reads and checks `file` as the price list `name` (the file's name when
/// empty), imported now, and keeps it as the user's price list only when
/// it holds no fault; the list in use is untouched otherwise.
xPriceListImport ImportPriceList(const xDBConnection& db, const std::filesystem::path& file,
                                 std::string name);
/// "2 errors: nothing imported, the price list in use is unchanged."
std::string ImportRefusal(const xPriceListImport& import);
/// "Imported the price list "Acme" (3 prices in ZAR) into FILE."
std::string ImportedMessage(const xPriceListImport& import);
