#include "models/IEC60534_Liquid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "models/IEC60534_8_4.h"
#include "models/IEC60534_8_4_2015.h"
#include "models/uFlowModelSupport.h"
#include "platform/uErrors.h"

namespace IEC60534_Liquid {

namespace {

constexpr const char* kPipingFactorError = "Error calculating Piping Factor.";

double Square(double v) {
  return v * v;
}

/// β = d/D, at least 0.25. A pipe narrower than the valve (β > 1) switches
/// the piping factors off.
double Beta(double Dnom, double di, bool& pf_flag) {
  double beta = Dnom / di;
  if (beta < 0.25) beta = 0.25;
  if (beta > 1) pf_flag = false;
  return beta;
}

/// C/d² of the piping factors; a fault (d = 0) is the piping factor's error.
double RelativeCapacity(double C, double Dnom) {
  const double r = C / (Dnom * Dnom);
  if (!std::isfinite(r)) throw xError(kPipingFactorError);
  return r;
}

}  // namespace

IEC_IncompressibleFlow::IEC_IncompressibleFlow(const IEC_ValveData& valve,
                                               const IEC_IncompressibleProcessData& process)
    : Valve(valve),
      Process(process),
      FlCurve(valve.FlTable, cCurveFunction_x),
      FdCurve(valve.FdTable, cCurveFunction_x),
      Characteristic(std::make_unique<xBezierCurve>(valve.Characteristic, cCurveFunction_y)) {
  // Loss coefficients of concentric reducer and expander, IEC 60534-2-1:
  // ζ1 = 0.5(1 − β1²)², ζB1 = 1 − β1⁴; ζ2 = (1 − β2²)², ζB2 = 1 − β2⁴.
  const double b1 = Beta(Valve.Dnom, Process.di1, pf_flag);
  SumZeta1 = 0.5 * Square(1 - b1 * b1) + (1 - Square(b1 * b1));
  const double b2 = Beta(Valve.Dnom, Process.di2, pf_flag);
  SumZeta = SumZeta1 + Square(1 - b2 * b2) - (1 - Square(b2 * b2));
  if (SumZeta > 1) SumZeta = 1;
}

IEC_IncompressibleFlow::IEC_IncompressibleFlow(const IEC_ValveData& valve,
                                               const IEC_IncompressibleProcessData& process,
                                               NoPipingFactors)
    : Valve(valve),
      Process(process),
      pf_flag(false),
      FlCurve(valve.FlTable, cCurveFunction_x),
      FdCurve(valve.FdTable, cCurveFunction_x) {}

double IEC_IncompressibleFlow::PipingFactor(double C) const {
  if (!pf_flag) return 1;
  const double FP = 1 / std::sqrt(1 + (SumZeta / N2) * Square(RelativeCapacity(C, Valve.Dnom)));
  if (!std::isfinite(FP)) throw xError(kPipingFactorError);
  return std::max(FP, 0.5);
}

double IEC_IncompressibleFlow::OpeningFromCv(double C) const {
  return Characteristic->Lookup(C / Valve.Cv);
}

double IEC_IncompressibleFlow::FlAtOpening(double x) const {
  return FlCurve.Lookup(x);
}

double IEC_IncompressibleFlow::FLP(double FL, double C) const {
  if (!pf_flag) return FL;
  const double factor =
      1 / std::sqrt(1 + (FL * FL / N2) * SumZeta1 * Square(RelativeCapacity(C, Valve.Dnom)));
  if (!std::isfinite(factor)) throw xError(kPipingFactorError);
  return FL * std::max(0.5, factor);
}

double IEC_IncompressibleFlow::FF() const {
  return 0.96 - 0.28 * std::sqrt(Process.Pv / Process.Pc);
}

void IEC_IncompressibleFlow::CheckProcess() const {
  const auto& P = Process;
  if (!(P.Q > 0)) throw xError("Error: the liquid flow must be positive.");
  if (!(P.rho > 0)) throw xError("Error: the liquid density must be positive.");
  if (!(P.nu >= 0)) throw xError("Error: the kinematic viscosity must not be negative.");
  if (!(P.Pc > 0) || !(P.Pv >= 0))
    throw xError(
        "Error: the vapour pressure and the critical pressure of the liquid are not valid.");
  if (!(Valve.D > 0)) throw xError("Error: the valve outlet diameter must be positive.");
}

double IEC_IncompressibleFlow::ReynoldsNumber(double Fd, double FL, double C) const {
  // Valve Reynolds number, IEC 60534-2-1:
  // Rev = N4·Fd·Q / (ν·√(C·FL)) · (FL²·C² / (N2·D⁴) + 1)^(1/4)
  const auto& P = Process;
  const double D2 = Valve.D * Valve.D;
  return (N4 * Fd * P.Q) / (P.nu * std::sqrt(C * FL)) *
         std::sqrt(std::sqrt(FL * FL * C * C / (N2 * D2 * D2) + 1));
}

void IEC_IncompressibleFlow::FlowCoefficientStep() {
  const auto& P = Process;
  const double FL1 = FlAtOpening(1.0);
  const double ff = FF();
  const double dP = P.p1 - P.p2;
  const double relativeDensity = P.rho / rho0;
  // Choked flow, IEC 60534-2-1: Δpmax = FL² (p1 − FF·pv).
  double dPchoked = FL1 * FL1 * (P.p1 - ff * P.Pv);
  double dPs = dP >= dPchoked ? dPchoked : dP;
  // Turbulent flow without fittings: C = Q/N1 · √(ρ1/ρ0 / Δp).
  double C = (P.Q / N1) * std::sqrt(relativeDensity / dPs);
  double x = OpeningFromCv(C);
  const double Fd = FdCurve.Lookup(x);
  const double FL = FlCurve.Lookup(x);
  const double Rev = ReynoldsNumber(Fd, FL, C);

  if (Rev > 10000) {
    x = 1.0;
    if (!(1.1 * Valve.Cv < C)) {
      // With attached fittings: C = Q/(N1·FP) · √(ρ1/ρ0 / Δp), choked at
      // Δp = (FLP/FP)² (p1 − FF·pv); iterate C until it changes by 1 % or less.
      double previous = 0;
      double current = C;
      int updates = 0;
      while (std::fabs(previous - current) / current > 0.01) {
        previous = current;
        const double FP = PipingFactor(previous);
        x = OpeningFromCv(previous);
        const double FLPx = FLP(FlAtOpening(x), previous);
        dPchoked = Square(FLPx / FP) * (P.p1 - ff * P.Pv);
        dPs = dP >= dPchoked ? dPchoked : dP;
        current = std::sqrt(relativeDensity / dPs) * (P.Q / N1 / FP);
        if (++updates == 51) throw xError("Error with Turbulent Cv Calculation");
      }
      x = OpeningFromCv(current);
      C = current;
    }
  } else {
    // Laminar and transitional flow, IEC 60534-2-1: raise Ci by 30 % until
    // C/FR ≤ Ci, FR from the Reynolds number of Ci = 1.3·C.
    const double CT = C;
    const double RevL = ReynoldsNumber(Fd, FL, 1.3 * CT);
    const double d2 = Valve.Dnom * Valve.Dnom;
    const bool reducedTrim = CT / d2 <= 0.016;
    double FR = 0.1;
    double Ci = CT;
    int steps = 0;
    while (CT / FR > Ci) {
      Ci = 1.3 * Ci;
      x = OpeningFromCv(Ci);
      const double r = Ci / d2;
      const double n = reducedTrim ? 1 + 127 * std::cbrt(r * r) : N2 / (r * r);
      const double FRlam = std::min(1.0, (0.026 / FL) * std::sqrt(n * RevL));
      const double FRtrans = 1 + 0.33 * std::sqrt(FL / std::sqrt(n)) * std::log10(RevL / 10000);
      FR = RevL < 10 ? FRlam : std::min(FRtrans, FRlam);
      if (++steps == 51) throw xError("Error with Laminar Cv Calculation");
    }
    C = Ci;
  }

  Cv = C;
  PercentOpen = 100 * x;
  dpchoked = dPchoked;
  dp = dP;
  Fl = FlAtOpening(x);
  xfz = Fl * Fl * Valve.FiFactor;

  if (x == 1.0) Warnings.emplace_back("Valve too small");
  if (Rev <= 10000) Warnings.emplace_back("Laminar flow");
  if (dPchoked <= dP) Warnings.emplace_back("Choked flow");
  if (P.p2 < P.Pv) Warnings.emplace_back("Flashing");
}

bool IEC_IncompressibleFlow::EditionNoise() {
  const auto& P = Process;
  if (IEC60534_8_4_2015::Flashing(P.p1, P.p2, P.Pv)) return false;
  IEC60534_8_4_2015::rHydrodynamicNoiseInputs in;
  in.m = P.Q / 3600 * P.rho;
  in.p1 = P.p1;
  in.p2 = P.p2;
  in.pv = P.Pv;
  in.rho = P.rho;
  in.c = P.c;
  in.Cv = Cv;
  in.FL = Fl;
  in.Fd = FdCurve.Lookup(PercentOpen / 100);
  in.xFz = xfz;
  in.d = Valve.Dnom;
  in.Di = P.di2;
  in.ts = (P.do2 - P.di2) / 2;
  if (!(in.ts > 0)) throw xError("Error with pipe thickness.");
  in.pipeDensity = P.PipeDensity;
  in.pipeSoundSpeed = P.PipeSoundSpeed;
  const auto r = IEC60534_8_4_2015::Predict(in);
  // Distance, attenuation and the low-noise trim apply to every band alike.
  const double shift = -IEC60534_8_4::DistanceCorrection(Valve.NoiseDistance) -
                       Valve.NoiseAttenuation - (Valve.stages == 255 ? 20 : 0);
  Noise = r.LpAe1m + shift;
  SetSpectrumBands(Spectrum, r.LA, shift);
  return true;
}

void IEC_IncompressibleFlow::NoiseStep() {
  const auto& P = Process;
  const auto& V = Valve;
  Spectrum.clear();
  if (V.NoiseMethod == IEC60534_8_4_2015::kMethodName) {
    if (!EditionNoise()) Noise = 0;  // flashing outlet: no prediction
    return;
  }
  if (V.NoiseIEC) {
    IEC60534_8_4::rHydrodynamicNoiseInputs in;
    in.p1 = P.p1;
    in.p2 = P.p2;
    in.Pv = P.Pv;
    in.Q = P.Q;
    in.dpchoked = dpchoked;
    in.xfz = xfz;
    in.EtaF = V.EtaF;
    in.di2 = P.di2;
    in.do2 = P.do2;
    in.c = P.c;
    in.rho = P.rho;
    const auto level = IEC60534_8_4::PipeNoiseLevel(in, V.DeltaLF, DeltaLFCurve_);
    if (!level) {
      Noise = 0;  // flashing outlet: no prediction
      return;
    }
    Noise = *level;
  } else {
    // Empirical method on Δp in psi and the required Cv.
    const double xF = (P.p1 - P.p2) / (P.p1 - P.Pv);
    const double dpsi = dp * 1000 * 0.00014503773773;
    const double K = xF <= 0.1 ? 10 : 10 - 43.42 * std::pow(1 + std::log10(xF), 5.4395);
    Noise = (29.6875 * xF + 4.0625) * std::log10(dpsi) + 20 * std::log10(Cv) + K + V.PipeAtten;
  }
  Noise -= IEC60534_8_4::DistanceCorrection(V.NoiseDistance);
  Noise -= V.NoiseAttenuation;
  if (V.stages == 255) Noise -= 20;
  if (!V.NoiseIEC && V.PlateAtten) Noise -= 6;
}

void IEC_IncompressibleFlow::PowerStep() {
  // Hydraulic power Q·Δp with Q = N1·Cv·√(Δp ÷ (ρ/ρ0)): the relative density
  // enters under the root, as in the two-phase liquid term. Δp in psi
  // (0.145 psi/kPa) and 2300 give kW for Cv in US units.
  kWPower = std::pow(0.145 * dp, 1.5) / std::sqrt(Process.rho / rho0) * Cv / 2300;
  pf = kWPower / Valve.kW;
}

void IEC_IncompressibleFlow::CavitationIndexStep() {
  Sigma = (Process.p1 - Process.Pv) / (Process.p1 - Process.p2);
}

void IEC_IncompressibleFlow::VelocityStep() {
  const double area = std::numbers::pi / 4 * Square(Valve.D / 1000);
  Velocity = (Process.Q / 3600) / area;
}

void IEC_IncompressibleFlow::CavitationLimitsStep() {
  dpcavitation = (Process.p1 - Process.Pv) * xfz;
  if (Process.Pv <= Process.p2 && dp >= dpcavitation)
    Warnings.emplace_back(dp >= dpchoked ? "Full Cavitation" : "Incipient Cavitation.");
}

void IEC_IncompressibleFlow::Calculate() {
  CheckProcess();
  if (!(Process.di1 > 0) || !(Process.di2 > 0))
    throw xError("Error: the pipe inside diameters must be positive.");
  if (!(Process.p1 > Process.p2))
    throw xError("Error: the inlet pressure must be above the outlet pressure.");
  if (!(Process.p1 - FF() * Process.Pv > 0))
    throw xError("Error: the inlet pressure is below the vapour pressure of the liquid.");
  Warnings.clear();
  FlowCoefficientStep();
  NoiseStep();
  PowerStep();
  CavitationIndexStep();
  VelocityStep();
  CavitationLimitsStep();
}

IECLiquid_Diffuser::IECLiquid_Diffuser(const IEC_ValveData& valve,
                                       const IEC_IncompressibleProcessData& process)
    : IEC_IncompressibleFlow(valve, process, NoPipingFactors{}) {}

double IECLiquid_Diffuser::PipingFactor(double) const {
  return 1;
}

// A plate has no travel: the constant lies beyond every curve, whose lookups
// then give 1.0.
double IECLiquid_Diffuser::OpeningFromCv(double) const {
  return 100;
}

double IECLiquid_Diffuser::FlAtOpening(double) const {
  return FlCurve.Lookup(1.0);
}

void IECLiquid_Diffuser::Calculate() {
  CheckProcess();
  if (!(Process.p2 > 0)) throw xError("Error: the outlet pressure must be positive.");
  Warnings.clear();
  const double limit = FF() * Process.Pv;
  Process.p1 = BisectInletPressure(Process.p2, Valve.Cv, [this, limit](double inlet) {
    Process.p1 = inlet;
    // No liquid passes below the vapour-pressure limit: the inlet must rise.
    if (inlet <= limit) return std::numeric_limits<double>::infinity();
    // The warnings are those of the inlet pressure found, not of every trial.
    Warnings.clear();
    FlowCoefficientStep();
    return Cv;
  });
  if (Process.p1 <= limit)
    throw xError("Error: the inlet pressure is below the vapour pressure of the liquid.");
  p1 = Process.p1;
  pr = p1 / Process.p2;
  NoiseStep();
  PowerStep();
  CavitationIndexStep();
  VelocityStep();
  CavitationLimitsStep();
}

}  // namespace IEC60534_Liquid
