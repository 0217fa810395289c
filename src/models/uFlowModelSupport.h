#pragma once
// Pieces shared by the gas and two-phase flow models: the bisection that
// finds the inlet pressure of a restriction plate, the pressures a duty must
// have, and the check that every result is a number before anybody reads it.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "platform/uErrors.h"

/// The highest outlet pressure [kPa abs] a restriction is calculated for:
/// 1000 MPa, far above any valve's rating.
inline constexpr double kMaxOutletPressure = 1e6;

/// The inlet pressure [kPa abs] at which a restriction of rated Cv `ratedCv`
/// passes the flow, by bisection between p2 and 1000 × p2 until the bracket
/// is below 0.1 kPa (or, at pressures where doubles are coarser than that,
/// below a few units of their last digit). `requiredCv(p1)` runs the flow
/// coefficient step at the inlet pressure p1 and returns the Cv it needs; a
/// required Cv at or above the rated one moves the lower end up. Returns the
/// last p1 tried. Throws xError for an outlet pressure above
/// kMaxOutletPressure.
template <typename RequiredCv>
double BisectInletPressure(double p2, double ratedCv, RequiredCv requiredCv) {
  if (p2 > kMaxOutletPressure)
    throw xError("Error: the outlet pressure is above 1000 MPa; no restriction is sized there.");
  // Halving 1000 × p2 down to its last digits takes about 60 steps.
  constexpr int kMaxSteps = 200;
  double lo = p2, hi = 1000 * p2, p1 = p2;
  for (int step = 0; step < kMaxSteps; ++step) {
    p1 = (lo + hi) / 2;
    if (requiredCv(p1) >= ratedCv) {
      lo = p1;
    } else {
      hi = p1;
    }
    if (hi - lo < std::max(0.1, 1e-13 * hi)) break;
  }
  return p1;
}

/// Throws xError for an outlet pressure [kPa abs] that is not positive and,
/// unless the inlet pressure is still to be found, for an inlet pressure not
/// above it: logarithms and roots of the pressure drop are undefined there.
inline void CheckPressures(double p1, double p2, bool inletFound) {
  if (!(p2 > 0)) throw xError("Error: the outlet pressure must be positive.");
  if (!inletFound && !(p1 > p2))
    throw xError("Error: the inlet pressure must be above the outlet pressure.");
}

/// Throws xError with `pattern` (one "%s", the name) for the first result
/// that is not a finite number.
inline void CheckFiniteResults(std::initializer_list<std::pair<const char*, double>> results,
                               const char* pattern) {
  for (const auto& [name, value] : results)
    if (!std::isfinite(value)) throw xError(FormatMessage(pattern, name));
}
