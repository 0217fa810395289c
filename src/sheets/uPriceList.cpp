#include "sheets/uPriceList.h"

#include <pugixml.hpp>

#include <cctype>
#include <fstream>

#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "platform/uXmlFile.h"
#include "reference/uDatabase.h"
#include "sheets/uPricePage.h"

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string EntryKey(const std::string& table,
                     const std::vector<std::pair<std::string, std::string>>& keys,
                     const std::string& column) {
  std::map<std::string, std::string> sorted;
  for (const auto& [name, value] : keys) sorted[Lower(name)] = Lower(value);
  std::string key = Lower(table) + '\x1f' + Lower(column);
  for (const auto& [name, value] : sorted) key += '\x1f' + name + '\x1e' + value;
  return key;
}

std::string Quoted(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// The columns of a table whose declared type starts with `type`, ID left out.
std::vector<std::string> ColumnsOfType(const xDBConnection& db, const std::string& table,
                                       const std::string& type) {
  std::vector<std::string> columns;
  xQuery q(db, "select name, type from pragma_table_info(?) ;");
  q.Parameters = {xValue(table)};
  q.Open();
  for (; !q.Eof(); q.Next()) {
    const std::string name = q.FieldByName("name").AsString();
    if (Lower(name) != "id" && Lower(q.FieldByName("type").AsString()).rfind(type, 0) == 0)
      columns.push_back(name);
  }
  return columns;
}

}  // namespace

std::string PriceListText(const xPriceListInfo& info) {
  return info.imported.empty() ? info.name : info.name + " (" + ImportStampText(info.imported) + ")";
}

std::string ImportStamp(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
  // %z gives +0200; the extended form of the stamp writes +02:00.
  std::string stamp = text;
  if (stamp.size() == 24) stamp.insert(22, ":");
  return stamp;
}

std::string ImportStampText(const std::string& stamp) {
  const auto digits = [&](std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count; ++i)
      if (i >= stamp.size() || !std::isdigit(static_cast<unsigned char>(stamp[i]))) return false;
    return true;
  };
  const bool timed = stamp.size() >= 16 && digits(0, 4) && stamp[4] == '-' && digits(5, 2) && stamp[7] == '-' &&
                     digits(8, 2) && stamp[10] == 'T' && digits(11, 2) && stamp[13] == ':' && digits(14, 2);
  return timed ? stamp.substr(0, 10) + " " + stamp.substr(11, 5) : stamp;
}

bool PricedByAnotherList(const xPriceListInfo& saved, const xPriceListInfo& inUse) {
  return !saved.name.empty() && !(saved == inUse);
}

std::optional<double> xPriceList::Find(const std::string& table,
                                       const std::vector<std::pair<std::string, std::string>>& keys,
                                       const std::string& column) const {
  const auto it = index_.find(EntryKey(table, keys, column));
  if (it == index_.end()) return std::nullopt;
  return it->second;
}

void xPriceList::Index() {
  index_.clear();
  for (const xPriceEntry& entry : entries) index_[EntryKey(entry.table, entry.keys, entry.column)] = entry.price;
}

std::vector<std::string> PriceTables(const xDBConnection& db) {
  std::vector<std::string> tables;
  const auto add = [&](const std::string& table) {
    for (const std::string& known : tables)
      if (Lower(known) == Lower(table)) return;
    if (!PriceKeyColumns(db, table).empty()) tables.push_back(table);
  };
  // Rows that name no table are priced from their tab's.
  add("Spec_Prices");
  add("Spec_DiffuserPrices");
  xQuery has(db, "select count(*) as n from pragma_table_info('Spec_Options') where lower(name)='pricetable' ;");
  has.Open();
  if (has.FieldByName("n").AsInteger() > 0) {
    xQuery q(db, "select PriceTable from Spec_Options where PriceTable is not null and PriceTable<>'' "
                 "group by lower(PriceTable) order by min(ID) ;");
    q.Open();
    for (; !q.Eof(); q.Next()) add(q.FieldByName("PriceTable").AsString());
  }
  add(kTrimStackPriceTable);
  add(kCCTrimPriceTable);
  return tables;
}

std::vector<std::string> PriceKeyColumns(const xDBConnection& db, const std::string& table) {
  return ColumnsOfType(db, table, "text");
}

std::vector<std::string> PriceColumns(const xDBConnection& db, const std::string& table) {
  return ColumnsOfType(db, table, "real");
}

std::vector<xPriceEntry> SamplePriceEntries(const xDBConnection& db) {
  std::vector<xPriceEntry> entries;
  for (const std::string& table : PriceTables(db)) {
    const std::vector<std::string> keys = PriceKeyColumns(db, table);
    const std::vector<std::string> prices = PriceColumns(db, table);
    xQuery q(db, "select * from " + Quoted(table) + " order by ID ;");
    q.Open();
    for (; !q.Eof(); q.Next()) {
      xPriceEntry entry;
      entry.table = table;
      for (const std::string& key : keys) entry.keys.emplace_back(key, q.FieldByName(key).AsString());
      for (const std::string& column : prices) {
        const xValue& value = q.FieldByName(column);
        if (!value.IsNumber()) continue;
        entry.column = column;
        entry.price = value.AsFloat();
        entries.push_back(entry);
      }
    }
  }
  return entries;
}

std::string SampleCurrency(const xDBConnection& db) {
  const std::vector<xCurrency> currencies = LoadCurrencies(db);
  const xCurrency* base = BaseCurrency(currencies);
  return base ? base->code : std::string();
}

std::filesystem::path PriceListFile(const std::filesystem::path& dataFolder) {
  return dataFolder / "pricelist.xml";
}

namespace {

xPriceListInfo InfoOf(pugi::xml_node root) {
  return {root.attribute("name").as_string(), root.attribute("imported").as_string(),
          root.attribute("currency").as_string()};
}

// The start tag of the document's first element, closed, or "" when the
// text holds none: the attributes without the thousands of prices below.
std::string FirstStartTag(const std::string& text) {
  std::size_t at = 0;
  // Past the declaration, comments and processing instructions.
  while ((at = text.find('<', at)) != std::string::npos) {
    if (at + 1 < text.size() && text[at + 1] != '?' && text[at + 1] != '!') break;
    ++at;
  }
  if (at == std::string::npos) return {};
  char quote = 0;
  for (std::size_t i = at; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      std::string tag = text.substr(at, i - at);
      if (!tag.empty() && tag.back() == '/') tag.pop_back();
      return tag + "/>";
    }
  }
  return {};
}

}  // namespace

std::optional<xPriceListInfo> LoadPriceListInfo(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) throw xError("Cannot read " + file.string() + ".");
  // The first element starts the file: read on only until its tag is whole.
  std::string head, tag;
  char chunk[4096];
  while (tag.empty() && in.read(chunk, sizeof chunk).gcount() > 0) {
    head.append(chunk, static_cast<std::size_t>(in.gcount()));
    tag = FirstStartTag(head);
  }
  pugi::xml_document doc;
  if (tag.empty() || !doc.load_string(tag.c_str()) || !doc.child("pricelist"))
    throw xError("Not a price list: " + file.string());
  return InfoOf(doc.child("pricelist"));
}

std::optional<xPriceList> LoadPriceList(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return std::nullopt;
  pugi::xml_document doc;
  LoadXmlFileOrThrow(file, doc);
  const pugi::xml_node root = doc.child("pricelist");
  if (!root) throw xError("Not a price list: " + file.string());
  xPriceList list;
  list.info = InfoOf(root);
  for (const pugi::xml_node price : root.children("price")) {
    xPriceEntry entry;
    entry.table = price.attribute("table").as_string();
    entry.column = price.attribute("entry").as_string();
    for (const pugi::xml_node key : price.children("key"))
      entry.keys.emplace_back(key.attribute("column").as_string(), key.attribute("value").as_string());
    double value = -1;
    try {
      value = TextToFloat(price.attribute("price").as_string(), '.');
    } catch (const xError&) {
    }
    if (!(value >= 0))
      throw xError("Not a price list: " + file.string() + " holds the price \"" +
                   price.attribute("price").as_string() + "\".");
    entry.price = value;
    list.entries.push_back(std::move(entry));
  }
  list.Index();
  return list;
}

void SavePriceList(const xPriceList& list, const std::filesystem::path& file) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("pricelist");
  root.append_attribute("name") = list.info.name.c_str();
  root.append_attribute("imported") = list.info.imported.c_str();
  root.append_attribute("currency") = list.info.currency.c_str();
  for (const xPriceEntry& entry : list.entries) {
    pugi::xml_node price = root.append_child("price");
    price.append_attribute("table") = entry.table.c_str();
    price.append_attribute("entry") = entry.column.c_str();
    price.append_attribute("price") = FloatToTextC(entry.price).c_str();
    for (const auto& [column, value] : entry.keys) {
      pugi::xml_node key = price.append_child("key");
      key.append_attribute("column") = column.c_str();
      key.append_attribute("value") = value.c_str();
    }
  }
  std::filesystem::create_directories(file.parent_path());
  SaveXmlFile(doc, file);
}
