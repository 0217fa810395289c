#include "exchange/uPriceListSheet.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <optional>
#include <set>

#include "exchange/uCsvFile.h"
#include "exchange/uDutyColumns.h"
#include "exchange/uXlsxReader.h"
#include "platform/uErrors.h"
#include "reference/uDatabase.h"
#include "sheets/uPriceBuildUp.h"
#include "sheets/uPricePage.h"
#include "sheets/uPriceSection.h"
#include "platform/uProgramFolders.h"

namespace {

constexpr const char* kSheetName = "Prices";

bool SameName(const std::string& a, const std::string& b) { return LowerText(a) == LowerText(b); }

std::string Quoted(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// The key columns of all tables, each once, in the order the tables name them.
std::vector<std::string> KeyHeaders(const xDBConnection& db) {
  std::vector<std::string> headers;
  for (const std::string& table : PriceTables(db))
    for (const std::string& key : PriceKeyColumns(db, table))
      if (std::none_of(headers.begin(), headers.end(), [&](const std::string& h) { return SameName(h, key); }))
        headers.push_back(key);
  return headers;
}

struct xTableColumns {
  std::string name;
  std::vector<std::string> keys, prices;
};

// Reads the rows of a price list sheet, collecting every fault.
class xPriceListReader {
 public:
  xPriceListReader(const xSheet& sheet, const xDBConnection& db, xPriceListImport& result)
      : sheet_(sheet), db_(db), result_(result) {
    for (const std::string& table : PriceTables(db))
      tables_.push_back({table, PriceKeyColumns(db, table), PriceColumns(db, table)});
    for (const xCurrency& currency : LoadCurrencies(db)) currencies_.push_back(currency.code);
  }

  void Read() {
    if (!ReadHeader()) return;
    for (std::size_t r = 1; r < sheet_.rows.size(); ++r)
      if (!Blank(r)) ReadRow(r);
    if (result_.list.entries.empty() && result_.errors.empty())
      result_.errors.push_back(sheet_.name + ": the sheet holds no price rows.");
  }

 private:
  std::string Text(std::size_t r, std::size_t c) const { return TrimmedText(CellText(sheet_.Cell(r, c))); }

  bool Blank(std::size_t r) const {
    for (std::size_t c = 0; c < sheet_.rows[r].size(); ++c)
      if (!Text(r, c).empty()) return false;
    return true;
  }

  void Error(std::size_t r, std::size_t c, const std::string& text) {
    result_.errors.push_back(CellReference(sheet_.name, r, c) + ": " + text + " (" + Text(0, c) + ")");
  }

  std::optional<std::size_t> Column(const std::string& header) const {
    const auto it = columns_.find(LowerText(header));
    if (it == columns_.end()) return std::nullopt;
    return it->second;
  }

  bool ReadHeader() {
    if (sheet_.rows.empty()) {
      result_.errors.push_back(sheet_.name + ": the sheet is empty.");
      return false;
    }
    for (std::size_t c = 0; c < sheet_.rows[0].size(); ++c) {
      const std::string header = Text(0, c);
      if (header.empty()) continue;
      if (!columns_.emplace(LowerText(header), c).second)
        Error(0, c, "a second column of this name");
    }
    for (const char* required : {PriceListHeader::Table, PriceListHeader::Entry, PriceListHeader::Price})
      if (!Column(required))
        result_.errors.push_back(RowReference(sheet_.name, 0) + ": no \"" + required + "\" column.");
    return result_.errors.empty();
  }

  void ReadRow(std::size_t r) {
    const std::size_t before = result_.errors.size();
    const std::size_t tableAt = *Column(PriceListHeader::Table);
    const auto table = std::find_if(tables_.begin(), tables_.end(),
                                    [&](const xTableColumns& t) { return SameName(t.name, Text(r, tableAt)); });
    if (table == tables_.end()) {
      Error(r, tableAt, "'" + Text(r, tableAt) + "' is not a price table");
      return;
    }
    xPriceEntry entry;
    entry.table = table->name;
    ReadKeys(r, *table, entry);
    ReadEntry(r, *table, entry);
    ReadPrice(r, entry);
    ReadCurrency(r);
    if (result_.errors.size() != before) return;
    if (!RowExists(entry)) {
      Error(r, *Column(entry.keys.front().first), table->name + " has no row of these keys");
      return;
    }
    const std::string key = EntryText(entry);
    if (const auto seen = rowsOf_.find(key); seen != rowsOf_.end()) {
      Error(r, *Column(PriceListHeader::Entry), "the same entry as row " + std::to_string(seen->second + 1));
      return;
    }
    rowsOf_[key] = r;
    result_.list.entries.push_back(std::move(entry));
  }

  void ReadKeys(std::size_t r, const xTableColumns& table, xPriceEntry& entry) {
    for (const std::string& key : table.keys) {
      const std::optional<std::size_t> at = Column(key);
      if (!at) {
        result_.errors.push_back(RowReference(sheet_.name, r) + ": no \"" + key + "\" column for the keys of " +
                                 table.name + ".");
        continue;
      }
      if (Text(r, *at).empty()) Error(r, *at, "empty, a key of " + table.name);
      entry.keys.emplace_back(key, Text(r, *at));
    }
    // A key the table does not have would be silently dropped: say so.
    for (const auto& [header, at] : columns_) {
      if (IsOwnColumn(header) || Text(r, at).empty()) continue;
      if (std::none_of(table.keys.begin(), table.keys.end(), [&](const std::string& k) { return SameName(k, header); }))
        Error(r, at, "'" + Text(r, at) + "' is not a key of " + table.name);
    }
  }

  static bool IsOwnColumn(const std::string& header) {
    for (const char* own : {PriceListHeader::Table, PriceListHeader::Entry, PriceListHeader::Price,
                            PriceListHeader::Currency})
      if (SameName(header, own)) return true;
    return false;
  }

  void ReadEntry(std::size_t r, const xTableColumns& table, xPriceEntry& entry) {
    const std::size_t at = *Column(PriceListHeader::Entry);
    const auto price = std::find_if(table.prices.begin(), table.prices.end(),
                                    [&](const std::string& p) { return SameName(p, Text(r, at)); });
    if (price == table.prices.end())
      Error(r, at, "'" + Text(r, at) + "' is not a price of " + table.name);
    else
      entry.column = *price;
  }

  void ReadPrice(std::size_t r, xPriceEntry& entry) {
    const std::size_t at = *Column(PriceListHeader::Price);
    const std::optional<double> price = CellNumber(sheet_, sheet_.Cell(r, at));
    if (!price)
      Error(r, at, "'" + Text(r, at) + "' is not a number");
    else if (*price < 0)
      Error(r, at, "'" + Text(r, at) + "' is negative");
    else if (!MoneyFromUnits(*price))
      Error(r, at, "'" + Text(r, at) + "' is beyond the largest amount that can be held");
    else
      entry.price = *price;
  }

  void ReadCurrency(std::size_t r) {
    const std::optional<std::size_t> at = Column(PriceListHeader::Currency);
    if (!at || Text(r, *at).empty()) return;
    const std::string code = Text(r, *at);
    const auto known = std::find_if(currencies_.begin(), currencies_.end(),
                                    [&](const std::string& c) { return SameName(c, code); });
    if (known == currencies_.end()) {
      Error(r, *at, "'" + code + "' is not a currency of the price list");
    } else if (currency_.empty()) {
      currency_ = *known;
      currencyRow_ = r;
      result_.list.info.currency = *known;
    } else if (*known != currency_) {
      Error(r, *at, "'" + code + "' differs from '" + currency_ + "' of row " + std::to_string(currencyRow_ + 1));
    }
  }

  bool RowExists(const xPriceEntry& entry) const {
    std::string sql = "select count(*) as n from " + Quoted(entry.table) + " where";
    xQuery q(db_);
    for (std::size_t i = 0; i < entry.keys.size(); ++i) {
      sql += (i == 0 ? " " : " and ") + Quoted(entry.keys[i].first) + "=?";
      q.Parameters.emplace_back(entry.keys[i].second);
    }
    q.SetSQL(sql + " ;");
    q.Open();
    return q.FieldByName("n").AsInteger() > 0;
  }

  static std::string EntryText(const xPriceEntry& entry) {
    std::string text = LowerText(entry.table) + '\x1f' + LowerText(entry.column);
    for (const auto& [key, value] : entry.keys) text += '\x1f' + LowerText(value);
    return text;
  }

  const xSheet& sheet_;
  const xDBConnection& db_;
  xPriceListImport& result_;
  std::vector<xTableColumns> tables_;
  std::vector<std::string> currencies_;
  std::map<std::string, std::size_t> columns_;  // by lower-case header
  std::map<std::string, std::size_t> rowsOf_;
  std::string currency_;
  std::size_t currencyRow_ = 0;
};

}  // namespace

xExportSheet PriceListSheet(const xDBConnection& db, const std::vector<xPriceEntry>& entries,
                            const std::string& currency) {
  const std::vector<std::string> keys = KeyHeaders(db);
  xExportSheet sheet;
  sheet.name = kSheetName;
  sheet.frozenRows = 1;
  std::vector<xExportCell> header{{PriceListHeader::Table, std::nullopt, "", true}};
  for (const std::string& key : keys) header.push_back({key, std::nullopt, "", true});
  for (const char* name : {PriceListHeader::Entry, PriceListHeader::Price, PriceListHeader::Currency})
    header.push_back({name, std::nullopt, "", true});
  sheet.rows.push_back(header);
  for (const xPriceEntry& entry : entries) {
    std::vector<xExportCell> row(header.size());
    row[0].text = entry.table;
    for (const auto& [key, value] : entry.keys)
      for (std::size_t k = 0; k < keys.size(); ++k)
        if (SameName(keys[k], key)) row[1 + k].text = value;
    row[1 + keys.size()].text = entry.column;
    row[2 + keys.size()] = {"", entry.price, "0.00", false};
    row[3 + keys.size()].text = currency;
    sheet.rows.push_back(std::move(row));
  }
  return sheet;
}

std::vector<xPriceEntry> PricesInForce(const xDBConnection& db, const xPriceList* list) {
  std::vector<xPriceEntry> entries = SamplePriceEntries(db);
  if (!list) return entries;
  xPriceList samples;
  samples.entries = entries;
  samples.Index();
  for (xPriceEntry& entry : entries)
    if (const std::optional<double> own = list->Find(entry.table, entry.keys, entry.column)) entry.price = *own;
  // An entry the sample rows leave without a number is the company's alone.
  for (const xPriceEntry& own : list->entries)
    if (!samples.Find(own.table, own.keys, own.column)) entries.push_back(own);
  return entries;
}

xPriceListImport ReadPriceListSheet(const xSheet& sheet, const xDBConnection& db, const std::string& name,
                                    const std::string& stamp) {
  xPriceListImport result;
  result.list.info = {name, stamp, ""};
  xPriceListReader(sheet, db, result).Read();
  if (result.list.info.currency.empty()) result.list.info.currency = SampleCurrency(db);
  if (!result.Ok()) result.list.entries.clear();
  result.list.Index();
  return result;
}

xSheet ReadPriceListFile(const std::filesystem::path& file) {
  const std::string ext = LowerText(file.extension().string());
  if (ext == ".csv") return ReadCsvFile(file);
  if (ext == ".xlsx") {
    const std::vector<std::string> names = XlsxSheetNames(file);
    const auto prices = std::find_if(names.begin(), names.end(),
                                     [](const std::string& n) { return SameName(n, kSheetName); });
    if (names.empty()) throw xError(file.string() + " holds no sheet.");
    return ReadXlsxSheet(file, prices != names.end() ? *prices : names.front());
  }
  throw xError("Not a spreadsheet: " + file.string() + " (a price list is read from .xlsx or .csv).");
}

namespace {

std::string Counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string xPriceListExport::Message(const std::filesystem::path& file) const {
  return "Wrote " + std::to_string(count) + " prices of \"" + name + "\" to " + file.string() + ".";
}

xPriceListExport ExportPriceList(const xDBConnection& db, const std::filesystem::path& file) {
  xPriceListExport result;
  const std::optional<xPriceList> list = UserPriceList(result.warnings);
  const std::vector<xPriceEntry> entries = PricesInForce(db, list ? &*list : nullptr);
  const std::string currency = list ? list->info.currency : SampleCurrency(db);
  WriteSpreadsheet({PriceListSheet(db, entries, currency)}, file.string());
  result.count = entries.size();
  result.name = list ? list->info.name : std::string(kSamplePriceListName);
  return result;
}

xPriceListImport ImportPriceList(const xDBConnection& db, const std::filesystem::path& file,
                                 std::string name) {
  if (name.empty()) name = file.filename().string();
  xPriceListImport import = ReadPriceListSheet(ReadPriceListFile(file), db, name, ImportStamp(std::time(nullptr)));
  if (import.Ok()) SavePriceList(import.list, PriceListFile(UserDataFolder()));
  return import;
}

std::string ImportRefusal(const xPriceListImport& import) {
  return Counted(import.errors.size(), "error", "errors") +
         ": nothing imported, the price list in use is unchanged.";
}

std::string ImportedMessage(const xPriceListImport& import) {
  return "Imported the price list \"" + import.list.info.name + "\" (" +
         Counted(import.list.entries.size(), "price", "prices") + " in " + import.list.info.currency +
         ") into " + PriceListFile(UserDataFolder()).string() + ".";
}
