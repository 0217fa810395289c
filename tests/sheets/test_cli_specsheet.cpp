// dorvik specsheet: the sheet of each item as its page opens it, and with
// --write saved as leaving the page saves it, so the PDF no longer asks for
// the sheet to be revisited.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <filesystem>

#include "CliRunner.h"
#include "TempFolder.h"
#include "item/uItemDocument.h"
#include "platform/uProgramFolders.h"

namespace {

namespace fs = std::filesystem;

class SpecSheetCommand : public testing::Test {
 protected:
  void SetUp() override {
    SetProgramFolder(DORVIK_BIN_DIR);
    quote_ = (folder_ / "quote.dqf").string();
    fs::copy_file(fs::path(DORVIK_SOURCE_DIR) / "examples/sample_quote.dqf", quote_);
  }
  /// Item 1 of the quote, re-rated to `rating` with its sheet marked for revisiting.
  void ReRate(const char* rating) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(quote_.c_str()));
    pugi::xml_node process = doc.first_element_by_path("dorvik/quote/items/item/process");
    process.child("prating").text().set(rating);
    WriteBoolean(FindOrAddChild(process.child("management"), "specsheetreset"), true);
    ASSERT_TRUE(doc.save_file(quote_.c_str()));
  }
  std::string Field(const nlohmann::json& item, const char* tab, const char* label) {
    for (const auto& t : item["tabs"])
      if (t["caption"] == tab)
        for (const auto& f : t["fields"])
          if (f["label"] == label) return f["value"];
    return "(none)";
  }
  xTempFolder folder_;
  std::string quote_;
};

TEST_F(SpecSheetCommand, WriteRevisitsTheSheetSoTheFlangeFollowsTheNewRating) {
  // Item 1 re-rated from class 150 to class 300: the PDF asks for the sheet.
  ReRate("ASME 300#");
  const std::string pdf = (folder_ / "quote.pdf").string();
  const CliRun stale = RunCli({"pdf", quote_, pdf});
  EXPECT_EQ(stale.status, 1);
  EXPECT_EQ(stale.err, "item 1: Spec Sheet needs revisiting.\n");

  // Without --write the sheet is shown as the page would open it, and the file stays.
  const CliRun shown = RunCli({"specsheet", quote_, "--item", "1", "--json"});
  ASSERT_EQ(shown.status, 0) << shown.err;
  const auto item = nlohmann::json::parse(shown.out)["items"][0];
  EXPECT_EQ(Field(item, "Body", "Flange Rating"), "ASME 300#");
  EXPECT_EQ(RunCli({"pdf", quote_, pdf}).status, 1);

  const CliRun written = RunCli({"specsheet", quote_, "--write"});
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_NE(written.out.find("Item 1\n  Body\n"), std::string::npos) << written.out;
  EXPECT_NE(written.out.find("    Flange Rating: ASME 300#\n"), std::string::npos) << written.out;
  const CliRun clean = RunCli({"pdf", quote_, pdf});
  EXPECT_EQ(clean.status, 0) << clean.err;
}

TEST_F(SpecSheetCommand, AnItemWithoutASizedValveIsRefused) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(quote_.c_str()));
  doc.first_element_by_path("dorvik/quote/items/item/process").remove_child("valve");
  ASSERT_TRUE(doc.save_file(quote_.c_str()));
  const CliRun run = RunCli({"specsheet", quote_, "--write"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "Item 1: No valve has been sized for this item: size it first (dorvik size).\n");
  EXPECT_EQ(RunCli({"specsheet", quote_, "--csv"}).status, 2);
}

// A plate count of 5 (an imported file): the sheet shows three plates and the
// command says so, on standard error, as the datasheet reports it.
TEST_F(SpecSheetCommand, APlateCountBeyondThreeIsReported) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(quote_.c_str()));
  pugi::xml_node process = doc.first_element_by_path("dorvik/quote/items/item/process");
  process.remove_child("plates");
  pugi::xml_node plates = process.append_child("plates");
  WriteText(plates.append_child("number"), "5");
  for (int n = 1; n <= 5; ++n)
    WriteText(plates.append_child(("plate" + std::to_string(n)).c_str()).append_child("size"),
              "RP-" + std::to_string(n));
  ASSERT_TRUE(doc.save_file(quote_.c_str()));
  const CliRun run = RunCli({"specsheet", quote_, "--item", "1", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "Warning: item 1: The plate count (plates/number) is 5; an item has 0 to 3 restriction "
            "plates, so 3 are used.\n");
  const auto item = nlohmann::json::parse(run.out)["items"][0];
  EXPECT_EQ(Field(item, "Downstream Devices", "Plate 3"), "RP-3");
  EXPECT_EQ(item["warnings"].size(), 1u);
}

}  // namespace
