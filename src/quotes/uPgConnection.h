#pragma once
// A libpq connection with statements that take their values as parameters,
// and failures turned into messages a user can act on.
#include <string>
#include <utility>
#include <vector>

// libpq's own types, named as libpq-fe.h names them.
struct pg_conn;
struct pg_result;

/// The rows of one statement's result, as texts.
class xPgResult {
 public:
  explicit xPgResult(pg_result* result) : result_(result) {}
  ~xPgResult();
  xPgResult(xPgResult&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
  xPgResult(const xPgResult&) = delete;
  xPgResult& operator=(const xPgResult&) = delete;
  xPgResult& operator=(xPgResult&& other) noexcept {
    std::swap(result_, other.result_);
    return *this;
  }

  int Rows() const;
  std::string Text(int row, int column) const;
  int Integer(int row, int column) const;
  long long Long(int row, int column) const;

 private:
  pg_result* result_;
};

class xPgConnection {
 public:
  /// Connects, waiting at most ten seconds unless the URI says otherwise.
  /// Throws xError "The quote store at <uri> cannot be opened: <reason>".
  explicit xPgConnection(const std::string& uri);
  ~xPgConnection();
  xPgConnection(const xPgConnection&) = delete;
  xPgConnection& operator=(const xPgConnection&) = delete;

  /// Runs one statement with its values as text parameters. Throws xError
  /// with the server's reason; a write the database user has no right to
  /// make says so.
  xPgResult Run(const char* sql, const std::vector<std::string>& values = {});
  /// Runs fixed SQL text that may hold several statements and no values.
  void RunScript(const char* sql);
  /// The database user the connection logged in as.
  std::string User() const;
  std::string Host() const;
  std::string Port() const;
  std::string Database() const;
  const std::string& Uri() const { return uri_; }
  /// True when the connection to the server has been lost.
  bool Lost() const;

 private:
  void Check(pg_result* result);
  pg_conn* conn_ = nullptr;
  std::string uri_;
};

/// A transaction that is rolled back unless committed.
class xPgTransaction {
 public:
  explicit xPgTransaction(xPgConnection& db);
  ~xPgTransaction();
  xPgTransaction(const xPgTransaction&) = delete;
  xPgTransaction& operator=(const xPgTransaction&) = delete;
  void Commit();

 private:
  xPgConnection& db_;
  bool open_ = true;
};
