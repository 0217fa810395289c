// The team store against a private PostgreSQL server on 127.0.0.1, started
// for the run by the tests' own script: opening and saving a 100-item quote,
// and listing 10,000 quotes, as the quote manager does.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "item/uItemDocument.h"
#include "platform/uXmlFile.h"
#include "quotes/uPgConnection.h"
#include "quotes/uTeamStore.h"

namespace {

/// The private server, stopped and removed when the program ends.
class BenchServer {
 public:
  BenchServer() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dorvik-bench-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    if (!Run("start")) throw std::runtime_error("the benchmark's PostgreSQL server did not start");
    std::ifstream in(folder_ / "server" / "port");
    in >> port_;
  }
  ~BenchServer() {
    Run("stop");
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }
  std::string Uri(const std::string& database) const {
    return "postgresql://dorvik@127.0.0.1:" + port_ + "/" + database +
           "?passfile=" + (folder_ / "server" / "pgpass").string();
  }
  /// A new database holding an empty quote store; each run of a benchmark
  /// starts from an empty one.
  std::string Database(const std::string& name) {
    xPgConnection admin(Uri("postgres"));
    admin.RunScript(("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)").c_str());
    admin.RunScript(("CREATE DATABASE " + name).c_str());
    xTeamStore::Initialise(Uri(name));
    return Uri(name);
  }

 private:
  bool Run(const std::string& action) const {
    const std::string command = "bash '" DORVIK_SOURCE_DIR "/tests/store/store_server.sh' " +
                                action + " '" + (folder_ / "server").string() + "' >/dev/null";
    return std::system(command.c_str()) == 0;
  }
  std::filesystem::path folder_;
  std::string port_;
};

BenchServer& Server() {
  static BenchServer server;
  return server;
}

/// A quote of 100 default items with their tags.
void HundredItemQuote(pugi::xml_document& quote) {
  pugi::xml_document defaults;
  LoadXmlFile(std::filesystem::path(DORVIK_BIN_DIR) / "defaultitem.xml", defaults);
  pugi::xml_node list = quote.append_child("xml").append_child("quote").append_child("items");
  for (int i = 1; i <= 100; ++i) {
    pugi::xml_node item = list.append_copy(defaults.document_element().child("item"));
    WriteText(FindOrAddChild(item, "tag"), "FV-" + std::to_string(100 + i));
  }
}

/// Runs a benchmark's body; a failure ends the benchmark with its message,
/// so that the server is still stopped at the end of the program.
template <typename Body>
void Guarded(benchmark::State& state, Body body) {
  try {
    body();
  } catch (const std::exception& failure) {
    state.SkipWithError(failure.what());
  }
}

void BM_TeamStoreOpenHundredItems(benchmark::State& state) {
  Guarded(state, [&] {
    xTeamStore store(Server().Database("bench_open"));
    pugi::xml_document quote;
    HundredItemQuote(quote);
    store.Save("Hartwell Power", "HW-1", quote, 0, "");
    for (auto _ : state) {
      const xOpenedQuote opened = store.Open("Hartwell Power", "HW-1");
      pugi::xml_document document;
      benchmark::DoNotOptimize(document.load_buffer(opened.Xml.data(), opened.Xml.size()));
    }
    state.counters["bytes"] = static_cast<double>(XmlText(quote).size());
  });
}
BENCHMARK(BM_TeamStoreOpenHundredItems)->Unit(benchmark::kMillisecond);

void BM_TeamStoreSaveHundredItems(benchmark::State& state) {
  Guarded(state, [&] {
    xTeamStore store(Server().Database("bench_save"));
    pugi::xml_document quote;
    HundredItemQuote(quote);
    int revision = 0;
    for (auto _ : state)
      revision = store.Save("Hartwell Power", "HW-1", quote, revision, "").Revision;
  });
}
BENCHMARK(BM_TeamStoreSaveHundredItems)->Unit(benchmark::kMillisecond);

void BM_TeamStoreListTenThousandQuotes(benchmark::State& state) {
  Guarded(state, [&] {
    const std::string uri = Server().Database("bench_list");
    // 100 customers of 100 quotes each, written straight into the tables.
    xPgConnection(uri).RunScript(
        "INSERT INTO customers (name) SELECT 'Customer ' || g FROM generate_series(1, 100) g;"
        "INSERT INTO quotes (customer_id, number, revision, items, tags, saved_by, saved_at)"
        " SELECT c.id, 'Q-' || g, 1, 3, 'FV-101, FV-102, FV-103', 'alice', now()"
        " FROM customers c, generate_series(1, 100) g");
    xTeamStore store(uri);
    for (auto _ : state) benchmark::DoNotOptimize(store.Quotes().size());
  });
}
BENCHMARK(BM_TeamStoreListTenThousandQuotes)->Unit(benchmark::kMillisecond);

}  // namespace
