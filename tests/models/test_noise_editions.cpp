// Aerodynamic noise by IEC 60534-8-3:2010 and hydrodynamic noise by
// IEC 60534-8-4:2015: the standard's worked examples, the regime and
// cavitation boundaries, the spectrum, and the flow models that use them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "GasExamples.h"
#include "LiquidExamples.h"
#include "ModelTestSupport.h"
#include "NoiseEditionExamples.h"
#include "models/IEC60534_8_3_2010.h"
#include "models/IEC60534_8_4_2015.h"
#include "models/IEC60534_Gas.h"
#include "models/IEC60534_Liquid.h"

namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

double EnergySum(const std::vector<rSpectrumBand>& bands) {
  double sum = 0;
  for (const auto& b : bands) sum += std::pow(10.0, b.LA / 10);
  return 10 * std::log10(sum);
}

// ---------------------------------------------------------------------------
// IEC 60534-8-3:2010, the aerodynamic method.

// Examples 1 to 6 of IEC 60534-8-3:2010 Annex A, the printed regime, sound
// power Wa (W, to 0.1 W), internal level Lpi (dB, to 0.1 dB, with the
// velocity term Lg of a pipe Mach number taken at most 0.3) and, for
// example 6, the valve outlet Mach number 0.89 that switches on the outlet
// source. Wa is allowed 0.3 %: the printed 0.1 W and ρ1 = 5.3 rounded to
// two digits (Z and every sound speed follow from it). Lpi is allowed
// 0.06 dB: half its last printed digit and the same rounding.
struct AnnexAExample {
  const char* name;
  double m, p2, C, d, Di;  // kg/s, kPa, Cv, mm, mm
  int regime;
  double Wa;   // printed W; 0: not printed for regime I
  double Lpi;  // printed dB
  bool outletSource;
};

class IEC60534_8_3_2010_AnnexA : public ::testing::TestWithParam<AnnexAExample> {};

TEST_P(IEC60534_8_3_2010_AnnexA, RegimeSoundPowerAndInternalLevel) {
  const auto& c = GetParam();
  const auto r = IEC60534_8_3_2010::Predict(AnnexA(c.m, c.p2, c.C, c.d, c.Di));
  EXPECT_EQ(r.regime, c.regime);
  if (c.Wa > 0) {
    EXPECT_NEAR(r.Wa, c.Wa, 0.003 * c.Wa);
  }
  EXPECT_NEAR(r.Lpi, c.Lpi, 0.06);
  EXPECT_EQ(r.outletSource, c.outletSource);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, IEC60534_8_3_2010_AnnexA,
    ::testing::Values(
        AnnexAExample{"Example1RegimeI", 2.22, 720, 90, 100, 203.1, 1, 0, 155.3, false},
        AnnexAExample{"Example2RegimeII", 2.29, 690, 90, 100, 203.1, 2, 30.4, 156.5, false},
        AnnexAExample{"Example3RegimeIII", 2.59, 480, 90, 100, 203.1, 3, 141.3, 161.7, false},
        AnnexAExample{"Example4RegimeIV", 1.18, 420, 40, 203.1, 203.1, 4, 86.1, 158.8, false},
        AnnexAExample{"Example5RegimeV", 1.19, 50, 40, 203.1, 203.1, 5, 291.9, 157.0, false},
        AnnexAExample{"Example6OutletSource", 0.89, 50, 30, 100, 150, 5, 218.3, 158.4, true}),
    RowName());

// The level 1 m from the pipe of example 1 (regime I) with the annex's own
// inputs (Kv 77.85 as Cv × 1.156, FLP 0.792, FP 0.98, Fd 0.296, a wall of
// 8000 kg/m³): 91.68 dB(A) is the annex value as an independent open
// implementation, documented to match the annex to its printed decimals,
// recomputes it. The 0.05 dB allows for the Kv to Cv constant. This checks
// what the regime figures above cannot: the spectrum, the wall transmission
// per band with its damping and coincidence factors, and the valve-size
// correction of a 100 mm valve.
TEST(IEC60534_8_3_2010, Example1LevelAt1mFromThePipeMatchesTheAnnex) {
  auto in = AnnexA(2.22, 720, 77.85 * 1.156, 100, 203.1);
  in.FL = 0.792 / 0.98;
  in.Fd = 0.296;
  in.pipeDensity = 8000;
  const auto r = IEC60534_8_3_2010::Predict(in);
  EXPECT_EQ(r.regime, 1);
  EXPECT_FALSE(r.outletSource);
  EXPECT_NEAR(r.LpAe1m, 91.68, 0.05);
}

TEST(IEC60534_8_3_2010, ValveSizeCorrectionOfTheTransmissionLoss) {
  // 9 dB below 50 mm, none above 150 mm; between them the cubic in d [m],
  // by hand at 50 mm (meets the 9 dB) and 100 mm.
  EXPECT_DOUBLE_EQ(IEC60534_8_3_2010::ValveSizeCorrection(25), 9);
  EXPECT_DOUBLE_EQ(IEC60534_8_3_2010::ValveSizeCorrection(200), 0);
  EXPECT_NEAR(IEC60534_8_3_2010::ValveSizeCorrection(50), 8.9925, 1e-9);
  EXPECT_NEAR(IEC60534_8_3_2010::ValveSizeCorrection(100), 1.54, 1e-9);
}

TEST(IEC60534_8_3_2010, ALowNoiseTrimMakesTheOutletASourceFromMach02) {
  // Example 6 at 0.25 kg/s: Mo follows the flow (0.89 at 0.89 kg/s), so it
  // is 0.25, between the two thresholds.
  auto in = AnnexA(0.25, 50, 30, 100, 150);
  const auto standard = IEC60534_8_3_2010::Predict(in);
  ASSERT_GT(standard.Mo, 0.2);
  ASSERT_LT(standard.Mo, 0.3);
  EXPECT_FALSE(standard.outletSource);
  in.lowNoiseTrim = true;
  const auto lowNoise = IEC60534_8_3_2010::Predict(in);
  EXPECT_TRUE(lowNoise.outletSource);
  EXPECT_GT(lowNoise.LpAe1m, standard.LpAe1m);
}

TEST(IEC60534_8_3_2010, Example6ValveOutletMachNumberMatchesTheAnnex) {
  // Printed 0.89; 0.005 is half its last digit.
  const auto r = IEC60534_8_3_2010::Predict(AnnexA(0.89, 50, 30, 100, 150));
  EXPECT_NEAR(r.Mo, 0.89, 0.005);
  EXPECT_GT(r.WaR, 0);
  EXPECT_GT(r.fpR, 0);
}

// Regimes from the outlet pressure: the annex prints the pressure ratios of
// the boundaries for γ = 1.22 and FL = 0.805 as xC = 0.285, xvcc = 0.439,
// xB = 0.576, xCE = 0.942; a ratio 0.002 either side of each (four times
// the rounding) falls in the regime on that side.
struct RegimeRatio {
  const char* name;
  double x;
  int regime;
};

class IEC60534_8_3_2010_Regime : public ::testing::TestWithParam<RegimeRatio> {};

TEST_P(IEC60534_8_3_2010_Regime, FromThePrintedBoundaryRatios) {
  const auto& c = GetParam();
  const auto r = IEC60534_8_3_2010::Predict(AnnexA(2, 1000 * (1 - c.x), 90, 100, 203.1));
  EXPECT_EQ(r.regime, c.regime);
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, IEC60534_8_3_2010_Regime,
    ::testing::Values(RegimeRatio{"BelowXC", 0.283, 1}, RegimeRatio{"AboveXC", 0.287, 2},
                      RegimeRatio{"BelowXvcc", 0.437, 2}, RegimeRatio{"AboveXvcc", 0.441, 3},
                      RegimeRatio{"BelowXB", 0.574, 3}, RegimeRatio{"AboveXB", 0.578, 4},
                      RegimeRatio{"BelowXCE", 0.940, 4}, RegimeRatio{"AboveXCE", 0.944, 5}),
    RowName());

TEST(IEC60534_8_3_2010, SoundPowerIsContinuousAcrossEveryRegimeBoundary) {
  // The efficiencies of neighbouring regimes meet at the boundary pressures
  // (Mvc = Mj = 1 at p2C, Mj = √2 at p2B, Mj = Mj(22α) at p2CE), so a wrong
  // exponent or factor in any regime shows as a step.
  const double p1 = 1000, g = 1.22, FL = kAnnexAFL;
  const double pvcc = p1 * std::pow(2 / (g + 1), g / (g - 1));
  const double p2C = p1 - FL * FL * (p1 - pvcc);
  const double alpha = pvcc / p2C;
  const double p2B = p1 / alpha * std::pow(1 / g, g / (g - 1));
  const double p2CE = p1 / (22 * alpha);
  for (double boundary : {p2C, pvcc, p2B, p2CE}) {
    SCOPED_TRACE(boundary);
    const auto above = IEC60534_8_3_2010::Predict(AnnexA(2, boundary + 1e-7, 90, 100, 203.1));
    const auto below = IEC60534_8_3_2010::Predict(AnnexA(2, boundary - 1e-7, 90, 100, 203.1));
    EXPECT_EQ(below.regime, above.regime + 1);
    EXPECT_NEAR(below.Wa / above.Wa, 1, 1e-5);
  }
}

TEST(IEC60534_8_3_2010, SpectrumBandsSumToTheOverallLevel) {
  for (double p2 : {720.0, 480.0, 50.0}) {
    SCOPED_TRACE(p2);
    const auto r = IEC60534_8_3_2010::Predict(AnnexA(2, p2, 90, 100, 150));
    EXPECT_NEAR(NoiseBands::EnergySum(r.LA), r.LpAe1m, 1e-9);
    EXPECT_DOUBLE_EQ(NoiseBands::kCentre.front(), 12.5);
    EXPECT_DOUBLE_EQ(NoiseBands::kCentre.back(), 20000);
  }
}

TEST(IEC60534_8_3_2010, RealGasSoundSpeedScalesThePeakFrequencyByRootZ) {
  // In regime III fp = 0.2 Mj cvcc ÷ Dj and Mj does not depend on Z, so fp
  // follows cvcc = √(γ Z R Tvcc ÷ M).
  auto ideal = AnnexA(2, 480, 90, 100, 203.1);
  ideal.Z = 1;
  auto real = ideal;
  real.Z = 0.8;
  const auto a = IEC60534_8_3_2010::Predict(ideal);
  const auto b = IEC60534_8_3_2010::Predict(real);
  ASSERT_EQ(a.regime, 3);
  EXPECT_NEAR(b.fp / a.fp, std::sqrt(0.8), 1e-12);
}

TEST(IEC60534_8_3_2010, AThickerPipeWallIsQuieter) {
  auto thin = AnnexA(2, 480, 90, 100, 203.1);
  auto thick = thin;
  thick.ts = 16;
  EXPECT_LT(IEC60534_8_3_2010::Predict(thick).LpAe1m, IEC60534_8_3_2010::Predict(thin).LpAe1m);
}

TEST(IEC60534_8_3_2010, RejectsADutyWithoutPressureDrop) {
  EXPECT_THAT(MessageOf([] { IEC60534_8_3_2010::Predict(AnnexA(2, 1000, 90, 100, 203.1)); }),
              HasSubstr("pressure drop"));
}

// ---------------------------------------------------------------------------
// IEC 60534-8-4:2015, the hydrodynamic method.

// The annex example of IEC 60534-8-4:2015 for these inputs (Kv 77.848 as
// Cv × 1.156, xFz by the standard's estimate from Cv, FL and Fd, air at
// 1.293 kg/m³ and 343 m/s outside the pipe): 81.58 dB(A) is the annex value
// as an independent open implementation, documented to match the annex to
// its printed decimals, recomputes it. The 0.05 dB allows for the Kv to Cv
// constant. The duty cavitates: xF 0.351 is above xFzp1 0.239.
TEST(IEC60534_8_4_2015, AnnexExampleLevelAt1mFromThePipe) {
  const double Cv = 77.848 * 1.156;
  auto in = Water(650, IEC60534_8_4_2015::EstimatedXFz(Cv, 0.92, 0.42));
  in.Cv = Cv;
  const auto r = IEC60534_8_4_2015::Predict(in);
  EXPECT_NEAR(r.xFzp1, 0.2386, 0.0001);
  EXPECT_TRUE(r.cavitating);
  EXPECT_NEAR(r.LpAe1m, 81.58, 0.05);
}

TEST(IEC60534_8_4_2015, TurbulentSoundPowerByHand) {
  // Δp = 350 kPa below choking (FL²(p1 − pv) = 844 kPa):
  // Uvc = √(2 × 350000 ÷ 997) ÷ 0.92 = 28.801 m/s,
  // Wm = 40 × 28.801² × 0.92² ÷ 2 = 14042 W,
  // ηturb = 10^−4.6 × 28.801 ÷ 1400 = 5.1676e-7, Wa = 7.2564e-3 W.
  const auto r = IEC60534_8_4_2015::Predict(Water(650, 0.5));
  EXPECT_FALSE(r.cavitating);
  EXPECT_NEAR(r.Uvc, 28.801, 0.001);
  EXPECT_NEAR(r.Wm, 14042, 1);
  EXPECT_NEAR(r.etaTurb, 5.1676e-7, 0.0001e-7);
  EXPECT_DOUBLE_EQ(r.etaCav, 0);
  EXPECT_NEAR(r.Wa, 7.2564e-3, 0.0002e-3);
  EXPECT_DOUBLE_EQ(r.fpCav, 0);
}

TEST(IEC60534_8_4_2015, ChokedFlowLimitsTheJetPressureDifference) {
  // Δp = 950 kPa is above FL²(p1 − pv) = 0.8464 × 997.68 = 844.44 kPa.
  const auto r = IEC60534_8_4_2015::Predict(Water(50, 0.5));
  EXPECT_NEAR(r.dpc, 844.44, 0.01);
}

TEST(IEC60534_8_4_2015, InceptionRatioIsCorrectedToTheInletPressure) {
  // xFzp1 = xFz (6 bar ÷ p1)^0.125: unchanged at 600 kPa, × 0.5^0.125 at 1200.
  auto at6 = Water(400, 0.4);
  at6.p1 = 600;
  EXPECT_NEAR(IEC60534_8_4_2015::Predict(at6).xFzp1, 0.4, 1e-12);
  auto at12 = Water(400, 0.4);
  at12.p1 = 1200;
  EXPECT_NEAR(IEC60534_8_4_2015::Predict(at12).xFzp1, 0.4 * 0.917004, 1e-6);
}

TEST(IEC60534_8_4_2015, ACavitatingLiquidIsLouderThanTheSameFlowBelowInception) {
  // xF = 0.351; xFz 0.25 (xFzp1 0.23) cavitates, xFz 0.5 does not.
  const auto calm = IEC60534_8_4_2015::Predict(Water(650, 0.5));
  const auto cavitating = IEC60534_8_4_2015::Predict(Water(650, 0.25));
  EXPECT_FALSE(calm.cavitating);
  EXPECT_TRUE(cavitating.cavitating);
  EXPECT_GT(cavitating.etaCav, 0);
  EXPECT_GT(cavitating.fpCav, 0);
  EXPECT_GT(cavitating.Wa, calm.Wa);
  EXPECT_GT(cavitating.LpAe1m, calm.LpAe1m);
}

TEST(IEC60534_8_4_2015, CavitationEfficiencyStartsFromZeroAtInception) {
  // ηcav carries (xF − xFzp1)^1.5: just above inception it is negligible.
  auto in = Water(650, 0.5);
  const double xF = (1000 - 650) / (1000 - 2.32);
  in.xFz = xF / std::pow(6e5 / 1e6, 0.125) * (1 - 1e-6);
  const auto r = IEC60534_8_4_2015::Predict(in);
  EXPECT_TRUE(r.cavitating);
  EXPECT_LT(r.etaCav, 1e-6 * r.etaTurb);
}

TEST(IEC60534_8_4_2015, SpectrumBandsSumToTheOverallLevel) {
  for (double xFz : {0.5, 0.25}) {
    SCOPED_TRACE(xFz);
    const auto r = IEC60534_8_4_2015::Predict(Water(650, xFz));
    EXPECT_NEAR(NoiseBands::EnergySum(r.LA), r.LpAe1m, 1e-9);
  }
}

TEST(IEC60534_8_4_2015, ADenserPipeWallLowersEveryBandByTheMassRatio) {
  // The wall term is −10 lg(cs ρs ts ÷ (c0 ρ0 Di)): twice the wall density
  // is 10 lg 2 dB more loss in every band.
  auto steel = Water(650, 0.5);
  auto heavy = steel;
  heavy.pipeDensity = 2 * steel.pipeDensity;
  const auto a = IEC60534_8_4_2015::Predict(steel);
  const auto b = IEC60534_8_4_2015::Predict(heavy);
  for (int i = 0; i < NoiseBands::kCount; ++i)
    EXPECT_NEAR(a.LA[i] - b.LA[i], 10 * std::log10(2.0), 1e-9);
}

TEST(IEC60534_8_4_2015, AFlashingOutletIsOutsideTheMethod) {
  EXPECT_TRUE(IEC60534_8_4_2015::Flashing(1000, 2, 2.32));
  EXPECT_FALSE(IEC60534_8_4_2015::Flashing(1000, 650, 2.32));
  EXPECT_THAT(MessageOf([] { IEC60534_8_4_2015::Predict(Water(2, 0.5)); }),
              HasSubstr("vapour pressure"));
}

// ---------------------------------------------------------------------------
// The flow models with the noise method of their valve record.

TEST(GasModelNoiseMethod, Edition2010GivesTheSpectrumWhoseSumIsTheNoise) {
  AirDuty plain;
  AirDuty edition;
  edition.valve.NoiseMethod = IEC60534_8_3_2010::kMethodName;
  IEC60534_Gas::IEC_CompressibleFlow a(plain.valve, plain.process);
  IEC60534_Gas::IEC_CompressibleFlow b(edition.valve, edition.process);
  a.Calculate();
  b.Calculate();
  EXPECT_THAT(a.Spectrum, IsEmpty());
  ASSERT_THAT(b.Spectrum, SizeIs(NoiseBands::kCount));
  EXPECT_DOUBLE_EQ(b.Spectrum.front().f, 12.5);
  EXPECT_DOUBLE_EQ(b.Spectrum.back().f, 20000);
  EXPECT_NEAR(EnergySum(b.Spectrum), b.Noise, 1e-9);
  EXPECT_NE(a.Noise, b.Noise);
  // The outlet port velocity does not depend on the noise method.
  EXPECT_DOUBLE_EQ(a.Mach, b.Mach);
  EXPECT_DOUBLE_EQ(a.Velocity, b.Velocity);
  EXPECT_DOUBLE_EQ(a.Cv, b.Cv);
}

TEST(GasModelNoiseMethod, AttenuationAndDistanceShiftEveryBand) {
  AirDuty at1m;
  at1m.valve.NoiseMethod = IEC60534_8_3_2010::kMethodName;
  AirDuty shifted = at1m;
  shifted.valve.NoiseAttenuation = 5;
  shifted.valve.NoiseDistance = 2;  // 5 dB by the distance curve
  IEC60534_Gas::IEC_CompressibleFlow a(at1m.valve, at1m.process);
  IEC60534_Gas::IEC_CompressibleFlow b(shifted.valve, shifted.process);
  a.Calculate();
  b.Calculate();
  EXPECT_NEAR(a.Noise - b.Noise, 10, 1e-9);
  for (int i = 0; i < NoiseBands::kCount; ++i)
    EXPECT_NEAR(a.Spectrum[i].LA - b.Spectrum[i].LA, 10, 1e-9);
}

IEC60534_Liquid::IEC_ValveData EditionValve(double Fi) {
  auto v = ExampleValve(150, 0.9, 0.46, 500);
  v.FiFactor = Fi;
  v.NoiseMethod = IEC60534_8_4_2015::kMethodName;
  return v;
}

TEST(LiquidModelNoiseMethod, CavitatingAndNonCavitatingDuties) {
  // IEC 60534-2-1 example water: xF = 460 ÷ 609.9 = 0.754. Fi 0.5 gives
  // xFz = 0.405 (cavitating); Fi 1.2 gives 0.972, above xF.
  for (double Fi : {0.5, 1.2}) {
    SCOPED_TRACE(Fi);
    IEC60534_Liquid::IEC_IncompressibleFlow model(EditionValve(Fi), IecExampleWater(150));
    model.Calculate();
    ASSERT_THAT(model.Spectrum, SizeIs(NoiseBands::kCount));
    EXPECT_NEAR(EnergySum(model.Spectrum), model.Noise, 1e-9);
  }
  IEC60534_Liquid::IEC_IncompressibleFlow cavitating(EditionValve(0.5), IecExampleWater(150));
  IEC60534_Liquid::IEC_IncompressibleFlow calm(EditionValve(1.2), IecExampleWater(150));
  cavitating.Calculate();
  calm.Calculate();
  EXPECT_GT(cavitating.Noise, calm.Noise);
}

TEST(LiquidModelNoiseMethod, FlashingOutletGivesNoNoiseAndNoSpectrum) {
  auto p = IecExampleWater(150);
  p.p2 = 50;  // below the vapour pressure 70.1 kPa
  IEC60534_Liquid::IEC_IncompressibleFlow model(EditionValve(0.5), p);
  model.Calculate();
  EXPECT_DOUBLE_EQ(model.Noise, 0);
  EXPECT_THAT(model.Spectrum, IsEmpty());
}

TEST(LiquidModelNoiseMethod, LowNoiseTrimLowersEveryBandBy20dB) {
  auto trim = EditionValve(0.5);
  trim.stages = 255;
  IEC60534_Liquid::IEC_IncompressibleFlow plain(EditionValve(0.5), IecExampleWater(150));
  IEC60534_Liquid::IEC_IncompressibleFlow quiet(trim, IecExampleWater(150));
  plain.Calculate();
  quiet.Calculate();
  EXPECT_NEAR(plain.Noise - quiet.Noise, 20, 1e-9);
  EXPECT_NEAR(plain.Spectrum[20].LA - quiet.Spectrum[20].LA, 20, 1e-9);
}

TEST(LiquidModelNoiseMethod, PipeWithoutWallIsRefused) {
  auto p = IecExampleWater(150);
  p.do2 = p.di2;
  IEC60534_Liquid::IEC_IncompressibleFlow model(EditionValve(0.5), p);
  EXPECT_EQ(MessageOf([&] { model.Calculate(); }), "Error with pipe thickness.");
}

}  // namespace
