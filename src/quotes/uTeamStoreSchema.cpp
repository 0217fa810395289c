// The team store's tables and their numbered migrations. A migration is
// never changed once released; a new schema is a new migration.
#include <array>
#include <string>

#include "quotes/uPgConnection.h"
#include "quotes/uTeamStore.h"

namespace {

struct rMigration {
  int Version;
  const char* Sql;
};

// Quotes keep what the quote manager lists (item count, tags, who saved the
// latest revision and when) beside the documents, so that a listing reads
// no document. Identity columns need no rights on sequences, so an engineer
// needs only SELECT, INSERT and UPDATE on the tables.
constexpr std::array kMigrations = {
    rMigration{1, R"SQL(
CREATE TABLE customers (
  id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  name text NOT NULL UNIQUE
);
CREATE TABLE quotes (
  id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  customer_id bigint NOT NULL REFERENCES customers (id),
  number text NOT NULL,
  revision integer NOT NULL CHECK (revision > 0),
  items integer NOT NULL,
  tags text NOT NULL,
  saved_by text NOT NULL,
  saved_at timestamptz NOT NULL,
  UNIQUE (customer_id, number)
);
CREATE TABLE quote_revisions (
  quote_id bigint NOT NULL REFERENCES quotes (id),
  revision integer NOT NULL,
  document text NOT NULL,
  saved_by text NOT NULL,
  saved_at timestamptz NOT NULL,
  comment text NOT NULL,
  PRIMARY KEY (quote_id, revision)
);
)SQL"},
    // A customer's address, contact persons and notes, as the `details`
    // element of the data folder's index holds them; empty for none.
    rMigration{2, R"SQL(
ALTER TABLE customers ADD COLUMN details text NOT NULL DEFAULT '';
)SQL"},
    // A removed customer or quote keeps its row and every revision, with who
    // removed it when; only the names of those not removed must be unique,
    // so that a removed quote's number may be given again.
    rMigration{3, R"SQL(
ALTER TABLE customers ADD COLUMN removed_by text, ADD COLUMN removed_at timestamptz;
ALTER TABLE quotes ADD COLUMN removed_by text, ADD COLUMN removed_at timestamptz;
ALTER TABLE customers DROP CONSTRAINT customers_name_key;
CREATE UNIQUE INDEX customers_kept_name ON customers (name) WHERE removed_at IS NULL;
ALTER TABLE quotes DROP CONSTRAINT quotes_customer_id_number_key;
CREATE UNIQUE INDEX quotes_kept_number ON quotes (customer_id, number) WHERE removed_at IS NULL;
)SQL"},
};

static_assert(kMigrations.back().Version == kTeamStoreSchemaVersion);

// Two engineers running `store init` at once take turns.
constexpr const char* kInitialiseLock = "SELECT pg_advisory_xact_lock(4417320032)";

}  // namespace

int TeamStoreSchemaVersion(xPgConnection& db) {
  if (db.Run("SELECT to_regclass('schema_version') IS NULL").Text(0, 0) == "t") return 0;
  return db.Run("SELECT coalesce(max(version), 0) FROM schema_version").Integer(0, 0);
}

int xTeamStore::Initialise(const std::string& uri) {
  xPgConnection db(uri);
  xPgTransaction transaction(db);
  db.Run(kInitialiseLock);
  db.RunScript(
      "CREATE TABLE IF NOT EXISTS schema_version ("
      " version integer PRIMARY KEY, applied_at timestamptz NOT NULL DEFAULT now())");
  int version = TeamStoreSchemaVersion(db);
  for (const rMigration& migration : kMigrations) {
    if (migration.Version <= version) continue;
    db.RunScript(migration.Sql);
    db.Run("INSERT INTO schema_version (version) VALUES ($1)",
           {std::to_string(migration.Version)});
    version = migration.Version;
  }
  transaction.Commit();
  return version;
}
