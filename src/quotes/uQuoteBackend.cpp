#include "quotes/uQuoteBackend.h"

#include <ctime>

#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "quotes/uDataFolderStore.h"
#include "quotes/uTeamStore.h"

bool IsTeamStoreSetting(const std::string& setting) {
  return setting.starts_with("postgresql://") || setting.starts_with("postgres://");
}

std::unique_ptr<xQuoteBackend> OpenQuoteBackend(const std::string& setting,
                                                const std::filesystem::path& dataFolder) {
  if (setting.empty()) return std::make_unique<xDataFolderStore>(dataFolder);
  if (IsTeamStoreSetting(setting)) return std::make_unique<xTeamStore>(setting);
  throw xError("The quote store setting is neither empty (the data folder) nor a PostgreSQL "
               "connection URI (postgresql://host:port/database): " +
               RedactedStoreUri(setting));
}

namespace {

bool HasDetails(const xCustomerDetails& details) {
  return !details.address.empty() || !details.notes.empty() || !details.contacts.empty();
}

}  // namespace

xStoreCopy CopyStore(xQuoteBackend& from, xQuoteBackend& to, const std::string& comment) {
  xStoreCopy copy;
  for (const std::string& customer : from.Customers()) {
    to.AddCustomer(customer);
    const xCustomerDetails details = from.CustomerDetails(customer);
    if (HasDetails(details) && !HasDetails(to.CustomerDetails(customer)))
      to.SetCustomerDetails(details);
  }
  for (const xStoredQuote& quote : from.Quotes()) {
    pugi::xml_document document;
    const std::string xml = from.Open(quote.Customer, quote.Number).Xml;
    if (!document.load_buffer(xml.data(), xml.size()))
      throw xError("Quote " + quote.Number + " of " + quote.Customer + " is not readable XML.");
    const xSaveOutcome outcome = to.Save(quote.Customer, quote.Number, document, 0, comment);
    if (outcome.Saved) {
      ++copy.Copied;
      continue;
    }
    copy.Clashes.push_back("Customer " + quote.Customer + " already contains a quote number " +
                           quote.Number + " (revision " + std::to_string(outcome.Revision) +
                           "); it was left as it was.");
  }
  return copy;
}

void SummariseQuote(const pugi::xml_document& document, int& items, std::string& tags) {
  items = 0;
  tags.clear();
  const pugi::xml_node list = document.document_element().child("quote").child("items");
  for (pugi::xml_node item : list.children("item")) {
    ++items;
    const std::string tag = ReadChildText(item, "tag");
    if (tag.empty()) continue;
    tags += (tags.empty() ? "" : ", ") + tag;
  }
}

namespace {

std::string TimeText(std::int64_t when, const char* format, bool utc) {
  const std::time_t time = static_cast<std::time_t>(when);
  std::tm parts{};
  if (utc) gmtime_r(&time, &parts);
  else localtime_r(&time, &parts);
  char text[32];
  return std::string(text, std::strftime(text, sizeof text, format, &parts));
}

}  // namespace

std::string SavedAtText(std::int64_t savedAt) {
  const std::time_t now = std::time(nullptr);
  const bool today = TimeText(savedAt, "%F", false) == TimeText(now, "%F", false);
  return TimeText(savedAt, today ? "%H:%M" : "%F %H:%M", false);
}

std::string SavedAtIso(std::int64_t savedAt) { return TimeText(savedAt, "%FT%TZ", true); }

std::string StaleSaveMessage(const std::string& number, const xSaveOutcome& stored) {
  const std::string by = stored.SavedBy.empty() ? "" : " by " + stored.SavedBy;
  if (stored.Removed)
    return number + " was removed" + by + " at " + SavedAtText(stored.SavedAt) +
           "; your changes were not saved.";
  return number + " was saved" + by + " at " + SavedAtText(stored.SavedAt) + " as revision " +
         std::to_string(stored.Revision) + " after you opened it; your changes were not saved.";
}
