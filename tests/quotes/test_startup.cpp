// Start-up: the update check and the reference data.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/uErrors.h"
#include "quotes/uInstallationSettings.h"
#include "quotes/uStartup.h"

namespace {

struct UpdateCase {
  const char* name;
  const char* settings;  // nullptr: no settings file
  bool due;
};

class UpdateCheckTest : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(UpdateCheckTest, TheUpdateRunsOnceItsDateHasCome) {
  SCOPED_TRACE(GetParam().settings ? GetParam().settings : "(no file)");
  xTempFolder temp;
  const auto file = temp / "updatesettings.xml";
  if (GetParam().settings) WriteFileText(file, GetParam().settings);
  EXPECT_EQ(UpdateCheckDue(file, 45000), GetParam().due);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, UpdateCheckTest,
    ::testing::Values(UpdateCase{"Past", "<settings><network/><date>44993</date></settings>", true},
                      UpdateCase{"Today", "<settings><date>45000</date></settings>", true},
                      UpdateCase{"Future", "<settings><date>45007</date></settings>", false},
                      UpdateCase{"NoFile", nullptr, false},
                      UpdateCase{"Malformed", "<settings><date>44000</date>", false},
                      UpdateCase{"NoDate", "<settings><network/></settings>", false},
                      UpdateCase{"NotANumber", "<settings><date>next week</date></settings>",
                                 false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(UpdateProgramTest, StartsFromTheProgramFolderWithOneArgument) {
  const xProgramLaunch background = UpdateProgramLaunch("/opt/dorvik", true);
  EXPECT_EQ(background.Program, "/opt/dorvik/DorvikAutoUpdate");
  EXPECT_EQ(background.WorkingFolder, "/opt/dorvik");
  EXPECT_EQ(background.Arguments, std::vector<std::string>{"Background"});
  EXPECT_EQ(UpdateProgramLaunch("/opt/dorvik", false).Arguments,
            std::vector<std::string>{"Forground"});
}

/// Runs the test with another working folder and restores it afterwards.
class OtherWorkingFolder {
 public:
  explicit OtherWorkingFolder(const std::filesystem::path& folder)
      : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~OtherWorkingFolder() { std::filesystem::current_path(before_); }
  OtherWorkingFolder(const OtherWorkingFolder&) = delete;
  OtherWorkingFolder& operator=(const OtherWorkingFolder&) = delete;

 private:
  std::filesystem::path before_;
};

TEST(UpdateProgramTest, TheStartUpCheckReadsTheProgramFolderWhateverTheWorkingFolder) {
  xTempFolder program, working;
  WriteFileText(program / "updatesettings.xml", "<settings><date>44993</date></settings>");
  WriteFileText(working / "updatesettings.xml", "<settings><date>99999</date></settings>");
  const OtherWorkingFolder elsewhere(working.Path());
  const auto due = DueUpdateLaunch(program.Path(), 45000);
  ASSERT_TRUE(due);
  EXPECT_EQ(due->Program, (program / "DorvikAutoUpdate").string());
  EXPECT_EQ(due->Arguments, std::vector<std::string>{"Background"});
  EXPECT_FALSE(DueUpdateLaunch(working.Path(), 45000)) << "not yet due there";
  EXPECT_FALSE(DueUpdateLaunch(working / "none", 45000)) << "no settings, no update";
}

// A copy the package manager installed is never updated by the update
// program, however overdue its settings say the check is.
TEST(UpdateProgramTest, APackageManagedCopyStartsNoUpdateCheck) {
  xTempFolder program;
  WriteFileText(program / "updatesettings.xml", "<settings><date>44993</date></settings>");
  ASSERT_TRUE(DueUpdateLaunch(program.Path(), 45000)) << "due without the marker";
  WriteFileText(program / "package-managed", "");
  EXPECT_TRUE(IsPackageManaged(program.Path()));
  EXPECT_FALSE(DueUpdateLaunch(program.Path(), 45000));
}

TEST(ReferenceDataTest, OpensTheProgramDatabase) {
  const xReferenceData data = OpenReferenceData(std::string(DORVIK_BIN_DIR) + "/dorvik.db");
  ASSERT_TRUE(data.Units.Rho);
  EXPECT_DOUBLE_EQ(data.Units.Rho->convert("kg/m³", "kg/m³", 998), 998);
}

TEST(ReferenceDataTest, AMissingOrBrokenDatabaseIsASeriousError) {
  xTempFolder temp;
  for (const auto& path : {temp / "missing.db", temp / "empty.db"}) {
    if (path.filename() == "empty.db") WriteFileText(path, "");
    try {
      OpenReferenceData(path.string());
      ADD_FAILURE() << "opened " << path;
    } catch (const xError& error) {
      EXPECT_STREQ(error.what(), "A serious error has occured.  The program cannot continue.");
    }
  }
}

}  // namespace
