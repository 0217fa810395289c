#include "sizing/uValveChoice.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "item/uItemDocument.h"
#include "item/uPageManagement.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "reference/uDatabase.h"
#include "sizing/uCalculation_Phase.h"

namespace {

constexpr const char* kNoValvesFound = "No valves found.";

void FilterToSize(xQuery& valves, const std::string& size) {
  valves.SetFilter(
      [size](const xQuery& q) { return q.FieldByName("VlvSizeDisplay").AsString() == size; });
}

void FilterToValve(xQuery& valves, const std::string& size, const std::string& maxCv) {
  valves.SetFilter([size, maxCv](const xQuery& q) {
    return q.FieldByName("VlvSizeDisplay").AsString() == size &&
           q.FieldByName("MaxCv").AsString() == maxCv;
  });
}

}  // namespace

std::vector<std::string> OfferedCvs(xQuery& valves, const std::string& size) {
  FilterToSize(valves, size);
  std::vector<std::string> offered;
  for (valves.First(); !valves.Eof(); valves.Next()) {
    const std::string maxCv = valves.FieldByName("MaxCv").AsString();
    if (std::find(offered.begin(), offered.end(), maxCv) == offered.end())
      offered.push_back(maxCv);
  }
  valves.ClearFilter();
  return offered;
}

std::string CvDisplay(const xPageArgs& args, const std::string& maxCv) {
  const std::string unit = PhaseItem::Unit(PhaseItem::Process(args), "vc");
  return SigFigText(4, args.Units.FlowCapacity->convert(CalcUnit::FlowCapacity, unit,
                                                        TextToFloat(maxCv)));
}

rValveBefore ValveBefore(pugi::xml_node process, const xPageManagement& management) {
  rValveBefore before;
  for (pugi::xml_node child : process.child("valve").children()) {
    if (std::string_view(child.name()) == "vc") continue;
    before.Valve += std::string(child.name()) + "=" + child.text().get() + "\n";
  }
  before.Reset = management.ValveReset();
  return before;
}

void MarkValveCalculated(xPageManagement& management, pugi::xml_node process,
                         const rValveBefore& before, bool actuatorToo) {
  const bool redo = before.Reset || ValveBefore(process, management).Valve != before.Valve;
  management.SetValveReset(false);
  management.SetValveRecalc(false);
  if (!redo) return;
  management.SetTrimReset(true);
  if (actuatorToo) management.SetActuatorReset(true);
}

void ChooseValve(const xPageArgs& args, xQuery& valves, const rValveChoice& choice) {
  const pugi::xml_node process = PhaseItem::Process(args);
  const std::string phase = ReadChildText(process, "phase");
  const auto calculation = CreatePhaseCalculation(phase);
  const bool twoPhase = phase != "Liquid" && phase != "Gas";
  std::optional<xPageManagement> own;
  xPageManagement& management =
      args.Management ? *args.Management : own.emplace(args.Item, nullptr);

  const rValveBefore before = ValveBefore(process, management);
  valves.ClearFilter();
  const bool automatic = choice.Size.empty() || choice.Size == kAutoSize;
  if (automatic) {
    calculation->SizeValve(args, valves);
    if (valves.Eof())
      throw xError("No valve could be sized: the catalogue offers no preferred valve.");
  } else {
    const std::vector<std::string> offered = OfferedCvs(valves, choice.Size);
    if (offered.empty()) throw xError(kNoValvesFound);
    const std::string maxCv = choice.MaxCv.empty() ? offered.back() : choice.MaxCv;
    // A combination trim can limit several valves of a size to one flow
    // coefficient: the list offers it once and the first such valve is taken.
    FilterToValve(valves, choice.Size, maxCv);
    if (valves.RecordCount() == 0) throw xError(kNoValvesFound);
    calculation->SelectValve(args, valves);
  }

  if (twoPhase) {
    if (automatic) {
      management.SetValveReset(false);
      management.SetValveRecalc(false);
    }
    return;
  }
  MarkValveCalculated(management, process, before, !automatic);
}
