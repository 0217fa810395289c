#include "sizing/uInstalledInputs.h"

#include <cmath>
#include <functional>
#include <utility>

#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "reference/uConverters.h"
#include "sizing/uCalculation_Phase.h"

using PhaseItem::Unit;

namespace {

constexpr const char* kSection = "installed";
constexpr double kStandardP = 101.325;  ///< kPa(a)
constexpr double kStandardT = 288.15;   ///< K
constexpr const char* kSystems[] = {"conditions", "supply", "pump", "line"};

bool IsGas(pugi::xml_node process) { return ReadChildText(process, "phase") == "Gas"; }

/// Pressure differences are kept in the item's pressure unit, without its
/// atmospheric offset, as the conditions' drops are.
std::string DifferenceUnit(pugi::xml_node process) { return Unit(process, "pressure"); }

/// A stored quantity converted by `toCalc` from the unit it was written in
/// (the `unit` attribute, else `itemUnit`); refusals name the element.
double ReadQuantity(pugi::xml_node parent, const char* name, const std::string& itemUnit,
                    const std::function<double(const std::string&, double)>& toCalc) {
  const pugi::xml_node element = parent.child(name);
  const double value = ReadChildFloat(parent, name);
  const std::string unit = element.attribute("unit") ? element.attribute("unit").value() : itemUnit;
  try {
    return toCalc(unit, value);
  } catch (const xError& error) {
    throw xError(std::string("process/") + kSection + "/" + name + ": " + error.what());
  }
}

void WriteQuantity(pugi::xml_node parent, const char* name, const std::string& unit, double value) {
  pugi::xml_node element = FindOrAddChild(parent, name);
  element.remove_attributes();
  WriteFloat(element, value);
  element.append_attribute("unit").set_value(unit.c_str());
}

/// Reads and writes the section's quantities in the item's units.
struct rSectionUnits {
  explicit rSectionUnits(const xPageArgs& args)
      : Args(args), process(PhaseItem::Process(args)), flow(args),
        difference(DifferenceUnit(process)), pressure(Unit(process, "pressure")) {
    PhaseItem::SetAtmosphere(args, process);
  }
  double Difference(pugi::xml_node parent, const char* name) const {
    return ReadQuantity(parent, name, difference, [this](const std::string& u, double v) {
      return Args.Units.Pressure->convertDifferential(u, CalcUnit::Pressure, v);
    });
  }
  double Pressure(pugi::xml_node parent, const char* name) const {
    return ReadQuantity(parent, name, pressure, [this](const std::string& u, double v) {
      return Args.Units.Pressure->convert(u, CalcUnit::Pressure, v);
    });
  }
  double Flow(pugi::xml_node parent, const char* name) const {
    return ReadQuantity(parent, name, flow.Name(),
                        [this](const std::string& u, double v) { return flow.ToCalc(u, v); });
  }
  void WriteDifference(pugi::xml_node parent, const char* name, double kPa) const {
    WriteQuantity(parent, name, difference,
                  Args.Units.Pressure->convertDifferential(CalcUnit::Pressure, difference, kPa));
  }
  void WritePressure(pugi::xml_node parent, const char* name, double kPa) const {
    WriteQuantity(parent, name, pressure,
                  Args.Units.Pressure->convert(CalcUnit::Pressure, pressure, kPa));
  }
  void WriteFlow(pugi::xml_node parent, const char* name, double Q) const {
    WriteQuantity(parent, name, flow.Name(), flow.FromCalc(Q));
  }

  xPageArgs Args;
  pugi::xml_node process;
  xInstalledFlowUnit flow;
  std::string difference, pressure;
};

rLineLoss ReadLoss(const rSectionUnits& units, pugi::xml_node loss) {
  rLineLoss result;
  if (!loss) return result;
  result.atFlow = !loss.child("k") && loss.child("dp");
  if (result.atFlow) {
    result.dp = units.Difference(loss, "dp");
    result.Q = units.Flow(loss, "flow");
  } else {
    result.k = ReadChildFloat(loss, "k");
  }
  return result;
}

void WriteLoss(const rSectionUnits& units, pugi::xml_node installed, const char* name,
               const rLineLoss& loss) {
  const pugi::xml_node element = FindOrAddChild(installed, name);
  if (loss.atFlow) {
    units.WriteDifference(element, "dp", loss.dp);
    units.WriteFlow(element, "flow", loss.Q);
  } else {
    WriteFloat(FindOrAddChild(element, "k"), loss.k);
  }
}

eInstalledSystem ReadSystem(pugi::xml_node installed, bool gas) {
  const std::string text = ReadChildText(installed, "system");
  eInstalledSystem system = eInstalledSystem::Conditions;
  bool known = text.empty();
  for (int i = 0; i < 4; ++i)
    if (text == kSystems[i]) {
      system = static_cast<eInstalledSystem>(i);
      known = true;
    }
  if (!known)
    throw xError("process/installed/system holds '" + text +
                 "', which is not conditions, supply, pump or line.");
  if (gas && (system == eInstalledSystem::Supply || system == eInstalledSystem::Pump))
    throw xError("A gas item's line is given by its source and sink pressures (installed/system "
                 "line), not by a liquid supply or pump.");
  if (!gas && system == eInstalledSystem::Line)
    throw xError("A liquid item's line is given by a supply or a pump table, static head and line "
                 "loss (installed/system supply or pump), not by a source and a sink.");
  return system;
}

/// The children of the section that hold inputs; the verdict stays.
constexpr const char* kInputElements[] = {"system", "supply", "pump",     "static",     "lineloss",
                                          "source", "sink",   "upstream", "downstream", "resolution"};

}  // namespace

const char* InstalledSystemText(eInstalledSystem system) {
  return kSystems[static_cast<int>(system)];
}

double rLineLoss::K() const {
  if (!atFlow) {
    if (!(std::isfinite(k) && k >= 0)) throw xError("The line loss k must not be negative.");
    return k;
  }
  if (!(std::isfinite(dp) && dp >= 0)) throw xError("The line loss must not be negative.");
  if (!(std::isfinite(Q) && Q > 0)) throw xError("The flow of a line loss must be above 0.");
  return dp / (Q * Q);
}

xInstalledFlowUnit::xInstalledFlowUnit(const xPageArgs& Args) : args_(Args) {
  const pugi::xml_node process = PhaseItem::Process(Args);
  gas_ = IsGas(process);
  unit_ = Unit(process, gas_ ? "flow/gas" : "flow/liquid");
  if (gas_) {
    rho_ = kStandardP * ReadChildFloat(process.child("fluid").child("gas"), "mw") /
           (8.314 * kStandardT);
    return;
  }
  double sum = 0;
  int n = 0;
  for (pugi::xml_node condition : PhaseItem::Conditions(process)) {
    sum += Args.Units.Rho->convert(Unit(process, "rho"), CalcUnit::Rho,
                                   ReadChildFloat(condition.child("liquid"), "rho"));
    ++n;
  }
  if (n > 0 && sum > 0) rho_ = sum / n;
}

const char* xInstalledFlowUnit::CalcName() const {
  return gas_ ? CalcUnit::MassFlow : CalcUnit::LiquidFlow;
}

double xInstalledFlowUnit::ToCalc(const std::string& unit, double value) const {
  return args_.Units.Flow->convert(unit, CalcName(), value, rho_, kStandardP, kStandardT);
}

double xInstalledFlowUnit::FromCalc(double value) const {
  return args_.Units.Flow->convert(CalcName(), unit_, value, rho_, kStandardP, kStandardT);
}

rInstalledInputs ReadInstalledInputs(const xPageArgs& Args) {
  const pugi::xml_node process = PhaseItem::Process(Args);
  const pugi::xml_node installed = process.child(kSection);
  rInstalledInputs inputs;
  if (!installed) return inputs;
  const rSectionUnits units(Args);
  inputs.system = ReadSystem(installed, units.flow.Gas());
  if (installed.child("supply")) inputs.supply = units.Difference(installed, "supply");
  for (pugi::xml_node point : installed.child("pump").children("point"))
    inputs.pump.push_back({units.Flow(point, "flow"), units.Difference(point, "rise")});
  if (installed.child("static")) inputs.staticHead = units.Difference(installed, "static");
  inputs.loss = ReadLoss(units, installed.child("lineloss"));
  if (installed.child("source")) inputs.source = units.Pressure(installed, "source");
  if (installed.child("sink")) inputs.sink = units.Pressure(installed, "sink");
  inputs.upstream = ReadLoss(units, installed.child("upstream"));
  inputs.downstream = ReadLoss(units, installed.child("downstream"));
  if (!ReadChildText(installed, "resolution").empty())
    inputs.resolution = ReadChildFloat(installed, "resolution");
  return inputs;
}

void WriteInstalledInputs(const xPageArgs& Args, const rInstalledInputs& inputs) {
  const rSectionUnits units(Args);
  pugi::xml_node installed = FindOrAddChild(units.process, kSection);
  for (const char* name : kInputElements)
    while (installed.remove_child(name)) {
    }
  WriteText(FindOrAddChild(installed, "system"), InstalledSystemText(inputs.system));
  switch (inputs.system) {
    case eInstalledSystem::Conditions:
      break;
    case eInstalledSystem::Supply:
    case eInstalledSystem::Pump:
      if (inputs.system == eInstalledSystem::Supply) {
        units.WriteDifference(installed, "supply", inputs.supply);
      } else {
        pugi::xml_node pump = FindOrAddChild(installed, "pump");
        for (const auto& [Q, rise] : inputs.pump) {
          const pugi::xml_node point = pump.append_child("point");
          units.WriteFlow(point, "flow", Q);
          units.WriteDifference(point, "rise", rise);
        }
      }
      units.WriteDifference(installed, "static", inputs.staticHead);
      WriteLoss(units, installed, "lineloss", inputs.loss);
      break;
    case eInstalledSystem::Line:
      units.WritePressure(installed, "source", inputs.source);
      units.WritePressure(installed, "sink", inputs.sink);
      WriteLoss(units, installed, "upstream", inputs.upstream);
      WriteLoss(units, installed, "downstream", inputs.downstream);
      break;
  }
  if (inputs.resolution) WriteFloat(FindOrAddChild(installed, "resolution"), *inputs.resolution);
  // The verdict stays last, after the inputs it came from.
  if (pugi::xml_node verdict = installed.child("verdict")) installed.append_move(verdict);
}

rInstalledSummary ReadInstalledSummary(const xPageArgs& Args) {
  const pugi::xml_node verdict = PhaseItem::Process(Args).child(kSection).child("verdict");
  rInstalledSummary summary;
  if (!verdict) return summary;
  summary.valve = ReadChildText(verdict, "valve");
  summary.passes = ReadChildBoolean(verdict, "passes");
  for (pugi::xml_node s : verdict.children("broken")) summary.broken.emplace_back(s.text().get());
  for (pugi::xml_node s : verdict.children("warning")) summary.warnings.emplace_back(s.text().get());
  summary.gainMin = ReadChildFloat(verdict, "gainmin");
  summary.gainMax = ReadChildFloat(verdict, "gainmax");
  summary.authority = ReadChildFloat(verdict, "authority");
  return summary;
}

void WriteInstalledSummary(const xPageArgs& Args, const rInstalledSummary& summary) {
  pugi::xml_node installed = FindOrAddChild(PhaseItem::Process(Args), kSection);
  while (installed.remove_child("verdict")) {
  }
  pugi::xml_node verdict = installed.append_child("verdict");
  WriteText(verdict.append_child("valve"), summary.valve);
  WriteBoolean(verdict.append_child("passes"), summary.passes);
  for (const std::string& s : summary.broken) WriteText(verdict.append_child("broken"), s);
  for (const std::string& s : summary.warnings) WriteText(verdict.append_child("warning"), s);
  WriteResult(verdict.append_child("gainmin"), summary.gainMin);
  WriteResult(verdict.append_child("gainmax"), summary.gainMax);
  WriteResult(verdict.append_child("authority"), summary.authority);
}
