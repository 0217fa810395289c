// The installed analysis of a sized item: the line fitted from its
// conditions, the installed curve at 101 travels and each condition's travel,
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

/// The example's liquid item with `conditions` conditions, sized, run by `work`.
template <typename Work>
void OnSizedItem(benchmark::State& state, Work work) {
  SetProgramFolder(DORVIK_BIN_DIR);
  xDBConnection db(ReferenceDatabasePath());
  pugi::xml_document doc;
  doc.load_file(DORVIK_SOURCE_DIR "/examples/sample_quote.dqf");
  LocaliseNumbers(doc.document_element());
  const pugi::xml_node item = doc.document_element().child("quote").child("items").child("item");
  AddConditions(item.child("process").child("conditions"), static_cast<int>(state.range(0)));
  xPageArgs args;
  args.DBConnection = &db;
  args.Units = CreateUnits(db);
  args.Item = item;
  const pugi::xml_node process = item.child("process");
  auto calculation = CreatePhaseCalculation("Liquid");
  calculation->SelectNoDiffuser(args);
  xQuery valves(db);
  OpenValveCatalogue(valves, "Liquid", ReadValveSpecification(process));
  calculation->SizeValve(args, valves);
  for (auto _ : state) work(args);
  state.SetLabel(ReadChildText(process.child("valve"), "name"));
}

void LiquidInstalledAnalysis(benchmark::State& state) {
  OnSizedItem(state, [](const xPageArgs& args) {
    benchmark::DoNotOptimize(AnalyseInstalledItem(args, 101).curve.Qopen);
  });
}
void LiquidInstalledAlternatives(benchmark::State& state) {
  OnSizedItem(state, [](const xPageArgs& args) {
    benchmark::DoNotOptimize(InstalledAlternatives(args, rInstalledRules{}).size());
  });
}
/// The two graphs of the quote's page drawn as PDF content and the three
/// written as SVG, the analysis worked out once before.
void LiquidInstalledGraphs(benchmark::State& state) {
  std::optional<rInstalledCharts> charts;
  OnSizedItem(state, [&charts](const xPageArgs& args) {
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
BENCHMARK(LiquidInstalledGraphs)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace
