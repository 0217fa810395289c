#pragma once
// The verdict on an item's installed characteristic, in words: each broken
// rule is one sentence an engineer can act on, with the rules' limits read
// from the reference database.
#include <string>
#include <utility>
#include <vector>

#include "sizing/uInstalledItem.h"

class xDBConnection;

/// The limits of the verdict (defaults as the reference database holds them).
struct rInstalledRules {
  double gainLow = 0.5, gainHigh = 3.0, gainPreferred = 1.0;
  double gainRatioMax = 2.0;        ///< largest ÷ smallest gain over the conditions
  double travelAtMaxFlowMax = 80;   ///< [%]
  double travelAtMinFlowMin = 20;   ///< [%]
  double authorityMin = 0.25;       ///< below it a warning
  double positionerResolution = kDefaultPositionerResolution;  ///< [% of travel]
};

/// The rules of the table InstalledRules, the reference database's
/// defaults (InstalledRulesInForce adds the user's own limits). Throws
/// xError naming a rule the table lacks.
rInstalledRules ReadInstalledRules(const xDBConnection& db);

/// Each rule's name in the reference database and its field in `rules`.
std::vector<std::pair<const char*, double*>> InstalledRuleFields(rInstalledRules& rules);

struct rInstalledVerdict {
  std::vector<std::string> broken;    ///< one sentence per broken rule
  std::vector<std::string> warnings;  ///< one sentence per warning
  /// Fully open in its line the valve cannot pass the largest flow.
  bool tooSmall = false;
  bool Passes() const { return broken.empty(); }
};

/// Checks `item` against `rules`: whether the valve passes the largest flow
/// at all, the travel at the largest and the smallest
/// flow, the gain at every condition, the ratio of the largest to the
/// smallest gain, and the authority (a warning).
rInstalledVerdict InstalledVerdict(const rInstalledItem& item, const rInstalledRules& rules);
