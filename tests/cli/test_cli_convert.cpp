#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "CliRunner.h"
#include "cli/uCli.h"
#include "platform/uNumberFormat.h"
#include "platform/uProgramFolders.h"

namespace {

CliRun Dorvik(const std::vector<std::string>& args) {
  SetProgramFolder(DORVIK_BIN_DIR);
  return RunCli(args);
}

struct ConvertCase {
  const char* name;
  std::vector<std::string> args;
  double expected;
};

/// The printed number: one line, "." as separator, read back exactly.
double PrintedNumber(const std::string& out) {
  EXPECT_EQ(out.find(','), std::string::npos) << out;
  EXPECT_EQ(out.back(), '\n');
  std::size_t used = 0;
  const double value = std::stod(out, &used);
  EXPECT_EQ(used + 1, out.size()) << out;
  return value;
}

class Convert : public testing::TestWithParam<ConvertCase> {};

TEST_P(Convert, PrintsFullPrecisionWithADot) {
  const auto& c = GetParam();
  const CliRun run = Dorvik(c.args);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NEAR(PrintedNumber(run.out), c.expected, 1e-13 * (1 + std::fabs(c.expected)));
  EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Quantities, Convert,
    testing::Values(
        ConvertCase{"temperature", {"convert", "temperature", "°C", "°F", "-40"}, -40},
        ConvertCase{"gauge_pressure", {"convert", "pressure", "bar(g)", "kPa(a)", "10"}, 1101.325},
        ConvertCase{"pressure_difference",
                    {"convert", "pressure-difference", "bar(g)", "kPa(a)", "10"},
                    1000},
        ConvertCase{"site_atmosphere",
                    {"convert", "pressure", "kPa(g)", "kPa(a)", "0", "--atm", "0.85", "bar(a)"},
                    85},
        ConvertCase{"flow_volume_to_volume", {"convert", "flow", "m³/hr", "l/min", "6"}, 100},
        ConvertCase{"leading_plus", {"convert", "distance", "in", "mm", "+2"}, 50.8},
        ConvertCase{"flow_density_only",
                    {"convert", "flow", "kg/hr", "m³/hr", "250", "--rho", "1000"},
                    0.25},
        ConvertCase{"flow_full",
                    {"convert", "flow", "Nm³/hr", "m³/hr", "1000", "--rho", "1", "--p", "1013.25",
                     "--t", "273.15"},
                    100},
        ConvertCase{"density", {"convert", "density", "SG", "kg/m³", "1"}, 999.1026214671647},
        ConvertCase{"viscosity", {"convert", "viscosity", "cSt", "m²/s", "1"}, 1e-06},
        ConvertCase{"power", {"convert", "power", "kW", "W", "1.5"}, 1500},
        ConvertCase{"velocity", {"convert", "velocity", "ft/s", "m/s", "10"}, 3.048},
        ConvertCase{"flow_capacity", {"convert", "flow-capacity", "Cv", "Kv", "100"}, 86.5},
        ConvertCase{"distance", {"convert", "distance", "in", "mm", "2"}, 50.8},
        ConvertCase{"force", {"convert", "force", "kgf", "N", "1"}, 9.80665}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Convert, IgnoresTheUsersSeparator) {
  const xFormatSettings saved = FormatSettings();
  SetFormatSettings({',', saved.ShortDateFormat});
  const CliRun run = Dorvik({"convert", "distance", "mm", "in", "12.7"});
  SetFormatSettings(saved);
  EXPECT_NEAR(PrintedNumber(run.out), 0.5, 1e-15);
}

TEST(Convert, ReadsTheUsersSeparatorAsSizeDoes) {
  const xFormatSettings saved = FormatSettings();
  SetFormatSettings({',', saved.ShortDateFormat});
  const CliRun run = Dorvik({"convert", "distance", "in", "mm", "+1,5"});
  SetFormatSettings(saved);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NEAR(PrintedNumber(run.out), 38.1, 1e-12);
}

struct FailureCase {
  const char* name;
  std::vector<std::string> args;
  const char* message;
};

class Failures : public testing::TestWithParam<FailureCase> {};

TEST_P(Failures, PrintTheMessageOnStderrAndExitWithTwo) {
  const auto& c = GetParam();
  const CliRun run = Dorvik(c.args);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, Failures,
    testing::Values(
        FailureCase{"unknown_from_unit",
                    {"convert", "pressure", "barg", "kPa(a)", "1"},
                    "Error finding unit: barg\n"},
        FailureCase{"unknown_to_unit",
                    {"convert", "flow", "m³/hr", "gpm", "1"},
                    "Error finding unit: gpm\n"},
        FailureCase{
            "unknown_quantity", {"convert", "mass", "kg", "lb", "1"}, "Unknown quantity: mass"},
        FailureCase{"value_not_a_number",
                    {"convert", "force", "N", "kN", "1,5"},
                    "Not a number for VALUE: 1,5"},
        FailureCase{"missing_value", {"convert", "force", "N", "kN"}, "Usage: dorvik convert"},
        FailureCase{"partial_full_flow",
                    {"convert", "flow", "m³/hr", "kg/hr", "1", "--p", "100"},
                    "--rho, --p and --t"},
        FailureCase{"flow_option_elsewhere",
                    {"convert", "force", "N", "kN", "1", "--rho", "2"},
                    "apply to flow only"},
        FailureCase{"not_a_number", {"convert", "force", "N", "kN", "nan"},
                    "Not a number for VALUE: nan"},
        FailureCase{"infinite", {"convert", "force", "N", "kN", "inf"},
                    "Not a number for VALUE: inf"},
        FailureCase{"absolute_pressure_below_zero",
                    {"convert", "pressure", "bar(g)", "kPa(a)", "-2"},
                    "An absolute pressure below 0 does not exist: -2 bar(g) is -98.675 kPa(a)."},
        FailureCase{"below_absolute_zero",
                    {"convert", "temperature", "°C", "K", "-300"},
                    "A temperature below absolute zero does not exist: -300 °C."},
        FailureCase{"mass_to_volume_without_density",
                    {"convert", "flow", "kg/hr", "m³/hr", "250"},
                    "Converting between a mass flow and a volume flow needs --rho (kg/m³)."},
        FailureCase{"no_density",
                    {"convert", "flow", "kg/hr", "m³/hr", "250", "--rho", "0"},
                    "--rho must be above 0 kg/m³."},
        FailureCase{"negative_density", {"convert", "density", "kg/m³", "SG", "-1"},
                    "A density must be above 0."},
        FailureCase{"gauge_atmosphere",
                    {"convert", "pressure", "kPa(g)", "kPa(a)", "0", "--atm", "1", "bar(g)"},
                    "--atm takes an absolute or differential unit, not the gauge unit bar(g)."},
        FailureCase{"units_unknown_quantity", {"units", "colour"}, "Unknown quantity: colour"},
        FailureCase{"units_liquid_not_flow", {"units", "power", "--liquid"}, "apply to flow only"},
        FailureCase{"unknown_command", {"frobnicate"}, "Unknown command: frobnicate"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Units, ListsNamesInTableOrder) {
  const CliRun run = Dorvik({"units", "temperature"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "°C\n°F\nKelvin\n°R\n");
  const CliRun gas = Dorvik({"units", "flow", "--gas"});
  EXPECT_EQ(gas.out.substr(0, 11), "kg/hr\nt/hr\n");
  EXPECT_EQ(gas.out.find("US gpm"), std::string::npos);
  const CliRun liquid = Dorvik({"units", "flow", "--liquid"});
  EXPECT_NE(liquid.out.find("US gpm\n"), std::string::npos);
  EXPECT_EQ(liquid.out.find("SCFH"), std::string::npos);
}

TEST(HelpAndVersion, AnswerWithoutTheDatabase) {
  SetProgramFolder("/nonexistent");
  std::istringstream in;
  std::ostringstream out, err;
  xCliContext context{in, out, err};
  EXPECT_EQ(RunDorvik({"--version"}, context), 0);
  EXPECT_EQ(out.str(), "dorvik 3.5.0.5\n");
  out.str("");
  EXPECT_EQ(RunDorvik({"--help"}, context), 0);
  EXPECT_NE(out.str().find("dorvik convert QUANTITY FROM TO VALUE"), std::string::npos);
  EXPECT_EQ(RunDorvik({}, context), 2);
}

TEST(Demo, RunsOnTheReferenceDatabase) {
  const CliRun run = Dorvik({"demo"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("2601.325 kPa(a)"), std::string::npos) << run.out;
}

}  // namespace
