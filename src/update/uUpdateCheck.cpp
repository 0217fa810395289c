#include "update/uUpdateCheck.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "platform/uErrors.h"
#include "platform/uVersionRecord.h"
#include "platform/uXmlFile.h"
#include "update/uUpdateSignature.h"

namespace fs = std::filesystem;

namespace {

std::string ChildText(const pugi::xml_node& parent, const char* name) {
  return parent.child(name).text().as_string();
}

/// A folder only this user can enter, for the download.
fs::path MakePrivateFolder() {
  const char* base = getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/dorvik-update-XXXXXX";
  if (!mkdtemp(pattern.data()))
    throw xError(std::string("Cannot create a temporary folder for the download: ") +
                 std::strerror(errno) + ".");
  return pattern;
}

struct xPrivateFolder {
  fs::path Path = MakePrivateFolder();
  bool Keep = false;
  ~xPrivateFolder() {
    std::error_code ignored;
    if (!Keep) fs::remove_all(Path, ignored);
  }
};

/// The version of the main program beside the update program.
bool ReadInstalledVersion(const fs::path& program, xVersion& version, std::string& reason) {
  const std::optional<rFileVersion> record = ReadFileVersion(program);
  if (!record) {
    reason = FormatMessage("The installed version cannot be read from %s.", program.string());
    return false;
  }
  version = {record->Major, record->Minor, record->Release, record->Build};
  return true;
}

bool IsLowerHex(const std::string& text) {
  if (text.size() != 64) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

/// Checks what the publisher signed; the reason is logged when it fails.
bool PublishedUpdateIsSigned(const fs::path& programFolder, const xPublishedUpdate& update,
                             std::string& reason) {
  std::ifstream keyFile(programFolder / kUpdateKeyFile, std::ios::binary);
  if (!keyFile) {
    reason = "The publisher's key " + std::string(kUpdateKeyFile) +
             " is not in the program folder, so no update can be installed.";
    return false;
  }
  std::stringstream key;
  key << keyFile.rdbuf();
  if (!IsLowerHex(update.Sha256) || update.Size == 0 ||
      !VerifyEd25519(key.str(), SignedUpdateMessage(update.Version, update.Sha256, update.Size),
                     update.Signature)) {
    reason = "The version document does not carry a valid signature of the publisher.";
    return false;
  }
  return true;
}

bool DownloadVerifiedInstaller(const xPublishedUpdate& update, const fs::path& installer,
                               xUpdateTransport& transport, std::string& reason) {
  if (!IsAllowedUpdateAddress(update.File)) {
    reason = "The installer address is not an https address.";
    return false;
  }
  if (!transport.Download(update.File, installer, update.Size, reason)) return false;
  std::error_code error;
  const auto size = fs::file_size(installer, error);
  if (error || size != update.Size) {
    reason = "The downloaded installer does not have the signed size.";
    return false;
  }
  if (FileSha256(installer) != update.Sha256) {
    reason = "The downloaded installer does not match the signed SHA-256 hash.";
    return false;
  }
  return true;
}

xUpdateOutcome InstallUpdate(const xUpdateRun& run, const xPublishedUpdate& update,
                             xUpdateTransport& transport, xUpdateHost& host) {
  host.Log(FormatMessage("Downloading File: %s", update.File));
  xPrivateFolder folder;
  const fs::path installer = folder.Path / kInstallerName;
  std::string reason;
  if (!DownloadVerifiedInstaller(update, installer, transport, reason)) {
    host.Log(reason + " Nothing was installed.");
    return xUpdateOutcome::Failed;
  }
  fs::permissions(installer, fs::perms::owner_read | fs::perms::owner_exec);
  // The self-extracting installer unpacks over this program folder.
  if (!host.Start(installer, {"--prefix=" + run.ProgramFolder.string(), "--exclude-subdir",
                              "--skip-license"})) {
    host.Log("The installer could not be started.");
    return xUpdateOutcome::Failed;
  }
  folder.Keep = true;
  host.Log("The installer was started.");
  return xUpdateOutcome::InstallerStarted;
}

xUpdateOutcome CheckPublishedVersion(const xUpdateRun& run, const xInstallationSettings& settings,
                                     xUpdateTransport& transport, xUpdateHost& host) {
  xVersion installed{};
  std::string reason;
  if (!ReadInstalledVersion(run.ProgramFolder / kInstalledProgram, installed, reason)) {
    host.Log(reason);
    return xUpdateOutcome::Failed;
  }
  if (settings.Internet.empty()) {
    host.Log(FormatMessage("No update address is set in %s.", kInstallationSettingsFile));
    return xUpdateOutcome::Failed;
  }
  host.Log("Trying to connect to internet ...");
  std::string document;
  if (!IsAllowedUpdateAddress(settings.Internet) ||
      !transport.Fetch(settings.Internet, kVersionDocumentLimit, document, reason)) {
    host.Log("Error connecting to Internet.");
    return xUpdateOutcome::Failed;
  }
  const xPublishedUpdate update = ParseVersionDocument(document);
  if (!IsNewerVersion(installed, ParseVersion(update.Version))) {
    if (!run.Background)
      host.Dialogs().MessageBox(xMessageKind::Information,
                                "There is no new version of Dorvik available",
                                {xDialogButton::Ok});
    return xUpdateOutcome::NothingNew;
  }
  if (!PublishedUpdateIsSigned(run.ProgramFolder, update, reason)) {
    host.Log(reason);
    return xUpdateOutcome::Failed;
  }
  if (host.Dialogs().MessageBox(
          xMessageKind::Confirmation,
          "A new version of Dorvik is available.  Would you like to install it now?",
          {xDialogButton::Yes, xDialogButton::No}) != xDialogButton::Yes)
    return xUpdateOutcome::NothingNew;
  return InstallUpdate(run, update, transport, host);
}

}  // namespace

xPublishedUpdate ParseVersionDocument(const std::string& text) {
  pugi::xml_document document;
  if (!document.load_string(text.c_str()) || !document.document_element())
    throw xError("The version document is not a valid XML document.");
  const pugi::xml_node root = document.document_element();
  xPublishedUpdate update;
  update.Version = ChildText(root, "version");
  update.File = ChildText(root, "file");
  if (update.Version.empty() || update.File.empty())
    throw xError("The version document does not name a version and its file.");
  update.Sha256 = ChildText(root, "sha256");
  update.Signature = ChildText(root, "signature");
  const std::string size = ChildText(root, "size");
  if (!size.empty() && size.find_first_not_of("0123456789") == std::string::npos &&
      size.size() <= 18)
    update.Size = std::stoull(size);
  return update;
}

bool IsAllowedUpdateAddress(const std::string& address) {
  for (char c : address)
    if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7F || c == '\\')
      return false;
  const std::size_t schemeEnd = address.find("://");
  if (schemeEnd == std::string::npos) return false;
  const std::string scheme = address.substr(0, schemeEnd);
  const std::size_t hostStart = schemeEnd + 3;
  const std::size_t hostEnd = address.find_first_of("/?#", hostStart);
  const std::string authority = address.substr(hostStart, hostEnd - hostStart);
  // A user part ("name@host") would hide the real host behind a familiar name.
  if (authority.empty() || authority.find('@') != std::string::npos) return false;
  if (scheme == "https") return true;
  if (scheme != "http") return false;
  const std::string local = "127.0.0.1";
  if (authority == local) return true;
  const std::string port = authority.substr(std::min(authority.size(), local.size() + 1));
  return authority.compare(0, local.size() + 1, local + ":") == 0 && !port.empty() &&
         port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos;
}

xUpdateOutcome RunUpdateCheck(const xUpdateRun& run, xUpdateTransport& transport,
                              xUpdateHost& host) {
  if (IsPackageManaged(run.ProgramFolder)) {
    host.Log(kUpdateByPackageManager);
    if (!run.Background)
      host.Dialogs().MessageBox(xMessageKind::Information, kUpdateByPackageManager,
                                {xDialogButton::Ok});
    return xUpdateOutcome::NothingNew;
  }
  try {
    const fs::path settingsFile = run.ProgramFolder / kInstallationSettingsFile;
    const xInstallationSettings settings = LoadInstallationSettings(settingsFile);
    if (!settings.TimeoutProblem.empty()) host.Log(settings.TimeoutProblem);
    try {
      WriteNextCheckDate(settingsFile, run.Today + 7);
    } catch (const xError& error) {
      // A read-only settings file must not keep the installation from updates.
      host.Log(std::string(error.what()) +
               " The date of the next automatic check could not be saved; the check goes on.");
    }
    return CheckPublishedVersion(run, settings, transport, host);
  } catch (const std::exception& error) {
    host.Dialogs().MessageBox(xMessageKind::Error, error.what(), {xDialogButton::Ok});
    return xUpdateOutcome::Stopped;
  }
}
