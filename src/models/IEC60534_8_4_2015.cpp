#include "models/IEC60534_8_4_2015.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/uErrors.h"

namespace IEC60534_8_4_2015 {

namespace {

constexpr double N14 = 4.6e-3;  // jet diameter with Cv [m]
constexpr double N34 = 1.17;    // Strouhal number and xFz estimate with Cv
constexpr double kPi = std::numbers::pi;

void CheckInputs(const rHydrodynamicNoiseInputs& in) {
  const auto require = NoiseBands::RequireNoiseInput;
  require(in.m > 0, "the mass flow must be positive");
  require(in.p2 > 0 && in.p1 > in.p2, "the pressure drop must be positive");
  require(in.pv >= 0 && in.p2 > in.pv,
          "the outlet pressure must be above the vapour pressure (a flashing outlet is outside "
          "the method)");
  require(in.rho > 0 && in.c > 0, "the liquid density and sound speed must be positive");
  require(in.Cv > 0, "the flow coefficient must be positive");
  require(in.FL > 0 && in.Fd > 0, "the recovery factor and valve style modifier must be positive");
  require(in.xFz > 0 && in.xFz < 1, "the cavitation inception ratio xFz must be between 0 and 1");
  require(in.d > 0 && in.Di > 0 && in.ts > 0, "the valve, pipe and wall sizes must be positive");
  require(in.pipeDensity > 0 && in.pipeSoundSpeed > 0,
          "the pipe wall density and sound speed must be positive");
  require(in.airDensity > 0 && in.airSoundSpeed > 0,
          "the air density and sound speed must be positive");
}

/// What the band shapes and the ring-frequency term take from each band
/// centre f alone: 1/f, f^1.5 and f^−1.5.
struct xBandTerms {
  std::array<double, NoiseBands::kCount> invF, f15, invF15;
};

const xBandTerms& BandTerms() {
  static const xBandTerms terms{
      NoiseBands::OfCentres([](double f) { return 1 / f; }),
      NoiseBands::OfCentres([](double f) { return f * std::sqrt(f); }),
      NoiseBands::OfCentres([](double f) { return 1 / (f * std::sqrt(f)); })};
  return terms;
}

}  // namespace

double EstimatedXFz(double Cv, double FL, double Fd) {
  return 0.9 / std::sqrt(1 + 3 * Fd * std::sqrt(Cv / (N34 * FL)));
}

bool Flashing(double p1, double p2, double pv) {
  return (p1 - p2) / (p1 - pv) >= 1;
}

double TurbulentSpectrumFactor(double f, double fp) {
  const double x = f / fp;
  return 0.15848931924611134 / (0.25 * x * x * x + 1 / x);  // 10^−0.8
}

double CavitationSpectrumFactor(double f, double fp) {
  const double x = f / fp;
  const double x15 = x * std::sqrt(x);
  return 0.12589254117941673 / (0.25 * x15 + 1 / x15);  // 10^−0.9
}

double TurbulentSpectrumShape(double f, double fp) {
  return 10 * std::log10(TurbulentSpectrumFactor(f, fp));
}

double CavitationSpectrumShape(double f, double fp) {
  return 10 * std::log10(CavitationSpectrumFactor(f, fp));
}

rHydrodynamicNoise Predict(const rHydrodynamicNoiseInputs& in) {
  CheckInputs(in);
  rHydrodynamicNoise out;
  const double p1 = in.p1 * 1000, p2 = in.p2 * 1000, pv = in.pv * 1000;  // Pa
  const double FL2 = in.FL * in.FL;
  out.xF = (p1 - p2) / (p1 - pv);
  // xFz is measured at 6 bar inlet pressure; corrected to the inlet pressure.
  out.xFzp1 = in.xFz * std::pow(6e5 / p1, 0.125);
  out.cavitating = out.xF > out.xFzp1;

  // Jet: the differential pressure is limited by choked flow.
  const double dpc = std::min(p1 - p2, FL2 * (p1 - pv));
  out.dpc = dpc / 1000;
  out.Uvc = std::sqrt(2 * dpc / in.rho) / in.FL;
  out.Wm = in.m * out.Uvc * out.Uvc * FL2 / 2;

  // Acoustic efficiencies: turbulence, and cavitation above xFzp1.
  out.etaTurb = std::pow(10.0, in.Aeta) * out.Uvc / in.c;
  if (out.cavitating) {
    const double xF = out.xF, xz = out.xFzp1;
    out.etaCav = 0.32 * out.etaTurb * std::sqrt((p1 - p2) / (dpc * xz)) * std::exp(5 * xz) *
                 std::sqrt((1 - xz) / (1 - xF)) * std::pow(xF / xz, 5) * std::pow(xF - xz, 1.5);
  }
  const double eta = out.etaTurb + out.etaCav;
  out.Wa = eta * out.Wm;
  const double Di = in.Di / 1000, ts = in.ts / 1000, d = in.d / 1000;  // m
  out.Lpi = 10 * std::log10(3.2e9 * out.Wa * in.rho * in.c / (Di * Di));

  // Peak frequencies: Strouhal number of the turbulent jet, and the shift of
  // cavitation towards lower frequencies as xF grows.
  const double Dj = N14 * in.Fd * std::sqrt(in.Cv * in.FL);
  const double Stp = 0.036 * FL2 * in.Cv * std::pow(in.Fd, 0.75) /
                     (N34 * std::pow(out.xFzp1, 1.5) * d * d) * std::pow(1 / (p1 - pv), 0.57);
  out.fpTurb = Stp * out.Uvc / Dj;
  if (out.cavitating) {
    const double r = (1 - out.xF) / (1 - out.xFzp1);
    out.fpCav = 6 * out.fpTurb * r * r * std::pow(out.xFzp1 / out.xF, 2.5);
  }

  // Spectrum: internal level per band, wall transmission loss into the air
  // outside, TL = −10 − 10 lg(cs ρs ts ÷ (c0 ρ0 Di)) − 20 lg(fr/f + (f/fr)^1.5),
  // distance to 1 m from the outer wall, A-weighting; summed as energies.
  const double cs = in.pipeSoundSpeed;
  const double fr = cs / (kPi * Di);
  const double Do = Di + 2 * ts;
  const double wall = 0.1 * (in.airSoundSpeed * in.airDensity * Di) / (cs * in.pipeDensity * ts);
  const double Pi = std::pow(10.0, out.Lpi / 10) * wall * Do / (Do + 2);
  const double turb = out.etaTurb / eta, cav = out.etaCav / eta;
  const auto& A = NoiseBands::AWeightFactors();
  const xBandTerms& band = BandTerms();
  // The shapes with x = f/fp written with the band terms: x = f · (1/fp),
  // 1/x = (1/f) · fp, x^1.5 = f^1.5 · fp^−1.5, and likewise r = f/fr; one
  // division per band.
  const double fpT = out.fpTurb, invFpT = 1 / fpT;
  const double fpC = out.cavitating ? out.fpCav : 1;
  const double fpC15 = fpC * std::sqrt(fpC), invFpC15 = 1 / fpC15;
  const double invFr15 = 1 / (fr * std::sqrt(fr));
  std::array<double, NoiseBands::kCount> energy{};
  for (int i = 0; i < NoiseBands::kCount; ++i) {
    const double f = NoiseBands::kCentre[i];
    const double x = f * invFpT;
    const double turbulent = 0.25 * x * x * x + band.invF[i] * fpT;
    const double ring = band.invF[i] * fr + band.f15[i] * invFr15;
    double share;  // the sound of each source times the denominators of the others
    double denominators = turbulent * ring * ring;
    if (out.cavitating) {
      const double cavitation = 0.25 * band.f15[i] * invFpC15 + band.invF15[i] * fpC15;
      share = turb * 0.15848931924611134 * cavitation + cav * 0.12589254117941673 * turbulent;
      denominators *= cavitation;
    } else {
      share = turb * 0.15848931924611134;  // 10^−0.8
    }
    energy[i] = Pi * share / denominators * A[i];
  }
  out.LpAe1m = NoiseBands::BandLevels(energy, out.LA);
  return out;
}

}  // namespace IEC60534_8_4_2015
