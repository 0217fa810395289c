#pragma once
// The installation's own settings, kept in updatesettings.xml in the program
// folder: where updates are published, the support and web addresses shown in
// the Help menu, and the day the next automatic update check is due. None of
// these is built into the program.
#include <filesystem>
#include <string>

inline constexpr const char* kInstallationSettingsFile = "updatesettings.xml";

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
  /// Seconds without progress before a download is given up.
  int TimeoutSeconds = 30;
};

/// Reads the settings file. Throws xError with the reason when the file is
/// missing, unreadable or not an XML document.
xInstallationSettings LoadInstallationSettings(const std::filesystem::path& file);
/// Writes `date` (a day number) into the settings file, atomically, keeping
/// everything else in it.
void WriteNextCheckDate(const std::filesystem::path& file, int dayNumber);
