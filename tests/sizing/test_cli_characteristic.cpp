// dorvik characteristic: the picture of a sized item and the refusals.
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "CliRunner.h"
#include "platform/uProgramFolders.h"

namespace fs = std::filesystem;

namespace {

class CharacteristicCommand : public testing::Test {
 protected:
  void SetUp() override {
    SetProgramFolder(DORVIK_BIN_DIR);
    dir_ = fs::temp_directory_path() / ("dorvik_characteristic_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    quote_ = dir_ / "quote.dqf";
    fs::copy_file(fs::path(DORVIK_SOURCE_DIR) / "examples/sample_quote.dqf", quote_,
                  fs::copy_options::overwrite_existing);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_, quote_;
};

TEST_F(CharacteristicCommand, DrawsTheSizedValveWithItsOperatingPoints) {
  ASSERT_EQ(RunCli({"size", quote_.string(), "--write"}).status, 0);
  const fs::path svg = dir_ / "item2.svg";
  const CliRun run = RunCli({"characteristic", quote_.string(), "--item", "2", "--svg",
                             svg.string(), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto json = nlohmann::json::parse(run.out);
  const CliRun sized = RunCli({"size", quote_.string(), "--item", "2", "--json"});
  const auto item = nlohmann::json::parse(sized.out)["items"][0];
  EXPECT_EQ(json["valve"], item["valve"]["name"]);
  ASSERT_EQ(json["points"].size(), item["conditions"].size());
  for (std::size_t i = 0; i < json["points"].size(); ++i)
    for (const auto& result : item["conditions"][i]["results"])
      if (result["name"] == "percentopen") {
        EXPECT_DOUBLE_EQ(json["points"][i]["percentopen"].get<double>(),
                         result["value"].get<double>());
      }
  std::ifstream in(svg);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("<svg"), std::string::npos);
  EXPECT_NE(text.str().find(">Percent Open</text>"), std::string::npos);
}

TEST_F(CharacteristicCommand, RefusesWithoutPictureFileOrSizedValve) {
  const fs::path svg = dir_ / "out.svg";
  const CliRun noSvg = RunCli({"characteristic", quote_.string()});
  EXPECT_EQ(noSvg.status, 2);
  EXPECT_NE(noSvg.err.find("--svg OUT.svg"), std::string::npos);
  // An item whose valve was never sized: the example with its valves taken out.
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(quote_.c_str()));
  for (pugi::xml_node item : doc.first_element_by_path("dorvik/quote/items").children("item"))
    item.child("process").remove_child("valve");
  ASSERT_TRUE(doc.save_file(quote_.c_str()));
  const CliRun unsized = RunCli({"characteristic", quote_.string(), "--svg", svg.string()});
  EXPECT_EQ(unsized.status, 2);
  EXPECT_NE(unsized.err.find("has no sized valve"), std::string::npos) << unsized.err;
  EXPECT_FALSE(fs::exists(svg));
  const CliRun noItem =
      RunCli({"characteristic", quote_.string(), "--item", "9", "--svg", svg.string()});
  EXPECT_EQ(noItem.status, 2);
}

}  // namespace
