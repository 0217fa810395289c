#include "quotes/uPgConnection.h"

#include <libpq-fe.h>

#include <charconv>

#include "platform/uErrors.h"
#include "quotes/uTeamStore.h"

namespace {

/// libpq's messages span lines with tabs; a dialog or stderr line wants one.
std::string OneLine(std::string text) {
  std::string out;
  bool space = false;
  for (const char c : text) {
    if (c == '\n' || c == '\t' || c == '\r' || c == ' ') {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

long long ParseLong(const std::string& text) {
  long long value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size())
    throw xError("The quote store answered with an unexpected value: " + text);
  return value;
}

// SQLSTATE of a statement the database user has no right to run.
constexpr const char* kInsufficientPrivilege = "42501";

}  // namespace

xPgResult::~xPgResult() { PQclear(result_); }

int xPgResult::Rows() const { return PQntuples(result_); }

std::string xPgResult::Text(int row, int column) const {
  return PQgetvalue(result_, row, column);
}

int xPgResult::Integer(int row, int column) const {
  return static_cast<int>(ParseLong(Text(row, column)));
}

long long xPgResult::Long(int row, int column) const { return ParseLong(Text(row, column)); }

xPgConnection::xPgConnection(const std::string& uri) : uri_(uri) {
  // Later keywords win, so the URI's own settings override ours. A server or
  // network that goes silent must not hold the window for the minutes the
  // system's TCP timeouts take: keepalives and an unacknowledged-send limit
  // end the wait after about half a minute, and the save says it did not complete.
  const char* keywords[] = {"connect_timeout", "keepalives",       "keepalives_idle",
                            "keepalives_interval", "keepalives_count", "tcp_user_timeout",
                            "application_name", "dbname",           nullptr};
  const char* values[] = {"10", "1", "10", "5", "3", "30000", "dorvik", uri.c_str(), nullptr};
  conn_ = PQconnectdbParams(keywords, values, 1);
  if (!conn_) throw xError("The quote store at " + RedactedStoreUri(uri) + " cannot be opened: out of memory.");
  if (PQstatus(conn_) != CONNECTION_OK) {
    const std::string reason = OneLine(PQerrorMessage(conn_));
    PQfinish(conn_);
    conn_ = nullptr;
    throw xError("The quote store at " + RedactedStoreUri(uri) + " cannot be opened: " + reason);
  }
  // The server's notices ("already exists, skipping") are not for the user.
  PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
}

std::string xPgConnection::User() const { return PQuser(conn_); }
std::string xPgConnection::Host() const { return PQhost(conn_); }
std::string xPgConnection::Port() const { return PQport(conn_); }
std::string xPgConnection::Database() const { return PQdb(conn_); }
bool xPgConnection::Lost() const { return PQstatus(conn_) != CONNECTION_OK; }

xPgConnection::~xPgConnection() {
  if (conn_) PQfinish(conn_);
}

void xPgConnection::Check(PGresult* result) {
  const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  const std::string reason = OneLine(result ? PQresultErrorMessage(result) : PQerrorMessage(conn_));
  const bool denied = state && std::string(state) == kInsufficientPrivilege;
  PQclear(result);
  if (denied)
    throw xError("The database user " + User() +
                 " may not make this change in the quote store: " + reason);
  if (PQstatus(conn_) != CONNECTION_OK)
    throw xError("The connection to the quote store was lost: " + reason);
  throw xError("The quote store refused a request: " + reason);
}

xPgResult xPgConnection::Run(const char* sql, const std::vector<std::string>& values) {
  std::vector<const char*> pointers;
  pointers.reserve(values.size());
  for (const std::string& value : values) pointers.push_back(value.c_str());
  PGresult* result = PQexecParams(conn_, sql, static_cast<int>(values.size()), nullptr,
                                  pointers.data(), nullptr, nullptr, 0);
  Check(result);
  return xPgResult(result);
}

void xPgConnection::RunScript(const char* sql) {
  PGresult* result = PQexec(conn_, sql);
  Check(result);
  PQclear(result);
}

xPgTransaction::xPgTransaction(xPgConnection& db) : db_(db) { db_.Run("BEGIN"); }

xPgTransaction::~xPgTransaction() {
  if (!open_) return;
  try {
    if (!db_.Lost()) db_.Run("ROLLBACK");
  } catch (...) {
    // A lost connection has rolled the transaction back on the server.
  }
}

void xPgTransaction::Commit() {
  db_.Run("COMMIT");
  open_ = false;
}
