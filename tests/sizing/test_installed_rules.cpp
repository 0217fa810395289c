// The installed-gain rules in force: the reference defaults with their
// sources, an engineering user's own limits over them in the data folder,
// and `dorvik installed rules`.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "CliRunner.h"
#include "TempFolder.h"
#include "platform/uErrors.h"
#include "platform/uProgramFolders.h"
#include "reference/uDatabase.h"
#include "sizing/uInstalledRules.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Reads the whole file in binary mode, so the comparisons below see its bytes exactly as written.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each test gets a fresh temporary folder, so the rules file named by file_ starts absent. The
// program folder is set to the build's binary folder before the reference database path is asked
// for.
class InstalledRules : public testing::Test {
 protected:
  void SetUp() override {
    SetProgramFolder(DORVIK_BIN_DIR);
    db_ = std::make_unique<xDBConnection>(ReferenceDatabasePath());
    file_ = InstalledRulesFile(folder_.Path());
  }
  xTempFolder folder_;
  std::unique_ptr<xDBConnection> db_;
  fs::path file_;
};

// Rows come in a fixed order: index 1 is GainHigh with default 3, index 6 is a warning, and index
// 7 cites an engineering choice. With no file, no row carries a user value. Reading the rules must
// not create the file.
TEST_F(InstalledRules, DefaultsComeFromTheReferenceDatabaseWithTheirSources) {
  const std::vector<rInstalledRuleRow> rows = InstalledRuleRows(*db_, file_);
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[1].name, "GainHigh");
  EXPECT_EQ(rows[1].defaultValue, 3.0);
  EXPECT_NE(rows[1].source.find("Monsen"), std::string::npos) << rows[1].source;
  EXPECT_EQ(rows[6].kind, "warning");
  EXPECT_NE(rows[7].source.find("our own engineering choice"), std::string::npos);
  for (const rInstalledRuleRow& row : rows) EXPECT_FALSE(row.userValue) << row.name;
  const rInstalledRules rules = InstalledRulesFrom(*db_, file_);
  EXPECT_EQ(rules.travelAtMaxFlowMax, 80);
  EXPECT_FALSE(fs::exists(file_)) << "reading writes nothing";
}

// Names match regardless of case, and the canonical spelling is returned: "travelatmaxflowmax"
// gives "TravelAtMaxFlowMax". Only the two rules that were set change. Value() yields the user's
// 2.5 while defaultValue keeps 3.0.
TEST_F(InstalledRules, AUserLimitHoldsOverTheDefaultUntilReset) {
  EXPECT_EQ(SetInstalledRule(*db_, file_, "travelatmaxflowmax", 75), "TravelAtMaxFlowMax");
  EXPECT_EQ(SetInstalledRule(*db_, file_, "GainHigh", 2.5), "GainHigh");
  rInstalledRules rules = InstalledRulesFrom(*db_, file_);
  EXPECT_EQ(rules.travelAtMaxFlowMax, 75);
  EXPECT_EQ(rules.gainHigh, 2.5);
  EXPECT_EQ(rules.gainLow, 0.5) << "the others stay at their defaults";
  const std::vector<rInstalledRuleRow> rows = InstalledRuleRows(*db_, file_);
  EXPECT_EQ(rows[1].Value(), 2.5);
  EXPECT_EQ(rows[1].defaultValue, 3.0);
  EXPECT_TRUE(rows[1].userValue);
  EXPECT_FALSE(rows[0].userValue);

  // Resetting one name drops only that override, so TravelAtMaxFlowMax stays at 75. An empty name
  // drops them all and deletes the file, and the default of 80 returns.
  ResetInstalledRules(*db_, file_, "GainHigh");
  rules = InstalledRulesFrom(*db_, file_);
  EXPECT_EQ(rules.gainHigh, 3.0);
  EXPECT_EQ(rules.travelAtMaxFlowMax, 75);
  ResetInstalledRules(*db_, file_, "");
  EXPECT_FALSE(fs::exists(file_));
  EXPECT_EQ(InstalledRulesFrom(*db_, file_).travelAtMaxFlowMax, 80);
}

// GainLow 0.8 is set first so that the cases have a user file to contradict. Each refused set must
// leave that file byte for byte as it was.
TEST_F(InstalledRules, ContradictingOrUnknownRulesAreRefusedAndTheFileKept) {
  SetInstalledRule(*db_, file_, "GainLow", 0.8);
  const std::string kept = ReadText(file_);
  struct Case {
    const char* name;
    double value;
    const char* message;
  };
  // Messages are matched by substring, so only a part of each needs to appear. GainPreferred 0.6
  // fails because it is below the user's GainLow of 0.8. TravelAtMinFlowMin 85 fails because it is
  // above the default TravelAtMaxFlowMax of 80.
  const Case cases[] = {
      {"GainHigh", 0.7, "the low gain limit GainLow (0.8) must be below GainHigh (0.7)"},
      {"GainPreferred", 0.6, "the preferred gain GainPreferred (0.6) must lie from GainLow to GainHigh"},
      {"TravelAtMinFlowMin", 85, "TravelAtMinFlowMin (85 %) must be below TravelAtMaxFlowMax (80 %)"},
      {"TravelAtMaxFlowMax", 120, "the travel TravelAtMaxFlowMax must lie from 0 to 100 %"},
      {"AuthorityMin", -0.1, "the authority AuthorityMin must lie from 0 to 1"},
      {"PositionerResolution", 0, "PositionerResolution must be above 0"},
      {"GainRatioMax", 0.5, "GainRatioMax must be at least 1"},
      {"GainHigh", NAN, "The value of GainHigh must be a number."},
      {"Travel", 50, "There is no installed-gain rule \"Travel\"; the rules are GainLow, GainHigh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      SetInstalledRule(*db_, file_, c.name, c.value);
      ADD_FAILURE() << "accepted";
    } catch (const xError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
    // Checked after every case, including the unknown name "Travel", which touches no rule.
    EXPECT_EQ(ReadText(file_), kept);
  }
  // A narrower band: the preferred gain first, then the high limit below
  // the default preferred 1. Resetting the preferred gain would now put it
  // outside the band, so it is refused and the file kept.
  SetInstalledRule(*db_, file_, "GainPreferred", 0.85);
  // With GainPreferred 0.85 and GainHigh 0.9, resetting GainPreferred would bring back its default
  // of 1, which is above 0.9. So that reset must be refused.
  SetInstalledRule(*db_, file_, "GainHigh", 0.9);
  const std::string narrow = ReadText(file_);
  EXPECT_THROW(ResetInstalledRules(*db_, file_, "GainPreferred"), xError);
  // A reset naming a rule that does not exist is refused as well, and neither refusal rewrites the
  // file.
  EXPECT_THROW(ResetInstalledRules(*db_, file_, "Gainlow2"), xError);
  EXPECT_EQ(ReadText(file_), narrow);
}

// Each case writes a broken file, expects reading to fail with the given text, then resets. The
// "not XML" case has an empty message, which any error text contains.
TEST_F(InstalledRules, AFileThatCannotBeReadIsNamedAndResetMendsIt) {
  struct Case {
    const char* name;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"not XML", "<installedrules><rule", ""},
      {"another file", "<pricelist/>", "Not an installed-gain rules file"},
      {"unknown rule", "<installedrules><rule name=\"Speed\" value=\"1\"/></installedrules>",
       "There is no installed-gain rule \"Speed\""},
      {"not a number", "<installedrules><rule name=\"GainHigh\" value=\"high\"/></installedrules>",
       "the rule GainHigh holds \"high\", not a number."},
      {"contradiction",
       "<installedrules><rule name=\"GainLow\" value=\"4\"/></installedrules>",
       "the low gain limit GainLow (4) must be below GainHigh (3). Set the rule again or reset it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The temporary stream truncates the file, writes the text and is closed at the end of this
    // statement, before the file is read back.
    std::ofstream(file_) << c.text;
    try {
      InstalledRulesFrom(*db_, file_);
      ADD_FAILURE() << "read";
    } catch (const xError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
      // The contradiction's message instead tells the user to set the rule again or reset it, so
      // the path is checked only for the other cases.
      if (std::string(c.name) != "contradiction") {
        EXPECT_NE(std::string(error.what()).find(file_.string()), std::string::npos) << error.what();
      }
    }
    // Resetting everything removes the broken file. This shows that reset works even when the file
    // cannot be read, and the default GainHigh of 3 is back.
    ResetInstalledRules(*db_, file_, "");
    EXPECT_EQ(InstalledRulesFrom(*db_, file_).gainHigh, 3.0);
  }
}

/// `dorvik installed rules` with its own data folder, and a reference
/// database of its own when this computer is to be an engineering user's.
class InstalledRulesCommand : public testing::Test {
 protected:
  // Points XDG_DATA_HOME at the test's folder, with the third argument overwriting any existing
  // value. This happens before the rules file path is taken from UserDataFolder.
  void SetUp() override {
    SetProgramFolder(DORVIK_BIN_DIR);
    ::setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
    file_ = InstalledRulesFile(UserDataFolder());
  }
  // BecomeEngineeringUser moves the program folder into this test's temporary folder. Restoring it
  // keeps later tests on the build's own database.
  void TearDown() override { SetProgramFolder(DORVIK_BIN_DIR); }
  /// The build's reference database copied, with this computer registered.
  void BecomeEngineeringUser() {
    const fs::path program = folder_ / "program";
    fs::create_directories(program);
    // Registering the computer alters a private copy, so the build's database is left unchanged.
    fs::copy_file(fs::path(DORVIK_BIN_DIR) / "dorvik.db", program / "dorvik.db");
    // copy_file carries over the source's permissions, so write permission is added before SQLite
    // opens the copy for the insert.
    fs::permissions(program / "dorvik.db", fs::perms::owner_write, fs::perm_options::add);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((program / "dorvik.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    // The length of -1 makes SQLite read the statement up to its terminating nul.
    ASSERT_EQ(sqlite3_prepare_v2(db, "insert into EngUsers (computer) values (?);", -1, &insert,
                                 nullptr),
              SQLITE_OK);
    const std::string computer = ComputerName();
    // SQLITE_TRANSIENT makes SQLite take its own copy of the name, so the local string may go out
    // of scope.
    sqlite3_bind_text(insert, 1, computer.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_finalize(insert);
    sqlite3_close(db);
    // From here on, the CLI runs see the copied database, which lists this computer as an
    // engineering user.
    SetProgramFolder(program);
  }
  xTempFolder folder_;
  fs::path file_;
};

// rules[5] is TravelAtMinFlowMin, whose default is 20. A fresh data folder leaves every rule not
// overridden.
TEST_F(InstalledRulesCommand, ShowsEachRuleWithItsSource) {
  const CliRun run = RunCli({"installed", "rules", "show"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("GainHigh = 3 (limit: "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  default, from J. Monsen"), std::string::npos) << run.out;
  const CliRun listed = RunCli({"installed", "rules", "show", "--json"});
  ASSERT_EQ(listed.status, 0) << listed.err;
  const json rules = json::parse(listed.out);
  ASSERT_EQ(rules.size(), 8u);
  EXPECT_EQ(rules[5]["name"], "TravelAtMinFlowMin");
  EXPECT_EQ(rules[5]["value"], 20);
  EXPECT_EQ(rules[5]["overridden"], false);
}

// Without registration, both set and reset exit with status 2, write nothing to standard output
// and create no rules file.
TEST_F(InstalledRulesCommand, OnlyAnEngineeringUserChangesThem) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"installed", "rules", "set", "GainHigh", "2.5"},
        {"installed", "rules", "reset"}}) {
    SCOPED_TRACE(args[2]);
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Only an engineering user may change the installed-gain rules: this "
                           "computer (" + ComputerName() + ") is not registered"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(file_));
  }
}

// A lowercase name is accepted on the command line, and the reply names the canonical GainHigh and
// the file that keeps it.
TEST_F(InstalledRulesCommand, AnEngineeringUsersLimitIsShownAsSetOverTheDefault) {
  BecomeEngineeringUser();
  const CliRun set = RunCli({"installed", "rules", "set", "gainhigh", "2.5"});
  ASSERT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(set.out, "GainHigh = 2.5 is kept in " + file_.string() + ".\n");
  const CliRun show = RunCli({"installed", "rules", "show"});
  EXPECT_NE(show.out.find("GainHigh = 2.5 (limit: "), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("  set by an engineering user in " + file_.string() +
                          "; default 3 from J. Monsen"),
            std::string::npos)
      << show.out;
  // Each refusal exits with status 2. The value 0.1 is refused because it lies below the default
  // GainLow of 0.5, and an unknown subcommand prints the usage.
  for (const auto& [args, message] :
       {std::pair{std::vector<std::string>{"installed", "rules", "set", "GainHigh", "lots"},
                  "The value of GainHigh must be a number: lots"},
        {{"installed", "rules", "set", "GainHigh", "0.1"}, "must be below GainHigh (0.1)"},
        {{"installed", "rules", "drop"}, "Usage: dorvik installed rules show"}}) {
    SCOPED_TRACE(args.back());
    const CliRun refused = RunCli(args);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find(message), std::string::npos) << refused.err;
  }
  // Resetting the single rule brings GainHigh back to 3 in the next show.
  const CliRun reset = RunCli({"installed", "rules", "reset", "GainHigh"});
  ASSERT_EQ(reset.status, 0) << reset.err;
  EXPECT_EQ(reset.out, "GainHigh is back to the reference default.\n");
  EXPECT_NE(RunCli({"installed", "rules", "show"}).out.find("GainHigh = 3 ("), std::string::npos);
}

}  // namespace
