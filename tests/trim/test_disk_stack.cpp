// Stage models and disk-stack profiles, checked against hand calculations.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "platform/uErrors.h"
#include "trim/uDiskStack.h"
#include "trim/uDiskStackStage.h"

namespace {

rDiskStackData Data(double P1, double P2, double increment, int stages) {
  rDiskStackData d;
  d.P1 = P1;
  d.P2 = P2;
  d.PRIncrement = increment;
  d.Stages = stages;
  d.Offset = 1e9;  // pure ratio law unless a case says otherwise
  d.Factor = 0.6;
  d.Disks = 10;
  d.Passages = 8;
  d.Cv = 20;
  d.Stroke = 30;
  return d;
}

std::string Message(const std::function<void()>& run) {
  try {
    run();
  } catch (const xError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(StageModel, LiquidStageMatchesHandCalculation) {
  // 100 kPa across a stage of water: Cv = 1 ÷ 0.0865 ÷ 10, power 14.5^1.5·Cv ÷ 2300.
  xLiquid_DiskStack stage({0, 0, 1, 999, ""});
  stage.SetP1(1000);
  stage.SetP2(900);
  stage.Calculate();
  EXPECT_NEAR(stage.Cv, 1.15607, 1e-5);
  EXPECT_NEAR(stage.kWPower, 0.027753, 1e-6);  // 55.215 × 1.15607 ÷ 2300
  EXPECT_EQ(stage.Noise, 0);
  EXPECT_EQ(stage.Q2_mult, 1);
}

TEST(StageModel, LiquidPowerIsHydraulicPowerByHandForALightLiquid) {
  // Q·Δp ÷ 3600 = 1 m³/h × 100 kPa ÷ 3600 = 0.02778 kW whatever the density;
  // dividing by ρ/999 instead of its root would give 0.0310 kW at 800 kg/m³.
  xLiquid_DiskStack stage({0, 0, 1, 800, ""});
  stage.SetP1(1000);
  stage.SetP2(900);
  stage.Calculate();
  EXPECT_NEAR(stage.Cv, 1.0345, 1e-4);
  EXPECT_NEAR(stage.kWPower, 100.0 / 3600, 0.001 * 100.0 / 3600 + 1e-6);
}

TEST(StageModel, GasOutletVolumeGrowsAsThePressureFalls) {
  rEDGasData gas;
  gas.M = 28.013;
  gas.T = 288.15;
  gas.Z = 1;
  gas.gamma = 1.4;
  xGas_DiskStack stage(gas);
  stage.SetP1(1000);
  stage.SetP2(101.325);
  EXPECT_DOUBLE_EQ(stage.Q2_mult, 1.0);
  stage.SetP2(500);
  const double at500 = stage.Q2_mult;
  stage.SetP2(200);
  EXPECT_NEAR(at500, 101.325 / 500, 1e-12);
  EXPECT_GT(stage.Q2_mult, at500);
  // Standard density of nitrogen by hand: 101.325 × 28.013 ÷ (8.314 × 288.15) = 1.1848 kg/m³.
  EXPECT_NEAR(stage.Rho, 1.1848, 1e-4);
  stage.Calculate();
  EXPECT_EQ(stage.Noise, 0);
}

struct StageCountCase {
  friend std::ostream& operator<<(std::ostream& out, const StageCountCase& c) { return out << c.name; }
  const char* name;
  bool ed;
  double P1, P2, increment;
  int requested;
  int expectedMin, expectedMax, expectedStages;
};

class StageCounts : public testing::TestWithParam<StageCountCase> {};

TEST_P(StageCounts, FollowTheRatioLawByHand) {
  const StageCountCase& c = GetParam();
  const rDiskStackData d = Data(c.P1, c.P2, c.increment, c.requested);
  xLiquid_DiskStack stage({0, 0, 1, 999, ""});
  if (c.ed) {
    xDiskStack_Liquid stack(d, stage);
    EXPECT_EQ(stack.MinStages, c.expectedMin);
    EXPECT_EQ(stack.MaxStages, c.expectedMax);
    EXPECT_EQ(stack.StageCount, c.expectedStages);
  } else {
    xDiskStack stack(d);
    EXPECT_EQ(stack.MinStages, c.expectedMin);
    EXPECT_EQ(stack.MaxStages, c.expectedMax);
    EXPECT_EQ(stack.StageCount, c.expectedStages);
  }
}

// Ratio law by hand: ratios r, r·1.05, r·1.05², … until the product exceeds
// P1 ÷ P2. From 1000 to 100 kPa: ratio 4 takes 2 stages, ratio 1.05 takes 10
// (1.05^55 = 14.6 > 10), ratio 1.5 takes 5. To 10 kPa: 4, 14 (1.05^105 > 100) and
// 8 (1.5^8 × 1.05^28 = 100.5). To 1 kPa without growth: 5 at ratio 4, 18 at 1.5,
// and 1.0 never gets there (the 20-stage bound).
INSTANTIATE_TEST_SUITE_P(
    Table, StageCounts,
    testing::Values(
        StageCountCase{"ZZNoneRequestedTakesTheMinimum", false, 1000, 100, 1.05, 0, 2, 10, 2},
        StageCountCase{"ZZAboveTheMaximumTakesIt", false, 1000, 100, 1.05, 25, 2, 10, 10},
        StageCountCase{"ZZWithinTheRangeAsRequested", false, 1000, 10, 1.05, 6, 4, 10, 6},
        StageCountCase{"ZZBelowTheMinimumTakesIt", false, 1000, 10, 1.05, 1, 4, 10, 4},
        StageCountCase{"ZZCapOfTen", false, 1000, 10, 1.05, 12, 4, 10, 10},
        StageCountCase{"EDNoneRequestedTakesTheDefault", true, 1000, 10, 1.05, 0, 4, 14, 8},
        StageCountCase{"EDHasNoCapOfTen", true, 1000, 10, 1.05, 12, 4, 14, 12},
        StageCountCase{"EDDefaultFromRatioOneAndAHalf", true, 1000, 100, 1.05, 0, 2, 10, 5},
        StageCountCase{"EDTwentyStageBound", true, 1000, 1, 1.0, 0, 5, 20, 18}),
    [](const testing::TestParamInfo<StageCountCase>& test) { return test.param.name; });

TEST(DiskStackProfile, DropsAddUpAndRatiosStayWithinFour) {
  rDiskStackData d = Data(12000, 300, 1.10, 0);
  d.Offset = 2000;  // the first stages are eased
  xLiquid_DiskStack stage({0, 0, 1, 999, ""});
  xDiskStack stack(d);
  stack.Calculate(stage);
  double drops = 0;
  for (const rStageData& s : stack.Stages) {
    drops += s.DP;
    EXPECT_LE(s.Ratio, 4.0 + 1e-12) << "stage " << s.Stage;
  }
  const double outlet = stack.Stages.back().P2;
  EXPECT_GT(outlet, 300);
  EXPECT_LE(outlet - 300, 0.001);
  EXPECT_NEAR(drops, 12000 - outlet, 1e-6);
}

TEST(DiskStackProfile, EqualRatiosWithoutGrowth) {
  xLiquid_DiskStack stage({0, 0, 1, 999, ""});
  xDiskStack stack(Data(1600, 100, 1.0, 4));
  stack.Calculate(stage);
  // Four equal ratios from 1600 to 100 kPa: 16^(1/4) = 2 each.
  for (const rStageData& s : stack.Stages) EXPECT_NEAR(s.Ratio, 2.0, 1e-5);
}

TEST(DiskStackProfile, SectionCvIsTheSeriesOfItsStagesOverDisksAndPassages) {
  xLiquid_DiskStack stage({0, 0, 1, 999, ""});
  const rDiskStackData d = Data(8000, 400, 1.05, 0);
  xDiskStack stack(d);
  stack.Calculate(stage);
  double S = 0;
  for (const rStageData& s : stack.Stages) S += 1 / (s.Cv * s.Cv);
  EXPECT_NEAR(d.Disks * d.Passages / std::sqrt(S), d.Cv, 1e-9 * d.Cv);
  // 30 mm of stroke over 10 disks.
  EXPECT_DOUBLE_EQ(stack.thickness, 3.0);
}

TEST(DiskStackProfile, TotalLiquidPowerIsHydraulicPowerByHand) {
  // The section passes Q = 0.0865·Cv·√(ΔP ÷ (ρ/999)) and dissipates Q·ΔP ÷ 3600.
  const double rho = 850;
  xLiquid_DiskStack stage({0, 0, 1, rho, ""});
  const rDiskStackData d = Data(8000, 400, 1.05, 0);
  xDiskStack stack(d);
  stack.Calculate(stage);
  const double dP = 8000 - stack.Stages.back().P2;
  const double Q = 0.0865 * d.Cv * std::sqrt(dP / (rho / 999));
  // The psi conversion (×14.5÷100) makes the stage formula 0.1 % away from Q·Δp/3600.
  EXPECT_NEAR(stack.TotalPower, Q * dP / 3600, 0.002 * Q * dP / 3600);
  double sum = 0;
  for (const rStageData& s : stack.Stages) sum += s.Power;
  EXPECT_NEAR(sum, stack.TotalPowerPerPassage, 1e-9);
}

TEST(DiskStackProfile, EDStagePowersShareThePassagePowerAndCnIsTheLastStageTimesPassages) {
  xLiquid_DiskStack stage({0, 0, 1, 999, ""});
  const rDiskStackData d = Data(6000, 500, 1.05, 0);
  xDiskStack_Liquid stack(d, stage);
  stack.Calculate();
  double sum = 0;
  for (const rStageData& s : stack.Stages) sum += s.Power;
  EXPECT_NEAR(sum, stack.TotalPowerPerPassage, 1e-9);
  EXPECT_NEAR(stack.Cn, d.Disks * d.Passages * stack.Stages.back().Cv, 1e-9);
  // The trim flow is what the section's Cv passes over the whole drop, by hand.
  EXPECT_NEAR(stack.flowrate, 0.0865 * d.Cv * std::sqrt(5500.0), 1e-6 * stack.flowrate + 0.01);
}

TEST(DiskStackProfile, InputsThatCouldHangFinishWithAMessage) {
  xLiquid_DiskStack stage({0, 0, 1, 999, ""});
  {
    xDiskStack stack(Data(500, 500, 1.05, 0));
    EXPECT_EQ(Message([&] { stack.Calculate(stage); }), "P1 must be greater than P2.");
  }
  {
    // A factor above 1 makes the counted drops shrink as they grow, so every
    // count is 20; eased by 0.9 the 20 stages cannot reach 100 kPa.
    rDiskStackData d = Data(10000, 100, 1.05, 0);
    d.Offset = 10;
    d.Factor = 1.5;
    xDiskStack stack(d);
    EXPECT_EQ(stack.StageCount, 20);
    EXPECT_EQ(Message([&] { stack.Calculate(stage); }), "No first stage ratio reaches P2.");
  }
}

TEST(DiskStackProfile, RatioGrowthAboveFourLeavesNoStageCount) {
  // From 1000 to 210 kPa: ratio 4 needs 2 stages, a first ratio of 5 only one.
  xLiquid_DiskStack stage({0, 0, 1, 999, ""});
  xDiskStack stack(Data(1000, 210, 5, 0));
  EXPECT_EQ(stack.MinStages, 2);
  EXPECT_EQ(stack.MaxStages, 1);
  EXPECT_EQ(Message([&] { stack.Calculate(stage); }), "Too many stages.");
}

TEST(DiskStackProfile, PassageAreaOfTwentyFiveCvIsOneSquareInch) {
  EXPECT_DOUBLE_EQ(PassageArea(25), 645.16);
}
