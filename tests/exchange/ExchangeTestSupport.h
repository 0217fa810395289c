#pragma once
// What the exchange tests share: the reference database and converters, the
// default item, and openpyxl run as an independent writer and reader.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "TempFolder.h"
#include "exchange/uDutyImport.h"
#include "item/uPageArgs.h"
#include "reference/uDatabase.h"

/// The Debian interpreter, whose packages include openpyxl.
inline constexpr const char* kPython = "/usr/bin/python3";

/// Writes an xlsx file with openpyxl from a sheet specification
/// {"sheets": [{"name", "rows", "formats"}]}.
inline void WriteWithOpenpyxl(const std::filesystem::path& file, const nlohmann::json& spec,
                              const xTempFolder& folder) {
  const std::filesystem::path input = folder / "spec.json";
  WriteFileText(input, spec.dump());
  const std::string command = std::string(kPython) + " " + DORVIK_SOURCE_DIR +
                              "/tests/exchange/sheets.py write '" + file.string() + "' < '" +
                              input.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

/// What openpyxl reads from an xlsx file (see sheets.py).
inline nlohmann::json ReadWithOpenpyxl(const std::filesystem::path& file, const xTempFolder& folder) {
  const std::filesystem::path output = folder / "dump.json";
  const std::string command = std::string(kPython) + " " + DORVIK_SOURCE_DIR +
                              "/tests/exchange/sheets.py read '" + file.string() + "' > '" +
                              output.string() + "'";
  if (std::system(command.c_str()) != 0) {
    ADD_FAILURE() << command;
    return {};
  }
  return nlohmann::json::parse(ReadFileText(output));
}

/// The reference database, the converters and the default item template.
class ExchangeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    db = std::make_unique<xDBConnection>(std::string(DORVIK_BIN_DIR) + "/dorvik.db");
    units = CreateUnits(*db);
  }
  static void TearDownTestSuite() {
    units = {};
    db.reset();
  }
  void SetUp() override {
    args.DBConnection = db.get();
    args.Units = units;
    templateItem = LoadItemTemplate(std::string(DORVIK_BIN_DIR) + "/defaultitem.xml", defaults);
  }

  /// Imports CSV text written to a file named `name`.
  void ImportCsv(const std::string& text, xDutyImport& result, const std::string& name = "Duties.csv") {
    const std::filesystem::path file = folder / name;
    WriteFileText(file, text);
    ImportDuties(ReadDutySheet(file), args, templateItem, result);
  }

  static inline std::unique_ptr<xDBConnection> db;
  static inline xUnits units;
  xPageArgs args;
  pugi::xml_document defaults;
  pugi::xml_node templateItem;
  xTempFolder folder;
};
