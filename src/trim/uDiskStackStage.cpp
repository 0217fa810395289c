#include "trim/uDiskStackStage.h"

#include <cmath>

namespace {
constexpr double N1 = 0.0865;     // Cv, m³/h, kPa
constexpr double kRhoWater = 999;  // kg/m³, reference of the relative density
constexpr double kR = 8.314;       // kJ/(kmol·K)
constexpr double kStandardP = 101.325;  // kPa(a)
constexpr double kStandardT = 288.15;   // K
}  // namespace

double StageGasDensity(double p, double T, double Z, double M) { return p * M / (Z * kR * T); }

double StageStandardDensity(double M) { return StageGasDensity(kStandardP, kStandardT, 1, M); }

void xDiskStackStage::Calculate() {
  CalculateCv();
  CalculatePower();
  CalculateNoise();
}

xLiquid_DiskStack::xLiquid_DiskStack(const rEDLiquidData& _EDProcessData)
    : Process(_EDProcessData) {
  Q2_mult = 1;
  Rho = Rho2 = Process.rho;
  unitflow = Process.unitflow;
}

void xLiquid_DiskStack::CalculateCv() {
  // IEC 60534-2-1 eq. (1), turbulent, FP = 1.
  Cv = Process.Q / N1 * std::sqrt((Process.rho / kRhoWater) / (Process.p1 - Process.p2));
}

double xLiquid_DiskStack::CalculateTotalPower(double cv, double) const {
  // Hydraulic power from the drop in psi; with the stage Cv it is Q·Δp/3600.
  const double dpPsi = (Process.p1 - Process.p2) * 14.5 / 100;
  return std::pow(dpPsi, 1.5) / std::sqrt(Process.rho / kRhoWater) * cv / 2300;
}

xGas_DiskStack::xGas_DiskStack(const rEDGasData& _EDGasData) : Process(_EDGasData) {
  unitflow = Process.unitflow;
  Rho = StageStandardDensity(Process.M);
}

void xGas_DiskStack::SetP2(double value) {
  Process.p2 = value;
  Rho2 = StageGasDensity(Process.p2, Process.T, Process.Z, Process.M);
  Q2_mult = StageStandardDensity(Process.M) / Rho2;
}

void xGas_DiskStack::CalculateCv() {
  // IEC 60534-2-1 eq. (9) in standard volume flow, Fγ = γ/1.4, xT = 1.
  const double x = (Process.p1 - Process.p2) / Process.p1;
  const double Y = 1 - x / (3 * (Process.gamma / 1.4) * 1.0);
  Cv = Process.Q / (22.5 * Process.p1 * Y) *
       std::sqrt(Process.M * Process.T * Process.Z / x);
}

double xGas_DiskStack::CalculateTotalPower(double, double q) const {
  const double rho1 = StageGasDensity(Process.p1, Process.T, Process.Z, Process.M);
  const double e = (Process.gamma - 1) / Process.gamma;
  const double massFlow = StageStandardDensity(Process.M) * q / 3600;  // kg/s
  return (1 - std::pow(Process.p2 / Process.p1, e)) * Process.gamma / (Process.gamma - 1) *
         Process.p1 / rho1 * massFlow;
}
