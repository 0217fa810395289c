#include "trim/uDiskStackProfile.h"

#include <algorithm>
#include <cmath>

#include "platform/uErrors.h"
#include "trim/uDiskStackStage.h"

namespace {
/// Bisection halvings of the ratio interval [1, 4]: far below double precision.
constexpr int kMaxBisections = 200;
constexpr double kOutletTolerance = 0.001;  // kPa
}  // namespace

xDiskStackProfile::xDiskStackProfile(const rDiskStackData& data, double defaultRatio, int maxCap)
    : DiskData(data) {
  CalculateMinMaxStages(defaultRatio, maxCap);
  int n = DiskData.Stages;
  if (n == 0) n = DefaultStages;
  if (n > MaxStages) n = MaxStages;
  if (n < MinStages) n = MinStages;
  DiskData.Stages = StageCount = n;
  DiskData.Factor = std::clamp(DiskData.Factor, 0.0, 0.9);
}

double xDiskStackProfile::StageDrop(double p, double r) const {
  double d = p - p / r;
  if (d > DiskData.Offset) d -= (d - DiskData.Offset) * DiskData.Factor;
  return d;
}

int xDiskStackProfile::CountStages(double x) const {
  double p = DiskData.P1;
  int n = 0;
  while (n < kStageLimit) {
    ++n;
    p -= StageDrop(p, x);
    x = std::min(x * DiskData.PRIncrement, kMaxStageRatio);
    if (p < DiskData.P2) break;
  }
  return n;
}

void xDiskStackProfile::CalculateMinMaxStages(double defaultRatio, int maxCap) {
  MinStages = CountStages(kMaxStageRatio);
  MaxStages = CountStages(DiskData.PRIncrement);
  if (maxCap > 0 && MaxStages > maxCap) MaxStages = std::max(MinStages, maxCap);
  DefaultStages = defaultRatio > 0 ? CountStages(defaultRatio) : 0;
}

double xDiskStackProfile::Outlet(double r, int count) const {
  double p = DiskData.P1;
  for (int i = 0; i < count; ++i) {
    p -= StageDrop(p, r);
    r = std::min(r * DiskData.PRIncrement, kMaxStageRatio);
  }
  return p;
}

double xDiskStackProfile::FindFirstRatio() const {
  if (!(DiskData.P1 > DiskData.P2)) throw xError("P1 must be greater than P2.");
  if (DiskData.Stages < MinStages) throw xError("Too few stages.");
  if (DiskData.Stages > MaxStages) throw xError("Too many stages.");
  double lower = 1.0, upper = kMaxStageRatio;
  for (int i = 0; i < kMaxBisections; ++i) {
    const double r = std::min((lower + upper) / 2, kMaxStageRatio);
    const double outlet = Outlet(r, DiskData.Stages);
    if (outlet > DiskData.P2) {
      if (outlet - DiskData.P2 <= kOutletTolerance) return r;
      lower = r;
    } else {
      upper = r;
    }
  }
  throw xError("No first stage ratio reaches P2.");
}

double xDiskStackProfile::RunStages(xDiskStackStage& stage) {
  double r = FindFirstRatio();
  double p = DiskData.P1;
  double S = 0;
  StagePowerSum = 0;
  Stages.assign(StageCount, rStageData{});
  for (int i = 0; i < StageCount; ++i) {
    rStageData& s = Stages[i];
    s.Stage = i + 1;
    s.P1 = p;
    s.P2 = p - StageDrop(p, r);
    s.Ratio = s.P1 / s.P2;
    s.DP = s.P1 - s.P2;
    stage.SetP1(s.P1);
    stage.SetP2(s.P2);
    stage.Calculate();
    s.Cv = stage.Cv;
    s.Power = stage.kWPower;
    s.Q2_mult = stage.Q2_mult;
    s.Rho2 = stage.Rho2;
    StagePowerSum += s.Power;
    S += 1 / (s.Cv * s.Cv);
    r = std::min(r * DiskData.PRIncrement, kMaxStageRatio);
    p = s.P2;
  }
  return S;
}
