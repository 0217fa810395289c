// Text in the reference database compares as the program expects: without
// regard to letter case, in every table and column.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/uProgramFolders.h"
#include "reference/uDatabase.h"

namespace {

std::vector<std::string> Column(const xDBConnection& db, const std::string& sql,
                                const char* column) {
  xQuery q(db, sql);
  q.Open();
  std::vector<std::string> values;
  for (; !q.Eof(); q.Next()) values.push_back(q.FieldByName(column).AsString());
  return values;
}

TEST(ReferenceText, EveryTextColumnComparesWithoutLetterCase) {
  SetProgramFolder(DORVIK_BIN_DIR);
  const xDBConnection db(ReferenceDatabasePath());
  const auto tables =
      Column(db, "select name from sqlite_master where type = 'table' order by name;", "name");
  ASSERT_FALSE(tables.empty());
  for (const std::string& table : tables) {
    for (const std::string& column :
         Column(db, "select name from pragma_table_info('" + table + "');", "name")) {
      const char* type = nullptr;
      const char* collation = nullptr;
      ASSERT_EQ(sqlite3_table_column_metadata(db.Handle(), nullptr, table.c_str(), column.c_str(),
                                              &type, &collation, nullptr, nullptr, nullptr),
                SQLITE_OK);
      if (std::string(type ? type : "") == "TEXT") {
        EXPECT_STREQ(collation, "NOCASE") << table << "." << column;
      }
    }
  }
}

}  // namespace
