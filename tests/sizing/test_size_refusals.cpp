// dorvik size on items that cannot be sized as they stand: each is refused
// with exit status 2, a message that names the item, the condition and the
// value, and the file exactly as it was, even with --write.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "TempFolder.h"
#include "platform/uNumberFormat.h"
#include "platform/uProgramFolders.h"

namespace {

/// `text` with its first `from` replaced by `to`.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

/// The liquid fixture, with one text replaced when `from` is given.
std::string Liquid(const std::string& from = "", const std::string& to = "") {
  const std::string text = ReadFileText(DORVIK_FIXTURES_DIR "/sizing_liquid.xml");
  return from.empty() ? text : Replace(text, from, to);
}

/// The liquid fixture's first condition `count` times.
std::string Conditions(int count) {
  const std::string text = Liquid();
  const std::size_t start = text.find("<condition>");
  const std::size_t end = text.find("</condition>", start) + std::string("</condition>").size();
  const std::string one = text.substr(start, end - start);
  std::string many;
  for (int i = 0; i < count; ++i) many += one;
  const std::size_t close = text.find("</conditions>");
  return text.substr(0, start) + many + text.substr(close);
}

struct Refusal {
  const char* name;
  std::string content;
  std::vector<std::string> extra;
  std::string message;  ///< the whole of stderr, without its newline
};

class SizeRefusals : public testing::TestWithParam<Refusal> {};

TEST_P(SizeRefusals, ExitTwoWithTheCauseAndTheFileUntouched) {
  const Refusal& c = GetParam();
  SetProgramFolder(DORVIK_BIN_DIR);
  xTempFolder temp;
  const auto file = temp / "item.xml";
  WriteFileText(file, c.content);
  std::vector<std::string> args = {"size", file.string(), "--write"};
  args.insert(args.end(), c.extra.begin(), c.extra.end());
  const CliRun run = RunCli(args);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  std::string expected = c.message;
  for (std::size_t at = expected.find("FILE"); at != std::string::npos; at = expected.find("FILE"))
    expected.replace(at, 4, file.string());
  EXPECT_EQ(run.err, expected + "\n");
  EXPECT_EQ(ReadFileText(file), c.content);
}

const char* kFirst = "Item 1: Condition 1 (Maximum flow): ";

INSTANTIATE_TEST_SUITE_P(
    Items, SizeRefusals,
    testing::Values(
        Refusal{"ItemNumberBeyondAnyInt", Liquid(), {"--item", "1e10"},
                "Item 1e10 does not exist: FILE has 1 items."},
        Refusal{"ItemNumberNotWhole", Liquid(), {"--item", "0.5"},
                "--item takes an item number from 1 to 1."},
        Refusal{"NoConditions", Conditions(0), {},
                "An item holds 1 to 9 operating conditions; item 1 has 0."},
        Refusal{"TenConditions", Conditions(10), {},
                "An item holds 1 to 9 operating conditions; item 1 has 10."},
        Refusal{"NoPhase", Liquid("<phase>Liquid</phase>", ""), {},
                "Item 1: The item has no phase: choose Liquid, Gas or Two Phase as its analysis "
                "type."},
        Refusal{"NoFluidSection", Replace(Liquid("<fluid>", "<spare>"), "</fluid>", "</spare>"),
                {}, "Item 1: The item has no liquid: its fluid section (fluid/liquid) is missing."},
        Refusal{"NegativeCvPercentage", Liquid("<percentcv>100<", "<percentcv>-5<"), {},
                "Item 1: The percentage of the rated Cv (percentcv) must be above 0."},
        Refusal{"NoCvFactor", Liquid("<factorcv>1<", "<factorcv>0<"), {},
                "Item 1: The Cv factor (factorcv) must be above 0."},
        Refusal{"NoAtmosphere", Liquid("<atmpressure>1.01325<", "<atmpressure>0<"), {},
                "Item 1: The atmospheric pressure (atmpressure) must be above 0."},
        Refusal{"BelowAbsoluteZero", Liquid("<temp sigfigs=\"3\">40<", "<temp>-300<"), {},
                std::string(kFirst) + "The temperature (temp) must be above absolute zero."},
        Refusal{"NoViscosity", Liquid("<nu sigfigs=\"3\">0.659<", "<nu>0<"), {},
                std::string(kFirst) + "The liquid kinematic viscosity (nu) must be above 0."},
        Refusal{"EmptyTemperature", Liquid("<temp sigfigs=\"3\">40</temp>", "<temp/>"), {},
                std::string(kFirst) + "The temperature (temp) is missing."},
        Refusal{"MissingFlow", Liquid("<flow sigfigs=\"3\">180</flow>", ""), {},
                std::string(kFirst) + "The liquid flow (flow) is missing."},
        Refusal{"TextAsInTheFile", Liquid("<p1 sigfigs=\"3\">9.0<", "<p1>1,234.5<"), {},
                std::string(kFirst) +
                    "process/conditions/condition[1]/p1 holds '1,234.5', which is not a number."},
        Refusal{"NoValveType", Liquid("<vlvtype>Globe</vlvtype>", ""), {},
                "Item 1: No valves found. The item has no valve type (vlvtype)."},
        Refusal{"NoPressureRating", Liquid("<prating>ASME 150#</prating>", ""), {},
                "Item 1: No valves found. The item has no pressure rating (prating)."}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SizeCommandFiles, FileErrorsSayWhatHappened) {
  SetProgramFolder(DORVIK_BIN_DIR);
  xTempFolder temp;
  std::filesystem::create_directories(temp / "quotes.dqf");
  const std::string tooLong = (temp / (std::string(300, 'q') + ".dqf")).string();
  const struct {
    std::string file;
    std::string message;
  } cases[] = {
      {(temp / "quotes.dqf").string(),
       "Cannot read " + (temp / "quotes.dqf").string() + ": this is a folder, not a file."},
      {tooLong, "Cannot read " + tooLong + ": the file name or path is too long."},
      {(temp / "absent.dqf").string(), "File not found: " + (temp / "absent.dqf").string()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.substr(0, 80));
    const CliRun run = RunCli({"size", c.file});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, c.message + "\n");
  }
}

TEST(SizeCommandSizes, AnUnknownSizeListsTheSizesThereAre) {
  SetProgramFolder(DORVIK_BIN_DIR);
  xTempFolder temp;
  WriteFileText(temp / "item.xml", Liquid());
  const CliRun run = RunCli({"size", (temp / "item.xml").string(), "--size", "7\""});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err.rfind("Item 1: No valves found. No 7\" valve is offered; the sizes are ", 0),
            0u)
      << run.err;
  EXPECT_NE(run.err.find("4\""), std::string::npos) << run.err;
}

TEST(SizeCommandSizes, NineConditionsAreSized) {
  SetProgramFolder(DORVIK_BIN_DIR);
  xTempFolder temp;
  WriteFileText(temp / "item.xml", Conditions(9));
  const CliRun run = RunCli({"size", (temp / "item.xml").string(), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.out)["items"][0]["conditions"].size(), 9u);
}

TEST(SizeCommandSizes, TextsThatAreNotUtf8AreReplacedInJson) {
  SetProgramFolder(DORVIK_BIN_DIR);
  xTempFolder temp;
  // A description saved in Latin-1 by some other tool: "Kühlwasser".
  WriteFileText(temp / "item.xml",
                Liquid("Cooling water return, temperature control", "K\xFChlwasser"));
  const CliRun run = RunCli({"size", (temp / "item.xml").string(), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.out)["items"][0]["description"], "K\xEF\xBF\xBDhlwasser");
}

TEST(SizeCommandSizes, ASaveKeepsCommentsAndIdentifiers) {
  SetProgramFolder(DORVIK_BIN_DIR);
  xTempFolder temp;
  const auto file = temp / "item.xml";
  WriteFileText(file, Liquid("<tag>TV-2101</tag>", "<!-- checked by site --><tag>101,102</tag>"));
  const CliRun run = RunCli({"size", file.string(), "--write"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string saved = ReadFileText(file);
  EXPECT_NE(saved.find("<!-- checked by site -->"), std::string::npos);
  EXPECT_NE(saved.find("<tag>101,102</tag>"), std::string::npos);
  EXPECT_NE(saved.find("<valvereset>false</valvereset>"), std::string::npos) << "sized and saved";
}

}  // namespace

namespace {

TEST(SizeCommandText, AResultWithoutAValueHasNoUnit) {
  SetProgramFolder(DORVIK_BIN_DIR);
  const CliRun run = RunCli(
      {"size", std::string(DORVIK_SOURCE_DIR) + "/examples/sample_quote.dqf", "--item", "3"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("    Noise: N/A\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("N/A dBA"), std::string::npos) << run.out;
}

}  // namespace
