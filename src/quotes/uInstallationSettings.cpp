/*
 * Reads the installation settings file into xInstallationSettings and writes the next check date
 * back into it. Both go through LoadSettingsDocument, which throws xError naming the file when it
 * is missing, unreadable or not XML, so a date is written only into a file that parsed. Missing
 * elements read as empty text. Only the timeout is checked, and its problem is kept as text for
 * the caller rather than thrown.
 */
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
  // The error_code form does not throw, so a path that errors or names a directory is reported as
  // not found.
  if (!fs::is_regular_file(file, error))
    throw xError(FormatMessage("The settings file %s was not found.", file.string()));
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  if (!(in && text << in.rdbuf()))
    throw xError(FormatMessage("The settings file %s cannot be read.", file.string()));
  pugi::xml_document document;
  // Comments and the declaration stay, so that saving the date keeps the
  // installation's notes in the file.
  const pugi::xml_parse_result parsed = document.load_string(
      text.str().c_str(),
      pugi::parse_default | pugi::parse_comments | pugi::parse_declaration | pugi::parse_pi);
  // A file holding only comments parses but has no element to read settings from, and its message
  // says so in place of pugixml's description.
  if (!parsed || !document.document_element())
    throw xError(FormatMessage("The settings file %s is not a valid XML document: ", file.string()) +
                 (parsed ? "it has no document element" : parsed.description()) + ".");
  return document;
}

std::string ChildText(const pugi::xml_node& parent, const char* name) {
  // A missing element reads as "", pugixml's default for as_string.
  return parent.child(name).text().as_string();
}

/// Reads the `timeout` setting into `settings`: a whole number of seconds
/// within the bounds is used as it is; one outside them is held to the
/// nearer bound, and any other text gives the default, each with a message.
void ReadTimeout(const std::string& text, xInstallationSettings& settings) {
  const std::size_t start = text.find_first_not_of(" \t\r\n");
  // Surrounding whitespace is trimmed first, and text that is only whitespace leaves the default
  // with no message.
  if (start == std::string::npos) return;  // not set: the default
  const std::string value = text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
  const std::string where = FormatMessage("The timeout in %s, ", kInstallationSettingsFile);
  const bool negative = value[0] == '-';
  const std::string digits = negative ? value.substr(1) : value;
  // Text such as "-" alone, "1.5" or "1e3" lands here. TimeoutSeconds is left as it was, so the
  // struct's default of 30 stays.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
    settings.TimeoutProblem = where + "\"" + value + "\", is not a whole number of seconds; " +
                              std::to_string(kDefaultUpdateTimeout) + " s is used.";
    return;
  }
  // Beyond 18 digits the number is far outside the bounds whatever it is.
  const bool huge = digits.find_first_not_of('0') != std::string::npos &&
                    digits.size() - digits.find_first_not_of('0') > 18;
  const std::int64_t magnitude = huge ? kMaxUpdateTimeout + 1 : std::stoll(digits);
  const std::int64_t seconds = negative ? -magnitude : magnitude;
  if (seconds >= kMinUpdateTimeout && seconds <= kMaxUpdateTimeout) {
    settings.TimeoutSeconds = seconds;
    return;
  }
  // Example: "-5" gives -5, which is below the minimum, so 1 s is used; "0" and "000" also become
  // 1.
  settings.TimeoutSeconds = seconds < kMinUpdateTimeout ? kMinUpdateTimeout : kMaxUpdateTimeout;
  settings.TimeoutProblem = where + value + " s, is outside " + std::to_string(kMinUpdateTimeout) +
                            " s to " + std::to_string(kMaxUpdateTimeout) + " s (one hour); " +
                            std::to_string(settings.TimeoutSeconds) + " s is used.";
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
  ReadTimeout(ChildText(root, "timeout"), settings);
  return settings;
}

void WriteNextCheckDate(const fs::path& file, int dayNumber) {
  // The file is loaded again rather than rebuilt from the settings, so elements, comments and the
  // declaration that this program doesn't read survive the write.
  pugi::xml_document document = LoadSettingsDocument(file);
  pugi::xml_node root = document.document_element();
  pugi::xml_node date = root.child("date");
  // A missing date element is appended as the root's last child.
  if (!date) date = root.append_child("date");
  date.text().set(std::to_string(dayNumber).c_str());
  SaveXmlFile(document, file);
}

bool IsPackageManaged(const std::filesystem::path& programFolder) {
  std::error_code error;
  // The error_code overload returns false instead of throwing when the check itself fails.
  return std::filesystem::exists(programFolder / kPackageManagedMarker, error);
}
