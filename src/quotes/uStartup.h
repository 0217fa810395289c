#pragma once
// Start-up of the desktop program: the data folder, the reference data, and
// the check whether the update program is due.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "reference/uConverters.h"
#include "reference/uDatabase.h"

inline constexpr const char* kSeriousError =
    "A serious error has occured.  The program cannot continue.";
inline constexpr const char* kUpdateSettingsFile = "updatesettings.xml";
inline constexpr const char* kUpdateProgram = "DorvikAutoUpdate";

/// Creates the data folder with its subfolders "quotes" and "pdf" when the
/// data folder does not exist. An existing data folder is left as it is.
/// Failures are left to the first operation that writes there.
void PrepareDataFolder(const std::filesystem::path& folder);

/// The reference database and the ten unit converters on it.
struct xReferenceData {
  std::unique_ptr<xDBConnection> DBConnection;
  xUnits Units;
};
/// Opens the reference database read-only and creates the converters.
/// Throws xError "A serious error has occured.  The program cannot continue."
/// when either fails.
xReferenceData OpenReferenceData(const std::string& databasePath);

/// True when the update settings file holds a `date` (day number) that today
/// has reached. Any failure (missing or malformed file, unreadable date)
/// gives false.
bool UpdateCheckDue(const std::filesystem::path& settingsFile, int today);

/// A program to start detached, with its arguments passed as a list.
struct xProgramLaunch {
  std::string Program;
  std::vector<std::string> Arguments;
  std::string WorkingFolder;
};
/// The update program of the program folder, started in that folder, in
/// background mode (start-up) or interactive mode (the menu command).
xProgramLaunch UpdateProgramLaunch(const std::filesystem::path& programFolder, bool background);
/// The start-up check: the update program in background mode when the
/// update settings of the program folder say it is due on day `today`;
/// nothing otherwise, and never for an installation the package manager updates. The working folder plays no part.
std::optional<xProgramLaunch> DueUpdateLaunch(const std::filesystem::path& programFolder,
                                              int today);
