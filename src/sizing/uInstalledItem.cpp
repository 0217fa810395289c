#include "sizing/uInstalledItem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>

#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "sizing/uCalculation_Liquid.h"
#include "sizing/uSizingChecks.h"

namespace {

constexpr const char* kGiveTheLine =
    ", so the line cannot be fitted from them; give the system: supply or pump table, static "
    "head and line loss.";

/// Slope and intercept of y over x by least squares.
struct rLine {
  double intercept, slope;
};

rLine LeastSquares(const std::vector<double>& x, const std::vector<double>& y) {
  const double n = static_cast<double>(x.size());
  double mx = 0, my = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    mx += x[i] / n;
    my += y[i] / n;
  }
  double sxy = 0, sxx = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
  }
  const double slope = sxy / sxx;
  return {my - slope * mx, slope};
}

/// A resistance that rounding left a hair below 0 is none; a real negative
/// one is refused with `what`.
double Resistance(double R, double largestQ2, double pressure, const char* what) {
  if (R >= 0) return R;
  if (-R * largestQ2 <= 1e-9 * std::fabs(pressure)) return 0;
  throw xError(std::string(what) + kGiveTheLine);
}

std::shared_ptr<xBezierCurve> SharedCurve(xBezierCurve curve) {
  return std::make_shared<xBezierCurve>(std::move(curve));
}

}  // namespace

rSystemFit FitSystem(const std::vector<rConditionPressures>& conditions) {
  std::set<double> flows;
  std::vector<double> q2, p1, p2;
  for (const rConditionPressures& c : conditions) {
    if (!std::isfinite(c.Q) || !std::isfinite(c.p1) || !std::isfinite(c.p2) || c.Q < 0)
      throw xError("A condition's flow or pressures are not numbers" + std::string(kGiveTheLine));
    flows.insert(c.Q);
    q2.push_back(c.Q * c.Q);
    p1.push_back(c.p1);
    p2.push_back(c.p2);
  }
  if (flows.size() < 2)
    throw xError("The conditions hold fewer than two different flows" + std::string(kGiveTheLine));
  const rLine inlet = LeastSquares(q2, p1), outlet = LeastSquares(q2, p2);
  const double largest = *std::max_element(q2.begin(), q2.end());
  rSystemFit fit;
  fit.a = inlet.intercept;
  fit.Rup = Resistance(-inlet.slope, largest, fit.a,
                       "The inlet pressure rises with the flow across the conditions (a negative "
                       "upstream resistance)");
  fit.b = outlet.intercept;
  fit.Rdn = Resistance(outlet.slope, largest, fit.b,
                       "The outlet pressure falls with the flow across the conditions (a negative "
                       "downstream resistance)");
  for (std::size_t i = 0; i < q2.size(); ++i) {
    fit.inletResidual.push_back(p1[i] - (fit.a - fit.Rup * q2[i]));
    fit.outletResidual.push_back(p2[i] - (fit.b + fit.Rdn * q2[i]));
  }
  return fit;
}

xInstalledLiquidFlow FittedLiquidFlow(const rInstalledValve& valve, const rInstalledLiquid& fluid,
                                      const rSystemFit& fit) {
  rLiquidSystem system;
  system.supply = xSupplyCurve::Constant(fit.a - fit.b);
  system.k = fit.Rup + fit.Rdn;
  system.p1 = fit.a;
  system.kUp = fit.Rup;
  return xInstalledLiquidFlow(valve, fluid, system);
}

std::vector<rCharacteriserPoint> CharacteriserTable(const xInstalledFlow& flow, double Qopen) {
  std::vector<rCharacteriserPoint> table;
  for (int signal = 0; signal <= 100; signal += 10)
    table.push_back({static_cast<double>(signal), 100 * flow.TravelForFlow(Qopen * signal / 100)});
  return table;
}

rInstalledItem AnalyseInstalledItem(const xPageArgs& Args, int travelPoints, double resolution) {
  const pugi::xml_node process = PhaseItem::Process(Args);
  if (ReadChildText(process, "phase") != "Liquid")
    throw xError("The installed characteristic is worked out for liquid items.");
  const pugi::xml_node v = process.child("valve");
  if (ReadChildText(v, "characteristic").empty() || ReadChildText(v, "fl").empty())
    throw xError("The item has no sized valve: size it first.");

  rInstalledItem item;
  // The line's density is the conditions' mean; the highest vapour pressure
  // chokes first, so it sets the choked limit.
  rInstalledLiquid fluid;
  std::vector<std::string> labels;
  int number = 0;
  ForEachCondition(process, [&](pugi::xml_node condition) {
    const auto record = LiquidConditionRecord(Args, process, condition);
    item.conditions.push_back({record.Q, record.p1, record.p2});
    fluid.rho += record.rho;
    fluid.pv = std::max(fluid.pv, record.Pv);
    fluid.pc = record.Pc;
    labels.push_back(ConditionLabel(condition, ++number));
  });
  if (item.conditions.empty()) throw xError("The item has no operating conditions.");
  fluid.rho /= static_cast<double>(item.conditions.size());
  item.fit = FitSystem(item.conditions);

  rInstalledValve valve;
  valve.Cv = ReadChildFloat(v, "maxcv");
  const auto characteristic = SharedCurve(PhaseItem::CharacteristicCurve(process, v));
  const auto fl = SharedCurve(xBezierCurve(ReadChildText(v, "fl"), cCurveFunction_x));
  valve.f = [characteristic](double h) { return characteristic->Lookup(h); };
  valve.FL = [fl](double h) { return fl->Lookup(h); };
  valve.xT = ConstantOverTravel(1);
  const xInstalledLiquidFlow flow = FittedLiquidFlow(valve, fluid, item.fit);

  std::vector<double> travels;
  const int n = std::max(travelPoints, 2);
  for (int i = 0; i < n; ++i) travels.push_back(100.0 * i / (n - 1));
  item.curve = flow.Curve(travels);
  item.gainMin = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < item.conditions.size(); ++i) {
    const double h = flow.TravelForFlow(item.conditions[i].Q);
    const double gain = flow.Gain(h, item.curve.Qopen);
    const double step = flow.Flow(h + resolution / 100) - flow.Flow(h);
    const double Q = item.conditions[i].Q;
    item.points.push_back({labels[i], Q, 100 * h, gain, step, Q > 0 ? 100 * step / Q : 0});
    item.gainMin = std::min(item.gainMin, gain);
    item.gainMax = std::max(item.gainMax, gain);
  }
  item.characteriser = CharacteriserTable(flow, item.curve.Qopen);
  return item;
}
