#pragma once
// What the sizing tests share: the reference database, the converters, item
// fixtures loaded as the program loads documents, and catalogue copies that a
// test may change.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>
#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/uNumberFormat.h"
#include "platform/uProgramFolders.h"
#include "reference/uConverters.h"
#include "sizing/uCalculation_Phase.h"
#include "sizing/uCatalogueQuery.h"
#include "item/uItemDocument.h"

class SizingTest : public testing::Test {
 public:
  static void SetUpTestSuite() {
    SetProgramFolder(DORVIK_BIN_DIR);
    db_ = std::make_unique<xDBConnection>(ReferenceDatabasePath());
  }
  static void TearDownTestSuite() { db_.reset(); }
  void TearDown() override { SetFormatSettings(xFormatSettings{}); }

  /// Loads a fixture item document (its first item) and makes the page arguments.
  xPageArgs Load(const std::string& fixture, const xDBConnection* db = nullptr) {
    const auto result = doc_.load_file((std::string(DORVIK_FIXTURES_DIR) + "/" + fixture).c_str());
    EXPECT_TRUE(result) << fixture << ": " << result.description();
    LocaliseNumbers(doc_.document_element());
    xPageArgs args;
    args.DBConnection = db ? db : db_.get();
    args.Units = CreateUnits(*args.DBConnection);
    args.Item = doc_.document_element().child("item");
    return args;
  }
  static pugi::xml_node Process(const xPageArgs& args) { return args.Item.child("process"); }
  static pugi::xml_node Condition(const xPageArgs& args, int i) {
    return PhaseItem::Conditions(Process(args)).at(static_cast<std::size_t>(i));
  }
  /// Writes a number into the item as the pages do.
  static void Set(pugi::xml_node parent, const char* path, double value) {
    WriteFloat(parent.first_element_by_path(path), value);
  }
  /// The catalogue of the item's specification.
  static std::unique_ptr<xQuery> Catalogue(const xPageArgs& args) {
    auto q = std::make_unique<xQuery>(*args.DBConnection);
    OpenValveCatalogue(*q, ReadChildText(Process(args), "phase"),
                       ReadValveSpecification(Process(args)));
    return q;
  }
  static std::unique_ptr<xCalculation_Phase> Calculation(const xPageArgs& args) {
    return CreatePhaseCalculation(ReadChildText(Process(args), "phase"));
  }

  /// A copy of the reference database changed by `sql`, opened read-only.
  static std::unique_ptr<xDBConnection> ChangedCatalogue(const std::string& sql) {
    const auto path =
        std::filesystem::temp_directory_path() /
        ("dorvik_sizing_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++) + ".db");
    std::filesystem::copy_file(ReferenceDatabasePath(), path,
                               std::filesystem::copy_options::overwrite_existing);
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(raw);
    auto db = std::make_unique<xDBConnection>(path.string());
    std::filesystem::remove(path);  // the open connection keeps the file's data
    return db;
  }

  pugi::xml_document doc_;
  static inline std::unique_ptr<xDBConnection> db_;
  static inline int counter_ = 0;
};

/// The attributes of a result element, for compact checks.
struct Shown {
  double value;
  bool error;
  std::string text;
  std::string sigfigs;
};
inline Shown ShownOf(pugi::xml_node condition, const char* name) {
  const pugi::xml_node e = condition.child(name);
  return {ReadChildFloat(condition, name), e.attribute("error").as_bool(),
          e.attribute("text").value(), e.attribute("sigfigs").value()};
}
