#include "models/IEC60534_Gas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "models/IEC60534_8_3_2010.h"
#include "models/uFlowModelSupport.h"
#include "platform/uErrors.h"

namespace IEC60534_Gas {
namespace {

// Numerical constants of IEC 60534-2-1 and -8-3 for Cv, mm, kPa, m³/h.
constexpr double N2 = 0.00214;  // piping factor FP and Reynolds number [mm]
constexpr double N4 = 0.076;    // Reynolds number [m³/h, m²/s]
constexpr double N5 = 0.00241;  // xTP [mm]
constexpr double N9 = 22.5;     // standard volume flow at 15 °C [m³/h, kPa, K]
constexpr double N14 = 0.0046;  // jet diameter [m]
constexpr double N32 = 127.0;   // n of a reduced trim [mm]

constexpr double kStandardPressure = 101.325;    // kPa
constexpr double kStandardTemperature = 288.15;  // K
constexpr double kPsiPerPa = 0.00014503773773;
constexpr double kPi = std::numbers::pi;

constexpr int kMaxTurbulentUpdates = 100;
constexpr int kMaxLaminarSteps = 10;

constexpr const char* kTurbulentError = "Error with Turbulent Cv Calculation";
constexpr const char* kLaminarError = "Error with Laminar Cv Calculation";
constexpr const char* kPipingError = "Error calculating Piping Factor.";

/// Noise at a distance from the pipe: 0 dB at 1 m, 5 at 2 m, 7.8 at 3 m, 10
/// at 4 m, clamped outside.
const xInterpolateCurve& DistanceCurve() {
  static const xInterpolateCurve curve("1\\0\\2\\5\\3\\7.8\\4\\10\\", cCurveFunction_x);
  return curve;
}

/// Diameter ratio d ÷ D of a reducer, at least 0.25; a pipe smaller than the
/// valve switches the piping factors off.
double Beta(double Dnom, double D, bool& pf_flag) {
  const double beta = std::max(Dnom / D, 0.25);
  if (beta > 1) pf_flag = false;
  return beta;
}

/// Standard density ρs [kg/m³] at 101.325 kPa and 288.15 K.
double StandardDensity(const IEC_CompressibleProcessData& p) {
  return kStandardPressure * p.M / (R / 1000 * kStandardTemperature);
}

/// Inlet density ρ1 [kg/m³].
double InletDensity(const IEC_CompressibleProcessData& p) {
  return p.p1 * p.M / (p.Z * R / 1000 * p.T);
}

}  // namespace

IEC_CompressibleFlow::IEC_CompressibleFlow(const IEC_ValveData& valve,
                                           const IEC_CompressibleProcessData& process)
    : Valve(valve),
      Process(process),
      XtCurve(Valve.xtTable, cCurveFunction_x),
      Characteristic(std::make_unique<xBezierCurve>(Valve.Characteristic, cCurveFunction_y)),
      FlCurve(Valve.FlTable, cCurveFunction_x),
      FdCurve(Valve.FdTable, cCurveFunction_x),
      dLwGCurve(Valve.dLwGTable, cCurveFunction_x) {
  MultiStage = Valve.stages >= 1 && Valve.stages <= 5;
  // Loss coefficients of the inlet reducer and outlet expander
  // (IEC 60534-2-1: ζ1 + ζB1 and ζ1 + ζ2 + ζB1 − ζB2).
  const double beta1 = Beta(Valve.Dnom, Process.D1, pf_flag);
  const double beta2 = Beta(Valve.Dnom, Process.D2, pf_flag);
  const double b1 = beta1 * beta1, b2 = beta2 * beta2;
  SumZeta1 = 0.5 * (1 - b1) * (1 - b1) + (1 - b1 * b1);
  SumZeta = SumZeta1 + (1 - b2) * (1 - b2) - (1 - b2 * b2);
}

IEC_CompressibleFlow::IEC_CompressibleFlow(const IEC_ValveData& valve,
                                           const IEC_CompressibleProcessData& process,
                                           DiffuserCurves)
    : Valve(valve),
      Process(process),
      pf_flag(false),
      XtCurve(Valve.xtTable, cCurveFunction_x),
      FlCurve(Valve.FlTable, cCurveFunction_x),
      FdCurve(Valve.FdTable, cCurveFunction_x),
      dLwGCurve("0\\0\\1\\0\\", cCurveFunction_x) {}

void IEC_CompressibleFlow::Calculate() {
  Warnings.clear();
  CheckDuty(false);
  FlowCoefficientStep();
  CalculateNoise();
  CalculatePower();
  CheckResults();
}

double IEC_CompressibleFlow::PipingFactor(double C) const {
  if (!pf_flag) return 1.0;
  // FP = 1 ÷ √(1 + Σζ ÷ N2 × (C ÷ d²)²), IEC 60534-2-1 eq. for FP
  const double r = C / (Valve.Dnom * Valve.Dnom);
  const double radicand = 1 + SumZeta / N2 * r * r;
  if (!std::isfinite(radicand) || radicand <= 0) throw xError(kPipingError);
  return std::max(1 / std::sqrt(radicand), 0.1);
}

double IEC_CompressibleFlow::OpeningFromCv(double C) const {
  return Characteristic->Lookup(C / Valve.Cv);
}

double IEC_CompressibleFlow::XtAtOpening(double x) const {
  return XtCurve.Lookup(x);
}

IEC_CompressibleFlow::Expansion IEC_CompressibleFlow::ExpansionFactor(double x, double Fgamma,
                                                                      double xTx) const {
  Expansion e{};
  const double xChoked = Fgamma * xTx;
  if (x < xChoked) {
    e.xs = x;
    e.Y = 1 - x / (3 * xChoked);  // IEC 60534-2-1 eq. (12)
  } else {
    e.xs = xChoked;  // choked flow: x_sizing = Fγ xT
    e.Y = 0.667;
  }
  if (MultiStage) {
    // Multi-stage expansion factor with reheat between stages: stage
    // interaction factor K1 and reheat factor K2; one stage gives eq. (12).
    const int n = Valve.stages;
    e.Y = (std::pow(e.xs, std::sqrt(n - 1.0)) * K2[n] / Fgamma + 1) *
          (1 - (1 - std::pow(1 - K1[n] * e.xs / xTx, 1.0 / n)) / (1.212 * Fgamma));
  }
  return e;
}

double IEC_CompressibleFlow::xTP(double C, double FP, double xT) const {
  if (!pf_flag) return xT;
  // xTP = xT ÷ FP² ÷ (1 + xT ζi ÷ N5 × (C ÷ d²)²), IEC 60534-2-1 eq. for xTP
  const double r = C / (Valve.Dnom * Valve.Dnom);
  const double ratio = (1 / (FP * FP)) / (1 + xT * SumZeta1 / N5 * r * r);
  return xT * std::max(ratio, 0.1);
}

double IEC_CompressibleFlow::Reynolds(double C, double Fd, double FL) const {
  // Rev = N4 Fd Q ÷ (ν √(C FL)) × (FL² C² ÷ (N2 D⁴) + 1)^¼, IEC 60534-2-1 eq. (23)
  const double D2 = Valve.D * Valve.D;
  return N4 * Fd * Process.Q / (Process.nu * std::sqrt(C * FL)) *
         std::sqrt(std::sqrt(FL * FL * C * C / (N2 * D2 * D2) + 1));
}

void IEC_CompressibleFlow::FlowCoefficientStep() {
  const auto& P = Process;
  const double Fgamma = P.gamma / 1.4;
  const double xT1 = XtAtOpening(1.0);
  dp = P.p1 - P.p2;
  const double x = dp / P.p1;
  const double MTZ = P.M * P.T * P.Z;

  // Turbulent flow without fittings: C = Q ÷ (N9 p1 Y) × √(M T Z ÷ x_sizing)
  Expansion e = ExpansionFactor(x, Fgamma, xT1);
  double C = std::sqrt(MTZ / e.xs) * P.Q / (N9 * P.p1 * e.Y);
  double opening = OpeningFromCv(C);
  const double Fd = FdCurve.Lookup(opening);
  const double FL = FlCurve.Lookup(opening);
  const double Rev = Reynolds(C, Fd, FL);
  double xTx = xT1;

  if (Rev > 10000 || MultiStage) {
    // Attached fittings: FP and xTP at the previous iterate until C settles
    // within 1 %. A required Cv well above the rated one is left as it is.
    opening = 1.0;
    if (!(1.1 * Valve.Cv < C)) {
      double previous = 0, current = C;
      int updates = 0;
      while (std::fabs(previous - current) / current > 0.01) {
        previous = current;
        const double FP = PipingFactor(previous);
        opening = OpeningFromCv(previous);
        xTx = xTP(previous, FP, XtAtOpening(opening));
        e = ExpansionFactor(x, Fgamma, xTx);
        current = std::sqrt(MTZ / e.xs) * P.Q / (N9 * FP * P.p1 * e.Y);
        if (++updates > kMaxTurbulentUpdates) throw xError(kTurbulentError);
      }
      C = current;
    }
  } else {
    // Laminar and transitional flow, IEC 60534-2-1 Annex A: raise C by 1.3
    // until the Reynolds number factor FR lets C ÷ FR fall below it.
    const double CT = C;
    const double RevI = Reynolds(1.3 * CT, Fd, FL);
    const double d2 = Valve.Dnom * Valve.Dnom;
    const bool reducedTrim = CT / d2 <= 0.016;
    double FR = 0.1, Ci = CT;
    int steps = 0;
    while (CT / FR > Ci) {
      Ci *= 1.3;
      opening = OpeningFromCv(Ci);
      const double FLi = FlCurve.Lookup(opening);
      const double r = Ci / d2;
      const double n = reducedTrim ? 1 + N32 * std::cbrt(r * r) : N2 / (r * r);   // (A.8b), (A.8a)
      const double FRlaminar = std::min(0.026 / FLi * std::sqrt(n * RevI), 1.0);  // (A.6)
      const double FRtransitional =
          1 + 0.33 * std::sqrt(FLi / std::sqrt(n)) * std::log10(RevI / 10000);  // (A.7)
      FR = RevI < 10 ? FRlaminar : std::min(FRtransitional, FRlaminar);
      if (++steps > kMaxLaminarSteps) throw xError(kLaminarError);
    }
    C = Ci;
  }

  Cv = C;
  PercentOpen = 100 * opening;
  dpchoked = Fgamma * xTx * P.p1;  // choked at x ≥ Fγ xTP, IEC 60534-2-1 eq. (10)
  xt = XtAtOpening(opening);
  if (opening == 1.0) Warnings.emplace_back("Valve too small.");
  if (Rev <= 10000) Warnings.emplace_back("Laminar flow.");
  if (dp >= dpchoked) Warnings.emplace_back("Choked flow.");
}

void IEC_CompressibleFlow::CalculateNoise() {
  Spectrum.clear();
  if (Valve.NoiseMethod == IEC60534_8_3_2010::kMethodName) {
    // The edition sets every noise result the older methods would; of their
    // working only the outlet velocity is still wanted.
    OutletVelocityStep();
    CalculateEditionNoise();
  } else if (Valve.NoiseIEC) {
    CalculateIECNoise();
  } else {
    CalculateEmpiricalNoise();
  }
}

void IEC_CompressibleFlow::OutletVelocityStep() {
  const auto& P = Process;
  const double m = P.Q * StandardDensity(P) / 3600;  // mass flow [kg/s]
  const double rho2 = InletDensity(P) * P.p2 / P.p1;
  const double c2 = std::sqrt(P.gamma * R * P.T / P.M);
  const double Dport = Valve.D / 1000;
  Mach = 4 * m / (kPi * Dport * Dport * rho2 * c2);
  Velocity = Mach * c2;
}

double IEC_CompressibleFlow::TrimNoiseCorrection() const {
  if (Valve.stages >= 2 && Valve.stages <= 5) return dLwGCurve.Lookup(dp / Process.p1);
  if (Valve.stages == 255) return -30;
  return 0;
}

void IEC_CompressibleFlow::CalculateEditionNoise() {
  const auto& P = Process;
  const double opening = PercentOpen / 100;
  IEC60534_8_3_2010::rAerodynamicNoiseInputs in;
  in.m = P.Q * StandardDensity(P) / 3600;
  in.p1 = P.p1;
  in.p2 = P.p2;
  in.T1 = P.T;
  in.gamma = P.gamma;
  in.M = P.M;
  in.Z = P.Z;
  in.Cv = Cv;
  in.FL = FlCurve.Lookup(opening);
  in.Fd = FdCurve.Lookup(opening);
  in.d = Valve.D;
  in.Di = P.D2;
  in.ts = P.tp2;
  in.pa = P.pa;
  in.pipeSoundSpeed = P.PipeSoundSpeed;
  in.pipeDensity = P.PipeDensity;
  in.lowNoiseTrim = Valve.stages != 0;  // drilled, multi-stage and special trims
  const auto r = IEC60534_8_3_2010::Predict(in);
  regime = r.regime;
  eta = r.eta;
  Wa = r.Wa;
  fp = r.fp;
  Lpi = r.Lpi;
  TL = r.TLp;
  // Distance, attenuation and trim corrections apply to every band alike.
  const double shift = -DistanceCurve().Lookup(Valve.NoiseDistance) - Valve.NoiseAttenuation +
                       TrimNoiseCorrection();
  Noise = r.LpAe1m + shift;
  SetSpectrumBands(Spectrum, r.LA, shift);
}

void IEC_CompressibleFlow::CalculateIECNoise() {
  const auto& P = Process;
  const double g = P.gamma;
  const double gm1g = (g - 1) / g;
  const double opening = PercentOpen / 100;
  const double FL = FlCurve.Lookup(opening);
  const double Fd = FdCurve.Lookup(opening);
  const double FL2 = FL * FL;
  const double pvc = std::max(P.p1 - (P.p1 - P.p2) / FL2, 0.0);

  // Trim corrections: a drilled single stage narrows the jets; multi-stage
  // and low-noise trims correct the level at the end.
  double FLj = FL;
  const double dLs = TrimNoiseCorrection();
  if (Valve.stages == 1) FLj = std::max(0.9 - 0.06 * Valve.ldratio, 0.66);

  const double rhos = StandardDensity(P);
  const double rho1 = InletDensity(P);
  const double m = P.Q * rhos / 3600;  // mass flow [kg/s]

  // Regime boundaries, IEC 60534-8-3: vena contracta pressure at critical
  // flow pvcc, outlet pressure at critical flow p2C, at the break point p2B
  // and at the start of constant acoustic efficiency p2CE.
  const double pvcc = P.p1 * std::pow(2 / (g + 1), g / (g - 1));
  const double p2C = P.p1 - FL2 * (P.p1 - pvcc);
  const double alpha = pvcc / p2C;
  const double p2B = P.p1 / alpha * std::pow(1 / g, g / (g - 1));
  const double p2CE = P.p1 / (22 * alpha);
  if (P.p2 >= p2C) {
    regime = 1;
  } else if (P.p2 >= pvcc) {
    regime = 2;
  } else if (P.p2 >= p2B) {
    regime = 3;
  } else if (P.p2 >= p2CE) {
    regime = 4;
  } else {
    regime = 5;
  }

  const double Dj = N14 * Fd * std::sqrt(Cv * FLj);  // jet diameter [m]
  if (regime == 1) {
    // Subsonic vena contracta.
    const double ratio = std::pow(pvc / P.p1, gm1g);
    const double Uvc = std::sqrt(2 * g / (g - 1) * (1 - ratio) * P.p1 * 1000 / rho1);
    const double cvc = std::sqrt(g * R * P.T * ratio / P.M);
    const double Mvc = Uvc / cvc;
    eta = 1e-4 * std::pow(Mvc, 3.6);
    Wa = eta * m * Uvc * Uvc / 2 * FL2;
    fp = 0.2 * Uvc / Dj;
  } else {
    // Sonic vena contracta: stream power at sonic velocity, jet Mach number.
    const double cvcc = std::sqrt(g * R * (2 * P.T / (g + 1)) / P.M);
    const double Wm = m * cvcc * cvcc / 2;
    if (regime <= 3) {
      const double Mj = std::sqrt((std::pow(P.p1 / (alpha * P.p2), gm1g) - 1) * 2 / (g - 1));
      eta = 1e-4 * std::pow(Mj, 6.6 * FL2);
      Wa = regime == 2 ? eta * Wm * (P.p1 - P.p2) / (P.p1 - pvcc) : eta * Wm;
      fp = 0.2 * Mj * cvcc / Dj;
    } else {
      // Regime V holds the jet Mach number at its value for p1 ÷ p2 = 22 α.
      const double Mj = regime == 4
                            ? std::sqrt((std::pow(P.p1 / (alpha * P.p2), gm1g) - 1) * 2 / (g - 1))
                            : std::sqrt((std::pow(22.0, gm1g) - 1) * 2 / (g - 1));
      eta = 1e-4 * (Mj * Mj / 2) * std::pow(std::numbers::sqrt2, 6.6 * FL2);
      Wa = eta * Wm;
      fp = 0.35 * cvcc / (1.25 * Dj * std::sqrt(Mj * Mj - 1));
    }
  }

  // Outlet pipe: internal level, transmission loss of the wall, velocity term.
  const double rho2 = rho1 * P.p2 / P.p1;
  const double c2 = std::sqrt(g * R * P.T / P.M);
  const double Di = P.D2 / 1000;  // m
  Lpi = 10 * std::log10(8e8 * Wa * rho2 * c2 / (Di * Di));
  const double fr = 5000 / (kPi * Di);  // ring frequency
  const double fo = fr / 4 * (c2 / 343);
  double dLf;
  if (fp < fo) {
    dLf = 20 * std::log10(fo / fp) + 13 * std::log10(fo / fr);
  } else if (fp <= fr) {
    dLf = 13 * std::log10(fp / fr);
  } else {
    dLf = 20 * std::log10(fp / fr);
  }
  const double wall = P.D2 / P.tp2;
  TL = 10 * std::log10(3e-13 * c2 * c2 * wall * wall / (rho2 * c2 / 415 + 1) *
                       (P.pa / kStandardPressure)) -
       dLf;
  const double Mo = 4 * m / (kPi * Di * Di * rho2 * c2);
  const double Lg = Mo <= 1 ? 16 * std::log10(1 / (1 - Mo)) : 0;
  Noise = 5 + Lpi + TL + Lg - 10 * std::log10((Di + 2) / Di);

  OutletVelocityStep();

  Noise -= DistanceCurve().Lookup(Valve.NoiseDistance);
  Noise -= Valve.NoiseAttenuation;
  Noise += dLs;
}

void IEC_CompressibleFlow::CalculateEmpiricalNoise() {
  CalculateIECNoise();  // for the outlet Mach number and velocity
  const auto& P = Process;
  const double p1psi = P.p1 * 1000 * kPsiPerPa;
  const double rankine = 1.8 * P.T;
  Noise = 6.95 * std::log(Cv) + 4.8 + 9.03 * std::log(p1psi) + 17.2 +
          30 * std::log10((P.p1 - P.p2) / P.p1) + 25.24 - 7.68 * std::log10(rankine) + 20.78 +
          7.26 * std::log10(P.M) - 11 + Valve.PipeAtten;
  Noise -= DistanceCurve().Lookup(Valve.NoiseDistance);
  Noise -= Valve.NoiseAttenuation;
  if (Valve.stages >= 2 && Valve.stages <= 5) {
    Noise -= MultiStageNoiseReduction(Valve.stages, P.p1 / P.p2);
  } else if (Valve.stages == 255) {
    Noise -= 30;
  }
  if (Valve.PlateAtten) Noise -= 6;
}

void IEC_CompressibleFlow::CalculatePower() {
  const auto& P = Process;
  const double g = P.gamma;
  // Isentropic expansion p1 → p2 of the mass flow ρs Q.
  kWPower = (1 - std::pow(P.p2 / P.p1, (g - 1) / g)) * (g / (g - 1)) * (P.p1 / InletDensity(P)) *
            (StandardDensity(P) * P.Q) / 3600;
  pf = kWPower / Valve.kW;
}

void IEC_CompressibleFlow::CheckDuty(bool inletFound) const {
  if (!(Process.Q > 0)) throw xError("Error: the gas flow must be positive.");
  CheckPressures(Process.p1, Process.p2, inletFound);
  // The causes behind results that would otherwise come out as no number.
  if (!(Process.gamma > 1))
    throw xError("Error: the ratio of specific heats of the gas must be above 1.");
  // A plate has no allowed power; its power factor is not worked out.
  if (!inletFound && !(Valve.kW > 0))
    throw xError("Error: the valve's allowed power must be positive.");
  if (Valve.NoiseIEC && !(Process.tp2 > 0))
    throw xError("Error: the outlet pipe wall thickness must be positive.");
}

void IEC_CompressibleFlow::CheckResults() const {
  // In the order they are worked out, so that the message names the first
  // quantity that went wrong.
  CheckFiniteResults({{"sum of velocity head coefficients (ΣK)", SumZeta},
                      {"inlet velocity head coefficient sum (ΣK1)", SumZeta1},
                      {"pressure drop", dp},
                      {"choked pressure drop", dpchoked},
                      {"flow coefficient", Cv},
                      {"valve opening", PercentOpen},
                      {"pressure differential ratio factor (xT)", xt},
                      {"acoustical efficiency factor", eta},
                      {"sound power", Wa},
                      {"peak frequency", fp},
                      {"internal sound pressure level", Lpi},
                      {"pipe transmission loss", TL},
                      {"outlet Mach number", Mach},
                      {"outlet velocity", Velocity},
                      {"noise level", Noise},
                      {"power", kWPower},
                      {"power factor", pf}},
                     "Error: the gas calculation gives no finite %s; check the valve and process "
                     "data.");
}

IECGas_Diffuser::IECGas_Diffuser(const IEC_ValveData& valve,
                                 const IEC_CompressibleProcessData& process)
    : IEC_CompressibleFlow(valve, process, DiffuserCurves{}) {}

double IECGas_Diffuser::XtAtOpening(double) const {
  return XtCurve.Lookup(1.0);
}

void IECGas_Diffuser::Calculate() {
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
  CalculateNoise();
  CheckResults();
}

double MultiStageNoiseReduction(int stages, double pressureRatio) {
  static constexpr double kRatio[9] = {1.0, 1.2, 1.5, 1.9, 2.4, 3.0, 3.7, 4.5, 5.4};
  static constexpr double kReduction[4][9] = {{0.0, 3.0, 7.0, 10.0, 10.0, 10.0, 9.5, 9.5, 9.0},
                                              {0.0, 4.0, 9.0, 12.0, 13.5, 14.0, 14.0, 13.5, 13.5},
                                              {0.0, 5.0, 10.0, 14.0, 16.0, 19.0, 20.0, 21.0, 22.0},
                                              {0, 0, 0, 0, 0, 0, 0, 0, 0}};
  if (stages < 2 || stages > 5) return 0;
  const double* row = kReduction[stages - 2];
  int i = 0;
  while (i < 7 && kRatio[i + 1] <= pressureRatio) ++i;
  return row[i] + (pressureRatio - kRatio[i]) / (kRatio[i + 1] - kRatio[i]) * (row[i + 1] - row[i]);
}

}  // namespace IEC60534_Gas
