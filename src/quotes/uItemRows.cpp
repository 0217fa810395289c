#include "quotes/uItemRows.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>
#include <optional>

#include "item/uItemDocument.h"

namespace {

struct PdfFlag {
  int bit;
  const char* element;
  const char* name;
};
constexpr PdfFlag kPdfFlags[] = {{PdfOption::Valve, "valve", "Valve"},
                                 {PdfOption::Actuator, "actuator", "Actuator"},
                                 {PdfOption::Trim, "trim", "Trim"},
                                 {PdfOption::SpecSheet, "specsheet", "SpecSheet"},
                                 {PdfOption::Installed, "installed", "Installed"}};

bool FlagOn(pugi::xml_node options, const char* element) {
  try {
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
  if (phase == "Two Phase") return liquid && gas ? *liquid + "/" + *gas : kUnselected;
  return "N/A";
}

std::string PdfOptionsText(pugi::xml_node item) {
  const int options = ReadPdfOptions(item);
  std::string text;
  for (const PdfFlag& flag : kPdfFlags) {
    if (!(options & flag.bit)) continue;
    if (!text.empty()) text += " | ";
    text += flag.name;
  }
  return text;
}

std::array<std::string, 7> ItemRowCells(pugi::xml_node item, int number, bool& createdProcess) {
  createdProcess = !item.child("process");
  const pugi::xml_node process = FindOrAddChild(item, "process");
  std::array<std::string, 7> cells;
  cells[0] = std::to_string(number);
  cells[1] = ReadChildText(item, "description");
  cells[2] = ReadChildText(item, "tag");
  cells[3] = ItemFluidText(process);
  const std::string type = ReadChildText(process, "vlvtype");
  cells[4] = type.empty() ? "N/A" : type;
  if (const pugi::xml_node valve = process.child("valve")) {
    const std::string size = ReadChildText(valve, "size");
    cells[5] = size.empty() ? "N/A" : size;
  }
  cells[6] = PdfOptionsText(item);
  return cells;
}

namespace {
std::string TagKey(const std::string& tag) {
  const auto first = tag.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  std::string key = tag.substr(first, tag.find_last_not_of(" \t") - first + 1);
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

std::string RowList(const std::vector<int>& rows) {
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i) {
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
