#pragma once
// The trim type of each section of an item's valve travel, from the trim
// flags the valve specification page writes: what the trim design builds its
// sections as, and what a design already built must still agree with.
#include <pugixml.hpp>

#include <string>
#include <vector>

/// The trim type ("ed", "zz", "cc") of each of `sections` sections: "ed" for
/// an ED trim, then "zz" for a ZZ trim, then "cc" for a cavitation-control
/// trim or, with a combination trim, from section `combotrim` on (a later
/// rule overrides an earlier one); "" when no rule applies.
std::vector<std::string> TrimSectionTypes(bool cctrim, bool edtrim, bool zztrim, long long combotrim,
                                          int sections);
/// The same from the process's `cctrim`, `edtrim`, `zztrim` and `combotrim`.
/// Throws xError for a flag that cannot be read.
std::vector<std::string> TrimSectionTypesOf(pugi::xml_node process, int sections);
