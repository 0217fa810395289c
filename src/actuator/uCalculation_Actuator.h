#pragma once
// Actuator sizing of one item: reads the actuator section of the item
// document, runs the force model of the item's fail action and writes the
// force table and the required thrust back in the user's units.
#include <pugixml.hpp>

#include <string>

#include "actuator/uLinearActuator.h"
#include "item/uPageArgs.h"

/// Inlet and outlet pressure of the governing condition, in the item's unit.
struct rGoverningPressures {
  double p1 = 0;
  double p2 = 0;
};

/// The condition with the largest p1 − p2 (the first of equals); 0 and 0
/// when no condition has a positive drop. `first` is the first `condition`.
rGoverningPressures GoverningCondition(pugi::xml_node first);

/// A force per distance in the user's units into N/mm: the ratio is inverted,
/// its denominator converted as a distance, and inverted back. 0 stays 0.
double RateToNPerMm(const xUnits& units, const std::string& forceUnit,
                    const std::string& distanceUnit, double value);
/// N/mm into the user's force per distance; the inverse of RateToNPerMm.
double RateFromNPerMm(const xUnits& units, const std::string& forceUnit,
                      const std::string& distanceUnit, double value);

/// The force model's input from the item. Sets the pressure converter's
/// atmospheric pressure from the item first, so that gauge units do not
/// depend on the item calculated before. Throws xError for a missing
/// section, an unknown unit or an unreadable number.
rActuatorData ReadActuatorData(const xPageArgs& Args);

/// The item-document names of the force table: group, row node and model row,
/// in the order they are written and shown.
struct rForceRowNode {
  const char* group;
  const char* node;
  int row;
};
inline constexpr rForceRowNode kForceRowNodes[] = {
    {"closed", "airfailure", 1}, {"closed", "opening", 2}, {"closed", "closing", 3},
    {"open", "airfailure", 6},   {"open", "opening", 4},   {"open", "closing", 5},
    {"mid", "modulating", 7}};
/// Entry node names in column order 1..6.
inline constexpr const char* kForceColumnNodes[] = {"spring", "air",  "packing",
                                                    "line",   "seat", "nett"};

class xCalculation_Actuator {
 public:
  /// Sizes the item's actuator: `actuator`/`forces` and `thrust` are written.
  void SizeActuator(const xPageArgs& Args);
};
