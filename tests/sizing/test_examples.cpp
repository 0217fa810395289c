// The example quotes shipped with the program size with `dorvik size`,
// between them cover every phase, and are complete as shipped: every item
// sized, with its actuator, spec sheet and price, every document ticked and
// printed without a problem, and a multi-stage trim among them.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <pugixml.hpp>

#include <set>

#include "CliRunner.h"
#include "TempFolder.h"
#include "item/uItemDocument.h"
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

TEST_P(ExampleQuote, IsCompleteAndPrintsEveryTickedDocumentCleanly) {
  SetProgramFolder(DORVIK_BIN_DIR);
  const std::string file = std::string(DORVIK_SOURCE_DIR) + "/examples/" + GetParam();
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(file.c_str()));
  int number = 0;
  for (pugi::xml_node item : doc.document_element().child("quote").child("items").children("item")) {
    SCOPED_TRACE("item " + std::to_string(++number));
    const pugi::xml_node process = item.child("process");
    EXPECT_FALSE(ReadChildText(process.child("valve"), "name").empty());
    EXPECT_FALSE(ReadChildText(process.child("actuator"), "model").empty());
    EXPECT_TRUE(process.child("specsheet").first_child());
    EXPECT_GT(ReadChildFloat(process.child("pricebuildup"), "sellingprice"), 0);
    for (const char* document : {"valve", "actuator", "trim", "specsheet"})
      EXPECT_EQ(ReadChildText(item.child("pdfoptions"), document), "true") << document;
  }
  EXPECT_GT(number, 0);
  xTempFolder folder;
  const CliRun pdf = RunCli({"pdf", file, (folder / "example.pdf").string()});
  EXPECT_EQ(pdf.status, 0) << pdf.err;
}

TEST(ExampleQuotes, OneHasAMultiStageTrimWithItsSections) {
  SetProgramFolder(DORVIK_BIN_DIR);
  const CliRun run = RunCli(
      {"trim", std::string(DORVIK_SOURCE_DIR) + "/examples/harbour-power-HPS-2026-041.dqf", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto json = nlohmann::json::parse(run.out);
  int sections = 0;
  for (const auto& item : json["items"])
    sections += static_cast<int>(item["sections"].size());
  EXPECT_GT(sections, 0);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleQuote,
                         testing::Values("sample_quote.dqf", "orbit-chemicals-Q-2024-017.dqf",
                                         "harbour-power-HPS-2026-041.dqf"),
                         [](const auto& test) {
                           std::string name = test.param;
                           name = name.substr(0, name.find('.'));
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
