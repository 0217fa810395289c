#include "quotes/uInstallationSettings.h"

#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "platform/uErrors.h"
#include "platform/uXmlFile.h"

namespace fs = std::filesystem;

namespace {

pugi::xml_document LoadSettingsDocument(const fs::path& file) {
  std::error_code error;
  if (!fs::is_regular_file(file, error))
    throw xError(FormatMessage("The settings file %s was not found.", file.string()));
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  if (!(in && text << in.rdbuf()))
    throw xError(FormatMessage("The settings file %s cannot be read.", file.string()));
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_string(text.str().c_str());
  if (!parsed || !document.document_element())
    throw xError(FormatMessage("The settings file %s is not a valid XML document: ", file.string()) +
                 (parsed ? "it has no document element" : parsed.description()) + ".");
  return document;
}

std::string ChildText(const pugi::xml_node& parent, const char* name) {
  return parent.child(name).text().as_string();
}

}  // namespace

xInstallationSettings LoadInstallationSettings(const fs::path& file) {
  const pugi::xml_document document = LoadSettingsDocument(file);
  const pugi::xml_node root = document.document_element();
  xInstallationSettings settings;
  settings.Network = ChildText(root, "network");
  settings.Internet = ChildText(root, "internet");
  settings.SupportMail = ChildText(root, "supportmail");
  settings.Website = ChildText(root, "website");
  settings.Developer = ChildText(root, "developer");
  settings.Company = ChildText(root, "company");
  settings.CompanyAddress = ChildText(root, "companyaddress");
  settings.CompanyTelephone = ChildText(root, "companytel");
  settings.CompanyMail = ChildText(root, "companymail");
  settings.CompanyWebsite = ChildText(root, "companywebsite");
  const int timeout = root.child("timeout").text().as_int(0);
  if (timeout > 0) settings.TimeoutSeconds = timeout;
  return settings;
}

void WriteNextCheckDate(const fs::path& file, int dayNumber) {
  pugi::xml_document document = LoadSettingsDocument(file);
  pugi::xml_node root = document.document_element();
  pugi::xml_node date = root.child("date");
  if (!date) date = root.append_child("date");
  date.text().set(std::to_string(dayNumber).c_str());
  SaveXmlFile(document, file);
}
