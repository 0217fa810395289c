#pragma once
// The body's design conditions: maximum pressure, maximum and minimum
// temperature, in the item's units and in calculation units.
#include "item/uPageArgs.h"

struct rDesignConditions {
  double maxp = 0;  ///< maximum pressure, item's pressure unit
  double maxt = 0;  ///< maximum temperature, item's temperature unit
  double mint = 0;  ///< minimum temperature, item's temperature unit
};

/// From the operating conditions: the largest `p1` and `temp`, and the
/// smallest of 0 °C and every `temp` (0 °C expressed in the item's unit).
rDesignConditions DesignFromConditions(const xPageArgs& Args);

/// The item's stored `maxp`, `maxt` and `mint` once a body material has been
/// chosen (`bodymaterial` present), otherwise DesignFromConditions.
rDesignConditions ItemDesignConditions(const xPageArgs& Args);

/// Maximum pressure [kPa(a)].
double DesignPressureKPa(const xPageArgs& Args, double maxp);
/// A design temperature in K.
double DesignTemperatureK(const xPageArgs& Args, double temperature);
