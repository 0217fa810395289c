#pragma once
// The installation's own settings, kept in updatesettings.xml in the program
// folder: where updates are published, the support and web addresses shown in
// the Help menu, and the day the next automatic update check is due. None of
// these is built into the program.
#include <cstdint>
#include <filesystem>
#include <string>

inline constexpr const char* kInstallationSettingsFile = "updatesettings.xml";
/// Installed only by the Debian package, beside the program data: the
/// system's package manager updates this installation, not the update program.
inline constexpr const char* kPackageManagedMarker = "package-managed";
inline constexpr const char* kUpdateByPackageManager =
    "This copy of Dorvik was installed by the system's package manager. "
    "Use the package manager to update it (for example: sudo apt update && sudo apt upgrade).";

/// The bounds of the `timeout` setting in seconds: one second to one hour.
inline constexpr std::int64_t kMinUpdateTimeout = 1;
inline constexpr std::int64_t kMaxUpdateTimeout = 3600;
inline constexpr std::int64_t kDefaultUpdateTimeout = 30;

struct xInstallationSettings {
  std::string Network;
  /// Address of the version document.
  std::string Internet;
  std::string SupportMail;
  std::string Website;
  std::string Developer;
  /// The company quoting, for the letterhead of its quotations.
  std::string Company;
  std::string CompanyAddress;  ///< lines separated by "\n"
  std::string CompanyTelephone, CompanyMail, CompanyWebsite;
  /// Seconds without progress before a download is given up, from
  /// kMinUpdateTimeout to kMaxUpdateTimeout. Wide, so that no setting can
  /// overflow on its way to milliseconds.
  std::int64_t TimeoutSeconds = kDefaultUpdateTimeout;
  /// Why the `timeout` setting was not used as written; empty when it was.
  std::string TimeoutProblem;
};

/// Reads the settings file. Throws xError with the reason when the file is
/// missing, unreadable or not an XML document.
xInstallationSettings LoadInstallationSettings(const std::filesystem::path& file);
/// Writes `date` (a day number) into the settings file, atomically, keeping
/// everything else in it, its comments included. Throws xError naming the
/// file and the reason when it cannot be written (a read-only file).
void WriteNextCheckDate(const std::filesystem::path& file, int dayNumber);
/// True when the program folder holds the package manager's marker.
bool IsPackageManaged(const std::filesystem::path& programFolder);
