#include "sheets/uPriceBuildUp.h"

#include <cmath>
#include <set>

#include "platform/uNumberFormat.h"
#include "reference/uDatabase.h"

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
  std::string fileField;
  xValue value;
  bool lookup = false;
  std::string display;
};

// The priced rows of the chosen options of the fields on (or off) the
// downstream devices tab, in the order of the option table.
std::vector<xOptionRow> PricedRows(const xDBConnection& db, const xSpecChoices& choices,
                                   bool downstream) {
  xQuery fields(db,
                std::string("select distinct Spec_Fields.ID, Spec_Fields.Number from Spec_Fields, "
                            "Spec_Options, Spec_Pages where Spec_Fields.ID=Spec_Options.FieldID and "
                            "Spec_Options.FileField<>'<none>' and Spec_Options.PageID=Spec_Pages.ID "
                            "and Spec_Pages.Display") +
                    (downstream ? "=" : "<>") + "'Downstream Devices' order by Spec_Fields.ID ;");
  fields.Open();
  std::vector<xOptionRow> rows;
  for (; !fields.Eof(); fields.Next()) {
    const auto chosen = choices.find(static_cast<int>(fields.FieldByName("Number").AsInteger()));
    if (chosen == choices.end()) continue;
    xQuery options(db,
                   "select * from Spec_Options where FieldID=? and Item=? and "
                   "FileField<>'<none>' order by ID ;");
    options.Parameters = {fields.FieldByName("ID"), xValue(chosen->second)};
    options.Open();
    for (; !options.Eof(); options.Next()) {
      rows.push_back({options.FieldByName("FileField").AsString(), options.FieldByName("Value"),
                      options.FieldByName("Lookup").AsBoolean(),
                      options.FieldByName("Display").AsString()});
    }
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
  std::string sql = "select * from " + table + " where";
  xQuery q(db);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string column = Lower(keys[i]->fileField);
    if (!known.count(column)) {
      result.problem = "the price list has no column \"" + keys[i]->fileField + "\"";
      return result;
    }
    std::string quoted;
    for (char c : column) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    sql += (i == 0 ? " \"" : " and \"") + quoted + "\"=?";
    q.Parameters.push_back(xValue(KeyText(keys[i]->value)));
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

void AddLines(const xDBConnection& db, const std::string& table, const std::vector<xOptionRow>& rows,
              xPriceLines& out) {
  std::vector<const xOptionRow*> keys;
  for (const xOptionRow& row : rows) {
    if (row.lookup) keys.push_back(&row);
  }
  const bool hasPriceRow = keys.size() < rows.size();
  if (!hasPriceRow) return;
  const xPriceRow priceRow = SelectPriceRow(db, table, keys);
  for (const xOptionRow& row : rows) {
    if (row.lookup) continue;
    xPriceLine line;
    line.description = row.display;
    const auto column = priceRow.columns.find(Lower(row.fileField));
    std::optional<xMoney> price;
    if (column != priceRow.columns.end() && column->second.IsNumber()) {
      double multiplier = 0;
      if (row.value.IsNumber()) {
        multiplier = row.value.AsFloat();
      } else if (!TryTextToFloat(row.value.AsString(), multiplier)) {
        multiplier = NAN;
      }
      price = CentsOf(static_cast<long double>(multiplier) * column->second.AsFloat() * 100.0L);
    }
    if (price) {
      line.defaultPrice = line.actualPrice = *price;
    } else {
      line.missing = true;
      const std::string why = !priceRow.problem.empty() ? priceRow.problem
                              : column == priceRow.columns.end()
                                  ? "the price list has no column \"" + row.fileField + "\""
                                  : "its price is not a number";
      out.warnings.push_back("No price for \"" + row.display + "\": " + why + ".");
    }
    out.lines.push_back(line);
  }
}

}  // namespace

std::optional<xMoney> MoneyFromUnits(double units) {
  return CentsOf(static_cast<long double>(units) * 100.0L);
}

double MoneyToUnits(xMoney cents) { return static_cast<double>(cents) / 100.0; }

xPriceLines BuildPriceLines(const xDBConnection& db, const xSpecChoices& choices) {
  xPriceLines out;
  AddLines(db, "Spec_Prices", PricedRows(db, choices, false), out);
  const std::vector<xOptionRow> downstream = PricedRows(db, choices, true);
  std::size_t keys = 0;
  for (const xOptionRow& row : downstream) keys += row.lookup ? 1 : 0;
  // A downstream device is priced by its plate material and the size of its one plate.
  if (keys == 2) AddLines(db, "Spec_DiffuserPrices", downstream, out);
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
