// The installed analysis of a sized item: the line fitted from its
// conditions (for the gas item, the line it keeps), the installed curve at 101 travels and each condition's travel,
// gain, flow step and the characteriser; and the alternatives of the item
// (each catalogue choice of its body size and the next smaller, analysed);
// and its graphs drawn for the quote's page and as SVG files.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <optional>
#include <string>

#include "item/uItemDocument.h"
#include "pdf/uPDFChart.h"
#include "platform/uProgramFolders.h"
#include "reference/uConverters.h"
#include "sizing/uCalculation_Phase.h"
#include "sizing/uCatalogueQuery.h"
#include "sizing/uInstalledAlternatives.h"
#include "sizing/uInstalledCharts.h"
#include "sizing/uInstalledInputs.h"
#include "sizing/uInstalledItem.h"

namespace {

/// Condition 1 and 3 of the example's liquid item span 180 to 45 m³/h; the
/// added ones lie between, their pressures on the straight line over Q²
/// through those two, so the fitted line stays the physical one.
void AddConditions(pugi::xml_node list, int conditions) {
  const pugi::xml_node first = list.first_child();
  const pugi::xml_node last = list.last_child();
  const auto flow = [](pugi::xml_node c) { return ReadChildFloat(c.child("liquid"), "flow"); };
  const double q1 = flow(first), q3 = flow(last);
  for (int i = 3; i < conditions; ++i) {
    pugi::xml_node copy = list.append_copy(first);
    const double Q = q1 * (1.0 - 0.08 * i);
    const double t = (Q * Q - q3 * q3) / (q1 * q1 - q3 * q3);
    WriteFloat(copy.child("liquid").child("flow"), Q);
    for (const char* p : {"p1", "pout"})
      WriteFloat(copy.child(p), ReadChildFloat(last, p) + t * (ReadChildFloat(first, p) -
                                                                ReadChildFloat(last, p)));
  }
  list.attribute("number").set_value(conditions);
}

/// The example's item `number` (1 liquid, 2 gas), sized, run by `work`; the
/// liquid item with `conditions` conditions, the gas item in a line given
/// from 43 bar(g) to a 19 bar(g) sink losing 1 bar upstream at 22509 kg/h,
/// as its conditions (inlet pressure rising with flow) cannot give one.
template <typename Work>
void OnSizedItem(benchmark::State& state, int number, Work work) {
  SetProgramFolder(DORVIK_BIN_DIR);
  xDBConnection db(ReferenceDatabasePath());
  pugi::xml_document doc;
  doc.load_file(DORVIK_SOURCE_DIR "/examples/sample_quote.dqf");
  LocaliseNumbers(doc.document_element());
  pugi::xml_node item = doc.document_element().child("quote").child("items").child("item");
  for (int i = 1; i < number; ++i) item = item.next_sibling("item");
  const pugi::xml_node process = item.child("process");
  const std::string phase = ReadChildText(process, "phase");
  if (phase == "Liquid")
    AddConditions(process.child("conditions"), static_cast<int>(state.range(0)));
  xPageArgs args;
  args.DBConnection = &db;
  args.Units = CreateUnits(db);
  args.Item = item;
  auto calculation = CreatePhaseCalculation(phase);
  calculation->SelectNoDiffuser(args);
  xQuery valves(db);
  OpenValveCatalogue(valves, phase, ReadValveSpecification(process));
  calculation->SizeValve(args, valves);
  if (phase == "Gas") {
    rInstalledInputs line;
    line.system = eInstalledSystem::Line;
    line.source = 4401.325;
    line.sink = 2001.325;
    line.upstream = {true, 0, 100, 22509};
    WriteInstalledInputs(args, line);
  }
  for (auto _ : state) work(args);
  state.SetLabel(ReadChildText(process.child("valve"), "name"));
}

void LiquidInstalledAnalysis(benchmark::State& state) {
  OnSizedItem(state, 1, [](const xPageArgs& args) {
    benchmark::DoNotOptimize(AnalyseInstalledItem(args, 101).curve.Qopen);
  });
}
void LiquidInstalledAlternatives(benchmark::State& state) {
  OnSizedItem(state, 1, [](const xPageArgs& args) {
    benchmark::DoNotOptimize(InstalledAlternatives(args, rInstalledRules{}).size());
  });
}
void GasInstalledAnalysis(benchmark::State& state) {
  OnSizedItem(state, 2, [](const xPageArgs& args) {
    benchmark::DoNotOptimize(AnalyseInstalledItem(args, 101).curve.Qopen);
  });
}
void GasInstalledAlternatives(benchmark::State& state) {
  OnSizedItem(state, 2, [](const xPageArgs& args) {
    benchmark::DoNotOptimize(InstalledAlternatives(args, rInstalledRules{}).size());
  });
}
/// The two graphs of the quote's page drawn as PDF content and the three
/// written as SVG, the analysis worked out once before.
void LiquidInstalledGraphs(benchmark::State& state) {
  std::optional<rInstalledCharts> charts;
  OnSizedItem(state, 1, [&charts](const xPageArgs& args) {
    if (!charts) {
      const rInstalledItem item = AnalyseInstalledItem(args, 101);
      charts = InstalledCharts(item, InherentFractions(args, item.curve), rInstalledRules{});
    }
    xPDFContent content;
    AddPDFChart(content, charts->flow, 40, 420, 252, 225);
    AddPDFChart(content, charts->gain, 304, 420, 252, 225);
    std::size_t size = content.Text().size();
    for (const rChart* chart : {&charts->flow, &charts->gain, &charts->system})
      size += ChartSVG(*chart, 480, 360).size();
    benchmark::DoNotOptimize(size);
  });
}
BENCHMARK(LiquidInstalledAnalysis)->Arg(3)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK(LiquidInstalledAlternatives)->Arg(3)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK(GasInstalledAnalysis)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(GasInstalledAlternatives)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(LiquidInstalledGraphs)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace
