// dorvik size: automatic and chosen sizes, output forms, saving, and the
// refusals that leave the file as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "CliRunner.h"
#include "cli/uCli.h"
#include "platform/uNumberFormat.h"
#include "platform/uProgramFolders.h"

namespace fs = std::filesystem;

namespace {

CliRun Dorvik(const std::vector<std::string>& args) {
  SetProgramFolder(DORVIK_BIN_DIR);
  return RunCli(args);
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class SizeCommand : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("dorvik_size_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    quote_ = dir_ / "sample_quote.dqf";
    fs::copy_file(fs::path(DORVIK_SOURCE_DIR) / "examples/sample_quote.dqf", quote_,
                  fs::copy_options::overwrite_existing);
  }
  void TearDown() override {
    SetFormatSettings(xFormatSettings{});
    fs::remove_all(dir_);
  }
  /// Writes `text` as a file of the test folder.
  fs::path File(const std::string& name, const std::string& text) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  fs::path dir_, quote_;
};

TEST_F(SizeCommand, SizesEveryItemOfTheExampleQuoteToACatalogueValve) {
  const std::string before = ReadAll(quote_);
  const CliRun run = Dorvik({"size", quote_.string(), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto json = nlohmann::json::parse(run.out);
  ASSERT_EQ(json["items"].size(), 3u);
  const char* expected[] = {"G10-4x4", "G10-3x2", "A10-3x2"};
  for (int i = 0; i < 3; ++i) {
    const auto& item = json["items"][i];
    SCOPED_TRACE(item["description"].get<std::string>());
    EXPECT_EQ(item["valve"]["name"], expected[i]);
    ASSERT_EQ(item["conditions"].size(), 3u);
    for (const auto& condition : item["conditions"]) {
      bool open = false;
      for (const auto& result : condition["results"]) {
        EXPECT_FALSE(result["display"].get<std::string>().empty()) << result["name"];
        if (result["name"] == "percentopen") {
          open = true;
          EXPECT_LT(result["value"].get<double>(), 100);
          EXPECT_EQ(result["unit"], "%");
        }
        if (result["name"] == "dp") {
          EXPECT_EQ(result["unit"], "bar");
        }
      }
      EXPECT_TRUE(open);
    }
  }
  EXPECT_EQ(json["items"][2]["conditions"][0]["results"][3]["display"], "N/A");
  EXPECT_EQ(ReadAll(quote_), before);  // nothing written without --write
}

TEST_F(SizeCommand, PrintsTheValveResultsUnitsAndNotes) {
  const CliRun run = Dorvik({"size", quote_.string(), "--item", "1"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Item 1: Cooling water return"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Valve: G10-4x4, size 4\", 192 Cv"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Velocity: 6.09 m/s"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Note: Incipient Cavitation."), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("% Open: 86 %  (!)\n    Note: Incipient Cavitation.\n    Warning: % Open 86 % is above 85 %"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("Item 2"), std::string::npos);
}

TEST_F(SizeCommand, EachConditionListsTheLimitsItsResultsPass) {
  // Item 1, the cooling water return on its 4" G10-4x4, maximum noise 85 dBA:
  // "Maximum flow" opens 86 % (above 85 %: no margin); "Normal flow" makes
  // 90.6 dBA and "Minimum flow" 91.2 dBA (above 85); every velocity is below
  // 10 m/s and every opening above 10 %. The 4" body matches its 4"-100mm line.
  const CliRun run = Dorvik({"size", quote_.string(), "--item", "1", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto item = nlohmann::json::parse(run.out)["items"][0];
  EXPECT_TRUE(item["valve"]["warnings"].empty());
  struct Expected {
    const char* limit;
    const char* result;
    const char* text;
  };
  const Expected expected[] = {
      {"opening-high", "percentopen", "% Open 86 % is above 85 %: no margin is left to open for more flow."},
      {"noise", "noise", "Noise 90.6 dBA is above the maximum noise of 85 dBA."},
      {"noise", "noise", "Noise 91.2 dBA is above the maximum noise of 85 dBA."}};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& condition = item["conditions"][i];
    SCOPED_TRACE(condition["title"].get<std::string>());
    ASSERT_EQ(condition["warnings"].size(), 1u) << condition["warnings"].dump();
    const auto& warning = condition["warnings"][0];
    EXPECT_EQ(warning["limit"], expected[i].limit);
    EXPECT_EQ(warning["results"], nlohmann::json::array({expected[i].result}));
    EXPECT_EQ(warning["text"], expected[i].text);
    // The flagged figure is marked, the others are not; the model's notes stay apart.
    for (const auto& result : condition["results"]) {
      if (result["name"] != "percentopen" && result["name"] != "noise") continue;
      EXPECT_EQ(result["error"].get<bool>(), result["name"] == expected[i].result) << result["name"];
    }
    EXPECT_EQ(condition["notes"], nlohmann::json::array({"Incipient Cavitation."}));
  }

  // A 6" body (150 mm) on the 4"-100mm inlet line is flagged for the valve.
  const CliRun six = Dorvik({"size", quote_.string(), "--item", "1", "--size", "6\"", "--json"});
  ASSERT_EQ(six.status, 0) << six.err;
  const auto valve = nlohmann::json::parse(six.out)["items"][0]["valve"];
  ASSERT_EQ(valve["warnings"].size(), 1u);
  EXPECT_EQ(valve["warnings"][0]["limit"], "body-size");
  EXPECT_EQ(valve["warnings"][0]["text"],
            "Valve size 6\" (150 mm) is larger than the inlet line 4\"-100mm.");
  const CliRun text = Dorvik({"size", quote_.string(), "--item", "1", "--size", "6\""});
  EXPECT_NE(text.out.find("Warning: Valve size 6\" (150 mm) is larger than the inlet line"),
            std::string::npos)
      << text.out;
}

TEST_F(SizeCommand, AChosenSizeTakesItsLargestOrTheGivenFlowCoefficient) {
  CliRun run = Dorvik({"size", quote_.string(), "--item", "1", "--size", "6\"", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  auto item = nlohmann::json::parse(run.out)["items"][0];
  EXPECT_EQ(item["valve"]["name"], "G10-6x6");
  run = Dorvik({"size", quote_.string(), "--item", "1", "--size", "6\"", "--cv", "192", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  item = nlohmann::json::parse(run.out)["items"][0];
  EXPECT_EQ(item["valve"]["name"], "G10-6x4");
  EXPECT_EQ(item["valve"]["vc"], 192);
  run = Dorvik({"size", quote_.string(), "--item", "1", "--size", "6\"", "--cv", "100"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("flow coefficient of 100 Cv"), std::string::npos) << run.err;
}

TEST_F(SizeCommand, AChosenSizeTakesTheFirstValveOfItsLargestFlowCoefficient) {
  // With a combination trim two 6" valves are limited to the same 192 Cv: the
  // results page offers that coefficient once and takes the first valve with it.
  const fs::path program = dir_ / "program";
  fs::create_directories(program);
  fs::copy_file(fs::path(DORVIK_BIN_DIR) / "dorvik.db", program / "dorvik.db");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((program / "dorvik.db").c_str(), &db), SQLITE_OK);
  const int rc =
      sqlite3_exec(db, "UPDATE Valves SET ComboTrimCv = 192 WHERE Name IN ('G10-6x4', 'G10-6x6');",
                   nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK);
  std::string text = ReadAll(quote_);
  const auto at = text.find("<combotrim>0</combotrim>");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 24, "<combotrim>1</combotrim>");
  File("sample_quote.dqf", text);

  SetProgramFolder(program);
  std::istringstream in;
  std::ostringstream out, err;
  xCliContext context{in, out, err};
  const int status =
      RunDorvik({"size", quote_.string(), "--item", "1", "--size", "6\"", "--json"}, context);
  SetProgramFolder(DORVIK_BIN_DIR);
  ASSERT_EQ(status, 0) << err.str();
  const auto item = nlohmann::json::parse(out.str())["items"][0];
  EXPECT_EQ(item["valve"]["name"], "G10-6x4");
  EXPECT_EQ(item["valve"]["vc"], 192);
}

TEST_F(SizeCommand, WriteSavesTheSizedValveWhichReadsBackUnderAnotherLocale) {
  SetFormatSettings(xFormatSettings{',', "%d/%m/%Y"});
  const CliRun run = Dorvik({"size", quote_.string(), "--item", "2", "--write"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string saved = ReadAll(quote_);
  EXPECT_NE(saved.find("<name>G10-3x2</name>"), std::string::npos);
  EXPECT_NE(saved.find("<valvereset>false</valvereset>"), std::string::npos);
  SetFormatSettings(xFormatSettings{});
  // Saved with commas, read back with dots: the stored valve is recalculated the same.
  const CliRun again =
      Dorvik({"size", quote_.string(), "--item", "2", "--size", "3\"", "--cv", "48", "--json"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(nlohmann::json::parse(again.out)["items"][0]["valve"]["name"], "G10-3x2");
}

struct RefusalCase {
  const char* name;
  const char* content;  ///< file content; null: no file at all
  std::vector<std::string> extra;
  const char* message;
};

class SizeRefusal : public SizeCommand, public testing::WithParamInterface<RefusalCase> {};

TEST_P(SizeRefusal, ExitsWithTwoAndLeavesTheFileAlone) {
  const RefusalCase& c = GetParam();
  fs::path path = dir_ / "missing.dqf";
  if (c.content) path = File("case.dqf", c.content);
  std::vector<std::string> args = {"size", path.string(), "--write"};
  args.insert(args.end(), c.extra.begin(), c.extra.end());
  const std::string before = c.content ? ReadAll(path) : "";
  const CliRun run = Dorvik(args);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  if (c.content) {
    EXPECT_EQ(ReadAll(path), before);
  }
  EXPECT_EQ(fs::exists(path), c.content != nullptr);
}

const char* kNoProcess = "<items><item><description>x</description></item></items>";
/// The liquid fixture with the text from `from` up to the end of `to` replaced.
std::string LiquidWith(const std::string& from, const std::string& to, const std::string& by) {
  std::string text = ReadAll(fs::path(DORVIK_FIXTURES_DIR) / "sizing_liquid.xml");
  const std::size_t start = text.find(from);
  const std::size_t end = text.find(to, start) + to.size();
  return text.replace(start, end - start, by);
}
const std::string kUnknownRatingText =
    LiquidWith("<prating>", "</prating>", "<prating>ASME 9000#</prating>");
const std::string kNoUnitsText = LiquidWith("<units>", "</units>", "");
const char* kUnknownRating = kUnknownRatingText.c_str();
const char* kNoUnits = kNoUnitsText.c_str();

INSTANTIATE_TEST_SUITE_P(
    Inputs, SizeRefusal,
    testing::Values(RefusalCase{"UnknownFile", nullptr, {}, "File not found"},
                    RefusalCase{"MalformedXml", "<items><item>", {}, "Malformed XML"},
                    RefusalCase{"ItemWithoutProcess", kNoProcess, {}, "no process section"},
                    RefusalCase{"NoValvesFound", kUnknownRating, {}, "No valves found."},
                    RefusalCase{"ModelOrUnitError", kNoUnits, {}, "Error finding unit"},
                    RefusalCase{"ItemOutOfRange", kNoProcess, {"--item", "4"}, "does not exist"},
                    RefusalCase{"CvWithoutSize", kNoProcess, {"--cv", "3"}, "--cv needs --size"},
                    RefusalCase{"SizeNotOffered", kUnknownRating, {"--size", "7\""}, "No valves"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
