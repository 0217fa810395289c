// dorvik actuator: a new sizing from the catalogue for an item without an
// actuator, the force table in the item's units, saving, and refusals.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ActuatorTestSupport.h"
#include "CliRunner.h"
#include "TempFolder.h"
#include "cli/uCliItems.h"

namespace {

class ActuatorCommand : public testing::Test {
 protected:
  void SetUp() override {
    SetProgramFolder(DORVIK_BIN_DIR);
    // The test item without its actuator section but the supply the default item carries.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(kActuatorItem));
    pugi::xml_node process = doc.document_element().child("item").child("process");
    process.remove_child("actuator");
    process.append_child("actuator").append_child("psupply").text().set("5");
    file_ = (folder_ / "item.xml").string();
    ASSERT_TRUE(doc.save_file(file_.c_str()));
  }
  std::string Read() const {
    std::ifstream in(file_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  xTempFolder folder_;
  std::string file_;
};

TEST_F(ActuatorCommand, PrintsTheSevenSituationsAndTheRequiredThrustWithoutChangingTheFile) {
  const std::string before = Read();
  const CliRun run = RunCli({"actuator", file_});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Actuator: PA-200-SRFC-L (Spring Return Piston, PA-200, Light spring), "
                         "Fail Closed, Single Acting"),
            std::string::npos)
      << run.out;
  for (const char* heading : {"Closed Position, Air Failure", "Closed Position, Opening",
                              "Open Position, Closing", "Throttling", "Required Thrust: "})
    EXPECT_NE(run.out.find(heading), std::string::npos) << heading;
  EXPECT_EQ(Read(), before);
}

TEST_F(ActuatorCommand, JsonAndWriteGiveTheSameThrustAsTheSavedItem) {
  const CliRun run = RunCli({"actuator", file_, "--json", "--write"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto json = nlohmann::json::parse(run.out);
  const auto& item = json["items"][0];
  EXPECT_EQ(item["situations"].size(), 7u);
  EXPECT_EQ(item["units"]["force"], "N");
  EXPECT_EQ(item["units"]["seat"], "N/mm");

  pugi::xml_document saved;
  ASSERT_TRUE(saved.load_file(file_.c_str()));
  const pugi::xml_node actuator =
      saved.document_element().child("item").child("process").child("actuator");
  EXPECT_EQ(ReadChildText(actuator, "size"), "PA-200");
  EXPECT_NEAR(item["thrust"].get<double>(), ReadChildFloat(actuator, "thrust"), 1e-9);
  // The opening stroke of the closed valve: air up under the full supply,
  // 10 × 5 bar × the area below the piston.
  const double below = ReadChildFloat(actuator, "areabelow");
  const auto& opening = item["situations"][1];
  ASSERT_EQ(opening["situation"], "Opening");
  bool seen = false;
  for (const auto& force : opening["forces"])
    if (force["name"] == "air") {
      seen = true;
      EXPECT_NEAR(force["value"].get<double>(), 10 * 5 * below, 1e-6);
      EXPECT_EQ(force["direction"], "up");
    }
  EXPECT_TRUE(seen);
}

TEST_F(ActuatorCommand, SizeOnTheExampleQuoteLeavesNoPossibleProblemAndWritesTheChoice) {
  const std::string quote = (folder_ / "quote.dqf").string();
  CopyExampleWithStandardActuators(quote);
  ASSERT_EQ(RunCli({"size", quote, "--write"}).status, 0);
  // Before: the standard PA-150 Light lets the closed valve's seat lift on air failure.
  const CliRun standard = RunCli({"actuator", quote, "--item", "1"});
  ASSERT_EQ(standard.status, 0) << standard.err;
  EXPECT_NE(standard.out.find("Closed Position, Air Failure  Spring 2550 N down (suggested solution)"),
            std::string::npos)
      << standard.out;
  EXPECT_NE(standard.out.find("Net Forces 755 N up"), std::string::npos);

  const CliRun run = RunCli({"actuator", quote, "--size", "--write", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto json = nlohmann::json::parse(run.out);
  struct Case {
    std::size_t index;
    const char* size;
    const char* spring;
  } cases[] = {{0, "PA-150", "Heavy"}, {1, "PA-200", "Heavy"}};
  pugi::xml_document saved;
  LoadItemFile(quote, saved);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const auto& item = json["items"][c.index];
    EXPECT_EQ(item["sizing"]["suffices"], true);
    EXPECT_EQ(item["actuator"]["size"], c.size);
    EXPECT_EQ(item["actuator"]["spring"], c.spring);
    for (const auto& situation : item["situations"])
      for (const auto& force : situation["forces"]) EXPECT_NE(force["colour"], "error") << situation;
    const pugi::xml_node actuator = ItemsOf(saved)[c.index].child("process").child("actuator");
    EXPECT_EQ(ReadChildText(actuator, "size"), c.size);
    EXPECT_EQ(ReadChildText(actuator, "spring"), c.spring);
  }
  const CliRun text = RunCli({"actuator", quote, "--item", "1", "--size"});
  EXPECT_NE(text.out.find("Size Actuator: PA-150 with the Heavy spring, the smallest with no possible "
                          "problem."),
            std::string::npos)
      << text.out;
}

TEST_F(ActuatorCommand, SizeWithoutASufficientActuatorKeepsTheLargestAndExits1) {
  // 1 bar(g) of air leaves nothing to throttle against the spring with.
  const CliRun run = RunCli({"actuator", file_, "--size", "--write"});
  ASSERT_EQ(run.status, 0) << run.err;  // the 5 bar(g) supply is enough
  pugi::xml_document doc;
  LoadItemFile(file_, doc);
  WriteText(ItemsOf(doc)[0].child("process").child("actuator").child("psupply"), "1");
  SaveItemFile(file_, doc);

  const CliRun weak = RunCli({"actuator", file_, "--size", "--write"});
  EXPECT_EQ(weak.status, 1);
  EXPECT_NE(weak.err.find("Item 1: No Spring Return Piston actuator of the catalogue holds this "
                          "valve without a possible problem; the largest, PA-600 with the Heavy "
                          "spring, is kept."),
            std::string::npos)
      << weak.err;
  EXPECT_NE(weak.out.find("Throttling                    Air 0 N down (possible problem)"),
            std::string::npos)
      << weak.out;
  pugi::xml_document saved;
  LoadItemFile(file_, saved);
  EXPECT_EQ(ReadChildText(ItemsOf(saved)[0].child("process").child("actuator"), "model"), "PA-600-SRFC-H");
}

TEST_F(ActuatorCommand, HelpNamesTheOptionsAndTheUnitsOfEveryNumber) {
  const CliRun run = RunCli({"actuator", "--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* text : {"Usage: dorvik actuator FILE [--item N] [--size] [--write] [--json]",
                           "--size", "force unit", "per its distance unit", "Exit status"})
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
  EXPECT_NE(RunCli({"--help"}).out.find("dorvik actuator FILE [--item N] [--size] [--write] [--json]"),
            std::string::npos);
}

TEST_F(ActuatorCommand, RefusalsLeaveTheFileAsItWas) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(file_.c_str()));
  doc.document_element().child("item").child("process").remove_child("valve");
  ASSERT_TRUE(doc.save_file(file_.c_str()));
  const std::string before = Read();
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"actuator", file_, "--write"}, "Item 1: No valve has been sized for this item"},
      {{"actuator", file_, "--item", "2"}, "Item 2 does not exist"},
      {{"actuator", (folder_ / "none.xml").string()}, "File not found"},
      {{"actuator"}, "Usage: dorvik actuator FILE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const CliRun run = RunCli(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_EQ(Read(), before);
}

}  // namespace
