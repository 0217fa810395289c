// dorvik trim: the sections of an item built, calculated and printed as the
// trim page does them.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "CliRunner.h"
#include "TempFolder.h"
#include "TrimTestSupport.h"

class TrimCommand : public TrimTest {
 protected:
  std::filesystem::path CopyFixture(const xTempFolder& folder) {
    const auto path = folder.Path() / "trim.xml";
    std::filesystem::copy_file(std::string(DORVIK_FIXTURES_DIR) + "/trim_liquid.xml", path);
    return path;
  }
  /// Changes the saved document at `file` with `change`.
  template <typename F>
  static void Edit(const std::filesystem::path& file, F change) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.c_str()));
    change(doc);
    doc.save_file(file.c_str());
  }
};

TEST_F(TrimCommand, JsonListsEachSectionWithItsStagesInCalculationUnits) {
  xTempFolder folder;
  const auto file = CopyFixture(folder);
  const CliRun run = RunCli({"trim", file.string(), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto all = nlohmann::json::parse(run.out);
  EXPECT_EQ(all["file"], file.string());
  ASSERT_EQ(all["items"].size(), 1u);
  const auto json = all["items"][0];
  EXPECT_EQ(json["item"], 1);
  ASSERT_EQ(json["sections"].size(), 2u);
  EXPECT_EQ(json["sections"][0]["number"], 1);
  EXPECT_EQ(json["sections"][0]["kind"], "ZZ");
  EXPECT_EQ(json["sections"][1]["kind"], "CC");
  EXPECT_TRUE(json["sections"][1]["stages"].empty());
  const auto& stages = json["sections"][0]["stages"];
  ASSERT_EQ(stages.size(), 3u);
  EXPECT_DOUBLE_EQ(stages[0]["P1"].get<double>(), 10000);
  double drops = 0;
  for (const auto& s : stages) {
    drops += s["DP"].get<double>();
    EXPECT_NEAR(s["Ratio"].get<double>(), s["P1"].get<double>() / s["P2"].get<double>(), 1e-9);
  }
  EXPECT_NEAR(drops, 10000 - stages[2]["P2"].get<double>(), 1e-6);
  EXPECT_GT(stages[2]["P2"].get<double>(), 500);
  EXPECT_LE(stages[2]["P2"].get<double>(), 500.001);
}

TEST_F(TrimCommand, WriteSavesTheSectionsAndSvgWritesTheGraphs) {
  xTempFolder folder;
  const auto file = CopyFixture(folder);
  const auto svg = folder.Path() / "graphs";
  const CliRun run = RunCli({"trim", file.string(), "--write", "--svg", svg.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Section 1 (ZZ)"), std::string::npos) << run.out;
  EXPECT_TRUE(std::filesystem::exists(svg / "item1_section1.svg"));
  EXPECT_FALSE(std::filesystem::exists(svg / "item1_section2.svg"));
  pugi::xml_document saved;
  ASSERT_TRUE(saved.load_file(file.c_str()));
  pugi::xml_node sections =
      saved.first_element_by_path("items/item/process/trimdesign/sections");
  EXPECT_STREQ(sections.first_child().attribute("type").value(), "zz");
  EXPECT_EQ(std::string(sections.last_child().child("holes").text().get()), "22");
}

TEST_F(TrimCommand, RefusedSectionExitsWithTheMessage) {
  xTempFolder folder;
  const auto file = CopyFixture(folder);
  Edit(file, [](pugi::xml_document& doc) {
    for (pugi::xml_node c : doc.first_element_by_path("items/item/process/conditions").children())
      c.child("p2").text().set(c.child("p1").text().get());
  });
  const CliRun run = RunCli({"trim", file.string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "Item 1: P1 must be greater than P2.\n");
}

TEST_F(TrimCommand, AnItemWithoutAMultiStageTrimIsSaidAndPassedOver) {
  // Item 1 a standard plug (a copy of the trim item with its trim flags off),
  // item 2 the ZZ and CC item.
  xTempFolder folder;
  const auto file = CopyFixture(folder);
  Edit(file, [](pugi::xml_document& doc) {
    pugi::xml_node items = doc.child("items");
    pugi::xml_node plain = items.prepend_copy(items.child("item"));
    for (const char* flag : {"edtrim", "zztrim", "cctrim"})
      plain.child("process").child(flag).text().set("false");
  });
  const CliRun text = RunCli({"trim", file.string()});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out.rfind("Item 1\n  The valve has no multi-stage trim. Nothing to design.\n"
                           "Item 2\n  Section 1 (ZZ)\n",
                           0),
            0u)
      << text.out;

  const CliRun json = RunCli({"trim", file.string(), "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const auto items = nlohmann::json::parse(json.out)["items"];
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]["note"], "The valve has no multi-stage trim.");
  EXPECT_TRUE(items[0]["sections"].empty());
  EXPECT_EQ(items[1]["sections"].size(), 2u);

  // Asked for by number, the plain item is an error.
  const CliRun one = RunCli({"trim", file.string(), "--item", "1"});
  EXPECT_EQ(one.status, 2);
  EXPECT_EQ(one.err, "Item 1: The valve has no multi-stage trim.\n");
}

TEST_F(TrimCommand, AFileWithoutAnyMultiStageTrimSaysSoForEachItem) {
  xTempFolder folder;
  const auto file = CopyFixture(folder);
  Edit(file, [](pugi::xml_document& doc) {
    for (const char* flag : {"edtrim", "zztrim", "cctrim"})
      doc.first_element_by_path("items/item/process").child(flag).text().set("false");
  });
  const CliRun run = RunCli({"trim", file.string(), "--write"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Item 1\n  The valve has no multi-stage trim. Nothing to design.\n");
  const CliRun json = RunCli({"trim", file.string(), "--json"});
  EXPECT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(nlohmann::json::parse(json.out)["items"][0]["note"],
            "The valve has no multi-stage trim.");
}

TEST_F(TrimCommand, BadArgumentsAreRefused) {
  EXPECT_EQ(RunCli({"trim"}).status, 2);
  EXPECT_EQ(RunCli({"trim", "/nonexistent.xml"}).err, "File not found: /nonexistent.xml\n");
  EXPECT_EQ(RunCli({"trim", "a.xml", "--item", "0"}).err,
            "--item takes an item number from 1\n");
}
