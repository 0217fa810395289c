#pragma once
// The analysis type page without its window: the kind of flow analysis, the
// number of operating conditions and the unit preferences, read from and
// written into the item document.
#include <string>
#include <vector>

#include "item/uPageArgs.h"

inline constexpr const char* kChangeAnalysisQuestion =
    "Are you sure you want to change the analysis type?  Previously entered data will be lost.";
inline constexpr const char* kRemoveConditionsQuestion =
    "These conditions already exist.  Do you want to remove them?";

/// One row of the unit preferences: the quantity, its element under
/// `process/units`, the unit names offered (the converter's table order) and
/// the unit chosen.
struct xUnitPreference {
  std::string Description;
  std::string Element;
  std::vector<std::string> Names;
  std::string Value;
};

/// What the page shows.
struct xAnalysisTypeInput {
  /// "Gas", "Liquid" or "Two Phase"; empty when no radio button is checked.
  std::string Phase;
  /// The number of conditions the item had when the page was loaded; 0 for none.
  int LoadedConditions = 0;
  /// The spin box: 1 to 9, 3 for an item without conditions.
  int Conditions = 3;
  /// Valve Co-efficient, Density, Kinematic Viscosity, Power, Velocity, Force, Distance.
  std::vector<xUnitPreference> Units;
  bool IECNoise = true;
  /// The user has agreed that conditions beyond the count may go.
  bool RemovalAgreed = false;
};

/// Fills the page from the item: the unit rows from the converters, then the
/// item's phase, condition count, units and noise switch. Creates
/// `process/conditions`, and `process/iecnoise` as "true", when missing.
/// Throws xError for a condition count that is not a whole number.
xAnalysisTypeInput LoadAnalysisType(const xPageArgs& args);

/// Writes the page into the item. Stored densities and viscosities of every
/// condition are converted into a newly chosen unit; the other units are only
/// renamed. The conditions are cut or extended to the chosen count, new ones
/// holding only the title "Condition %d". Also writes `phase` (when one is
/// chosen), `enguser` and `iecnoise`.
void SaveAnalysisType(const xPageArgs& args, const xAnalysisTypeInput& input);

/// True when the item's fluid or any of its conditions holds an entry (a
/// condition's title alone is no process data).
bool HoldsProcessData(pugi::xml_node item);

/// Asks whether the analysis type may change, when the item holds process
/// data that would be lost. On OK (or without such data) every later page is
/// dropped from the navigation, and the fluid and the conditions are removed
/// from the item; returns true. Cancel leaves the item as it is.
bool ChangeAnalysisType(const xPageArgs& args);

/// The spin box moved to `count`. Below the loaded count the user is asked
/// whether to remove conditions; No returns false. On acceptance the
/// diffuser, valve and actuator need recalculating.
bool ChangeConditionCount(const xPageArgs& args, int count, int loadedConditions);

/// Before the page writes the item: when the chosen count would remove
/// conditions the item holds (an item can hold more than the spin box shows)
/// and the user has not yet agreed, asks the remove question. Yes records the
/// agreement and returns true; No returns false and nothing may be removed.
bool ConfirmConditionCount(const xPageArgs& args, xAnalysisTypeInput& input);

/// A unit preference changed: the valve and the actuator need recalculating.
void UnitPreferenceChanged(const xPageArgs& args);

/// The process page for an analysis type; empty when none is chosen.
std::string ProcessPageFor(const std::string& phase);
