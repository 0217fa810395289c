// Spreadsheets in and out: reading a plant's duty list of 500 tags (1,500
// condition rows) into new items, fluid properties and recommendations
// included, and writing a 100-item quote as a workbook.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "exchange/uCsvFile.h"
#include "exchange/uDutyImport.h"
#include "exchange/uQuoteExport.h"
#include "reference/uConverters.h"
#include "reference/uDatabase.h"

namespace {

/// A duty list of `tags` tags with three conditions each, liquids and gases in turn.
std::string DutyList(int tags) {
  std::string csv =
      "Tag,Description,Condition,Phase,Fluid,P1 [bar(g)],P2 [bar(g)],T [°C],Q [m³/hr],Q [kg/hr],Line Size\n";
  for (int t = 0; t < tags; ++t) {
    const bool gas = t % 2 == 1;
    const std::string tag = (gas ? "PV-" : "FV-") + std::to_string(1000 + t);
    for (int c = 0; c < 3; ++c) {
      const std::string title = c == 0 ? "Minimum" : c == 1 ? "Normal" : "Maximum";
      csv += tag + ",Unit " + std::to_string(t / 50) + "," + title + (gas ? ",Gas,Steam," : ",Liquid,Water,") +
             std::to_string(20 + c) + "," + std::to_string(8 - c) + "," + (gas ? "250" : "40") + "," +
             (gas ? "," + std::to_string(5000 + 1000 * c) : std::to_string(50 + 25 * c) + ",") +
             (t % 3 == 0 ? ",4\"" : ",DN150") + "\n";
    }
  }
  return csv;
}

struct Reference {
  Reference() : db(std::string(DORVIK_BIN_DIR) + "/dorvik.db") {
    args.DBConnection = &db;
    args.Units = CreateUnits(db);
    item = LoadItemTemplate(std::string(DORVIK_BIN_DIR) + "/defaultitem.xml", defaults);
  }
  xDBConnection db;
  xPageArgs args;
  pugi::xml_document defaults;
  pugi::xml_node item;
};

void BM_ImportDutyList500Tags(benchmark::State& state) {
  Reference ref;
  const std::string csv = DutyList(500);
  for (auto _ : state) {
    xDutyImport import;
    ImportDuties(ParseCsv(csv, "Duties"), ref.args, ref.item, import);
    if (!import.Ok() || import.items.size() != 500) state.SkipWithError("the duty list did not import");
    benchmark::DoNotOptimize(import.items.data());
  }
}
BENCHMARK(BM_ImportDutyList500Tags)->Unit(benchmark::kMillisecond);

void BM_ExportQuote100Items(benchmark::State& state) {
  Reference ref;
  xDutyImport import;
  ImportDuties(ParseCsv(DutyList(100), "Duties"), ref.args, ref.item, import);
  std::vector<pugi::xml_node> items;
  for (pugi::xml_node i : import.built.document_element().children("item")) items.push_back(i);
  std::string pattern = (std::filesystem::temp_directory_path() / "dorvik-bench-XXXXXX").string();
  const std::filesystem::path folder = ::mkdtemp(pattern.data());
  for (auto _ : state) ExportQuoteItems(items, ref.args, folder / "quote.xlsx");
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ExportQuote100Items)->Unit(benchmark::kMillisecond);

}  // namespace
