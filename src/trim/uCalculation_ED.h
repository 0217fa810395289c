#pragma once
// The ED disk-stack calculation of one trim section: as the ZZ calculation,
// with the trim's flow and overall flow coefficient, passage widths from the
// disk thickness and the two layout ratios of the disks.
#include <vector>

#include "item/uPageArgs.h"
#include "trim/uDiskStackProfile.h"

class xCalculation_ED {
 public:
  /// Calculates section `_section` (from 1) and returns its stages in
  /// calculation units. Throws xError with the stack's refusals and "The disk
  /// thickness must be greater than 0." for a section without stroke; a
  /// refused section keeps no stage rows.
  std::vector<rStageData> CalculateDiskStack(const xPageArgs& Args, int _section);
  /// Stage heights, the outlet width ratio `ratio1` and the disk area ratio
  /// `ratio2` [%] from the stored widths, disk OD and seat diameter.
  void CalculateDiskRatios(const xPageArgs& Args, int _section);
};
