#include "quotes/uStoreSetting.h"

#include <exception>

#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "platform/uXmlFile.h"
#include "quotes/uQuoteBackend.h"
#include "quotes/uTeamStore.h"

std::string ReadStoreSetting(const std::filesystem::path& dataFolder) {
  const std::filesystem::path file = dataFolder / kStoreSettingFile;
  pugi::xml_document document;
  const xXmlFileResult read = ReadXmlFile(file, document);
  if (read.Problem == xXmlFileProblem::Missing) return "";
  if (!read)
    throw xError("The quote store setting " + file.string() + " cannot be read: " + read.Reason);
  return ReadChildText(document.document_element(), "store");
}

void WriteStoreSetting(const std::filesystem::path& dataFolder, const std::string& setting) {
  if (!setting.empty() && !IsTeamStoreSetting(setting))
    throw xError(
        "The quote store setting must be empty (the data folder) or a PostgreSQL "
        "connection URI (postgresql://host:port/database): " +
        RedactedStoreUri(setting));
  if (RedactedStoreUri(setting) != setting)
    throw xError(
        "The quote store setting holds a password, and Dorvik keeps none. Leave it "
        "out of the URI and put it in the PostgreSQL password file (~/.pgpass) "
        "instead.");
  pugi::xml_document document;
  WriteText(document.append_child("xml").append_child("store"), setting);
  std::filesystem::create_directories(dataFolder);
  SaveXmlFile(document, dataFolder / kStoreSettingFile);
}

std::unique_ptr<xQuoteStore> OpenSettingStore(const xStoreFolders& folders,
                                              const std::string& setting, xUserDialogs& dialogs) {
  if (!setting.empty()) {
    try {
      return std::make_unique<xQuoteStore>(folders, OpenQuoteBackend(setting, folders.Data),
                                           dialogs);
    } catch (const std::exception& failure) {
      dialogs.MessageBox(
          xMessageKind::Error,
          std::string(failure.what()) + "\nThe quotes of your own data folder are opened instead.",
          {xDialogButton::Ok});
    }
  }
  return std::make_unique<xQuoteStore>(folders, dialogs);
}
