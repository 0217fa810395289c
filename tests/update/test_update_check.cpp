#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <map>
#include <pugixml.hpp>

#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "UpdateKeys.h"
#include "platform/uErrors.h"
#include "quotes/uInstallationSettings.h"
#include "update/uUpdateCheck.h"
#include "update/uUpdateSignature.h"

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- versions

struct VersionCase {
  // The naming lambda of the instantiation uses this as the test's name.
  const char* name;
  const char* installed;
  const char* published;
  // Expected result of IsNewerVersion with the installed version first and the published one
  // second.
  bool newer;
};

class VersionOrder : public testing::TestWithParam<VersionCase> {};

TEST_P(VersionOrder, ComparesFourWholeNumbersInTurn) {
  const VersionCase& c = GetParam();
  // Both texts are parsed before they are compared, so NextBuild expects true because the fourth
  // parts give 6 > 5 while the first three are equal.
  EXPECT_EQ(IsNewerVersion(ParseVersion(c.installed), ParseVersion(c.published)), c.newer);
}

// Parts are compared in turn, so in MinorBeyondSixteenBits the first parts, 2 < 3, decide before
// 70000 is looked at. HugeBuild shows that a part can hold 4294967295, the largest 32-bit unsigned
// value.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionOrder,
    testing::Values(VersionCase{"NextBuild", "3.5.0.5", "3.5.0.6", true},
                    VersionCase{"Same", "3.5.0.5", "3.5.0.5", false},
                    VersionCase{"Older", "3.5.0.5", "3.4.9.9", false},
                    VersionCase{"NextMinor", "3.5.0.5", "3.6.0.0", true},
                    // a × 65536 + b would call this newer: 2 × 65536 + 70000 > 3 × 65536 + 5.
                    VersionCase{"MinorBeyondSixteenBits", "3.5.0.5", "2.70000.0.0", false},
                    VersionCase{"HugeBuild", "3.5.0.5", "3.5.0.4294967295", true}),
    [](const testing::TestParamInfo<VersionCase>& test) { return std::string(test.param.name); });

TEST(VersionText, MalformedVersionsGiveAConversionError) {
  // When the number of parts is wrong, the message quotes the whole text. Otherwise it quotes only
  // the first bad part: '3.a.0.5' names 'a' and '3..0.5' names the empty part. Signs, a leading
  // space and 4294967296 (2^32) are all refused.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"3.5.0", "'3.5.0' is not a valid integer value"},
      {"3.5.0.5.1", "'3.5.0.5.1' is not a valid integer value"},
      {"3.a.0.5", "'a' is not a valid integer value"},
      {"3..0.5", "'' is not a valid integer value"},
      {"", "'' is not a valid integer value"},
      {"-1.0.0.0", "'-1' is not a valid integer value"},
      {"+1.0.0.0", "'+1' is not a valid integer value"},
      {" 3.5.0.5", "' 3' is not a valid integer value"},
      {"4294967296.0.0.0", "'4294967296' is not a valid integer value"},
      {"99999999999999999999999.0.0.0", "'99999999999999999999999' is not a valid integer value"}};
  for (const auto& [text, message] : cases) {
    try {
      ParseVersion(text);
      // Reached only when ParseVersion returns instead of throwing.
      ADD_FAILURE() << text << " was accepted";
    } catch (const xError& error) {
      EXPECT_EQ(error.what(), message) << text;
    }
  }
  // VersionText turns a parsed version back into the same dotted text.
  EXPECT_EQ(VersionText(ParseVersion("3.5.0.5")), "3.5.0.5");
}

// ------------------------------------------------------------- addresses

TEST(UpdateAddress, HttpsEverywhereAndPlainHttpOnlyToThisMachine) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://updates.example.com/dorvik/version.xml", true},
      {"https://updates.example.com:8443/v.xml", true},
      {"http://127.0.0.1/v.xml", true},
      {"http://127.0.0.1:8080/v.xml", true},
      {"http://updates.example.com/v.xml", false},
      {"http://127.0.0.1.example.com/v.xml", false},
      {"http://127.0.0.1:80@evil.example.com/v.xml", false},
      {"https://user@evil.example.com/v.xml", false},
      {"http://127.0.0.1:99999999/v.xml", false},
      {"ftp://127.0.0.1/v.xml", false},
      {"file:///etc/passwd", false},
      {"https://", false},
      {"https://example.com/a b", false},
      {"", false}};
  for (const auto& [address, allowed] : cases)
    EXPECT_EQ(IsAllowedUpdateAddress(address), allowed) << address;
}

// ------------------------------------------------------------- signatures

TEST(UpdateSignature, AcceptsOnlyThePublishersSignatureOfTheExactMessage) {
  // Two independent key pairs; only the key that signed may verify.
  xTestPublisher publisher, stranger;
  // The message is the version, the hex hash and the size, each followed by a newline, so a change
  // in any field changes the signed bytes.
  const std::string message = SignedUpdateMessage("3.5.0.6", std::string(64, 'a'), 1234);
  EXPECT_EQ(message, "3.5.0.6\n" + std::string(64, 'a') + "\n1234\n");
  const std::string signature = publisher.Sign(message);
  EXPECT_TRUE(VerifyEd25519(publisher.PublicKeyPem(), message, signature));
  EXPECT_FALSE(VerifyEd25519(stranger.PublicKeyPem(), message, signature));
  // Same key and same signature, but size 1235 instead of 1234, must fail.
  EXPECT_FALSE(VerifyEd25519(publisher.PublicKeyPem(),
                             SignedUpdateMessage("3.5.0.6", std::string(64, 'a'), 1235), signature));
  // Undecodable or empty signatures and a key text that is not PEM give false rather than an
  // exception.
  EXPECT_FALSE(VerifyEd25519(publisher.PublicKeyPem(), message, "not base64!"));
  EXPECT_FALSE(VerifyEd25519(publisher.PublicKeyPem(), message, ""));
  EXPECT_FALSE(VerifyEd25519("not a key", message, signature));
}

TEST(UpdateSignature, Base64DecodesPaddingAndRejectsOtherText) {
  std::string bytes;
  // Four characters decode to three bytes; one '=' drops one byte (TWE= gives two), and two drop
  // two.
  ASSERT_TRUE(DecodeBase64("TWFu", bytes));
  EXPECT_EQ(bytes, "Man");
  ASSERT_TRUE(DecodeBase64("TWE=", bytes));
  EXPECT_EQ(bytes, "Ma");
  ASSERT_TRUE(DecodeBase64("TQ==", bytes));
  EXPECT_EQ(bytes, "M");
  // Padding must complete a group of four, may stand only at the end, and nothing may follow it.
  EXPECT_FALSE(DecodeBase64("TQ=", bytes));
  EXPECT_FALSE(DecodeBase64("T=Q=", bytes));
  EXPECT_FALSE(DecodeBase64("TQ==TWFu", bytes));
}

TEST(UpdateSignature, FileSha256MatchesThePublishedTestVector) {
  xTempFolder folder;
  WriteFileText(folder / "abc", "abc");
  // FileSha256 returns the hash as 64 lowercase hex characters.
  EXPECT_EQ(FileSha256(folder / "abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// ---------------------------------------------------------- the check run

/// The network as a table of addresses; a download may be cut short.
class xFakeTransport : public xUpdateTransport {
 public:
  // Fetch answers from Documents and Download from Files, both keyed by the full address.
  std::map<std::string, std::string> Documents;
  std::map<std::string, std::string> Files;
  // npos writes the whole file; a smaller count writes only that many leading bytes.
  std::size_t CutDownloadAt = std::string::npos;
  // When this is non-empty, Download still writes the file, possibly cut short, and then fails
  // with this reason, as a transfer stopped partway does.
  std::string DownloadFailure;
  // Every address passed to Download, in order, so a test can show that nothing was downloaded.
  std::vector<std::string> Downloads;
  // Every address passed to Fetch, in order.
  std::vector<std::string> Fetched;

  bool Fetch(const std::string& address, std::size_t limit, std::string& body,
             std::string& reason) override {
    Fetched.push_back(address);
    const auto found = Documents.find(address);
    // A missing address and a body over the caller's limit fail alike, with the same reason.
    if (found == Documents.end() || found->second.size() > limit) {
      reason = "not found";
      return false;
    }
    body = found->second;
    return true;
  }
  bool Download(const std::string& address, const fs::path& file, std::uint64_t limit,
                std::string& reason) override {
    Downloads.push_back(address);
    const auto found = Files.find(address);
    if (found == Files.end()) {
      reason = "not found";
      return false;
    }
    // Writes at most the smaller of CutDownloadAt and the caller's limit, so a limit below the
    // file's size also shortens the file.
    WriteFileText(file, found->second.substr(0, std::min<std::size_t>(CutDownloadAt, limit)));
    if (!DownloadFailure.empty()) {
      reason = DownloadFailure;
      return false;
    }
    return true;
  }
};

class xFakeHost : public xUpdateHost {
 public:
  std::vector<std::string> LogLines;
  // Gives the scripted answers to the check's dialogs and records each box shown.
  xScriptedDialogs Script;
  std::vector<std::pair<fs::path, std::vector<std::string>>> Started;
  // Content of the last started program, read at the moment of the start so it can be compared
  // with what was published.
  std::string StartedContent;

  void Log(const std::string& line) override { LogLines.push_back(line); }
  xUserDialogs& Dialogs() override { return Script; }
  bool Start(const fs::path& program, const std::vector<std::string>& arguments) override {
    Started.emplace_back(program, arguments);
    StartedContent = ReadFileText(program);
    // Every start is reported as successful.
    return true;
  }
};

class UpdateCheck : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(program_);
    fs::create_directories(tmp_);
    // Sends the check's temporary files into tmp_, which NothingLeftInTemp inspects; the final 1
    // replaces any TMPDIR already set.
    setenv("TMPDIR", tmp_.c_str(), 1);
    fs::copy_file(fs::path(DORVIK_BIN_DIR) / "dorvik3", program_ / "dorvik3");
    WriteFileText(program_ / "updatekey.pem", publisher_.PublicKeyPem());
    WriteSettings("https://updates.example.com/version.xml");
    Publish("3.5.0.6", installer_);
  }
  void TearDown() override { unsetenv("TMPDIR"); }

  // Rewrites the whole settings file with network lan, the given update address and next check day
  // 1; an empty address leaves the internet element empty.
  void WriteSettings(const std::string& internet) {
    WriteFileText(program_ / "updatesettings.xml",
              "<settings><network>lan</network><internet>" + internet +
                  "</internet><date>1</date></settings>");
  }

  /// Publishes a version whose installer is `content`, signed by the publisher.
  void Publish(const std::string& version, const std::string& content,
               const std::string& file = "https://updates.example.com/dorvik-3.5.0.6.sh") {
    WriteFileText(folder_ / "published", content);
    // Hash and size come from the same content that is served, so the default publication is
    // consistent and each failure test breaks just one part of it.
    const std::string sha = FileSha256(folder_ / "published");
    const std::string signature =
        publisher_.Sign(SignedUpdateMessage(version, sha, content.size()));
    // Only this one address holds a version document, which is the one SetUp writes into the
    // settings.
    transport_.Documents["https://updates.example.com/version.xml"] =
        "<update><version>" + version + "</version><file>" + file + "</file><sha256>" + sha +
        "</sha256><size>" + std::to_string(content.size()) + "</size><signature>" + signature +
        "</signature></update>";
    transport_.Files[file] = content;
  }

  xUpdateOutcome Run(bool background = false) {
    // Yes is queued before every run so that the install confirmation is accepted.
    host_.Script.Answer(xDialogButton::Yes);
    // The third field is passed as today's day number, 45000; the tests expect the next check to
    // be saved as 45007.
    return RunUpdateCheck({program_, background, 45000}, transport_, host_);
  }

  bool NothingLeftInTemp() const { return fs::is_empty(tmp_); }
  /// The first box shown since the last call, or "" when none was.
  std::string FirstShown() {
    // Take returns the boxes shown since the previous Take.
    const std::vector<std::string> shown = host_.Script.Take();
    return shown.empty() ? "" : shown.front();
  }

  // Declared first because program_ and tmp_ are built from it, and members are set up in
  // declaration order.
  xTempFolder folder_;
  fs::path program_ = folder_ / "program";
  fs::path tmp_ = folder_ / "tmp";
  xTestPublisher publisher_;
  std::string installer_ = "#!/bin/sh\necho installed\n";
  xFakeTransport transport_;
  xFakeHost host_;
};

TEST_F(UpdateCheck, ASignedNewerVersionStartsItsVerifiedInstallerOnce) {
  EXPECT_EQ(Run(), xUpdateOutcome::InstallerStarted);
  ASSERT_EQ(host_.Started.size(), 1u);
  const auto& [program, arguments] = host_.Started.front();
  ASSERT_FALSE(arguments.empty());
  // The installer's name is not taken from the download address, which ends in dorvik-3.5.0.6.sh,
  // and it lies in a subfolder of tmp_.
  EXPECT_EQ(program.filename(), "dorvik-installer.sh");
  EXPECT_EQ(program.parent_path().parent_path(), tmp_);
  EXPECT_EQ(host_.StartedContent, installer_);
  // The first argument installs into the program folder the check ran for.
  EXPECT_EQ(arguments.front(), "--prefix=" + program_.string());
  EXPECT_EQ(host_.Script.Log(),
            (std::vector<std::string>{"Confirmation: A new version of Dorvik is available.  "
                                      "Would you like to install it now?"}));
  EXPECT_EQ(host_.LogLines,
            (std::vector<std::string>{
                "Trying to connect to internet ...",
                "Downloading File: https://updates.example.com/dorvik-3.5.0.6.sh",
                "The installer was started."}));
}

TEST_F(UpdateCheck, TheNextCheckIsDueAWeekAfterTheRunAndOtherSettingsStay) {
  Run();
  pugi::xml_document settings;
  ASSERT_TRUE(settings.load_file((program_ / "updatesettings.xml").c_str()));
  // 45000 passed as today, plus seven days, gives 45007.
  EXPECT_EQ(settings.child("settings").child("date").text().as_int(), 45007);
  // The network element written by SetUp is still there after the date is saved.
  EXPECT_STREQ(settings.child("settings").child("network").text().as_string(), "lan");
}

TEST_F(UpdateCheck, AReadOnlySettingsFileDoesNotStopTheCheck) {
  const fs::path file = program_ / "updatesettings.xml";
  const std::string before = ReadFileText(file);
  // Removes every write permission so that saving the next check date fails.
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(Run(), xUpdateOutcome::InstallerStarted);
  // Write permission returns before the file is read and the folder is removed.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadFileText(file), before);
  ASSERT_FALSE(host_.LogLines.empty());
  // The warning is the first log line, ahead of the connection message, so the date is saved
  // before anything is fetched.
  EXPECT_NE(host_.LogLines.front().find(
                "The date of the next automatic check could not be saved; the check goes on."),
            std::string::npos)
      << host_.LogLines.front();
  EXPECT_EQ(host_.LogLines.at(1), "Trying to connect to internet ...");
  EXPECT_EQ(host_.Started.size(), 1u);
}

TEST_F(UpdateCheck, SavingTheDateKeepsTheFilesComments) {
  const fs::path file = program_ / "updatesettings.xml";
  WriteFileText(file,
                "<?xml version=\"1.0\"?>\n<!-- set up by the site's IT desk -->\n<settings>"
                "<!-- the company mirror --><internet>https://updates.example.com/version.xml"
                "</internet><date>1</date></settings>");
  // The second run rewrites a file the first run already rewrote, and both save day 45007, so
  // comments survive repeated saves.
  Run();
  Run();
  const std::string after = ReadFileText(file);
  EXPECT_NE(after.find("<!-- set up by the site's IT desk -->"), std::string::npos) << after;
  EXPECT_NE(after.find("<!-- the company mirror -->"), std::string::npos) << after;
  EXPECT_NE(after.find("<date>45007</date>"), std::string::npos) << after;
}

struct rTimeoutCase {
  const char* name;
  const char* setting;  ///< the `timeout` element's text; nullptr: no element
  // Expected TimeoutSeconds once the setting is parsed and held within bounds.
  std::int64_t seconds;
  std::string problem;  ///< "" when the setting is used as written
};

// The setting is quoted as written, with the bound that was used in its place.
std::string Outside(const std::string& setting, int used) {
  return "The timeout in updatesettings.xml, " + setting +
         " s, is outside 1 s to 3600 s (one hour); " + std::to_string(used) + " s is used.";
}
// Texts that are not whole numbers fall back to the default of 30 s.
std::string NotANumber(const std::string& setting) {
  return "The timeout in updatesettings.xml, \"" + setting +
         "\", is not a whole number of seconds; 30 s is used.";
}

class TimeoutSetting : public testing::TestWithParam<rTimeoutCase> {};

// The timeout used to go to milliseconds in an int: 2 147 484 s became
// negative and 4 294 968 s (4 294 968 000 ms, 2^32 + 704 ms) a 0.7 s timeout.
TEST_P(TimeoutSetting, IsHeldWithinASecondAndAnHourAndSaysWhenItIsNot) {
  const rTimeoutCase& c = GetParam();
  xTempFolder folder;
  const fs::path file = folder / "updatesettings.xml";
  // A null setting leaves the element out, while an empty one writes an empty timeout element.
  WriteFileText(file, std::string("<settings>") +
                          (c.setting ? std::string("<timeout>") + c.setting + "</timeout>" : "") +
                          "</settings>");
  const xInstallationSettings settings = LoadInstallationSettings(file);
  EXPECT_EQ(settings.TimeoutSeconds, c.seconds);
  EXPECT_EQ(settings.TimeoutProblem, c.problem);
}

INSTANTIATE_TEST_SUITE_P(
    Values, TimeoutSetting,
    testing::Values(
        rTimeoutCase{"NotSet", nullptr, 30, ""}, rTimeoutCase{"Empty", "", 30, ""},
        rTimeoutCase{"OneSecond", "1", 1, ""}, rTimeoutCase{"Usual", " 45 ", 45, ""},
        rTimeoutCase{"OneHour", "3600", 3600, ""},
        rTimeoutCase{"JustOverAnHour", "3601", 3600, Outside("3601", 3600)},
        rTimeoutCase{"NegativeInMilliseconds", "2147484", 3600, Outside("2147484", 3600)},
        rTimeoutCase{"WrapsToAFraction", "4294968", 3600, Outside("4294968", 3600)},
        rTimeoutCase{"BeyondSixtyFourBits", "99999999999999999999999", 3600,
                     Outside("99999999999999999999999", 3600)},
        rTimeoutCase{"Zero", "0", 1, Outside("0", 1)},
        rTimeoutCase{"Negative", "-5", 1, Outside("-5", 1)},
        rTimeoutCase{"Words", "half a minute", 30, NotANumber("half a minute")},
        rTimeoutCase{"Fraction", "2.5", 30, NotANumber("2.5")}),
    [](const testing::TestParamInfo<rTimeoutCase>& param) { return std::string(param.param.name); });

TEST_F(UpdateCheck, ATimeoutOutsideItsBoundsIsLoggedAndTheCheckGoesOn) {
  WriteFileText(program_ / "updatesettings.xml",
                "<settings><internet>https://updates.example.com/version.xml</internet>"
                "<timeout>4294968</timeout></settings>");
  // A timeout out of bounds does not stop the check; it is the first log line and the installer
  // still starts.
  EXPECT_EQ(Run(), xUpdateOutcome::InstallerStarted);
  ASSERT_FALSE(host_.LogLines.empty());
  EXPECT_EQ(host_.LogLines.front(), Outside("4294968", 3600));
}

TEST_F(UpdateCheck, NothingNewIsSaidInteractivelyAndNotInTheBackground) {
  // Publishing the installed version again makes nothing newer.
  Publish("3.5.0.5", installer_);
  EXPECT_EQ(Run(false), xUpdateOutcome::NothingNew);
  EXPECT_EQ(host_.Script.Take(),
            (std::vector<std::string>{"Information: There is no new version of Dorvik available"}));
  // In the background the same result shows no box and downloads nothing.
  EXPECT_EQ(Run(true), xUpdateOutcome::NothingNew);
  EXPECT_TRUE(host_.Script.Log().empty());
  EXPECT_TRUE(transport_.Downloads.empty());
}

// The Debian package installs the marker; the package manager updates such a
// copy, so a newer signed version is neither fetched nor installed, and the
// settings file (owned by the system) is not written.
TEST_F(UpdateCheck, APackageManagedCopyPointsToThePackageManagerAndFetchesNothing) {
  // The marker file in the program folder is enough to send the check to the package-manager
  // message.
  WriteFileText(program_ / "package-managed", "installed by the package manager\n");
  const std::string settingsBefore = ReadFileText(program_ / "updatesettings.xml");
  EXPECT_EQ(Run(false), xUpdateOutcome::NothingNew);
  EXPECT_EQ(host_.Script.Take(),
            (std::vector<std::string>{std::string("Information: ") + kUpdateByPackageManager}));
  EXPECT_EQ(Run(true), xUpdateOutcome::NothingNew);
  EXPECT_TRUE(host_.Script.Log().empty());
  // Not even the version document is fetched.
  EXPECT_TRUE(transport_.Fetched.empty());
  EXPECT_TRUE(transport_.Downloads.empty());
  EXPECT_TRUE(host_.Started.empty());
  // The settings file is left byte for byte as it was.
  EXPECT_EQ(ReadFileText(program_ / "updatesettings.xml"), settingsBefore);
}

TEST_F(UpdateCheck, AnsweringNoDownloadsNothing) {
  // No is queued directly, since Run would queue Yes.
  host_.Script.Answer(xDialogButton::No);
  // A refused confirmation counts as NothingNew rather than as a failure.
  EXPECT_EQ(RunUpdateCheck({program_, false, 45000}, transport_, host_), xUpdateOutcome::NothingNew);
  EXPECT_TRUE(transport_.Downloads.empty());
  EXPECT_TRUE(host_.Started.empty());
}

}  // namespace

// Each failure starts nothing, leaves nothing in the temporary folder and
// says why in the log.
class UpdateFailures : public UpdateCheck, public testing::WithParamInterface<int> {};

namespace {

// name picks the setup branch of the test, and logged is the expected last log line.
struct xFailure {
  const char* name;
  const char* logged;
};

const xFailure kFailures[] = {
    {"SignatureOfAnotherKey", "The version document does not carry a valid signature of the publisher."},
    {"SizeDiffersFromSigned", "The downloaded installer does not have the signed size. Nothing was installed."},
    {"HashDiffersFromSigned", "The downloaded installer does not match the signed SHA-256 hash. Nothing was installed."},
    {"DownloadCancelled", "The download was cancelled. Nothing was installed."},
    {"PublisherKeyMissing", "The publisher's key updatekey.pem is not in the program folder, so no update can be installed."},
    {"PlainHttpInstaller", "The installer address is not an https address. Nothing was installed."},
    {"VersionDocumentMissing", "Error connecting to Internet."},
    {"NoUpdateAddress", "No update address is set in updatesettings.xml."},
};

}  // namespace

TEST_P(UpdateFailures, StartsNothingAndLeavesNoFile) {
  const xFailure& failure = kFailures[GetParam()];
  const std::string name = failure.name;
  // Each branch breaks exactly one part of the default setup, which would otherwise succeed.
  if (name == "SignatureOfAnotherKey") {
    xTestPublisher stranger;
    // A different key in the program folder means the published signature no longer verifies.
    WriteFileText(program_ / "updatekey.pem", stranger.PublicKeyPem());
  } else if (name == "SizeDiffersFromSigned") {
    // The installer text is 25 bytes, so 22 are served against the signed size of 25.
    transport_.CutDownloadAt = installer_.size() - 3;
  } else if (name == "HashDiffersFromSigned") {
    // Files holds only the default installer, and changing its third byte keeps the size but
    // changes the hash.
    transport_.Files.begin()->second[2] = 'X';
  } else if (name == "DownloadCancelled") {
    // Four bytes reach the disk before the download reports its failure, so that partial file must
    // be removed too.
    transport_.CutDownloadAt = 4;
    transport_.DownloadFailure = "The download was cancelled.";
  } else if (name == "PublisherKeyMissing") {
    fs::remove(program_ / "updatekey.pem");
  } else if (name == "PlainHttpInstaller") {
    // Republished with a plain http address and a valid signature, so only the scheme stops it.
    Publish("3.5.0.6", installer_, "http://updates.example.com/dorvik.sh");
  } else if (name == "VersionDocumentMissing") {
    // Every Fetch now fails, including the one for the version document.
    transport_.Documents.clear();
  } else if (name == "NoUpdateAddress") {
    WriteSettings("");
  }
  EXPECT_EQ(Run(), xUpdateOutcome::Failed);
  EXPECT_TRUE(host_.Started.empty());
  EXPECT_TRUE(NothingLeftInTemp());
  ASSERT_FALSE(host_.LogLines.empty());
  EXPECT_EQ(host_.LogLines.back(), failure.logged);
}

// One case for each table entry, named after its name field.
INSTANTIATE_TEST_SUITE_P(Cases, UpdateFailures, testing::Range(0, static_cast<int>(std::size(kFailures))),
                         [](const testing::TestParamInfo<int>& test) {
                           return std::string(kFailures[test.param].name);
                         });

TEST_F(UpdateCheck, UnusableSettingsOrVersionTextsStopWithTheErrorShown) {
  // Three stages in one fixture; FirstShown clears the boxes between them so that each stage sees
  // only its own error.
  fs::remove(program_ / "updatesettings.xml");
  EXPECT_EQ(Run(), xUpdateOutcome::Stopped);
  EXPECT_EQ(FirstShown(),
            "Error: The settings file " + (program_ / "updatesettings.xml").string() +
                " was not found.");

  // An unclosed element, where the message ends with pugixml's own description of the error.
  WriteFileText(program_ / "updatesettings.xml", "<settings><internet>");
  EXPECT_EQ(Run(), xUpdateOutcome::Stopped);
  EXPECT_EQ(FirstShown(),
            "Error: The settings file " + (program_ / "updatesettings.xml").string() +
                " is not a valid XML document: Start-end tags mismatch.");

  WriteSettings("https://updates.example.com/version.xml");
  // The publication is signed correctly but its version text does not parse, so the run is Stopped
  // with the error shown, not Failed.
  Publish("3.5.x.6", installer_);
  EXPECT_EQ(Run(), xUpdateOutcome::Stopped);
  EXPECT_EQ(FirstShown(), "Error: 'x' is not a valid integer value");
  EXPECT_TRUE(host_.Started.empty());
}
