// Bad input to the commands that take no item file: each is refused with a
// sentence of our own (status 2, nothing on standard output); no library's
// message ("[json.exception...]", "stod", "filesystem error") reaches the user.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "TempFolder.h"
#include "platform/uProgramFolders.h"

namespace {

namespace fs = std::filesystem;

struct BadInputCase {
  const char* name;
  std::vector<std::string> args;  ///< "@" in front: a file of the scratch folder
  const char* err;                ///< the whole of standard error
};

class BadInput : public testing::TestWithParam<BadInputCase> {
 protected:
  static void SetUpTestSuite() {
    folder_ = new xTempFolder;
    WriteFileText(Path() / "notazip.xlsx", "not a zip");
    WriteFileText(Path() / "cut.dqf", "<dorvik><quote>");
    fs::copy_file(fs::path(DORVIK_SOURCE_DIR) / "examples" / "sample_quote.dqf", Path() / "q.dqf");
    fs::create_directory(Path() / "folder");
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  static fs::path Path() { return folder_->Path(); }
  static inline xTempFolder* folder_ = nullptr;
};

TEST_P(BadInput, IsRefusedInOurOwnWords) {
  SetProgramFolder(DORVIK_BIN_DIR);
  std::vector<std::string> args;
  std::string err = GetParam().err;
  for (const std::string& arg : GetParam().args) {
    const bool file = !arg.empty() && arg[0] == '@';
    args.push_back(file ? (Path() / arg.substr(1)).string() : arg);
    // Messages name the files as they were given.
    if (file)
      for (std::size_t at; (at = err.find(arg)) != std::string::npos;)
        err.replace(at, arg.size(), args.back());
  }
  const CliRun run = RunCli(args);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, err);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, BadInput,
    testing::Values(
        BadInputCase{"ConvertValueNotANumber",
                     {"convert", "pressure", "kPa", "bar", "abc"},
                     "Not a number for VALUE: abc\n"},
        BadInputCase{"ConvertValueTooLarge",
                     {"convert", "pressure", "kPa", "bar", "1e999"},
                     "Not a number for VALUE: 1e999\n"},
        BadInputCase{"ConvertUnknownUnit",
                     {"convert", "pressure", "xx", "bar", "1"},
                     "Error finding unit: xx\n"},
        BadInputCase{"ConvertOptionWithoutValue",
                     {"convert", "pressure", "kPa", "bar", "1", "--rho"},
                     "Missing value after --rho\n"},
        BadInputCase{"ConvertAtmosphereNotANumber",
                     {"convert", "pressure", "kPa", "bar", "1", "--atm", "x", "kPa"},
                     "Not a number for --atm: x\n"},
        BadInputCase{"UnitsUnknownQuantity", {"units", "nosuch"}, "Unknown quantity: nosuch\n"},
        BadInputCase{"FluidTemperatureNotANumber",
                     {"fluid", "liquid", "Water", "1e400"},
                     "Not a number for T: 1e400\n"},
        BadInputCase{
            "FluidUnknownLiquid", {"fluid", "liquid", "Nosuch", "300"}, "Unknown liquid: Nosuch\n"},
        BadInputCase{"FluidBelowAbsoluteZero",
                     {"fluid", "gas", "Air", "-5", "100"},
                     "T must be above 0 K (absolute zero).\n"},
        // 1e308 kPa(a) overflows the gas density; 1e308 K its kinematic viscosity.
        BadInputCase{"FluidPressureBeyondTheModel",
                     {"fluid", "gas", "Air", "300", "1e308"},
                     "Density cannot be worked out at T = 300 K, P = 1e+308 kPa(a): the state "
                     "is beyond what the fluid model covers.\n"},
        BadInputCase{"FluidTemperatureBeyondTheModel",
                     {"fluid", "gas", "Air", "1e308", "100"},
                     "KinematicViscosity cannot be worked out at T = 1e+308 K, P = 100 kPa(a): "
                     "the state is beyond what the fluid model covers.\n"},
        BadInputCase{"ImportNotAWorkbook",
                     {"import-duties", "@q.dqf", "@notazip.xlsx"},
                     "@notazip.xlsx is not an xlsx workbook (it cannot be opened as one).\n"},
        BadInputCase{"ImportMissingSheet",
                     {"import-duties", "@q.dqf", "@none.csv"},
                     "Cannot read @none.csv: No such file or directory.\n"},
        BadInputCase{"ImportCutQuote",
                     {"import-duties", "@cut.dqf", "@notazip.xlsx"},
                     "Malformed XML in @cut.dqf: Start-end tags mismatch at byte 14.\n"},
        BadInputCase{"ExportCutQuote",
                     {"export", "@cut.dqf", "@out.csv"},
                     "Malformed XML in @cut.dqf: Start-end tags mismatch at byte 14.\n"},
        BadInputCase{"ExportFolderAsQuote",
                     {"export", "@folder", "@out.csv"},
                     "Cannot read @folder: this is a folder, not a file.\n"},
        BadInputCase{"ExportIntoAMissingFolder",
                     {"export", "@q.dqf", "@none/out.csv"},
                     "Error writing file @none/out.csv: the file or its folder does not exist.\n"},
        BadInputCase{"DemoTakesNoArguments", {"demo", "extra"}, "Usage: dorvik demo\n"},
        BadInputCase{"ItemCommandWithoutAFileSaysWhatNCounts", {"trim"},
                     "Usage: dorvik trim FILE [--item N] [--write] [--json] [--svg DIR]\n"
                     "(N counts the items of the file from 1)\n"},
        BadInputCase{"StoreNotAConnection", {"store", "list", "nosuch://x"},
                     "Not a PostgreSQL connection URI: nosuch://x (expected "
                     "postgresql://host:port/database)\n"}),
    [](const testing::TestParamInfo<BadInputCase>& c) { return std::string(c.param.name); });

// Every command the help lists refuses an option it does not know, and one
// where its file should be, on standard error with status 2 and nothing on
// standard output, so that a script can tell a bad call from a result.
TEST(EveryCommand, RefusesAnUnknownOptionOnStandardErrorWithStatus2) {
  SetProgramFolder(DORVIK_BIN_DIR);
  const CliRun help = RunCli({"--help"});
  ASSERT_EQ(help.status, 0);
  std::istringstream lines(help.out);
  std::vector<std::string> commands;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("  dorvik ", 0) == 0 && line.size() > 9 && line[9] != '-')
      commands.push_back(line.substr(9, line.find(' ', 9) - 9));
  ASSERT_GE(commands.size(), 20u) << help.out;
  for (const std::string& command : commands)
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{command, "--no-such-option"},
          std::vector<std::string>{command, "--no-such-option", "/no/such/file.dqf"}}) {
      SCOPED_TRACE(args.back());
      SCOPED_TRACE(command);
      const CliRun run = RunCli(args);
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.out, "");
      EXPECT_NE(run.err, "");
    }
}

}  // namespace
