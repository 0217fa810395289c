// The PDF of a 50-item quote, every item with its valve datasheet, actuator
// sheet and trim sheets: what "Create PDF" writes for a large quote.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "actuator/uActuatorPage.h"
#include "item/uItemDocument.h"
#include "pdf/uPDFCreator.h"
#include "platform/uProgramFolders.h"
#include "reference/uConverters.h"
#include "sizing/uCalculation_Phase.h"
#include "sizing/uCatalogueQuery.h"
#include "sizing/uValveChoice.h"
#include "trim/uTrimDesign.h"
#include "trim/uTrimSection.h"

namespace {

/// The example quote's liquid item as the wizard leaves it: valve sized and
/// actuator sized by the program's own pages.
void SizeValveAndActuator(const xPageArgs& args) {
  const pugi::xml_node process = args.Item.child("process");
  const std::string phase = ReadChildText(process, "phase");
  CreatePhaseCalculation(phase)->SelectNoDiffuser(args);
  xQuery valves(*args.DBConnection);
  OpenValveCatalogue(valves, phase, ReadValveSpecification(process));
  ChooseValve(args, valves, {});
  xActuatorPage(args).RecalculateActuator();
}

/// The trim sections the trim pages design for the multi-stage trim fixture.
void DesignTrim(const xPageArgs& args) {
  const pugi::xml_node process = args.Item.child("process");
  if (TrimDesign::NeedsBuild(args)) TrimDesign::BuildSections(args);
  for (int n = 1; n <= TrimDesign::SectionCount(process); ++n) {
    const std::string type = TrimDesign::SectionType(args, n);
    if (type == "cc")
      TrimDesign::ResetCCSection(args, n);
    else
      TrimDesign::ResetDiskSection(args, n, type == "ed");
  }
}

void BM_FiftyItemQuotePdf(benchmark::State& state) {
  SetProgramFolder(DORVIK_BIN_DIR);
  xDBConnection db(ReferenceDatabasePath());
  xPageArgs args;
  args.DBConnection = &db;
  args.Units = CreateUnits(db);

  pugi::xml_document example;
  example.load_file(DORVIK_SOURCE_DIR "/examples/sample_quote.dqf");
  LocaliseNumbers(example.document_element());
  pugi::xml_node source = example.document_element().child("quote").child("items").child("item");
  args.Item = source;
  SizeValveAndActuator(args);

  // The trim sheets print the sections as the trim pages left them; the
  // sections of the trim fixture stand in for a trim of this valve.
  pugi::xml_document trimFixture;
  trimFixture.load_file(DORVIK_SOURCE_DIR "/tests/fixtures/trim_liquid.xml");
  LocaliseNumbers(trimFixture.document_element());
  args.Item = trimFixture.document_element().child("item");
  DesignTrim(args);
  pugi::xml_node process = source.child("process");
  process.remove_child("trimdesign");
  process.append_copy(args.Item.child("process").child("trimdesign"));
  WriteBoolean(FindOrAddChild(process, "zztrim"), true);
  for (const char* flag : {"trimreset", "trimrecalc"})
    WriteBoolean(FindOrAddChild(process.child("management"), flag), false);
  pugi::xml_node options = FindOrAddChild(source, "pdfoptions");
  for (const char* name : {"valve", "actuator", "trim"})
    WriteBoolean(FindOrAddChild(options, name), true);
  WriteBoolean(FindOrAddChild(options, "specsheet"), false);

  pugi::xml_document doc;
  pugi::xml_node quote = doc.append_child("dorvik").append_child("quote");
  WriteText(quote.append_child("number"), "Q-50");
  WriteText(quote.append_child("customer"), "Benchmark Refining");
  WriteText(quote.append_child("date"), "46000");
  pugi::xml_node items = quote.append_child("items");
  for (int i = 1; i <= 50; ++i) {
    pugi::xml_node item = items.append_copy(source);
    WriteText(item.child("tag"), "FV-" + std::to_string(100 + i));
  }

  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("dorvik_bench_quote_" + std::to_string(::getpid()) + ".pdf");
  rQuotePDF made;
  for (auto _ : state) {
    made = xPDFCreator::MakeQuotePDF(quote, file);
    benchmark::DoNotOptimize(made.Pages);
  }
  state.counters["pages"] = made.Pages;
  state.counters["problems"] = static_cast<double>(made.Problems.size());
  if (!made.Problems.empty()) state.SetLabel(made.Problems.front());
  std::filesystem::remove(file);
}
BENCHMARK(BM_FiftyItemQuotePdf)->Unit(benchmark::kMillisecond);

}  // namespace
