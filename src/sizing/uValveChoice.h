#pragma once
// The results page's choice of the catalogue valve for an item: automatic
// sizing, or a valve size and one of the flow coefficients it is offered in,
// with the management flags each choice changes. `dorvik size` makes the same
// choice through the same functions.
#include <string>
#include <vector>

#include "item/uPageArgs.h"

class xQuery;

/// The first entry of the size list: the system chooses the valve.
inline constexpr const char* kAutoSize = "Auto Size...";

/// What the user chose on the results page.
struct rValveChoice {
  /// A `VlvSizeDisplay` of the catalogue; empty or "Auto Size...": automatic sizing.
  std::string Size;
  /// A `MaxCv` of that size as the catalogue writes it; empty: the size's largest.
  std::string MaxCv;
};

/// The flow coefficients `size` is offered in: the distinct `MaxCv` texts of
/// its catalogue rows in row order (ascending). Leaves `valves` unfiltered.
std::vector<std::string> OfferedCvs(xQuery& valves, const std::string& size);

/// A catalogue `MaxCv` text as the page lists it: converted from Cv into the
/// item's flow-coefficient unit, to 4 significant figures. Throws the
/// converter's errors.
std::string CvDisplay(const xPageArgs& args, const std::string& maxCv);

/// Makes the choice and calculates the item with the chosen valve:
/// - automatic: the phase calculation's SizeValve over the whole catalogue;
///   `valves` is left unfiltered on the chosen row;
/// - a size: the first row of that size with the chosen flow coefficient (or
///   the largest), calculated by SelectValve; `valves` is left filtered to
///   that size and coefficient, on that row.
/// Management flags (args.Management, or the item's own section when the
/// arguments carry none), as the page sets them: liquid and gas clear
/// `valvereset` and `valverecalc` and set `trimreset`, and a chosen size also
/// sets `actuatorreset`; two-phase clears the two valve flags after automatic
/// sizing only.
/// Throws xError "No valves found." when the size or coefficient is not
/// offered, an xError when automatic sizing finds no preferred valve to
/// calculate, and the calculation's errors.
void ChooseValve(const xPageArgs& args, xQuery& valves, const rValveChoice& choice);
