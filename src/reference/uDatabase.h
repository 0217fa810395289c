#pragma once
// Read access to the reference database: one connection, queries that hold
// their rows in memory and are read forward, by column name, located and
// filtered on the client side.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

/// One value of a row or a query parameter: null, whole number, number or text.
class xValue {
 public:
  xValue() = default;
  xValue(long long v) : data_(v) {}
  xValue(int v) : data_(static_cast<long long>(v)) {}
  xValue(double v) : data_(v) {}
  xValue(std::string v) : data_(std::move(v)) {}
  xValue(const char* v) : data_(std::string(v)) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(data_); }
  bool IsText() const { return std::holds_alternative<std::string>(data_); }
  bool IsNumber() const { return !IsNull() && !IsText(); }
  bool IsInteger() const { return std::holds_alternative<long long>(data_); }

  /// Text of the value; a number in the user's number format; null reads "".
  std::string AsString() const;
  /// Number of the value; text is read in the user's format; null reads 0.
  double AsFloat() const;
  /// Whole number of the value (numbers are truncated); null reads 0.
  long long AsInteger() const;
  /// Non-zero numbers and the text "true" read true; null reads false.
  bool AsBoolean() const;

  /// Exact equality as a locate compares: numbers by value, texts as texts.
  bool Matches(const xValue& key) const;

 private:
  std::variant<std::monostate, long long, double, std::string> data_;
};

/// The read-only connection to the reference database, for one thread.
class xDBConnection {
 public:
  /// Opens the database file read-only. Throws xError with the database's message.
  explicit xDBConnection(const std::string& path);
  ~xDBConnection();
  xDBConnection(const xDBConnection&) = delete;
  xDBConnection& operator=(const xDBConnection&) = delete;

  sqlite3* Handle() const { return db_; }
  const std::string& Path() const { return path_; }

  /// The compiled statement of `sql`, reset and without bindings. Pages run
  /// the same few texts over and over; each is compiled once per connection.
  /// Throws xError with the database's message; nullptr for an empty text.
  sqlite3_stmt* Prepared(const std::string& sql) const;

 private:
  sqlite3* db_ = nullptr;
  std::string path_;
  mutable std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

/// Queries run while it lives read one snapshot of the database under one
/// lock, instead of taking and dropping the file lock for each; for reading
/// many small tables together. Nothing happens when a transaction is open.
class xReadTransaction {
 public:
  explicit xReadTransaction(const xDBConnection& connection);
  ~xReadTransaction();
  xReadTransaction(const xReadTransaction&) = delete;
  xReadTransaction& operator=(const xReadTransaction&) = delete;

 private:
  const xDBConnection* connection_ = nullptr;  ///< set when this began the transaction
};

/// The rows of one query read one at a time from the connection's compiled
/// statement, nothing kept: for filling the caller's own rows straight from a
/// table. Values read as a query's do. No other query runs on the connection
/// while it reads: the connection may drop its compiled statements then.
class xRowReader {
 public:
  /// Runs `sql` with `parameters` bound to its `?` placeholders, in order;
  /// the cursor is before the first row. Throws xError with the database's
  /// message, "Empty query text." for an empty text.
  xRowReader(const xDBConnection& connection, const std::string& sql,
             const std::vector<xValue>& parameters = {});
  ~xRowReader();
  xRowReader(const xRowReader&) = delete;
  xRowReader& operator=(const xRowReader&) = delete;

  /// Moves to the next row; false past the last. Throws xError with the
  /// database's message.
  bool Next();
  int FieldCount() const { return static_cast<int>(columns_.size()); }
  /// The names of the columns, in order.
  const std::vector<std::string>& FieldNames() const { return columns_; }
  /// Position of the column `name` (case-insensitive), or -1.
  int FieldIndex(const std::string& name) const;
  /// The column at `index` of the current row; null for -1.
  xValue Field(int index) const;
  /// Field(index).AsString(), AsFloat() and AsBoolean(), read straight from
  /// the row when the column holds what is asked for.
  std::string Text(int index) const;
  double Float(int index) const;
  bool Boolean(int index) const;

 private:
  /// The column's value in the current row; nullptr for -1.
  sqlite3_value* ValueOf(int index) const;

  const xDBConnection* connection_;
  sqlite3_stmt* statement_;
  std::vector<std::string> columns_;
};

/// A query whose rows are read into memory when it is opened.
class xQuery {
 public:
  using RowFilter = std::function<bool(const xQuery&)>;

  explicit xQuery(const xDBConnection& connection) : connection_(&connection) {}
  xQuery(const xDBConnection& connection, std::string sql)
      : connection_(&connection), sql_(std::move(sql)) {}

  void SetSQL(std::string sql);
  const std::string& SQL() const { return sql_; }
  /// Values bound to the `?` placeholders, in order.
  std::vector<xValue> Parameters;

  /// Runs the query and reads all its rows; the cursor is on the first row.
  /// Throws xError with the database's message.
  void Open();
  void Close();
  bool Active() const { return active_; }

  // Forward reading over the rows that pass the filter.
  bool Eof() const { return current_ >= visible_.size(); }
  bool Bof() const { return current_ == 0; }
  void First() { current_ = 0; }
  void Next() {
    if (current_ < visible_.size()) ++current_;
  }
  int RecordCount() const { return static_cast<int>(visible_.size()); }
  /// Position of the current row among the rows that pass the filter, from 0.
  int RecNo() const { return static_cast<int>(current_); }
  void MoveTo(int recNo);

  /// The column `name` (case-insensitive) of the current row; null on an
  /// empty query or past the end. Throws xError "Field '%s' not found".
  const xValue& FieldByName(const std::string& name) const;
  bool HasField(const std::string& name) const;
  /// Position of the column `name` (case-insensitive), or -1; for reading
  /// many rows by Field.
  int FieldIndex(const std::string& name) const { return ColumnIndex(name); }
  /// The column at `index` (from FieldIndex) of the current row; null for a
  /// column the query lacks (-1), on an empty query or past the end.
  const xValue& Field(int index) const;
  const std::vector<std::string>& FieldNames() const { return columns_; }

  /// Moves to the first row (among those passing the filter) whose columns
  /// match the keys exactly. `fields` names one column or two joined by ";".
  /// Returns false and stays put when no row matches.
  bool Locate(const std::string& fields, const std::vector<xValue>& keys);

  /// Client-side record filter: only rows for which `filter` holds are seen.
  /// The cursor goes to the first such row.
  void SetFilter(RowFilter filter);
  void ClearFilter();
  bool Filtered() const { return static_cast<bool>(filter_); }

 private:
  int ColumnIndex(const std::string& name) const;
  void ApplyFilter();

  const xDBConnection* connection_;
  std::string sql_;
  bool active_ = false;
  std::vector<std::string> columns_;
  std::vector<std::vector<xValue>> rows_;
  std::vector<std::size_t> visible_;
  std::size_t current_ = 0;
  RowFilter filter_;
  /// Row under test while the filter runs; FieldByName reads it.
  const std::vector<xValue>* probe_ = nullptr;
};

/// The reference database of the program folder.
std::string ReferenceDatabasePath();
