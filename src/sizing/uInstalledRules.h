#pragma once
// The installed-gain rules in force: the defaults of the reference database
// (table InstalledRules, each with its source) and over them the limits an
// engineering user set for this installation, kept in the user's data
// folder beside the price list. A rule the user set shows as such, with the
// default it replaces.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sizing/uInstalledVerdict.h"

class xDBConnection;

/// One rule as the reference database and the user's file give it.
struct rInstalledRuleRow {
  std::string name;      ///< the program's key, "GainHigh"
  std::string quantity;  ///< what it limits
  std::string kind;      ///< "limit", "warning" or "setting"
  std::string source;    ///< where the default comes from
  double defaultValue = 0;
  std::optional<double> userValue;  ///< set by an engineering user
  double Value() const { return userValue.value_or(defaultValue); }
};

/// The user's rules file in `dataFolder`: installedrules.xml.
std::filesystem::path InstalledRulesFile(const std::filesystem::path& dataFolder);

/// The values the user's file sets, by rule name; empty when there is no
/// file. Throws xError naming the file when it cannot be read, is not a rules
/// file, or holds a rule the program does not know or a value that is not a
/// number.
std::map<std::string, double> LoadRuleOverrides(const std::filesystem::path& file);
/// Writes the overrides atomically; with none, the file is removed.
void SaveRuleOverrides(const std::map<std::string, double>& overrides,
                       const std::filesystem::path& file);

/// Every rule of the reference database with the user's value over it.
/// Throws xError as ReadInstalledRules and LoadRuleOverrides do.
std::vector<rInstalledRuleRow> InstalledRuleRows(const xDBConnection& db,
                                                 const std::filesystem::path& file);

/// The rules the verdict checks: the reference database's defaults with the
/// user's file in `file` over them. Throws xError as InstalledRuleRows, and
/// for limits that contradict each other (CheckInstalledRules).
rInstalledRules InstalledRulesFrom(const xDBConnection& db, const std::filesystem::path& file);
/// InstalledRulesFrom with the file of the user's data folder.
rInstalledRules InstalledRulesInForce(const xDBConnection& db);

/// Throws xError in words for a set of rules the verdict cannot use: a gain
/// limit not above 0, a low limit not below the high one or a preferred gain
/// outside them, a gain ratio below 1, travels outside 0 to 100 % or a
/// minimum-flow travel not below the maximum-flow one, an authority outside
/// 0 to 1, a positioner resolution not above 0 or above 10 % of travel.
void CheckInstalledRules(const rInstalledRules& rules);

/// Sets rule `name` (case as the program spells it, matched without case)
/// to `value` in the user's file `file`, after checking that the rules then
/// in force are usable; returns the rule's name as the program spells it.
/// Throws xError for an unknown rule or a value refused; the file is then
/// unchanged.
std::string SetInstalledRule(const xDBConnection& db, const std::filesystem::path& file,
                             const std::string& name, double value);
/// Takes rule `name` out of the user's file, or every rule when `name` is
/// empty, so the defaults hold again. Throws xError for an unknown rule, or
/// when the rules left would contradict each other; the file is then
/// unchanged. Resetting every rule never reads the file, so it mends one
/// that cannot be read.
void ResetInstalledRules(const xDBConnection& db, const std::filesystem::path& file,
                         const std::string& name);
