#pragma once
// The pressure profile of one disk-stack section: the section drop shared
// over its stages so that the stage pressure ratios grow geometrically from a
// first ratio, each stage's drop eased above an offset. The ZZ and ED stacks
// build on it. Pressures [kPa(a)], drops [kPa], power [kW].
#include <vector>

class xDiskStackStage;

struct rDiskStackData {
  int Section = 1;
  double P1 = 0;
  double P2 = 0;
  /// Requested stage count; 0 asks for the stack's default.
  int Stages = 0;
  /// Growth of the stage ratio from one stage to the next (1 + percent ÷ 100).
  double PRIncrement = 1.05;
  /// Stage drop [kPa] above which the drop is eased.
  double Offset = 3000;
  /// Share of the drop above `Offset` that is removed.
  double Factor = 0.6;
  int Disks = 1;
  /// Flow passages per disk.
  int Passages = 1;
  /// Flow coefficient the whole section passes [Cv].
  double Cv = 0;
  /// Stroke covered by the section (the item's distance unit).
  double Stroke = 0;
};

struct rStageData {
  int Stage = 0;
  double Ratio = 0, P1 = 0, P2 = 0, DP = 0, Cv = 0, Power = 0, VelocityHead = 0, Velocity = 0,
         Area = 0, Q2_mult = 1, Rho2 = 0;
};

/// Highest pressure ratio of one stage.
inline constexpr double kMaxStageRatio = 4.0;
/// Most stages a section can be given.
inline constexpr int kStageLimit = 20;

class xDiskStackProfile {
 public:
  /// Copies the data, finds the stage limits with the factor as given, then
  /// settles the stage count (0 takes `DefaultStages`, then the count is
  /// clamped to the limits) and clamps the factor into [0, 0.9].
  /// `defaultRatio` > 0 gives the default count reached from that first ratio;
  /// `maxCap` > 0 lowers the maximum to it (never below the minimum).
  xDiskStackProfile(const rDiskStackData& data, double defaultRatio, int maxCap);
  virtual ~xDiskStackProfile() = default;

  /// Stage drop [kPa] for the inlet `p` [kPa(a)] and the ratio `r`.
  double StageDrop(double p, double r) const;
  /// Stages (1 to 20) that the first ratio `x` needs to bring P1 below P2.
  int CountStages(double x) const;
  /// The first stage ratio whose stages end above P2 and within 0.001 kPa of
  /// it. Throws xError "P1 must be greater than P2.", "Too few stages.",
  /// "Too many stages.", or "No first stage ratio reaches P2." when the
  /// stages cannot bring the pressure down to P2.
  double FindFirstRatio() const;
  /// Runs the stages for the reference flow of `stage`: fills `Stages` with
  /// pressures, ratios, drops, unit-flow Cv and power, Q2_mult and Rho2.
  /// Returns Σ 1 ÷ Cv².
  double RunStages(xDiskStackStage& stage);

  int MinStages = 0, MaxStages = 0, DefaultStages = 0, StageCount = 0;
  rDiskStackData DiskData;
  std::vector<rStageData> Stages;
  /// Sum of the unit-flow stage powers [kW].
  double StagePowerSum = 0;

 private:
  /// Outlet after `count` stages from P1 with the first ratio `r`.
  double Outlet(double r, int count) const;
  void CalculateMinMaxStages(double defaultRatio, int maxCap);
};
