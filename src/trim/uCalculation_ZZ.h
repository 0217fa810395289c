#pragma once
// The ZZ disk-stack calculation of one trim section: reads the section's
// inputs from the item, runs the stack and writes its stages, totals, graph
// and stage heights back into the section in the item's units.
#include <vector>

#include "item/uPageArgs.h"
#include "trim/uDiskStackProfile.h"

class xCalculation_ZZ {
 public:
  /// Calculates section `_section` (from 1) and returns its stages in
  /// calculation units (kPa(a), kPa, Cv, kW, m/s, mm²). Throws xError with
  /// the stack's refusals; a refused section keeps no stage rows.
  std::vector<rStageData> CalculateDiskStack(const xPageArgs& Args, int _section);
  /// Stage heights from the stored areas and widths.
  void CalculateDiskRatios(const xPageArgs& Args, int _section);
};
