#pragma once
// The liquid flow model of one valve at one operating condition: the required
// flow coefficient by IEC 60534-2-1 for incompressible fluids (piping
// geometry factor, combined recovery factor, choked flow, Reynolds number
// correction), the opening on the inherent characteristic, hydrodynamic noise,
// hydraulic power, cavitation index and limits, outlet velocity and warnings.
//
// Units throughout: pressures kPa absolute (differences kPa), temperature K,
// flow m³/h, density kg/m³, kinematic viscosity m²/s, sound speed and
// velocity m/s, diameters mm, power kW, flow coefficients US Cv.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "models/uCurves.h"
#include "models/uNoiseSpectrum.h"

namespace IEC60534_Liquid {

enum IEC_ValveStyle { IEC_Globe, IEC_Plug, IEC_Butterfly, IEC_Ball };
enum IEC_FlowDirection { IEC_Over, IEC_Under };

/// Valve data, copied into the model.
struct IEC_ValveData {
  IEC_ValveStyle Style = IEC_Globe;            ///< not read by the liquid model
  IEC_FlowDirection FlowDirection = IEC_Over;  ///< not read by the liquid model
  double Cv = 0;                               ///< rated Cv at full opening
  double Dnom = 0;                             ///< nominal size d of the piping factors [mm]
  double D = 0;                 ///< outlet port diameter: velocity, Reynolds number [mm]
  std::string xtTable;          ///< xT over opening (not read by the liquid model)
  std::string FlTable;          ///< FL over relative opening 0…1 (Bézier)
  std::string FdTable;          ///< Fd over relative opening (Bézier)
  double FiFactor = 0;          ///< xFz = FL² · Fi
  std::string Characteristic;   ///< relative Cv over relative opening (Bézier)
  std::uint8_t stages = 0;      ///< trim stages; 255 marks a low-noise trim (−20 dB)
  double kW = 0;                ///< allowed hydraulic power [kW]
  double EtaF = 0;              ///< acoustic efficiency factor ηF
  std::string DeltaLF;          ///< noise correction ΔLF [dB] over xF (interpolated)
  double NoiseAttenuation = 0;  ///< subtracted from the noise [dB]
  double NoiseDistance = 0;     ///< distance from the pipe [m]
  bool NoiseIEC = false;        ///< IEC noise method; false: empirical method
  double PipeAtten = 0;         ///< pipe term of the empirical method [dB]
  bool PlateAtten = false;      ///< restriction plates fitted (empirical −6 dB)
  /// Noise method: "IEC 60534-8-4:2015" predicts by that edition with its
  /// spectrum; empty keeps the method chosen by `NoiseIEC`.
  std::string NoiseMethod;
};

struct IEC_IncompressibleProcessData {
  std::string Fluid;  ///< fluid name (not read)
  double T = 0;       ///< temperature [K] (not read)
  double rho = 0;     ///< density [kg/m³]
  double Pv = 0;      ///< vapour pressure [kPa abs]
  double Pc = 0;      ///< critical pressure [kPa abs]
  double nu = 0;      ///< kinematic viscosity [m²/s]
  double c = 0;       ///< speed of sound in the liquid [m/s]
  double p1 = 0;      ///< inlet pressure [kPa abs]
  double p2 = 0;      ///< outlet pressure [kPa abs]
  double Q = 0;       ///< volume flow [m³/h]
  double di1 = 0;     ///< inlet pipe inside diameter [mm]
  double di2 = 0;     ///< outlet pipe inside diameter [mm]
  double do2 = 0;     ///< outlet pipe outside diameter [mm]
  double PipeDensity = 7800;     ///< density of the outlet pipe wall [kg/m³] (steel)
  double PipeSoundSpeed = 5000;  ///< speed of sound in the outlet pipe wall [m/s] (steel)
};

inline constexpr double N1 = 0.0865;   ///< Cv, m³/h, kPa
inline constexpr double N2 = 0.00214;  ///< mm
inline constexpr double N4 = 0.076;    ///< m³/h, m²/s
inline constexpr double rho0 = 999;    ///< reference density of water [kg/m³]

/// One valve at one condition. Construct, Calculate once, read the results.
class IEC_IncompressibleFlow {
 public:
  /// Copies both records and reads FL, Fd (over opening) and the
  /// characteristic (opening for a relative Cv). Throws "Malformed curve."
  /// for a bad curve text.
  IEC_IncompressibleFlow(const IEC_ValveData& valve, const IEC_IncompressibleProcessData& process);
  virtual ~IEC_IncompressibleFlow() = default;
  IEC_IncompressibleFlow(const IEC_IncompressibleFlow&) = delete;
  IEC_IncompressibleFlow& operator=(const IEC_IncompressibleFlow&) = delete;

  /// Flow coefficient, noise, power, cavitation index, velocity and
  /// cavitation limits, in that order. Throws "Error with Turbulent Cv
  /// Calculation", "Error with Laminar Cv Calculation", "Error calculating
  /// Piping Factor.", "Error with pipe thickness." (IEC noise), and an xError
  /// naming the input for a process outside the model: flow, density or
  /// pressure drop not positive, negative viscosity, invalid vapour or critical
  /// pressure, an inlet pressure under the vapour-pressure limit, a port or
  /// pipe diameter not positive, or a noise input that is not positive.
  virtual void Calculate();
  /// Piping geometry factor FP = 1/√(1 + Σζ/N2 · (C/d²)²), at least 0.5
  /// (IEC 60534-2-1 eq. for FP); 1 without piping factors.
  virtual double PipingFactor(double C) const;
  /// Relative opening 0…1 at which the valve passes flow coefficient `C`.
  virtual double OpeningFromCv(double C) const;
  /// FL at relative opening `x`.
  virtual double FlAtOpening(double x) const;
  /// Combined recovery factor FLP = FL/√(1 + FL²/N2 · Σζ1 · (C/d²)²), the
  /// factor at least 0.5; FL without piping factors.
  double FLP(double FL, double C) const;

  // Results.
  double Cv = 0;                      ///< required Cv
  double PercentOpen = 0;             ///< opening at the required Cv [%]
  double Noise = 0;                   ///< [dB(A)]
  double Velocity = 0;                ///< outlet port velocity [m/s]
  double dp = 0;                      ///< p1 − p2 [kPa]
  double dpchoked = 0;                ///< choked pressure differential [kPa]
  double dpcavitation = 0;            ///< incipient cavitation pressure differential [kPa]
  double kWPower = 0;                 ///< hydraulic power [kW]
  double pf = 0;                      ///< kWPower ÷ allowed power
  double Sigma = 0;                   ///< cavitation index (p1 − Pv)/(p1 − p2)
  double Fl = 0;                      ///< FL at the final opening
  double xfz = 0;                     ///< FL² · Fi
  std::vector<std::string> Warnings;  ///< in the order raised
  /// Third-octave spectrum at the noise distance [dB(A)] by the 2015 edition,
  /// whose energy sum is `Noise`; empty with the other methods and when the
  /// outlet flashes.
  std::vector<rSpectrumBand> Spectrum;

  IEC_ValveData Valve;
  IEC_IncompressibleProcessData Process;
  double SumZeta = 0;   ///< Σζ of the piping geometry factor
  double SumZeta1 = 0;  ///< Σζ1 (inlet) of the combined recovery factor
  bool pf_flag = true;  ///< piping factors apply

  xBezierCurve FlCurve;
  xBezierCurve FdCurve;
  /// Opening for a relative Cv; none in a diffuser.
  std::unique_ptr<xBezierCurve> Characteristic;

 protected:
  struct NoPipingFactors {};
  /// Copies the records and reads FL and Fd only; piping factors off.
  IEC_IncompressibleFlow(const IEC_ValveData& valve, const IEC_IncompressibleProcessData& process,
                         NoPipingFactors);

  /// Liquid critical pressure ratio factor FF = 0.96 − 0.28 √(Pv/Pc).
  double FF() const;
  /// Throws for a process the model cannot describe (see Calculate).
  void CheckProcess() const;
  void FlowCoefficientStep();
  void NoiseStep();
  /// The noise step by IEC 60534-8-4:2015; false when the outlet flashes.
  bool EditionNoise();
  void PowerStep();
  void CavitationIndexStep();
  void VelocityStep();
  void CavitationLimitsStep();

 private:
  double ReynoldsNumber(double Fd, double FL, double C) const;
  std::unique_ptr<xInterpolateCurve> DeltaLFCurve_;
};

/// A fixed restriction (restriction-plate diffuser) of known Cv: finds the
/// upstream pressure at which it passes the flow.
class IECLiquid_Diffuser : public IEC_IncompressibleFlow {
 public:
  IECLiquid_Diffuser(const IEC_ValveData& valve, const IEC_IncompressibleProcessData& process);

  /// Bisects p1 between p2 and 1000·p2 until the bracket is under 0.1 kPa,
  /// each probe running the flow coefficient step; then the noise, power,
  /// cavitation index, velocity and cavitation limit steps at the pressure
  /// found. A probe below the vapour-pressure limit (p1 ≤ FF·Pv) passes no
  /// liquid and counts as too low. Throws as the valve model does, when p2 is
  /// not positive, and when the pressure found is still under that limit.
  void Calculate() override;
  double PipingFactor(double C) const override;
  double OpeningFromCv(double C) const override;
  double FlAtOpening(double x) const override;

  double p1 = 0;  ///< upstream pressure found [kPa abs]
  double pr = 0;  ///< p1 ÷ p2
};

}  // namespace IEC60534_Liquid
