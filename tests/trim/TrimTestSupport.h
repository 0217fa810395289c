#pragma once
// What the trim tests share: the reference database, the converters and the
// trim fixture item, loaded as the program loads documents.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string>

#include "item/uItemDocument.h"
#include "platform/uErrors.h"
#include "platform/uNumberFormat.h"
#include "platform/uProgramFolders.h"
#include "reference/uConverters.h"
#include "trim/uTrimSection.h"

class TrimTest : public testing::Test {
 public:
  static void SetUpTestSuite() {
    SetProgramFolder(DORVIK_BIN_DIR);
    db_ = std::make_unique<xDBConnection>(ReferenceDatabasePath());
    units_ = CreateUnits(*db_);
  }
  static void TearDownTestSuite() {
    units_ = {};
    db_.reset();
  }
  void TearDown() override { SetFormatSettings(xFormatSettings{}); }

  /// The first item of the trim fixture, with page arguments on it.
  xPageArgs Load(const std::string& fixture = "trim_liquid.xml") {
    const auto result = doc_.load_file((std::string(DORVIK_FIXTURES_DIR) + "/" + fixture).c_str());
    EXPECT_TRUE(result) << fixture << ": " << result.description();
    LocaliseNumbers(doc_.document_element());
    xPageArgs args;
    args.DBConnection = db_.get();
    args.Units = units_;
    args.Item = doc_.document_element().child("item");
    return args;
  }
  static pugi::xml_node Process(const xPageArgs& args) { return args.Item.child("process"); }
  static pugi::xml_node Section(const xPageArgs& args, int n) {
    return TrimItem::FindSection(TrimItem::TrimDesign(Process(args)), n);
  }
  static void Set(pugi::xml_node parent, const char* path, const std::string& text) {
    pugi::xml_node node = parent;
    std::string rest = path;
    for (std::size_t at; (at = rest.find('/')) != std::string::npos; rest = rest.substr(at + 1))
      node = FindOrAddChild(node, rest.substr(0, at));
    WriteText(FindOrAddChild(node, rest), text);
  }
  static std::string Message(const std::function<void()>& run) {
    try {
      run();
    } catch (const xError& e) {
      return e.what();
    }
    return "";
  }

  pugi::xml_document doc_;
  static inline std::unique_ptr<xDBConnection> db_;
  static inline xUnits units_;
};
