#include "trim/uDiskStack.h"

#include <cmath>

#include "trim/uDiskStackStage.h"

namespace {
constexpr int kZZMaxStages = 10;
constexpr double kEDDefaultRatio = 1.5;
constexpr double kMm2PerIn2 = 645.16;
constexpr double kCvPerIn2 = 25;

/// Velocity [m/s] and velocity head [kPa] of a stage passing `flow` reference units.
void StageVelocity(rStageData& s, double flow) {
  s.Area = PassageArea(s.Cv);
  s.Velocity = flow * s.Q2_mult * 1000000 / s.Area / 3600;
  s.VelocityHead = s.Rho2 * s.Velocity * s.Velocity / 2000;
}
}  // namespace

double PassageArea(double Cv) { return Cv / kCvPerIn2 * kMm2PerIn2; }

xDiskStack::xDiskStack(const rDiskStackData& _DiskStackData)
    : xDiskStackProfile(_DiskStackData, 0, kZZMaxStages) {}

void xDiskStack::Calculate(xDiskStackStage& _DiskStackStage) {
  const double S = RunStages(_DiskStackStage);
  thickness = DiskData.Stroke / DiskData.Disks;
  // The stages in series pass the reference flow with Cs; g is the flow of one
  // passage when the section passes its Cv.
  const double Cs = 1 / std::sqrt(S);
  const double f = static_cast<double>(DiskData.Disks) * DiskData.Passages;
  const double g = DiskData.Cv / f / Cs;
  TotalPowerPerPassage = StagePowerSum * g;
  TotalPower = f * TotalPowerPerPassage;
  for (rStageData& s : Stages) {
    s.Cv *= g;
    s.Power *= g;
    StageVelocity(s, g);
  }
}

xDiskStack_Liquid::xDiskStack_Liquid(const rDiskStackData& _DiskStackData,
                                     xDiskStackStage& _DiskStackStage)
    : xDiskStackProfile(_DiskStackData, kEDDefaultRatio, 0), DiskStackStage(_DiskStackStage) {}

void xDiskStack_Liquid::Calculate() {
  const double S = RunStages(DiskStackStage);
  thickness = DiskData.Stroke / DiskData.Disks;
  const double f = static_cast<double>(DiskData.Disks) * DiskData.Passages;
  const double Cs = 1 / std::sqrt(S);
  flowrate = DiskData.Cv / f / Cs;
  DiskStackStage.SetP1(DiskData.P1);
  DiskStackStage.SetP2(DiskData.P2);
  TotalPower = DiskStackStage.CalculateTotalPower(DiskData.Cv, f * flowrate);
  TotalPowerPerPassage = TotalPower / f;
  for (rStageData& s : Stages) {
    s.Cv *= flowrate;
    s.Power = TotalPowerPerPassage * s.Power / StagePowerSum;
    StageVelocity(s, flowrate);
  }
  Cn = f * Stages.back().Cv;
  flowrate *= f;
}
