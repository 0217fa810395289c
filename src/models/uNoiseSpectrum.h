#pragma once
// Third-octave bands of the noise spectra of the current IEC noise editions:
// nominal centre frequencies 12.5 Hz to 20 kHz, their A-weighting, and the
// energy sum of a band spectrum.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/uErrors.h"

namespace NoiseBands {

inline constexpr int kCount = 33;

/// Nominal third-octave centre frequencies [Hz].
inline constexpr std::array<double, kCount> kCentre = {
    12.5, 16,   20,   25,   31.5, 40,   50,   63,    80,    100,   125,
    160,  200,  250,  315,  400,  500,  630,  800,   1000,  1250,  1600,
    2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

/// A-weighting of each band [dB] (IEC 61672-1).
inline constexpr std::array<double, kCount> kAWeight = {
    -63.4, -56.7, -50.5, -44.7, -39.4, -34.6, -30.2, -26.2, -22.5, -19.1, -16.1,
    -13.4, -10.9, -8.6,  -6.6,  -4.8,  -3.2,  -1.9,  -0.8,  0.0,   0.6,   1.0,
    1.2,   1.3,   1.2,   1.0,   0.5,   -0.1,  -1.1,  -2.5,  -4.3,  -6.6,  -9.3};

/// The A-weighting of each band as an energy factor 10^(A/10).
inline const std::array<double, kCount>& AWeightFactors() {
  static const std::array<double, kCount> factors = [] {
    std::array<double, kCount> a{};
    for (int i = 0; i < kCount; ++i) a[i] = std::pow(10.0, kAWeight[i] / 10);
    return a;
  }();
  return factors;
}

/// `g` of every band centre, for the constants of a band shape that would
/// otherwise be worked out again for every condition.
template <class Function>
std::array<double, kCount> OfCentres(Function g) {
  std::array<double, kCount> values{};
  for (int i = 0; i < kCount; ++i) values[i] = g(kCentre[i]);
  return values;
}

/// Index of the band whose centre is nearest to f [Hz] on a log scale: the
/// band below each geometric mean of two neighbouring centres, the one above
/// past it.
inline int NearestBand(double f) {
  static const std::array<double, kCount - 1> edges = [] {
    std::array<double, kCount - 1> e{};
    for (int i = 0; i + 1 < kCount; ++i) e[i] = std::sqrt(kCentre[i] * kCentre[i + 1]);
    return e;
  }();
  int band = 0;
  while (band + 1 < kCount && f > edges[band]) ++band;
  return band;
}

/// 10 lg x as 10 ÷ ln 10 · ln x: the natural logarithm is the cheaper call,
/// and the two differ in the last bits only.
inline double Decibels(double x) {
  return 4.3429448190325182 * std::log(x);
}

/// Refuses a prediction whose input breaks `requirement` ("the mass flow
/// must be positive") with "Error calculating noise: <requirement>.".
inline void RequireNoiseInput(bool ok, const char* requirement) {
  if (!ok) throw xError(std::string("Error calculating noise: ") + requirement + ".");
}

/// Turns the A-weighted energy of each band (relative to the reference
/// pressure squared) into its level `LA` [dB(A)] and returns their energy
/// sum. Throws xError when the sum is not a number.
inline double BandLevels(const std::array<double, kCount>& energy, std::array<double, kCount>& LA) {
  double sum = 0;
  for (int i = 0; i < kCount; ++i) {
    LA[i] = Decibels(energy[i]);
    sum += energy[i];
  }
  const double level = Decibels(sum);
  if (!std::isfinite(level))
    throw xError("Error calculating noise: the prediction is not a number.");
  return level;
}

/// 10 lg Σ 10^(L/10) over the band levels [dB].
inline double EnergySum(const std::array<double, kCount>& levels) {
  double sum = 0;
  for (double L : levels) sum += std::pow(10.0, L / 10);
  return 10 * std::log10(sum);
}

}  // namespace NoiseBands

/// One band of a predicted noise spectrum.
struct rSpectrumBand {
  double f = 0;   ///< centre frequency [Hz]
  double LA = 0;  ///< A-weighted sound pressure level at 1 m from the pipe [dB(A)]
};

/// Makes `bands` the spectrum of a prediction, every band shifted by `shift`
/// [dB] (distance, attenuation and trim corrections apply to every band
/// alike). The vector keeps its storage from one condition to the next.
inline void SetSpectrumBands(std::vector<rSpectrumBand>& bands,
                             const std::array<double, NoiseBands::kCount>& LA, double shift) {
  bands.resize(NoiseBands::kCount);
  for (int i = 0; i < NoiseBands::kCount; ++i) bands[i] = {NoiseBands::kCentre[i], LA[i] + shift};
}
