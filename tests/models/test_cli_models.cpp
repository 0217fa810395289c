#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <sstream>

#include "CliRunner.h"
#include "LiquidExamples.h"
#include "ModelJson.h"
#include "ModelTestSupport.h"
#include "cli/uCli.h"
#include "cli/uCliJson.h"
#include "models/IEC60534_8_4.h"
#include "models/IEC60534_Liquid.h"
#include "platform/uProgramFolders.h"

namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

CliRun Dorvik(const std::vector<std::string>& args, const std::string& input = "") {
  SetProgramFolder(DORVIK_BIN_DIR);
  return RunCli(args, input);
}

/// IEC 60534-2-1 example 1 in DN 150 schedule 40 pipe.
IEC60534_Liquid::IEC_IncompressibleFlow Example1Model() {
  auto process = IecExampleWater(154.1);
  process.do2 = 168.3;
  return IEC60534_Liquid::IEC_IncompressibleFlow(ExampleValve(150, 0.9, 0.46, 400), process);
}

/// The same duty as the command reads it.
json Example1() {
  const auto m = Example1Model();
  return LiquidModelJson(m.Valve, m.Process);
}

TEST(CliModelLiquid, PrintsEveryResultWithFullPrecision) {
  const CliRun run = Dorvik({"model", "liquid"}, Example1().dump());
  ASSERT_EQ(run.status, 0) << run.err;
  auto model = Example1Model();
  model.Calculate();
  const json out = json::parse(run.out);
  EXPECT_EQ(out["Cv"].get<double>(), model.Cv);  // round trip: every digit printed
  EXPECT_EQ(out["Noise"].get<double>(), model.Noise);
  EXPECT_EQ(out["SumZeta1"].get<double>(), model.SumZeta1);
  EXPECT_EQ(out["pf_flag"], true);
  EXPECT_EQ(out["Warnings"], json::array({"Incipient Cavitation."}));
  const auto ordered = nlohmann::ordered_json::parse(run.out);
  std::vector<std::string> keys;
  for (auto it = ordered.begin(); it != ordered.end(); ++it) keys.push_back(it.key());
  EXPECT_THAT(keys, ElementsAre("Cv", "PercentOpen", "Noise", "Velocity", "dp", "dpchoked",
                                "dpcavitation", "kWPower", "pf", "Sigma", "Fl", "xfz", "SumZeta",
                                "SumZeta1", "pf_flag", "Warnings"));
}

TEST(CliModelLiquid, DiffuserAddsUpstreamPressureAndRatio) {
  json input = Example1();
  input["diffuser"] = true;
  input["valve"].erase("Characteristic");  // not read by a plate
  input["process"].erase("p1");            // found by the model
  input["process"].erase("di1");
  const CliRun run = Dorvik({"model", "liquid"}, input.dump());
  ASSERT_EQ(run.status, 0) << run.err;
  const json out = json::parse(run.out);
  EXPECT_GT(out["p1"].get<double>(), 220);
  EXPECT_DOUBLE_EQ(out["pr"].get<double>(), out["p1"].get<double>() / 220);
  EXPECT_EQ(out["pf_flag"], false);
  EXPECT_FALSE(out.contains("PercentOpen")) << "a plate has no travel";
}

TEST(CliModelLiquid, FieldsTheModelDoesNotReadMayBeOmitted) {
  json input = Example1();
  input["valve"]["NoiseIEC"] = false;
  input["valve"]["PipeAtten"] = 0;
  input["valve"]["PlateAtten"] = false;
  for (const char* unread : {"Style", "EtaF", "DeltaLF"}) input["valve"].erase(unread);
  for (const char* unread : {"Fluid", "T", "c", "do2"}) input["process"].erase(unread);
  input["valve"]["FlowDirection"] = 1;  // enumerations by ordinal too
  const CliRun run = Dorvik({"model", "liquid"}, input.dump());
  EXPECT_EQ(run.status, 0) << run.err;
}

struct CliError {
  const char* name;
  void (*change)(json&);
  const char* message;
};

class CliModelLiquidInput : public ::testing::TestWithParam<CliError> {};

TEST_P(CliModelLiquidInput, FailsWithStatus2AndNothingOnStdout) {
  json input = Example1();
  GetParam().change(input);
  const CliRun run = Dorvik({"model", "liquid"}, input.dump());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_THAT(run.err, HasSubstr(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Cli, CliModelLiquidInput,
    ::testing::Values(
        CliError{"MissingField", [](json& j) { j["valve"].erase("Cv"); },
                 "Missing field: valve.Cv"},
        CliError{"MissingSection", [](json& j) { j.erase("process"); }, "Missing field: process"},
        CliError{"SectionNotAnObject", [](json& j) { j["valve"] = json::array(); },
                 "Expected a JSON object for valve"},
        CliError{"InputNotAnObject", [](json& j) { j = 42; },
                 "Expected a JSON object for the input"},
        CliError{"UnknownField", [](json& j) { j["process"]["Qq"] = 1; },
                 "Unknown field: process.Qq"},
        CliError{"TextForNumber", [](json& j) { j["process"]["Q"] = "360"; },
                 "Field process.Q must be a number"},
        CliError{"NumberForBoolean", [](json& j) { j["valve"]["NoiseIEC"] = 1; },
                 "Field valve.NoiseIEC must be true or false"},
        CliError{"UnknownEnumeration", [](json& j) { j["valve"]["Style"] = "Gate"; },
                 "Field valve.Style must be one of IEC_Globe, IEC_Plug, IEC_Butterfly, IEC_Ball or "
                 "its ordinal"},
        CliError{"StagesOutOfRange", [](json& j) { j["valve"]["stages"] = 256; },
                 "Field valve.stages must be a whole number from 0 to 255"},
        CliError{"ModelException", [](json& j) { j["process"]["do2"] = 100; },
                 "Error with pipe thickness."},
        CliError{"MalformedCurve", [](json& j) { j["valve"]["FlTable"] = "0\\0.9\\"; },
                 "Malformed curve."},
        CliError{"NoRatedCv", [](json& j) { j["valve"]["Cv"] = 0; },
                 "Field valve.Cv must be above 0"},
        CliError{"NegativePortDiameter", [](json& j) { j["valve"]["D"] = -50; },
                 "Field valve.D must be above 0"},
        CliError{"NoPipeDiameter", [](json& j) { j["process"]["di1"] = 0; },
                 "Field process.di1 must be above 0"}),
    RowName());

TEST(CliModelLiquid, BadJsonFailsWithStatus2) {
  const CliRun run = Dorvik({"model", "liquid"}, "{\"valve\": ");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "The input ends at line 1, column 11 before its JSON is complete.\n");
  EXPECT_EQ(Dorvik({"model", "steam"}, "{}").status, 2);
}

struct BadJsonCase {
  const char* name;
  std::string input;
  const char* message;  ///< the whole of standard error, without its line end
};

class CliModelBadJson : public ::testing::TestWithParam<BadJsonCase> {};

// Input that is no JSON: every model says where it stops being JSON, in its
// own words; the parser's message ("[json.exception.parse_error.101] ...")
// never reaches the user. Columns count characters from 1.
TEST_P(CliModelBadJson, SaysWhereTheInputStopsBeingJson) {
  for (const char* model : {"liquid", "liquid-noise", "gas", "twophase"}) {
    SCOPED_TRACE(model);
    const CliRun run = Dorvik({"model", model}, GetParam().input);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string(GetParam().message) + "\n");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cli, CliModelBadJson,
    ::testing::Values(
        BadJsonCase{"Empty", "", "The input is empty: give one JSON object on standard input."},
        BadJsonCase{"OnlyBlanks", " \n\t ",
                    "The input is empty: give one JSON object on standard input."},
        // 10 characters read, the 11th missing.
        BadJsonCase{"CutShort", "{\"valve\": ",
                    "The input ends at line 1, column 11 before its JSON is complete."},
        // {"valve": tru} : 't' is column 11, the '}' that ends the word column 14.
        BadJsonCase{"MisspeltLiteral", "{\"valve\": tru}",
                    "The input is not valid JSON at line 1, column 14."},
        // Line 3 is `  "process": [1,,2]`: the second comma is column 17.
        BadJsonCase{"DoubleComma", "{\n  \"valve\": {},\n  \"process\": [1,,2]\n}",
                    "The input is not valid JSON at line 3, column 17."},
        // {"valve": "\xff"} : the byte that is no UTF-8 is column 12.
        BadJsonCase{"NotUtf8", "{\"valve\": \"\xff\"}",
                    "The input is not valid JSON at line 1, column 12."},
        // {"Q": "Ä then a line break inside the text: 'Ä' is one character of
        // two bytes (column 8), so the line break is column 9.
        BadJsonCase{"ColumnsCountCharacters", "{\"Q\": \"\xc3\x84\n\"}",
                    "The input is not valid JSON at line 1, column 9."},
        BadJsonCase{"NumberTooLarge", "{\"valve\": 1e400}",
                    "The input holds a number too large to be held (beyond 1.8e308)."},
        // {} {} : the second object starts at column 4.
        BadJsonCase{"TwoValues", "{} {}", "The input is not valid JSON at line 1, column 4."}),
    RowName());

TEST(CliModelLiquidNoise, PrintsTheStandAloneNoise) {
  const json input = {{"P1", 1000},
                      {"P2", 650},
                      {"Q", 108},
                      {"PV", 2.32},
                      {"xfz", 0.3},
                      {"EtaF", 1e-5},
                      {"DeltaLF", "0\\0\\0.5\\2\\1\\4\\"},
                      {"dpchoked", 300},
                      {"do2", 114.3},
                      {"di2", 107.1},
                      {"c", 1400},
                      {"rho", 997},
                      {"NoiseDistance", 3},
                      {"NoiseAttenuation", 2.5}};
  const CliRun run = Dorvik({"model", "liquid-noise"}, input.dump());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NEAR(json::parse(run.out)["Noise"].get<double>(), 97.45544536116962, 1e-9);

  json fractional = input;
  fractional["NoiseDistance"] = 2.5;  // a whole number of metres in this record
  EXPECT_EQ(Dorvik({"model", "liquid-noise"}, fractional.dump()).status, 2);

  // No acoustical efficiency gives no noise at all: an error, never a null.
  json silent = input;
  silent["EtaF"] = 0;
  const CliRun none = Dorvik({"model", "liquid-noise"}, silent.dump());
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.out, "");
  EXPECT_THAT(none.err, testing::StartsWith("Error calculating noise:"));
}

TEST(CliModelOutput, AResultThatIsNoNumberIsNamedInEngineeringWords) {
  // JSON has no such numbers: printed, they would read as null.
  nlohmann::ordered_json out;
  out["Cv"] = 12.5;
  out["Noise"] = std::numeric_limits<double>::infinity();
  out["Warnings"] = json::array();
  EXPECT_EQ(MessageOf([&] { CheckFiniteOutput(out); }),
            "The model gives no finite noise level; check the valve and process data.");
  out["Noise"] = 80.0;
  out["xfz"] = std::nan("");
  EXPECT_EQ(MessageOf([&] { CheckFiniteOutput(out); }),
            "The model gives no finite incipient cavitation factor (xFz); check the valve and "
            "process data.");
  out["xfz"] = 0.3;
  EXPECT_NO_THROW(CheckFiniteOutput(out));
}

TEST(CliFluid, LiquidAndGasPropertiesAtAState) {
  const CliRun water = Dorvik({"fluid", "liquid", "Water", "300"});
  ASSERT_EQ(water.status, 0) << water.err;
  const json w = json::parse(water.out);
  EXPECT_EQ(w["Density"].get<double>(), 996.5143);
  EXPECT_EQ(w["SoundSpeed"].get<double>(), 1501.36);
  EXPECT_DOUBLE_EQ(w["KinematicViscosity"].get<double>(), 8.53751e-4 / 996.5143);

  const CliRun steam = Dorvik({"fluid", "gas", "steam", "500", "1000"});
  ASSERT_EQ(steam.status, 0) << steam.err;
  const json s = json::parse(steam.out);
  EXPECT_EQ(s["Name"], "Steam");
  EXPECT_GT(s["Z"].get<double>(), 0.9);
  EXPECT_LT(s["Z"].get<double>(), 1.0);
  EXPECT_NEAR(s["Density"].get<double>(), 1000 * 18.0153 / (s["Z"].get<double>() * 8.314 * 500),
              1e-9);
  EXPECT_NEAR(s["SaturatedTemp"].get<double>(), 453.036, 0.15);
}

/// One reference liquid at a grid point of the facts: saturated-liquid
/// density, viscosity and vapour pressure from liquids_properties.csv, the
/// speed of sound from liquids_sound_speed.csv (reference equations of state).
struct LiquidFact {
  const char* name;
  double T, rho, mu, psat, w;
};

class CliLiquidFromFacts : public ::testing::TestWithParam<LiquidFact> {};

TEST_P(CliLiquidFromFacts, PropertiesAt300KEqualTheFactTables) {
  const LiquidFact& f = GetParam();
  const CliRun run = Dorvik({"fluid", "liquid", f.name, "300"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json out = json::parse(run.out);
  EXPECT_EQ(out["Name"], f.name);
  EXPECT_DOUBLE_EQ(out["Density"].get<double>(), f.rho);
  EXPECT_DOUBLE_EQ(out["DynamicViscosity"].get<double>(), f.mu);
  EXPECT_DOUBLE_EQ(out["VapourPressure"].get<double>(), f.psat);
  EXPECT_DOUBLE_EQ(out["SoundSpeed"].get<double>(), f.w);
}

INSTANTIATE_TEST_SUITE_P(
    SevenReferenceLiquids, CliLiquidFromFacts,
    ::testing::Values(LiquidFact{"Methanol", 300, 787.83, 5.2513e-4, 18.5257, 1093.5},
                      LiquidFact{"Ethanol", 300, 784.24, 1.0404e-3, 8.81298, 1134.8},
                      LiquidFact{"Benzene", 300, 871.16, 5.8588e-4, 13.7594, 1292.1},
                      LiquidFact{"Toluene", 300, 862.24, 5.4277e-4, 4.18076, 1294.5},
                      LiquidFact{"Ammonia", 300, 599.13, 1.2875e-4, 1057.83, 1323.2},
                      LiquidFact{"Propane", 300, 488.07, 9.4688e-5, 998.922, 706.8},
                      LiquidFact{"n-Butane", 300, 571.04, 1.5535e-4, 258.004, 890.9}),
    [](const auto& test) {
      std::string name = test.param.name;
      std::erase(name, '-');
      return name;
    });

// Each table covers only the temperatures of its own data: methanol's
// viscosity ends at 330 K (Perry), its speed of sound at 480 K (0.95 Tc of
// the equation of state); beyond them the end values hold.
TEST(CliFluid, MethanolTablesEndWhereTheirFactsEnd) {
  const CliRun hot = Dorvik({"fluid", "liquid", "methanol", "500"});
  ASSERT_EQ(hot.status, 0) << hot.err;
  const json h = json::parse(hot.out);
  EXPECT_DOUBLE_EQ(h["DynamicViscosity"].get<double>(), 3.7191e-4);  // 330 K row
  EXPECT_DOUBLE_EQ(h["Density"].get<double>(), 464.07);              // 500 K row
  EXPECT_DOUBLE_EQ(h["VapourPressure"].get<double>(), 6586.29);      // 500 K row
  const CliRun last = Dorvik({"fluid", "liquid", "methanol", "480"});
  EXPECT_DOUBLE_EQ(json::parse(last.out)["SoundSpeed"].get<double>(),
                   json::parse(hot.out)["SoundSpeed"].get<double>());
  // Halfway between the 300 K and 310 K points of the speed of sound.
  const CliRun mid = Dorvik({"fluid", "liquid", "Methanol", "305"});
  EXPECT_DOUBLE_EQ(json::parse(mid.out)["SoundSpeed"].get<double>(), (1093.5 + 1061.9) / 2);
}

TEST(CliFluid, EthyleneGlycolIsNotAReferenceLiquid) {
  // One sound-speed point cannot make a table.
  EXPECT_EQ(Dorvik({"fluid", "liquid", "Ethylene Glycol", "300"}).status, 2);
}

TEST(CliFluid, UnknownFluidsAndBadArguments) {
  const CliRun unknown = Dorvik({"fluid", "liquid", "Mercury", "300"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.out, "");
  EXPECT_THAT(unknown.err, HasSubstr("Unknown liquid: Mercury"));
  EXPECT_EQ(Dorvik({"fluid", "gas", "Air", "300"}).status, 2);                // no pressure
  EXPECT_EQ(Dorvik({"fluid", "liquid", "Water", "hot"}).status, 2);           // not a number
  EXPECT_EQ(Dorvik({"fluid", "gas", "Air'; drop", "300", "100"}).status, 2);  // a name, never SQL
}

TEST(CliFluid, ImpossibleStatesAreRefused) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {{{"fluid", "liquid", "Water", "0"}, "T must be above 0 K (absolute zero).\n"},
               {{"fluid", "liquid", "Water", "-20"}, "T must be above 0 K (absolute zero).\n"},
               {{"fluid", "gas", "Steam", "500", "0"}, "P must be above 0 kPa(a).\n"},
               {{"fluid", "gas", "Steam", "500", "-100"}, "P must be above 0 kPa(a).\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[2] + " " + c.args[3]);
    const CliRun run = Dorvik(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.message);
  }
}

TEST(CliFluid, AStateOutsideTheTablesIsNamedNotSilentlyClamped) {
  const json inside = json::parse(Dorvik({"fluid", "liquid", "Water", "300"}).out);
  EXPECT_EQ(inside["Warnings"], json::array());
  const CliRun hot = Dorvik({"fluid", "liquid", "Water", "2000"});
  ASSERT_EQ(hot.status, 0) << hot.err;
  const json out = json::parse(hot.out);
  ASSERT_FALSE(out["Warnings"].empty());
  EXPECT_THAT(out["Warnings"][0].get<std::string>(),
              testing::StartsWith("T = 2000 K is outside the density table ("));
  EXPECT_THAT(out["Warnings"][0].get<std::string>(),
              testing::EndsWith("): the value at its end is given."));
}

}  // namespace
