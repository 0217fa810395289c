// dorvik actuator: a new sizing from the catalogue for an item without an
// actuator, the force table in the item's units, saving, and refusals.
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "ActuatorTestSupport.h"
#include "CliRunner.h"
#include "TempFolder.h"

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
