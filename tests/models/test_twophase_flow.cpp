// The two-phase flow model: reductions to one phase, the two choked limits,
// the damped opening iteration, slip velocities, power, the diffuser, errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "GasExamples.h"
#include "ModelTestSupport.h"
#include "models/Varnhold_TwoPhase.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Varnhold_TwoPhase::IEC_ValveData;
using Varnhold_TwoPhase::VH_TwoPhaseFlow;
using Varnhold_TwoPhase::VH_TwoPhaseProcessData;
using Varnhold_TwoPhase::VHTwoPhase_Diffuser;

constexpr double kPi = std::numbers::pi;

// FL falling from 0.95 closed to 0.80 fully open, nearly straight.
const char* const kFallingFL = "0\\0.95\\0.33\\0.9\\0.67\\0.85\\1\\0.8\\";

double FFPv(const Varnhold_TwoPhase::VH_TwoPhaseProcessData& p) {
  return (0.96 - 0.28 * std::sqrt(p.Pvl / p.Pcl)) * p.Pvl;
}

TEST(TwoPhase, WithoutGasItIsTheLiquidForm) {
  // C = 0.368 Wl √(1 ÷ (ρl Δpl)), Δpl = min(Δp, FL² (p1 − FF Pv)), FL at
  // the converged opening.
  for (const double p2 : {700.0, 100.0}) {
    WaterAirDuty duty;
    duty.process.Wg = 0;
    duty.process.p2 = p2;
    duty.valve.FlTable = kFallingFL;
    VH_TwoPhaseFlow model(duty.valve, duty.process);
    model.Calculate();
    const double FL = model.FlCurve.Lookup(model.PercentOpen / 100);
    const double dpl = std::min(1000 - p2, FL * FL * (1000 - FFPv(duty.process)));
    // The iteration stops when two openings agree to 5e-4: FL moves by
    // 0.15 per unit opening, so Δpl is met to 0.03 %.
    EXPECT_NEAR(model.Cv, 0.368 * 100000 / std::sqrt(997 * dpl), 2e-4 * model.Cv);
    EXPECT_EQ(model.X, 0);
    EXPECT_EQ(model.Velocityg, 0);
    EXPECT_EQ(model.VelocityMach, 0);
    EXPECT_EQ(model.kWPowerg, 0);
    EXPECT_NEAR(model.Velocityl, 100000 / 997.0 / 3600 / (kPi / 4 * 0.01), 1e-9);
    if (p2 == 100) {
      EXPECT_THAT(model.Warnings, ElementsAre("Choked gas flow", "Choked liquid flow"));
    } else {
      EXPECT_THAT(model.Warnings, IsEmpty());
    }
  }
}

TEST(TwoPhase, AboveBothChokedLimitsEachPhaseSizesOnItsOwn) {
  WaterAirDuty duty;
  duty.process.p2 = 2;  // below the vapour pressure as well
  duty.process.Wl = 20000;
  duty.process.Wg = 2000;
  VH_TwoPhaseFlow model(duty.valve, duty.process);
  model.Calculate();
  const double FL2 = 0.81, Fg = 1.0;
  EXPECT_NEAR(model.dpchokedliquid, FL2 * (1000 - FFPv(duty.process)), 1e-9);
  EXPECT_NEAR(model.dpchokedgas, 0.47 * 1.7689 * FL2 * 1000, 1e-9);
  const double X = 2000.0 / 22000;
  const double vg = 8.314 * 300 / (28.97 * 1000), vl = 1 / 997.0;
  const double E = std::pow(1 - 0.47, -0.65 / std::pow(Fg, 0.92));
  const double C =
      0.368 * 22000 *
      std::sqrt(X * E * E * vg / model.dpchokedgas + (1 - X) * vl / model.dpchokedliquid);
  EXPECT_NEAR(model.Cv, C, 1e-9 * C);
  EXPECT_THAT(model.Warnings, ElementsAre("Choked gas flow", "Choked liquid flow", "Flashing"));
}

TEST(TwoPhase, OnlyGasUsesTheExpansionTerm) {
  WaterAirDuty duty;
  duty.process.Wl = 0;
  duty.process.Wg = 5000;
  VH_TwoPhaseFlow model(duty.valve, duty.process);
  model.Calculate();
  const double r = 1 - 300 / (1.7689 * 0.81 * 1000);
  const double E = std::pow(r, -0.65);
  const double vg = 8.314 * 300 / (28.97 * 1000);
  EXPECT_NEAR(model.Cv, 0.368 * 5000 * E * std::sqrt(vg / 300), 1e-9 * model.Cv);
  EXPECT_EQ(model.Velocityl, 0);
  EXPECT_EQ(model.kWPowerl, 0);
  EXPECT_GT(model.Velocityg, 0);
}

TEST(TwoPhase, OpeningSettlesOnTheCharacteristic) {
  WaterAirDuty duty;
  duty.valve.FlTable = kFallingFL;
  VH_TwoPhaseFlow model(duty.valve, duty.process);
  model.Calculate();
  // Linear characteristic: relative Cv = relative opening, to the lookup's
  // own tolerance.
  EXPECT_NEAR(model.Cv / 400, model.PercentOpen / 100, 2e-3);
  EXPECT_GT(model.PercentOpen, 5);
  EXPECT_LT(model.PercentOpen, 95);
  EXPECT_EQ(model.Noise, 0);
}

TEST(TwoPhase, FullyOpenIsValveTooSmall) {
  WaterAirDuty duty;
  duty.valve.Cv = 20;
  VH_TwoPhaseFlow model(duty.valve, duty.process);
  model.Calculate();
  EXPECT_EQ(model.PercentOpen, 100);
  ASSERT_FALSE(model.Warnings.empty());
  EXPECT_EQ(model.Warnings.front(), "Valve too small");
}

TEST(TwoPhase, PhaseVelocitiesShareThePortAtTheSlipRatio) {
  WaterAirDuty duty;
  VH_TwoPhaseFlow model(duty.valve, duty.process);
  model.Calculate();
  const auto& p = duty.process;
  const double X = p.Wg / (p.Wl + p.Wg);
  const double rhog2 = p.M * p.p2 / (8.314 * p.T);
  // vg ÷ vl = S, and the two phases fill the port.
  EXPECT_NEAR(model.Velocityg / model.Velocityl, std::sqrt(X * p.rhol / rhog2 + 1 - X), 1e-9);
  const double area = p.Wg / rhog2 / model.Velocityg + p.Wl / p.rhol / model.Velocityl;
  EXPECT_NEAR(area / 3600, kPi / 4 * 0.01, 1e-12);
  EXPECT_NEAR(model.VelocityMach, model.Velocityg / std::sqrt(1.4 * 8314 * 300 / 28.97), 1e-12);
}

TEST(TwoPhase, PowerOfBothPhases) {
  WaterAirDuty duty;
  duty.process.rhol = 999;
  VH_TwoPhaseFlow model(duty.valve, duty.process);
  model.Calculate();
  // Liquid: within 0.1 % of the hydraulic power Q Δp at ρ = 999 kg/m³.
  const double hydraulic = 100000 / 999.0 / 3600 * 300;
  EXPECT_NEAR(model.kWPowerl, hydraulic, 1e-3 * hydraulic);
  // Gas (Z = 1): isentropic enthalpy drop m cp T (1 − (p2 ÷ p1)^((γ − 1) ÷ γ)).
  const double cp = 1.4 * 8.314 / (0.4 * 28.97);
  const double gas = 500 / 3600.0 * cp * 300 * (1 - std::pow(0.7, 0.4 / 1.4));
  EXPECT_NEAR(model.kWPowerg, gas, 1e-9 * gas);
  EXPECT_DOUBLE_EQ(model.kWPower, model.kWPowerl + model.kWPowerg);
  EXPECT_DOUBLE_EQ(model.pf, model.kWPower / 1000);
}

/// A characteristic that sends the opening back and forth.
class SwingingOpening : public VH_TwoPhaseFlow {
 public:
  using VH_TwoPhaseFlow::VH_TwoPhaseFlow;
  double OpeningFromCv(double) const override { return ++calls % 2 ? 0.0 : 1.0; }
  mutable int calls = 0;
};

TEST(TwoPhase, OpeningThatDoesNotSettleIsAnError) {
  WaterAirDuty duty;
  SwingingOpening model(duty.valve, duty.process);
  EXPECT_EQ(MessageOf([&] { model.Calculate(); }), "Error with Two Phase Cv Calculation.");
  EXPECT_EQ(model.calls, 100);
}

TEST(TwoPhase, HasNoXtCurve) {
  WaterAirDuty duty;
  VH_TwoPhaseFlow model(duty.valve, duty.process);
  EXPECT_EQ(model.XtCurve, nullptr);
  EXPECT_THAT(MessageOf([&] { model.XtAtOpening(0.5); }), HasSubstr("no xT curve"));
}

struct TwoPhaseErrorCase {
  const char* name;
  std::function<void(WaterAirDuty&)> change;
  const char* message;
};

class TwoPhaseErrors : public ::testing::TestWithParam<TwoPhaseErrorCase> {};

TEST_P(TwoPhaseErrors, StopTheCalculationWithAClearMessage) {
  const auto& c = GetParam();
  WaterAirDuty duty;
  c.change(duty);
  EXPECT_EQ(MessageOf([&] {
              VH_TwoPhaseFlow model(duty.valve, duty.process);
              model.Calculate();
            }),
            c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Duties, TwoPhaseErrors,
    ::testing::Values(
        TwoPhaseErrorCase{
            "NoFlow", [](WaterAirDuty& d) { d.process.Wl = d.process.Wg = 0; },
            "Error: the liquid and gas flows must not be negative, and not both zero."},
        TwoPhaseErrorCase{
            "NegativeGasFlow", [](WaterAirDuty& d) { d.process.Wg = -1; },
            "Error: the liquid and gas flows must not be negative, and not both zero."},
        TwoPhaseErrorCase{"NoPressureDrop", [](WaterAirDuty& d) { d.process.p2 = d.process.p1; },
                          "Error: the inlet pressure must be above the outlet pressure."},
        TwoPhaseErrorCase{"NoOutletPressure", [](WaterAirDuty& d) { d.process.p2 = 0; },
                          "Error: the outlet pressure must be positive."},
        TwoPhaseErrorCase{"NoAllowedPower", [](WaterAirDuty& d) { d.valve.kW = 0; },
                          "Error: the valve's allowed power must be positive."},
        TwoPhaseErrorCase{"MalformedCurve",
                          [](WaterAirDuty& d) { d.valve.Characteristic = "0\\1\\"; },
                          "Malformed curve."}),
    RowName());

TEST(TwoPhaseDiffuser, FindsTheInletPressureWithFLAboveTheCurve) {
  // FL is read at openings driven towards 100, beyond the curve: 1.0. A
  // plate whose FL curve is 0.7 therefore finds the same pressure as one of
  // FL 1.0, and the plain model with FL 1.0 brackets its Cv.
  WaterAirDuty duty;
  duty.valve.Cv = 150;
  duty.valve.Characteristic.clear();  // not read
  duty.valve.FlTable = ConstantCurve(0.7);
  VHTwoPhase_Diffuser plate(duty.valve, duty.process);
  plate.Calculate();
  duty.valve.FlTable = ConstantCurve(1.0);
  VHTwoPhase_Diffuser unitFL(duty.valve, duty.process);
  unitFL.Calculate();
  EXPECT_DOUBLE_EQ(plate.p1, unitFL.p1);
  EXPECT_DOUBLE_EQ(plate.pr, plate.p1 / duty.process.p2);
  EXPECT_EQ(plate.kWPower, 0);
  EXPECT_EQ(plate.Velocityl, 0);

  duty.valve.Characteristic = kLinearCurve;
  duty.valve.Cv = 1e6;
  auto requiredCv = [&](double p1) {
    WaterAirDuty at = duty;
    at.process.p1 = p1;
    VH_TwoPhaseFlow model(at.valve, at.process);
    model.Calculate();
    return model.Cv;
  };
  EXPECT_GE(requiredCv(plate.p1 - 0.1), 150);
  EXPECT_LT(requiredCv(plate.p1 + 0.1), 150);
}

}  // namespace
