#pragma once
// The installed flow characteristic of a control valve: flow versus travel
// with the valve in its line, where the valve's pressure drop falls as the
// flow rises (pump curve, static head, line losses), and the installed gain
// d(Q/Qopen)/d(travel) that the control loop sees.
//
// Liquids: Q = N1·FP·C(h)·√(Δp/(ρ/ρ0)) [m³/h], choked at (FLP/FP)²·(p1 − FF·pv)
// when the inlet pressure is known. Gases: W = N6·FP·C(h)·Y·√(x·p1·ρ1) [kg/h],
// Y = 1 − x/(3·Fγ·xT), x held at Fγ·xT when choked. Pressures kPa (absolute
// where stated), travel h as a fraction 0…1, flow coefficients US Cv.
//
// Every travel is solved on a flow bracket in which the valve's flow minus
// the line's flow changes sign once (regula falsi kept safe by splitting the
// bracket); the step count is bounded, so no input can hang the solution.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

/// A valve property over relative travel 0…1.
using xTravelFunction = std::function<double(double h)>;

/// The ideal inherent characteristic `type` ("linear", "equal percentage",
/// "quick opening") as relative Cv over travel: h, R^(h−1), √h. Throws xError
/// for another type, or for a rangeability R that is not above 1.
xTravelFunction IdealCharacteristic(const std::string& type, double R = 50);
/// A characteristic tabulated as (travel %, % of rated Cv), travel rising
/// from 0 to 100 and Cv not falling, interpolated linearly. Throws xError
/// for fewer than two points, a number that is not finite, a travel outside
/// 0…100 or not rising, a Cv outside 0…100 or falling, or a table that does
/// not start at 0 % and end at 100 % travel.
xTravelFunction TableCharacteristic(const std::vector<std::array<double, 2>>& points);
/// The same value at every travel.
xTravelFunction ConstantOverTravel(double value);

/// A pressure rise [kPa] over flow: a constant supply, or a pump curve
/// through tabulated (flow, kPa) points interpolated by monotone cubic
/// Hermite pieces (no overshoot between points), held at the first point's
/// rise below it and continued along the last secant beyond the last point.
class xSupplyCurve {
 public:
  /// Throws xError for a difference that is not a finite number.
  static xSupplyCurve Constant(double dp);
  /// Throws xError for fewer than two points, numbers that are not finite,
  /// a negative flow, flows not rising, or a rise that goes up with flow.
  static xSupplyCurve Pump(const std::vector<std::array<double, 2>>& points);

  double operator()(double Q) const;
  bool IsPump() const { return !q_.empty(); }

 private:
  double constant_ = 0;
  std::vector<double> q_, p_, slope_;
};

/// The valve in the line: rated Cv and what changes over its travel.
struct rInstalledValve {
  double Cv = 0;             ///< rated flow coefficient at full travel
  xTravelFunction f;         ///< relative flow coefficient C(h)/Cv
  xTravelFunction FL;        ///< liquid recovery factor; with fittings FLP ÷ FP
  xTravelFunction xT;        ///< pressure differential ratio factor; with fittings xTP
  double Fp = 1;             ///< piping geometry factor
};

struct rInstalledLiquid {
  double rho = 0;  ///< density [kg/m³]
  double pv = 0;   ///< vapour pressure [kPa(a)]; 0 when not known
  double pc = 0;   ///< critical pressure [kPa(a)]; needed with a vapour pressure
};

/// The liquid line: valve drop Δp(Q) = supply(Q) − static − k·Q².
struct rLiquidSystem {
  xSupplyCurve supply = xSupplyCurve::Constant(0);
  double staticHead = 0;  ///< elevation and back pressure [kPa]
  double k = 0;           ///< line losses [kPa per (m³/h)²]
  /// Valve inlet pressure at no flow [kPa(a)]; with it the flow chokes.
  std::optional<double> p1;
  /// The part of `k` upstream of the valve: p1(Q) = p1 + supply(Q) − supply(0) − kUp·Q².
  double kUp = 0;
};

struct rInstalledGas {
  double M = 0;      ///< molar mass [kg/kmol]
  double gamma = 0;  ///< ratio of specific heats
  double Z = 1;      ///< compressibility factor
  double T = 0;      ///< inlet temperature [K]
};

/// The gas line between a source and a sink: p1(W) = source − kUp·W²,
/// p2(W) = sink + kDn·W² [kPa(a), W in kg/h].
struct rGasSystem {
  double source = 0, sink = 0;
  double kUp = 0, kDn = 0;  ///< [kPa per (kg/h)²]
};

/// One travel of the installed characteristic.
struct rInstalledPoint {
  double travel = 0;    ///< [%]
  double Q = 0;         ///< m³/h for liquids, kg/h for gases
  double fraction = 0;  ///< Q ÷ Qopen
  double gain = 0;      ///< d(Q/Qopen)/d(travel as a fraction)
  double dp = 0;        ///< valve pressure drop [kPa]
  bool choked = false;
};

struct rInstalledCurve {
  std::vector<rInstalledPoint> points;
  double Qopen = 0;      ///< installed flow at full travel
  double authority = 0;  ///< valve drop at full travel ÷ valve drop at no flow
};

/// The valve's properties at one travel, looked up once per solution.
struct rTravelFactors {
  double f = 0, FL = 0, xT = 0;
};

/// Installed flow of one valve in one line; the phase supplies the valve's
/// flow at a flow-dependent operating point.
class xInstalledFlow {
 public:
  virtual ~xInstalledFlow() = default;

  /// Installed flow at relative travel h (0…1, clamped).
  double Flow(double h) const;
  /// d(Q/Qopen)/dh at h by differences of solved flows.
  double Gain(double h, double Qopen) const;
  /// The relative travel at which the installed flow is Q (a bracketed root on
  /// the travel); 1 when Q is at or beyond the flow at full travel.
  double TravelForFlow(double Q) const;
  /// The curve at `travels` [%]; each travel must lie in 0…100.
  rInstalledCurve Curve(const std::vector<double>& travels) const;

  /// Valve pressure drop [kPa] when the line carries Q.
  virtual double ValveDrop(double Q) const = 0;
  /// Whether the valve at travel h is choked when the line carries Q.
  virtual bool Choked(double h, double Q) const = 0;

 protected:
  explicit xInstalledFlow(rInstalledValve valve);
  /// Flow the valve passes at a travel of factors `t` with the line's
  /// pressures at flow Q; not rising with Q.
  virtual double ValveFlow(const rTravelFactors& t, double Q) const = 0;
  rTravelFactors FactorsAt(double h) const;
  /// Authority: valve drop at Qopen ÷ valve drop at no flow.
  virtual double Authority(double Qopen) const = 0;

  rInstalledValve valve_;
};

class xInstalledLiquidFlow : public xInstalledFlow {
 public:
  /// Throws xError naming the quantity for a rated Cv, density or piping
  /// factor that is not positive, negative losses or pressures, a vapour
  /// pressure without a critical pressure, an upstream loss above the whole
  /// loss, or no valve drop at no flow.
  xInstalledLiquidFlow(rInstalledValve valve, rInstalledLiquid fluid, rLiquidSystem system);
  double ValveDrop(double Q) const override;
  bool Choked(double h, double Q) const override;

 protected:
  double ValveFlow(const rTravelFactors& t, double Q) const override;
  double Authority(double Qopen) const override;

 private:
  /// Choked pressure differential at recovery factor FL and flow Q; infinite without p1.
  double ChokedDrop(double FL, double Q) const;
  rInstalledLiquid fluid_;
  rLiquidSystem system_;
};

class xInstalledGasFlow : public xInstalledFlow {
 public:
  /// Throws xError naming the quantity for a rated Cv, molar mass, γ, Z,
  /// temperature or piping factor that is not positive, negative losses, or
  /// a source pressure not above the sink pressure.
  xInstalledGasFlow(rInstalledValve valve, rInstalledGas gas, rGasSystem system);
  double ValveDrop(double W) const override;
  bool Choked(double h, double W) const override;

 protected:
  double ValveFlow(const rTravelFactors& t, double W) const override;
  double Authority(double Wopen) const override;

 private:
  double Inlet(double W) const;
  double Outlet(double W) const;
  rInstalledGas gas_;
  rGasSystem system_;
};

/// Travels 0, 5, … 100 %.
std::vector<double> DefaultTravels();
