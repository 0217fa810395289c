#pragma once
// The other valves an engineer could quote instead of the chosen one: every
// Cv and trim choice of the catalogue in the chosen body size and in the next
// smaller body, each analysed in the same fitted line, best first.
#include <string>
#include <vector>

#include "item/uPageArgs.h"
#include "sizing/uInstalledVerdict.h"

struct rInstalledAlternative {
  std::string name, size;  ///< catalogue name and size text
  double Cv = 0;           ///< usable rated Cv
  std::string maxCv;       ///< the catalogue's `MaxCv` text, as the valve choice names it
  int recNo = 0;           ///< row of the item's catalogue query
  bool chosen = false;     ///< the item's own valve
  rInstalledVerdict verdict;
  double gainMin = 0, gainMax = 0;
  double travelAtMaxFlow = 0, travelAtMinFlow = 0;  ///< [%]
  /// Σ |ln(gain ÷ preferred gain)| over the conditions: 0 for a gain of
  /// exactly the preferred one everywhere.
  double spread = 0;
  std::string refusal;  ///< why it could not be analysed; empty when it was
};

/// The alternatives of a sized liquid or gas item, each in the item's line,
/// best first: analysed before refused, fewer broken rules first, then the
/// smaller spread of the gains about the preferred one. The item itself is not changed. Throws xError
/// when the item's valve is not among the rows its specification allows.
std::vector<rInstalledAlternative> InstalledAlternatives(const xPageArgs& Args,
                                                         const rInstalledRules& rules);
