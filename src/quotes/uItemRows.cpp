/*
 * Turns a stored item's XML into the text of its grid row, and reads and writes its PDF option
 * bits, without recalculating anything. Small readers (FlagOn, FlagSet, StoredNumber, FluidName)
 * absorb missing or unreadable values, each with its own default, so one bad field blanks or
 * defaults its cell instead of failing the row. ItemRowCells gathers the status, fluid, valve, Cv,
 * price and PDF cells. A separate pair finds items that share a tag and words the question asked
 * before saving.
 */
#include "quotes/uItemRows.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>
#include <optional>

#include "item/uItemDocument.h"
#include "sheets/uPriceBuildUp.h"
#include "sheets/uPriceSection.h"
#include "wizard/uSizingWizard.h"

namespace {

struct PdfFlag {
  int bit;
  const char* element;
  const char* name;
};
// The order of this table fixes each flag's bit, its element in pdfoptions, and the order of names
// in PdfOptionsText.
constexpr PdfFlag kPdfFlags[] = {{PdfOption::Valve, "valve", "Valve"},
                                 {PdfOption::Actuator, "actuator", "Actuator"},
                                 {PdfOption::Trim, "trim", "Trim"},
                                 {PdfOption::SpecSheet, "specsheet", "SpecSheet"},
                                 {PdfOption::Installed, "installed", "Installed"}};

bool FlagOn(pugi::xml_node options, const char* element) {
  try {
    // Any exception while reading makes the flag off. FlagSet below treats the same failure as
    // set.
    return ReadChildBoolean(options, element);
  } catch (const std::exception&) {
    return false;
  }
}

constexpr const char* kUnselected = "Unselected";

/// `fluid/<phase>/name`, or nothing when a step of the path is missing: the
/// fluid of such an item has not been selected yet.
std::optional<std::string> FluidName(pugi::xml_node process, const char* phase) {
  const pugi::xml_node name = process.child("fluid").child(phase).child("name");
  // A name element that exists but is empty yields "", not nothing, so only a missing node counts
  // as unselected.
  if (!name) return {};
  return std::string(name.text().get());
}

}  // namespace

int ReadPdfOptions(pugi::xml_node item) {
  const pugi::xml_node options = item.child("pdfoptions");
  int bits = 0;
  if (!options) return bits;
  for (const PdfFlag& flag : kPdfFlags)
    if (FlagOn(options, flag.element)) bits |= flag.bit;
  return bits;
}

void WritePdfOptions(pugi::xml_node item, int options) {
  const pugi::xml_node pdf = FindOrAddChild(item, "pdfoptions");
  for (const PdfFlag& flag : kPdfFlags)
    WriteBoolean(FindOrAddChild(pdf, flag.element), (options & flag.bit) != 0);
}

std::string ItemFluidText(pugi::xml_node process) {
  const std::string phase = ReadChildText(process, "phase");
  if (phase.empty()) return {};
  const auto liquid = FluidName(process, "liquid");
  const auto gas = FluidName(process, "gas");
  // A liquid needs only the liquid name, so a gas name left over from another phase is ignored.
  if (phase == "Liquid") return liquid.value_or(kUnselected);
  if (phase == "Gas") {
    if (!gas) return kUnselected;
    try {
      return ReadChildBoolean(process.child("checkboxes"), "saturated") ? "Saturated " + *gas
                                                                        : *gas;
    } catch (const std::exception&) {
      return kUnselected;
    }
  }
  // Two phase needs both names: liquid "Water" and gas "Steam" give "Water/Steam".
  if (phase == "Two Phase") return liquid && gas ? *liquid + "/" + *gas : kUnselected;
  return "N/A";
}

std::string PdfOptionsText(pugi::xml_node item) {
  const int options = ReadPdfOptions(item);
  std::string text;
  for (const PdfFlag& flag : kPdfFlags) {
    // Example: options 1 | 8 = 9 give "Valve | SpecSheet".
    if (!(options & flag.bit)) continue;
    if (!text.empty()) text += " | ";
    text += flag.name;
  }
  return text;
}

namespace {
/// A management flag as the pages test it: set when missing or unreadable.
bool FlagSet(pugi::xml_node management, const char* name) {
  if (!management.child(name)) return true;
  try {
    return ReadChildBoolean(management, name);
  } catch (const std::exception&) {
    return true;
  }
}

/// A stored number, or nothing when it is missing or does not read.
std::optional<double> StoredNumber(pugi::xml_node parent, const char* name) {
  // Empty text is reported as missing before any parsing, so an empty element never reaches
  // ReadChildFloat.
  if (ReadChildText(parent, name).empty()) return {};
  try {
    return ReadChildFloat(parent, name);
  } catch (const std::exception&) {
    return {};
  }
}

pugi::xml_node GoverningCondition(pugi::xml_node process) {
  pugi::xml_node governing;
  double largest = 0;
  for (pugi::xml_node c = process.child("conditions").child("condition"); c;
       c = c.next_sibling("condition")) {
    const auto p1 = StoredNumber(c, "p1");
    const auto p2 = StoredNumber(c, "p2");
    // Because largest starts at 0, a condition with a drop of zero or less is never chosen. The
    // strict comparison keeps the earlier condition on a tie: drops of 6, 6 and 3 choose the
    // first. A condition missing p1 or p2 is passed over, and when none qualifies a null node is
    // returned.
    if (!p1 || !p2 || *p1 - *p2 <= largest) continue;
    largest = *p1 - *p2;
    governing = c;
  }
  return governing;
}
}  // namespace

xItemStatus ItemStatusOf(pugi::xml_node item) {
  const pugi::xml_node process = item.child("process");
  const pugi::xml_node management = process.child("management");
  // An unreadable incomplete flag counts as off, unlike the flags below, so only a flag that reads
  // true puts Incomplete ahead of everything else.
  if (FlagOn(management, kIncompleteFlag)) return xItemStatus::Incomplete;
  if (FlagSet(management, "valvereset") || FlagSet(management, "valverecalc"))
    return ReadChildText(process.child("valve"), "name").empty() ? xItemStatus::NotSized
                                                                 : xItemStatus::NeedsResizing;
  const bool actuator =
      FlagSet(management, "actuatorreset") || FlagSet(management, "actuatorrecalc");
  const bool sheet = FlagSet(management, "specsheetreset");
  if (actuator && sheet) return xItemStatus::ActuatorAndSpecSheetToRevisit;
  if (actuator) return xItemStatus::ActuatorToRevisit;
  if (sheet) return xItemStatus::SpecSheetToRevisit;
  return xItemStatus::Sized;
}

const char* ItemStatusText(xItemStatus status) {
  switch (status) {
    case xItemStatus::Sized:
      return "Sized";
    case xItemStatus::NotSized:
      return "Not sized";
    case xItemStatus::Incomplete:
      return "Incomplete";
    case xItemStatus::NeedsResizing:
      return "Needs resizing";
    case xItemStatus::ActuatorToRevisit:
      return "Actuator to revisit";
    case xItemStatus::SpecSheetToRevisit:
      return "Spec sheet to revisit";
    case xItemStatus::ActuatorAndSpecSheetToRevisit:
      return "Actuator and spec sheet to revisit";
  }
  return "";
}

std::string RequiredCvText(pugi::xml_node process) {
  const pugi::xml_node governing = GoverningCondition(process);
  // The vc value must read as a number before its display text is shown; otherwise the cell is
  // empty.
  if (!StoredNumber(governing, "vc")) return {};
  const std::string value = ReadChildDisplay(governing, "vc");
  const std::string unit = ReadChildText(process.child("units"), "vc");
  return unit.empty() || unit == "Cv" ? value : value + " " + unit;
}

std::string SellingPriceText(pugi::xml_node process) {
  const pugi::xml_node price = process.child("pricebuildup");
  const auto units = StoredNumber(price, "sellingprice");
  if (!units) return {};
  const std::optional<xMoney> cents = MoneyFromUnits(*units);
  // A price that MoneyFromUnits cannot turn into xMoney leaves the cell empty, just as an unpriced
  // item does.
  if (!cents) return {};
  const std::string symbol = ReadChildText(price, "localcurrency");
  return (symbol.empty() ? std::string("R") : symbol) + " " + GroupedMoney(*cents);
}

std::string OtherPriceListNote(pugi::xml_node process, const xPriceListInfo& inUse) {
  const pugi::xml_node price = process.child("pricebuildup");
  const xPriceListInfo priced = StoredPriceList(price);
  // Checking SellingPriceText keeps the note off items whose price would not be shown.
  if (!PricedByAnotherList(priced, inUse) || SellingPriceText(process).empty()) return {};
  return "Priced by the price list \"" + PriceListText(priced) + "\"; the list in use is \"" +
         PriceListText(inUse) + "\". Reprice on the price page updates it.";
}

xItemCells ItemRowCells(pugi::xml_node item, int number, bool& createdProcess) {
  // This is tested before FindOrAddChild, because afterwards process always exists.
  createdProcess = !item.child("process");
  const pugi::xml_node process = FindOrAddChild(item, "process");
  xItemCells cells;
  cells[ItemColumn::Number] = std::to_string(number);
  cells[ItemColumn::Description] = ReadChildText(item, "description");
  cells[ItemColumn::Tag] = ReadChildText(item, "tag");
  cells[ItemColumn::Status] = ItemStatusText(ItemStatusOf(item));
  cells[ItemColumn::Fluid] = ItemFluidText(process);
  const std::string type = ReadChildText(process, "vlvtype");
  cells[ItemColumn::ValveType] = type.empty() ? "N/A" : type;
  // Without a valve node the model and size cells stay empty, while a valve with no size shows
  // "N/A".
  if (const pugi::xml_node valve = process.child("valve")) {
    cells[ItemColumn::ValveModel] = ReadChildText(valve, "name");
    const std::string size = ReadChildText(valve, "size");
    cells[ItemColumn::ValveSize] = size.empty() ? "N/A" : size;
  }
  cells[ItemColumn::RequiredCv] = RequiredCvText(process);
  cells[ItemColumn::SellingPrice] = SellingPriceText(process);
  cells[ItemColumn::PdfOptions] = PdfOptionsText(item);
  return cells;
}

namespace {
std::string TagKey(const std::string& tag) {
  const auto first = tag.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  std::string key = tag.substr(first, tag.find_last_not_of(" \t") - first + 1);
  // Only spaces and tabs are trimmed: " ab-1\t" becomes "AB-1".
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

std::string RowList(const std::vector<int>& rows) {
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The last pair is joined by " and ": {2, 5, 7} gives "2, 5 and 7" and {3, 4} gives "3 and 4".
    if (i > 0) text += i + 1 == rows.size() ? " and " : ", ";
    text += std::to_string(rows[i]);
  }
  return text;
}
}  // namespace

std::vector<std::vector<int>> DuplicateTagGroups(const std::vector<std::string>& tags) {
  std::vector<std::vector<int>> groups;
  std::map<std::string, std::size_t> groupOf;
  std::map<std::string, int> firstRow;
  for (std::size_t i = 0; i < tags.size(); ++i) {
    const std::string key = TagKey(tags[i]);
    if (key.empty()) continue;
    const int row = static_cast<int>(i) + 1;
    const auto first = firstRow.find(key);
    if (first == firstRow.end()) {
      // The first row of a tag is only remembered; a group is created at its second row and takes
      // both rows.
      firstRow.emplace(key, row);
      continue;
    }
    const auto group = groupOf.find(key);
    if (group == groupOf.end()) {
      groupOf.emplace(key, groups.size());
      groups.push_back({first->second, row});
    } else {
      groups[group->second].push_back(row);
    }
  }
  // Groups are created in the order of their second row, so tags A, B, B, A make [2, 3] and then
  // [1, 4]; sorting puts [1, 4] first.
  std::sort(groups.begin(), groups.end());  // rows are unique: orders by first row
  return groups;
}

std::string DuplicateTagsQuestion(const std::vector<std::vector<int>>& groups,
                                  const std::vector<std::string>& tags) {
  std::string text = "Items share a tag:";
  for (const auto& rows : groups)
    text += "\n" + TagKey(tags[static_cast<std::size_t>(rows.front() - 1)]) + ": items " +
            RowList(rows);
  return text + "\nSave the quote anyway?";
}
