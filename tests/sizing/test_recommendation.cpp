// The valve type and trim recommended for a duty: the type rules by phase,
// the gas ratio rule and the liquid trim table at their boundaries.
#include <gtest/gtest.h>

#include <ostream>

#include "SizingTestSupport.h"
#include "item/uPageManagement.h"
#include "platform/uErrors.h"
#include "sizing/uVlvSpecRecommendation.h"

namespace {

using namespace VlvSpecLimit;

struct RecommendCase {
  const char* name;
  rVlvSpecDuty duty;
  const char* vlvtype;
  const char* vlvtrim;
};

/// A duty of `phase`: 4 in. outlet pipe, ratio 2, 1000 kPa(a) at 300 K,
/// 500 kPa drop; `change` adjusts it.
template <typename F>
rVlvSpecDuty Duty(const char* phase, F change) {
  rVlvSpecDuty d;
  d.phase = phase;
  d.P1max = 1000;
  d.Rmax = 2;
  d.DPmax = 500;
  d.Tmax = 300;
  d.DN = 100;
  change(d);
  return d;
}
rVlvSpecDuty Duty(const char* phase) {
  return Duty(phase, [](rVlvSpecDuty&) {});
}
/// A liquid duty at ratio 4 for the trim table: drop `dp` [kPa], pipe `dn` [mm].
rVlvSpecDuty Trim(double dp, double dn) {
  return Duty("Liquid", [&](rVlvSpecDuty& d) {
    d.Rmax = 4;
    d.DPmax = dp;
    d.DN = dn;
  });
}
rVlvSpecDuty Gas(double R, double dn = 100) {
  return Duty("Gas", [&](rVlvSpecDuty& d) {
    d.Rmax = R;
    d.DN = dn;
  });
}

const RecommendCase kCases[] = {
    // Liquid: butterfly and disk for large, low-ratio duties.
    {"LiquidLowRatioSmallPipe", Duty("Liquid"), "Globe", "Standard"},
    {"LiquidLargePipeColdAndLowPressure", Duty("Liquid", [](auto& d) { d.DN = 150; }), "Butterfly", "Standard"},
    {"LiquidAtButterflyPressureLimit", Duty("Liquid", [](auto& d) { d.DN = 150; d.P1max = PB; }), "Disk", "Standard"},
    {"LiquidAtButterflyTemperatureLimit", Duty("Liquid", [](auto& d) { d.DN = 150; d.Tmax = 373; }), "Disk", "Standard"},
    {"LiquidAtDiskPressureLimit", Duty("Liquid", [](auto& d) { d.DN = 150; d.P1max = PH; }), "Globe", "Standard"},
    {"LiquidAtDiskTemperatureLimit", Duty("Liquid", [](auto& d) { d.DN = 150; d.Tmax = 753; }), "Globe", "Standard"},
    {"LiquidLargePipeRatio3", Duty("Liquid", [](auto& d) { d.DN = 150; d.Rmax = 3; }), "Globe", "Standard"},
    // Liquid trim table, by pipe size before sizing.
    {"TrimRatioBelow3", Duty("Liquid", [](auto& d) { d.Rmax = 2.99; d.DPmax = 5000; }), "Globe", "Standard"},
    {"TrimZZSmallPipe", Trim(4001, 99), "Globe", "ZZ"},
    {"TrimEDAt100mm", Trim(4001, 100), "Globe", "ED"},
    {"TrimDrop4000IsNotAbove4000", Trim(4000, 100), "Globe", "CC"},
    {"TrimED3000At150mm", Trim(3001, 150), "Globe", "ED"},
    {"TrimDrop3000At150mm", Trim(3000, 150), "Globe", "CC"},
    {"TrimED2000At200mm", Trim(2001, 200), "Globe", "ED"},
    {"TrimED1500At250mm", Trim(1501, 250), "Globe", "ED"},
    {"TrimCC3000At50mm", Trim(3001, 50), "Globe", "CC"},
    {"TrimDrop3000At50mm", Trim(3000, 50), "Globe", "Standard"},
    {"TrimCC800At150mm", Trim(801, 150), "Globe", "CC"},
    {"TrimCC400At250mm", Trim(401, 250), "Globe", "CC"},
    {"TrimDrop400At250mm", Trim(400, 250), "Globe", "Standard"},
    // Gas before sizing: the ratio rule for small pipes.
    {"GasRatioBelow3", Gas(2.99), "Globe", "Standard"},
    {"GasRatio3", Gas(3), "Globe", "Low Noise - 1 Stage"},
    {"GasRatio6", Gas(6), "Globe", "Low Noise - 2 Stage"},
    {"GasRatio9", Gas(9), "Globe", "Low Noise - 3 Stage"},
    {"GasRatioJustBelow13", Gas(12.99), "Globe", "Low Noise - 3 Stage"},
    {"GasRatio13SmallPipe", Gas(13), "Globe", "ED"},
    // Gas before sizing, large pipes: butterfly, disk or the ratio rule.
    {"GasLargePipe", Gas(2, 150), "Butterfly", "Standard"},
    {"GasLargePipeRatio3", Gas(3, 150), "Butterfly", "Standard"},
    {"GasLargePipeRatioAbove3", Gas(3.01, 150), "Globe", "Low Noise - 1 Stage"},
    {"GasAtButterflyPressureLimit", Duty("Gas", [](auto& d) { d.DN = 150; d.P1max = PD; }), "Disk", "Standard"},
    {"GasAtButterflyTemperatureLimit", Duty("Gas", [](auto& d) { d.DN = 150; d.Tmax = 393; }), "Disk", "Standard"},
    {"GasAtDiskPressureLimit", Duty("Gas", [](auto& d) { d.DN = 150; d.P1max = PH; }), "Globe", "Standard"},
    {"GasAtDiskTemperatureLimit", Duty("Gas", [](auto& d) { d.DN = 150; d.Tmax = 753; }), "Globe", "Standard"},
    {"TwoPhaseAlwaysGlobeStandard", Duty("Two Phase", [](auto& d) { d.DN = 300; d.Rmax = 20; }), "Globe", "Standard"},
};

void PrintTo(const RecommendCase& c, std::ostream* os) {
  const rVlvSpecDuty& d = c.duty;
  *os << c.name << ": " << d.phase << ", P1max " << d.P1max << ", Rmax " << d.Rmax << ", DPmax "
      << d.DPmax << ", Tmax " << d.Tmax << ", DN " << d.DN;
}

class RecommendTable : public testing::TestWithParam<RecommendCase> {};

TEST_P(RecommendTable, TypeAndTrim) {
  const RecommendCase& c = GetParam();
  const rVlvSpecRecommendation r = RecommendForDuty(c.duty);
  EXPECT_EQ(r.vlvtype, c.vlvtype);
  EXPECT_EQ(r.vlvtrim, c.vlvtrim);
}

INSTANTIATE_TEST_SUITE_P(Duties, RecommendTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RecommendCase>& p) { return std::string(p.param.name); });

TEST(PipeNominalSize, SizeNumberBetweenDashAndUnit) {
  EXPECT_EQ(PipeNominalSize("4\"-100mm"), 100);
  EXPECT_EQ(PipeNominalSize("½\"-15mm"), 15);
  for (const char* bad : {"", "4\"", "4\"-mm", "4\"-1x0mm", "4\"-10.5mm", "-"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(PipeNominalSize(bad), xError);
  }
}

class RecommendItem : public SizingTest {};

TEST_F(RecommendItem, DutyOfTheLiquidFixtureByHand) {
  // p1 10.3 bar(g) = 1131.325 kPa(a) over pout 4.2 bar(g) = 521.325 kPa(a);
  // drop 6.1 bar; 40 °C; outlet pipe 4"-100mm.
  const xPageArgs args = Load("sizing_liquid.xml");
  const rVlvSpecDuty d = ReadVlvSpecDuty(args);
  EXPECT_NEAR(d.P1max, 1131.325, 1e-6);
  EXPECT_NEAR(d.Rmax, 1131.325 / 521.325, 1e-9);
  EXPECT_NEAR(d.DPmax, 610, 1e-6);
  EXPECT_NEAR(d.Tmax, 313.15, 1e-9);
  EXPECT_EQ(d.DN, 100);
  rVlvSpecRecommendation r;
  xVlvSpecRecommendation().Recommend(args, r);
  EXPECT_EQ(r.vlvtype, "Globe");
  EXPECT_EQ(r.vlvtrim, "Standard");
}

TEST_F(RecommendItem, OutletPipeWithoutSizeGivesNoRecommendation) {
  const xPageArgs args = Load("sizing_liquid.xml");
  WriteText(Process(args).child("pipeout"), "Special");
  rVlvSpecRecommendation r;
  try {
    xVlvSpecRecommendation().Recommend(args, r);
    FAIL() << "a pipe without a size was accepted";
  } catch (const xError& e) {
    EXPECT_STREQ(e.what(), "The outlet pipe size is not known, so no valve type is recommended.");
  }
}

}  // namespace
