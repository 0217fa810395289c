/*
 * Stores a user's values for the installed-gain rules as an XML file of rule elements, each with a
 * name and a value under an installedrules root, and lays them over the defaults read from the
 * reference database. Rule names are matched against InstalledRuleFields without regard to case
 * and are always stored as the program spells them, so the exact-key lookup in Overlaid finds
 * them. SetInstalledRule and ResetInstalledRules load the file, change the map, check the combined
 * rules, and only then save, so a refused change never reaches the file. Saving an empty map
 * deletes the file.
 */
#include "sizing/uInstalledRules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <system_error>

#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "platform/uProgramFolders.h"
#include "platform/uXmlFile.h"
#include "reference/uDatabase.h"

namespace {

constexpr const char* kRoot = "installedrules";

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

/// The rule's name as the program spells it, matched without case; empty
/// when the program has no such rule.
std::string KnownRule(const std::string& name) {
  // This rules object exists only so InstalledRuleFields can supply the list of names. Its values
  // are never read.
  rInstalledRules rules;
  for (const auto& [known, field] : InstalledRuleFields(rules))
    if (Lower(known) == Lower(name)) return known;
  return {};
}

std::string UnknownRule(const std::string& name) {
  rInstalledRules rules;
  std::string names;
  for (const auto& [known, field] : InstalledRuleFields(rules))
    names += (names.empty() ? "" : ", ") + std::string(known);
  return "There is no installed-gain rule \"" + name + "\"; the rules are " + names + ".";
}

// The rules arrive by value and are changed through the field pointers that point into that copy.
// Override keys must match a name exactly, so a differently cased key would be ignored.
rInstalledRules Overlaid(rInstalledRules rules, const std::map<std::string, double>& overrides) {
  for (const auto& [name, field] : InstalledRuleFields(rules)) {
    const auto found = overrides.find(name);
    if (found != overrides.end()) *field = found->second;
  }
  return rules;
}

std::string N(double value) { return FloatToTextC(value); }

}  // namespace

std::filesystem::path InstalledRulesFile(const std::filesystem::path& dataFolder) {
  return dataFolder / "installedrules.xml";
}

std::map<std::string, double> LoadRuleOverrides(const std::filesystem::path& file) {
  std::error_code error;
  // A missing file counts as no overrides. exists also returns false when it cannot check, because
  // the error code is taken and not thrown.
  if (!std::filesystem::exists(file, error)) return {};
  pugi::xml_document doc;
  LoadXmlFileOrThrow(file, doc);
  const pugi::xml_node root = doc.child(kRoot);
  if (!root) throw xError("Not an installed-gain rules file: " + file.string());
  std::map<std::string, double> overrides;
  for (const pugi::xml_node rule : root.children("rule")) {
    const std::string written = rule.attribute("name").as_string();
    const std::string name = KnownRule(written);
    if (name.empty()) throw xError(file.string() + ": " + UnknownRule(written));
    double value = NAN;
    // A value TextToFloat throws on stays NaN, so an unreadable value and a non-finite value both
    // end in the same refusal below.
    try {
      value = TextToFloat(rule.attribute("value").as_string(), '.');
    } catch (const xError&) {
    }
    if (!std::isfinite(value))
      throw xError(file.string() + ": the rule " + name + " holds \"" +
                   rule.attribute("value").as_string() + "\", not a number.");
    // If the file names a rule twice, the later element wins.
    overrides[name] = value;
  }
  return overrides;
}

void SaveRuleOverrides(const std::map<std::string, double>& overrides,
                       const std::filesystem::path& file) {
  if (overrides.empty()) {
    std::error_code error;
    // remove reports no error when the file is already absent, so resetting twice does not fail.
    std::filesystem::remove(file, error);
    if (error) throw xError("The rules file " + file.string() + " could not be removed: " + error.message());
    return;
  }
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child(kRoot);
  // The map is ordered by name, so the file lists its rules alphabetically whatever order they
  // were set in.
  for (const auto& [name, value] : overrides) {
    pugi::xml_node rule = root.append_child("rule");
    rule.append_attribute("name") = name.c_str();
    rule.append_attribute("value") = N(value).c_str();
  }
  std::filesystem::create_directories(file.parent_path());
  SaveXmlFile(doc, file);
}

std::vector<rInstalledRuleRow> InstalledRuleRows(const xDBConnection& db,
                                                 const std::filesystem::path& file) {
  const rInstalledRules defaults = ReadInstalledRules(db);
  const std::map<std::string, double> overrides = LoadRuleOverrides(file);
  xQuery query(db, "select Name, Quantity, Value, Kind, Source from InstalledRules ;");
  query.Open();
  std::vector<rInstalledRuleRow> rows;
  // defaultValue is read through the field pointers, so they must point into this copy of the
  // defaults and not into a temporary.
  rInstalledRules rules = defaults;
  for (const auto& [name, field] : InstalledRuleFields(rules)) {
    query.Locate("Name", {xValue(std::string(name))});  // found: ReadInstalledRules checked
    rInstalledRuleRow row{name, query.FieldByName("Quantity").AsString(),
                          query.FieldByName("Kind").AsString(),
                          query.FieldByName("Source").AsString(), *field, std::nullopt};
    if (const auto found = overrides.find(name); found != overrides.end())
      row.userValue = found->second;
    rows.push_back(row);
  }
  return rows;
}

void CheckInstalledRules(const rInstalledRules& r) {
  const auto refuse = [](const std::string& why) {
    throw xError("The installed-gain rules cannot be used: " + why + ".");
  };
  // Every test is written as a negation so that a NaN rule fails it and is refused.
  if (!(r.gainLow > 0)) refuse("the low gain limit GainLow must be above 0");
  if (!(r.gainLow < r.gainHigh))
    refuse("the low gain limit GainLow (" + N(r.gainLow) + ") must be below GainHigh (" +
           N(r.gainHigh) + ")");
  if (!(r.gainPreferred >= r.gainLow && r.gainPreferred <= r.gainHigh))
    refuse("the preferred gain GainPreferred (" + N(r.gainPreferred) +
           ") must lie from GainLow to GainHigh");
  if (!(r.gainRatioMax >= 1)) refuse("the gain ratio GainRatioMax must be at least 1");
  // Each travel is checked for range first, so the comparison between them below only reports
  // travels that are each valid.
  for (const auto& [name, travel] : {std::pair{"TravelAtMaxFlowMax", r.travelAtMaxFlowMax},
                                     {"TravelAtMinFlowMin", r.travelAtMinFlowMin}})
    if (!(travel >= 0 && travel <= 100))
      refuse(std::string("the travel ") + name + " must lie from 0 to 100 %");
  if (!(r.travelAtMinFlowMin < r.travelAtMaxFlowMax))
    refuse("the travel at minimum flow TravelAtMinFlowMin (" + N(r.travelAtMinFlowMin) +
           " %) must be below TravelAtMaxFlowMax (" + N(r.travelAtMaxFlowMax) + " %)");
  if (!(r.authorityMin >= 0 && r.authorityMin <= 1))
    refuse("the authority AuthorityMin must lie from 0 to 1");
  if (!(r.positionerResolution > 0 && r.positionerResolution <= 10))
    refuse("the positioner resolution PositionerResolution must be above 0 and at most 10 % of "
           "travel");
}

rInstalledRules InstalledRulesFrom(const xDBConnection& db, const std::filesystem::path& file) {
  const rInstalledRules rules = Overlaid(ReadInstalledRules(db), LoadRuleOverrides(file));
  try {
    CheckInstalledRules(rules);
  } catch (const xError& error) {
    // The file's path is added to the message because the defaults alone cannot contradict each
    // other unless the database does.
    throw xError(std::string(error.what()) + " Set the rule again or reset it (" + file.string() +
                 ").");
  }
  return rules;
}

rInstalledRules InstalledRulesInForce(const xDBConnection& db) {
  return InstalledRulesFrom(db, InstalledRulesFile(UserDataFolder()));
}

std::string SetInstalledRule(const xDBConnection& db, const std::filesystem::path& file,
                             const std::string& name, double value) {
  const std::string known = KnownRule(name);
  if (known.empty()) throw xError(UnknownRule(name));
  if (!std::isfinite(value)) throw xError("The value of " + known + " must be a number.");
  // The new value is checked together with every other stored override and the defaults before
  // anything is saved.
  std::map<std::string, double> overrides = LoadRuleOverrides(file);
  overrides[known] = value;
  CheckInstalledRules(Overlaid(ReadInstalledRules(db), overrides));
  SaveRuleOverrides(overrides, file);
  return known;
}

void ResetInstalledRules(const xDBConnection& db, const std::filesystem::path& file,
                         const std::string& name) {
  // An empty name removes the file without loading or checking it, which is how a file that cannot
  // be parsed gets cleared.
  if (name.empty()) {
    SaveRuleOverrides({}, file);
    return;
  }
  const std::string known = KnownRule(name);
  if (known.empty()) throw xError(UnknownRule(name));
  std::map<std::string, double> overrides = LoadRuleOverrides(file);
  overrides.erase(known);
  CheckInstalledRules(Overlaid(ReadInstalledRules(db), overrides));
  SaveRuleOverrides(overrides, file);
}
