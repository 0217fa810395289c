#include "quotes/uTeamStore.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "platform/uXmlFile.h"
#include "quotes/uCustomerDetails.h"
#include "quotes/uPgConnection.h"

namespace {

std::string Number(int value) {
  return std::to_string(value);
}

// A quote as a save finds it, locked until the end of the transaction so
// that of two saves based on one revision the second sees the first's
// result, and so that a renumbering or removal meanwhile is seen too.
#define QUOTE_FOR_SAVE                                                                   \
  "SELECT q.id, q.revision, q.saved_by, extract(epoch FROM q.saved_at)::bigint,"          \
  " q.removed_at IS NOT NULL, coalesce(q.removed_by, ''),"                               \
  " coalesce(extract(epoch FROM q.removed_at)::bigint, 0), c.name, q.number"              \
  " FROM quotes q JOIN customers c ON c.id = q.customer_id "
constexpr const char* kLockQuoteById = QUOTE_FOR_SAVE "WHERE q.id = $1 FOR UPDATE OF q";
constexpr const char* kLockKeptQuote = QUOTE_FOR_SAVE
    "WHERE c.name = $1 AND q.number = $2 AND q.removed_at IS NULL AND c.removed_at IS NULL"
    " FOR UPDATE OF q";
#undef QUOTE_FOR_SAVE

// The most recent removal of a customer's quote of that number.
constexpr const char* kFindRemovedQuote =
    "SELECT q.removed_by, extract(epoch FROM q.removed_at)::bigint"
    " FROM quotes q JOIN customers c ON c.id = q.customer_id"
    " WHERE c.name = $1 AND q.number = $2 AND q.removed_at IS NOT NULL"
    " ORDER BY q.removed_at DESC LIMIT 1";

// The kept quote of a kept customer, joined as `q` and `c`.
constexpr const char* kKeptQuote =
    " c.name = $1 AND q.number = $2 AND q.removed_at IS NULL AND c.removed_at IS NULL";

std::string NoSuchQuote(const std::string& customer, const std::string& number) {
  return "Customer " + customer + " has no quote " + number + " in the store.";
}

// A quote's document carries its number and customer; a quote renumbered,
// or whose customer was renamed, since the document was saved shows and
// saves the names it has now.
std::string WithNames(const std::string& xml, const std::string& customer,
                      const std::string& number) {
  pugi::xml_document document;
  if (!ReadXmlText(xml, document)) return xml;
  pugi::xml_node quote = document.document_element().child("quote");
  pugi::xml_node owner = quote.child("customer");
  const bool renamed = owner && ReadChildText(quote, "customer") != customer;
  if (!quote || (ReadChildText(quote, "number") == number && !renamed)) return xml;
  WriteText(FindOrAddChild(quote, "number"), number);
  if (renamed) WriteText(owner, customer);
  return XmlText(document);
}

}  // namespace

std::string RedactedStoreUri(const std::string& uri) {
  std::string out = uri;
  // postgresql://user:password@host/...: the password is dropped.
  const std::size_t scheme = out.find("://");
  if (scheme != std::string::npos) {
    const std::size_t start = scheme + 3;
    const std::size_t end = std::min(out.find_first_of("/?", start), out.size());
    const std::size_t at = out.rfind('@', end);
    const std::size_t colon = out.find(':', start);
    if (at != std::string::npos && at >= start && colon < at) out.erase(colon, at - colon);
  }
  // password=... as a URI parameter or a key=value setting: the value is dropped.
  for (std::size_t at = out.find("password="); at != std::string::npos;
       at = out.find("password=", at + 1)) {
    if (at > 0 && out[at - 1] != '?' && out[at - 1] != '&' && out[at - 1] != ' ') continue;
    const std::size_t value = at + 9;
    out.erase(value, std::min(out.find_first_of("& ", value), out.size()) - value);
  }
  return out;
}

std::string OpenQuoteSessionName(const std::string& customer, const std::string& number) {
  // FNV-1a over customer, a separator no name holds, and number: the same
  // in every build, unlike std::hash.
  std::uint64_t hash = 14695981039346656037ULL;
  const std::string key = customer + '\0' + number;
  for (const unsigned char byte : key) hash = (hash ^ byte) * 1099511628211ULL;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return std::string("dorvik quote ") + text;
}

xTeamStore::xTeamStore(const std::string& uri) : db_(std::make_unique<xPgConnection>(uri)) {
  const int version = TeamStoreSchemaVersion(*db_);
  const std::string where = RedactedStoreUri(uri);
  if (version == 0)
    throw xError("The database at " + where +
                 " holds no quote store yet; run \"dorvik store init " + where + "\" first.");
  if (version < kTeamStoreSchemaVersion)
    throw xError("The quote store at " + where + " has schema version " + Number(version) +
                 "; run \"dorvik store init " + where + "\" to bring it to version " +
                 Number(kTeamStoreSchemaVersion) + ".");
  if (version > kTeamStoreSchemaVersion)
    throw xError("The quote store at " + where + " has schema version " + Number(version) +
                 ", made by a newer Dorvik; this one knows version " +
                 Number(kTeamStoreSchemaVersion) + " only.");
}

xTeamStore::~xTeamStore() = default;

std::string xTeamStore::Describe() const {
  return "team store " + db_->Database() + " on " + db_->Host() + ":" + db_->Port();
}

std::vector<std::string> xTeamStore::Customers() {
  const xPgResult rows =
      db_->Run("SELECT name FROM customers WHERE removed_at IS NULL ORDER BY name");
  std::vector<std::string> names;
  for (int row = 0; row < rows.Rows(); ++row) names.push_back(rows.Text(row, 0));
  return names;
}

namespace {
constexpr const char* kAddCustomer =
    "INSERT INTO customers (name) VALUES ($1)"
    " ON CONFLICT (name) WHERE removed_at IS NULL DO NOTHING";
}  // namespace

void xTeamStore::AddCustomer(const std::string& name) { db_->Run(kAddCustomer, {name}); }

// A customer's details are kept as the data folder's index keeps them: the
// text of its `details` element.
xCustomerDetails xTeamStore::CustomerDetails(const std::string& name) {
  const xPgResult rows = db_->Run("SELECT details FROM customers WHERE name = $1 AND removed_at IS NULL", {name});
  pugi::xml_document stored;
  pugi::xml_node customer = stored.append_child("customer");
  WriteText(customer.append_child("name"), name);
  pugi::xml_document details;
  if (rows.Rows() > 0 && ReadXmlText(rows.Text(0, 0), details))
    customer.append_copy(details.document_element());
  return ReadCustomerDetails(customer);
}

bool xTeamStore::SetCustomerDetails(const xCustomerDetails& details) {
  pugi::xml_document stored;
  pugi::xml_node customer = stored.append_child("customer");
  WriteCustomerDetails(details, customer);
  pugi::xml_document text;
  text.append_copy(customer.child("details"));
  const xPgResult updated =
      db_->Run("UPDATE customers SET details = $2 WHERE name = $1 AND removed_at IS NULL RETURNING id",
               {details.name, XmlText(text)});
  return updated.Rows() > 0;
}

std::vector<xStoredQuote> xTeamStore::Quotes() {
  const xPgResult rows = db_->Run(
      "SELECT c.name, q.number, q.revision, q.items, q.tags, q.saved_by,"
      " extract(epoch FROM q.saved_at)::bigint"
      " FROM quotes q JOIN customers c ON c.id = q.customer_id"
      " WHERE q.removed_at IS NULL AND c.removed_at IS NULL ORDER BY c.name, q.number");
  std::vector<xStoredQuote> quotes;
  quotes.reserve(static_cast<std::size_t>(rows.Rows()));
  for (int row = 0; row < rows.Rows(); ++row)
    quotes.push_back({rows.Text(row, 0), rows.Text(row, 1), rows.Integer(row, 2),
                      rows.Integer(row, 3), rows.Text(row, 4), rows.Text(row, 5),
                      rows.Long(row, 6)});
  return quotes;
}

xOpenedQuote xTeamStore::Open(const std::string& customer, const std::string& number,
                              int revision) {
  const std::string sql =
      std::string("SELECT r.document, r.revision, q.id FROM quote_revisions r"
                  " JOIN quotes q ON q.id = r.quote_id JOIN customers c ON c.id = q.customer_id"
                  " WHERE r.revision = CASE WHEN $3::integer > 0"
                  " THEN $3::integer ELSE q.revision END AND") +
      kKeptQuote;
  const xPgResult rows = db_->Run(sql.c_str(), {customer, number, Number(revision)});
  if (rows.Rows() == 0)
    throw xError(revision > 0 ? "Customer " + customer + " has no revision " + Number(revision) +
                                    " of quote " + number + " in the store."
                              : NoSuchQuote(customer, number));
  return {WithNames(rows.Text(0, 0), customer, number), rows.Integer(0, 1), rows.Long(0, 2)};
}

xSaveOutcome xTeamStore::Save(const std::string& customer, const std::string& number,
                              const pugi::xml_document& document, int basedOn,
                              const std::string& comment) {
  return SaveOpened(0, customer, number, document, basedOn, comment);
}

xSaveOutcome xTeamStore::SaveOpened(std::int64_t id, const std::string& customer,
                                    const std::string& number,
                                    const pugi::xml_document& document, int basedOn,
                                    const std::string& comment) {
  int items = 0;
  std::string tags;
  SummariseQuote(document, items, tags);
  try {
    xPgTransaction transaction(*db_);
    xPgResult stored = id > 0 ? db_->Run(kLockQuoteById, {std::to_string(id)})
                              : db_->Run(kLockKeptQuote, {customer, number});
    std::string quoteId;
    if (stored.Rows() == 0 && id > 0)
      throw xError(NoSuchQuote(customer, number));
    if (stored.Rows() == 0) {
      if (basedOn != 0) {
        const xPgResult removed = db_->Run(kFindRemovedQuote, {customer, number});
        if (removed.Rows() > 0)
          return {false, 0, removed.Text(0, 0), removed.Long(0, 1), true};
        throw xError("Customer " + customer + " has no quote " + number +
                     " in the store, so there is no revision " + Number(basedOn) +
                     " to save over.");
      }
      db_->Run(kAddCustomer, {customer});
      const xPgResult created = db_->Run(
          "INSERT INTO quotes (customer_id, number, revision, items, tags, saved_by, saved_at)"
          " SELECT id, $2, 1, $3, $4, current_user, now() FROM customers"
          " WHERE name = $1 AND removed_at IS NULL"
          " ON CONFLICT (customer_id, number) WHERE removed_at IS NULL DO NOTHING RETURNING id",
          {customer, number, Number(items), tags});
      // Created meanwhile by someone else: their revision refuses this save.
      if (created.Rows() == 0)
        stored = db_->Run(kLockKeptQuote, {customer, number});
      else
        quoteId = created.Text(0, 0);
    }
    std::string savedCustomer = customer;
    std::string savedNumber = number;
    if (quoteId.empty()) {
      if (stored.Text(0, 4) == "t")
        return {false, 0, stored.Text(0, 5), stored.Long(0, 6), true, stored.Text(0, 7),
                stored.Text(0, 8), stored.Long(0, 0)};
      const int revision = stored.Integer(0, 1);
      if (revision != basedOn)
        return {false,           revision,          stored.Text(0, 2), stored.Long(0, 3),
                false,           stored.Text(0, 7), stored.Text(0, 8), stored.Long(0, 0)};
      quoteId = stored.Text(0, 0);
      savedCustomer = stored.Text(0, 7);
      savedNumber = stored.Text(0, 8);
      db_->Run(
          "UPDATE quotes SET revision = revision + 1, items = $2, tags = $3,"
          " saved_by = current_user, saved_at = now() WHERE id = $1",
          {quoteId, Number(items), tags});
    }
    const xPgResult saved = db_->Run(
        "INSERT INTO quote_revisions (quote_id, revision, document, saved_by, saved_at, comment)"
        " SELECT id, revision, $2, saved_by, saved_at, $3 FROM quotes WHERE id = $1"
        " RETURNING revision, saved_by, extract(epoch FROM saved_at)::bigint",
        {quoteId, WithNames(XmlText(document), savedCustomer, savedNumber), comment});
    transaction.Commit();
    return {true,          saved.Integer(0, 0), saved.Text(0, 1), saved.Long(0, 2), false,
            savedCustomer, savedNumber,         std::stoll(quoteId)};
  } catch (const xError& failure) {
    if (db_->Lost())
      throw xError(number + " was not saved: the connection to the quote store was lost (" +
                   failure.what() +
                   "). The stored quote is whole, at its old revision or as this save; "
                   "open it again to see which.");
    throw xError(number + " was not saved. " + failure.what());
  }
}

bool xTeamStore::RenameCustomer(const std::string& from, const std::string& to) {
  xPgTransaction transaction(*db_);
  if (db_->Run("SELECT 1 FROM customers WHERE name = $1 AND removed_at IS NULL", {to}).Rows() > 0)
    return false;
  const xPgResult renamed = db_->Run(
      "UPDATE customers SET name = $2 WHERE name = $1 AND removed_at IS NULL RETURNING id",
      {from, to});
  if (renamed.Rows() == 0) throw xError("Customer " + from + " is not in the store.");
  transaction.Commit();
  return true;
}

bool xTeamStore::RenumberQuote(const std::string& customer, const std::string& from,
                               const std::string& to) {
  xPgTransaction transaction(*db_);
  const std::string taken =
      std::string("SELECT 1 FROM quotes q JOIN customers c ON c.id = q.customer_id WHERE") +
      kKeptQuote;
  if (db_->Run(taken.c_str(), {customer, to}).Rows() > 0) return false;
  const std::string renumber =
      std::string("UPDATE quotes q SET number = $3 FROM customers c"
                  " WHERE c.id = q.customer_id AND") +
      kKeptQuote + " RETURNING q.id";
  if (db_->Run(renumber.c_str(), {customer, from, to}).Rows() == 0)
    throw xError(NoSuchQuote(customer, from));
  transaction.Commit();
  return true;
}

void xTeamStore::RemoveQuote(const std::string& customer, const std::string& number) {
  const std::string remove =
      std::string("UPDATE quotes q SET removed_by = current_user, removed_at = now()"
                  " FROM customers c WHERE c.id = q.customer_id AND") +
      kKeptQuote + " RETURNING q.id";
  if (db_->Run(remove.c_str(), {customer, number}).Rows() == 0)
    throw xError(NoSuchQuote(customer, number));
}

void xTeamStore::RemoveCustomer(const std::string& name) {
  xPgTransaction transaction(*db_);
  const xPgResult removed = db_->Run(
      "UPDATE customers SET removed_by = current_user, removed_at = now()"
      " WHERE name = $1 AND removed_at IS NULL RETURNING id",
      {name});
  if (removed.Rows() == 0) throw xError("Customer " + name + " is not in the store.");
  // now() is the transaction's time, so the quotes go at the customer's time.
  db_->Run(
      "UPDATE quotes SET removed_by = current_user, removed_at = now()"
      " WHERE customer_id = $1 AND removed_at IS NULL",
      {removed.Text(0, 0)});
  transaction.Commit();
}

std::vector<xQuoteRevision> xTeamStore::History(const std::string& customer,
                                                const std::string& number) {
  const std::string sql =
      "SELECT r.revision, r.saved_by, extract(epoch FROM r.saved_at)::bigint, r.comment"
      " FROM quote_revisions r JOIN quotes q ON q.id = r.quote_id"
      " JOIN customers c ON c.id = q.customer_id WHERE" +
      std::string(kKeptQuote) + " ORDER BY r.revision";
  const xPgResult rows = db_->Run(sql.c_str(), {customer, number});
  if (rows.Rows() == 0) throw xError(NoSuchQuote(customer, number));
  std::vector<xQuoteRevision> history;
  for (int row = 0; row < rows.Rows(); ++row)
    history.push_back(
        {rows.Integer(row, 0), rows.Text(row, 1), rows.Long(row, 2), rows.Text(row, 3)});
  return history;
}

void xTeamStore::ShowOpenQuote(const std::string& customer, const std::string& number) {
  const std::string name =
      customer.empty() && number.empty() ? "dorvik" : OpenQuoteSessionName(customer, number);
  db_->Run("SELECT set_config('application_name', $1, false)", {name});
}

std::vector<std::string> xTeamStore::OpenElsewhere(const std::string& customer,
                                                   const std::string& number) {
  const xPgResult rows = db_->Run(
      "SELECT DISTINCT usename FROM pg_stat_activity WHERE datname = current_database()"
      " AND application_name = $1 AND pid <> pg_backend_pid() ORDER BY usename",
      {OpenQuoteSessionName(customer, number)});
  std::vector<std::string> users;
  for (int row = 0; row < rows.Rows(); ++row) users.push_back(rows.Text(row, 0));
  return users;
}
