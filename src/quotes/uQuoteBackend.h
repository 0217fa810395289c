#pragma once
// Where quotes are kept: the engineer's own data folder, or a team store on a
// PostgreSQL server shared by many engineers. Both keep customers and their
// quotes as quote documents; the team store also keeps every saved revision,
// and refuses a save that was based on a revision someone else has since
// saved over, so that nobody's work is overwritten.
#include <pugixml.hpp>

#include "pdf/uQuotation.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

/// One quote as a listing shows it.
struct xStoredQuote {
  std::string Customer;
  std::string Number;
  int Revision = 0;
  int Items = 0;
  /// The items' tags, joined by ", ".
  std::string Tags;
  std::string SavedBy;
  /// Seconds since 1970-01-01 00:00 UTC.
  std::int64_t SavedAt = 0;
};

/// One saved revision of a quote.
struct xQuoteRevision {
  int Revision = 0;
  std::string SavedBy;
  std::int64_t SavedAt = 0;
  std::string Comment;
};

/// A quote document as stored, with the revision it was read at.
struct xOpenedQuote {
  std::string Xml;
  int Revision = 0;
  /// The store's own key of the quote, which stays when a colleague renames
  /// its customer or renumbers it; 0 in a store that keys quotes by name.
  std::int64_t Id = 0;
};

/// What became of a save. When it was refused, the revision, user and time
/// are those of the stored revision that the save would have overwritten,
/// or, when `Removed`, who removed the quote when.
struct xSaveOutcome {
  bool Saved = false;
  int Revision = 0;
  std::string SavedBy;
  std::int64_t SavedAt = 0;
  bool Removed = false;
  /// Where the saved quote is now, which a colleague's renaming or
  /// renumbering may have changed since it was opened; its key.
  std::string Customer{};
  std::string Number{};
  std::int64_t Id = 0;
};

class xQuoteBackend {
 public:
  virtual ~xQuoteBackend() = default;
  /// Names the store for a window title: the folder, or server and database.
  virtual std::string Describe() const = 0;
  virtual std::vector<std::string> Customers() = 0;
  /// Adds a customer; nothing happens when it already exists.
  virtual void AddCustomer(const std::string& name) = 0;
  /// The customer's address, contact persons and notes; only the name when
  /// there is no such customer or it has none.
  virtual xCustomerDetails CustomerDetails(const std::string& name) = 0;
  /// Replaces the details of the customer `details.name`; false when there is
  /// no such customer.
  virtual bool SetCustomerDetails(const xCustomerDetails& details) = 0;
  /// Every quote of every customer: by customer and quote number in the team
  /// store, in the index's order in the data folder.
  virtual std::vector<xStoredQuote> Quotes() = 0;
  /// The latest revision, or revision `revision` when it is above 0. Throws
  /// xError when there is no such quote or revision.
  virtual xOpenedQuote Open(const std::string& customer, const std::string& number,
                            int revision = 0) = 0;
  /// Saves `document` as the next revision when the stored revision is still
  /// `basedOn` (0 for a quote not yet stored); otherwise nothing is saved.
  virtual xSaveOutcome Save(const std::string& customer, const std::string& number,
                            const pugi::xml_document& document, int basedOn,
                            const std::string& comment) = 0;
  /// Saves over the quote opened with key `id`, under whatever customer and
  /// number it has now, checked like Save; a store without keys saves by name.
  virtual xSaveOutcome SaveOpened(std::int64_t /*id*/, const std::string& customer,
                                  const std::string& number, const pugi::xml_document& document,
                                  int basedOn, const std::string& comment) {
    return Save(customer, number, document, basedOn, comment);
  }
  /// Every revision, oldest first.
  virtual std::vector<xQuoteRevision> History(const std::string& customer,
                                              const std::string& number) = 0;

  // Who has which quote open: for colleagues' information only, never a lock.
  /// Tells the store which quote this program has open; both empty for none.
  virtual void ShowOpenQuote(const std::string& /*customer*/, const std::string& /*number*/) {}
  /// The users of other programs that have the quote open, in name order.
  virtual std::vector<std::string> OpenElsewhere(const std::string& /*customer*/,
                                                 const std::string& /*number*/) {
    return {};
  }
};

/// True when the store setting is a PostgreSQL connection URI.
bool IsTeamStoreSetting(const std::string& setting);
/// The store a setting names: empty for the data folder `dataFolder`, a
/// PostgreSQL connection URI for the team store. Throws xError for anything
/// else, or when the team store cannot be opened.
std::unique_ptr<xQuoteBackend> OpenQuoteBackend(const std::string& setting,
                                                const std::filesystem::path& dataFolder);

/// What a copy from one store into another did.
struct xStoreCopy {
  int Copied = 0;
  /// One line per quote that the target already holds, which was left as it was.
  std::vector<std::string> Clashes;
};
/// Copies every customer and quote of `from` into `to` as new quotes, with
/// `comment` on each saved revision. A quote number a customer already has
/// in `to` is reported as a clash and never overwritten; so are the details
/// of a customer that has details in `to` already.
xStoreCopy CopyStore(xQuoteBackend& from, xQuoteBackend& to, const std::string& comment);

/// The item count and tags a listing shows of a quote document.
void SummariseQuote(const pugi::xml_document& document, int& items, std::string& tags);
/// A time as the user reads it: "10:42" today, "2026-12-16 10:42" on another day.
std::string SavedAtText(std::int64_t savedAt);
/// A time for scripts: "2026-12-17T10:42:05Z".
std::string SavedAtIso(std::int64_t savedAt);
/// The refusal of a save that was based on an older revision: "HW-1 was saved
/// by alice at 10:42 as revision 5 after you opened it; your changes were not
/// saved.", or of a quote removed since: "HW-1 was removed by bob at 10:42;
/// your changes were not saved."
std::string StaleSaveMessage(const std::string& number, const xSaveOutcome& stored);
