#pragma once
// An item document on the reference database, as the sheet and price pages
// are given it.
#include <gtest/gtest.h>

#include <memory>
#include <pugixml.hpp>

#include "item/uPageArgs.h"
#include "platform/uProgramFolders.h"
#include "reference/uConverters.h"
#include "reference/uDatabase.h"

class SheetItemTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    SetProgramFolder(DORVIK_BIN_DIR);
    db_ = std::make_unique<xDBConnection>(ReferenceDatabasePath());
  }
  static void TearDownTestSuite() { db_.reset(); }
  /// Loads `item` (an item element as text) as the item of the pages.
  void LoadItem(const char* item) {
    ASSERT_TRUE(doc_.load_string(item));
    args_.DBConnection = db_.get();
    args_.Units = CreateUnits(*db_);
    args_.Item = doc_.child("item");
  }
  pugi::xml_node Process() { return args_.Item.child("process"); }

  static inline std::unique_ptr<xDBConnection> db_;
  pugi::xml_document doc_;
  xPageArgs args_;
};
