#pragma once
// Hydrodynamic noise of a control valve by IEC 60534-8-4:2015: turbulent and
// cavitating sound power, their peak frequencies, the internal third-octave
// spectrum, the pipe wall transmission loss per band and the A-weighted level
// 1 m from the outer pipe wall.
//
// Units: pressures kPa absolute, mass flow kg/s, density kg/m³, sound speeds
// m/s, diameters and wall thickness mm, flow coefficient US Cv.
#include <array>

#include "models/uNoiseSpectrum.h"

namespace IEC60534_8_4_2015 {

/// The name of the method as items and model records carry it.
inline constexpr const char* kMethodName = "IEC 60534-8-4:2015";

/// The operating point and installation the prediction needs.
struct rHydrodynamicNoiseInputs {
  double m = 0;        ///< mass flow [kg/s]
  double p1 = 0;       ///< inlet pressure [kPa abs]
  double p2 = 0;       ///< outlet pressure [kPa abs]
  double pv = 0;       ///< vapour pressure [kPa abs]
  double rho = 0;      ///< liquid density [kg/m³]
  double c = 0;        ///< speed of sound in the liquid [m/s]
  double Cv = 0;       ///< required flow coefficient [Cv]
  double FL = 0;       ///< liquid pressure recovery factor at the opening
  double Fd = 0;       ///< valve style modifier at the opening
  double xFz = 0;      ///< cavitation inception ratio of the catalogue (FL² · Fi), at 6 bar
  double d = 0;        ///< nominal valve size [mm]
  double Di = 0;       ///< outlet pipe inside diameter [mm]
  double ts = 0;       ///< outlet pipe wall thickness [mm]
  double Aeta = -4.6;  ///< valve correction of the acoustic efficiency Aη
  double pipeDensity = 7800;     ///< density of the pipe wall [kg/m³]
  double pipeSoundSpeed = 5000;  ///< speed of sound in the pipe wall [m/s]
  double airDensity = 1.293;     ///< density of the air around the pipe [kg/m³]
  double airSoundSpeed = 343;    ///< speed of sound in the air around the pipe [m/s]
};

/// The prediction with its working.
struct rHydrodynamicNoise {
  double xF = 0;            ///< differential pressure ratio (p1 − p2)/(p1 − pv)
  double xFzp1 = 0;         ///< xFz corrected to the inlet pressure
  bool cavitating = false;  ///< xF above xFzp1
  double dpc = 0;           ///< differential pressure that makes the jet [kPa]
  double Uvc = 0;           ///< jet velocity at the vena contracta [m/s]
  double Wm = 0;            ///< stream power [W]
  double etaTurb = 0;       ///< acoustic efficiency of turbulence
  double etaCav = 0;        ///< acoustic efficiency of cavitation
  double Wa = 0;            ///< sound power [W]
  double fpTurb = 0;        ///< peak frequency of turbulence [Hz]
  double fpCav = 0;         ///< peak frequency of cavitation [Hz]
  double Lpi = 0;           ///< internal sound pressure level [dB]
  /// A-weighted sound pressure level per band 1 m from the outer pipe wall [dB(A)].
  std::array<double, NoiseBands::kCount> LA{};
  double LpAe1m = 0;  ///< energy sum of LA [dB(A)]
};

/// Predicts the hydrodynamic noise. Throws xError naming the input when an
/// input is outside the method (no flow or pressure drop, an outlet at or
/// below the vapour pressure (flashing, which the method does not cover), a
/// diameter, wall or property not positive, xFz not between 0 and 1).
rHydrodynamicNoise Predict(const rHydrodynamicNoiseInputs& in);

/// The standard's estimate of xFz for a valve whose inception ratio was not
/// measured: 0.9 ÷ √(1 + 3 Fd √(Cv ÷ (N34 FL))).
double EstimatedXFz(double Cv, double FL, double Fd);

/// True when the outlet flashes (xF ≥ 1) and the method gives no level.
bool Flashing(double p1, double p2, double pv);

/// Relative band level [dB] of turbulence: −8 − 10 lg(0.25 (f/fp)³ + (f/fp)⁻¹).
double TurbulentSpectrumShape(double f, double fp);
/// Relative band level [dB] of cavitation: −9 − 10 lg(0.25 (f/fp)^1.5 + (f/fp)^−1.5).
double CavitationSpectrumShape(double f, double fp);
/// The shapes as energy factors 10^(shape/10).
double TurbulentSpectrumFactor(double f, double fp);
double CavitationSpectrumFactor(double f, double fp);

}  // namespace IEC60534_8_4_2015
