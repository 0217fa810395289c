// The JSON each command prints with --json keeps one form, with or without
// --item, and the user guide's "What --json prints" names every field of it:
// a field added, dropped or renamed shows here before a user's script breaks.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "TempFolder.h"
#include "platform/uProgramFolders.h"

namespace {

namespace fs = std::filesystem;

struct JsonFormCase {
  const char* name;
  const char* guide;              ///< the guide's entry: "**`dorvik <guide>`**"
  std::vector<std::string> args;  ///< "@" in front: a file of the scratch folder
  std::set<std::string> top;      ///< the document's fields; empty when it is a list of items
  std::set<std::string> item;     ///< the fields of its first item, if it has items
  const char* input = "";         ///< standard input
};

std::set<std::string> Keys(const nlohmann::json& object) {
  std::set<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.insert(key);
  return keys;
}

/// The guide's entry of a command: from its bold name to the next entry or heading.
std::string GuideEntry(const std::string& guide, const std::string& command) {
  const std::string section = guide.substr(guide.find("### What `--json` prints"));
  const std::size_t start = section.find("**`dorvik " + command + "`**");
  if (start == std::string::npos) return {};
  const std::size_t next = section.find("\n**`dorvik ", start + 1);
  const std::size_t heading = section.find("\n#", start);
  return section.substr(start, std::min(next, heading) - start);
}

class JsonForms : public testing::TestWithParam<JsonFormCase> {
 protected:
  static void SetUpTestSuite() {
    folder_ = new xTempFolder;
    for (const char* quote : {"sample_quote.dqf", "orbit-chemicals-Q-2024-017.dqf",
                              "harbour-power-HPS-2026-041.dqf"})
      fs::copy_file(fs::path(DORVIK_SOURCE_DIR) / "examples" / quote, *folder_ / quote);
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  static inline xTempFolder* folder_ = nullptr;
};

TEST_P(JsonForms, KeepTheirFieldsAndTheGuideNamesEach) {
  SetProgramFolder(DORVIK_BIN_DIR);
  const JsonFormCase& c = GetParam();
  std::vector<std::string> args;
  for (const std::string& arg : c.args)
    args.push_back(!arg.empty() && arg[0] == '@' ? (*folder_ / arg.substr(1)).string() : arg);
  std::string input = c.input;
  if (!input.empty()) input = ReadFileText(fs::path(DORVIK_SOURCE_DIR) / "examples" / input);
  const CliRun run = RunCli(args, input);
  ASSERT_LE(run.status, 1) << run.err;
  const nlohmann::json document = nlohmann::json::parse(run.out);

  const nlohmann::json* items = &document;
  if (!c.top.empty()) {
    ASSERT_TRUE(document.is_object()) << run.out;
    EXPECT_EQ(Keys(document), c.top);
    items = document.contains("items") ? &document["items"] : nullptr;
  }
  if (!c.item.empty()) {
    ASSERT_TRUE(items && items->is_array() && !items->empty()) << run.out;
    EXPECT_EQ(Keys(items->front()), c.item);
  }

  const std::string entry =
      GuideEntry(ReadFileText(fs::path(DORVIK_SOURCE_DIR) / "docs" / "user-guide.md"), c.guide);
  ASSERT_FALSE(entry.empty()) << "the guide has no entry for dorvik " << c.guide;
  std::set<std::string> fields = c.top;
  fields.insert(c.item.begin(), c.item.end());
  for (const std::string& field : fields)
    EXPECT_NE(entry.find("`" + field + "`"), std::string::npos)
        << "the guide's dorvik " << c.guide << " does not name `" << field << "`";
}

const std::set<std::string> kFileItems = {"file", "items"};
const std::set<std::string> kSizeItem = {"item", "description", "phase", "valve", "conditions"};
const std::set<std::string> kPriceItem = {
    "item",        "description",   "tag",      "lines",       "totaldefault", "totalactual",
    "sellingprice", "extsellingprice", "localcurrency", "pricelist", "warnings"};
const std::set<std::string> kInstalledItem = {
    "item",    "description", "phase",      "system",     "conditions",  "points",
    "Qopen",   "authority",   "gainmin",    "gainmax",    "gainratio",   "resolution",
    "systemcurve", "characteriser", "verdict", "alternatives"};
const std::set<std::string> kRecommendItem = {"item", "vlvtype", "vlvtrim", "ratings"};

INSTANTIATE_TEST_SUITE_P(
    Commands, JsonForms,
    testing::Values(
        JsonFormCase{"Size", "size", {"size", "@sample_quote.dqf", "--json"}, kFileItems, kSizeItem},
        JsonFormCase{"SizeOneItem", "size", {"size", "@sample_quote.dqf", "--item", "2", "--json"},
                     kFileItems, kSizeItem},
        JsonFormCase{"ActuatorSized",
                     "actuator",
                     {"actuator", "@sample_quote.dqf", "--item", "1", "--size", "--json"},
                     kFileItems,
                     {"item", "description", "actuator", "units", "situations", "thrust",
                      "thrustdisplay", "warning", "notices", "sizing"}},
        JsonFormCase{"TrimWithoutAMultiStageTrim", "trim",
                     {"trim", "@harbour-power-HPS-2026-041.dqf", "--json"}, kFileItems,
                     {"item", "sections", "note"}},
        JsonFormCase{"TrimOfADiskStack", "trim",
                     {"trim", "@harbour-power-HPS-2026-041.dqf", "--item", "2", "--json"},
                     kFileItems, {"item", "sections", "notices"}},
        JsonFormCase{"SpecSheet", "specsheet", {"specsheet", "@sample_quote.dqf", "--json"},
                     kFileItems, {"item", "tabs", "warnings"}},
        JsonFormCase{"Price", "price", {"price", "@sample_quote.dqf", "--json"}, kFileItems,
                     kPriceItem},
        JsonFormCase{"PriceOneItem", "price",
                     {"price", "@sample_quote.dqf", "--item", "1", "--json"}, kFileItems,
                     kPriceItem},
        JsonFormCase{"Recommend", "recommend", {"recommend", "@sample_quote.dqf", "--json"},
                     kFileItems, kRecommendItem},
        JsonFormCase{"RecommendOneItem", "recommend",
                     {"recommend", "@sample_quote.dqf", "--item", "1", "--json"}, kFileItems,
                     kRecommendItem},
        JsonFormCase{"Rating", "rating", {"rating", "A216 WCB", "300", "1000", "--json"},
                     {"rating", "safety"}, {}},
        JsonFormCase{"Characteristic",
                     "characteristic",
                     {"characteristic", "@sample_quote.dqf", "--svg", "@c.svg", "--json"},
                     {"file", "item", "valve", "size", "svg", "points"},
                     {}},
        JsonFormCase{"Pdf", "pdf", {"pdf", "@sample_quote.dqf", "@q.pdf", "--json"},
                     {"file", "pages", "problems"}, {}},
        JsonFormCase{"Quotation",
                     "quotation",
                     {"quotation", "@orbit-chemicals-Q-2024-017.dqf", "@quotation.pdf", "--json"},
                     {"customer", "quote", "currency", "validuntil", "items", "total"},
                     {"item", "tag", "quantity", "unitprice", "extended"}},
        JsonFormCase{"InstalledFromInput", "installed", {"installed"},
                     {"points", "Qopen", "authority"}, {}, "installed-liquid.json"},
        JsonFormCase{"InstalledOfAQuote", "installed", {"installed", "@sample_quote.dqf", "--json"},
                     kFileItems, kInstalledItem},
        JsonFormCase{"InstalledOfOneItem", "installed",
                     {"installed", "@sample_quote.dqf", "--item", "1", "--json"}, kFileItems,
                     kInstalledItem}),
    [](const testing::TestParamInfo<JsonFormCase>& c) { return std::string(c.param.name); });

}  // namespace
