/*
 * Reads a sized liquid or gas item's conditions, fluid and valve from its document, builds an
 * installed-flow model of the valve in one line description, and samples that model for the
 * analysis. AnalyseInstalledItem runs the whole path: ReadItemLine, then BuildLine, then the curve
 * at evenly spaced travels, then each condition's travel, gain and flow step, then the
 * characteriser table, and last the system curve. There are three line descriptions: a
 * least-squares fit through the conditions, a source and sink line with losses either side, or a
 * liquid supply or pump table with static head. BuildLine writes the fit into the item when it
 * fits one. Every refusal is an xError whose text says what to give instead.
 */
#include "sizing/uInstalledItem.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <limits>
#include <memory>
#include <set>

#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "sizing/uCalculation_Gas.h"
#include "sizing/uCalculation_Liquid.h"
#include "sizing/uSizingChecks.h"

namespace {

/// What the engineer gives instead of a line the conditions cannot describe.
std::string GiveTheLine(bool gas) {
  // Each refusal of the fit ends with this text, so the message gives the reason first and then
  // the system data to type instead, worded for a gas or a liquid.
  return std::string(", so the line cannot be fitted from them; give the system: ") +
         (gas ? "source and sink pressures and the line losses either side of the valve."
              : "supply or pump table, static head and line loss.");
}

/// Slope and intercept of y over x by least squares.
struct rLine {
  double intercept, slope;
};

// Sample: x = {0, 100}, y = {500, 400} gives means 50 and 450, sxy = −5000 and sxx = 5000, so the
// slope is −1 and the intercept is 450 + 50 = 500. The means add x/n term by term rather than
// dividing one sum.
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
  // sxx is zero when every x is equal. FitSystem prevents this by requiring two different flows
  // that are not negative, because those always have different squares.
  const double slope = sxy / sxx;
  return {my - slope * mx, slope};
}

/// A resistance that rounding left a hair below 0 is none; a real negative
/// one is refused with `what`.
double Resistance(double R, double largestQ2, double pressure, const char* what, bool gas) {
  if (R >= 0) return R;
  // Sample: R = −1e-12, largest Q² = 1e4 and pressure 500 give 1e-8 ≤ 5e-7, so the resistance
  // counts as 0. With R = −1e-3 the value is 10, which is far above the tolerance, so it throws.
  if (-R * largestQ2 <= 1e-9 * std::fabs(pressure)) return 0;
  throw xError(std::string(what) + GiveTheLine(gas));
}

std::shared_ptr<xBezierCurve> SharedCurve(xBezierCurve curve) {
  return std::make_shared<xBezierCurve>(std::move(curve));
}

}  // namespace

rSystemFit FitSystem(const std::vector<rConditionPressures>& conditions, bool gas) {
  std::set<double> flows;
  std::vector<double> q2, p1, p2;
  for (const rConditionPressures& c : conditions) {
    // A negative flow is refused as well as one that is not finite, because squaring would put −Q
    // at the same Q² as +Q.
    if (!std::isfinite(c.Q) || !std::isfinite(c.p1) || !std::isfinite(c.p2) || c.Q < 0)
      throw xError("A condition's flow or pressures are not numbers" + GiveTheLine(gas));
    flows.insert(c.Q);
    q2.push_back(c.Q * c.Q);
    p1.push_back(c.p1);
    p2.push_back(c.p2);
  }
  // The set counts distinct flows. For example, three conditions at 50, 50 and 50 m³/h make one
  // flow and are refused, while 50, 50 and 80 pass.
  if (flows.size() < 2)
    throw xError("The conditions hold fewer than two different flows" + GiveTheLine(gas));
  const rLine inlet = LeastSquares(q2, p1), outlet = LeastSquares(q2, p2);
  const double largest = *std::max_element(q2.begin(), q2.end());
  rSystemFit fit;
  fit.a = inlet.intercept;
  // p1 = a − Rup·Q² makes the slope of p1 over Q² equal to −Rup, so the sign is flipped. A rising
  // inlet pressure gives a negative Rup, which Resistance refuses.
  fit.Rup = Resistance(-inlet.slope, largest, fit.a,
                       "The inlet pressure rises with the flow across the conditions (a negative "
                       "upstream resistance)",
                       gas);
  fit.b = outlet.intercept;
  fit.Rdn = Resistance(outlet.slope, largest, fit.b,
                       "The outlet pressure falls with the flow across the conditions (a negative "
                       "downstream resistance)",
                       gas);
  // Residuals are the condition minus the fitted line, in the same order as the conditions, so
  // index i belongs to condition i.
  for (std::size_t i = 0; i < q2.size(); ++i) {
    fit.inletResidual.push_back(p1[i] - (fit.a - fit.Rup * q2[i]));
    fit.outletResidual.push_back(p2[i] - (fit.b + fit.Rdn * q2[i]));
  }
  return fit;
}

xInstalledLiquidFlow FittedLiquidFlow(const rInstalledValve& valve, const rInstalledLiquid& fluid,
                                      const rSystemFit& fit) {
  rLiquidSystem system;
  // p1 − p2 = (a − b) − (Rup + Rdn)·Q², so the fit becomes a constant supply of a − b with a total
  // loss coefficient of Rup + Rdn. The inlet pressure and the upstream share are passed on
  // separately.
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

namespace {

/// What the item gives the analysis: its conditions, fluid and valve.
struct rItemLine {
  bool gas = false;
  std::vector<rConditionPressures> conditions;
  std::vector<std::string> labels;
  rInstalledLiquid liquid;
  rInstalledGas gasFluid;
  rInstalledValve valve;
};

/// Universal gas constant [kJ/(kmol·K)] and the standard state of the gas
/// model's volumes.
constexpr double kR = 8.314, kStandardP = 101.325, kStandardT = 288.15;

xTravelFunction CurveOverTravel(const std::string& text) {
  // The lambda holds a shared pointer, so every copy of the returned function refers to the same
  // curve.
  const auto curve = SharedCurve(xBezierCurve(text, cCurveFunction_x));
  return [curve](double h) { return curve->Lookup(h); };
}

/// The conditions and the fluid. A liquid line's density is the conditions'
/// mean, and the highest vapour pressure chokes first, so it sets the choked
/// limit; a gas takes the conditions' mean temperature and compressibility.
void ReadConditions(const xPageArgs& Args, pugi::xml_node process, rItemLine& line) {
  int number = 0;
  double T = 0, Z = 0;
  ForEachCondition(process, [&](pugi::xml_node condition) {
    // The label and the condition are appended in the same call, so labels[i] always names
    // conditions[i]. AnalyseInstalledItem relies on this when it builds the points.
    line.labels.push_back(ConditionLabel(condition, ++number));
    if (line.gas) {
      const auto record = GasConditionRecord(Args, process, condition);
      // Standard density is P·M/(R·T). For example, M = 28.97 gives 101.325·28.97 / (8.314·288.15)
      // ≈ 1.225 kg/m³, so a flow of 1000 at standard state becomes about 1225 kg/h.
      const double rhoStandard = kStandardP * record.M / (kR * kStandardT);
      line.conditions.push_back({record.Q * rhoStandard, record.p1, record.p2});
      // M and gamma are overwritten on each condition, so the last condition's values are the ones
      // kept.
      line.gasFluid.M = record.M;
      line.gasFluid.gamma = record.gamma;
      T += record.T;
      Z += record.Z;
      return;
    }
    const auto record = LiquidConditionRecord(Args, process, condition);
    line.conditions.push_back({record.Q, record.p1, record.p2});
    line.liquid.rho += record.rho;
    // The vapour pressure keeps the maximum over the conditions, while pc keeps the last
    // condition's value.
    line.liquid.pv = std::max(line.liquid.pv, record.Pv);
    line.liquid.pc = record.Pc;
  });
  // This check must run before the divisions below, which would divide by zero with no conditions.
  // The sums are divided for both phases, and only the phase in use reads its own.
  if (line.conditions.empty()) throw xError("The item has no operating conditions.");
  const double n = static_cast<double>(line.conditions.size());
  line.liquid.rho /= n;
  line.gasFluid.T = T / n;
  line.gasFluid.Z = Z / n;
}

rItemLine ReadItemLine(const xPageArgs& Args) {
  const pugi::xml_node process = PhaseItem::Process(Args);
  const std::string phase = ReadChildText(process, "phase");
  if (phase != "Liquid" && phase != "Gas")
    throw xError("The installed characteristic is worked out for liquid and gas items, not for "
                 "two-phase ones.");
  rItemLine line;
  line.gas = phase == "Gas";
  // The factor that limits the flow over travel: FL for a liquid, xT for a gas.
  const char* limit = line.gas ? "xt" : "fl";
  const pugi::xml_node v = process.child("valve");
  if (ReadChildText(v, "characteristic").empty() || ReadChildText(v, limit).empty())
    throw xError("The item has no sized valve: size it first.");
  ReadConditions(Args, process, line);
  line.valve.Cv = ReadChildFloat(v, "maxcv");
  const auto characteristic = SharedCurve(PhaseItem::CharacteristicCurve(process, v));
  line.valve.f = [characteristic](double h) { return characteristic->Lookup(h); };
  // Only the phase's own limiting factor follows a curve over travel; the other factor is held at
  // 1 over all travel.
  line.valve.FL = line.gas ? ConstantOverTravel(1) : CurveOverTravel(ReadChildText(v, "fl"));
  line.valve.xT = line.gas ? CurveOverTravel(ReadChildText(v, "xt")) : ConstantOverTravel(1);
  return line;
}

/// The installed flow in the line `inputs` names, with what the supply
/// leaves and what the losses take at a flow, for the system curves.
struct rBuiltLine {
  std::unique_ptr<xInstalledFlow> flow;
  std::function<double(double)> supply;
  double k = 0;
};

rBuiltLine BuildLine(const rItemLine& line, const rInstalledInputs& inputs, rInstalledItem& item) {
  rBuiltLine built;
  // This case fits item.conditions, so the caller must fill them before calling BuildLine. It also
  // sets fitted, so the result records that the fit was used.
  if (inputs.system == eInstalledSystem::Conditions) {
    item.fit = FitSystem(item.conditions, line.gas);
    item.fitted = true;
    const rSystemFit& fit = item.fit;
    built.k = fit.Rup + fit.Rdn;
    built.supply = [d = fit.a - fit.b](double) { return d; };
    if (line.gas)
      built.flow = std::make_unique<xInstalledGasFlow>(
          line.valve, line.gasFluid, rGasSystem{fit.a, fit.b, fit.Rup, fit.Rdn});
    else
      built.flow = std::make_unique<xInstalledLiquidFlow>(FittedLiquidFlow(line.valve, line.liquid, fit));
    return built;
  }
  if (inputs.system == eInstalledSystem::Line) {
    // The given line is built from source and sink pressures with a K on each side, and it always
    // produces a gas flow model.
    const rGasSystem system{inputs.source, inputs.sink, inputs.upstream.K(), inputs.downstream.K()};
    built.k = system.kUp + system.kDn;
    built.supply = [d = system.source - system.sink](double) { return d; };
    built.flow = std::make_unique<xInstalledGasFlow>(line.valve, line.gasFluid, system);
    return built;
  }
  rLiquidSystem system;
  system.supply = inputs.system == eInstalledSystem::Pump ? xSupplyCurve::Pump(inputs.pump)
                                                          : xSupplyCurve::Constant(inputs.supply);
  system.staticHead = inputs.staticHead;
  system.k = inputs.loss.K();
  built.k = system.k;
  // The supply the system curve shows is the supply at Q less the static head, which is what
  // remains for the line and the valve.
  built.supply = [supply = system.supply, s = system.staticHead](double Q) { return supply(Q) - s; };
  built.flow = std::make_unique<xInstalledLiquidFlow>(line.valve, line.liquid, std::move(system));
  return built;
}

/// 41 flows from none to a tenth beyond the larger of Qopen and the largest condition.
std::vector<rSystemCurvePoint> SystemCurve(const rBuiltLine& line, const rInstalledItem& item) {
  double top = item.curve.Qopen;
  for (const rConditionPressures& c : item.conditions) top = std::max(top, c.Q);
  std::vector<rSystemCurvePoint> curve;
  for (int i = 0; i <= 40; ++i) {
    // Sample: top = 200 gives steps of 5.5, from 0 to 220, across 41 points.
    const double Q = 1.1 * top * i / 40;
    curve.push_back({Q, line.supply(Q), line.k * Q * Q, line.flow->ValveDrop(Q)});
  }
  return curve;
}

}  // namespace

// Used only for what it throws. The result is dropped, so it checks exactly what every line needs.
void CheckInstalledItem(const xPageArgs& Args) { ReadItemLine(Args); }

rInstalledItem AnalyseInstalledItem(const xPageArgs& Args, int travelPoints, double resolution) {
  return AnalyseInstalledItem(Args, ReadInstalledInputs(Args), travelPoints, resolution);
}

rInstalledItem AnalyseInstalledItem(const xPageArgs& Args, const rInstalledInputs& inputs,
                                    int travelPoints, double resolution) {
  const rItemLine line = ReadItemLine(Args);
  rInstalledItem item;
  item.gas = line.gas;
  item.inputs = inputs;
  // A resolution stored in the inputs wins over the argument. The negated test also refuses NaN.
  item.resolution = inputs.resolution.value_or(resolution);
  if (!(std::isfinite(item.resolution) && item.resolution > 0 && item.resolution <= 100))
    throw xError("The positioner resolution lies above 0 and at most 100 % of travel.");
  // The conditions must be set here before BuildLine, because the fit reads them from the item.
  item.conditions = line.conditions;
  const rBuiltLine built = BuildLine(line, inputs, item);
  const xInstalledFlow& flow = *built.flow;

  std::vector<double> travels;
  // At least two travels are sampled, so n − 1 is never zero. For example, 101 points give 0, 1, …
  // 100 %, and 1 point gives just 0 and 100 %.
  const int n = std::max(travelPoints, 2);
  for (int i = 0; i < n; ++i) travels.push_back(100.0 * i / (n - 1));
  item.curve = flow.Curve(travels);
  // gainMin starts at infinity so the first condition sets it. gainMax starts from the item's
  // default of 0.
  item.gainMin = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < item.conditions.size(); ++i) {
    const double h = flow.TravelForFlow(item.conditions[i].Q);
    const double gain = flow.Gain(h, item.curve.Qopen);
    // The resolution is in % and h is a fraction. For example, 0.5 % moves h by 0.005, and the
    // step is the flow change across that move.
    const double step = flow.Flow(h + item.resolution / 100) - flow.Flow(h);
    const double Q = item.conditions[i].Q;
    // A condition with no flow gets a step percent of 0 instead of a division by zero.
    item.points.push_back({line.labels[i], Q, 100 * h, gain, step, Q > 0 ? 100 * step / Q : 0});
    item.gainMin = std::min(item.gainMin, gain);
    item.gainMax = std::max(item.gainMax, gain);
  }
  // Both of these read item.curve.Qopen, so they must come after the curve is computed.
  item.characteriser = CharacteriserTable(flow, item.curve.Qopen);
  item.systemCurve = SystemCurve(built, item);
  return item;
}
