#include "sizing/uInstalledFlow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "models/IEC60534_Liquid.h"
#include "platform/uErrors.h"

namespace {

/// Gas mass-flow constant of IEC 60534-2-1 for Cv, kPa, kg/m³, kg/h:
/// √10 for Kv (W = Kv·√(10·Δp·ρ) with Δp in kPa), times 0.865 for Cv.
constexpr double N6 = 2.73;
/// Universal gas constant [kJ/(kmol·K)].
constexpr double kR = 8.314;
/// Travel step of the gain differences (a fraction of full travel).
constexpr double kGainStep = 1e-4;
/// Steps allowed for one root: splits by a thousandth from 0 reach the
/// smallest double's decades in about 110 of them, a third of every step.
constexpr int kMaxRootSteps = 400;

void Require(bool ok, const std::string& what) {
  if (!ok) throw xError(what);
}

bool Finite(double v) { return std::isfinite(v); }

/// The root of a falling function g with g(lo) = glo > 0 ≥ g(hi) = ghi, to
/// 1e-13 of the root: regula falsi with the Illinois halving, every third
/// step a split of the bracket that is logarithmic while its ends are far
/// apart (from 0: a thousandth of the upper end), so that roots many decades
/// below `hi` settle too. The step count is bounded.
template <typename Function>
double FindFallingRoot(Function g, double lo, double glo, double hi, double ghi) {
  if (!(ghi < 0)) return hi;
  int kept = 0;  // +1: the lower end was replaced last, −1: the upper end
  for (int step = 0; step < kMaxRootSteps && hi - lo > 1e-13 * hi; ++step) {
    const double split = lo == 0 ? hi * 1e-3 : hi > 4 * lo ? std::sqrt(lo) * std::sqrt(hi)
                                                              : 0.5 * (lo + hi);
    double x = step % 3 == 2 ? split : hi - ghi * (hi - lo) / (ghi - glo);
    if (!(x > lo && x < hi)) x = split;
    if (!(x > lo && x < hi)) break;  // the bracket is down to adjacent doubles
    const double gx = g(x);
    if (std::fabs(gx) <= 1e-15 * x) return x;
    if (gx > 0) {
      lo = x;
      glo = gx;
      if (kept == 1) ghi /= 2;
      kept = 1;
    } else {
      hi = x;
      ghi = gx;
      if (kept == -1) glo /= 2;
      kept = -1;
    }
  }
  return 0.5 * (lo + hi);
}

double Interpolate(const std::vector<std::array<double, 2>>& points, double x) {
  if (x <= points.front()[0]) return points.front()[1];
  for (std::size_t i = 1; i < points.size(); ++i) {
    const auto& a = points[i - 1];
    const auto& b = points[i];
    if (x <= b[0]) return a[1] + (b[1] - a[1]) * (x - a[0]) / (b[0] - a[0]);
  }
  return points.back()[1];
}

}  // namespace

xTravelFunction IdealCharacteristic(const std::string& type, double R) {
  if (type == "linear") return [](double h) { return h; };
  if (type == "quick opening") return [](double h) { return std::sqrt(std::max(h, 0.0)); };
  if (type == "equal percentage") {
    Require(Finite(R) && R > 1, "The rangeability R of an equal percentage characteristic must be above 1.");
    return [R](double h) { return std::pow(R, h - 1); };
  }
  throw xError("Unknown characteristic \"" + type +
               "\": linear, equal percentage or quick opening.");
}

xTravelFunction TableCharacteristic(const std::vector<std::array<double, 2>>& points) {
  Require(points.size() >= 2, "A characteristic table needs at least two points.");
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double h = points[i][0], c = points[i][1];
    Require(Finite(h) && Finite(c) && h >= 0 && h <= 100 && c >= 0 && c <= 100,
            "A characteristic table holds travel and Cv from 0 to 100 %.");
    if (i > 0) {
      Require(h > points[i - 1][0], "The travels of a characteristic table must rise.");
      Require(c >= points[i - 1][1], "The Cv of a characteristic table must not fall with travel.");
    }
  }
  Require(points.front()[0] == 0 && points.back()[0] == 100,
          "A characteristic table runs from 0 to 100 % travel.");
  Require(points.back()[1] > 0, "A characteristic table must open at full travel.");
  std::vector<std::array<double, 2>> fractions;
  for (const auto& p : points) fractions.push_back({p[0] / 100, p[1] / 100});
  return [fractions](double h) { return Interpolate(fractions, h); };
}

xTravelFunction ConstantOverTravel(double value) {
  return [value](double) { return value; };
}

xSupplyCurve xSupplyCurve::Constant(double dp) {
  Require(Finite(dp), "The supply pressure difference must be a number.");
  xSupplyCurve curve;
  curve.constant_ = dp;
  return curve;
}

xSupplyCurve xSupplyCurve::Pump(const std::vector<std::array<double, 2>>& points) {
  Require(points.size() >= 2, "A pump curve needs at least two points.");
  xSupplyCurve curve;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double q = points[i][0], p = points[i][1];
    Require(Finite(q) && Finite(p) && q >= 0, "A pump curve holds flows not below 0 and numbers only.");
    if (i > 0) {
      Require(q > curve.q_.back(), "The flows of a pump curve must rise.");
      Require(p <= curve.p_.back(), "The pressure rise of a pump curve must not go up with flow.");
    }
    curve.q_.push_back(q);
    curve.p_.push_back(p);
  }
  // Monotone cubic Hermite slopes: weighted harmonic means of the secants,
  // 0 where the curve is flat, the secant at both ends.
  const std::size_t n = curve.q_.size();
  std::vector<double> h(n - 1), d(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    h[i] = curve.q_[i + 1] - curve.q_[i];
    d[i] = (curve.p_[i + 1] - curve.p_[i]) / h[i];
  }
  curve.slope_.assign(n, 0);
  curve.slope_.front() = d.front();
  curve.slope_.back() = d.back();
  for (std::size_t i = 1; i + 1 < n; ++i) {
    if (d[i - 1] * d[i] <= 0) continue;
    const double w1 = 2 * h[i] + h[i - 1], w2 = h[i] + 2 * h[i - 1];
    curve.slope_[i] = (w1 + w2) / (w1 / d[i - 1] + w2 / d[i]);
  }
  return curve;
}

double xSupplyCurve::operator()(double Q) const {
  if (q_.empty()) return constant_;
  if (Q <= q_.front()) return p_.front();
  const std::size_t n = q_.size();
  if (Q >= q_.back()) {
    const double secant = (p_[n - 1] - p_[n - 2]) / (q_[n - 1] - q_[n - 2]);
    return p_.back() + secant * (Q - q_.back());
  }
  const std::size_t i =
      static_cast<std::size_t>(std::upper_bound(q_.begin(), q_.end(), Q) - q_.begin()) - 1;
  const double h = q_[i + 1] - q_[i], t = (Q - q_[i]) / h;
  const double t2 = t * t, t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * p_[i] + (t3 - 2 * t2 + t) * h * slope_[i] +
         (-2 * t3 + 3 * t2) * p_[i + 1] + (t3 - t2) * h * slope_[i + 1];
}

xInstalledFlow::xInstalledFlow(rInstalledValve valve) : valve_(std::move(valve)) {
  Require(Finite(valve_.Cv) && valve_.Cv > 0, "The rated Cv must be above 0.");
  Require(Finite(valve_.Fp) && valve_.Fp > 0, "The piping geometry factor FP must be above 0.");
  Require(valve_.f && valve_.FL && valve_.xT, "The valve has no characteristic.");
}

rTravelFactors xInstalledFlow::FactorsAt(double h) const {
  return {valve_.f(h), valve_.FL(h), valve_.xT(h)};
}

double xInstalledFlow::Flow(double h) const {
  const rTravelFactors t = FactorsAt(std::clamp(h, 0.0, 1.0));
  // The valve's flow falls (or stays) as the line's flow rises, so the flow
  // it passes with the line at rest brackets the root from above.
  const double top = ValveFlow(t, 0);
  Require(Finite(top), "The installed flow is not a finite number; check the valve and line.");
  if (top <= 0) return 0;
  return FindFallingRoot([&](double Q) { return ValveFlow(t, Q) - Q; }, 0, top, top,
                         ValveFlow(t, top) - top);
}

double xInstalledFlow::Gain(double h, double Qopen) const {
  const double s = kGainStep;
  double slope = 0;
  if (h - s < 0) {
    slope = (-3 * Flow(h) + 4 * Flow(h + s) - Flow(h + 2 * s)) / (2 * s);
  } else if (h + s > 1) {
    slope = (3 * Flow(h) - 4 * Flow(h - s) + Flow(h - 2 * s)) / (2 * s);
  } else {
    slope = (Flow(h + s) - Flow(h - s)) / (2 * s);
  }
  return slope / Qopen;
}

double xInstalledFlow::TravelForFlow(double Q) const {
  const double open = Flow(1), closed = Flow(0);
  if (Q >= open) return 1;
  if (Q <= closed) return 0;
  return FindFallingRoot([&](double h) { return Q - Flow(h); }, 0, Q - closed, 1, Q - open);
}

rInstalledCurve xInstalledFlow::Curve(const std::vector<double>& travels) const {
  rInstalledCurve curve;
  curve.Qopen = Flow(1);
  Require(curve.Qopen > 0, "The valve passes no flow at full travel in this line.");
  curve.authority = Authority(curve.Qopen);
  for (const double travel : travels) {
    Require(Finite(travel) && travel >= 0 && travel <= 100, "Travels lie from 0 to 100 %.");
    rInstalledPoint point;
    const double h = travel / 100;
    point.travel = travel;
    point.Q = Flow(h);
    point.fraction = point.Q / curve.Qopen;
    point.gain = Gain(h, curve.Qopen);
    point.dp = ValveDrop(point.Q);
    point.choked = Choked(h, point.Q);
    curve.points.push_back(point);
  }
  return curve;
}

xInstalledLiquidFlow::xInstalledLiquidFlow(rInstalledValve valve, rInstalledLiquid fluid,
                                           rLiquidSystem system)
    : xInstalledFlow(std::move(valve)), fluid_(fluid), system_(std::move(system)) {
  Require(Finite(fluid_.rho) && fluid_.rho > 0, "The liquid density must be above 0.");
  Require(Finite(fluid_.pv) && fluid_.pv >= 0, "The vapour pressure must not be negative.");
  Require(Finite(fluid_.pc) && fluid_.pc >= 0, "The critical pressure must not be negative.");
  Require(fluid_.pv == 0 || fluid_.pc > fluid_.pv,
          "A vapour pressure needs a critical pressure above it.");
  Require(Finite(system_.staticHead), "The static pressure difference must be a number.");
  Require(Finite(system_.k) && system_.k >= 0, "The line losses must not be negative.");
  Require(Finite(system_.kUp) && system_.kUp >= 0 && system_.kUp <= system_.k,
          "The losses upstream of the valve lie between 0 and the whole line losses.");
  Require(!system_.p1 || (Finite(*system_.p1) && *system_.p1 > 0),
          "The valve inlet pressure must be above 0 kPa(a).");
  Require(ValveDrop(0) > 0, "The line leaves the valve no pressure drop at no flow.");
}

double xInstalledLiquidFlow::ValveDrop(double Q) const {
  return system_.supply(Q) - system_.staticHead - system_.k * Q * Q;
}

double xInstalledLiquidFlow::ChokedDrop(double FL, double Q) const {
  if (!system_.p1) return std::numeric_limits<double>::infinity();
  const double p1 = *system_.p1 + system_.supply(Q) - system_.supply(0) - system_.kUp * Q * Q;
  // Liquid critical pressure ratio factor FF = 0.96 − 0.28·√(pv/pc).
  const double FF = fluid_.pv > 0 ? 0.96 - 0.28 * std::sqrt(fluid_.pv / fluid_.pc) : 0;
  return FL * FL * (p1 - FF * fluid_.pv);
}

double xInstalledLiquidFlow::ValveFlow(const rTravelFactors& t, double Q) const {
  const double dp = std::min(ValveDrop(Q), ChokedDrop(t.FL, Q));
  if (!(dp > 0)) return 0;
  return IEC60534_Liquid::N1 * valve_.Fp * valve_.Cv * t.f *
         std::sqrt(dp / (fluid_.rho / IEC60534_Liquid::rho0));
}

bool xInstalledLiquidFlow::Choked(double h, double Q) const {
  return ChokedDrop(valve_.FL(h), Q) <= ValveDrop(Q);
}

double xInstalledLiquidFlow::Authority(double Qopen) const {
  return ValveDrop(Qopen) / ValveDrop(0);
}

xInstalledGasFlow::xInstalledGasFlow(rInstalledValve valve, rInstalledGas gas, rGasSystem system)
    : xInstalledFlow(std::move(valve)), gas_(gas), system_(system) {
  Require(Finite(gas_.M) && gas_.M > 0, "The molar mass must be above 0.");
  Require(Finite(gas_.gamma) && gas_.gamma > 0, "The ratio of specific heats must be above 0.");
  Require(Finite(gas_.Z) && gas_.Z > 0, "The compressibility factor must be above 0.");
  Require(Finite(gas_.T) && gas_.T > 0, "The temperature must be above 0 K.");
  Require(Finite(system_.sink) && system_.sink > 0, "The sink pressure must be above 0 kPa(a).");
  Require(Finite(system_.source) && system_.source > system_.sink,
          "The source pressure must be above the sink pressure.");
  Require(Finite(system_.kUp) && system_.kUp >= 0 && Finite(system_.kDn) && system_.kDn >= 0,
          "The line losses must not be negative.");
}

double xInstalledGasFlow::Inlet(double W) const { return system_.source - system_.kUp * W * W; }
double xInstalledGasFlow::Outlet(double W) const { return system_.sink + system_.kDn * W * W; }

double xInstalledGasFlow::ValveDrop(double W) const { return Inlet(W) - Outlet(W); }

double xInstalledGasFlow::ValveFlow(const rTravelFactors& t, double W) const {
  const double p1 = Inlet(W), p2 = Outlet(W);
  if (!(p1 > p2) || !(p2 > 0)) return 0;
  // Choked at x = Fγ·xT: the expansion factor stops at 2/3 and x at the limit.
  const double xChoked = gas_.gamma / 1.4 * t.xT;
  Require(xChoked > 0, "The pressure differential ratio factor xT must be above 0.");
  const double x = std::min((p1 - p2) / p1, xChoked);
  const double Y = 1 - x / (3 * xChoked);
  const double rho1 = p1 * gas_.M / (gas_.Z * kR * gas_.T);
  return N6 * valve_.Fp * valve_.Cv * t.f * Y * std::sqrt(x * p1 * rho1);
}

bool xInstalledGasFlow::Choked(double h, double W) const {
  const double p1 = Inlet(W);
  return p1 > 0 && (p1 - Outlet(W)) / p1 >= gas_.gamma / 1.4 * valve_.xT(h);
}

double xInstalledGasFlow::Authority(double Wopen) const {
  return ValveDrop(Wopen) / (system_.source - system_.sink);
}

std::vector<double> DefaultTravels() {
  std::vector<double> travels;
  for (int t = 0; t <= 100; t += 5) travels.push_back(t);
  return travels;
}
