#include "models/IEC60534_8_3_2010.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/uErrors.h"

namespace IEC60534_8_3_2010 {

namespace {

constexpr double R = 8314.0;                     // universal gas constant [J/(kmol·K)]
constexpr double N14 = 4.6e-3;                   // jet diameter with Cv [m]
constexpr double kAirSoundSpeed = 343;           // c0 outside the pipe [m/s]
constexpr double kStandardAtmosphere = 101.325;  // ps [kPa]
constexpr double kPi = std::numbers::pi;

void CheckInputs(const rAerodynamicNoiseInputs& in) {
  const auto require = NoiseBands::RequireNoiseInput;
  require(in.m > 0, "the mass flow must be positive");
  require(in.p2 > 0 && in.p1 > in.p2, "the pressure drop must be positive");
  require(in.T1 > 0, "the temperature must be positive");
  require(in.gamma > 1, "the ratio of specific heats must be above 1");
  require(in.M > 0, "the molar mass must be positive");
  require(in.Z > 0, "the compressibility factor must be positive");
  require(in.Cv > 0, "the flow coefficient must be positive");
  require(in.FL > 0 && in.Fd > 0, "the recovery factor and valve style modifier must be positive");
  require(in.d > 0 && in.Di > 0 && in.ts > 0,
          "the valve outlet, pipe and wall sizes must be positive");
  require(in.pa > 0 && in.pipeSoundSpeed > 0 && in.pipeDensity > 0,
          "the atmospheric pressure, pipe sound speed and pipe density must be positive");
}

/// What the jet shape and the wall transmission take from each band centre f
/// alone: 1/f, √f, f^2.5, f^−1.7 and f·ηs with the wall's structural damping
/// ηs = √(0.01 Hz ÷ f).
struct xBandTerms {
  std::array<double, NoiseBands::kCount> invF, rootF, f25, invF17, dampedF;
};

const xBandTerms& BandTerms() {
  static const xBandTerms terms{
      NoiseBands::OfCentres([](double f) { return 1 / f; }),
      NoiseBands::OfCentres([](double f) { return std::sqrt(f); }),
      NoiseBands::OfCentres([](double f) { return f * f * std::sqrt(f); }),
      NoiseBands::OfCentres([](double f) { return std::pow(f, -1.7); }),
      NoiseBands::OfCentres([](double f) { return f * std::sqrt(0.01 / f); })};
  return terms;
}

/// A factor kept as numerator and denominator, so that the factors of a band
/// multiply together before the one division.
struct xRatio {
  double over, under;
};

/// The jet spectrum of a source with peak frequency fp in band i, as the
/// denominator of its energy factor 10^−0.8 ÷ [(1 + (f/2fp)^2.5)(1 +
/// (fp/2f)^1.7)], with the powers of fp worked out once.
struct xJetShape {
  explicit xJetShape(double fp) : above(std::pow(2 * fp, -2.5)), below(std::pow(fp / 2, 1.7)) {}
  double Denominator(int i) const {
    const xBandTerms& band = BandTerms();
    return (1 + above * band.f25[i]) * (1 + below * band.invF17[i]);
  }
  double above, below;
};

/// Transmission of the pipe wall in band i as an energy factor (TL = 10 lg
/// of it), with the frequency factors Gx and Gy of the ring frequency fr, the
/// first coincidence frequency fo and the coincidence frequency fg.
struct xPipeWall {
  xPipeWall(double c2, double rho2, double Di, double ts, double cs, double rhos, double pa)
      : impedance(rho2 * c2) {
    fr = cs / (kPi * Di);
    fo = fr / 4 * (c2 / kAirSoundSpeed);
    fg = std::sqrt(3.0) * kAirSoundSpeed * kAirSoundSpeed / (kPi * ts * cs);
    GxBelowFo = std::cbrt((fo / fr) * (fo / fr));
    scale = 8.25e-7 * (pa / kStandardAtmosphere);
    invFo = 1 / fo;
    invFg = 1 / fg;
    invRootFr = 1 / std::sqrt(fr);
    damping = 2 * kPi * ts * rhos;
    c2OverTs = c2 / ts;
  }
  /// scale · (c2 ÷ ts f)² · Gx ÷ ((ρ2 c2 + 2π ts f ρs ηs) ÷ 415 Gy + 1).
  xRatio Transmission(int i) const {
    const double f = NoiseBands::kCentre[i];
    const xBandTerms& band = BandTerms();
    double Gx, Gy;
    if (f < fo) {
      const double r = f * invFo;
      Gx = GxBelowFo * (r * r) * (r * r);
      Gy = fo < fg ? fo * invFg : 1;
    } else {
      Gx = f < fr ? band.rootF[i] * invRootFr : 1;
      Gy = f < fg ? f * invFg : 1;
    }
    const double ratio = c2OverTs * band.invF[i];
    return {scale * ratio * ratio * Gx * (415 * Gy),
            impedance + damping * band.dampedF[i] + 415 * Gy};
  }
  double impedance, fr, fo, fg, GxBelowFo, scale, invFo, invFg, invRootFr, damping, c2OverTs;
};

}  // namespace

double ValveSizeCorrection(double d) {
  if (d > 150) return 0;
  if (d < 50) return 9;
  const double m = d / 1000;
  return ((-16660 * m + 6370) * m - 813) * m + 35.8;
}

double JetSpectrumFactor(double f, double fp) {
  const double x = f / fp;
  const double h = x / 2;
  const double above = 1 + h * h * std::sqrt(h);
  const double below = 1 + std::pow(1 / (2 * x), 1.7);
  return 0.15848931924611134 / (above * below);  // 10^−0.8
}

double JetSpectrumShape(double f, double fp) {
  return 10 * std::log10(JetSpectrumFactor(f, fp));
}

rAerodynamicNoise Predict(const rAerodynamicNoiseInputs& in) {
  CheckInputs(in);
  rAerodynamicNoise out;
  const double g = in.gamma;
  const double gm1g = (g - 1) / g;
  const double p1 = in.p1 * 1000, p2 = in.p2 * 1000;  // Pa
  const double FL2 = in.FL * in.FL;
  const double A = std::pow(10.0, in.Aeta);
  const double RT = in.Z * R * in.T1 / in.M;  // p/ρ of the real gas [J/kg]
  const double rho1 = p1 / RT;

  // Regime boundaries: vena contracta pressure at critical flow pvcc, outlet
  // pressure at critical flow p2C, at the break point p2B and at the start of
  // constant acoustic efficiency p2CE.
  const double pvcc = p1 * std::pow(2 / (g + 1), g / (g - 1));
  const double p2C = p1 - FL2 * (p1 - pvcc);
  const double alpha = pvcc / p2C;
  const double p2B = p1 / alpha * std::pow(1 / g, g / (g - 1));
  const double p2CE = p1 / (22 * alpha);
  out.regime = p2 >= p2C ? 1 : p2 >= pvcc ? 2 : p2 >= p2B ? 3 : p2 >= p2CE ? 4 : 5;

  const double Dj = N14 * in.Fd * std::sqrt(in.Cv * in.FL);  // jet diameter [m]
  const double cvcc = std::sqrt(g * RT * 2 / (g + 1));       // sonic speed at critical flow
  if (out.regime == 1) {
    // Subsonic vena contracta: ηI = 10^Aη · FL² · Mvc³.
    const double pvc = p1 - (p1 - p2) / FL2;
    const double ratio = std::pow(pvc / p1, gm1g);
    const double Uvc = std::sqrt(2 * g / (g - 1) * (1 - ratio) * RT);
    const double Mvc = Uvc / std::sqrt(g * RT * ratio);
    out.eta = A * FL2 * Mvc * Mvc * Mvc;
    out.Wm = in.m * Uvc * Uvc / 2;
    out.Wa = out.eta * out.Wm;
    out.fp = 0.2 * Uvc / Dj;
  } else {
    out.Wm = in.m * cvcc * cvcc / 2;
    // Jet Mach number; from regime V on it stays at its value for p1/p2 = 22α.
    const double pr = out.regime == 5 ? 22.0 : p1 / (alpha * p2);
    const double Mj = std::sqrt((std::pow(pr, gm1g) - 1) * 2 / (g - 1));
    if (out.regime <= 3) {
      // Sonic vena contracta, shock cells: η = 10^Aη · Mj^(6.6 FL²); in
      // regime II the stream power counts in the share (p1 − p2)/(p1 − pvcc).
      out.eta = A * std::pow(Mj, 6.6 * FL2);
      out.Wa = out.eta * out.Wm * (out.regime == 2 ? (p1 - p2) / (p1 - pvcc) : 1.0);
      out.fp = 0.2 * Mj * cvcc / Dj;
    } else {
      // Shock turbulence interaction: η = 10^Aη · Mj²/2 · √2^(6.6 FL²).
      out.eta = A * (Mj * Mj / 2) * std::pow(std::numbers::sqrt2, 6.6 * FL2);
      out.Wa = out.eta * out.Wm;
      out.fp = 0.35 * cvcc / (1.25 * Dj * std::sqrt(Mj * Mj - 1));
    }
  }

  // Outlet conditions: isenthalpic expansion keeps the temperature.
  const double rho2 = rho1 * p2 / p1;
  const double c2 = std::sqrt(g * RT);
  const double Di = in.Di / 1000, ts = in.ts / 1000, d = in.d / 1000;  // m
  out.M2 = 4 * in.m / (kPi * Di * Di * rho2 * c2);
  // Velocity term of the outlet pipe, its Mach number taken at most 0.3.
  const double Lg = 16 * std::log10(1 / (1 - std::min(out.M2, 0.3)));
  out.Lpi = 10 * std::log10(3.2e9 * out.Wa * rho2 * c2 / (Di * Di)) + Lg;

  // The valve outlet: above Mach 0.3, or 0.2 behind a low-noise trim whose
  // quieter jets let the outlet matter sooner, the jet leaving the valve body
  // into the pipe is a second source; its velocity through the outlet's
  // contraction β, its stream power the expansion loss with the outlet's own
  // share 0.2.
  out.Mo = 4 * in.m / (kPi * d * d * rho2 * c2);
  double LpiR = 0;
  if (out.Mo > (in.lowNoiseTrim ? 0.2 : 0.3)) {
    out.outletSource = true;
    constexpr double beta = 0.93;
    const double UR = 4 * in.m / (kPi * rho2 * beta * d * d);
    const double expansion = 1 - (d * d) / (Di * Di);
    const double MR = UR / c2;
    const double etaR = A * MR * MR * MR;
    out.WaR = etaR * in.m * UR * UR / 2 * (expansion * expansion + 0.2);
    out.fpR = 0.2 * UR / d;
    LpiR = 10 * std::log10(3.2e9 * out.WaR * rho2 * c2 / (Di * Di)) + Lg;
  }

  // Spectrum: internal level per band, wall transmission loss, distance to
  // 1 m from the outer wall, A-weighting; summed as energies.
  const xPipeWall wall(c2, rho2, Di, ts, in.pipeSoundSpeed, in.pipeDensity, in.pa);
  out.dTL = ValveSizeCorrection(in.d);
  const xRatio peak = wall.Transmission(NoiseBands::NearestBand(out.fp));
  out.TLp = NoiseBands::Decibels(peak.over / peak.under) - out.dTL;
  const double Do = Di + 2 * ts;
  const double outside = Do / (Do + 2);  // spreading to 1 m from the outer wall
  const double radiated = outside * std::pow(10.0, -out.dTL / 10);
  const double Pi = std::pow(10.0, out.Lpi / 10) * radiated;
  const double PR = out.outletSource ? std::pow(10.0, LpiR / 10) * radiated : 0;
  const auto& weight = NoiseBands::AWeightFactors();
  const xJetShape valve(out.fp);
  const xJetShape outlet(out.outletSource ? out.fpR : out.fp);
  std::array<double, NoiseBands::kCount> energy{};
  for (int i = 0; i < NoiseBands::kCount; ++i) {
    // Both sources over a common denominator, then the wall: one division.
    const double v = valve.Denominator(i);
    xRatio jet{Pi, v};
    if (out.outletSource) {
      const double o = outlet.Denominator(i);
      jet = {Pi * o + PR * v, v * o};
    }
    const xRatio t = wall.Transmission(i);
    energy[i] = 0.15848931924611134 * jet.over * t.over * weight[i] / (jet.under * t.under);
  }
  out.LpAe1m = NoiseBands::BandLevels(energy, out.LA);
  return out;
}

}  // namespace IEC60534_8_3_2010
