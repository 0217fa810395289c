#include "sheets/uPriceSection.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "item/uItemDocument.h"
#include "item/uPageArgs.h"
#include "item/uTrimTypes.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "platform/uProgramFolders.h"
#include "sheets/uSpecSheetPage.h"
#include "sizing/uCalculation_Phase.h"

namespace {

const char* const kResultNames[] = {"totaldefault",   "totalactual",         "totaldiscount",
                                    "totalcif",       "totalduty",           "sellingprice",
                                    "extsellingprice", "foreignsellingprice", "foreignlandedcost",
                                    "foreignextsellingprice"};

std::vector<xMoney*> ResultsOf(xPriceTotals& t) {
  return {&t.totalDefault, &t.totalActual,     &t.totalDiscount,       &t.totalCif,
          &t.totalDuty,    &t.sellingPrice,    &t.extSellingPrice,     &t.foreignSellingPrice,
          &t.foreignLandedCost, &t.foreignExtSellingPrice};
}

// Reads the stored values of a build-up, saying which ones cannot be used.
class xStoredReader {
 public:
  explicit xStoredReader(std::vector<std::string>& refusals) : refusals_(refusals) {}

  /// The number stored as `name`; nothing when absent, empty or refused.
  std::optional<double> Number(pugi::xml_node section, const char* name, const char* field) {
    const std::string text = ReadChildText(section, name);
    if (text.empty()) return std::nullopt;
    return Parse(text, std::string("The stored ") + field);
  }

  /// The number in attribute `name` of a line; nothing when absent or refused.
  std::optional<double> Attribute(pugi::xml_node item, const char* name, const char* what) {
    const pugi::xml_attribute attribute = item.attribute(name);
    if (!attribute) return std::nullopt;
    return Parse(attribute.as_string(), std::string("The stored ") + what + " of \"" +
                                            item.text().as_string() + "\"");
  }

  void Refuse(std::string message) { refusals_.push_back(std::move(message)); }

 private:
  std::optional<double> Parse(const std::string& text, const std::string& subject) {
    double value = 0;
    if (!TryTextToFloat(text, value)) {
      Refuse(subject + " \"" + text + "\" is not a number.");
      return std::nullopt;
    }
    if (!std::isfinite(value)) {
      Refuse(subject + " \"" + text + "\" is not a finite number.");
      return std::nullopt;
    }
    return value;
  }

  std::vector<std::string>& refusals_;
};

std::optional<xMoney> StoredMoney(xStoredReader& reader, std::optional<double> units,
                                  const std::string& subject) {
  if (!units) return std::nullopt;
  const std::optional<xMoney> money = MoneyFromUnits(*units);
  if (!money) reader.Refuse(subject + " is beyond the largest amount that can be held.");
  return money;
}

xPriceInputs InputsOf(pugi::xml_node section, xPriceBuildUp& price) {
  xStoredReader reader(price.refusals);
  xPriceInputs in;
  if (const std::optional<double> discount = reader.Number(section, "discount", "discount")) {
    if (*discount >= 0 && *discount <= 100)
      in.discount = *discount;
    else
      reader.Refuse("The stored discount of " + FloatToText(*discount) +
                    " % is outside 0 to 100 %.");
  }
  const std::optional<double> freight = reader.Number(section, "freight", "freight");
  in.freight = StoredMoney(reader, freight, "The stored freight of " + FloatToText(freight.value_or(0)))
                   .value_or(0);
  in.duty = reader.Number(section, "duty", "duty").value_or(0);
  in.markup = reader.Number(section, "markup", "markup").value_or(0);
  try {
    in.foreign = ReadChildBoolean(section, "foreign");
  } catch (const std::exception&) {
    reader.Refuse("The stored foreign currency switch \"" + ReadChildText(section, "foreign") +
                  "\" is neither true nor false.");
  }
  const std::optional<double> exchange = reader.Number(section, "exchange", "exchange rate");
  // A rate is only used with the foreign currency; unused, it is kept as stored.
  if (exchange && !(*exchange > 0) && in.foreign)
    reader.Refuse("The stored exchange rate of " + FloatToText(*exchange) +
                  " is not greater than 0.");
  else if (exchange)
    in.exchange = *exchange;
  if (const std::optional<double> quantity = reader.Number(section, "quantity", "quantity")) {
    // The page's quantity box holds 1 to 100 and brings a stored count into that range.
    const double kept = std::clamp(std::nearbyint(*quantity), 1.0, 100.0);
    if (kept != *quantity)
      price.warnings.push_back("The stored quantity of " + FloatToText(*quantity) +
                               " is not a whole number from 1 to 100: priced for " + FloatToText(kept) + ".");
    in.quantity = static_cast<int>(kept);
  }
  return in;
}

// The stored prices of a line: a typed Actual stands, any other follows the
// Default. Files from before the typed mark: an Actual that differs from its
// stored Default was typed.
void ApplyStoredLine(xPriceLine& line, pugi::xml_node item, xStoredReader& reader) {
  const std::string quoted = "\"" + line.description + "\"";
  const std::optional<double> units = reader.Attribute(item, "actual", "price");
  const std::optional<xMoney> storedDefault =
      StoredMoney(reader, reader.Attribute(item, "default", "list price"),
                  "The stored list price of " + quoted);
  if (!units || *units < 0) return;  // a negative Actual stands for none
  const std::optional<xMoney> actual = StoredMoney(reader, units, "The stored price of " + quoted);
  if (!actual) return;
  const pugi::xml_attribute typed = item.attribute("override");
  line.overridden = typed ? typed.as_bool() : !storedDefault || *actual != *storedDefault;
  if (!line.overridden) return;
  line.actualPrice = StoredActual(*units).value_or(*actual);
  const std::optional<xMoney> against =
      StoredMoney(reader, reader.Attribute(item, "setagainst", "list price under the price"),
                  "The stored list price under the price of " + quoted);
  line.setAgainst = against.value_or(storedDefault.value_or(line.defaultPrice));
}

// The n-th line of a description takes the n-th stored line of it, so two
// lines of the same text keep their own prices.
void ApplyStoredLines(xPriceBuildUp& price, pugi::xml_node items) {
  std::map<std::string, std::vector<pugi::xml_node>> stored;
  for (pugi::xml_node item : items.children("item")) stored[item.text().as_string()].push_back(item);
  std::map<std::string, std::size_t> seen;
  xStoredReader reader(price.refusals);
  for (xPriceLine& line : price.lines) {
    const std::vector<pugi::xml_node>& candidates = stored[line.description];
    const std::size_t n = seen[line.description]++;
    if (n < candidates.size()) ApplyStoredLine(line, candidates[n], reader);
  }
}

// The lines are priced for the valve now chosen; say so when there is none,
// or when the one chosen no longer suits the conditions.
void WarnOfTheValve(pugi::xml_node process, std::vector<std::string>& warnings) {
  const std::string size = ReadChildText(process.child("valve"), "size");
  bool resize = false;
  try {
    resize = ReadChildBoolean(process.child("management"), "valvereset");
  } catch (const std::exception&) {
    resize = true;  // a flag that cannot be read is taken as set
  }
  if (size.empty())
    warnings.push_back("No valve has been chosen yet: the lines are priced for the sheet's first size.");
  else if (resize)
    warnings.push_back("The valve needs resizing: the lines are priced for the " + size +
                       " valve chosen last.");
}

// The lines as saved, for an item that keeps the prices of another list.
void SavedLines(xPriceBuildUp& price, pugi::xml_node section) {
  xStoredReader reader(price.refusals);
  for (pugi::xml_node item : section.child("items").children("item")) {
    xPriceLine line;
    line.description = item.text().as_string();
    line.missing = item.attribute("missing").as_bool();
    const std::string quoted = "\"" + line.description + "\"";
    line.defaultPrice = StoredMoney(reader, reader.Attribute(item, "default", "list price"),
                                    "The stored list price of " + quoted)
                            .value_or(0);
    line.actualPrice = line.defaultPrice;
    ApplyStoredLine(line, item, reader);
    price.lines.push_back(std::move(line));
  }
  const auto additional = static_cast<std::size_t>(
      std::distance(section.child("additional").children("item").begin(),
                    section.child("additional").children("item").end()));
  price.additional = std::min(additional, price.lines.size());
}

// The lines the sheet gives now, priced from the list in use, with the
// additional lines and the typed prices of the section.
void BuiltLines(xPriceBuildUp& price, xPriceLines built, const xPageArgs& args, pugi::xml_node section) {
  price.priceList = price.listInUse;
  price.pricedFor = std::move(built.pricedFor);
  price.lines = std::move(built.lines);
  WarnOfTheValve(PhaseItem::Process(args), price.warnings);
  // The downstream device lines are priced for the plates the sheet shows.
  if (std::string plates = PhaseItem::PlateCount(PhaseItem::Process(args)).Notice; !plates.empty())
    price.warnings.push_back(std::move(plates));
  price.warnings.insert(price.warnings.end(), built.warnings.begin(), built.warnings.end());
  for (pugi::xml_node item : section.child("additional").children("item")) {
    price.lines.push_back({item.text().as_string(), 0, 0, false});
    ++price.additional;
  }
  ApplyStoredLines(price, section.child("items"));
}

// Whether the design is that of the trim the item has now: a change of trim
// or valve marks it for building again, and until the trim design page does
// so the trim type prices the trim.
bool DesignOfTheTrimNow(pugi::xml_node process, const std::vector<xDesignedSection>& trim) {
  try {
    if (ReadChildBoolean(process.child("management"), "trimreset")) return false;
    const std::vector<std::string> types = TrimSectionTypesOf(process, static_cast<int>(trim.size()));
    for (std::size_t i = 0; i < trim.size(); ++i)
      if (trim[i].type != types[i]) return false;
    return true;
  } catch (const std::exception&) {
    return false;  // flags that cannot be read: the design is not trusted
  }
}

}  // namespace

xSpecChoices SpecChoicesOf(pugi::xml_node specsheet) {
  xSpecChoices choices;
  for (pugi::xml_node element : specsheet.children()) {
    const std::string name = element.name();
    if (name.rfind("item", 0) != 0 || name.size() == 4) continue;
    if (!std::all_of(name.begin() + 4, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    if (name.size() > 9) continue;  // no field number is that long
    const pugi::xml_attribute chosen = element.attribute("selected");
    choices[std::stoi(name.substr(4))] = chosen ? chosen.as_string() : element.text().as_string();
  }
  return choices;
}

std::vector<xDesignedSection> DesignedTrimOf(pugi::xml_node process) {
  // A count that is not a whole number counts as none: the section is not designed.
  const auto count = [](pugi::xml_node node) {
    double value = 0;
    const std::string text = node.text().as_string();
    return TryTextToFloat(text, value) && value >= 1 && value < 1e9 && value == std::floor(value)
               ? static_cast<long long>(value)
               : 0LL;
  };
  std::vector<xDesignedSection> trim;
  int number = 0;
  for (pugi::xml_node s : process.child("trimdesign").child("sections").children("section")) {
    ++number;
    xDesignedSection section;
    section.number = number;
    section.type = s.attribute("type").as_string();
    // The stages are those the calculation gave: a count typed and never
    // calculated designs nothing yet.
    const auto rows = s.child("stagedata").children("stage");
    section.stages = std::distance(rows.begin(), rows.end());
    section.disks = count(s.child("disks"));
    section.holes = count(s.child("holes"));
    trim.push_back(section);
  }
  return DesignOfTheTrimNow(process, trim) ? trim : std::vector<xDesignedSection>{};
}

pugi::xml_node PriceSectionOf(const xPageArgs& args) {
  return FindOrAddChild(PhaseItem::Process(args), "pricebuildup");
}

std::optional<xPriceList> UserPriceList(std::vector<std::string>& warnings) {
  const std::filesystem::path file = PriceListFile(UserDataFolder());
  try {
    return LoadPriceList(file);
  } catch (const xError& error) {
    warnings.push_back(std::string("The company's price list cannot be used (") + error.what() +
                       "): the lines are priced from the sample prices.");
    return std::nullopt;
  }
}

namespace {
xPriceListInfo SamplePriceList(const xDBConnection& db) {
  return {kSamplePriceListName, "", SampleCurrency(db)};
}
}  // namespace

xPriceListInfo PriceListInUse(const xDBConnection& db) {
  try {
    if (std::optional<xPriceListInfo> info = LoadPriceListInfo(PriceListFile(UserDataFolder()))) return *info;
  } catch (const xError&) {
  }
  return SamplePriceList(db);
}

xPriceListInfo StoredPriceList(pugi::xml_node section) {
  const pugi::xml_node list = section.child("pricelist");
  return {list.attribute("name").as_string(), list.attribute("imported").as_string(),
          list.attribute("currency").as_string()};
}

xPriceBuildUp LoadPriceBuildUp(const xPageArgs& args, xPricing pricing) {
  xPriceBuildUp price;
  const pugi::xml_node section = PriceSectionOf(args);
  const std::optional<xPriceList> list = UserPriceList(price.warnings);
  price.listInUse = list ? list->info : SamplePriceList(*args.DBConnection);
  const xPriceListInfo saved = StoredPriceList(section);
  const pugi::xml_node specsheet = RefreshSpecSheet(args);
  xPriceLines built = BuildPriceLines(*args.DBConnection, SpecChoicesOf(specsheet), list ? &*list : nullptr,
                                      DesignedTrimOf(PhaseItem::Process(args)));
  const bool otherList = PricedByAnotherList(saved, price.listInUse);
  const std::string savedFor = ReadChildText(section, "pricedfor");
  const bool sameValve = savedFor.empty() || savedFor == built.pricedFor;
  if (otherList && pricing == xPricing::KeepOtherList && sameValve) {
    price.priceList = saved;
    price.pricedFor = savedFor;
    SavedLines(price, section);
  } else {
    if (otherList && pricing == xPricing::KeepOtherList)
      price.warnings.push_back("The valve or its sheet changed since the item was priced from the price list \"" +
                               PriceListText(saved) + "\": the lines are priced from \"" +
                               PriceListText(price.listInUse) + "\".");
    BuiltLines(price, std::move(built), args, section);
  }
  price.localCurrency = ReadChildText(section, "localcurrency");
  price.foreignCurrency = ReadChildText(section, "foreigncurrency");
  price.inputs = InputsOf(section, price);
  Recalculate(price, section);
  return price;
}

void Reprice(xPriceBuildUp& price, const xPageArgs& args, pugi::xml_node section) {
  SavePriceBuildUp(price, section);  // the typed prices and inputs as the page holds them
  price = LoadPriceBuildUp(args, xPricing::Reprice);
  SavePriceBuildUp(price, section);
}

std::string PriceListCaption(const xPriceBuildUp& price) {
  std::string caption = "Price list: " + PriceListText(price.priceList);
  if (price.ByAnotherList())
    caption += ", not the list in use (" + PriceListText(price.listInUse) + "): Reprice to price from it";
  return caption;
}

std::vector<std::string> PriceWarnings(const xPriceBuildUp& price) {
  std::vector<std::string> warnings = price.refusals;
  warnings.insert(warnings.end(), price.warnings.begin(), price.warnings.end());
  if (price.ByAnotherList())
    warnings.push_back("The item keeps the prices of the price list \"" + PriceListText(price.priceList) +
                       "\"; the list in use is \"" + PriceListText(price.listInUse) +
                       "\": Reprice to price it from that list.");
  for (const xPriceLine& line : price.lines)
    if (line.Stale()) warnings.push_back(StaleLineMessage(line));
  return warnings;
}

void Recalculate(xPriceBuildUp& price, pugi::xml_node section) {
  const xPriceTotals previous = price.result.totals;
  price.result = CalculatePrice(price.lines, price.inputs);
  if (price.result.foreignRefused) {
    // The foreign results keep their previous values; the local ones stand.
    price.result.totals.foreignSellingPrice = previous.foreignSellingPrice;
    price.result.totals.foreignLandedCost = previous.foreignLandedCost;
    price.result.totals.foreignExtSellingPrice = previous.foreignExtSellingPrice;
  }
  if (!price.result.error.empty() && !price.result.foreignRefused) return;
  std::vector<xMoney*> results = ResultsOf(price.result.totals);
  for (std::size_t i = 0; i < results.size(); ++i)
    WriteFloat(FindOrAddChild(section, kResultNames[i]), MoneyToUnits(*results[i]));
}

void SavePriceBuildUp(const xPriceBuildUp& price, pugi::xml_node section) {
  WriteText(FindOrAddChild(section, "localcurrency"), price.localCurrency);
  WriteText(FindOrAddChild(section, "foreigncurrency"), price.foreignCurrency);
  WriteFloat(FindOrAddChild(section, "discount"), price.inputs.discount);
  WriteFloat(FindOrAddChild(section, "freight"), MoneyToUnits(price.inputs.freight));
  WriteFloat(FindOrAddChild(section, "duty"), price.inputs.duty);
  WriteFloat(FindOrAddChild(section, "markup"), price.inputs.markup);
  WriteBoolean(FindOrAddChild(section, "foreign"), price.inputs.foreign);
  WriteFloat(FindOrAddChild(section, "exchange"), price.inputs.exchange);
  WriteText(FindOrAddChild(section, "quantity"), std::to_string(price.inputs.quantity));
  // The list that priced the lines, so a later reader can tell what stood behind them.
  // Both are written afresh, in one order, so that saving twice writes the same file.
  section.remove_child("pricelist");
  section.remove_child("pricedfor");
  pugi::xml_node list = section.append_child("pricelist");
  list.append_attribute("name") = price.priceList.name.c_str();
  if (!price.priceList.imported.empty())
    list.append_attribute("imported") = price.priceList.imported.c_str();
  list.append_attribute("currency") = price.priceList.currency.c_str();
  WriteText(section.append_child("pricedfor"), price.pricedFor);
  section.remove_child("additional");
  section.remove_child("items");
  pugi::xml_node additional = section.append_child("additional");
  pugi::xml_node items = section.append_child("items");
  for (std::size_t i = 0; i < price.lines.size(); ++i) {
    const xPriceLine& line = price.lines[i];
    if (i >= price.lines.size() - price.additional)
      additional.append_child("item").text() = line.description.c_str();
    pugi::xml_node item = items.append_child("item");
    item.text() = line.description.c_str();
    item.append_attribute("default") = FloatToText(MoneyToUnits(line.defaultPrice)).c_str();
    item.append_attribute("actual") = FloatToText(MoneyToUnits(line.actualPrice)).c_str();
    // Whether the Actual was typed, and against which list price: what keeps
    // it when the valve changes, and what marks it when the list price moves.
    item.append_attribute("override") = line.overridden ? "true" : "false";
    if (line.overridden)
      item.append_attribute("setagainst") = FloatToText(MoneyToUnits(line.setAgainst)).c_str();
    if (line.missing) item.append_attribute("missing") = "true";
  }
}
