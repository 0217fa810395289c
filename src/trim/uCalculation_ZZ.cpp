#include "trim/uCalculation_ZZ.h"

#include <cmath>
#include <numbers>

#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "sizing/uCalculation_Phase.h"
#include "trim/uDiskGraph.h"
#include "trim/uDiskStack.h"
#include "trim/uTrimSection.h"

std::vector<rStageData> xCalculation_ZZ::CalculateDiskStack(const xPageArgs& Args, int _section) {
  pugi::xml_node process = PhaseItem::Process(Args);
  pugi::xml_node s = TrimItem::FindSection(TrimItem::TrimDesign(process), _section);
  if (!s) throw xError("Error loading section data.");
  auto model = TrimItem::CreateStageModel(Args, process, TrimItem::SectionCondition(process, s),
                                          false);
  xDiskStack stack(TrimItem::ReadDiskStackData(Args, process, s, _section));
  try {
    stack.Calculate(*model);
  } catch (const xError&) {
    TrimItem::ClearStageResults(s);
    throw;
  }
  WriteResult(FindOrAddChild(s, "totalpower"), TrimItem::PowerInUnits(Args, process, stack.TotalPower));
  WriteResult(FindOrAddChild(s, "totalpowerperpassage"),
              TrimItem::PowerInUnits(Args, process, stack.TotalPowerPerPassage));
  TrimItem::WriteStageCount(s, stack, stack.thickness);
  for (pugi::xml_node row : TrimItem::WriteStageRows(Args, process, s, stack.Stages)) {
    const double area = ReadChildFloat(row, "area");
    WriteResult(row.append_child("width"), std::floor(std::sqrt(area)) + 1);
    WriteResult(row.append_child("diameter"), std::sqrt(4 * area / std::numbers::pi));
  }
  WriteText(FindOrAddChild(s, "pdfgraph"), xDiskGraph(Args, _section).makePDFGraph());
  CalculateDiskRatios(Args, _section);
  return stack.Stages;
}

void xCalculation_ZZ::CalculateDiskRatios(const xPageArgs& Args, int _section) {
  pugi::xml_node process = PhaseItem::Process(Args);
  TrimItem::WriteHeights(TrimItem::FindSection(TrimItem::TrimDesign(process), _section));
}
