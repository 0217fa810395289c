#pragma once
// Aerodynamic noise of a control valve by IEC 60534-8-3:2010: the five flow
// regimes with their acoustic efficiencies, the valve-outlet source above
// Mach 0.3, the internal third-octave spectrum, the pipe wall transmission
// loss per band and the A-weighted level 1 m from the outer pipe wall.
//
// Units: pressures kPa absolute, temperature K, molar mass kg/kmol, mass flow
// kg/s, diameters and wall thickness mm, flow coefficient US Cv.
#include <array>

#include "models/uNoiseSpectrum.h"

namespace IEC60534_8_3_2010 {

/// The name of the method as items and model records carry it.
inline constexpr const char* kMethodName = "IEC 60534-8-3:2010";

/// The operating point and installation the prediction needs.
struct rAerodynamicNoiseInputs {
  double m = 0;                  ///< mass flow [kg/s]
  double p1 = 0;                 ///< inlet pressure [kPa abs]
  double p2 = 0;                 ///< outlet pressure [kPa abs]
  double T1 = 0;                 ///< inlet temperature [K]
  double gamma = 0;              ///< ratio of specific heats γ
  double M = 0;                  ///< molar mass [kg/kmol]
  double Z = 1;                  ///< compressibility factor (real-gas densities and sound speeds)
  double Cv = 0;                 ///< required flow coefficient [Cv]
  double FL = 0;                 ///< liquid pressure recovery factor at the opening
  double Fd = 0;                 ///< valve style modifier at the opening
  double d = 0;                  ///< valve outlet diameter [mm]
  double Di = 0;                 ///< outlet pipe inside diameter [mm]
  double ts = 0;                 ///< outlet pipe wall thickness [mm]
  double pa = 101.325;           ///< atmospheric pressure [kPa]
  double Aeta = -4.6;            ///< valve correction of the acoustic efficiency Aη
  double pipeSoundSpeed = 5000;  ///< speed of sound in the pipe wall [m/s]
  double pipeDensity = 7800;     ///< density of the pipe wall [kg/m³]
  bool lowNoiseTrim = false;     ///< a low-noise trim: the valve outlet source starts at Mach 0.2
};

/// The prediction with its working.
struct rAerodynamicNoise {
  int regime = 0;             ///< flow regime I…V as 1…5
  double eta = 0;             ///< acoustic efficiency η of the valve source
  double Wm = 0;              ///< stream power at the vena contracta [W]
  double Wa = 0;              ///< sound power of the valve source [W]
  double fp = 0;              ///< peak frequency of the valve source [Hz]
  double Lpi = 0;             ///< internal sound pressure level of the valve source [dB]
  double Mo = 0;              ///< Mach number at the valve outlet
  bool outletSource = false;  ///< Mo above 0.3 (0.2 for low-noise trims): the outlet is a source
  double WaR = 0;             ///< sound power of the valve outlet source [W]
  double fpR = 0;             ///< peak frequency of the valve outlet source [Hz]
  double M2 = 0;              ///< Mach number in the outlet pipe
  double dTL = 0;             ///< valve-size correction of the transmission loss [dB]
  double TLp = 0;  ///< transmission loss in the band of the peak frequency fp [dB]
  /// A-weighted sound pressure level per band 1 m from the outer pipe wall [dB(A)].
  std::array<double, NoiseBands::kCount> LA{};
  double LpAe1m = 0;  ///< energy sum of LA [dB(A)]
};

/// Predicts the aerodynamic noise. Throws xError naming the input when an
/// input is outside the method (no flow, no pressure drop, γ not above 1,
/// a diameter, wall or property not positive).
rAerodynamicNoise Predict(const rAerodynamicNoiseInputs& in);

/// Correction ΔTL [dB] of the transmission loss for the valve outlet
/// diameter d [mm]: 9 dB below 50 mm, none above 150 mm, a cubic between.
double ValveSizeCorrection(double d);

/// Relative third-octave band level [dB] of a jet source with peak frequency
/// `fp` at the band centre `f`:
/// −8 − 10 lg[(1 + (f ÷ 2fp)^2.5) (1 + (fp ÷ 2f)^1.7)].
double JetSpectrumShape(double f, double fp);
/// The same as an energy factor 10^(shape/10).
double JetSpectrumFactor(double f, double fp);

}  // namespace IEC60534_8_3_2010
