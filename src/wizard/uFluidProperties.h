#pragma once
// The fluid property dialogs without their windows: the constants the user
// may change, the checks before they are taken, and the property tables of
// the reference fluid as points for the charts.
#include <string>
#include <utility>
#include <vector>

#include "wizard/uProcessPage.h"

class xConverter;
class xTemperatureConverter;

/// The dialog's "General" grid.
struct xFluidConstants {
  std::string name;
  double critt = 0;  ///< in the page's temperature unit
  double critp = 0;  ///< in the page's pressure unit
  double gamma = 0;  ///< gas only
  double mw = 0;     ///< gas only
};

/// One chart of the dialog: the axis titles and the points in the shown units.
struct xPropertyChart {
  std::string tab;
  std::string xTitle;
  std::string yTitle;
  std::vector<std::pair<double, double>> points;
};

inline constexpr const char* kFluidNameMissing = "Enter a name for the fluid.";
inline constexpr const char* kFluidNameTaken =
    "%s is the name of another reference fluid.  Choose another name.";
inline constexpr const char* kCriticalTemperatureAboveZero =
    "Critical temperature must be greater than absolute zero.";
inline constexpr const char* kCriticalPressureAboveZero =
    "Critical pressure must be greater than absolute zero.";

/// The constants shown when the dialog opens.
xFluidConstants FluidConstants(const xFluidChoice& fluid);

/// What keeps "Ok" from taking the constants, or "" when they are sound: an
/// empty name, the name of a reference fluid other than the fluid's base (the
/// page would then build that fluid's model), a critical temperature at or
/// below absolute zero or a critical pressure at or below absolute zero.
std::string CheckFluidConstants(const xFluidChoice& fluid, const xFluidConstants& constants,
                                const std::string& tempUnit, const std::string& pressUnit,
                                const xUnits& units);

/// The record "Ok" gives the page: the constants, marked modified.
xFluidRecord ModifiedFluid(const xFluidChoice& fluid, const xFluidConstants& constants);

/// Points of a curve text "T\value\..." (T in K, "." as decimal point, as the
/// fluid models read it): T converted into `tempUnit`, the value by
/// `converter` from `fromUnit` into `toUnit` (no conversion without a
/// converter). Throws "Malformed curve." when the text ends inside a pair.
std::vector<std::pair<double, double>> PlotTable(const std::string& text, xTemperatureConverter& temp,
                                                 const std::string& tempUnit, xConverter* converter,
                                                 const std::string& fromUnit, const std::string& toUnit);

/// The liquid dialog's charts (density, vapour pressure, dynamic viscosity,
/// speed of sound) from the reference row named `base`.
std::vector<xPropertyChart> LiquidCharts(const xPageArgs& args, const std::string& base,
                                         const std::string& pressUnit, const std::string& tempUnit);
/// The gas dialog's charts (vapour pressure, dynamic viscosity); a constant
/// property is a level line from 0 K to 1000 K.
std::vector<xPropertyChart> GasCharts(const xPageArgs& args, const std::string& base,
                                      const std::string& pressUnit, const std::string& tempUnit);
