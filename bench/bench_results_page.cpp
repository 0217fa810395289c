// Auto Size as the results page runs it on a 9-condition item: the catalogue
// query opened, the valve chosen over every preferred row, the results
// written, the size and Cv lists filled and the characteristic graph stored.
// It runs while the user waits for the page, so it should take well under one
// screen refresh (16 ms).
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <memory>

#include "item/uItemDocument.h"
#include "item/uPageManagement.h"
#include "platform/uProgramFolders.h"
#include "reference/uConverters.h"
#include "sizing/uCalculation_Phase.h"
#include "wizard/uResultsPage.h"

namespace {

void AutoSizeNineConditions(benchmark::State& state) {
  SetProgramFolder(DORVIK_BIN_DIR);
  xDBConnection db(ReferenceDatabasePath());
  pugi::xml_document doc;
  doc.load_file(DORVIK_SOURCE_DIR "/examples/sample_quote.dqf");
  LocaliseNumbers(doc.document_element());
  pugi::xml_node item = doc.document_element().child("quote").child("items").child("item");
  pugi::xml_node list = item.child("process").child("conditions");
  const double flow = ReadChildFloat(list.child("condition").child("liquid"), "flow");
  for (int i = 3; i < 9; ++i) {
    pugi::xml_node copy = list.append_copy(list.child("condition"));
    WriteFloat(copy.child("liquid").child("flow"), flow * (1.0 - 0.08 * i));
  }
  list.attribute("number").set_value(9);

  xPageArgs args;
  args.DBConnection = &db;
  args.Units = CreateUnits(db);
  args.Item = item;
  xPageManagement management(item, nullptr);
  args.Management = &management;
  CreatePhaseCalculation("Liquid")->SelectNoDiffuser(args);
  for (auto _ : state) {
    management.SetValveReset(true);
    xResultsPage page(args);
    benchmark::DoNotOptimize(page.ShowChoice());
    benchmark::DoNotOptimize(page.CvDisplay());
  }
}
BENCHMARK(AutoSizeNineConditions)->Unit(benchmark::kMillisecond);

}  // namespace
