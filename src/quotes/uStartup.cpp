/*
 * Sets up the desktop program before it runs. It creates the data folder only when it is missing
 * and opens the reference database with its converters, where any failure becomes one fatal
 * xError. It also decides from the update settings file whether the update program should be
 * started in background mode. Each step is a free function, and DueUpdateLaunch combines the
 * package check, the date check and the launch description.
 */
#include "quotes/uStartup.h"

#include <pugixml.hpp>

#include <exception>

#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "platform/uXmlFile.h"
#include "item/uItemDocument.h"
#include "quotes/uInstallationSettings.h"

void PrepareDataFolder(const std::filesystem::path& folder) {
  std::error_code error;
  // When existence cannot be determined, the error code is set and nothing is created. The
  // error_code overloads keep failed creations from throwing.
  if (std::filesystem::exists(folder, error) || error) return;
  std::filesystem::create_directories(folder / "quotes", error);
  std::filesystem::create_directories(folder / "pdf", error);
}

xReferenceData OpenReferenceData(const std::string& databasePath) {
  try {
    xReferenceData data;
    data.DBConnection = std::make_unique<xDBConnection>(databasePath);
    data.Units = CreateUnits(*data.DBConnection);
    return data;
  } catch (const std::exception&) {
    throw xError(kSeriousError);
  }
}

bool UpdateCheckDue(const std::filesystem::path& settingsFile, int today) {
  try {
    pugi::xml_document settings;
    if (!LoadXmlFile(settingsFile, settings)) return false;
    double date = 0;
    const std::string text = ReadChildText(settings.document_element(), "date");
    if (text.empty() || !TryTextToFloat(text, date)) return false;
    // The stored date may be fractional: with date 45000.5, day 45000 gives false and day 45001
    // gives true.
    return today >= date;
  } catch (const std::exception&) {
    return false;
  }
}

xProgramLaunch UpdateProgramLaunch(const std::filesystem::path& programFolder, bool background) {
  // "Forground" is the update program's own spelling of its interactive mode.
  return {(programFolder / kUpdateProgram).string(),
          {background ? "Background" : "Forground"},
          programFolder.string()};
}

std::optional<xProgramLaunch> DueUpdateLaunch(const std::filesystem::path& programFolder,
                                              int today) {
  // Checked first, so a package-managed installation never reads the settings file.
  if (IsPackageManaged(programFolder)) return std::nullopt;
  if (!UpdateCheckDue(programFolder / kUpdateSettingsFile, today)) return std::nullopt;
  return UpdateProgramLaunch(programFolder, true);
}
