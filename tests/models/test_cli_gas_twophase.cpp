// dorvik model gas / twophase: the JSON form of the model records and
// results, the fields that may be left out, and the errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <sstream>

#include "CliRunner.h"
#include "GasExamples.h"
#include "ModelJson.h"
#include "ModelTestSupport.h"
#include "cli/uCli.h"
#include "platform/uProgramFolders.h"

namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

CliRun Model(const char* which, const std::string& input) {
  SetProgramFolder(DORVIK_BIN_DIR);
  return RunCli({"model", which}, input);
}


/// IEC 60534-2-1 example 4 (choked carbon dioxide) as the command reads it.
json Example4() {
  return GasModelJson(GasValve(150, 100, 0.60, 0.85, 0.42),
                      IecExampleCarbonDioxide(250, 0.991, 100, 100));
}

const std::vector<std::string> kGasResults = {
    "Cv",       "PercentOpen", "Noise", "Velocity", "Mach",     "dp",      "dpchoked",
    "kWPower",  "pf",          "xt",    "SumZeta",  "SumZeta1", "pf_flag", "MultiStage",
    "Warnings", "regime",      "eta",   "Wa",       "fp",       "Lpi",     "TL"};

/// The keys of the printed object in the order printed.
std::vector<std::string> Keys(const std::string& printed) {
  const auto object = nlohmann::ordered_json::parse(printed);
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

TEST(CliModelGas, PrintsEveryResultWithEveryDigit) {
  const CliRun run = Model("gas", Example4().dump());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const json out = json::parse(run.out);
  IEC60534_Gas::IEC_CompressibleFlow model(GasValve(150, 100, 0.60, 0.85, 0.42),
                                           IecExampleCarbonDioxide(250, 0.991, 100, 100));
  model.Calculate();
  EXPECT_EQ(out["Cv"].get<double>(), model.Cv);  // round trip: every digit printed
  EXPECT_EQ(out["Noise"].get<double>(), model.Noise);
  EXPECT_EQ(out["dpchoked"].get<double>(), model.dpchoked);
  EXPECT_EQ(out["Wa"].get<double>(), model.Wa);
  EXPECT_EQ(out["TL"].get<double>(), model.TL);
  EXPECT_EQ(out["regime"].get<int>(), model.regime);
  EXPECT_EQ(out["pf_flag"].get<bool>(), true);
  EXPECT_THAT(out["Warnings"].get<std::vector<std::string>>(), ElementsAre("Choked flow."));
  // The keys in the order of the result record, without the diffuser's.
  EXPECT_THAT(Keys(run.out), ElementsAreArray(kGasResults));
}

TEST(CliModelGas, FieldsTheModelDoesNotReadMayBeLeftOut) {
  json input = Example4();
  for (const char* unread : {"FiFactor", "Cn", "Fdn", "Fln", "ldratio", "PipeAtten", "PlateAtten"})
    input["valve"].erase(unread);
  input["process"].erase("Fluid");
  input.erase("diffuser");
  const CliRun run = Model("gas", input.dump());
  EXPECT_EQ(run.status, 0) << run.err;
}

TEST(CliModelGas, DiffuserFindsTheInletPressure) {
  json input = Example4();
  input["diffuser"] = true;
  for (const char* unread : {"Characteristic", "kW", "dLwGTable"}) input["valve"].erase(unread);
  for (const char* unread : {"p1", "D1"}) input["process"].erase(unread);
  const CliRun run = Model("gas", input.dump());
  ASSERT_EQ(run.status, 0) << run.err;
  const json out = json::parse(run.out);
  std::vector<std::string> expected = kGasResults;
  std::erase(expected, "PercentOpen");  // a plate has no travel
  expected.push_back("p1");
  expected.push_back("pr");
  EXPECT_THAT(Keys(run.out), ElementsAreArray(expected));
  EXPECT_DOUBLE_EQ(out["pr"].get<double>(), out["p1"].get<double>() / 250);
}

struct BadInput {
  const char* name;
  std::function<void(json&)> change;
  const char* message;
};

class CliModelGasErrors : public ::testing::TestWithParam<BadInput> {};

TEST_P(CliModelGasErrors, Status2MessageOnStderrNothingOnStdout) {
  const auto& c = GetParam();
  json input = Example4();
  c.change(input);
  const CliRun run = Model("gas", input.dump());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_THAT(run.err, HasSubstr(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, CliModelGasErrors,
    ::testing::Values(
        BadInput{"MissingField", [](json& j) { j["valve"].erase("Cv"); },
                 "Missing field: valve.Cv"},
        BadInput{"MissingProcess", [](json& j) { j.erase("process"); }, "Missing field: process"},
        BadInput{"UnknownField", [](json& j) { j["process"]["P1"] = 680; },
                 "Unknown field: process.P1"},
        BadInput{"StyleIsNotAGasField", [](json& j) { j["valve"]["Style"] = "IEC_Globe"; },
                 "Unknown field: valve.Style"},
        BadInput{"NumberAsText", [](json& j) { j["process"]["p2"] = "250"; },
                 "Field process.p2 must be a number"},
        BadInput{"CurveAsNumber", [](json& j) { j["valve"]["xtTable"] = 0.6; },
                 "Field valve.xtTable must be a text"},
        BadInput{"BooleanAsNumber", [](json& j) { j["valve"]["NoiseIEC"] = 1; },
                 "Field valve.NoiseIEC must be true or false"},
        BadInput{"StagesOutOfRange", [](json& j) { j["valve"]["stages"] = 256; },
                 "Field valve.stages must be a whole number from 0 to 255"},
        BadInput{"SingleStageNeedsLdRatio",
                 [](json& j) {
                   j["valve"]["stages"] = 1;
                   j["valve"].erase("ldratio");
                 },
                 "Missing field: valve.ldratio"},
        BadInput{"EmpiricalNoiseNeedsPipeAtten",
                 [](json& j) {
                   j["valve"]["NoiseIEC"] = false;
                   j["valve"].erase("PipeAtten");
                 },
                 "Missing field: valve.PipeAtten"},
        BadInput{"ModelError", [](json& j) { j["process"]["Q"] = 0; },
                 "Error: the gas flow must be positive."},
        BadInput{"CurveError", [](json& j) { j["valve"]["FlTable"] = "0\\0.85\\"; },
                 "Malformed curve."}),
    RowName());

TEST(CliModelGas, InvalidJson) {
  const CliRun run = Model("gas", "{\"valve\": ");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "The input ends at line 1, column 11 before its JSON is complete.\n");
}

// ---------------------------------------------------------------------------
json TwoPhaseInput(const WaterAirDuty& d) {
  const auto& v = d.valve;
  const auto& p = d.process;
  return {{"valve",
           {{"Style", "IEC_Globe"},
            {"FlowDirection", 1},
            {"Cv", v.Cv},
            {"Dnom", v.Dnom},
            {"D", v.D},
            {"FlTable", v.FlTable},
            {"Characteristic", v.Characteristic},
            {"stages", v.stages},
            {"kW", v.kW}}},
          {"process",
           {{"p1", p.p1},
            {"p2", p.p2},
            {"T", p.T},
            {"Wl", p.Wl},
            {"Wg", p.Wg},
            {"Pvl", p.Pvl},
            {"Pcl", p.Pcl},
            {"rhol", p.rhol},
            {"M", p.M},
            {"gamma", p.gamma},
            {"Z", p.Z},
            {"di2", p.di2}}}};
}

const std::vector<std::string> kTwoPhaseResults = {"Cv",          "PercentOpen",
                                                   "Noise",       "Velocityl",
                                                   "Velocityg",   "VelocityMach",
                                                   "dp",          "dpchokedliquid",
                                                   "dpchokedgas", "kWPowerl",
                                                   "kWPowerg",    "kWPower",
                                                   "pf",          "X",
                                                   "Warnings"};

TEST(CliModelTwoPhase, PrintsEveryResultWithEveryDigit) {
  const WaterAirDuty duty;
  const CliRun run = Model("twophase", TwoPhaseInput(duty).dump());
  ASSERT_EQ(run.status, 0) << run.err;
  Varnhold_TwoPhase::VH_TwoPhaseFlow model(duty.valve, duty.process);
  model.Calculate();
  const json out = json::parse(run.out);
  EXPECT_EQ(out["Cv"].get<double>(), model.Cv);
  EXPECT_EQ(out["Velocityg"].get<double>(), model.Velocityg);
  EXPECT_EQ(out["kWPower"].get<double>(), model.kWPower);
  EXPECT_EQ(out["X"].get<double>(), model.X);
  EXPECT_EQ(out["Noise"].get<double>(), 0);
  EXPECT_THAT(Keys(run.out), ElementsAreArray(kTwoPhaseResults));
}

TEST(CliModelTwoPhase, DiffuserNeedsNoInletPressurePortOrCharacteristic) {
  json input = TwoPhaseInput(WaterAirDuty());
  input["diffuser"] = true;
  for (const char* unread : {"D", "Characteristic", "kW", "Style", "FlowDirection", "stages"})
    input["valve"].erase(unread);
  input["process"].erase("p1");
  const CliRun run = Model("twophase", input.dump());
  ASSERT_EQ(run.status, 0) << run.err;
  const json out = json::parse(run.out);
  std::vector<std::string> expected = kTwoPhaseResults;
  std::erase(expected, "PercentOpen");  // a plate has no travel
  expected.push_back("p1");
  expected.push_back("pr");
  EXPECT_THAT(Keys(run.out), ElementsAreArray(expected));
  EXPECT_GT(out["p1"].get<double>(), 700);
}

class CliModelTwoPhaseErrors : public ::testing::TestWithParam<BadInput> {};

TEST_P(CliModelTwoPhaseErrors, Status2MessageOnStderrNothingOnStdout) {
  const auto& c = GetParam();
  json input = TwoPhaseInput(WaterAirDuty());
  c.change(input);
  const CliRun run = Model("twophase", input.dump());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_THAT(run.err, HasSubstr(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, CliModelTwoPhaseErrors,
    ::testing::Values(
        BadInput{"UnknownStyle", [](json& j) { j["valve"]["Style"] = "IEC_Cage"; },
                 "Field valve.Style must be one of IEC_Globe, IEC_Plug, IEC_Butterfly, IEC_Ball "
                 "or its ordinal"},
        BadInput{"OrdinalOutOfRange", [](json& j) { j["valve"]["FlowDirection"] = 2; },
                 "Field valve.FlowDirection must be one of IEC_Over, IEC_Under or its ordinal"},
        BadInput{"MissingGasFlow", [](json& j) { j["process"].erase("Wg"); },
                 "Missing field: process.Wg"},
        BadInput{"DiffuserFlagAsText", [](json& j) { j["diffuser"] = "yes"; },
                 "Field diffuser must be true or false"},
        BadInput{"ModelError", [](json& j) { j["process"]["p2"] = 2000; },
                 "Error: the inlet pressure must be above the outlet pressure."}),
    RowName());

TEST(CliModelTwoPhase, StyleByOrdinal) {
  json input = TwoPhaseInput(WaterAirDuty());
  input["valve"]["Style"] = 3;
  input["valve"]["FlowDirection"] = "IEC_Under";
  EXPECT_EQ(Model("twophase", input.dump()).status, 0);
}

}  // namespace
