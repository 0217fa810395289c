// dorvik installed < INPUT.json: the installed characteristic of a valve in
// its line from the command line, its output form and its refusals.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

#include "CliRunner.h"

namespace {

using nlohmann::json;

/// Water through Cv 100 linear on a 400 kPa supply, losses of 300 kPa at
/// 100 m³/h (k = 0.03).
json LiquidInput() {
  return json::parse(R"({
    "phase": "liquid",
    "fluid": {"rho": 999},
    "valve": {"Cv": 100, "characteristic": {"type": "linear"}},
    "system": {"supply": {"dp": 400}, "friction": {"dp": 300, "Q": 100}},
    "travel": [0, 25, 50, 100]
  })");
}

TEST(InstalledCommand, LiquidLineByTheClosedForm) {
  // c = 0.0865·100 = 8.65, c²k = 74.8225·0.03 = 2.244675, so N = 1/(1 + c²k)
  // = 0.308197 and Qopen = c·√(N·400) = 8.65·11.1031 = 96.042 m³/h; at 50 %
  // the fraction is 0.5/√(N + (1 − N)·0.25) = 0.5/√0.481148 = 0.72083.
  const CliRun run = RunCli({"installed"}, LiquidInput().dump());
  ASSERT_EQ(run.status, 0) << run.err;
  const json out = json::parse(run.out);
  EXPECT_NEAR(out["authority"].get<double>(), 0.308197, 1e-6);
  EXPECT_NEAR(out["Qopen"].get<double>(), 96.042, 1e-3);
  ASSERT_EQ(out["points"].size(), 4u);
  const json& half = out["points"][2];
  EXPECT_EQ(half["travel"].get<double>(), 50);
  EXPECT_NEAR(half["fraction"].get<double>(), 0.72083, 1e-5);
  EXPECT_NEAR(half["dp"].get<double>(), 400 - 0.03 * std::pow(half["Q"].get<double>(), 2), 1e-9);
  for (const char* key : {"travel", "Q", "fraction", "gain", "dp", "choked"})
    EXPECT_TRUE(half.contains(key)) << key;
}

TEST(InstalledCommand, ShippedExamplesRun) {
  for (const char* name : {"installed-liquid.json", "installed-gas.json"}) {
    SCOPED_TRACE(name);
    std::ifstream file(std::string(DORVIK_SOURCE_DIR) + "/examples/" + name);
    std::stringstream text;
    text << file.rdbuf();
    const CliRun run = RunCli({"installed"}, text.str());
    ASSERT_EQ(run.status, 0) << run.err;
    const json out = json::parse(run.out);
    EXPECT_GT(out["Qopen"].get<double>(), 0);
    // The installed flow rises with travel and ends at Qopen.
    double previous = -1;
    for (const json& point : out["points"]) {
      EXPECT_GE(point["Q"].get<double>(), previous);
      previous = point["Q"].get<double>();
    }
    EXPECT_NEAR(previous, out["Qopen"].get<double>(), 1e-9 * previous);
  }
}

TEST(InstalledCommand, BadInputNamesTheFieldAndPrintsNothing) {
  struct Case {
    const char* name;
    const char* pointer;  ///< JSON pointer of the field changed, or "" for the whole input
    const char* value;    ///< the field's new JSON value; "remove" drops it
    const char* message;
  };
  const Case cases[] = {
      {"not JSON", "", "{", "The input ends at line 1, column 2 before its JSON is complete."},
      {"phase unknown", "/phase", "\"steam\"", "Field phase must be one of liquid, gas"},
      {"no valve", "/valve", "remove", "Missing field: valve"},
      {"Cv zero", "/valve/Cv", "0", "Field valve.Cv must be above 0"},
      {"Cv text", "/valve/Cv", "\"big\"", "Field valve.Cv must be a number"},
      {"unknown type", "/valve/characteristic/type", "\"butterfly\"",
       "Field valve.characteristic: Unknown characteristic"},
      {"empty table", "/valve/characteristic", "{\"table\": []}",
       "Field valve.characteristic.table: A characteristic table needs at least two points."},
      {"bad table point", "/valve/characteristic", "{\"table\": [[0, 0], [100]]}",
       "Field valve.characteristic.table[1] must be [number, number]"},
      {"pump not falling", "/system/supply", "{\"pump\": [[0, 300], [50, 320]]}",
       "Field system.supply.pump: The pressure rise of a pump curve must not go up with flow."},
      {"negative k", "/system/friction", "{\"k\": -1}", "Field system.friction.k must not be negative"},
      {"loss at no flow", "/system/friction", "{\"dp\": 10, \"Q\": 0}",
       "Field system.friction.Q must be above 0"},
      {"unknown field", "/system/pressure", "5", "Unknown field: system.pressure"},
      {"travel beyond", "/travel", "[10, 120]", "Field travel[1] must be a number from 0 to 100"},
      {"density negative", "/fluid/rho", "-3", "Field fluid.rho must be above 0"},
      {"vapour pressure alone", "/fluid/pv", "5", "Missing field: fluid.pc"},
      {"static above supply", "/system/static", "500",
       "The line leaves the valve no pressure drop at no flow."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string input = "{";
    if (*c.pointer) {
      json doc = LiquidInput();
      const json::json_pointer pointer(c.pointer);
      if (std::string(c.value) == "remove") {
        doc.at(pointer.parent_pointer()).erase(pointer.back());
      } else {
        doc[pointer] = json::parse(c.value);
      }
      input = doc.dump();
    }
    const CliRun run = RunCli({"installed"}, input);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

TEST(InstalledCommand, GasLineNeedsItsOwnPressures) {
  const json gas = json::parse(R"({
    "phase": "gas",
    "fluid": {"M": 28.97, "gamma": 1.4, "T": 293.15},
    "valve": {"Cv": 100, "characteristic": {"type": "linear"}, "xT": 0.7},
    "system": {"source": 300, "sink": 400}
  })");
  const CliRun run = RunCli({"installed"}, gas.dump());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("Field system.source must be above system.sink"), std::string::npos);

  json noXt = gas;
  noXt["system"]["source"] = 500;
  noXt["valve"].erase("xT");
  const CliRun missing = RunCli({"installed"}, noXt.dump());
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("Missing field: valve.xT"), std::string::npos) << missing.err;
}

}  // namespace
