// dorvik price: the lines and totals of an item, stale totals worked out
// again, a default sheet for an item without one, and refusals.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "CliRunner.h"
#include "TempFolder.h"
#include "platform/uProgramFolders.h"

namespace {

constexpr const char* kPricedItem = R"(<?xml version="1.0" encoding="utf-8"?>
<items><item><description>Steam letdown</description><process>
  <valve><size>4"</size><diameter>100</diameter></valve>
  <prating>ASME 300#</prating><trim>Standard</trim>
  <specsheet>
    <item5 disabled="true">4"</item5>
    <item7>A351 CF8M</item7>
    <item70 disabled="true">ASME 300#</item70>
    <item12 selected="Extended">Extended bonnet, 150 mm</item12>
  </specsheet>
  <pricebuildup>
    <localcurrency>R</localcurrency><discount>10</discount><freight>50</freight>
    <duty>20</duty><markup>25</markup><quantity>2</quantity>
    <additional><item>Site survey</item></additional>
    <items>
      <item default="3134" actual="1234.6">Extended bonnet</item>
      <item default="0" actual="500">Site survey</item>
    </items>
    <totalactual>1</totalactual><sellingprice>1</sellingprice>
  </pricebuildup>
</process></item></items>
)";

constexpr const char* kBareItem = R"(<?xml version="1.0" encoding="utf-8"?>
<items><item><process>
  <valve><size>4"</size><diameter>100</diameter></valve>
  <prating>ASME 300#</prating><trim>Standard</trim>
  <maxp>10</maxp><maxt>100</maxt><mint>20</mint>
</process></item></items>
)";

class PriceCommand : public testing::Test {
 protected:
  void SetUp() override { SetProgramFolder(DORVIK_BIN_DIR); }
  std::string File(const char* text) {
    const auto path = folder_ / "item.xml";
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  xTempFolder folder_;
};

// Sample list, 4" ASME 300#: stainless body 20683, extended bonnet 3134 (its
// stored 1234.6 comes back as 1235), survey 500. By hand: actual 22418,
// discounted × 0.9 = 20176.2, CIF + 50 = 20226.2, duty × 0.2 = 4045.24,
// selling 20226.2 × 1.25 + 4045.24 = 29327.99, extended × 2 = 58655.98.
TEST_F(PriceCommand, StaleTotalsAreWorkedOutAgainByHand) {
  const CliRun run = RunCli({"price", File(kPricedItem), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto json = nlohmann::json::parse(run.out);
  ASSERT_EQ(json["lines"].size(), 3u);
  EXPECT_EQ(json["lines"][0]["description"], "Valve body, A351 CF8M");
  EXPECT_EQ(json["lines"][1]["actual"], 1235);
  EXPECT_EQ(json["lines"][2]["description"], "Site survey");
  EXPECT_FALSE(json["lines"][2]["missing"].get<bool>());
  EXPECT_DOUBLE_EQ(json["totaldefault"].get<double>(), 23817);
  EXPECT_DOUBLE_EQ(json["totalactual"].get<double>(), 22418);
  EXPECT_DOUBLE_EQ(json["sellingprice"].get<double>(), 29327.99);
  EXPECT_DOUBLE_EQ(json["extsellingprice"].get<double>(), 58655.98);
  EXPECT_EQ(json["localcurrency"], "R");
}

// 4" ASME 300# with the first body material: carbon steel 12535, standard trim 3760.
TEST_F(PriceCommand, ItemWithoutASheetGetsTheDefaultSheet) {
  const std::string file = File(kBareItem);
  const CliRun run = RunCli({"price", file, "--json", "--write"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto json = nlohmann::json::parse(run.out);
  EXPECT_DOUBLE_EQ(json["totaldefault"].get<double>(), 16295);
  const std::string saved = Read(file);
  EXPECT_NE(saved.find("<item5 disabled=\"true\">4\"</item5>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<totaldefault>16295</totaldefault>"), std::string::npos) << saved;
}

struct RefusalCase {
  const char* name;
  std::vector<std::string> extra;
  const char* message;
};

class PriceRefusal : public PriceCommand, public testing::WithParamInterface<RefusalCase> {};

TEST_P(PriceRefusal, LeavesTheFileAlone) {
  const std::string file = File(kPricedItem);
  std::vector<std::string> args = {"price", file, "--write"};
  args.insert(args.end(), GetParam().extra.begin(), GetParam().extra.end());
  const CliRun run = RunCli(args);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
  EXPECT_EQ(Read(file), kPricedItem);
}

INSTANTIATE_TEST_SUITE_P(
    Input, PriceRefusal,
    testing::Values(RefusalCase{"ItemBeyondTheFile", {"--item", "2"}, "does not exist"},
                    RefusalCase{"ItemZero", {"--item", "0"}, "--item"},
                    RefusalCase{"UnknownOption", {"--pdfx"}, "Usage"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
