#pragma once
// The results page's choice of the catalogue valve for an item: automatic
// sizing, or a valve size and one of the flow coefficients it is offered in,
// with the management flags each choice changes. `dorvik size` makes the same
// choice through the same functions.
#include <string>
#include <vector>

#include "item/uPageArgs.h"

class xPageManagement;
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

/// What the later stages depend on of the item's valve, taken before it is
/// calculated anew.
struct rValveBefore {
  /// The valve's data as one text (the flow coefficient in the item's unit
  /// left out: it follows `maxcv` and the unit).
  std::string Valve;
  /// The process had changed since the valve was chosen (`valvereset`).
  bool Reset = true;
};
rValveBefore ValveBefore(pugi::xml_node process, const xPageManagement& management);

/// A liquid or gas valve has been calculated: clears `valvereset` and
/// `valverecalc`, and sets `trimreset` (and `actuatorreset` when
/// `actuatorToo`, a size the user picked) only when there is something to
/// redo: the valve differs from `before`, or the process had changed. The same
/// valve for the same conditions keeps the user's trim and actuator.
void MarkValveCalculated(xPageManagement& management, pugi::xml_node process,
                         const rValveBefore& before, bool actuatorToo);

/// Makes the choice and calculates the item with the chosen valve:
/// - automatic: the phase calculation's SizeValve over the whole catalogue;
///   `valves` is left unfiltered on the chosen row;
/// - a size: the first row of that size with the chosen flow coefficient (or
///   the largest), calculated by SelectValve; `valves` is left filtered to
///   that size and coefficient, on that row.
/// Management flags (args.Management, or the item's own section when the
/// arguments carry none), as the page sets them: liquid and gas as
/// MarkValveCalculated, the actuator too for a size the user picked;
/// two-phase clears the two valve flags after automatic sizing only.
/// Throws xError "No valves found." when the size or coefficient is not
/// offered, an xError when automatic sizing finds no preferred valve to
/// calculate, and the calculation's errors.
void ChooseValve(const xPageArgs& args, xQuery& valves, const rValveChoice& choice);
