// dorvik model gas|liquid with the noise method of the valve record: the
// spectrum it prints, and the methods it refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "CliRunner.h"
#include "GasExamples.h"
#include "LiquidExamples.h"
#include "ModelJson.h"
#include "cli/uCli.h"
#include "platform/uProgramFolders.h"

namespace {

using nlohmann::json;
using ::testing::HasSubstr;

CliRun Model(const char* which, const json& input) {
  SetProgramFolder(DORVIK_BIN_DIR);
  return RunCli({"model", which}, input.dump());
}

json LiquidInput(const std::string& method) {
  auto v = ExampleValve(150, 0.9, 0.46, 400);
  v.NoiseMethod = method;
  auto p = IecExampleWater(154.1);
  p.do2 = 168.3;
  return LiquidModelJson(v, p);
}

json GasInput(const std::string& method) {
  AirDuty d;
  d.valve.NoiseMethod = method;
  return GasModelJson(d.valve, d.process);
}

struct MethodCase {
  const char* name;
  const char* model;
  json input;
};

class CliNoiseMethod : public ::testing::TestWithParam<MethodCase> {};

TEST_P(CliNoiseMethod, PrintsTheThirdOctaveSpectrumThatSumsToTheNoise) {
  const auto& c = GetParam();
  const CliRun run = Model(c.model, c.input);
  ASSERT_EQ(run.status, 0) << run.err;
  const json out = json::parse(run.out);
  const json& spectrum = out.at("Spectrum");
  ASSERT_EQ(spectrum.size(), 33u);
  EXPECT_EQ(spectrum.front()[0].get<double>(), 12.5);
  EXPECT_EQ(spectrum.back()[0].get<double>(), 20000);
  double sum = 0;
  for (const auto& band : spectrum) sum += std::pow(10.0, band[1].get<double>() / 10);
  EXPECT_NEAR(10 * std::log10(sum), out["Noise"].get<double>(), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Editions, CliNoiseMethod,
    ::testing::Values(MethodCase{"Gas2010", "gas", GasInput("IEC 60534-8-3:2010")},
                      MethodCase{"Liquid2015", "liquid", LiquidInput("IEC 60534-8-4:2015")}),
    [](const ::testing::TestParamInfo<MethodCase>& row) { return std::string(row.param.name); });

TEST(CliNoiseMethod, EmptyMethodPrintsNoSpectrum) {
  for (const auto& [model, input] : {std::pair{"gas", GasInput("")}, {"liquid", LiquidInput("")}}) {
    const CliRun run = Model(model, input);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(json::parse(run.out).contains("Spectrum")) << model;
  }
}

TEST(CliNoiseMethod, TheOtherPhasesEditionIsRefused) {
  const CliRun gas = Model("gas", GasInput("IEC 60534-8-4:2015"));
  EXPECT_EQ(gas.status, 2);
  EXPECT_THAT(gas.err, HasSubstr("valve.NoiseMethod must be empty or \"IEC 60534-8-3:2010\""));
  const CliRun liquid = Model("liquid", LiquidInput("IEC 60534-8-3:2010"));
  EXPECT_EQ(liquid.status, 2);
  EXPECT_THAT(liquid.err, HasSubstr("IEC 60534-8-4:2015"));
}

}  // namespace
