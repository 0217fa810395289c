// dorvik price: the lines and totals of an item, stale totals worked out
// again, a default sheet for an item without one, and refusals.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "CliRunner.h"
#include "TempFolder.h"
#include "platform/uProgramFolders.h"

namespace {

constexpr const char* kPricedItem = R"(<?xml version="1.0" encoding="utf-8"?>
<items><item><description>Steam letdown</description><process>
  <valve><size>4"</size><diameter>100</diameter></valve>
  <prating>ASME 300#</prating><trim>Standard</trim><mint>-150</mint>
  <actuator><type>None</type><model>None</model></actuator>
  <specsheet>
    <item32>None</item32>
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

// A bare valve: no actuator, no positioner.
constexpr const char* kBareItem = R"(<?xml version="1.0" encoding="utf-8"?>
<items><item><process>
  <valve><size>4"</size><diameter>100</diameter></valve>
  <prating>ASME 300#</prating><trim>Standard</trim>
  <maxp>10</maxp><maxt>100</maxt><mint>20</mint>
  <actuator><type>None</type><model>None</model></actuator>
  <specsheet><item32>None</item32></specsheet>
</process></item></items>
)";

// The line of a build-up's JSON with this description, or null.
nlohmann::json LineNamed(const nlohmann::json& lines, const char* description) {
  for (const auto& line : lines)
    if (line["description"] == description) return line;
  return nullptr;
}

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
// stored 1234.6 differs from its Default, so it was typed, and comes back as
// 1235), PTFE single packing 4 % of the carbon steel body 12535 = 501.4,
// listed 501, standard trim 3760 (the trim the item has, though the stored
// sheet never named it), survey 500. By hand: default 20683 + 3134 + 501 +
// 3760 = 28078; actual 20683 + 1235 + 501 + 3760 + 500 = 26679, discounted
// × 0.9 = 24011.1, CIF + 50 = 24061.1, duty × 0.2 = 4812.22, selling
// 24061.1 × 1.25 + 4812.22 = 34888.595, held as 34888.60 (half a cent to
// even), extended × 2 = 69777.20.
TEST_F(PriceCommand, StaleTotalsAreWorkedOutAgainByHand) {
  const CliRun run = RunCli({"price", File(kPricedItem), "--item", "1", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto json = nlohmann::json::parse(run.out)["items"][0];
  ASSERT_EQ(json["lines"].size(), 5u);
  EXPECT_EQ(json["lines"][0]["description"], "Valve body, A351 CF8M");
  EXPECT_EQ(json["lines"][1]["actual"], 1235);
  EXPECT_EQ(json["lines"][2]["description"], "Packing, PTFE Single");
  EXPECT_EQ(json["lines"][3]["description"], "Trim, Standard");
  EXPECT_EQ(json["lines"][4]["description"], "Site survey");
  EXPECT_FALSE(json["lines"][4]["missing"].get<bool>());
  EXPECT_DOUBLE_EQ(json["totaldefault"].get<double>(), 28078);
  EXPECT_DOUBLE_EQ(json["totalactual"].get<double>(), 26679);
  EXPECT_DOUBLE_EQ(json["sellingprice"].get<double>(), 34888.60);
  EXPECT_DOUBLE_EQ(json["extsellingprice"].get<double>(), 69777.20);
  EXPECT_EQ(json["localcurrency"], "R");
}

// 4" ASME 300# with the first body material: carbon steel 12535, standard
// bonnet 1504, PTFE single packing 501, standard trim 3760: 18300.
TEST_F(PriceCommand, ItemWithoutASheetGetsTheDefaultSheet) {
  const std::string file = File(kBareItem);
  const CliRun run = RunCli({"price", file, "--item", "1", "--json", "--write"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto json = nlohmann::json::parse(run.out)["items"][0];
  EXPECT_DOUBLE_EQ(json["totaldefault"].get<double>(), 18300);
  const std::string saved = Read(file);
  EXPECT_NE(saved.find("<item5 disabled=\"true\">4\"</item5>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<totaldefault>18300</totaldefault>"), std::string::npos) << saved;
}

// Two bare 4" class 300 valves, each: carbon steel body 12535, standard
// bonnet 1504, PTFE single packing 501, standard trim 3760: 18300.
constexpr const char* kTwoItems = R"(<?xml version="1.0" encoding="utf-8"?>
<items><item><description>Feedwater bypass</description><tag>FV-101</tag><process>
  <valve><size>4"</size><diameter>100</diameter></valve>
  <prating>ASME 300#</prating><trim>Standard</trim>
  <actuator><type>None</type><model>None</model></actuator>
  <specsheet><item32>None</item32></specsheet>
</process></item><item><description>Spray water</description><process>
  <valve><size>4"</size><diameter>100</diameter></valve>
  <prating>ASME 300#</prating><trim>Standard</trim>
  <actuator><type>None</type><model>None</model></actuator>
  <specsheet><item32>None</item32></specsheet>
</process></item></items>
)";

TEST_F(PriceCommand, EveryItemIsPricedUnderItsHeadingWithLabelledColumns) {
  const CliRun run = RunCli({"price", File(kTwoItems)});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string table =
      "  Description                  Default        Actual\n"
      "  Valve body, A216 WCB          R12535        R12535\n"
      "  Standard bonnet                R1504         R1504\n"
      "  Packing, PTFE Single            R501          R501\n"
      "  Trim, Standard                 R3760         R3760\n"
      "  Total                         R18300        R18300\n"
      "  Selling Price                               R18300\n"
      "  Extended Selling Price                      R18300\n";
  EXPECT_EQ(run.out, "Item 1: Feedwater bypass (FV-101)\n" + table + "\nItem 2: Spray water\n" + table);
  const CliRun json = RunCli({"price", File(kTwoItems), "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const auto parsed = nlohmann::json::parse(json.out);
  ASSERT_EQ(parsed["items"].size(), 2u);
  EXPECT_EQ(parsed["items"][1]["item"], 2);
  EXPECT_EQ(parsed["items"][0]["tag"], "FV-101");
  EXPECT_DOUBLE_EQ(parsed["items"][1]["totalactual"].get<double>(), 18300);
}

// The example quote's first item sized at 6", priced, then resized to 8" (class
// 150, A216 WCB: body 17500 at 6", 26800 at 8"; at 8" standard bonnet 3216,
// PTFE single packing 1072, trim 8040; its actuator PA-150-SRFC-H 12400 ×
// heavy spring 1.12 = 13888, pneumatic positioner 6200, air filter regulator
// 1450, gauges 680).
TEST_F(PriceCommand, AResizedValveIsPricedAsResizedAndATypedPriceIsKeptAndMarked) {
  const std::string file = (folder_ / "quote.dqf").string();
  std::filesystem::copy_file(std::filesystem::path(DORVIK_SOURCE_DIR) / "examples" /
                                 "orbit-chemicals-Q-2024-017.dqf",
                             file);
  ASSERT_EQ(RunCli({"size", file, "--item", "1", "--size", "6\"", "--write"}).status, 0);
  const CliRun at6 = RunCli({"price", file, "--item", "1", "--json", "--write"});
  ASSERT_EQ(at6.status, 0) << at6.err;
  EXPECT_DOUBLE_EQ(nlohmann::json::parse(at6.out)["items"][0]["lines"][0]["actual"].get<double>(), 17500);
  ASSERT_EQ(RunCli({"size", file, "--item", "1", "--size", "8\"", "--write"}).status, 0);
  const CliRun at8 = RunCli({"price", file, "--item", "1", "--json"});
  ASSERT_EQ(at8.status, 0) << at8.err;
  const auto lines = nlohmann::json::parse(at8.out)["items"][0]["lines"];
  EXPECT_DOUBLE_EQ(lines[0]["default"].get<double>(), 26800);
  EXPECT_DOUBLE_EQ(lines[0]["actual"].get<double>(), 26800);
  EXPECT_DOUBLE_EQ(LineNamed(lines, "Trim, Standard")["actual"].get<double>(), 8040);
  EXPECT_EQ(at8.err, "");

  // As the page stores a price typed at 6": 17000 against the list's 17500.
  std::string saved = Read(file);
  const std::string untyped = "default=\"17500\" actual=\"17500\" override=\"false\"";
  const std::size_t at = saved.find(untyped);
  ASSERT_NE(at, std::string::npos) << saved;
  saved.replace(at, untyped.size(),
                "default=\"17500\" actual=\"17000\" override=\"true\" setagainst=\"17500\"");
  std::ofstream(file, std::ios::binary) << saved;
  const CliRun typed = RunCli({"price", file, "--item", "1"});
  ASSERT_EQ(typed.status, 0) << typed.err;
  const std::size_t body = typed.out.find("  Valve body, A216 WCB ");
  ASSERT_NE(body, std::string::npos) << typed.out;
  const std::string line = typed.out.substr(body, typed.out.find('\n', body) - body);
  EXPECT_NE(line.find(" R26800      R17000 *"), std::string::npos) << line;
  EXPECT_EQ(typed.err,
            "Warning: item 1: Valve body, A216 WCB: the list price is now 26,800; your price "
            "17,000 was set against 17,500.\n");
  const auto json =
      nlohmann::json::parse(RunCli({"price", file, "--item", "1", "--json"}).out)["items"][0];
  EXPECT_TRUE(json["lines"][0]["override"].get<bool>());
  EXPECT_TRUE(json["lines"][0]["stale"].get<bool>());
  EXPECT_DOUBLE_EQ(json["lines"][0]["setagainst"].get<double>(), 17500);
  EXPECT_FALSE(LineNamed(json["lines"], "Trim, Standard")["override"].get<bool>());
  ASSERT_EQ(json["warnings"].size(), 1u);
  // 17000 + 3216 + 1072 + 8040 + 13888 + 6200 + 1450 + 680.
  EXPECT_DOUBLE_EQ(json["totalactual"].get<double>(), 51546);
}

struct StoredValueCase {
  const char* name;
  const char* from;  // text of the stored item replaced
  const char* to;
  int status;
  const char* message;  // on stderr
};

class StoredValues : public PriceCommand, public testing::WithParamInterface<StoredValueCase> {};

TEST_P(StoredValues, AreRefusedLeavingTheFileOrClampedWithANote) {
  const StoredValueCase& c = GetParam();
  std::string text = kPricedItem;
  text.replace(text.find(c.from), std::string(c.from).size(), c.to);
  const std::string file = File(text.c_str());
  const CliRun run = RunCli({"price", file, "--write"});
  EXPECT_EQ(run.status, c.status) << run.out;
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  if (c.status != 0) {
    EXPECT_EQ(Read(file), text);
    EXPECT_EQ(run.out, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    PriceSection, StoredValues,
    testing::Values(
        StoredValueCase{"FreightBeyondTheLimit", "<freight>50</freight>", "<freight>1e300</freight>", 2,
                        "Item 1: The stored freight of 1E300 is beyond the largest amount"},
        StoredValueCase{"DiscountAboveTheWhole", "<discount>10</discount>",
                        "<discount>150</discount>", 2,
                        "Item 1: The stored discount of 150 % is outside 0 to 100 %."},
        StoredValueCase{"PriceNotANumber", "actual=\"500\"", "actual=\"five hundred\"", 2,
                        "Item 1: The stored price of \"Site survey\" \"five hundred\" is not a number."},
        StoredValueCase{"QuantityAboveTheBox", "<quantity>2</quantity>", "<quantity>250</quantity>", 0,
                        "Warning: item 1: The stored quantity of 250 is not a whole number from 1 to 100: priced for 100."}),
    [](const auto& row) { return std::string(row.param.name); });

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
