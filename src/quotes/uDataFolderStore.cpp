#include "quotes/uDataFolderStore.h"

#include <chrono>
#include <exception>
#include <optional>

#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "platform/uXmlFile.h"
#include "quotes/uQuoteDocument.h"
#include "platform/uNumberFormat.h"
#include "quotes/uCustomerDetails.h"
#include "quotes/uQuoteFiles.h"
#include "quotes/uQuoteStore.h"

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

std::filesystem::path AbsolutePath(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal();
}

}  // namespace

xDataFolderStore::xDataFolderStore(std::filesystem::path dataFolder, xDamagedIndex damaged)
    : folder_(std::move(dataFolder)) {
  OpenIndex(damaged);
  if (!index_.document_element()) {
    index_.reset();
    index_.append_child("xml");
  }
}

void xDataFolderStore::OpenIndex(xDamagedIndex damaged) {
  const std::filesystem::path file = IndexFile();
  const xXmlFileResult read = ReadXmlFile(file, index_);
  if (read || read.Problem == xXmlFileProblem::Missing) return;
  if (damaged == xDamagedIndex::Refuse)
    throw xError("The quote index " + file.string() + " cannot be read: " + read.Reason);
  if (read.Problem == xXmlFileProblem::Unreadable) {
    // The index may be whole; only its reading failed. It is not touched,
    // and nothing is saved over it while the program runs.
    unreadable_ = true;
    notice_ = FormatMessage(StoreText::IndexUnreadable, file.string(), read.Reason);
    return;
  }
  // An index that cannot be parsed is kept aside, never overwritten: the
  // next save would otherwise lose every customer and quote reference.
  std::error_code error;
  std::filesystem::path kept = file;
  kept += ".damaged";
  for (int n = 1; std::filesystem::exists(kept, error); ++n) {
    kept = file;
    kept += ".damaged." + std::to_string(n);
  }
  std::filesystem::rename(file, kept, error);
  notice_ = FormatMessage(StoreText::IndexKept, kept.string());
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
  pugi::xml_node found;
  for (pugi::xml_node quote : FindCustomer(customer).children("quote")) {
    if (ReadChildText(quote, "number") != number) continue;
    // An index edited by hand may name one number twice; writing the first
    // one's file with the second one's work would lose the first.
    if (found)
      throw xError("Customer " + customer + " has two quotes numbered " + number + " in " +
                   Describe() + "; rename one of them first.");
    found = quote;
  }
  return found;
}

std::filesystem::path xDataFolderStore::QuoteFile(pugi::xml_node quote) const {
  const std::filesystem::path file = ReadChildText(quote, "file");
  return file.empty() || file.is_absolute() ? file : folder_ / file;
}

void xDataFolderStore::SaveIndex() {
  if (unreadable_) throw xError(notice_);
  if (!index_.document_element()) index_.append_child("xml");
  SaveXmlFile(index_, IndexFile());
}

bool xDataFolderStore::FindQuoteFile(pugi::xml_node quote) {
  const std::filesystem::path file = QuoteFile(quote);
  if (file.empty()) return false;
  std::error_code error;
  // Only a file that is truly not there loses its reference; one that merely
  // cannot be checked now (permissions, a disk not yet mounted) stays.
  if (std::filesystem::status(file, error).type() != std::filesystem::file_type::not_found)
    return true;
  // A data folder moved or restored elsewhere still holds its quotes.
  const std::filesystem::path moved = QuotesFolder() / file.filename();
  if (moved == file || !std::filesystem::is_regular_file(moved, error)) return false;
  WriteText(FindOrAddChild(quote, "file"), AbsolutePath(moved).string());
  indexMoved_ = true;
  return true;
}

pugi::xml_node xDataFolderStore::CreateQuote(pugi::xml_node customer, const std::string& number,
                                             const std::filesystem::path& blank) {
  const std::optional<std::filesystem::path> chosen = NewQuoteFileName(QuotesFolder(), number);
  if (!chosen) return {};
  std::error_code error;
  if (!std::filesystem::copy_file(blank, *chosen, error) ||
      !std::filesystem::exists(*chosen, error)) {
    // A copy that failed half-way (a full disk) leaves an empty file under
    // the chosen name; the name was free, so whatever is there is ours.
    std::filesystem::remove(*chosen, error);
    return {};
  }
  const std::filesystem::path file = AbsolutePath(*chosen);
  // The new file is written through a document of its own; the quote the
  // manager has loaded, with any unsaved change, stays as it is.
  xQuoteDocument created;
  try {
    created.Load(file);
    pugi::xml_node quote = created.QuoteElement();
    WriteText(FindOrAddChild(quote, "number"), number);
    WriteText(FindOrAddChild(quote, "date"), std::to_string(DayNumberToday()));
    WriteText(FindOrAddChild(quote, "customer"), ReadChildText(customer, "name"));
    created.Save();
  } catch (const std::exception&) {
    std::filesystem::remove(file, error);
    return {};
  }
  pugi::xml_node entry = customer.append_child("quote");
  WriteText(entry.append_child("number"), number);
  WriteText(entry.append_child("file"), file.string());
  return entry;
}

void xDataFolderStore::AddCustomer(const std::string& name) {
  if (FindCustomer(name)) return;
  WriteText(index_.document_element().append_child("customer").append_child("name"), name);
  // A folder being filled from a team store may not exist yet; the quote
  // manager's own folder is never made again once gone.
  std::filesystem::create_directories(folder_);
  SaveIndex();
}

xCustomerDetails xDataFolderStore::CustomerDetails(const std::string& name) {
  if (const pugi::xml_node customer = FindCustomer(name)) return ReadCustomerDetails(customer);
  xCustomerDetails details;
  details.name = name;
  return details;
}

bool xDataFolderStore::SetCustomerDetails(const xCustomerDetails& details) {
  const pugi::xml_node customer = FindCustomer(details.name);
  if (!customer) return false;
  WriteCustomerDetails(details, customer);
  SaveIndex();
  return true;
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
  const std::filesystem::path quotes = QuotesFolder();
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
