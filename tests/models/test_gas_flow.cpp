// The gas flow model's own rules: piping factors, expansion factors of
// single- and multi-stage trims, laminar correction, noise regimes and
// corrections, power, the diffuser, warnings and errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "GasExamples.h"
#include "ModelTestSupport.h"
#include "models/IEC60534_Gas.h"
#include "models/uFlowModelSupport.h"

namespace {

using IEC60534_Gas::IEC_CompressibleFlow;
using IEC60534_Gas::IEC_CompressibleProcessData;
using IEC60534_Gas::IEC_ValveData;
using IEC60534_Gas::IECGas_Diffuser;
using IEC60534_Gas::MultiStageNoiseReduction;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr double kPi = std::numbers::pi;
constexpr double kStandardDensityAir = 101.325 * 28.97 / (8.314 * 288.15);

/// Y that makes the model's flow equation give its Cv with FP = 1.
double ExpansionFactorOf(const IEC_CompressibleFlow& m, double xs) {
  const auto& p = m.Process;
  return p.Q / (22.5 * p.p1 * m.Cv) * std::sqrt(p.M * p.T * p.Z / xs);
}

// ---------------------------------------------------------------------------
// Loss coefficients of reducers: Σζ1 = ζ1 + ζB1, Σζ = ζ1 + ζ2 + ζB1 − ζB2.
struct PipingCase {
  const char* name;
  double Dnom, D1, D2;
  bool pf_flag;
  double SumZeta1, SumZeta;
};

class PipingLoss : public ::testing::TestWithParam<PipingCase> {};

TEST_P(PipingLoss, FromTheDiameterRatios) {
  const auto& c = GetParam();
  AirDuty duty;
  duty.valve.Dnom = c.Dnom;
  duty.process.D1 = c.D1;
  duty.process.D2 = c.D2;
  IEC_CompressibleFlow model(duty.valve, duty.process);
  EXPECT_EQ(model.pf_flag, c.pf_flag);
  if (c.pf_flag) {
    EXPECT_DOUBLE_EQ(model.SumZeta1, c.SumZeta1);
    EXPECT_DOUBLE_EQ(model.SumZeta, c.SumZeta);
  } else {
    // A pipe smaller than the valve: FP = 1 and xTP = xT.
    EXPECT_EQ(model.PipingFactor(300), 1.0);
    model.Calculate();
    EXPECT_DOUBLE_EQ(model.dpchoked, 0.7 * duty.process.p1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Reducers, PipingLoss,
    ::testing::Values(
        PipingCase{"LineSized", 100, 100, 100, true, 0, 0},
        // The 50 mm valve between 80 and 100 mm pipes of IEC 60534-2-1
        // example 3 (Σζ = 0.658).
        PipingCase{"ReducerAndExpander", 50, 80, 100, true, 1.0330810546875, 0.6580810546875},
        // β below 0.25 counts as 0.25; Σζ is not limited to 1 here.
        PipingCase{"PipeEightTimesTheValve", 50, 400, 50, true, 1.435546875, 1.435546875},
        PipingCase{"InletPipeSmallerThanValve", 100, 80, 100, false, 0, 0},
        PipingCase{"OutletPipeSmallerThanValve", 100, 100, 80, false, 0, 0}),
    RowName());

TEST(PipingFactor, IsLimitedToOneTenth) {
  AirDuty duty;
  duty.valve.Dnom = 50;
  duty.process.D1 = duty.process.D2 = 200;  // Σζ = 1.318
  IEC_CompressibleFlow model(duty.valve, duty.process);
  EXPECT_DOUBLE_EQ(model.PipingFactor(0), 1.0);
  EXPECT_DOUBLE_EQ(model.PipingFactor(5000), 0.1);
  EXPECT_NEAR(model.PipingFactor(500),
              1 / std::sqrt(1 + model.SumZeta / 0.00214 * std::pow(500.0 / 2500, 2)), 1e-15);
}

TEST(PipingFactor, UndefinedRootIsAnError) {
  // A large expander alone makes Σζ negative (−0.117); from C ÷ d² = 0.135
  // the root of FP has no real value.
  AirDuty duty;
  duty.valve.Dnom = 50;
  duty.process.D1 = 50;
  duty.process.D2 = 200;
  IEC_CompressibleFlow model(duty.valve, duty.process);
  ASSERT_LT(model.SumZeta, 0);
  EXPECT_GT(model.PipingFactor(300), 1.0);
  EXPECT_EQ(MessageOf([&] { model.PipingFactor(400); }), "Error calculating Piping Factor.");
}

// ---------------------------------------------------------------------------
// Expansion factor Y at the pressure drop ratio x, for xT = 0.7 and
// Fγ = 1 (γ = 1.4), read back from the flow coefficient of a line-sized
// valve.
using YFunction = std::function<double(double x)>;

/// IEC 60534-2-1:2011 eq. (B.3) for recovered stages: β1 = 0.5, β2 = 1,
/// β3 = √(n − 1), stage interaction k and reheat r of Table B.1.
double AnnexB3(double x, int n, double k, double r) {
  const double xT = 0.7, Fg = 1.0;
  return (1 - (1 - std::sqrt(1 - k * x / xT)) / (1.212 * Fg)) *
         (1 + r * std::pow(x, std::sqrt(n - 1.0)) / Fg);
}

/// The model's multi-stage factor: exponent 1 ÷ n where eq. (B.3) of the
/// 2011 edition has 0.5; the two agree for two stages.
double EarlierForm(double x, int n, double k, double r) {
  const double xT = 0.7, Fg = 1.0;
  return (std::pow(x, std::sqrt(n - 1.0)) * r / Fg + 1) *
         (1 - (1 - std::pow(1 - k * x / xT, 1.0 / n)) / (1.212 * Fg));
}

struct ExpansionCase {
  const char* name;
  int stages;
  double x;
  double xs;  // sizing ratio: min(x, Fγ xT)
  YFunction Y;
};

class ExpansionFactor : public ::testing::TestWithParam<ExpansionCase> {};

TEST_P(ExpansionFactor, MatchesItsEquation) {
  const auto& c = GetParam();
  AirDuty duty;
  duty.Ratio(c.x);
  duty.valve.stages = static_cast<std::uint8_t>(c.stages);
  IEC_CompressibleFlow model(duty.valve, duty.process);
  model.Calculate();
  EXPECT_EQ(model.MultiStage, c.stages >= 1 && c.stages <= 5);
  EXPECT_NEAR(ExpansionFactorOf(model, c.xs), c.Y(c.xs), 1e-12);
  EXPECT_EQ(model.dp >= model.dpchoked, c.x >= 0.7);
}

INSTANTIATE_TEST_SUITE_P(
    Trims, ExpansionFactor,
    ::testing::Values(
        // Eq. (12): Y = 1 − x ÷ (3 Fγ xT); 0.667 once choked.
        ExpansionCase{"PlainTrim", 0, 0.4, 0.4, [](double x) { return 1 - x / 2.1; }},
        ExpansionCase{"PlainTrimChoked", 0, 0.8, 0.7, [](double) { return 0.667; }},
        ExpansionCase{"LowNoiseTrimIsPlain", 255, 0.4, 0.4, [](double x) { return 1 - x / 2.1; }},
        // One stage (k = 0.404, r = 0) is eq. (12) again, 2/3 when choked.
        ExpansionCase{"OneStage", 1, 0.4, 0.4, [](double x) { return 1 - x / 2.1; }},
        ExpansionCase{"OneStageChoked", 1, 0.8, 0.7, [](double) { return 2.0 / 3; }},
        ExpansionCase{"TwoStagesAnnexB", 2, 0.4, 0.4,
                      [](double x) { return AnnexB3(x, 2, 0.673, 0.215); }},
        ExpansionCase{"TwoStagesChokedAnnexB", 2, 0.9, 0.7,
                      [](double x) { return AnnexB3(x, 2, 0.673, 0.215); }},
        ExpansionCase{"ThreeStages", 3, 0.4, 0.4,
                      [](double x) { return EarlierForm(x, 3, 0.825, 0.316); }},
        ExpansionCase{"FourStages", 4, 0.5, 0.5,
                      [](double x) { return EarlierForm(x, 4, 0.885, 0.335); }},
        ExpansionCase{"FiveStagesChoked", 5, 0.75, 0.7,
                      [](double x) { return EarlierForm(x, 5, 0.915, 0.31); }}),
    RowName());

TEST(ExpansionFactor, ThreeStagesDepartFromTheLaterEdition) {
  // The model's exponent 1/3 against the 2011 edition's 0.5: 1.6 % in Y.
  EXPECT_GT(std::fabs(EarlierForm(0.4, 3, 0.825, 0.316) / AnnexB3(0.4, 3, 0.825, 0.316) - 1), 0.01);
}

// ---------------------------------------------------------------------------
// Reynolds number correction.
TEST(LaminarCorrection, RaisesTheTurbulentCvByPowersOf1_3) {
  AirDuty turbulent, viscous;
  turbulent.process.Q = viscous.process.Q = 20;
  viscous.process.nu = 5e-4;
  IEC_CompressibleFlow reference(turbulent.valve, turbulent.process);
  reference.Calculate();
  IEC_CompressibleFlow model(viscous.valve, viscous.process);
  model.Calculate();
  const double k = std::log(model.Cv / reference.Cv) / std::log(1.3);
  EXPECT_GE(k, 0.999);
  EXPECT_NEAR(k, std::round(k), 1e-9);
  EXPECT_THAT(model.Warnings, ElementsAre("Laminar flow."));
  EXPECT_THAT(reference.Warnings, ::testing::IsEmpty());
}

TEST(LaminarCorrection, MoreThanTenStepsIsAnError) {
  AirDuty duty;
  duty.process.Q = 20;
  duty.process.nu = 1e3;
  IEC_CompressibleFlow model(duty.valve, duty.process);
  EXPECT_EQ(MessageOf([&] { model.Calculate(); }), "Error with Laminar Cv Calculation");
}

TEST(LaminarCorrection, MultiStageTrimsAlwaysTakeTheTurbulentPath) {
  AirDuty turbulent, viscous;
  turbulent.process.Q = viscous.process.Q = 20;
  turbulent.valve.stages = viscous.valve.stages = 3;
  viscous.process.nu = 5e-4;
  IEC_CompressibleFlow reference(turbulent.valve, turbulent.process);
  reference.Calculate();
  IEC_CompressibleFlow model(viscous.valve, viscous.process);
  model.Calculate();
  EXPECT_DOUBLE_EQ(model.Cv, reference.Cv);
  // The Reynolds number is still reported.
  EXPECT_THAT(model.Warnings, ElementsAre("Laminar flow."));
}

// ---------------------------------------------------------------------------
// Turbulent refinement.
TEST(TurbulentRefinement, RequiredCvAboveTheRatedOneIsLeftAsItIs) {
  AirDuty small, large;
  small.valve.Cv = 50;
  large.valve.Cv = 5000;
  IEC_CompressibleFlow tooSmall(small.valve, small.process);
  tooSmall.Calculate();
  IEC_CompressibleFlow reference(large.valve, large.process);
  reference.Calculate();
  ASSERT_GT(tooSmall.Cv, 1.1 * 50);
  EXPECT_DOUBLE_EQ(tooSmall.Cv, reference.Cv);  // FP = 1: the first estimate stands
  EXPECT_EQ(tooSmall.PercentOpen, 100);
  EXPECT_THAT(tooSmall.Warnings, ElementsAre("Valve too small."));
}

/// A valve whose piping factor never settles.
class OscillatingPipingFactor : public IEC_CompressibleFlow {
 public:
  using IEC_CompressibleFlow::IEC_CompressibleFlow;
  double PipingFactor(double) const override { return ++calls % 2 ? 0.5 : 1.0; }
  mutable int calls = 0;
};

TEST(TurbulentRefinement, HundredUpdatesWithoutSettlingIsAnError) {
  AirDuty duty;
  OscillatingPipingFactor model(duty.valve, duty.process);
  EXPECT_EQ(MessageOf([&] { model.Calculate(); }), "Error with Turbulent Cv Calculation");
  EXPECT_EQ(model.calls, 101);
}

TEST(Warnings, InTheOrderRaisedWithFullStops) {
  // Viscous, choked, and more than the valve can pass.
  AirDuty duty;
  duty.Ratio(0.8);
  duty.process.Q = 200;
  duty.process.nu = 2e-3;
  duty.valve.Cv = 1;
  IEC_CompressibleFlow model(duty.valve, duty.process);
  model.Calculate();
  EXPECT_THAT(model.Warnings, ElementsAre("Valve too small.", "Laminar flow.", "Choked flow."));
  model.Calculate();  // a second run reports the same, not twice as much
  EXPECT_EQ(model.Warnings.size(), 3u);
}

// ---------------------------------------------------------------------------
// Noise regimes. The boundaries are checked exactly (the same expressions as
// the model) and against the pressure ratios printed in IEC 60534-8-3:2010
// Annex A for γ = 1.22 and FL = 0.805: xC = 0.285, xvcc = 0.439,
// xB = 0.576, xCE = 0.942.
enum class Boundary { p2C, pvcc, p2B, p2CE, ratio };

struct RegimeCase {
  const char* name;
  Boundary boundary;
  double offset;  // kPa from the boundary, or the ratio x for Boundary::ratio
  int regime;
};

class NoiseRegime : public ::testing::TestWithParam<RegimeCase> {};

TEST_P(NoiseRegime, FromTheOutletPressure) {
  const auto& c = GetParam();
  const double p1 = 1000, g = 1.22, FL = kAnnexAFL;
  const double pvcc = p1 * std::pow(2 / (g + 1), g / (g - 1));
  const double p2C = p1 - FL * FL * (p1 - pvcc);
  const double alpha = pvcc / p2C;
  const double p2B = p1 / alpha * std::pow(1 / g, g / (g - 1));
  const double p2CE = p1 / (22 * alpha);
  AirDuty duty;
  duty.valve.FlTable = ConstantCurve(kAnnexAFL);
  duty.process.gamma = g;
  duty.valve.Cv = 5000;
  switch (c.boundary) {
    case Boundary::p2C:
      duty.process.p2 = p2C + c.offset;
      break;
    case Boundary::pvcc:
      duty.process.p2 = pvcc + c.offset;
      break;
    case Boundary::p2B:
      duty.process.p2 = p2B + c.offset;
      break;
    case Boundary::p2CE:
      duty.process.p2 = p2CE + c.offset;
      break;
    case Boundary::ratio:
      duty.process.p2 = p1 * (1 - c.offset);
      break;
  }
  SCOPED_TRACE("p2 = " + std::to_string(duty.process.p2));
  IEC_CompressibleFlow model(duty.valve, duty.process);
  model.Calculate();
  EXPECT_EQ(model.regime, c.regime);
  EXPECT_GT(model.eta, 0);
  EXPECT_GT(model.fp, 0);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, NoiseRegime,
                         ::testing::Values(RegimeCase{"AtP2C", Boundary::p2C, 0, 1},
                                           RegimeCase{"BelowP2C", Boundary::p2C, -0.01, 2},
                                           RegimeCase{"AtPvcc", Boundary::pvcc, 0, 2},
                                           RegimeCase{"BelowPvcc", Boundary::pvcc, -0.01, 3},
                                           RegimeCase{"AtP2B", Boundary::p2B, 0, 3},
                                           RegimeCase{"BelowP2B", Boundary::p2B, -0.01, 4},
                                           RegimeCase{"AtP2CE", Boundary::p2CE, 0, 4},
                                           RegimeCase{"BelowP2CE", Boundary::p2CE, -0.01, 5},
                                           RegimeCase{"PrintedXcLess", Boundary::ratio, 0.284, 1},
                                           RegimeCase{"PrintedXcMore", Boundary::ratio, 0.286, 2},
                                           RegimeCase{"PrintedXvccLess", Boundary::ratio, 0.438, 2},
                                           RegimeCase{"PrintedXvccMore", Boundary::ratio, 0.440, 3},
                                           RegimeCase{"PrintedXbLess", Boundary::ratio, 0.575, 3},
                                           RegimeCase{"PrintedXbMore", Boundary::ratio, 0.577, 4},
                                           RegimeCase{"PrintedXceLess", Boundary::ratio, 0.941, 4},
                                           RegimeCase{"PrintedXceMore", Boundary::ratio, 0.943, 5}),
                         RowName());

// ---------------------------------------------------------------------------
// Noise corrections, each against the same duty without it. The flow
// coefficient step is bypassed so that the trim does not change the Cv the
// noise reads.
struct CorrectionCase {
  const char* name;
  bool iec;
  std::uint8_t stages;
  bool plates;
  double distance;
  double attenuation;
  double delta;  // dB against stages 0, no plates, 1 m, no attenuation
};

class NoiseCorrection : public ::testing::TestWithParam<CorrectionCase> {
 protected:
  static double NoiseOf(IEC_ValveData valve) {
    AirDuty duty;
    duty.Ratio(0.4);
    valve.dLwGTable = "0\\-5\\1\\-15\\";
    IEC_CompressibleFlow model(valve, duty.process);
    model.Cv = 200;
    model.PercentOpen = 50;
    model.dp = 400;
    model.CalculateNoise();
    return model.Noise;
  }
};

TEST_P(NoiseCorrection, ShiftsTheLevel) {
  const auto& c = GetParam();
  AirDuty duty;
  duty.valve.NoiseIEC = c.iec;
  const double plain = NoiseOf(duty.valve);
  duty.valve.stages = c.stages;
  duty.valve.PlateAtten = c.plates;
  duty.valve.NoiseDistance = c.distance;
  duty.valve.NoiseAttenuation = c.attenuation;
  EXPECT_NEAR(NoiseOf(duty.valve) - plain, c.delta, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Corrections, NoiseCorrection,
    ::testing::Values(CorrectionCase{"IecLowNoiseTrim", true, 255, false, 1, 0, -30},
                      // dLwG at Δp ÷ p1 = 0.4 on the line from −5 dB to −15 dB.
                      CorrectionCase{"IecThreeStagesAddDLwG", true, 3, false, 1, 0, -9},
                      CorrectionCase{"IecIgnoresPlates", true, 0, true, 1, 0, 0},
                      CorrectionCase{"IecDistanceAndAttenuation", true, 0, false, 2.5, 3, -9.4},
                      CorrectionCase{"IecDistanceBeyondTable", true, 0, false, 10, 0, -10},
                      CorrectionCase{"EmpiricalLowNoiseTrim", false, 255, false, 1, 0, -30},
                      CorrectionCase{"EmpiricalPlates", false, 0, true, 1, 0, -6},
                      // p1 ÷ p2 = 1.667 between the columns 1.5 and 1.9.
                      CorrectionCase{"EmpiricalTwoStages", false, 2, false, 1, 0,
                                     -(7 + 3 * 0.1666666666666667 / 0.4)},
                      CorrectionCase{"EmpiricalFourStages", false, 4, false, 1, 0,
                                     -(10 + 4 * 0.1666666666666667 / 0.4)},
                      CorrectionCase{"EmpiricalFiveStages", false, 5, false, 1, 0, 0},
                      CorrectionCase{"EmpiricalDistanceAndAttenuation", false, 0, false, 3, 2,
                                     -9.8}),
    RowName());

struct TableCase {
  const char* name;
  int stages;
  double ratio;
  double reduction;
};

class MultiStageTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(MultiStageTable, InterpolatesBetweenRatios) {
  const auto& c = GetParam();
  EXPECT_NEAR(MultiStageNoiseReduction(c.stages, c.ratio), c.reduction, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Table, MultiStageTable,
                         ::testing::Values(TableCase{"NoDrop", 2, 1.0, 0},
                                           TableCase{"OnAColumn", 2, 1.2, 3},
                                           TableCase{"BetweenColumns", 3, 2.7, 13.75},
                                           TableCase{"LastColumn", 4, 5.4, 22},
                                           TableCase{"BeyondTheTableRising", 4, 6.3, 23},
                                           TableCase{"BeyondTheTableFalling", 2, 6.3, 8.5},
                                           TableCase{"FiveStagesAreZero", 5, 3.0, 0}),
                         RowName());

TEST(NoiseCorrection, DrilledSingleStageNarrowsTheJets) {
  // FLj = 0.9 − 0.06 × l/d, at least 0.66: the peak frequency goes with
  // 1 ÷ Dj ∝ 1 ÷ √FLj; FL = 0.9 of the valve.
  auto peak = [](std::uint8_t stages, double ldratio) {
    AirDuty duty;
    duty.valve.stages = stages;
    duty.valve.ldratio = ldratio;
    IEC_CompressibleFlow model(duty.valve, duty.process);
    model.Cv = 200;
    model.PercentOpen = 50;
    model.dp = 400;
    model.CalculateNoise();
    return model.fp;
  };
  EXPECT_NEAR(peak(1, 2) / peak(0, 2), std::sqrt(0.9 / 0.78), 1e-12);
  EXPECT_NEAR(peak(1, 10) / peak(0, 10), std::sqrt(0.9 / 0.66), 1e-12);
}

// The velocity term Lg = 16 lg(1 ÷ (1 − Mo)) of the outlet pipe Mach number
// drops out above Mach 1.
struct PipeMachCase {
  const char* name;
  double Mo;  // outlet pipe Mach number
};

class PipeMachTerm : public ::testing::TestWithParam<PipeMachCase> {};

TEST_P(PipeMachTerm, DropsAboveMachOne) {
  const double Mo = GetParam().Mo;
  AirDuty duty;
  const double m = duty.process.Q * kStandardDensityAir / 3600;
  const double rho2 = duty.process.p2 * 28.97 / (8.314 * 300);
  const double c2 = std::sqrt(1.4 * 8314 * 300 / 28.97);
  duty.process.D2 = 1000 * std::sqrt(4 * m / (kPi * Mo * rho2 * c2));
  duty.valve.Cv = 5000;
  IEC_CompressibleFlow model(duty.valve, duty.process);
  model.Calculate();
  const double Di = duty.process.D2 / 1000;
  const double Lg = model.Noise - (5 + model.Lpi + model.TL - 10 * std::log10((Di + 2) / Di));
  EXPECT_NEAR(Lg, Mo <= 1 ? 16 * std::log10(1 / (1 - Mo)) : 0.0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(PipeMach, PipeMachTerm,
                         ::testing::Values(PipeMachCase{"WellBelowSonic", 0.2},
                                           PipeMachCase{"JustBelowSonic", 0.95},
                                           PipeMachCase{"JustAboveSonic", 1.05},
                                           PipeMachCase{"TwiceSonic", 2.0}),
                         RowName());

// ---------------------------------------------------------------------------
TEST(OutletFlow, VelocityIsTheMassFlowThroughThePort) {
  AirDuty duty;
  for (const bool iec : {true, false}) {
    duty.valve.NoiseIEC = iec;
    IEC_CompressibleFlow model(duty.valve, duty.process);
    model.Calculate();
    const double m = duty.process.Q * kStandardDensityAir / 3600;
    const double rho2 = duty.process.p2 * 28.97 / (8.314 * 300);
    EXPECT_NEAR(model.Velocity, m / (rho2 * kPi / 4 * 0.1 * 0.1), 1e-9 * model.Velocity);
    EXPECT_NEAR(model.Mach, model.Velocity / std::sqrt(1.4 * 8314 * 300 / 28.97), 1e-12);
  }
}

TEST(Power, IsTheIsentropicEnthalpyDropOfTheMassFlow) {
  // Ideal gas (Z = 1): P = m cp T1 (1 − (p2 ÷ p1)^((γ − 1) ÷ γ)), cp = γ R ÷ ((γ − 1) M).
  AirDuty duty;
  IEC_CompressibleFlow model(duty.valve, duty.process);
  model.Calculate();
  const double m = duty.process.Q * kStandardDensityAir / 3600;
  const double cp = 1.4 * 8.314 / (0.4 * 28.97);  // kJ/(kg K)
  const double expected = m * cp * 300 * (1 - std::pow(0.6, 0.4 / 1.4));
  EXPECT_NEAR(model.kWPower, expected, 1e-9 * expected);
  EXPECT_DOUBLE_EQ(model.pf, model.kWPower / 1000);
}

// ---------------------------------------------------------------------------
struct ErrorCase {
  const char* name;
  std::function<void(AirDuty&)> change;
  const char* message;
};

class GasErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(GasErrors, StopTheCalculationWithAClearMessage) {
  const auto& c = GetParam();
  AirDuty duty;
  c.change(duty);
  EXPECT_EQ(MessageOf([&] {
              IEC_CompressibleFlow model(duty.valve, duty.process);
              model.Calculate();
            }),
            c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Duties, GasErrors,
    ::testing::Values(
        ErrorCase{"NoFlow", [](AirDuty& d) { d.process.Q = 0; },
                  "Error: the gas flow must be positive."},
        ErrorCase{"NoPressureDrop", [](AirDuty& d) { d.process.p2 = d.process.p1; },
                  "Error: the inlet pressure must be above the outlet pressure."},
        ErrorCase{"ReverseFlow", [](AirDuty& d) { d.process.p2 = 2 * d.process.p1; },
                  "Error: the inlet pressure must be above the outlet pressure."},
        ErrorCase{"NoOutletPressure", [](AirDuty& d) { d.process.p2 = 0; },
                  "Error: the outlet pressure must be positive."},
        ErrorCase{
            "RatioOfSpecificHeatsOne", [](AirDuty& d) { d.process.gamma = 1; },
            "Error: the ratio of specific heats of the gas must be above 1."},
        ErrorCase{
            "NoAllowedPower", [](AirDuty& d) { d.valve.kW = 0; },
            "Error: the valve's allowed power must be positive."},
        ErrorCase{
            "NoWallThickness", [](AirDuty& d) { d.process.tp2 = 0; },
            "Error: the outlet pipe wall thickness must be positive."},
        ErrorCase{"MalformedCurve", [](AirDuty& d) { d.valve.xtTable = "0\\0.7\\1\\"; },
                  "Malformed curve."}),
    RowName());

// ---------------------------------------------------------------------------
// Diffuser: a restriction plate of rated Cv 150 with constant factors.
TEST(GasDiffuser, FindsTheInletPressureThatPassesTheFlow) {
  AirDuty duty;
  duty.valve.Cv = 150;
  duty.valve.stages = 3;                 // multi-stage rules are off
  duty.valve.dLwGTable = "not a curve";  // the plate's own 0 dB is used
  duty.valve.Characteristic.clear();     // not read
  IECGas_Diffuser plate(duty.valve, duty.process);
  plate.Calculate();
  EXPECT_FALSE(plate.MultiStage);
  EXPECT_FALSE(plate.pf_flag);
  EXPECT_DOUBLE_EQ(plate.pr, plate.p1 / duty.process.p2);
  EXPECT_DOUBLE_EQ(plate.Process.p1, plate.p1);
  EXPECT_EQ(plate.kWPower, 0);
  EXPECT_GT(plate.Velocity, 0);

  // The plain model, with the same factors and no piping effect, brackets
  // the plate's Cv within the bisection's 0.1 kPa.
  duty.valve.dLwGTable = "0\\0\\1\\0\\";
  duty.valve.Characteristic = kLinearCurve;
  duty.valve.stages = 0;
  duty.valve.Cv = 1e6;
  auto requiredCv = [&](double p1) {
    AirDuty at = duty;
    at.process.p1 = p1;
    IEC_CompressibleFlow model(at.valve, at.process);
    model.Calculate();
    return model.Cv;
  };
  EXPECT_GE(requiredCv(plate.p1 - 0.1), 150);
  EXPECT_LT(requiredCv(plate.p1 + 0.1), 150);
}

TEST(GasDiffuser, TheWarningsAreThoseOfTheInletPressureFound) {
  // A small plate chokes the flow at the inlet pressure found: said once.
  AirDuty duty;
  duty.valve.Cv = 20;
  IECGas_Diffuser small(duty.valve, duty.process);
  small.Calculate();
  EXPECT_EQ(std::count(small.Warnings.begin(), small.Warnings.end(), "Choked flow."), 1);
  // A large plate is below its choked limit at the pressure found, although
  // the bisection tried choked pressures on its way there.
  duty.valve.Cv = 150;
  IECGas_Diffuser large(duty.valve, duty.process);
  large.Calculate();
  EXPECT_LT(large.dp, large.dpchoked);
  EXPECT_THAT(large.Warnings, Not(Contains("Choked flow.")));
}

TEST(PlateBisection, EndsAtEveryPressureAndRefusesAbsurdOnes) {
  // Where doubles are coarser than 0.1 kPa the bracket can never get that
  // narrow; the search must still end, near the answer.
  const double rated = 100;
  for (const double p2 : {100.0, 1e5, kMaxOutletPressure}) {
    SCOPED_TRACE(p2);
    const double p1 = BisectInletPressure(p2, rated, [p2](double inlet) {
      return 100 * (3 * p2) / inlet;  // needs exactly the rated Cv at 3 × p2
    });
    EXPECT_NEAR(p1, 3 * p2, std::max(0.1, 1e-12 * p2));
  }
  EXPECT_EQ(MessageOf([] { BisectInletPressure(4.5e14, 100, [](double) { return 0.0; }); }),
            "Error: the outlet pressure is above 1000 MPa; no restriction is sized there.");
  AirDuty duty;
  duty.process.p2 = 5e14;
  IECGas_Diffuser plate(duty.valve, duty.process);
  EXPECT_EQ(MessageOf([&] { plate.Calculate(); }),
            "Error: the outlet pressure is above 1000 MPa; no restriction is sized there.");
}

TEST(GasDiffuser, NoFlowIsAnError) {
  AirDuty duty;
  duty.process.Q = 0;
  IECGas_Diffuser plate(duty.valve, duty.process);
  EXPECT_EQ(MessageOf([&] { plate.Calculate(); }), "Error: the gas flow must be positive.");
}

}  // namespace
