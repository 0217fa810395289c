#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>

#include "LiquidExamples.h"
#include "ModelTestSupport.h"
#include "models/IEC60534_8_4.h"
#include "models/IEC60534_Liquid.h"

namespace {

using namespace IEC60534_Liquid;
using ::testing::ElementsAre;

/// Kv (m³/h, N1 = 0.1 with kPa) → Cv (N1 = 0.0865): the same flow equation.
double CvFromKv(double Kv) {
  return Kv * 0.1 / N1;
}

// Published: FF = 0.944, not choked (Δp = 460 < Δpmax = 497 kPa), turbulent,
// C = 165 m³/h as Kv. Tolerance 0.5 %: the published C has three figures,
// and the model's reference density is 999 kg/m³ against the standard's 1000
// (0.05 % in C).
TEST(LiquidIecExamples, Example1GlobeValveNonChokedTurbulent) {
  IEC_IncompressibleFlow model(ExampleValve(150, 0.9, 0.46, 400), IecExampleWater(150));
  model.Calculate();
  EXPECT_NEAR(model.Cv, CvFromKv(165), 0.005 * CvFromKv(165));
  EXPECT_NEAR(model.dpchoked, 497, 0.5);
  EXPECT_TRUE(model.pf_flag);
  EXPECT_EQ(model.SumZeta, 0);  // pipe of the valve's size: no fittings
  EXPECT_DOUBLE_EQ(model.PipingFactor(model.Cv), 1);
  // xF = 0.754 ≥ xFz = 0.405, but Δp below Δpmax.
  EXPECT_THAT(model.Warnings, ElementsAre("Incipient Cavitation."));
}

// Published: choked (Δp = 460 > Δpmax = FL²(p1 − FF·pv) = 221 kPa),
// C = 238 m³/h as Kv. Tolerance as example 1.
TEST(LiquidIecExamples, Example2BallValveChoked) {
  IEC_IncompressibleFlow model(ExampleValve(100, 0.6, 0.98, 400), IecExampleWater(100));
  model.Calculate();
  EXPECT_NEAR(model.Cv, CvFromKv(238), 0.005 * CvFromKv(238));
  EXPECT_NEAR(model.dpchoked, 221, 0.5);
  EXPECT_DOUBLE_EQ(model.dp, 460);
  EXPECT_THAT(model.Warnings, ElementsAre("Choked flow", "Full Cavitation"));
}

/// The standard's fitted-valve sizing solved to full convergence: C with
/// FP(C) and FLP(C) from Σζ of concentric reducer (D1) and expander (D2),
/// choked where Δp ≥ (FLP/FP)² (p1 − FF·pv).
double StandardFittedCv(const IEC_IncompressibleProcessData& p, double d, double FL) {
  const auto zeta = [&](double D, double k) { return k * std::pow(1 - std::pow(d / D, 2), 2); };
  const double zetaB1 = 1 - std::pow(d / p.di1, 4), zetaB2 = 1 - std::pow(d / p.di2, 4);
  const double sum = zeta(p.di1, 0.5) + zeta(p.di2, 1.0) + zetaB1 - zetaB2;
  const double sum1 = zeta(p.di1, 0.5) + zetaB1;
  const double FF = 0.96 - 0.28 * std::sqrt(p.Pv / p.Pc);
  double C = 1;
  for (int i = 0; i < 200; ++i) {
    const double FP = 1 / std::sqrt(1 + sum / N2 * std::pow(C / (d * d), 2));
    const double FLP = FL / std::sqrt(1 + FL * FL / N2 * sum1 * std::pow(C / (d * d), 2));
    const double dpmax = std::pow(FLP / FP, 2) * (p.p1 - FF * p.Pv);
    C = p.Q / (N1 * FP) * std::sqrt(p.rho / rho0 / std::min(p.p1 - p.p2, dpmax));
  }
  return C;
}

// No published liquid example has fittings; example 1 with an 80 mm valve
// between a 100 mm reducer and a 90 mm expander, and example 2 with a 95 mm
// valve in 100 mm pipe (choked), are checked against the standard's fitted
// equations solved exactly. The model stops when C changes by 1 % or less,
// so it may sit up to about 1 % from the exact solution.
TEST(LiquidIecExamples, ModifiedExample1WithReducerAndExpander) {
  auto process = IecExampleWater(100);
  process.di2 = 90;
  IEC_IncompressibleFlow model(ExampleValve(80, 0.9, 0.46, 400), process);
  model.Calculate();
  const double expected = StandardFittedCv(process, 80, 0.9);
  EXPECT_NEAR(model.Cv, expected, 0.01 * expected);
  EXPECT_GT(model.Cv, CvFromKv(165));  // the fittings cost capacity
  EXPECT_LT(model.PipingFactor(model.Cv), 1);
}

TEST(LiquidIecExamples, ModifiedExample2ChokedWithReducers) {
  const auto process = IecExampleWater(100);
  IEC_IncompressibleFlow model(ExampleValve(95, 0.6, 0.98, 400), process);
  model.Calculate();
  const double expected = StandardFittedCv(process, 95, 0.6);
  EXPECT_NEAR(model.Cv, expected, 0.01 * expected);
  EXPECT_EQ(model.Warnings.front(), "Choked flow");
  EXPECT_LT(model.FLP(0.6, model.Cv), 0.6);
}

/// Example 1's water at a hundredth of the flow and kinematic viscosity `nu`.
IEC_IncompressibleProcessData SmallViscousWater(double nu) {
  auto process = IecExampleWater(10);
  process.nu = nu;
  process.Q = 3.6;
  return process;
}

/// Its turbulent Cv without fittings, not choked (Δp = 460 kPa).
double SmallWaterTurbulentCv() {
  return 3.6 / N1 * std::sqrt(965.4 / rho0 / 460);
}

// Example 1 at a hundred times the viscosity, a hundredth of the flow and a
// 10 mm valve: Rev ≈ 5000. The standard's procedure (Ci = 1.3·C, FR from the
// Reynolds number of Ci, accept when C/FR ≤ Ci) accepts the first Ci, so the
// result is exactly 1.3 times the turbulent C.
TEST(LiquidIecExamples, ModifiedExample1Viscous) {
  const auto process = SmallViscousWater(3.26e-5);
  IEC_IncompressibleFlow model(ExampleValve(10, 0.9, 0.46, 10), process);
  model.Calculate();
  const double CT = SmallWaterTurbulentCv();
  const double Ci = 1.3 * CT, FL = 0.9, Fd = 0.46, d = 10;
  const double Rev = N4 * Fd * process.Q / (process.nu * std::sqrt(Ci * FL)) *
                     std::pow(FL * FL * Ci * Ci / (N2 * std::pow(d, 4)) + 1, 0.25);
  const double n = N2 / std::pow(Ci / (d * d), 2);
  const double FR = std::min(1 + 0.33 * std::sqrt(FL) / std::pow(n, 0.25) * std::log10(Rev / 10000),
                             0.026 / FL * std::sqrt(n * Rev));
  ASSERT_LE(CT / FR, Ci);  // the standard accepts the first step
  EXPECT_NEAR(model.Cv, Ci, 1e-9 * Ci);
  EXPECT_THAT(model.Warnings, ElementsAre("Laminar flow", "Incipient Cavitation."));
}

TEST(LiquidModel, VeryViscousDutyRaisesCvByWholePowersOf1_3) {
  IEC_IncompressibleFlow model(ExampleValve(10, 0.9, 0.46, 1000), SmallViscousWater(3.26e-3));
  model.Calculate();
  const double CT = SmallWaterTurbulentCv();
  const double k = std::log(model.Cv / CT) / std::log(1.3);
  EXPECT_NEAR(k, std::round(k), 1e-9);
  EXPECT_GE(k, 2);
  EXPECT_EQ(model.Warnings.front(), "Laminar flow");
}

TEST(LiquidModel, ExtremeViscosityStopsAfterFiftySteps) {
  auto process = IecExampleWater(10);
  process.nu = 100;
  IEC_IncompressibleFlow model(ExampleValve(10, 0.9, 0.46, 10), process);
  EXPECT_EQ(MessageOf([&] { model.Calculate(); }), "Error with Laminar Cv Calculation");
}

TEST(LiquidModel, OscillatingRecoveryFactorStopsAfterFiftyUpdates) {
  // FL jumps from 0.3 to 0.9 between 50 % and 55 % open. Choked, the small FL
  // asks for a Cv that opens the valve past the jump, and the large FL for one
  // that closes it below: the refinement never settles.
  auto valve = ExampleValve(150, 0.9, 0.46, 500);
  valve.FlTable =
      "0\\0.3\\0.17\\0.3\\0.33\\0.3\\0.5\\0.3\\"
      "0.5\\0.3\\0.52\\0.5\\0.53\\0.7\\0.55\\0.9\\"
      "0.55\\0.9\\0.7\\0.9\\0.85\\0.9\\1\\0.9\\";
  auto process = IecExampleWater(150);
  process.p2 = 100;
  IEC_IncompressibleFlow model(valve, process);
  EXPECT_EQ(MessageOf([&] { model.Calculate(); }), "Error with Turbulent Cv Calculation");
}

TEST(LiquidModel, PipeSmallerThanValveSwitchesPipingFactorsOff) {
  auto process = IecExampleWater(80);
  IEC_IncompressibleFlow model(ExampleValve(100, 0.9, 0.46, 400), process);
  EXPECT_FALSE(model.pf_flag);
  EXPECT_EQ(model.PipingFactor(300), 1);
  EXPECT_EQ(model.FLP(0.9, 300), 0.9);
  process.di1 = 150;  // only the outlet narrower: still off
  EXPECT_FALSE(IEC_IncompressibleFlow(ExampleValve(100, 0.9, 0.46, 400), process).pf_flag);
}

TEST(LiquidModel, PipeOverFourTimesTheValveCountsAsFourTimes) {
  const IEC_IncompressibleFlow model(ExampleValve(50, 0.9, 0.46, 400), IecExampleWater(300));
  // β = 0.25: Σζ1 = 0.5(1 − 0.0625)² + (1 − 0.25⁴); Σζ would be 1.318 and is capped at 1.
  EXPECT_DOUBLE_EQ(model.SumZeta1, 0.5 * 0.9375 * 0.9375 + (1 - 0.00390625));
  EXPECT_EQ(model.SumZeta, 1);
  EXPECT_TRUE(model.pf_flag);
  // FP never drops below 0.5, nor FLP below half of FL.
  EXPECT_EQ(model.PipingFactor(1e6), 0.5);
  EXPECT_EQ(model.FLP(0.9, 1e6), 0.45);
}

TEST(LiquidModel, RequiredCvAboveRatedPlusTenPercentIsValveTooSmall) {
  IEC_IncompressibleFlow model(ExampleValve(150, 0.9, 0.46, 100), IecExampleWater(150));
  model.Calculate();
  EXPECT_NEAR(model.Cv, CvFromKv(165), 0.005 * CvFromKv(165));  // unrefined, as computed
  EXPECT_EQ(model.PercentOpen, 100);
  EXPECT_EQ(model.Warnings.front(), "Valve too small");
}

TEST(LiquidModel, OpeningFollowsTheCharacteristic) {
  IEC_IncompressibleFlow model(ExampleValve(150, 0.9, 0.46, 400), IecExampleWater(150));
  model.Calculate();
  // Linear characteristic: opening = Cv / rated Cv (x of y to 5e-4).
  EXPECT_NEAR(model.PercentOpen, 100 * model.Cv / 400, 0.05);
  EXPECT_DOUBLE_EQ(model.Fl, 0.9);
  EXPECT_DOUBLE_EQ(model.xfz, 0.81 * 0.5);
}

TEST(LiquidModel, PowerVelocityAndCavitationFigures) {
  IEC_IncompressibleFlow model(ExampleValve(150, 0.9, 0.46, 400), IecExampleWater(150));
  model.Calculate();
  EXPECT_NEAR(model.Velocity, 0.1 / (std::numbers::pi / 4 * 0.15 * 0.15), 1e-12);
  EXPECT_DOUBLE_EQ(model.Sigma, (680 - 70.1) / 460);
  EXPECT_DOUBLE_EQ(model.dpcavitation, (680 - 70.1) * 0.405);
  EXPECT_DOUBLE_EQ(model.pf, model.kWPower / 100);
}

// Hydraulic power by hand: a turbulent, non-choked liquid in a line-sized
// valve (FP = 1) passes Q = N1·Cv·√(Δp ÷ SG), so its power is
// Q [m³/h] ÷ 3600 × Δp [kPa] = kW, whatever the density. The model's constants
// (0.145 psi/kPa, 2300) agree with N1 = 0.0865 to 0.09 %, hence 0.2 %.
struct PowerCase {
  const char* name;
  double rho, p1, p2, Q;  // [kg/m³, kPa(a), kPa(a), m³/h]
};

class LiquidPowerByHand : public ::testing::TestWithParam<PowerCase> {};

TEST_P(LiquidPowerByHand, NonChokedPowerIsFlowTimesPressureDrop) {
  const PowerCase& c = GetParam();
  auto process = IecExampleWater(150);
  process.rho = c.rho;
  process.p1 = c.p1;
  process.p2 = c.p2;
  process.Q = c.Q;
  IEC_IncompressibleFlow model(ExampleValve(150, 0.9, 0.46, 400), process);
  model.Calculate();
  ASSERT_LT(model.dp, model.dpchoked);
  ASSERT_EQ(model.PipingFactor(model.Cv), 1);
  const double handPower = c.Q / 3600 * (c.p1 - c.p2);
  EXPECT_NEAR(model.kWPower, handPower, 0.002 * handPower);
  EXPECT_DOUBLE_EQ(model.pf, model.kWPower / 100);
}

INSTANTIATE_TEST_SUITE_P(
    Power, LiquidPowerByHand,
    ::testing::Values(PowerCase{"LightLiquidSg0_7", 0.7 * 999, 500, 300, 100},
                      PowerCase{"IecExample1Water", 965.4, 680, 220, 360}),
    RowName());

TEST(LiquidModel, IncipientCavitationBelowChoking) {
  auto process = IecExampleWater(150);
  process.p2 = 500;  // Δp = 180 kPa
  auto valve = ExampleValve(150, 0.9, 0.46, 400);
  valve.FiFactor = 0.3;  // xFz = 0.243: Δpcav = 148 kPa < Δp < Δpchoked = 497 kPa
  IEC_IncompressibleFlow model(valve, process);
  model.Calculate();
  EXPECT_THAT(model.Warnings, ElementsAre("Incipient Cavitation."));
}

TEST(LiquidModel, FlashingOutletSkipsCavitationAndSilencesIecNoise) {
  auto process = IecExampleWater(150);
  process.p2 = 50;  // below pv = 70.1: xF = 630/609.9 > 1
  IEC_IncompressibleFlow model(ExampleValve(150, 0.9, 0.46, 400), process);
  model.Calculate();
  EXPECT_THAT(model.Warnings, ElementsAre("Choked flow", "Flashing"));
  EXPECT_EQ(model.Noise, 0);
  EXPECT_EQ(model.dpcavitation, (680 - 70.1) * 0.405);
}

// Noise references were computed by an independent script of the same
// prediction (double precision), hence the tight tolerance.
TEST(LiquidNoise, IecExample1ValveNoiseMatchesIndependentCalculation) {
  auto process = IecExampleWater(154.1);
  process.do2 = 168.3;  // DN 150 schedule 40
  IEC_IncompressibleFlow model(ExampleValve(150, 0.9, 0.46, 400), process);
  model.Calculate();
  EXPECT_NEAR(model.Noise, 132.21129862505057, 1e-9);
}

TEST(LiquidNoise, EmpiricalMethodWithItsCorrections) {
  auto valve = ExampleValve(150, 0.9, 0.46, 400);
  valve.NoiseIEC = false;
  valve.PipeAtten = 3;
  valve.NoiseDistance = 2;
  valve.NoiseAttenuation = 1.5;
  valve.PlateAtten = true;
  valve.stages = 1;
  auto process = IecExampleWater(150);
  process.do2 = 150;  // no wall: only the IEC method needs one
  IEC_IncompressibleFlow model(valve, process);
  model.Calculate();
  EXPECT_NEAR(model.Cv, 190.75607622385903, 1e-9);
  EXPECT_NEAR(model.Noise, 73.03752108334601, 1e-9);
}

TEST(LiquidNoise, LowNoiseTrimTakes20dBInBothMethods) {
  for (const bool iec : {true, false}) {
    SCOPED_TRACE(iec ? "IEC" : "empirical");
    auto valve = ExampleValve(150, 0.9, 0.46, 400);
    valve.NoiseIEC = iec;
    IEC_IncompressibleFlow plain(valve, IecExampleWater(150));
    valve.stages = 255;
    IEC_IncompressibleFlow lowNoise(valve, IecExampleWater(150));
    plain.Calculate();
    lowNoise.Calculate();
    EXPECT_NEAR(plain.Noise - lowNoise.Noise, 20, 1e-9);
  }
}

TEST(LiquidNoise, PipeThicknessIsCheckedByTheIecMethodOnly) {
  auto process = IecExampleWater(150);
  process.do2 = 150;
  auto valve = ExampleValve(150, 0.9, 0.46, 400);
  EXPECT_EQ(MessageOf([&] { IEC_IncompressibleFlow(valve, process).Calculate(); }),
            "Error with pipe thickness.");
  valve.NoiseIEC = false;
  EXPECT_EQ(MessageOf([&] { IEC_IncompressibleFlow(valve, process).Calculate(); }), "(no error)");
}

/// Stand-alone inputs of a DN 100 line: p1 = 1000 kPa, water, ηF = 1e-5, xFz = 0.3.
rIEC_LiquidNoise NoiseData(double P2) {
  rIEC_LiquidNoise d;
  d.P1 = 1000;
  d.P2 = P2;
  d.Q = 108;
  d.PV = 2.32;
  d.xfz = 0.3;
  d.EtaF = 1e-5;
  d.DeltaLF = "0\\0\\0.5\\2\\1\\4\\";
  d.dpchoked = 300;
  d.do2 = 114.3;
  d.di2 = 107.1;
  d.c = 1400;
  d.rho = 997;
  d.NoiseDistance = 1;
  return d;
}

struct NoiseCase {
  const char* name;
  double P2;
  int distance;
  double attenuation;
  double expected;
};

class StandAloneNoise : public ::testing::TestWithParam<NoiseCase> {};

// References from the same independent script as above.
TEST_P(StandAloneNoise, MatchesIndependentCalculation) {
  const auto& c = GetParam();
  auto data = NoiseData(c.P2);
  data.NoiseDistance = c.distance;
  data.NoiseAttenuation = c.attenuation;
  xIEC_LiquidNoise noise(data);
  noise.Calculate();
  EXPECT_NEAR(noise.Noise, c.expected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Noise, StandAloneNoise,
                         ::testing::Values(NoiseCase{"Turbulent", 800, 1, 0, 99.29591990060509},
                                           NoiseCase{"Cavitating", 650, 1, 0, 107.75544536116962},
                                           NoiseCase{"AtThreeMetresInsulated", 650, 3, 2.5,
                                                     97.45544536116962},
                                           NoiseCase{"Flashing", -10, 1, 0, 0}),
                         RowName());

TEST(LiquidNoise, AtInceptionTheCavitationTermVanishes) {
  // xF = xFz exactly: the cavitating branch with a zero cavitation term, so
  // only ΔLF separates it from the turbulent level just below inception.
  auto data = NoiseData(700);
  data.PV = 0;
  data.xfz = 0.3;  // xF = 300/1000
  data.dpchoked = 1000;
  data.DeltaLF = "0\\5\\1\\5\\";
  xIEC_LiquidNoise at(data);
  at.Calculate();
  data.DeltaLF = "0\\0\\1\\0\\";
  xIEC_LiquidNoise noDelta(data);
  noDelta.Calculate();
  data.xfz = 0.3 + 1e-12;  // just below inception: the turbulent formula
  xIEC_LiquidNoise below(data);
  below.Calculate();
  EXPECT_NEAR(at.Noise - below.Noise, 5, 1e-9);
  EXPECT_NEAR(noDelta.Noise, below.Noise, 1e-9);
}

TEST(LiquidNoise, OutletAtVapourPressureTakesTheLimitOfTheCavitationTerm) {
  // xF = 1 exactly: (1 − xF)^0.8 · lg((1 − xFz)/(1 − xF)) tends to 0.
  auto data = NoiseData(2.32);
  xIEC_LiquidNoise noise(data);
  noise.Calculate();
  EXPECT_TRUE(std::isfinite(noise.Noise));
  auto nearly = NoiseData(2.32 + 1e-9);
  xIEC_LiquidNoise close(nearly);
  close.Calculate();
  EXPECT_NEAR(noise.Noise, close.Noise, 1e-3);
}

TEST(LiquidNoise, ModelAndStandAloneAgree) {
  auto process = IecExampleWater(154.1);
  process.do2 = 168.3;
  auto valve = ExampleValve(150, 0.9, 0.46, 400);
  valve.DeltaLF = "0\\1\\1\\6\\";
  valve.NoiseDistance = 2.5;
  valve.NoiseAttenuation = 4;
  valve.stages = 3;
  IEC_IncompressibleFlow model(valve, process);
  model.Calculate();
  rIEC_LiquidNoise d;
  d.P1 = process.p1;
  d.P2 = process.p2;
  d.Q = process.Q;
  d.PV = process.Pv;
  d.xfz = model.xfz;
  d.EtaF = valve.EtaF;
  d.DeltaLF = valve.DeltaLF;
  d.dpchoked = model.dpchoked;
  d.do2 = process.do2;
  d.di2 = process.di2;
  d.c = process.c;
  d.rho = process.rho;
  d.NoiseDistance = 3;  // whole metres only: compare at 3 m
  d.NoiseAttenuation = valve.NoiseAttenuation;
  xIEC_LiquidNoise noise(d);
  noise.Calculate();
  EXPECT_NEAR(noise.Noise, model.Noise - (7.8 - 6.4), 1e-9);
}

struct BadInput {
  const char* name;
  void (*change)(IEC_IncompressibleProcessData&, IEC_ValveData&);
  const char* message;
};

class LiquidInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(LiquidInput, IsRejectedWithAClearMessage) {
  auto process = IecExampleWater(150);
  auto valve = ExampleValve(150, 0.9, 0.46, 400);
  GetParam().change(process, valve);
  EXPECT_EQ(MessageOf([&] { IEC_IncompressibleFlow(valve, process).Calculate(); }),
            GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Liquid, LiquidInput,
    ::testing::Values(
        BadInput{"NoFlow", [](auto& p, auto&) { p.Q = 0; },
                 "Error: the liquid flow must be positive."},
        BadInput{"NoDensity", [](auto& p, auto&) { p.rho = 0; },
                 "Error: the liquid density must be positive."},
        BadInput{"NegativeViscosity", [](auto& p, auto&) { p.nu = -1e-6; },
                 "Error: the kinematic viscosity must not be negative."},
        BadInput{"NoPressureDrop", [](auto& p, auto&) { p.p2 = p.p1; },
                 "Error: the inlet pressure must be above the outlet pressure."},
        BadInput{
            "NoCriticalPressure", [](auto& p, auto&) { p.Pc = 0; },
            "Error: the vapour pressure and the critical pressure of the liquid are not valid."},
        BadInput{"InletBelowVapourPressure",
                 [](auto& p, auto&) {
                   p.Pv = 800;
                   p.p2 = 100;
                   p.p1 = 300;
                 },
                 "Error: the inlet pressure is below the vapour pressure of the liquid."},
        BadInput{"NoPortDiameter", [](auto&, auto& v) { v.D = 0; },
                 "Error: the valve outlet diameter must be positive."},
        BadInput{"NoInletPipe", [](auto& p, auto&) { p.di1 = 0; },
                 "Error: the pipe inside diameters must be positive."},
        BadInput{"NoNominalSize", [](auto&, auto& v) { v.Dnom = 0; },
                 "Error calculating Piping Factor."},
        BadInput{"NoAcousticEfficiency", [](auto&, auto& v) { v.EtaF = 0; },
                 "Error calculating noise: the acoustic efficiency, the flow and the pressure drop "
                 "must be "
                 "positive."},
        BadInput{"NoSoundSpeed", [](auto& p, auto&) { p.c = 0; },
                 "Error calculating noise: the speed of sound, the density and the pipe diameter "
                 "must be "
                 "positive."},
        BadInput{"MalformedNoiseTable", [](auto&, auto& v) { v.DeltaLF = "0\\0\\1\\"; },
                 "Malformed curve."}),
    RowName());

TEST(LiquidModel, MalformedValveCurvesFailAtConstruction) {
  auto valve = ExampleValve(150, 0.9, 0.46, 400);
  valve.Characteristic = "";
  EXPECT_EQ(MessageOf([&] { IEC_IncompressibleFlow(valve, IecExampleWater(150)); }),
            "Malformed curve.");
}

// A restriction plate of Cv 150 passing 200 m³/h of example 1's water, not
// choked: p1 = p2 + ρ/ρ0 · (Q / (N1 · Cv))², found to 0.1 kPa.
TEST(LiquidDiffuser, BisectionFindsTheUpstreamPressure) {
  auto process = IecExampleWater(150);
  process.Q = 200;
  auto valve = ExampleValve(150, 0.9, 0.46, 150);
  IECLiquid_Diffuser plate(valve, process);
  EXPECT_FALSE(plate.pf_flag);
  EXPECT_EQ(plate.SumZeta, 0);
  EXPECT_EQ(plate.Characteristic, nullptr);
  plate.Calculate();
  const double expected = 220 + process.rho / rho0 * std::pow(process.Q / (N1 * 150), 2);
  EXPECT_NEAR(plate.p1, expected, 0.1);
  EXPECT_DOUBLE_EQ(plate.pr, plate.p1 / 220);
  EXPECT_DOUBLE_EQ(plate.Process.p1, plate.p1);
  EXPECT_EQ(plate.PercentOpen, 10000);  // a plate has no travel: opening constant 100
  EXPECT_DOUBLE_EQ(plate.Fl, 0.9);
  // The warnings are those of the pressure found, each once, not every probe's.
  EXPECT_EQ(std::set<std::string>(plate.Warnings.begin(), plate.Warnings.end()).size(),
            plate.Warnings.size());
  EXPECT_LE(plate.Warnings.size(), 3u);
  EXPECT_NE(plate.Noise, 0);
}

TEST(LiquidDiffuser, ProbesBelowTheVapourLimitCountAsTooLow) {
  // Hot water, p2 far below pv: choked, p1 = FF·pv + ρ/ρ0 (Q/(N1·FL·Cv))².
  auto process = IecExampleWater(150);
  process.Pv = 1000;
  process.p2 = 50;
  process.Q = 100;
  IECLiquid_Diffuser plate(ExampleValve(150, 0.9, 0.46, 150), process);
  plate.Calculate();
  const double FF = 0.96 - 0.28 * std::sqrt(1000.0 / 22120);
  const double expected =
      FF * 1000 + process.rho / rho0 * std::pow(process.Q / (N1 * 0.9 * 150), 2);
  EXPECT_NEAR(plate.p1, expected, 0.1);
  EXPECT_THAT(plate.Warnings, ::testing::Contains("Flashing"));
}

TEST(LiquidDiffuser, NoPressureInTheBracketPassesTheLiquid) {
  auto process = IecExampleWater(150);
  process.Pv = 5000;
  process.p2 = 1;  // bracket 1…1000 kPa, all below FF·pv
  IECLiquid_Diffuser plate(ExampleValve(150, 0.9, 0.46, 150), process);
  EXPECT_EQ(MessageOf([&] { plate.Calculate(); }),
            "Error: the inlet pressure is below the vapour pressure of the liquid.");
  process.p2 = 0;
  IECLiquid_Diffuser none(ExampleValve(150, 0.9, 0.46, 150), process);
  EXPECT_EQ(MessageOf([&] { none.Calculate(); }), "Error: the outlet pressure must be positive.");
}

TEST(LiquidDiffuser, AnAbsurdOutletPressureIsRefusedNotSearchedForever) {
  auto process = IecExampleWater(150);
  process.p2 = 4.5e14;
  IECLiquid_Diffuser plate(ExampleValve(150, 0.9, 0.46, 150), process);
  EXPECT_EQ(MessageOf([&] { plate.Calculate(); }),
            "Error: the outlet pressure is above 1000 MPa; no restriction is sized there.");
}

}  // namespace
