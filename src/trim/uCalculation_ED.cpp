#include "trim/uCalculation_ED.h"

#include <cmath>
#include <numbers>

#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "reference/uConverters.h"
#include "sizing/uCalculation_Phase.h"
#include "trim/uDiskGraph.h"
#include "trim/uDiskStack.h"
#include "trim/uTrimSection.h"

namespace {

constexpr double kStandardP = 101.325;  // kPa(a)
constexpr double kStandardT = 288.15;   // K

/// Writes a layout ratio [%], keeping its limit; "n/a" marked as an error
/// when the geometry gives none.
void WriteRatio(pugi::xml_node section, const char* name, double value, bool defined) {
  pugi::xml_node ratio = FindOrAddChild(section, name);
  const pugi::xml_attribute max = ratio.attribute("max");
  const std::string limit = max ? max.value() : "";
  ratio.remove_attributes();
  if (!limit.empty()) ratio.append_attribute("max").set_value(limit.c_str());
  if (defined) {
    WriteFloat(ratio, value);
    ratio.append_attribute("sigfigs").set_value(3);
  } else {
    WriteText(ratio, "");
    ratio.append_attribute("error").set_value("true");
    ratio.append_attribute("text").set_value("n/a");
  }
}

}  // namespace

std::vector<rStageData> xCalculation_ED::CalculateDiskStack(const xPageArgs& Args, int _section) {
  pugi::xml_node process = PhaseItem::Process(Args);
  pugi::xml_node s = TrimItem::FindSection(TrimItem::TrimDesign(process), _section);
  if (!s) throw xError("Error loading section data.");
  auto model = TrimItem::CreateStageModel(Args, process, TrimItem::SectionCondition(process, s),
                                          true);
  const rDiskStackData data = TrimItem::ReadDiskStackData(Args, process, s, _section);
  const double thicknessMm = TrimItem::DistanceMm(Args, process, data.Stroke / data.Disks);
  if (!(thicknessMm > 0)) {
    TrimItem::ClearStageResults(s);
    throw xError("The disk thickness must be greater than 0.");
  }
  xDiskStack_Liquid stack(data, *model);
  try {
    stack.Calculate();
  } catch (const xError&) {
    TrimItem::ClearStageResults(s);
    throw;
  }
  WriteResult(FindOrAddChild(s, "totalpower"), TrimItem::PowerInUnits(Args, process, stack.TotalPower));
  WriteResult(FindOrAddChild(s, "totalpowerperpassage"),
              TrimItem::PowerInUnits(Args, process, stack.TotalPowerPerPassage));
  TrimItem::WriteStageCount(s, stack, stack.thickness);
  // The flow is in the stage model's reference flow: actual m³/h of liquid,
  // or m³/h of gas at the standard state 288.15 K, 101.325 kPa.
  WriteResult(FindOrAddChild(s, "flowrate"),
              Args.Units.Flow->convert("m3/hr", model->unitflow, stack.flowrate, model->Rho,
                                       kStandardP, kStandardT));
  WriteResult(FindOrAddChild(s, "cn"), TrimItem::FlowCoefficientInUnits(Args, process, stack.Cn));
  for (pugi::xml_node row : TrimItem::WriteStageRows(Args, process, s, stack.Stages))
    WriteResult(row.append_child("width"),
                std::floor(2 * ReadChildFloat(row, "area") / thicknessMm));
  WriteText(FindOrAddChild(s, "pdfgraph"), xDiskGraph(Args, _section).makePDFGraph());
  CalculateDiskRatios(Args, _section);
  return stack.Stages;
}

void xCalculation_ED::CalculateDiskRatios(const xPageArgs& Args, int _section) {
  pugi::xml_node process = PhaseItem::Process(Args);
  pugi::xml_node s = TrimItem::FindSection(TrimItem::TrimDesign(process), _section);
  TrimItem::WriteHeights(s);
  double A1 = 0, A2 = 0, wl = 0;
  std::vector<double> widths;
  for (pugi::xml_node stage : s.child("stagedata").children("stage"))
    widths.push_back(ReadChildFloat(stage, "width"));
  for (std::size_t i = 0; i < widths.size(); ++i) {
    const double w = widths[i];
    A1 += w * w / 1.5;
    if (i + 1 < widths.size()) A2 += (w + 2) * (w + 2) * std::numbers::pi / 4;
    wl = w;
  }
  const double seat =
      TrimItem::DistanceMm(Args, process, ReadChildFloat(process.child("actuator"), "seatdia"));
  const double od = TrimItem::DistanceMm(Args, process, ReadChildFloat(s, "od"));
  const double passages = ReadChildFloat(s, "passages");
  const double annulus = (od * od - seat * seat) * std::numbers::pi / 4;
  // Outlet width against the circumference the flow leaves by: the seat for
  // flow over the plug, the disk OD for flow under it.
  const double D = ReadChildText(process, "flowdirn") == "Over" ? seat : od;
  WriteRatio(s, "ratio1", wl * passages / (std::numbers::pi * D) * 100, D > 0);
  WriteRatio(s, "ratio2", (A1 + A2) * passages / annulus * 100, annulus > 0);
}
