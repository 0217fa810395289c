// Loading and saving a large quote file: what opening a quote, closing the
// wizard and every save cost the user. The labels of the 100-item quote give
// the target and the figure before: for loading, before the depth check and
// the numbers' separator shared one walk (18 Dec 2026, this machine under a
// load of about 20); for saving, before the tree walks went through the
// library's traversal (17 Dec 2026, under a load of about 21). Loading at 10,
// 100 and 200 items shows it linear in the file: the same bytes per second.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "item/uItemDocument.h"
#include "platform/uMemory.h"
#include "platform/uXmlFile.h"
#include "quotes/uItemRows.h"
#include "quotes/uQuoteDocument.h"
#include "platform/uProgramFolders.h"
#include "reference/uDatabase.h"
#include "sheets/uPriceList.h"
#include "sheets/uPriceSection.h"

namespace {

/// A quote of `items` default items, each with nine filled conditions, in a
/// temporary file that is removed with the object.
class LargeQuote {
 public:
  explicit LargeQuote(int items) {
    std::string pattern = (std::filesystem::temp_directory_path() / "dorvik-bench-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    pugi::xml_document defaults;
    LoadXmlFile(std::filesystem::path(DORVIK_BIN_DIR) / "defaultitem.xml", defaults);
    pugi::xml_document quote;
    pugi::xml_node list = quote.append_child("xml").append_child("quote").append_child("items");
    for (int i = 0; i < items; ++i) {
      pugi::xml_node item = list.append_copy(defaults.document_element().child("item"));
      pugi::xml_node conditions = FindOrAddChild(item.child("process"), "conditions");
      for (int c = 1; c <= 9; ++c) {
        pugi::xml_node condition = conditions.append_child("condition");
        WriteText(condition.append_child("title"), "Condition " + std::to_string(c));
        for (const char* name : {"p1", "pout", "temp", "dp", "noise", "velocity", "percentopen"})
          WriteFloat(condition.append_child(name), 1234.5678 * c);
        pugi::xml_node liquid = condition.append_child("liquid");
        for (const char* name : {"flow", "rho", "nu", "c", "vp"})
          WriteFloat(liquid.append_child(name), 0.0123 * c);
      }
    }
    file_ = std::filesystem::path(folder_) / "large.dqf";
    SaveXmlFile(quote, file_);
  }
  ~LargeQuote() { std::filesystem::remove_all(folder_); }
  LargeQuote(const LargeQuote&) = delete;
  LargeQuote& operator=(const LargeQuote&) = delete;
  const std::filesystem::path& File() const { return file_; }

 private:
  std::string folder_;
  std::filesystem::path file_;
};

void BM_LoadQuote(benchmark::State& state) {
  RetainFreedMemory();  // as the programs do at start
  const LargeQuote quote(static_cast<int>(state.range(0)));
  xQuoteDocument document;
  for (auto _ : state) {
    document.Load(quote.File());
    benchmark::DoNotOptimize(document.QuoteElement());
  }
  const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(quote.File()));
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(state.iterations() * bytes);
  if (state.range(0) == 100) state.SetLabel("target 2 ms; before 2.1 ms");
}
BENCHMARK(BM_LoadQuote)->Arg(10)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_SaveQuote(benchmark::State& state) {
  const LargeQuote quote(static_cast<int>(state.range(0)));
  xQuoteDocument document;
  document.Load(quote.File());
  for (auto _ : state) document.Save();
  if (state.range(0) == 100) state.SetLabel("target 3 ms of CPU; before 2.48 ms of CPU");
}
BENCHMARK(BM_SaveQuote)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

/// The item grid's rows of an opened quote: what listing a quote costs beyond
/// loading it. The rows are read from what the items store, nothing is sized
/// (0.43 ms for 100 items on 18 Dec 2026, beside 2.3 ms to load them).
void BM_ItemRows(benchmark::State& state) {
  const LargeQuote quote(static_cast<int>(state.range(0)));
  xQuoteDocument document;
  document.Load(quote.File());
  const pugi::xml_node items = document.QuoteElement().child("items");
  for (auto _ : state) {
    int number = 0;
    for (pugi::xml_node item = items.child("item"); item; item = item.next_sibling("item")) {
      bool created = false;
      benchmark::DoNotOptimize(ItemRowCells(item, ++number, created));
    }
  }
  if (state.range(0) == 100) state.SetLabel("target 1 ms");
}
BENCHMARK(BM_ItemRows)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

/// The company's price list as every sample entry, kept as the user's list in
/// a data folder of its own (removed with the object).
class CompanyPriceList {
 public:
  explicit CompanyPriceList(const xDBConnection& db) {
    std::string pattern = (std::filesystem::temp_directory_path() / "dorvik-bench-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    ::setenv("XDG_DATA_HOME", folder_.c_str(), 1);
    xPriceList list;
    list.info = {"Acme 2027", "2026-12-18T04:31:07+02:00", "ZAR"};
    list.entries = SamplePriceEntries(db);
    SavePriceList(list, PriceListFile(UserDataFolder()));
  }
  ~CompanyPriceList() { std::filesystem::remove_all(folder_); }
  CompanyPriceList(const CompanyPriceList&) = delete;
  CompanyPriceList& operator=(const CompanyPriceList&) = delete;

 private:
  std::string folder_;
};

/// The rows with the mark of each price worked out from another list: the
/// list in use read once for the listing, every item priced by the sample
/// rows, so every one is marked (18 Dec 2026, 100 items: 0.62 ms, beside
/// 0.61 ms for the rows alone in the same run; the whole list read instead
/// would add 9.9 ms to every listing).
void BM_ItemRowsMarkingOtherLists(benchmark::State& state) {
  xDBConnection db(std::string(DORVIK_BIN_DIR) + "/dorvik.db");
  const CompanyPriceList company(db);
  const LargeQuote quote(static_cast<int>(state.range(0)));
  xQuoteDocument document;
  document.Load(quote.File());
  const pugi::xml_node items = document.QuoteElement().child("items");
  for (pugi::xml_node item = items.child("item"); item; item = item.next_sibling("item")) {
    pugi::xml_node price = FindOrAddChild(item.child("process"), "pricebuildup");
    WriteText(FindOrAddChild(price, "sellingprice"), "18300");
    pugi::xml_node list = price.append_child("pricelist");
    list.append_attribute("name") = kSamplePriceListName;
    list.append_attribute("currency") = "ZAR";
  }
  for (auto _ : state) {
    const xPriceListInfo inUse = PriceListInUse(db);
    int number = 0;
    for (pugi::xml_node item = items.child("item"); item; item = item.next_sibling("item")) {
      bool created = false;
      benchmark::DoNotOptimize(ItemRowCells(item, ++number, created));
      benchmark::DoNotOptimize(OtherPriceListNote(item.child("process"), inUse));
    }
  }
  if (state.range(0) == 100) state.SetLabel("target 1 ms");
}
BENCHMARK(BM_ItemRowsMarkingOtherLists)->Arg(100)->Unit(benchmark::kMillisecond);

/// What reading the whole list would cost each listing instead of its first element.
void BM_WholeCompanyPriceList(benchmark::State& state) {
  xDBConnection db(std::string(DORVIK_BIN_DIR) + "/dorvik.db");
  const CompanyPriceList company(db);
  for (auto _ : state) benchmark::DoNotOptimize(LoadPriceList(PriceListFile(UserDataFolder())));
}
BENCHMARK(BM_WholeCompanyPriceList)->Unit(benchmark::kMillisecond);

}  // namespace
