#pragma once
// The team store: customers, quotes and every saved revision in a PostgreSQL
// database, reached through libpq. The connection setting is a libpq URI;
// the password comes from libpq's password file, service file or
// environment, never from Dorvik. Every outside value reaches the server as
// a statement parameter.
#include <memory>
#include <string>

#include "quotes/uQuoteBackend.h"

class xPgConnection;

/// The schema version this program reads and writes.
inline constexpr int kTeamStoreSchemaVersion = 3;

class xTeamStore : public xQuoteBackend {
 public:
  /// Connects and checks that the database holds the schema this program
  /// knows. Throws xError with the reason when it cannot.
  explicit xTeamStore(const std::string& uri);
  ~xTeamStore() override;

  /// Creates the tables or brings them to the current schema version; may be
  /// run any number of times, also by two engineers at once. Returns the
  /// schema version the database is at afterwards.
  static int Initialise(const std::string& uri);

  std::string Describe() const override;
  std::vector<std::string> Customers() override;
  void AddCustomer(const std::string& name) override;
  xCustomerDetails CustomerDetails(const std::string& name) override;
  bool SetCustomerDetails(const xCustomerDetails& details) override;
  std::vector<xStoredQuote> Quotes() override;
  xOpenedQuote Open(const std::string& customer, const std::string& number,
                    int revision = 0) override;
  xSaveOutcome Save(const std::string& customer, const std::string& number,
                    const pugi::xml_document& document, int basedOn,
                    const std::string& comment) override;
  xSaveOutcome SaveOpened(std::int64_t id, const std::string& customer,
                          const std::string& number, const pugi::xml_document& document,
                          int basedOn, const std::string& comment) override;
  std::vector<xQuoteRevision> History(const std::string& customer,
                                      const std::string& number) override;

  // Renaming and removing change no revision. A removed customer or quote
  // keeps its revisions, with who removed it when, and is listed no more.
  /// False, and nothing changed, when the store has a customer `to` already.
  bool RenameCustomer(const std::string& from, const std::string& to);
  /// False, and nothing changed, when the customer has a quote `to` already.
  /// Whoever has the quote open saves onto it under its new number.
  bool RenumberQuote(const std::string& customer, const std::string& from,
                     const std::string& to);
  void RemoveQuote(const std::string& customer, const std::string& number);
  /// Removes the customer with every quote it has.
  void RemoveCustomer(const std::string& name);
  /// The open quote is this session's application name, which every
  /// engineer's session can read from the server's session list; it goes
  /// when the program ends or loses its connection, so nothing is left over.
  void ShowOpenQuote(const std::string& customer, const std::string& number) override;
  std::vector<std::string> OpenElsewhere(const std::string& customer,
                                         const std::string& number) override;

 private:
  std::unique_ptr<xPgConnection> db_;
};

/// The schema version the database holds; 0 when it holds no quote store.
int TeamStoreSchemaVersion(xPgConnection& db);

/// The session's application name while it has the quote open: "dorvik
/// quote " and a hash of customer and number, so that any names fit the
/// server's 63 characters and need no escaping.
std::string OpenQuoteSessionName(const std::string& customer, const std::string& number);

/// The URI with any password in it left out, for messages.
std::string RedactedStoreUri(const std::string& uri);
