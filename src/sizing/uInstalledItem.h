#pragma once
// The installed characteristic of an item's sized valve in the line the
// item's `installed` section names; without one, in the line fitted from the
// item's own operating conditions: inlet pressure p1(Q) = a − Rup·Q² and
// outlet p2(Q) = b + Rdn·Q² by least squares, so the engineer types nothing
// more when the conditions span two or more flows. Liquids in m³/h, gases
// in mass flow, kg/h.
#include <string>
#include <vector>

#include "item/uPageArgs.h"
#include "sizing/uInstalledFlow.h"
#include "sizing/uInstalledInputs.h"

/// One condition's flow and the pressures either side of the valve.
/// Positioner resolution of the flow steps [% of travel], unless told.
inline constexpr double kDefaultPositionerResolution = 0.5;

struct rConditionPressures {
  double Q = 0;   ///< flow (m³/h for a liquid, kg/h for a gas)
  double p1 = 0;  ///< valve inlet [kPa(a)]
  double p2 = 0;  ///< valve outlet [kPa(a)]
};

/// The line fitted through the conditions and how far each one lies off it.
struct rSystemFit {
  double a = 0, Rup = 0;  ///< p1(Q) = a − Rup·Q²
  double b = 0, Rdn = 0;  ///< p2(Q) = b + Rdn·Q²
  std::vector<double> inletResidual, outletResidual;  ///< condition − fit [kPa]
};

/// Least-squares fit of both pressures over Q². Throws xError in words for
/// fewer than two different flows, and for an inlet pressure that rises or
/// an outlet pressure that falls with flow (a negative resistance): the line
/// must then be given instead, and the refusal says what to give (for a
/// `gas`, the source and sink pressures and the losses either side).
rSystemFit FitSystem(const std::vector<rConditionPressures>& conditions, bool gas = false);

/// One condition on the installed characteristic.
struct rInstalledConditionPoint {
  std::string label;    ///< "Condition 1 (Maximum flow)"
  double Q = 0;         ///< the condition's flow
  double travel = 0;    ///< installed travel at that flow [%]
  double gain = 0;      ///< installed gain there
  /// Flow change of one positioner resolution step up from that travel.
  double flowStep = 0;
  double flowStepPercent = 0;  ///< the same, in % of the condition's flow
};

/// One row of the characteriser: the travel that makes the installed flow
/// the same fraction of Qopen as the signal is of its span.
struct rCharacteriserPoint {
  double signal = 0;  ///< [%]
  double travel = 0;  ///< [%]
};

/// The line against flow: what the supply leaves for line and valve, what
/// the line losses take, and the valve drop that remains [kPa].
struct rSystemCurvePoint {
  double Q = 0;
  double supply = 0;  ///< supply less the static head (liquid), source less sink (gas)
  double losses = 0;  ///< line losses either side of the valve
  double valveDrop = 0;
};

struct rInstalledItem {
  bool gas = false;     ///< flows in kg/h; m³/h for a liquid
  bool fitted = false;  ///< the line is the fit through the conditions (`fit` holds it)
  rInstalledInputs inputs;  ///< what the line was built from
  double resolution = kDefaultPositionerResolution;  ///< positioner resolution used [% of travel]
  rSystemFit fit;
  std::vector<rConditionPressures> conditions;
  std::vector<rInstalledConditionPoint> points;
  rInstalledCurve curve;
  double gainMin = 0, gainMax = 0;  ///< over the conditions
  std::vector<rCharacteriserPoint> characteriser;  ///< signal 0, 10, … 100 %
  /// The line from no flow to beyond the larger of Qopen and the largest condition.
  std::vector<rSystemCurvePoint> systemCurve;
};

/// The 11-point characteriser table of `flow`: signal 0 to 100 % by 10.
std::vector<rCharacteriserPoint> CharacteriserTable(const xInstalledFlow& flow, double Qopen);

/// The analysis of a sized liquid or gas item in the line its `installed`
/// section holds (from the conditions without one): the conditions'
/// pressures and flows, the line, the installed curve at `travelPoints`
/// evenly spaced travels from 0 to 100 %, each condition's travel, gain and
/// flow step at the stored positioner resolution (`resolution` when none is
/// stored), the characteriser and the system curves. The valve is the item's
/// `valve` section (rated Cv, characteristic, FL or xT over travel). Throws
/// xError naming what is missing: no sized valve, a two-phase item,
/// conditions the fit refuses, a given line that leaves the valve no drop,
/// a value that cannot be read. The command line, the window and the quote
/// page all analyse an item through this function.
rInstalledItem AnalyseInstalledItem(const xPageArgs& Args, int travelPoints = 101,
                                    double resolution = kDefaultPositionerResolution);
/// Throws the xError AnalyseInstalledItem throws for an item it cannot
/// analyse in any line: two-phase, no sized valve, no conditions, a
/// condition that cannot be read.
void CheckInstalledItem(const xPageArgs& Args);
/// The same analysis in the line of `inputs` instead of the stored one.
rInstalledItem AnalyseInstalledItem(const xPageArgs& Args, const rInstalledInputs& inputs,
                                    int travelPoints = 101,
                                    double resolution = kDefaultPositionerResolution);

/// The installed flow of the item's valve in the line `fit`.
xInstalledLiquidFlow FittedLiquidFlow(const rInstalledValve& valve, const rInstalledLiquid& fluid,
                                      const rSystemFit& fit);
