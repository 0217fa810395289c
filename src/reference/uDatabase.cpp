#include "reference/uDatabase.h"

#include <sqlite3.h>

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "platform/uProgramFolders.h"

namespace {

bool EqualsNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && ::strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

/// Position of the column `name` (case-insensitive) among `columns`, or -1.
int IndexOfName(const std::vector<std::string>& columns, const std::string& name) {
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (EqualsNoCase(columns[c], name)) return static_cast<int>(c);
  return -1;
}

void Bind(sqlite3* db, sqlite3_stmt* statement, int index, const xValue& value) {
  int rc = SQLITE_OK;
  if (value.IsNull()) {
    rc = sqlite3_bind_null(statement, index);
  } else if (value.IsText()) {
    const std::string text = value.AsString();
    rc = sqlite3_bind_text(statement, index, text.c_str(), static_cast<int>(text.size()),
                           SQLITE_TRANSIENT);
  } else if (value.IsInteger()) {
    rc = sqlite3_bind_int64(statement, index, value.AsInteger());
  } else {
    rc = sqlite3_bind_double(statement, index, value.AsFloat());
  }
  if (rc != SQLITE_OK) throw xError(sqlite3_errmsg(db));
}

xValue ReadColumn(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
      return xValue(static_cast<long long>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
      return xValue(sqlite3_column_double(statement, column));
    case SQLITE_NULL:
      return xValue();
    default: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      return xValue(std::string(text ? text : "",
                                static_cast<std::size_t>(sqlite3_column_bytes(statement, column))));
    }
  }
}

const xValue& NullValue() {
  static const xValue null;
  return null;
}

std::vector<std::string> SplitFields(const std::string& fields) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (true) {
    const auto end = fields.find(';', start);
    names.push_back(fields.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return names;
}

}  // namespace

// ---- xValue -------------------------------------------------------------

std::string xValue::AsString() const {
  if (const auto* text = std::get_if<std::string>(&data_)) return *text;
  if (const auto* whole = std::get_if<long long>(&data_)) return std::to_string(*whole);
  if (const auto* number = std::get_if<double>(&data_)) return FloatToText(*number);
  return {};
}

double xValue::AsFloat() const {
  if (const auto* number = std::get_if<double>(&data_)) return *number;
  if (const auto* whole = std::get_if<long long>(&data_)) return static_cast<double>(*whole);
  if (const auto* text = std::get_if<std::string>(&data_))
    return text->empty() ? 0.0 : TextToFloat(*text);
  return 0.0;
}

long long xValue::AsInteger() const {
  if (const auto* whole = std::get_if<long long>(&data_)) return *whole;
  if (const auto* number = std::get_if<double>(&data_))
    return static_cast<long long>(std::trunc(*number));
  if (const auto* text = std::get_if<std::string>(&data_))
    return text->empty() ? 0 : TextToInteger(*text);
  return 0;
}

bool xValue::AsBoolean() const {
  if (const auto* text = std::get_if<std::string>(&data_)) {
    if (EqualsNoCase(*text, "true")) return true;
    if (EqualsNoCase(*text, "false") || text->empty()) return false;
    return TextToFloat(*text) != 0.0;
  }
  return AsFloat() != 0.0;
}

bool xValue::Matches(const xValue& key) const {
  if (IsNull() || key.IsNull()) return IsNull() && key.IsNull();
  if (IsText() && key.IsText()) return std::get<std::string>(data_) == std::get<std::string>(key.data_);
  if (IsNumber() && key.IsNumber()) return AsFloat() == key.AsFloat();
  // One text and one number: compare as numbers when the text is one.
  const xValue& text = IsText() ? *this : key;
  const xValue& number = IsText() ? key : *this;
  double parsed = 0;
  return TryTextToFloat(text.AsString(), parsed) && parsed == number.AsFloat();
}

// ---- xDBConnection ------------------------------------------------------

xDBConnection::xDBConnection(const std::string& path) : path_(path) {
  // Without the connection's own lock: one thread uses a connection, as its
  // cache of compiled statements is not shared between threads either, and
  // the lock would be taken and dropped for every value read.
  const int rc =
      sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    db_ = nullptr;
    throw xError(message + ": " + path);
  }
  // A missing file opens lazily in SQLite; touch the schema to fail here, not later.
  char* error = nullptr;
  if (sqlite3_exec(db_, "PRAGMA query_only = ON; SELECT count(*) FROM sqlite_master;", nullptr,
                   nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    sqlite3_close(db_);
    db_ = nullptr;
    throw xError(message + ": " + path);
  }
}

xDBConnection::~xDBConnection() {
  for (const auto& entry : statements_) sqlite3_finalize(entry.second);
  sqlite3_close(db_);
}

sqlite3_stmt* xDBConnection::Prepared(const std::string& sql) const {
  const auto found = statements_.find(sql);
  if (found != statements_.end()) {
    sqlite3_reset(found->second);
    sqlite3_clear_bindings(found->second);
    return found->second;
  }
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK)
    throw xError(sqlite3_errmsg(db_));
  if (!raw) return nullptr;
  // Texts built with values in them would grow the cache without end.
  if (statements_.size() >= 512) {
    for (const auto& entry : statements_) sqlite3_finalize(entry.second);
    statements_.clear();
  }
  statements_.emplace(sql, raw);
  return raw;
}

// ---- xReadTransaction ---------------------------------------------------

namespace {
/// Runs a statement without rows through the connection's cache of compiled
/// statements; true when it succeeded.
bool RunStatement(const xDBConnection& connection, const char* sql) {
  sqlite3_stmt* statement = connection.Prepared(sql);
  const bool done = sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_reset(statement);
  return done;
}
}  // namespace

xReadTransaction::xReadTransaction(const xDBConnection& connection) {
  // Without it every query locks and unlocks the file on its own; a failure
  // here leaves them doing just that.
  if (sqlite3_get_autocommit(connection.Handle()) && RunStatement(connection, "BEGIN"))
    connection_ = &connection;
}

xReadTransaction::~xReadTransaction() {
  if (connection_) RunStatement(*connection_, "COMMIT");
}

// ---- xRowReader ---------------------------------------------------------

xRowReader::xRowReader(const xDBConnection& connection, const std::string& sql,
                       const std::vector<xValue>& parameters)
    : connection_(&connection), statement_(connection.Prepared(sql)) {
  if (!statement_) throw xError("Empty query text.");
  try {
    for (std::size_t i = 0; i < parameters.size(); ++i)
      Bind(connection.Handle(), statement_, static_cast<int>(i + 1), parameters[i]);
    const int count = sqlite3_column_count(statement_);
    columns_.reserve(static_cast<std::size_t>(count));
    for (int c = 0; c < count; ++c) columns_.emplace_back(sqlite3_column_name(statement_, c));
  } catch (...) {
    sqlite3_reset(statement_);
    throw;
  }
}

// The statement stays with the connection: it is only reset when done.
xRowReader::~xRowReader() {
  sqlite3_reset(statement_);
}

bool xRowReader::Next() {
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) throw xError(sqlite3_errmsg(connection_->Handle()));
  return false;
}

int xRowReader::FieldIndex(const std::string& name) const {
  return IndexOfName(columns_, name);
}

xValue xRowReader::Field(int index) const {
  return index < 0 ? xValue() : ReadColumn(statement_, index);
}

sqlite3_value* xRowReader::ValueOf(int index) const {
  // The value stays the statement's: read on the connection's one thread.
  return index < 0 ? nullptr : sqlite3_column_value(statement_, index);
}

std::string xRowReader::Text(int index) const {
  sqlite3_value* value = ValueOf(index);
  switch (value ? sqlite3_value_type(value) : SQLITE_NULL) {
    case SQLITE_NULL:
      return {};
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
      return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_value_bytes(value)));
    }
    default:
      return Field(index).AsString();
  }
}

double xRowReader::Float(int index) const {
  sqlite3_value* value = ValueOf(index);
  switch (value ? sqlite3_value_type(value) : SQLITE_NULL) {
    case SQLITE_NULL:
      return 0.0;
    case SQLITE_FLOAT:
      return sqlite3_value_double(value);
    case SQLITE_INTEGER:
      return static_cast<double>(sqlite3_value_int64(value));
    default:
      return Field(index).AsFloat();
  }
}

bool xRowReader::Boolean(int index) const {
  sqlite3_value* value = ValueOf(index);
  switch (value ? sqlite3_value_type(value) : SQLITE_NULL) {
    case SQLITE_NULL:
      return false;
    case SQLITE_FLOAT:
      return sqlite3_value_double(value) != 0.0;
    case SQLITE_INTEGER:
      return sqlite3_value_int64(value) != 0;
    default:
      return Field(index).AsBoolean();
  }
}

// ---- xQuery -------------------------------------------------------------

void xQuery::SetSQL(std::string sql) {
  Close();
  sql_ = std::move(sql);
}

void xQuery::Open() {
  Close();
  xRowReader reader(*connection_, sql_, Parameters);
  std::vector<std::string> columns = reader.FieldNames();
  std::vector<std::vector<xValue>> rows;
  while (reader.Next()) {
    std::vector<xValue> row;
    row.reserve(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) row.push_back(reader.Field(static_cast<int>(c)));
    rows.push_back(std::move(row));
  }
  columns_ = std::move(columns);
  rows_ = std::move(rows);
  active_ = true;
  ApplyFilter();
}

void xQuery::Close() {
  active_ = false;
  columns_.clear();
  rows_.clear();
  visible_.clear();
  current_ = 0;
}

void xQuery::MoveTo(int recNo) {
  current_ =
      recNo < 0 ? visible_.size() : std::min(static_cast<std::size_t>(recNo), visible_.size());
}

int xQuery::ColumnIndex(const std::string& name) const {
  return IndexOfName(columns_, name);
}

bool xQuery::HasField(const std::string& name) const {
  return ColumnIndex(name) >= 0;
}

const xValue& xQuery::FieldByName(const std::string& name) const {
  const int column = ColumnIndex(name);
  if (column < 0) throw xError("Field '" + name + "' not found");
  return Field(column);
}

const xValue& xQuery::Field(int column) const {
  if (column < 0 || static_cast<std::size_t>(column) >= columns_.size()) return NullValue();
  const std::vector<xValue>* row = probe_;
  if (!row) {
    if (Eof()) return NullValue();
    row = &rows_[visible_[current_]];
  }
  return (*row)[static_cast<std::size_t>(column)];
}

bool xQuery::Locate(const std::string& fields, const std::vector<xValue>& keys) {
  const auto names = SplitFields(fields);
  if (names.size() != keys.size())
    throw xError("Locate: " + std::to_string(names.size()) + " fields but " +
                 std::to_string(keys.size()) + " values");
  std::vector<std::size_t> columns;
  for (const auto& name : names) {
    const int column = ColumnIndex(name);
    if (column < 0) throw xError("Field '" + name + "' not found");
    columns.push_back(static_cast<std::size_t>(column));
  }
  for (std::size_t i = 0; i < visible_.size(); ++i) {
    const auto& row = rows_[visible_[i]];
    bool all = true;
    for (std::size_t k = 0; k < columns.size() && all; ++k) all = row[columns[k]].Matches(keys[k]);
    if (all) {
      current_ = i;
      return true;
    }
  }
  return false;
}

void xQuery::SetFilter(RowFilter filter) {
  filter_ = std::move(filter);
  ApplyFilter();
}

void xQuery::ClearFilter() {
  filter_ = nullptr;
  ApplyFilter();
}

void xQuery::ApplyFilter() {
  visible_.clear();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (filter_) {
      probe_ = &rows_[i];
      bool keep = false;
      try {
        keep = filter_(*this);
      } catch (...) {
        probe_ = nullptr;
        throw;
      }
      probe_ = nullptr;
      if (!keep) continue;
    }
    visible_.push_back(i);
  }
  current_ = 0;
}

std::string ReferenceDatabasePath() {
  return (ProgramFolder() / "dorvik.db").string();
}
