#pragma once
// One run of the update program: note when the next automatic check is due,
// fetch the signed version document, and when a newer version is published
// and wanted, download its installer into a private folder, check it against
// the signed hash and size, and only then start it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/uUserDialogs.h"
#include "quotes/uInstallationSettings.h"
#include "update/uUpdateVersion.h"

inline constexpr const char* kUpdateKeyFile = "updatekey.pem";
inline constexpr const char* kInstalledProgram = "dorvik3";
inline constexpr const char* kInstallerName = "dorvik-installer.sh";
/// The version document is small; anything larger is not one.
inline constexpr std::size_t kVersionDocumentLimit = 64 * 1024;

/// What the version document publishes.
struct xPublishedUpdate {
  std::string Version;
  std::string File;
  std::string Sha256;
  std::uint64_t Size = 0;
  std::string Signature;
};
/// Reads the version document. Throws xError when it is not XML or lacks
/// `version` or `file`; the signed fields are checked later.
xPublishedUpdate ParseVersionDocument(const std::string& text);
/// Updates travel over https; plain http only to this machine (127.0.0.1).
bool IsAllowedUpdateAddress(const std::string& address);

/// The network, as the update program needs it.
class xUpdateTransport {
 public:
  virtual ~xUpdateTransport() = default;
  /// Fetches a document of at most `limit` bytes into memory. False with a
  /// reason on any failure.
  virtual bool Fetch(const std::string& address, std::size_t limit, std::string& body,
                     std::string& reason) = 0;
  /// Downloads at most `limit` bytes into `file` with progress and cancel.
  /// False with a reason on any failure, a cancel included.
  virtual bool Download(const std::string& address, const std::filesystem::path& file,
                        std::uint64_t limit, std::string& reason) = 0;
};

/// The window, or the unattended run: where lines are logged, questions
/// asked and the installer started.
class xUpdateHost {
 public:
  virtual ~xUpdateHost() = default;
  virtual void Log(const std::string& line) = 0;
  virtual xUserDialogs& Dialogs() = 0;
  /// Starts a program with an argument list, never through a shell.
  virtual bool Start(const std::filesystem::path& program,
                     const std::vector<std::string>& arguments) = 0;
};

struct xUpdateRun {
  std::filesystem::path ProgramFolder;
  bool Background = false;
  int Today = 0;
};

/// Failed: logged, the run ends as usual. Stopped: an error was shown in a
/// message box (settings or version texts unusable); the window stays open.
enum class xUpdateOutcome { InstallerStarted, NothingNew, Failed, Stopped };

/// One check, start to end. Failures are logged or shown, never thrown.
/// Nothing is started unless the installer matches what the publisher signed.
xUpdateOutcome RunUpdateCheck(const xUpdateRun& run, xUpdateTransport& transport,
                              xUpdateHost& host);
