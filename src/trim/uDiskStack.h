#pragma once
// The ZZ and ED disk stacks of one section: the stage profile scaled to the
// flow one passage carries when the section passes its flow coefficient.
// Areas [mm²], velocities [m/s], velocity heads [kPa], power [kW].
#include "trim/uDiskStackProfile.h"

/// Flow area [mm²] of a passage with flow coefficient `Cv` (25 Cv per in²).
double PassageArea(double Cv);

/// ZZ stack: at most 10 stages unless fewer cannot reach P2; no default count.
class xDiskStack : public xDiskStackProfile {
 public:
  explicit xDiskStack(const rDiskStackData& _DiskStackData);
  /// Runs the stages with `_DiskStackStage` (the stage power summed over the
  /// stack) and scales them to one passage. Throws as FindFirstRatio does.
  void Calculate(xDiskStackStage& _DiskStackStage);

  double TotalPowerPerPassage = 0;
  double TotalPower = 0;
  /// Disk thickness, in the unit of `Stroke`.
  double thickness = 0;
};

/// ED stack: no cap on the stage count, a default count from a first ratio of
/// 1.5, the section power from the section pressures shared in proportion to
/// the stage powers, and the flow and overall flow coefficient of the trim.
class xDiskStack_Liquid : public xDiskStackProfile {
 public:
  xDiskStack_Liquid(const rDiskStackData& _DiskStackData, xDiskStackStage& _DiskStackStage);
  void Calculate();

  double TotalPowerPerPassage = 0;
  double TotalPower = 0;
  double thickness = 0;
  /// Flow of the whole trim, in the stage model's reference flow [m³/h or Sm³/h].
  double flowrate = 0;
  /// Overall flow coefficient of the trim [Cv].
  double Cn = 0;

 private:
  xDiskStackStage& DiskStackStage;
};
