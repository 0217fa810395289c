// The update program as a user's desk runs it unattended, against a web
// server on 127.0.0.1: only a complete installer that matches what the
// publisher signed is ever started, and a failure leaves no file behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <thread>

#include "TempFolder.h"
#include "UpdateKeys.h"
#include "platform/uNumberFormat.h"
#include "update/uUpdateSignature.h"

namespace fs = std::filesystem;

namespace {

// Exit code of the child, or -1 when the pipe could not be made or the child ended by a signal.
struct xRunResult {
  int Status = -1;
  std::string Output;
};

/// Runs a program with an argument list and extra environment, collecting
/// its standard output; killed after `limit`.
xRunResult RunProgram(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                      std::chrono::seconds limit = std::chrono::seconds(30)) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    // The child's standard output goes into the pipe, and both original ends are closed so that
    // only the duplicate stays open.
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // execv does not search PATH, so argv[0] must be a full path; it is both the program and its
    // first argument.
    execv(args[0], args.data());
    // Reached only when execv fails; 127 reports that the program could not be run.
    _exit(127);
  }
  // The parent closes its write end so the reader sees end of file once the child's copies are
  // closed.
  close(pipeFds[1]);
  xRunResult result;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // Reads on a separate thread, so a child that writes more than the pipe holds is not blocked
  // while the parent polls.
  std::thread reader([&] {
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) result.Output.append(buffer, n);
  });
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child is still running; it is polled every 20 ms
  // until the deadline.
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Waits until every holder of the write end has closed it.
  reader.join();
  close(pipeFds[0]);
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

/// The test web server, one for the whole suite.
class xLocalServer {
 public:
  // Starts the test server script on the served folder, with its standard output read back through
  // a pipe.
  explicit xLocalServer(const fs::path& root) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(pipeFds[1], STDOUT_FILENO);
      close(pipeFds[0]);
      close(pipeFds[1]);
      const std::string script = DORVIK_SOURCE_DIR "/tests/update/update_server.py";
      execlp("python3", "python3", script.c_str(), root.c_str(), nullptr);
      _exit(127);
    }
    close(pipeFds[1]);
    std::string line;
    char c;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n') line.push_back(c);
    close(pipeFds[0]);
    // No line leaves port 0, which SetUp reports as a server that did not start.
    port_ = line.empty() ? 0 : std::stoi(line);
  }
  // Kills and reaps the server, if one was forked.
  ~xLocalServer() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  int Port() const { return port_; }
  std::string Address(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

/// An installer that records each start, and its arguments, in a marker file.
std::string InstallerScript() {
  // Each start appends its arguments as one line to the file named by DORVIK_TEST_MARKER, so a
  // second start would add a second line.
  std::string script = "#!/bin/sh\necho \"$@\" >> \"$DORVIK_TEST_MARKER\"\nexit 0\n";
  // Padding of about 4000 lines makes the installer large enough to be a real download.
  for (int i = 0; i < 4000; ++i) script += "# padding so that half of the file is a real download\n";
  return script;
}

// Maps each regular file, at any depth, to its SHA-256, so the test can compare folders before and
// after a run.
std::map<std::string, std::string> FolderContents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) contents[entry.path().string()] = FileSha256(entry.path());
  return contents;
}

struct Scenario {
  const char* name;
  /// Where the version document sends the installer download.
  const char* installerPath;
  const char* version;
  /// What the publisher signs, when it differs from the file served.
  long sizeOffset;
  // The publisher signs the hash of the content with "#" appended.
  bool signOtherContent;
  // Signs with a newly made key whose public half is never installed.
  bool signWithOtherKey;
  // Expected exit code of the update program: 0 when the installer starts, 1 for an older version,
  // 2 for failures.
  int exitStatus;
  // Whether the marker file should show a start.
  bool started;
};

// The first segment of each installer path is a folder served by the test server, and the rest of
// the path names the file in it.
const Scenario kScenarios[] = {
    {"ValidSignedUpdate", "ok/installer.sh", "3.5.0.6", 0, false, false, 0, true},
    {"TruncatedWithLength", "truncated-length/installer.sh", "3.5.0.6", 0, false, false, 2, false},
    {"TruncatedWithoutLength", "truncated-close/installer.sh", "3.5.0.6", 0, false, false, 2, false},
    {"InstallerNotFound", "ok/absent.sh", "3.5.0.6", 0, false, false, 2, false},
    {"BadSignature", "ok/installer.sh", "3.5.0.6", 0, false, true, 2, false},
    {"WrongSize", "ok/installer.sh", "3.5.0.6", 1, false, false, 2, false},
    {"WrongHash", "ok/installer.sh", "3.5.0.6", 0, true, false, 2, false},
    {"OlderSignedVersion", "ok/installer.sh", "3.5.0.4", 0, false, false, 1, false},
    {"StalledServer", "stall/installer.sh", "3.5.0.6", 0, false, false, 2, false},
    // The original download named the file after the address, so this one
    // would have replaced the installed program itself.
    {"HostileFileName", "ok/dorvik3", "3.5.0.6", 0, false, false, 0, true},
    {"RedirectOnThisMachine", "redirect/ok/installer.sh", "3.5.0.6", 0, false, false, 0, true},
};

class UpdateProgram : public testing::TestWithParam<int> {
 protected:
  // One server and one served folder for the whole suite, held by pointer so they live from setup
  // to teardown.
  static void SetUpTestSuite() {
    served_ = new xTempFolder;
    server_ = new xLocalServer(served_->Path());
    WriteFileText(*served_ / "installer.sh", InstallerScript());
    WriteFileText(*served_ / "dorvik3", InstallerScript());
  }
  static void TearDownTestSuite() {
    delete server_;
    delete served_;
  }

  void SetUp() override {
    // Without a port, none of the scenarios can reach the server.
    ASSERT_GT(server_->Port(), 0) << "the test web server did not start";
    fs::create_directories(program_);
    fs::create_directories(tmp_);
    for (const char* name : {"DorvikAutoUpdate", "dorvik3"})
      fs::copy_file(fs::path(DORVIK_BIN_DIR) / name, program_ / name);
  }

  void Publish(const Scenario& s) {
    const std::string content = InstallerScript();
    WriteFileText(folder_ / "signed", s.signOtherContent ? content + "#" : content);
    const std::string sha = FileSha256(folder_ / "signed");
    // The offset goes through long so that it adds to the size as a signed value.
    const auto size = static_cast<std::uint64_t>(static_cast<long>(content.size()) + s.sizeOffset);
    xTestPublisher other;
    const xTestPublisher& signer = s.signWithOtherKey ? other : publisher_;
    // Each scenario gets its own version document, so cases running on the shared server do not
    // collide.
    const std::string name = std::string(s.name) + ".xml";
    WriteFileText(*served_ / name,
              "<update><version>" + std::string(s.version) + "</version><file>" +
                  server_->Address(s.installerPath) + "</file><sha256>" + sha + "</sha256><size>" +
                  std::to_string(size) + "</size><signature>" +
                  signer.Sign(SignedUpdateMessage(s.version, sha, size)) + "</signature></update>");
    WriteFileText(program_ / "updatekey.pem", publisher_.PublicKeyPem());
    // A 2-second timeout keeps StalledServer short; day 0 is the saved next check date.
    WriteFileText(program_ / "updatesettings.xml",
              "<settings><internet>" + server_->Address("ok/" + name) +
                  "</internet><timeout>2</timeout><date>0</date></settings>");
  }

  xRunResult Run() {
    // QT_QPA_PLATFORM=offscreen lets the program run without a display.
    return RunProgram({(program_ / "DorvikAutoUpdate").string(), "Background", "--unattended"},
                      {{"TMPDIR", tmp_.string()}, {"DORVIK_TEST_MARKER", marker_.string()},
                       {"QT_QPA_PLATFORM", "offscreen"}});
  }

  /// The installer is started detached; give it a moment to leave its mark.
  std::string MarkerAfterWaiting(bool expectStart) {
    // Waits up to 250 × 20 ms = 5 s when a start is expected, and 25 × 20 ms = 0.5 s to confirm
    // that none happened.
    for (int i = 0; i < (expectStart ? 250 : 25) && !fs::exists(marker_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return fs::exists(marker_) ? ReadFileText(marker_) : "";
  }

  static xTempFolder* served_;
  static xLocalServer* server_;
  xTempFolder folder_;
  fs::path program_ = folder_ / "program";
  fs::path tmp_ = folder_ / "tmp";
  fs::path marker_ = folder_ / "started.txt";
  xTestPublisher publisher_;
};

xTempFolder* UpdateProgram::served_ = nullptr;
xLocalServer* UpdateProgram::server_ = nullptr;

TEST_P(UpdateProgram, StartsOnlyAVerifiedInstallerAndLeavesNoFileOtherwise) {
  const Scenario& s = kScenarios[GetParam()];
  Publish(s);
  // Taken after Publish, so the key and settings written there count as the starting state.
  const auto before = FolderContents(program_);
  const xRunResult result = Run();
  EXPECT_EQ(result.Status, s.exitStatus) << result.Output;
  const std::string marker = MarkerAfterWaiting(s.started);
  if (s.started) {
    // Exactly these three arguments in one line: one start, with the install folder as prefix.
    EXPECT_EQ(marker, "--prefix=" + program_.string() + " --exclude-subdir --skip-license\n");
  } else {
    EXPECT_EQ(marker, "") << result.Output;
    EXPECT_TRUE(fs::is_empty(tmp_)) << result.Output;
  }
  // Nothing but the settings' next check date changes in the program folder.
  auto after = FolderContents(program_);
  // The settings file is left out on both sides, because its date is checked separately below.
  after.erase((program_ / "updatesettings.xml").string());
  auto expected = before;
  expected.erase((program_ / "updatesettings.xml").string());
  EXPECT_EQ(after, expected);
  pugi::xml_document settings;
  ASSERT_TRUE(settings.load_file((program_ / "updatesettings.xml").c_str()));
  // The date is saved as today's day number plus seven, whatever the scenario's outcome.
  EXPECT_EQ(settings.child("settings").child("date").text().as_int(), DayNumberToday() + 7);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, UpdateProgram,
                         testing::Range(0, static_cast<int>(std::size(kScenarios))),
                         [](const testing::TestParamInfo<int>& test) {
                           return std::string(kScenarios[test.param].name);
                         });

TEST(UpdateProgramSettings, AMissingSettingsFileIsAFailure) {
  xTempFolder folder;
  fs::create_directories(folder / "program");
  for (const char* name : {"DorvikAutoUpdate", "dorvik3"})
    fs::copy_file(fs::path(DORVIK_BIN_DIR) / name, folder / "program" / name);
  // Run without a settings file and without extra environment.
  const xRunResult result =
      RunProgram({(folder / "program" / "DorvikAutoUpdate").string(), "--unattended"}, {});
  // A missing settings file exits with 2, like the failures, and its message goes to standard
  // output.
  EXPECT_EQ(result.Status, 2);
  EXPECT_NE(result.Output.find("Error: The settings file "), std::string::npos) << result.Output;
  EXPECT_NE(result.Output.find("updatesettings.xml was not found."), std::string::npos);
}

}  // namespace
