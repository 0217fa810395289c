#pragma once
// The limits an engineer checks a sized valve against, judged from the
// results the item holds, so that the results page, `dorvik size` and the
// valve datasheet flag the same figures with the same words.
#include <pugixml.hpp>

#include <string>
#include <vector>

#include "reference/uConverters.h"

/// Above this opening no margin is left for a larger flow.
inline constexpr double kMaxOpeningPercent = 85;
/// Below this opening the plug works so close to its seat that it controls poorly.
inline constexpr double kMinOpeningPercent = 10;

/// Which limit a figure passes.
enum class eLimit { Noise, OpeningHigh, OpeningLow, Velocity, BodyLargerThanLine };

/// A short fixed name of the limit for machine-read output ("noise",
/// "opening-high", "opening-low", "velocity", "body-size").
const char* LimitName(eLimit limit);

/// One figure beyond its limit.
struct rLimitFlag {
  eLimit Limit;
  /// The result elements under `condition` that show the figure (a
  /// velocity and its Mach number together); empty for the valve itself.
  std::vector<std::string> Elements;
  /// What is beyond which limit, in the item's units, as a sentence.
  std::string Text;
  /// The limit alone, for a note beside the figure ("Noise above the
  /// maximum noise of 85 dBA").
  std::string Note;
};

/// The limits one condition's results pass: noise above the item's maximum
/// noise, an opening above kMaxOpeningPercent or (above 0) below
/// kMinOpeningPercent, and an outlet velocity above the phase's limit (the
/// same limits the valve selection applies). Figures not calculated ("N/A",
/// "<70", an absent element) pass. Without a velocity converter in `units`
/// a velocity in another unit than m/s is judged by the calculation's mark.
std::vector<rLimitFlag> ConditionLimitFlags(const xUnits& units, pugi::xml_node process,
                                            pugi::xml_node condition);

/// The limits of the valve itself: a body larger than its inlet line (the
/// nominal sizes compared; an item without a readable inlet line passes).
std::vector<rLimitFlag> ValveLimitFlags(pugi::xml_node process);

/// Every limit the item's results pass, one sentence a line: the valve's
/// own first, then each condition's after its label ("Condition 2 (Max): ").
std::vector<std::string> LimitLines(const xUnits& units, pugi::xml_node process);

/// True when one of `flags` shows its figure in `element`.
bool Flags(const std::vector<rLimitFlag>& flags, const std::string& element);
