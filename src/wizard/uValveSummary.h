#pragma once
// The valve summary without its window: every datum of the item's valve that
// the calculations use, shown in the user's units, and for a bespoke valve the
// editor that writes them back into the item's `valve` section.
#include <string>
#include <vector>

#include "item/uPageArgs.h"

/// What the summary shows, in the item's units (flow coefficients in
/// `units/vc`, diameters in `units/distance`, power in `units/power`).
struct rValveSummary {
  std::string Phase;
  bool Bespoke = false;
  bool ComboTrim = false;
  std::string Model;
  std::string Size;
  /// The valve sizes of the item's pressure rating, smallest first.
  std::vector<std::string> Sizes;
  /// "Standard", "Multistage" or "%d stage".
  std::string Stages;
  std::string StdActuator;
  std::vector<std::string> Actuators;
  double Stroke = 0, SeatDia = 0, StemDia = 0, PBStemDia = 0, PBSleeveDia = 0;
  double StandardCv = 0, ComboTrimCv = 0, ActualCv = 0;
  /// Liquid only.
  double FiFactor = 0, AcousticEfficiency = 0;
  double MaxPower = 0;
  std::string CvUnit, DistanceUnit, PowerUnit;
};

/// One curve of the valve over the opening: eleven points at 0, 10 … 100 %.
struct rCurvePoints {
  std::vector<double> Open;   ///< percent open
  std::vector<double> Value;  ///< the curve's value (× 100 for the characteristic)
};

rValveSummary LoadValveSummary(const xPageArgs& args);
/// The usable flow coefficient of a valve whose standard and combination-trim
/// coefficients are `standard` and `comboTrim` (same unit): with a
/// combination trim the smaller of the two factored values, times the usable
/// percentage.
double ActualCv(const xPageArgs& args, double standard, double comboTrim);
/// The characteristic (× 100), Fl, Fd and, for gas, xt curves of the valve.
rCurvePoints ValveCurve(const xPageArgs& args, const std::string& name);
/// Writes a bespoke valve into the item (nothing for a catalogue valve). The
/// bore is the one of the chosen size at the item's own pressure rating.
/// Throws xError, writing nothing, when a flow coefficient, the seat or the
/// stem diameter is not above 0 or the size is not offered.
void WriteBespoke(const xPageArgs& args, const rValveSummary& summary);
