#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "reference/uDatabase.h"

namespace {

namespace fs = std::filesystem;

// A small catalogue written with SQLite directly, then opened read-only the
// way the program opens the reference database.
class QueryTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    path_ = fs::temp_directory_path() / ("dorvik_query_" + std::to_string(::getpid()) + ".db");
    fs::remove(path_);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    const char* sql =
        "CREATE TABLE Valves (ID INTEGER PRIMARY KEY, Name TEXT COLLATE NOCASE, Size TEXT COLLATE "
        "NOCASE,"
        " Cv REAL, Stages INTEGER, UpStop INTEGER, Note TEXT);"
        "INSERT INTO Valves (Name, Size, Cv, Stages, UpStop, Note) VALUES"
        " ('GL-100', '2\"', 46.5, 1, 1, 'first'),"
        " ('GL-101', '2\"', 60, 2, 0, NULL),"
        " ('GL-200', '3\"', 110.25, NULL, 1, 'third'),"
        " ('gl-300', '4\"', 195, 3, 0, '');";
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    connection_ = std::make_unique<xDBConnection>(path_.string());
  }
  static void TearDownTestSuite() {
    connection_.reset();
    fs::remove(path_);
  }

  static xQuery Open(const std::string& sql, std::vector<xValue> parameters = {}) {
    xQuery query(*connection_, sql);
    query.Parameters = std::move(parameters);
    query.Open();
    return query;
  }

  static inline fs::path path_;
  static inline std::unique_ptr<xDBConnection> connection_;
};

TEST_F(QueryTest, ReadsForwardByCaseInsensitiveColumnName) {
  xQuery q = Open("select * from Valves order by ID ;");
  EXPECT_EQ(q.RecordCount(), 4);
  std::vector<std::string> names;
  for (; !q.Eof(); q.Next()) names.push_back(q.FieldByName("name").AsString());
  EXPECT_EQ(names, (std::vector<std::string>{"GL-100", "GL-101", "GL-200", "gl-300"}));
  q.First();
  EXPECT_DOUBLE_EQ(q.FieldByName("CV").AsFloat(), 46.5);
}

TEST_F(QueryTest, NullsReadAsZeroOrEmptyText) {
  xQuery q = Open("select * from Valves where Name = 'GL-200' ;");
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_TRUE(q.FieldByName("Stages").IsNull());
  EXPECT_EQ(q.FieldByName("Stages").AsInteger(), 0);
  EXPECT_EQ(q.FieldByName("Stages").AsFloat(), 0.0);
  EXPECT_EQ(q.FieldByName("Stages").AsString(), "");
  EXPECT_FALSE(q.FieldByName("Stages").AsBoolean());
}

TEST_F(QueryTest, TextParametersCompareWithoutCaseAsTheCatalogueExpects) {
  xQuery q =
      Open("select * from Valves where Name = ? and Cv > ? ;", {xValue("GL-300"), xValue(100.0)});
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName("Name").AsString(), "gl-300");
}

TEST_F(QueryTest, ParameterTextIsNeverSql) {
  xQuery q = Open("select * from Valves where Name = ? ;", {xValue("x' or '1'='1")});
  EXPECT_EQ(q.RecordCount(), 0);
}

TEST_F(QueryTest, BooleanLiteralMatchesStoredOnes) {
  xQuery q = Open("select Name from Valves where UpStop = true order by ID ;");
  EXPECT_EQ(q.RecordCount(), 2);
}

TEST_F(QueryTest, LocatesOnOneOrTwoColumns) {
  xQuery q = Open("select * from Valves order by ID ;");
  EXPECT_TRUE(q.Locate("Name", {xValue("GL-200")}));
  EXPECT_EQ(q.RecNo(), 2);
  EXPECT_TRUE(q.Locate("Size;Cv", {xValue("2\""), xValue(60.0)}));
  EXPECT_EQ(q.FieldByName("Name").AsString(), "GL-101");
  // A number written as text still finds a numeric column.
  EXPECT_TRUE(q.Locate("Size;Cv", {xValue("3\""), xValue("110.25")}));
  EXPECT_EQ(q.FieldByName("Name").AsString(), "GL-200");
}

TEST_F(QueryTest, LocateIsExactAndStaysPutWhenNothingMatches) {
  xQuery q = Open("select * from Valves order by ID ;");
  ASSERT_TRUE(q.Locate("Name", {xValue("GL-101")}));
  EXPECT_FALSE(q.Locate("Name", {xValue("gl-101")}));
  EXPECT_FALSE(q.Locate("Name", {xValue("GL-1")}));
  EXPECT_EQ(q.FieldByName("Name").AsString(), "GL-101");
  EXPECT_THROW(q.Locate("Name;Cv", {xValue("GL-101")}), xError);
}

TEST_F(QueryTest, FilterHidesRowsFromReadingCountingAndLocating) {
  xQuery q = Open("select * from Valves order by ID ;");
  q.SetFilter([](const xQuery& row) { return row.FieldByName("Size").AsString() == "2\""; });
  EXPECT_TRUE(q.Filtered());
  EXPECT_EQ(q.RecordCount(), 2);
  EXPECT_EQ(q.FieldByName("Name").AsString(), "GL-100");
  EXPECT_FALSE(q.Locate("Name", {xValue("GL-200")}));
  q.ClearFilter();
  EXPECT_EQ(q.RecordCount(), 4);
  EXPECT_TRUE(q.Locate("Name", {xValue("GL-200")}));
}

TEST_F(QueryTest, NumbersAsTextFollowTheUsersSeparator) {
  const xFormatSettings saved = FormatSettings();
  SetFormatSettings({',', saved.ShortDateFormat});
  xQuery q = Open("select Cv from Valves where Name = 'GL-200' ;");
  EXPECT_EQ(q.FieldByName("Cv").AsString(), "110,25");
  SetFormatSettings(saved);
  EXPECT_EQ(q.FieldByName("Cv").AsString(), "110.25");
}

TEST_F(QueryTest, FailuresCarryTheDatabaseMessage) {
  try {
    Open("select * from NoSuchTable ;");
    FAIL();
  } catch (const xError& e) {
    EXPECT_STREQ(e.what(), "no such table: NoSuchTable");
  }
  xQuery q = Open("select * from Valves ;");
  try {
    q.FieldByName("Nope");
    FAIL();
  } catch (const xError& e) {
    EXPECT_STREQ(e.what(), "Field 'Nope' not found");
  }
}

// The connection compiles a text once and runs it again with new parameters:
// nothing of an earlier run, its bindings or a failure may carry over.
TEST_F(QueryTest, TextRunAgainReadsOnlyItsOwnParameters) {
  const std::string sql = "select Name from Valves where Size = ? order by ID ;";
  xQuery two = Open(sql, {xValue("2\"")});
  xQuery three = Open(sql, {xValue("3\"")});
  EXPECT_EQ(two.RecordCount(), 2);
  EXPECT_EQ(two.FieldByName("Name").AsString(), "GL-100");
  EXPECT_EQ(three.RecordCount(), 1);
  EXPECT_EQ(three.FieldByName("Name").AsString(), "GL-200");
  // Fewer parameters than before: the missing one is null, not the old value.
  EXPECT_EQ(Open(sql).RecordCount(), 0);
  // A run cut short by a bad parameter leaves the text usable.
  EXPECT_THROW(Open("select Name from Valves where Size = ? and Cv > ? ;",
                    {xValue("2\""), xValue(1.0), xValue(2.0)}),
               xError);
  EXPECT_EQ(
      Open("select Name from Valves where Size = ? and Cv > ? ;", {xValue("2\""), xValue(50.0)})
          .RecordCount(),
      1);
}

TEST_F(QueryTest, FieldsByPositionReadAsByNameAndAMissingColumnReadsNull) {
  xQuery q = Open("select * from Valves order by ID ;");
  const int cv = q.FieldIndex("cv");
  ASSERT_EQ(cv, 3);
  EXPECT_DOUBLE_EQ(q.Field(cv).AsFloat(), 46.5);
  EXPECT_EQ(q.FieldIndex("Nope"), -1);
  EXPECT_TRUE(q.Field(-1).IsNull());
  EXPECT_TRUE(q.Field(99).IsNull());
  q.MoveTo(-1);  // past the end
  EXPECT_TRUE(q.Field(cv).IsNull());
}

// Reading a table straight into rows of one's own gives what a query holds,
// for every stored type: whole numbers, reals, texts, nulls and bytes.
TEST_F(QueryTest, ARowReaderReadsEveryValueAsAQueryDoes) {
  const std::string sql =
      "select Name, Cv, Stages, UpStop, Note, 'TRUE' as Flag, '2.5' as Figure,"
      " X'3132' as Bytes from Valves order by ID ;";
  const struct {
    const char* column;
    bool number;  ///< reads as a number and as true or false in every row
  } columns[] = {{"Name", false},   {"cv", true},      {"Stages", true}, {"UpStop", true},
                 {"Note", false},   {"Flag", false},   {"Figure", true}, {"Bytes", true},
                 {"Missing", true}};
  xQuery query = Open(sql);
  xRowReader reader(*connection_, sql);
  EXPECT_EQ(reader.FieldNames(), query.FieldNames());
  int rows = 0;
  for (; reader.Next(); query.Next(), ++rows) {
    ASSERT_FALSE(query.Eof());
    for (const auto& c : columns) {
      SCOPED_TRACE(std::string(c.column) + " of row " + std::to_string(rows + 1));
      const int index = reader.FieldIndex(c.column);
      EXPECT_EQ(index, query.FieldIndex(c.column));
      const xValue& held = query.Field(index);
      EXPECT_EQ(reader.Text(index), held.AsString());
      if (!c.number) continue;
      EXPECT_EQ(reader.Float(index), held.AsFloat());
      EXPECT_EQ(reader.Boolean(index), held.AsBoolean());
    }
    EXPECT_TRUE(reader.Boolean(reader.FieldIndex("Flag")));
  }
  EXPECT_EQ(rows, 4);
  EXPECT_TRUE(query.Eof());
}

// A read transaction ends only a transaction it began itself.
TEST_F(QueryTest, ReadTransactionLeavesAnOpenTransactionOpen) {
  sqlite3* db = connection_->Handle();
  {
    const xReadTransaction snapshot(*connection_);
    EXPECT_EQ(sqlite3_get_autocommit(db), 0);
    EXPECT_EQ(Open("select * from Valves ;").RecordCount(), 4);
  }
  EXPECT_NE(sqlite3_get_autocommit(db), 0);
  ASSERT_EQ(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
  { const xReadTransaction inner(*connection_); }
  EXPECT_EQ(sqlite3_get_autocommit(db), 0);
  ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
}

TEST_F(QueryTest, ConnectionIsReadOnly) {
  xQuery q(*connection_, "insert into Valves (Name) values ('X') ;");
  EXPECT_THROW(q.Open(), xError);
}

TEST(Connection, MissingFileFailsAtOpenNamingTheFile) {
  const std::string missing = (fs::temp_directory_path() / "dorvik_no_such.db").string();
  try {
    xDBConnection db(missing);
    FAIL();
  } catch (const xError& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
  EXPECT_FALSE(fs::exists(missing)) << "opening must never create a database";
}

}  // namespace
