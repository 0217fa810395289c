// Automatic sizing of an item over the shipped catalogue: the results page runs
// it whenever the process changes, over every preferred valve up to the chosen
// one, each with all the item's conditions.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <memory>
#include <string>

#include "platform/uProgramFolders.h"
#include "reference/uConverters.h"
#include "sizing/uCalculation_Phase.h"
#include "sizing/uCatalogueQuery.h"
#include "item/uItemDocument.h"

namespace {

struct Reference {
  Reference()
      : db((SetProgramFolder(DORVIK_BIN_DIR), ReferenceDatabasePath())), units(CreateUnits(db)) {}
  xDBConnection db;
  xUnits units;
};

Reference& Shared() {
  static Reference reference;
  return reference;
}

/// Item `index` (0 liquid, 1 gas, 2 two-phase) of the example quote with
/// `conditions` conditions: the example's three, repeated with the flows
/// scaled down step by step.
void SizeItem(benchmark::State& state, int index, int conditions) {
  pugi::xml_document doc;
  doc.load_file(DORVIK_SOURCE_DIR "/examples/sample_quote.dqf");
  LocaliseNumbers(doc.document_element());
  pugi::xml_node item = doc.document_element().child("quote").child("items").child("item");
  for (int i = 0; i < index; ++i) item = item.next_sibling("item");
  pugi::xml_node list = item.child("process").child("conditions");
  const pugi::xml_node first = list.first_child();
  for (int i = 3; i < conditions; ++i) {
    pugi::xml_node copy = list.append_copy(list.child("condition"));
    for (const char* path : {"liquid/flow", "gas/flow"})
      if (pugi::xml_node flow = copy.first_element_by_path(path))
        WriteFloat(flow, ReadChildFloat(first.first_element_by_path(path).parent(), "flow") *
                             (1.0 - 0.08 * i));
  }
  list.attribute("number").set_value(conditions);

  xPageArgs args;
  args.DBConnection = &Shared().db;
  args.Units = Shared().units;
  args.Item = item;
  const pugi::xml_node process = item.child("process");
  const std::string phase = ReadChildText(process, "phase");
  auto calculation = CreatePhaseCalculation(phase);
  calculation->SelectNoDiffuser(args);
  xQuery valves(Shared().db);
  OpenValveCatalogue(valves, phase, ReadValveSpecification(process));
  for (auto _ : state) {
    calculation->SizeValve(args, valves);
    benchmark::DoNotOptimize(valves.RecNo());
  }
  state.SetLabel(ReadChildText(process.child("valve"), "name"));
}

void LiquidSizeValve(benchmark::State& state) {
  SizeItem(state, 0, static_cast<int>(state.range(0)));
}
void GasSizeValve(benchmark::State& state) {
  SizeItem(state, 1, static_cast<int>(state.range(0)));
}
void TwoPhaseSizeValve(benchmark::State& state) {
  SizeItem(state, 2, static_cast<int>(state.range(0)));
}
BENCHMARK(LiquidSizeValve)->Arg(3)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK(GasSizeValve)->Arg(3)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK(TwoPhaseSizeValve)->Arg(3)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace
