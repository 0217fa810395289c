#pragma once
// The characteristic editor without its window: an inherent characteristic
// made of straight sections between up to three turning points, the part of
// a combination trim served by cavitation control, the usable share of the
// catalogue flow coefficient, and the factors derived from the sections.
#include <string>
#include <vector>

#include "item/uPageArgs.h"

inline constexpr const char* kNoCharacteristicData = "Error finding characteristic data.";
inline constexpr const char* kBadTurningPoints =
    "The turning points must lie between 0 and 100 and rise from left to right: "
    "%Open and %Cv must each be larger than at the point before.";

/// A turning point in percent of full opening and of the rated flow coefficient.
struct rTurningPoint {
  double Open = 0;
  double Cv = 0;
};

struct xCharEditState {
  /// Turning points in row order; (0, 0) and (100, 100) are implied.
  std::vector<rTurningPoint> Points;
  /// Usable percentage of the catalogue's maximum flow coefficient, 10 to 100.
  double PercentCv = 100;
  /// Cavitation control from the first turning point on (always with CC2).
  bool CC1 = false;
  /// Cavitation control from the second turning point on.
  bool CC2 = false;

  int Sections() const { return static_cast<int>(Points.size()) + 1; }
};

/// Reads `process`: the turning points of `valvechar`, `combotrim` (2 checks
/// both boxes, 3 the second only, missing reads as 1: none) and `percentcv`
/// (100 when missing). Throws "Error finding characteristic data." without
/// `valvechar`, and the curve errors for a malformed one.
xCharEditState LoadCharEdit(const xPageArgs& Args);

/// Checking the first box checks the second; unchecking the second unchecks the first.
void SetCC1(xCharEditState& state, bool checked);
void SetCC2(xCharEditState& state, bool checked);

/// Stores a typed usable percentage, held to 10…100.
void SetPercentCv(xCharEditState& state, double value);

/// Moves turning point `row` (from 0) to `startOpen` + dOpen, `startCv` + dCv
/// [%], both in 0.1 % steps, held inside 0…100 and between its neighbours.
void DragTurningPoint(xCharEditState& state, int row, double startOpen, double startCv,
                      double dOpen, double dCv);

/// Empty when every section rises with a finite slope, else kBadTurningPoints.
std::string CheckCharEdit(const xCharEditState& state);

/// The curve text of the straight sections ("." as separator).
std::string CharEditCurve(const xCharEditState& state);

/// The first section served by cavitation control (2 or 3), 0 for none.
int CharEditComboTrim(const xCharEditState& state);

/// `factorcv` and `factorcc`: 1 ÷ the steepest slope of the sections served
/// by the standard trim and by the cavitation-control trim (1 where there is none).
struct rCharFactors {
  double factorcv = 1;
  double factorcc = 1;
};
rCharFactors CharEditFactors(const xCharEditState& state);

/// Writes `valvechar`, `percentcv`, `combotrim`, `factorcv` and `factorcc`
/// and marks the results and the trim design stale. Throws xError
/// kBadTurningPoints, writing nothing, for sections that do not rise.
void SaveCharEdit(const xPageArgs& Args, const xCharEditState& state);
