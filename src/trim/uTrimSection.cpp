#include "trim/uTrimSection.h"

#include <algorithm>
#include <string>

#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "reference/uConverters.h"
#include "sizing/uCalculation_Phase.h"

namespace TrimItem {

pugi::xml_node TrimDesign(pugi::xml_node process) { return FindOrAddChild(process, "trimdesign"); }

pugi::xml_node FindSection(pugi::xml_node trimdesign, int n) {
  pugi::xml_node section = FindOrAddChild(trimdesign, "sections").first_child();
  for (int i = 2; i <= n && section; ++i) section = section.next_sibling();
  return section;
}

pugi::xml_node SectionByNumber(pugi::xml_node process, int n) {
  for (pugi::xml_node s : process.child("trimdesign").child("sections").children("section")) {
    const std::string text = ReadChildText(s, "number");
    if (!text.empty() && ReadChildInteger(s, "number") == n) return s;
  }
  throw xError("Error loading section data.");
}

pugi::xml_node SectionCondition(pugi::xml_node process, pugi::xml_node section) {
  const long long k = ReadChildInteger(section, "condition");
  const auto conditions = PhaseItem::Conditions(process);
  if (conditions.empty()) throw xError("The item has no conditions.");
  if (k <= 1 || k > static_cast<long long>(conditions.size())) return conditions.front();
  return conditions[static_cast<std::size_t>(k - 1)];
}

std::unique_ptr<xDiskStackStage> CreateStageModel(const xPageArgs& Args, pugi::xml_node process,
                                                  pugi::xml_node condition, bool withFlowUnit) {
  const std::string phase = ReadChildText(process, "phase");
  if (phase == "Liquid") {
    rEDLiquidData data;
    data.rho = Args.Units.Rho->convert(PhaseItem::Unit(process, "rho"), CalcUnit::Rho,
                                       ReadChildFloat(condition.child("liquid"), "rho"));
    data.Q = 1;
    if (withFlowUnit) data.unitflow = PhaseItem::Unit(process, "flow/liquid");
    return std::make_unique<xLiquid_DiskStack>(data);
  }
  if (phase == "Gas") {
    const pugi::xml_node gas = process.child("fluid").child("gas");
    rEDGasData data;
    data.M = ReadChildFloat(gas, "mw");
    data.gamma = ReadChildFloat(gas, "gamma");
    data.T = Args.Units.Temp->convert(PhaseItem::Unit(process, "temp"), CalcUnit::Temp,
                                      ReadChildFloat(condition, "temp"));
    data.Z = ReadChildFloat(condition.child("gas"), "z");
    data.Q = 1;
    if (withFlowUnit) data.unitflow = PhaseItem::Unit(process, "flow/gas");
    return std::make_unique<xGas_DiskStack>(data);
  }
  throw xError("Disk-stack trims are designed for liquid and gas items only.");
}

void ClearStageResults(pugi::xml_node section) {
  section.remove_child("stagedata");
  for (const char* name : {"pdfgraph", "totalpower", "totalpowerperpassage", "flowrate", "cn"})
    section.remove_child(name);
  for (const char* name : {"ratio1", "ratio2"})
    if (pugi::xml_node ratio = section.child(name)) {
      ratio.text().set("");
      ratio.remove_attribute("error");
    }
}

rDiskStackData ReadDiskStackData(const xPageArgs& Args, pugi::xml_node process,
                                 pugi::xml_node section, int number) {
  PhaseItem::SetAtmosphere(Args, process);
  rDiskStackData d;
  d.Section = number;
  d.P1 = PhaseItem::PressureKPa(Args, process, section, "p1");
  d.P2 = PhaseItem::PressureKPa(Args, process, section, "p2");
  d.Stages = static_cast<int>(std::clamp<long long>(ReadChildInteger(section, "stages"), 0, 255));
  d.PRIncrement = 1 + ReadChildFloat(section, "princrement") / 100;
  d.Offset = PhaseItem::PressureKPa(Args, process, section, "offset");
  d.Factor = ReadChildFloat(section, "factor");
  const long long disks = ReadChildInteger(section, "disks");
  const long long passages = ReadChildInteger(section, "passages");
  d.Cv = FlowCoefficientCv(Args, process, ReadChildFloat(section, "vc"));
  d.Stroke = ReadChildFloat(section, "stroke");
  // Far beyond any stack the catalogue holds, and small enough for an int.
  constexpr long long kMostDisksOrPassages = 10000;
  auto outOfRange = [&](const char* what, const char* element, long long value) {
    return std::string(what) + " (" + element + ") must be from 1 to " +
           std::to_string(kMostDisksOrPassages) + "; section " + std::to_string(number) +
           " has " + std::to_string(value) + ".";
  };
  std::string refusal;
  if (!(d.P1 > d.P2))
    refusal = "P1 must be greater than P2.";
  else if (d.Factor < 0)
    refusal = "The factor must not be negative.";
  else if (disks < 1 || disks > kMostDisksOrPassages)
    refusal = outOfRange("The number of disks", "disks", disks);
  else if (passages < 1 || passages > kMostDisksOrPassages)
    refusal = outOfRange("The passages per disk", "passages", passages);
  if (!refusal.empty()) {
    ClearStageResults(section);
    throw xError(refusal);
  }
  d.Disks = static_cast<int>(disks);
  d.Passages = static_cast<int>(passages);
  return d;
}

void WriteStageCount(pugi::xml_node section, const xDiskStackProfile& stack, double thickness) {
  pugi::xml_node stages = FindOrAddChild(section, "stages");
  stages.remove_attributes();
  WriteText(stages, std::to_string(stack.StageCount));
  stages.append_attribute("min").set_value(stack.MinStages);
  stages.append_attribute("max").set_value(stack.MaxStages);
  WriteResult(FindOrAddChild(section, "thickness"), thickness);
}

std::vector<pugi::xml_node> WriteStageRows(const xPageArgs& Args, pugi::xml_node process,
                                           pugi::xml_node section,
                                           const std::vector<rStageData>& stages) {
  pugi::xml_node stagedata = FindOrAddChild(section, "stagedata");
  while (stagedata.first_child()) stagedata.remove_child(stagedata.first_child());
  const std::string pressure = PhaseItem::Unit(process, "pressure");
  const std::string velocity = PhaseItem::Unit(process, "velocity");
  std::vector<pugi::xml_node> rows;
  for (const rStageData& s : stages) {
    pugi::xml_node row = stagedata.append_child("stage");
    const double p1 = Args.Units.Pressure->convert(CalcUnit::Pressure, pressure, s.P1);
    const double p2 = Args.Units.Pressure->convert(CalcUnit::Pressure, pressure, s.P2);
    WriteResult(row.append_child("ratio"), s.Ratio);
    WriteResult(row.append_child("p1"), p1);
    WriteResult(row.append_child("p2"), p2);
    WriteResult(row.append_child("dp"), p1 - p2);
    WriteResult(row.append_child("vc"), FlowCoefficientInUnits(Args, process, s.Cv));
    WriteResult(row.append_child("power"), PowerInUnits(Args, process, s.Power));
    WriteResult(row.append_child("velhead"), s.VelocityHead);
    WriteResult(row.append_child("velocity"),
                Args.Units.Velocity->convert(CalcUnit::Velocity, velocity, s.Velocity));
    WriteResult(row.append_child("area"), s.Area);
    rows.push_back(row);
  }
  return rows;
}

double PowerInUnits(const xPageArgs& Args, pugi::xml_node process, double kW) {
  return Args.Units.Power->convert(CalcUnit::Power, PhaseItem::Unit(process, "power"), kW);
}

double DistanceMm(const xPageArgs& Args, pugi::xml_node process, double value) {
  return Args.Units.Distance->convert(PhaseItem::Unit(process, "distance"), CalcUnit::Distance,
                                      value);
}

double DistanceInUnits(const xPageArgs& Args, pugi::xml_node process, double mm) {
  return Args.Units.Distance->convert(CalcUnit::Distance, PhaseItem::Unit(process, "distance"),
                                      mm);
}

double FlowCoefficientCv(const xPageArgs& Args, pugi::xml_node process, double value) {
  return Args.Units.FlowCapacity->convert(PhaseItem::Unit(process, "vc"), CalcUnit::FlowCapacity,
                                          value);
}

double FlowCoefficientInUnits(const xPageArgs& Args, pugi::xml_node process, double Cv) {
  return Args.Units.FlowCapacity->convert(CalcUnit::FlowCapacity, PhaseItem::Unit(process, "vc"),
                                          Cv);
}

void WriteHeights(pugi::xml_node section) {
  for (pugi::xml_node stage : section.child("stagedata").children("stage")) {
    const double w = ReadChildFloat(stage, "width");
    WriteResult(FindOrAddChild(stage, "height"), w != 0 ? ReadChildFloat(stage, "area") / w : 0);
  }
}

}  // namespace TrimItem
