// The prices the build-up draws on: the sample rows of the reference
// database, and over them the company's own price list, imported into the
// data folder, wherever it has a row. One priced entry is one price column
// of one row of a price table, the row named by its key columns.
#pragma once

#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

class xDBConnection;

struct xPriceEntry {
  std::string table;
  /// The key columns of the row and their values, in the table's column order.
  std::vector<std::pair<std::string, std::string>> keys;
  /// The price column of the row ("WCB", "Price").
  std::string column;
  double price = 0;
};

/// The list that priced a build-up: the company's own, or the sample rows.
struct xPriceListInfo {
  std::string name;
  /// When the list was imported, local time with its offset from UTC
  /// ("2026-12-18T04:31:07+02:00"): two imports of one name on one day tell
  /// apart. A date alone (YYYY-MM-DD) in lists imported before the time was
  /// kept; empty for the sample rows.
  std::string imported;
  std::string currency;
  bool operator==(const xPriceListInfo&) const = default;
};

/// The list as people see it: "Acme 2027 (2026-12-18 04:31)", the sample rows by name alone.
std::string PriceListText(const xPriceListInfo& info);

/// The stamp of an import at `when`: local time to the second with its
/// offset from UTC, "2026-12-18T04:31:07+02:00".
std::string ImportStamp(std::time_t when);
/// A stamp shortly, to the minute: "2026-12-18 04:31". A date alone, and
/// anything that is not a stamp (a hand-edited file), as it stands.
std::string ImportStampText(const std::string& stamp);

/// Whether a build-up saved under `saved` was priced by another list than
/// `inUse`. A build-up from before lists were recorded (no name) was priced
/// by the list in use.
bool PricedByAnotherList(const xPriceListInfo& saved, const xPriceListInfo& inUse);

struct xPriceList {
  xPriceListInfo info;
  std::vector<xPriceEntry> entries;

  /// The price of the entry, matched without letter case as the tables compare.
  std::optional<double> Find(const std::string& table,
                             const std::vector<std::pair<std::string, std::string>>& keys,
                             const std::string& column) const;
  /// Builds the look-up after the entries were filled.
  void Index();

 private:
  std::map<std::string, double> index_;
};

/// The name the sample rows go by.
inline constexpr const char* kSamplePriceListName = "Sample prices";

/// The tables of a designed trim, priced by what the trim design counts
/// rather than by an option of the sheet.
inline constexpr const char* kTrimStackPriceTable = "Spec_TrimStackPrices";
inline constexpr const char* kCCTrimPriceTable = "Spec_CCTrimPrices";

/// The price tables the specification options name, in the order first
/// named, then the designed trim's.
std::vector<std::string> PriceTables(const xDBConnection& db);
/// The key columns (text, other than ID) and the price columns (numbers) of a table.
std::vector<std::string> PriceKeyColumns(const xDBConnection& db, const std::string& table);
std::vector<std::string> PriceColumns(const xDBConnection& db, const std::string& table);

/// Every priced entry of the sample rows: each price table, row and price
/// column that holds a number.
std::vector<xPriceEntry> SamplePriceEntries(const xDBConnection& db);
/// The code of the sample rows' own currency; empty when the list names none.
std::string SampleCurrency(const xDBConnection& db);

/// The user's price list beside the quote index.
std::filesystem::path PriceListFile(const std::filesystem::path& dataFolder);
/// The name, stamp and currency of a stored price list, read from its first
/// element alone: cheap enough to ask once for every listing of the items.
/// Nothing when the file does not exist; throws xError as LoadPriceList does
/// for a file that is not a price list.
std::optional<xPriceListInfo> LoadPriceListInfo(const std::filesystem::path& file);
/// Reads a stored price list; nothing when the file does not exist. Throws
/// xError for a file that cannot be read or is not a price list.
std::optional<xPriceList> LoadPriceList(const std::filesystem::path& file);
/// Writes the list atomically.
void SavePriceList(const xPriceList& list, const std::filesystem::path& file);

