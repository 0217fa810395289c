#pragma once
// Gas flow through a control valve at one operating condition: the required
// flow coefficient by the IEC 60534-2-1 procedure for compressible fluids
// (expansion factor, pressure differential ratio factor with attached
// fittings, choked flow, Reynolds number correction), a multi-stage expansion
// factor for trims of one to five stages, the aerodynamic noise by the
// IEC 60534-8-3 method (five flow regimes, transmission loss through the pipe
// wall) or by an older empirical formula, the Mach number and velocity at the
// valve outlet port, and the isentropic power. A diffuser subclass finds the
// upstream pressure at which a fixed restriction passes the flow.
//
// Units: pressures kPa absolute (differences kPa), temperature K, molar mass
// kg/kmol, kinematic viscosity m²/s, diameters and wall thickness mm, flow Q
// m³/h at standard conditions (101.325 kPa, 288.15 K), velocity m/s, power kW,
// Cv in US units.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "models/uCurves.h"
#include "models/uNoiseSpectrum.h"

namespace IEC60534_Gas {

/// Universal gas constant [J/(kmol·K)].
inline constexpr double R = 8314.0;

/// Valve data of the gas model, copied into the model.
struct IEC_ValveData {
  double Cv = 0;        ///< rated Cv of the valve at full opening
  double Dnom = 0;      ///< nominal valve size [mm]: the valve inlet d of the piping factors
  double D = 0;         ///< outlet port diameter [mm]: Reynolds number, Mach number, velocity
  std::string xtTable;  ///< curve text: xT over relative opening 0…1
  std::string FlTable;  ///< curve text: FL over relative opening
  std::string FdTable;  ///< curve text: Fd over relative opening
  double FiFactor = 0;  ///< not read by the gas model
  std::string Characteristic;  ///< curve text: relative Cv over relative opening
  /// Trim stages: 1 drilled single stage, 2 to 5 multi-stage, 255 special
  /// low-noise trim (−30 dB); other values are plain trims.
  std::uint8_t stages = 0;
  double kW = 0;                ///< allowed power [kW]
  double ldratio = 0;           ///< length-to-diameter ratio of the holes of a single-stage trim
  std::string Cn;               ///< disk-stack data carried for the trim design; not read here
  double Fdn = 1;               ///< disk-stack data; not read here
  double Fln = 1;               ///< disk-stack data; not read here
  std::string dLwGTable;        ///< curve text: noise correction [dB] over Δp ÷ p1, 2 to 5 stages
  double NoiseAttenuation = 0;  ///< subtracted from the noise [dB]
  double NoiseDistance = 0;     ///< distance from the pipe at which noise is stated [m]
  bool NoiseIEC = false;        ///< IEC 60534-8-3 noise when true, else the empirical formula
  double PipeAtten = 0;         ///< added by the empirical noise formula [dB]
  bool PlateAtten = false;      ///< restriction plates fitted (empirical noise −6 dB)
  /// Noise method: "IEC 60534-8-3:2010" predicts by that edition with its
  /// spectrum; empty keeps the method chosen by `NoiseIEC`.
  std::string NoiseMethod;
};

/// Process data of one gas operating condition.
struct IEC_CompressibleProcessData {
  std::string Fluid;  ///< fluid name
  double T = 0;       ///< inlet temperature [K]
  double M = 0;       ///< molar mass [kg/kmol]
  double nu = 0;      ///< kinematic viscosity [m²/s]
  double gamma = 0;   ///< ratio of specific heats γ
  double Z = 0;       ///< compressibility factor at inlet conditions
  double pa = 0;      ///< atmospheric pressure [kPa]
  double p1 = 0;      ///< inlet pressure [kPa abs]
  double p2 = 0;      ///< outlet pressure [kPa abs]
  double Q = 0;       ///< flow [m³/h at 101.325 kPa and 288.15 K]
  double D1 = 0;      ///< inlet pipe inside diameter [mm]
  double D2 = 0;      ///< outlet pipe inside diameter [mm]
  double tp2 = 0;     ///< outlet pipe wall thickness [mm]
  double PipeSoundSpeed = 5000;  ///< speed of sound in the outlet pipe wall [m/s] (steel)
  double PipeDensity = 7800;     ///< density of the outlet pipe wall [kg/m³] (steel)
};

/// Stage interaction factor k (K1) and reheat factor r (K2) of the
/// multi-stage expansion factor, indexed by the number of stages 1 to 5.
inline constexpr double K1[6] = {0, 0.404, 0.673, 0.825, 0.885, 0.915};
inline constexpr double K2[6] = {0, 0.0, 0.215, 0.316, 0.335, 0.31};

/// The gas flow model of one valve at one operating condition. Created from
/// the two records, calculated once, read, freed.
class IEC_CompressibleFlow {
 public:
  /// Copies the records, works out the piping loss coefficients and reads the
  /// valve's curves. Throws the curve errors ("Malformed curve.", number
  /// conversion) for a bad curve text.
  IEC_CompressibleFlow(const IEC_ValveData& valve, const IEC_CompressibleProcessData& process);
  virtual ~IEC_CompressibleFlow() = default;
  IEC_CompressibleFlow(const IEC_CompressibleFlow&) = delete;
  IEC_CompressibleFlow& operator=(const IEC_CompressibleFlow&) = delete;

  /// Flow coefficient, noise and power, in that order; clears `Warnings`
  /// first. Throws xError "Error with Turbulent Cv Calculation", "Error with
  /// Laminar Cv Calculation", "Error calculating Piping Factor.", and an
  /// xError naming the input or result for a duty outside the model: flow or
  /// outlet pressure not positive, no pressure drop, or a result that is not
  /// a finite number (γ not above 1, no allowed power, no wall thickness…).
  virtual void Calculate();
  /// Piping geometry factor FP for a flow coefficient C [Cv]
  /// (IEC 60534-2-1 eq. for FP, at least 0.1). Throws "Error calculating
  /// Piping Factor." when the root is undefined.
  virtual double PipingFactor(double C) const;
  /// Relative opening 0…1 at which the inherent characteristic gives C [Cv].
  virtual double OpeningFromCv(double C) const;
  /// Pressure differential ratio factor xT at the relative opening x.
  virtual double XtAtOpening(double x) const;

  /// Noise by the IEC method or the empirical formula (`Valve.NoiseIEC`);
  /// also sets `Mach`, `Velocity` and the working of the IEC prediction.
  /// Reads `Cv`, `PercentOpen` and `dp` of the flow coefficient step.
  void CalculateNoise();
  /// Isentropic power of the expansion p1 → p2 and the power factor.
  void CalculatePower();

  // Results.
  double Cv = 0;                      ///< required Cv
  double PercentOpen = 0;             ///< opening at the required Cv [%]
  double Noise = 0;                   ///< predicted noise [dB(A)]
  double Velocity = 0;                ///< outlet port velocity [m/s]
  double Mach = 0;                    ///< outlet port Mach number
  double dp = 0;                      ///< p1 − p2 [kPa]
  double dpchoked = 0;                ///< choked pressure differential Fγ × xTP × p1 [kPa]
  double kWPower = 0;                 ///< isentropic power [kW]
  double pf = 0;                      ///< power factor: kWPower ÷ Valve.kW
  double xt = 0;                      ///< xT at the final opening
  std::vector<std::string> Warnings;  ///< warnings in the order raised

  IEC_ValveData Valve;
  IEC_CompressibleProcessData Process;
  double SumZeta = 0;       ///< Σζ of the attached fittings (piping geometry factor)
  double SumZeta1 = 0;      ///< Σζ1 of the inlet fittings (xTP)
  bool pf_flag = true;      ///< piping factors apply (no pipe smaller than the valve)
  bool MultiStage = false;  ///< 1 to 5 stages: multi-stage expansion factor

  xBezierCurve XtCurve;  ///< xT over opening
  /// Opening for a relative Cv; none in a diffuser.
  std::unique_ptr<xBezierCurve> Characteristic;
  xBezierCurve FlCurve;         ///< FL over opening
  xBezierCurve FdCurve;         ///< Fd over opening
  xInterpolateCurve dLwGCurve;  ///< multi-stage noise correction over Δp ÷ p1

  // Working of the IEC noise prediction (set by CalculateNoise in both methods).
  int regime = 0;  ///< flow regime I…V as 1…5
  double eta = 0;  ///< acoustic efficiency η
  double Wa = 0;   ///< sound power [W]
  double fp = 0;   ///< peak frequency [Hz]
  double Lpi = 0;  ///< internal sound pressure level [dB]
  double TL = 0;   ///< transmission loss of the outlet pipe wall [dB]; by the 2010
                   ///< edition, in the band of the peak frequency
  /// Third-octave spectrum at the noise distance [dB(A)] by the 2010 edition,
  /// whose energy sum is `Noise`; empty with the other methods.
  std::vector<rSpectrumBand> Spectrum;

 protected:
  struct DiffuserCurves {};
  /// The diffuser's construction: records, warnings and the curves it uses.
  IEC_CompressibleFlow(const IEC_ValveData& valve, const IEC_CompressibleProcessData& process,
                       DiffuserCurves);

  /// The flow coefficient step: Cv, PercentOpen, dp, dpchoked, xt and the
  /// flow warnings (appended).
  void FlowCoefficientStep();
  /// Throws for a duty whose logarithms and roots are undefined: flow or
  /// outlet pressure not positive, or (unless `inletFound`) no pressure drop.
  void CheckDuty(bool inletFound) const;
  /// Throws for a result that is not a finite number, naming the first one.
  void CheckResults() const;

 private:
  struct Expansion {
    double Y;   ///< expansion factor
    double xs;  ///< sizing pressure drop ratio
  };
  Expansion ExpansionFactor(double x, double Fgamma, double xTx) const;
  double xTP(double C, double FP, double xT) const;
  double Reynolds(double C, double Fd, double FL) const;
  void CalculateIECNoise();
  void CalculateEmpiricalNoise();
  void CalculateEditionNoise();
  /// `Mach` and `Velocity` at the outlet port.
  void OutletVelocityStep();
  /// Level correction of a multi-stage or low-noise trim [dB].
  double TrimNoiseCorrection() const;
};

/// A fixed restriction (restriction plate) of rated Cv `Valve.Cv`: finds the
/// upstream pressure at which it passes the flow, then its noise.
class IECGas_Diffuser : public IEC_CompressibleFlow {
 public:
  /// Copies the records and reads the xT, Fd and FL curves; piping factors
  /// and the multi-stage rules are off, the noise correction is 0 dB.
  IECGas_Diffuser(const IEC_ValveData& valve, const IEC_CompressibleProcessData& process);

  /// Bisection on the inlet pressure between p2 and 1000 × p2 until the
  /// interval is below 0.1 kPa, then the noise (no power). Every bisection
  /// step appends its flow warnings.
  void Calculate() override;
  double PipingFactor(double) const override { return 1.0; }
  double OpeningFromCv(double) const override { return 100.0; }
  double XtAtOpening(double) const override;

  double p1 = 0;  ///< upstream pressure found [kPa abs]
  double pr = 0;  ///< pressure ratio p1 ÷ p2
};

/// Noise reduction [dB] of the empirical method for a multi-stage trim of
/// `stages` (2 to 5) at the pressure ratio p1 ÷ p2, linear between the
/// tabulated ratios 1.0 … 5.4 and along the last segment beyond 5.4.
double MultiStageNoiseReduction(int stages, double pressureRatio);

}  // namespace IEC60534_Gas
