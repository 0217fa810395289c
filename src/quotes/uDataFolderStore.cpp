#include "quotes/uDataFolderStore.h"

#include <chrono>

#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "platform/uXmlFile.h"
#include "quotes/uQuoteDocument.h"
#include "quotes/uQuoteFiles.h"

namespace {

std::int64_t ModifiedAt(const std::filesystem::path& file) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(file, error);
  if (error) return 0;
  const auto system = std::chrono::file_clock::to_sys(written);
  return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

xDataFolderStore::xDataFolderStore(std::filesystem::path dataFolder)
    : folder_(std::move(dataFolder)) {
  const std::filesystem::path file = folder_ / "projman.xml";
  const xXmlFileResult read = ReadXmlFile(file, index_);
  if (!read && read.Problem != xXmlFileProblem::Missing)
    throw xError("The quote index " + file.string() + " cannot be read: " + read.Reason);
  if (!index_.document_element()) index_.append_child("xml");
}

std::string xDataFolderStore::Describe() const { return "data folder " + folder_.string(); }

std::vector<std::string> xDataFolderStore::Customers() {
  std::vector<std::string> names;
  for (pugi::xml_node customer : index_.document_element().children("customer"))
    names.push_back(ReadChildText(customer, "name"));
  return names;
}

pugi::xml_node xDataFolderStore::FindCustomer(const std::string& name) const {
  for (pugi::xml_node customer : index_.document_element().children("customer"))
    if (ReadChildText(customer, "name") == name) return customer;
  return {};
}

pugi::xml_node xDataFolderStore::FindQuote(const std::string& customer,
                                           const std::string& number) const {
  for (pugi::xml_node quote : FindCustomer(customer).children("quote"))
    if (ReadChildText(quote, "number") == number) return quote;
  return {};
}

std::filesystem::path xDataFolderStore::QuoteFile(pugi::xml_node quote) const {
  const std::filesystem::path file = ReadChildText(quote, "file");
  return file.empty() || file.is_absolute() ? file : folder_ / file;
}

void xDataFolderStore::SaveIndex() {
  std::filesystem::create_directories(folder_);
  SaveXmlFile(index_, folder_ / "projman.xml");
}

void xDataFolderStore::AddCustomer(const std::string& name) {
  if (FindCustomer(name)) return;
  WriteText(index_.document_element().append_child("customer").append_child("name"), name);
  SaveIndex();
}

std::vector<xStoredQuote> xDataFolderStore::Quotes() {
  std::vector<xStoredQuote> quotes;
  for (pugi::xml_node customer : index_.document_element().children("customer")) {
    for (pugi::xml_node quote : customer.children("quote")) {
      const std::filesystem::path file = QuoteFile(quote);
      pugi::xml_document document;
      if (!ReadQuoteHeader(file, document)) continue;
      xStoredQuote stored{ReadChildText(customer, "name"), ReadChildText(quote, "number"), 1, 0,
                          "", "", ModifiedAt(file)};
      SummariseQuote(document, stored.Items, stored.Tags);
      quotes.push_back(std::move(stored));
    }
  }
  return quotes;
}

xOpenedQuote xDataFolderStore::Open(const std::string& customer, const std::string& number,
                                    int revision) {
  const pugi::xml_node quote = FindQuote(customer, number);
  if (!quote) throw xError("Customer " + customer + " has no quote " + number + " in " +
                           Describe() + ".");
  if (revision > 1)
    throw xError("A data folder keeps no revisions; quote " + number + " is at revision 1.");
  pugi::xml_document document;
  LoadXmlFileOrThrow(QuoteFile(quote), document);
  return {XmlText(document), 1};
}

xSaveOutcome xDataFolderStore::Save(const std::string& customer, const std::string& number,
                                    const pugi::xml_document& document, int basedOn,
                                    const std::string& /*comment*/) {
  if (const pugi::xml_node quote = FindQuote(customer, number)) {
    const std::filesystem::path file = QuoteFile(quote);
    if (basedOn != 1) return {false, 1, "", ModifiedAt(file)};
    SaveXmlFile(document, file);
    return {true, 1, "", Now()};
  }
  if (basedOn != 0)
    throw xError(number + " was not saved. Customer " + customer + " has no quote " + number +
                 " in " + Describe() + ".");
  if (!QuoteNumberIsValid(number)) throw xError(number + ": Quote number is invalid.");
  const std::filesystem::path quotes = folder_ / "quotes";
  std::filesystem::create_directories(quotes);
  const std::optional<std::filesystem::path> file = NewQuoteFileName(quotes, number);
  if (!file) throw xError(number + ": Error creating file.");
  SaveXmlFile(document, *file);
  AddCustomer(customer);
  pugi::xml_node entry = FindCustomer(customer).append_child("quote");
  WriteText(entry.append_child("number"), number);
  WriteText(entry.append_child("file"), std::filesystem::absolute(*file).lexically_normal().string());
  SaveIndex();
  return {true, 1, "", Now()};
}

std::vector<xQuoteRevision> xDataFolderStore::History(const std::string& customer,
                                                      const std::string& number) {
  const pugi::xml_node quote = FindQuote(customer, number);
  if (!quote) throw xError("Customer " + customer + " has no quote " + number + " in " +
                           Describe() + ".");
  return {{1, "", ModifiedAt(QuoteFile(quote)), ""}};
}
