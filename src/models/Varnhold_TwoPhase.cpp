#include "models/Varnhold_TwoPhase.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "models/uFlowModelSupport.h"
#include "platform/uErrors.h"

namespace Varnhold_TwoPhase {
namespace {

constexpr double kRGas = 8.314;  // kJ/(kmol·K), densities
constexpr double kR = 8314.0;    // J/(kmol·K), speed of sound
constexpr double kPi = std::numbers::pi;
constexpr double kFLxT = 1.7689;  // 1.33², the method's factor on FL² for the gas
constexpr int kMaxPasses = 100;
constexpr double kOpeningTolerance = 5e-4;

constexpr const char* kCvError = "Error with Two Phase Cv Calculation.";

}  // namespace

VH_TwoPhaseFlow::VH_TwoPhaseFlow(const IEC_ValveData& valve, const VH_TwoPhaseProcessData& process)
    : Valve(valve),
      Process(process),
      FlCurve(Valve.FlTable, cCurveFunction_x),
      Characteristic(std::make_unique<xBezierCurve>(Valve.Characteristic, cCurveFunction_y)) {}

VH_TwoPhaseFlow::VH_TwoPhaseFlow(const IEC_ValveData& valve, const VH_TwoPhaseProcessData& process,
                                 DiffuserCurves)
    : Valve(valve), Process(process), FlCurve(Valve.FlTable, cCurveFunction_x) {}

void VH_TwoPhaseFlow::Calculate() {
  Warnings.clear();
  CheckDuty(false);
  FlowCoefficientStep();
  // The two-phase model predicts no noise: `Noise` stays 0.
  CalculatePower();
  CalculateVelocity();
  CheckResults();
}

double VH_TwoPhaseFlow::XtAtOpening(double x) const {
  if (!XtCurve) throw xError("Error: the two-phase model has no xT curve.");
  return XtCurve->Lookup(x);
}

double VH_TwoPhaseFlow::FlAtOpening(double x) const {
  return FlCurve.Lookup(x);
}

double VH_TwoPhaseFlow::OpeningFromCv(double C) const {
  return Characteristic->Lookup(C / Valve.Cv);
}

void VH_TwoPhaseFlow::FlowCoefficientStep() {
  const auto& P = Process;
  const double W = P.Wl + P.Wg;
  X = P.Wg / W;
  dp = P.p1 - P.p2;
  const double FF = 0.96 - 0.28 * std::sqrt(P.Pvl / P.Pcl);  // liquid critical pressure ratio
  const double FFPv = FF * P.Pvl;
  const double Fgamma = P.gamma / 1.4;
  const double vl = 1 / P.rhol;                        // m³/kg
  const double vg = kRGas * P.Z * P.T / (P.M * P.p1);  // m³/kg at the inlet

  // Damped iteration on the opening: FL at the mean of the last two openings.
  double x = 1.0, w = 0.0, C = 0.0;
  int passes = 0;
  while (std::fabs(w - x) > kOpeningTolerance) {
    if (passes == kMaxPasses) throw xError(kCvError);
    w = (x + w) / 2;
    const double FL = FlAtOpening(w);
    const double FL2 = FL * FL;
    dpchokedliquid = FL2 * (P.p1 - FFPv);
    const double dpl = std::min(dp, dpchokedliquid);
    dpchokedgas = 0.47 * kFLxT * FL2 * std::sqrt(Fgamma) * P.p1;
    const double dpg = std::min(dp, dpchokedgas);
    const double r = 1 - dpg / (kFLxT * FL2 * P.p1);
    const double E = r > 0 ? std::pow(r, -0.65 / std::pow(Fgamma, 0.92)) : 0.0;
    C = 0.368 * W * std::sqrt(X * E * E * vg / dpg + (1 - X) * vl / dpl);
    x = OpeningFromCv(C);
    ++passes;
  }
  Cv = C;
  PercentOpen = 100 * x;
  if (x == 1.0) Warnings.emplace_back("Valve too small");
  if (dp >= dpchokedgas) Warnings.emplace_back("Choked gas flow");
  if (dp >= dpchokedliquid) Warnings.emplace_back("Choked liquid flow");
  if (P.p2 < P.Pvl) Warnings.emplace_back("Flashing");
}

void VH_TwoPhaseFlow::CalculatePower() {
  const auto& P = Process;
  const double g = P.gamma;
  kWPowerl = 0.00027760869565217393 * P.Wl / P.rhol * (P.p1 - P.p2) / std::sqrt(P.rhol / 999);
  const double rhog1 = P.p1 * P.M / (P.Z * kR / 1000 * P.T);
  kWPowerg =
      (1 - std::pow(P.p2 / P.p1, (g - 1) / g)) * (g / (g - 1)) * (P.p1 / rhog1) * P.Wg / 3600;
  kWPower = kWPowerl + kWPowerg;
  pf = kWPower / Valve.kW;
}

void VH_TwoPhaseFlow::CalculateVelocity() {
  const auto& P = Process;
  const double rhog2 = P.M * P.p2 / (kRGas * P.T);  // outlet gas density, ideal gas
  // The gas runs faster than the liquid by the velocity ratio S.
  const double S = std::sqrt(X * P.rhol / rhog2 + 1 - X);
  const double Qg = P.Wg / rhog2;  // m³/h
  const double Ql = P.Wl / P.rhol;
  const double alpha = Qg / (Qg + Ql);
  const double A = kPi / 4 * (Valve.D / 1000) * (Valve.D / 1000);
  const double Ag = A * alpha / (alpha + (1 - alpha) * S);
  const double Al = A - Ag;
  // A phase without flow has no area and no velocity.
  Velocityg = Qg > 0 ? Qg / (Ag * 3600) : 0.0;
  Velocityl = Ql > 0 ? Ql / (Al * 3600) : 0.0;
  VelocityMach = Velocityg / std::sqrt(P.gamma * kR * P.T / P.M);
}

void VH_TwoPhaseFlow::CheckDuty(bool inletFound) const {
  const auto& P = Process;
  if (P.Wl < 0 || P.Wg < 0 || !(P.Wl + P.Wg > 0))
    throw xError("Error: the liquid and gas flows must not be negative, and not both zero.");
  CheckPressures(P.p1, P.p2, inletFound);
  // A plate has no allowed power; its power factor is not worked out.
  if (!inletFound && !(Valve.kW > 0))
    throw xError("Error: the valve's allowed power must be positive.");
}

void VH_TwoPhaseFlow::CheckResults() const {
  CheckFiniteResults({{"pressure drop ratio (X)", X},
                      {"pressure drop", dp},
                      {"choked pressure drop of the liquid", dpchokedliquid},
                      {"choked pressure drop of the gas", dpchokedgas},
                      {"flow coefficient", Cv},
                      {"valve opening", PercentOpen},
                      {"liquid power", kWPowerl},
                      {"gas power", kWPowerg},
                      {"power", kWPower},
                      {"power factor", pf},
                      {"liquid velocity", Velocityl},
                      {"gas velocity", Velocityg},
                      {"gas Mach number", VelocityMach}},
                     "Error: the two-phase calculation gives no finite %s; check the valve and "
                     "process data.");
}

VHTwoPhase_Diffuser::VHTwoPhase_Diffuser(const IEC_ValveData& valve,
                                         const VH_TwoPhaseProcessData& process)
    : VH_TwoPhaseFlow(valve, process, DiffuserCurves{}) {}

void VHTwoPhase_Diffuser::Calculate() {
  Warnings.clear();
  CheckDuty(true);
  p1 = BisectInletPressure(Process.p2, Valve.Cv, [this](double inlet) {
    Process.p1 = inlet;
    // The warnings are those of the inlet pressure found, not of every trial.
    Warnings.clear();
    FlowCoefficientStep();
    return Cv;
  });
  pr = p1 / Process.p2;
  CheckResults();
}

}  // namespace Varnhold_TwoPhase
