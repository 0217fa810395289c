#include "sheets/uPriceBuildUp.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "platform/uNumberFormat.h"
#include "reference/uDatabase.h"
#include "sheets/uPriceList.h"

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Rounds to whole cents, or nothing beyond the limit.
std::optional<xMoney> CentsOf(long double cents) {
  if (!std::isfinite(static_cast<double>(cents))) return std::nullopt;
  const long double rounded = std::nearbyint(cents);
  if (std::fabs(rounded) > static_cast<long double>(kMoneyLimit)) return std::nullopt;
  return static_cast<xMoney>(rounded);
}

// The columns a price table has; only these may be named in its selection.
std::set<std::string> KnownColumns(const xDBConnection& db, const std::string& table) {
  std::set<std::string> columns;
  xQuery q(db, "select name from pragma_table_info(?) ;");
  q.Parameters = {xValue(table)};
  q.Open();
  for (; !q.Eof(); q.Next()) columns.insert(Lower(q.FieldByName("name").AsString()));
  return columns;
}

// A table or column name as an SQL identifier.
std::string Quoted(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// Key values were once spliced into SQL as literals; a value kept in that
// quoted form still means its text.
std::string KeyText(const xValue& value) {
  std::string text = value.AsString();
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') {
    std::string inner;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
      inner += text[i];
      if (text[i] == '\'' && text[i + 1] == '\'') ++i;
    }
    return inner;
  }
  return text;
}

struct xOptionRow {
  std::size_t field = 0;  // position of its field among the priced fields
  std::string fileField;
  xValue value;
  bool lookup = false;
  std::string display;
  std::string table;
};

struct xPricedField {
  std::size_t position = 0;
  std::string label, chosen;
  bool trimType = false;  // the field a designed trim prices in its place
  bool downstream = false;
  bool chargeable = false;  // some option of it is a price line
  bool chosenPriced = false;
};

// A chosen option that stands for no component at all.
bool NoComponent(const std::string& option) {
  const std::string text = Lower(option);
  return text.find_first_not_of(' ') == std::string::npos || text == "none" || text == "no";
}

constexpr const char* kDownstreamTable = "Spec_DiffuserPrices";

// The priced rows of the chosen options, in the order of the fields and of
// the option table. A row names its price table, or takes its tab's.
std::vector<xOptionRow> PricedRows(const xDBConnection& db, const xSpecChoices& choices,
                                   std::vector<xPricedField>& fieldsOut) {
  const bool ownTables = KnownColumns(db, "Spec_Options").count("pricetable") > 0;
  xQuery fields(db,
                "select distinct Spec_Fields.ID, Spec_Fields.Number, Spec_Fields.Display, "
                "Spec_Pages.Display as Page from Spec_Fields, Spec_Options, Spec_Pages where "
                "Spec_Fields.ID=Spec_Options.FieldID and Spec_Options.FileField<>'<none>' and "
                "Spec_Options.PageID=Spec_Pages.ID order by Spec_Fields.ID ;");
  fields.Open();
  std::vector<xOptionRow> rows;
  for (; !fields.Eof(); fields.Next()) {
    const auto chosen = choices.find(static_cast<int>(fields.FieldByName("Number").AsInteger()));
    if (chosen == choices.end()) continue;
    xPricedField field;
    field.position = fieldsOut.size();
    field.label = fields.FieldByName("Display").AsString();
    field.chosen = chosen->second;
    field.downstream = Lower(fields.FieldByName("Page").AsString()) == "downstream devices";
    field.trimType = Lower(field.label) == "trim type";
    xQuery lines(db, "select count(*) as n from Spec_Options where FieldID=? and Lookup=0 and "
                     "FileField<>'<none>' ;");
    lines.Parameters = {fields.FieldByName("ID")};
    lines.Open();
    field.chargeable = lines.FieldByName("n").AsInteger() > 0;
    xQuery options(db,
                   "select * from Spec_Options where FieldID=? and Item=? and "
                   "FileField<>'<none>' order by ID ;");
    options.Parameters = {fields.FieldByName("ID"), xValue(chosen->second)};
    options.Open();
    for (; !options.Eof(); options.Next()) {
      std::string table = ownTables ? options.FieldByName("PriceTable").AsString() : "";
      if (table.empty()) table = field.downstream ? kDownstreamTable : "Spec_Prices";
      rows.push_back({field.position, options.FieldByName("FileField").AsString(),
                      options.FieldByName("Value"), options.FieldByName("Lookup").AsBoolean(),
                      options.FieldByName("Display").AsString(), table});
      field.chosenPriced = true;
    }
    fieldsOut.push_back(field);
  }
  return rows;
}

struct xPriceRow {
  std::map<std::string, xValue> columns;  // by lower-case name
  std::string problem;                    // why there is no row
};

// The first price-table row that the key rows select. Values are bound as
// parameters and column names checked against the table, so no stored text
// can change the query.
xPriceRow SelectPriceRow(const xDBConnection& db, const std::string& table,
                         const std::vector<const xOptionRow*>& keys) {
  xPriceRow result;
  if (keys.empty()) {
    result.problem = "no key option selects a row of the price list";
    return result;
  }
  const std::set<std::string> known = KnownColumns(db, table);
  if (known.empty()) {
    result.problem = "the price list has no table \"" + table + "\"";
    return result;
  }
  std::string sql = "select * from " + Quoted(table) + " where";
  xQuery q(db);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string column = Lower(keys[i]->fileField);
    if (!known.count(column)) {
      result.problem = "the price list has no column \"" + keys[i]->fileField + "\"";
      return result;
    }
    sql += (i == 0 ? " " : " and ") + Quoted(column) + "=?";
    q.Parameters.emplace_back(KeyText(keys[i]->value));
  }
  q.SetSQL(sql + " order by ID limit 1 ;");
  q.Open();
  if (q.Eof()) {
    result.problem = "the price list has no row for the chosen options";
    return result;
  }
  for (const std::string& name : q.FieldNames()) result.columns[Lower(name)] = q.FieldByName(name);
  return result;
}

// The keys that price a line: its own field's keys, and for every other
// column the keys the other chosen options give (a plate's own size, with
// the material and rating that all plates share).
std::vector<const xOptionRow*> KeysOfLine(const std::vector<const xOptionRow*>& keys,
                                          const xOptionRow& line) {
  std::set<std::string> own;
  for (const xOptionRow* key : keys)
    if (key->field == line.field) own.insert(Lower(key->fileField));
  std::vector<const xOptionRow*> chosen;
  for (const xOptionRow* key : keys)
    if (key->field == line.field || !own.count(Lower(key->fileField))) chosen.push_back(key);
  return chosen;
}

struct xPlacedLine {
  std::size_t field;
  xPriceLine line;
  std::string warning;
};

// The price of the line's column in the row: the company's list where it has
// the entry, else the sample row's own number.
std::optional<double> ListedPrice(const xDBConnection& db, const std::string& table,
                                  const xPriceRow& row, const std::string& column,
                                  const xPriceList* list) {
  if (list && !row.columns.empty()) {
    std::vector<std::pair<std::string, std::string>> keys;
    for (const std::string& key : PriceKeyColumns(db, table)) {
      const auto value = row.columns.find(Lower(key));
      keys.emplace_back(key, value == row.columns.end() ? "" : value->second.AsString());
    }
    if (const std::optional<double> price = list->Find(table, keys, column)) return price;
  }
  const auto value = row.columns.find(Lower(column));
  if (value == row.columns.end() || !value->second.IsNumber()) return std::nullopt;
  return value->second.AsFloat();
}

void AddLines(const xDBConnection& db, const std::string& table, const std::vector<xOptionRow>& rows,
              const xPriceList* list, std::vector<xPlacedLine>& out) {
  std::vector<const xOptionRow*> keys;
  for (const xOptionRow& row : rows) {
    if (row.lookup) keys.push_back(&row);
  }
  for (const xOptionRow& row : rows) {
    if (row.lookup) continue;
    const xPriceRow priceRow = SelectPriceRow(db, table, KeysOfLine(keys, row));
    xPlacedLine placed{row.field, {}, ""};
    xPriceLine& line = placed.line;
    line.description = row.display;
    const auto column = priceRow.columns.find(Lower(row.fileField));
    std::optional<xMoney> price;
    if (const std::optional<double> listed = ListedPrice(db, table, priceRow, row.fileField, list)) {
      double multiplier = 0;
      if (row.value.IsNumber()) {
        multiplier = row.value.AsFloat();
      } else if (!TryTextToFloat(row.value.AsString(), multiplier)) {
        multiplier = NAN;
      }
      price = CentsOf(static_cast<long double>(multiplier) * *listed * 100.0L);
    }
    if (price) {
      line.defaultPrice = line.actualPrice = *price;
    } else {
      line.missing = true;
      const std::string why = !priceRow.problem.empty() ? priceRow.problem
                              : column == priceRow.columns.end()
                                  ? "the price list has no column \"" + row.fileField + "\""
                                  : "its price is not a number";
      placed.warning = "No price for \"" + row.display + "\": " + why + ".";
    }
    out.push_back(placed);
  }
}

// The rows of each price table, tables in the order of their rows.
std::vector<std::pair<std::string, std::vector<xOptionRow>>> ByTable(const std::vector<xOptionRow>& rows) {
  std::vector<std::pair<std::string, std::vector<xOptionRow>>> tables;
  for (const xOptionRow& row : rows) {
    auto it = std::find_if(tables.begin(), tables.end(),
                           [&](const auto& t) { return Lower(t.first) == Lower(row.table); });
    if (it == tables.end()) it = tables.insert(tables.end(), {row.table, {}});
    it->second.push_back(row);
  }
  return tables;
}

// Whether a key text of a count ("4", or a band "11-20") takes the count.
bool CountIn(const std::string& key, long long count) {
  long long low = 0, high = 0;
  char dash = 0;
  std::string rest;
  std::istringstream in(key);
  if (!(in >> low)) return false;
  if (!(in >> dash)) return low == count;
  if (dash != '-' || !(in >> high) || (in >> rest)) return false;
  return low <= count && count <= high;
}

// The row of `table` whose text keys are `exact` and whose count keys take
// the counts; when none does, why, naming the valve `size`.
xPriceRow CountedRow(const xDBConnection& db, const std::string& table,
                     const std::vector<std::pair<std::string, std::string>>& exact,
                     const std::vector<std::pair<std::string, long long>>& counts, const std::string& size) {
  xPriceRow result;
  if (KnownColumns(db, table).empty()) {
    result.problem = "the price list has no table \"" + table + "\"";
    return result;
  }
  std::string sql = "select * from " + Quoted(table) + " where";
  xQuery q(db);
  for (std::size_t i = 0; i < exact.size(); ++i) {
    sql += (i == 0 ? " " : " and ") + Quoted(exact[i].first) + "=?";
    q.Parameters.emplace_back(exact[i].second);
  }
  q.SetSQL(sql + " order by ID ;");
  q.Open();
  for (; !q.Eof(); q.Next()) {
    const bool takes = std::all_of(counts.begin(), counts.end(), [&](const auto& count) {
      return CountIn(q.FieldByName(count.first).AsString(), count.second);
    });
    if (!takes) continue;
    for (const std::string& name : q.FieldNames()) result.columns[Lower(name)] = q.FieldByName(name);
    return result;
  }
  result.problem = "the price list has no row for these counts of a " + size + " valve";
  return result;
}

std::string Counted(long long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A section counts as designed once the design page has counted it.
bool Designed(const xDesignedSection& s) {
  if (s.type == "cc") return s.holes > 0;
  return (s.type == "zz" || s.type == "ed") && s.stages > 0 && s.disks > 0;
}

// The line of one designed trim section, priced for the valve size.
xPlacedLine DesignedLine(const xDBConnection& db, const xDesignedSection& section,
                         const std::string& size, const xPriceList* list, std::size_t field) {
  xPlacedLine placed{field, {}, ""};
  const bool cc = section.type == "cc";
  const std::string trim = cc ? "cavitation control" : (section.type == "ed" ? "ED" : "ZZ") + std::string(" disk stack");
  std::string& description = placed.line.description;
  description = "Trim section " + std::to_string(section.number) + ", " + trim;
  xPriceRow row;
  if (!Designed(section)) {
    row.problem = "the section is not designed yet";
  } else if (cc) {
    description += ": " + Counted(section.holes, "hole", "holes");
    row = CountedRow(db, kCCTrimPriceTable, {{"Size", size}}, {{"Holes", section.holes}}, size);
  } else {
    description += ": " + Counted(section.stages, "stage", "stages") + ", " +
                   Counted(section.disks, "disk", "disks");
    row = CountedRow(db, kTrimStackPriceTable,
                     {{"Trim", section.type == "ed" ? "ED" : "ZZ"}, {"Size", size}},
                     {{"Stages", section.stages}, {"Disks", section.disks}}, size);
  }
  const std::string table = cc ? kCCTrimPriceTable : kTrimStackPriceTable;
  const std::optional<double> listed =
      row.problem.empty() ? ListedPrice(db, table, row, "Price", list) : std::nullopt;
  const std::optional<xMoney> price = listed ? CentsOf(*listed * 100.0L) : std::nullopt;
  if (price) {
    placed.line.defaultPrice = placed.line.actualPrice = *price;
  } else {
    placed.line.missing = true;
    placed.warning = "No price for \"" + description + "\": " +
                     (row.problem.empty() ? std::string("its price is not a number") : row.problem) + ".";
  }
  return placed;
}

// A trim design counts once one of its sections is designed.
bool AnyDesigned(const std::vector<xDesignedSection>& trim) {
  return std::any_of(trim.begin(), trim.end(), Designed);
}

}  // namespace

std::optional<xMoney> MoneyFromUnits(double units) {
  return CentsOf(static_cast<long double>(units) * 100.0L);
}

double MoneyToUnits(xMoney cents) { return static_cast<double>(cents) / 100.0; }

xPriceLines BuildPriceLines(const xDBConnection& db, const xSpecChoices& choices,
                            const xPriceList* list, const std::vector<xDesignedSection>& trim) {
  std::vector<xPricedField> fields;
  std::vector<xOptionRow> rows = PricedRows(db, choices, fields);
  std::vector<xPlacedLine> placed;
  // A designed trim is priced by its sections where the trim type would be.
  const auto trimField = std::find_if(fields.begin(), fields.end(), [](const xPricedField& f) { return f.trimType; });
  if (AnyDesigned(trim) && trimField != fields.end()) {
    trimField->chosenPriced = true;
    std::erase_if(rows, [&](const xOptionRow& row) { return row.field == trimField->position && !row.lookup; });
    std::string size;
    for (const xPricedField& f : fields)
      if (Lower(f.label) == "valve size") size = f.chosen;
    for (const xDesignedSection& section : trim)
      if (section.type == "zz" || section.type == "ed" || section.type == "cc")
        placed.push_back(DesignedLine(db, section, size, list, trimField->position));
  }
  for (const auto& [table, tableRows] : ByTable(rows)) {
    std::size_t keys = 0;
    for (const xOptionRow& row : tableRows) keys += row.lookup ? 1 : 0;
    // A downstream device of the tab's own table is priced by its plate
    // material and the size of its one plate.
    if (Lower(table) == Lower(kDownstreamTable) && keys != 2) continue;
    AddLines(db, table, tableRows, list, placed);
  }
  // A component chosen that the price list does not know is shown, never a silent nothing.
  for (const xPricedField& field : fields) {
    if (!field.chargeable || field.chosenPriced || NoComponent(field.chosen)) continue;
    xPlacedLine line{field.position, {}, ""};
    line.line.description = field.label + ", " + field.chosen;
    line.line.missing = true;
    line.warning = "No price for \"" + line.line.description +
                   "\": the price list has no price for this option.";
    placed.push_back(line);
  }
  std::stable_sort(placed.begin(), placed.end(),
                   [](const xPlacedLine& a, const xPlacedLine& b) { return a.field < b.field; });
  xPriceLines out;
  const auto pricedFor = [&out](const std::string& text) {
    out.pricedFor += (out.pricedFor.empty() ? "" : " | ") + text;
  };
  for (const xPricedField& field : fields) pricedFor(field.label + "=" + field.chosen);
  if (AnyDesigned(trim))
    for (const xDesignedSection& s : trim)
      pricedFor("Trim section " + std::to_string(s.number) + "=" + s.type + " " + std::to_string(s.stages) + " " +
                std::to_string(s.disks) + " " + std::to_string(s.holes));
  for (xPlacedLine& line : placed) {
    out.lines.push_back(std::move(line.line));
    if (!line.warning.empty()) out.warnings.push_back(std::move(line.warning));
  }
  return out;
}

std::string GroupedMoney(xMoney cents) {
  const char mark = FormatSettings().DecimalSeparator == ',' ? '.' : ',';
  const unsigned long long magnitude =
      cents < 0 ? 0ULL - static_cast<unsigned long long>(cents) : static_cast<unsigned long long>(cents);
  const std::string whole = std::to_string(magnitude / 100);
  std::string text;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) text += mark;
    text += whole[i];
  }
  if (const unsigned long long rest = magnitude % 100) {
    text += FormatSettings().DecimalSeparator;
    text += static_cast<char>('0' + rest / 10);
    text += static_cast<char>('0' + rest % 10);
  }
  return cents < 0 ? "-" + text : text;
}

std::string StaleLineMessage(const xPriceLine& line) {
  return line.description + ": the list price is now " + GroupedMoney(line.defaultPrice) +
         "; your price " + GroupedMoney(line.actualPrice) + " was set against " +
         GroupedMoney(line.setAgainst) + ".";
}

std::optional<xMoney> StoredActual(double units) {
  if (!std::isfinite(units) || units < 0) return std::nullopt;
  const double whole = std::nearbyint(units);  // the default rounding mode: halves to even
  return MoneyFromUnits(whole);
}

std::optional<xMoney> TypedActual(const std::string& text) {
  double units = 0;
  if (!TryTextToFloat(text, units) || units < 0) return std::nullopt;
  return MoneyFromUnits(units);
}

xPriceResult CalculatePrice(const std::vector<xPriceLine>& lines, const xPriceInputs& inputs) {
  xPriceResult result;
  xPriceTotals& t = result.totals;
  for (const xPriceLine& line : lines) {
    if (!line.missing) t.totalDefault += line.defaultPrice;
    if (line.Priced()) t.totalActual += line.actualPrice;
  }
  const auto money = [&](long double cents, xMoney& into) {
    const std::optional<xMoney> value = CentsOf(cents);
    if (!value) return false;
    into = *value;
    return true;
  };
  const bool local =
      std::llabs(t.totalDefault) <= kMoneyLimit && std::llabs(t.totalActual) <= kMoneyLimit &&
      money(t.totalActual * (1.0L - inputs.discount / 100.0L), t.totalDiscount) &&
      money(static_cast<long double>(t.totalDiscount) + inputs.freight, t.totalCif) &&
      money(t.totalCif * (inputs.duty / 100.0L), t.totalDuty) &&
      money(t.totalCif * (1.0L + inputs.markup / 100.0L) + t.totalDuty, t.sellingPrice) &&
      money(static_cast<long double>(t.sellingPrice) * inputs.quantity, t.extSellingPrice);
  if (!local) {
    result.totals = {};
    result.error = "The price is beyond the largest amount that can be held.";
    return result;
  }
  if (!inputs.foreign) return result;
  if (!(inputs.exchange > 0) || !std::isfinite(inputs.exchange)) {
    result.error = "The exchange rate must be a number greater than 0.";
    result.foreignRefused = true;
    return result;
  }
  xPriceTotals foreign = t;
  if (!money(t.sellingPrice / static_cast<long double>(inputs.exchange), foreign.foreignSellingPrice) ||
      !money((static_cast<long double>(t.totalCif) + t.totalDuty) / inputs.exchange,
             foreign.foreignLandedCost) ||
      !money(static_cast<long double>(foreign.foreignSellingPrice) * inputs.quantity,
             foreign.foreignExtSellingPrice)) {
    result.error = "The foreign price is beyond the largest amount that can be held.";
    result.foreignRefused = true;
    return result;
  }
  t = foreign;
  return result;
}
