// The example quotes shipped with the program size with `dorvik size`, and
// between them cover every phase.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

#include "CliRunner.h"
#include "platform/uProgramFolders.h"

namespace {

class ExampleQuote : public testing::TestWithParam<const char*> {};

TEST_P(ExampleQuote, SizesEveryItemToACatalogueValveThatIsNotFullyOpen) {
  SetProgramFolder(DORVIK_BIN_DIR);
  const std::string file = std::string(DORVIK_SOURCE_DIR) + "/examples/" + GetParam();
  const CliRun run = RunCli({"size", file, "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto json = nlohmann::json::parse(run.out);
  std::set<std::string> phases;
  for (const auto& item : json["items"]) {
    phases.insert(item["phase"].get<std::string>());
    EXPECT_FALSE(item["valve"]["name"].get<std::string>().empty());
    for (const auto& condition : item["conditions"])
      for (const auto& result : condition["results"])
        if (result["name"] == "percentopen") {
          EXPECT_GT(result["value"].get<double>(), 10) << item["description"];
          EXPECT_LT(result["value"].get<double>(), 100) << item["description"];
        }
  }
  EXPECT_EQ(phases, (std::set<std::string>{"Liquid", "Gas", "Two Phase"}));
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleQuote,
                         testing::Values("sample_quote.dqf", "orbit-chemicals-Q-2024-017.dqf"),
                         [](const auto& test) {
                           std::string name = test.param;
                           name = name.substr(0, name.find('.'));
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
