#pragma once
// One pressure-reducing stage of a multi-stage disk stack: the flow
// coefficient that passes the reference flow between the stage's inlet and
// outlet pressure, the power it dissipates and the density at its outlet.
// Pressures [kPa(a)], density [kg/m³], temperature [K], molar mass [kg/kmol],
// flow [m³/h] (liquid) or standard [m³/h at 288.15 K, 101.325 kPa] (gas),
// power [kW].
#include <string>

/// Gas density ρ = p·M ÷ (Z·R·T) [kg/m³] for p [kPa(a)], T [K], M [kg/kmol].
double StageGasDensity(double p, double T, double Z, double M);
/// Density of the gas at the standard state 101.325 kPa, 288.15 K [kg/m³].
double StageStandardDensity(double M);

class xDiskStackStage {
 public:
  virtual ~xDiskStackStage() = default;

  /// CalculateCv, then CalculatePower.
  void Calculate();
  virtual void SetP1(double value) = 0;
  /// Sets the outlet pressure and the outlet density data (Rho2, Q2_mult).
  virtual void SetP2(double value) = 0;
  /// Power [kW] between the current pressures for the flow coefficient `cv`
  /// (liquid) or the reference flow `q` (gas).
  virtual double CalculateTotalPower(double cv, double q) const = 0;
  virtual void CalculateCv() = 0;
  virtual void CalculatePower() = 0;
  /// The stage has no noise model.
  void CalculateNoise() { Noise = 0; }

  double Cv = 0;
  double kWPower = 0;
  double Noise = 0;
  /// Actual outlet volume flow per unit of reference flow.
  double Q2_mult = 1;
  /// Reference density: the liquid's, or the gas's at the standard state.
  double Rho = 0;
  double Rho2 = 0;
  std::string unitflow;
};

struct rEDLiquidData {
  double p1 = 0, p2 = 0;
  double Q = 1;
  double rho = 999;
  std::string unitflow;
};

struct rEDGasData {
  double p1 = 0, p2 = 0;
  double Q = 1;
  double M = 0;
  double T = 0;
  double Z = 1;
  double gamma = 1.4;
  std::string unitflow;
};

/// Incompressible stage: IEC 60534-2-1 turbulent sizing without piping factors.
class xLiquid_DiskStack : public xDiskStackStage {
 public:
  explicit xLiquid_DiskStack(const rEDLiquidData& _EDProcessData);
  void SetP1(double value) override { Process.p1 = value; }
  void SetP2(double value) override { Process.p2 = value; }
  double CalculateTotalPower(double cv, double q) const override;
  void CalculateCv() override;
  void CalculatePower() override { kWPower = CalculateTotalPower(Cv, Process.Q); }

  rEDLiquidData Process;
};

/// Compressible stage: expansion factor with xT fixed at 1, and the power of
/// an adiabatic expansion from p1 to p2.
class xGas_DiskStack : public xDiskStackStage {
 public:
  explicit xGas_DiskStack(const rEDGasData& _EDGasData);
  void SetP1(double value) override { Process.p1 = value; }
  void SetP2(double value) override;
  double CalculateTotalPower(double cv, double q) const override;
  void CalculateCv() override;
  void CalculatePower() override { kWPower = CalculateTotalPower(Cv, Process.Q); }

  rEDGasData Process;
};
