#include "sizing/uInstalledAlternatives.h"

#include <algorithm>
#include <cmath>

#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "reference/uDatabase.h"
#include "sizing/uCalculation_Phase.h"
#include "sizing/uCatalogueQuery.h"

namespace {

double SizeId(const xQuery& valves) { return valves.FieldByName("ValveSize").AsFloat(); }

/// Analyses the current row of `valves` on a copy of the item.
rInstalledAlternative Analyse(const xPageArgs& Args, xCalculation_Phase& calculation,
                              xQuery& valves, const rInstalledRules& rules) {
  rInstalledAlternative alternative;
  alternative.name = valves.FieldByName("Name").AsString();
  alternative.size = valves.FieldByName("VlvSizeDisplay").AsString();
  alternative.Cv = valves.FieldByName("MaxCv").AsFloat();
  alternative.maxCv = valves.FieldByName("MaxCv").AsString();
  alternative.recNo = valves.RecNo();
  pugi::xml_document copy;
  xPageArgs args = Args;
  args.Item = copy.append_copy(Args.Item);
  try {
    calculation.SelectValve(args, valves);
    const rInstalledItem item = AnalyseInstalledItem(args, 21, rules.positionerResolution);
    alternative.verdict = InstalledVerdict(item, rules);
    alternative.gainMin = item.gainMin;
    alternative.gainMax = item.gainMax;
    const auto byFlow = [](const auto& a, const auto& b) { return a.Q < b.Q; };
    const auto [low, high] = std::minmax_element(item.points.begin(), item.points.end(), byFlow);
    alternative.travelAtMaxFlow = high->travel;
    alternative.travelAtMinFlow = low->travel;
    for (const rInstalledConditionPoint& p : item.points)
      alternative.spread += std::fabs(std::log(p.gain / rules.gainPreferred));
  } catch (const xError& error) {
    alternative.refusal = error.what();
  }
  return alternative;
}

bool Better(const rInstalledAlternative& a, const rInstalledAlternative& b) {
  if (a.refusal.empty() != b.refusal.empty()) return a.refusal.empty();
  if (a.verdict.tooSmall != b.verdict.tooSmall) return !a.verdict.tooSmall;
  if (a.verdict.broken.size() != b.verdict.broken.size())
    return a.verdict.broken.size() < b.verdict.broken.size();
  return a.spread < b.spread;
}

}  // namespace

std::vector<rInstalledAlternative> InstalledAlternatives(const xPageArgs& Args,
                                                         const rInstalledRules& rules) {
  const pugi::xml_node process = PhaseItem::Process(Args);
  const std::string phase = ReadChildText(process, "phase");
  if (phase != "Liquid" && phase != "Gas")
    throw xError("The installed characteristic is worked out for liquid and gas items, not for "
                 "two-phase ones.");
  const pugi::xml_node valve = process.child("valve");
  xQuery valves(*Args.DBConnection);
  OpenValveCatalogue(valves, phase, ReadValveSpecification(process));
  if (!valves.Locate("Name;VlvSizeDisplay", {xValue(ReadChildText(valve, "name")),
                                             xValue(ReadChildText(valve, "size"))}))
    throw xError("The item's valve is not in the catalogue its specification allows.");
  const int chosenRow = valves.RecNo();
  const double chosenSize = SizeId(valves);
  double smallerSize = -1;
  for (valves.First(); !valves.Eof(); valves.Next())
    if (SizeId(valves) < chosenSize) smallerSize = std::max(smallerSize, SizeId(valves));

  const auto calculation = CreatePhaseCalculation(phase);
  std::vector<rInstalledAlternative> alternatives;
  for (valves.First(); !valves.Eof(); valves.Next()) {
    const double size = SizeId(valves);
    if (size != chosenSize && size != smallerSize) continue;
    const int row = valves.RecNo();
    alternatives.push_back(Analyse(Args, *calculation, valves, rules));
    alternatives.back().chosen = row == chosenRow;
    valves.MoveTo(row);  // the calculation may move the cursor
  }
  std::stable_sort(alternatives.begin(), alternatives.end(), Better);
  return alternatives;
}
