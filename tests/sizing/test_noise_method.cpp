// The item's noise method (process/noisemethod) in the liquid and gas
// sizing: the edition of the phase writes a spectrum per condition, the
// described method none.
#include <gtest/gtest.h>

#include <cmath>

#include "SizingTestSupport.h"

namespace {

using PhaseItem::ReadNoiseSpectrum;
using PhaseItem::WriteNoiseSpectrum;

using NoiseMethodSizing = SizingTest;

double EnergySum(const std::vector<rSpectrumBand>& bands) {
  double sum = 0;
  for (const auto& b : bands) sum += std::pow(10.0, b.LA / 10);
  return 10 * std::log10(sum);
}

struct MethodCase {
  const char* name;
  const char* fixture;
  const char* method;  // written to process/noisemethod; nullptr: absent
  bool spectrum;       // the sizing writes a spectrum
};

class NoiseMethodByPhase : public SizingTest, public ::testing::WithParamInterface<MethodCase> {};

TEST_P(NoiseMethodByPhase, SpectrumPerConditionSumsToItsNoise) {
  const auto& c = GetParam();
  const xPageArgs args = Load(c.fixture);
  if (c.method) FindOrAddChild(Process(args), "noisemethod").text().set(c.method);
  auto valves = Catalogue(args);
  auto calc = Calculation(args);
  calc->SelectNoDiffuser(args);
  calc->SizeValve(args, *valves);
  const pugi::xml_node condition = Condition(args, 0);
  const auto spectrum = ReadNoiseSpectrum(condition);
  if (!c.spectrum) {
    EXPECT_TRUE(condition.child("noisespectrum").empty());
    return;
  }
  ASSERT_EQ(spectrum.size(), 33u);
  EXPECT_EQ(spectrum.front().f, 12.5);
  // The condition's noise is written in full; the spectrum with 15 digits.
  EXPECT_NEAR(EnergySum(spectrum), ReadChildFloat(condition, "noise"), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Items, NoiseMethodByPhase,
    ::testing::Values(MethodCase{"LiquidEdition", "sizing_liquid.xml", "IEC 60534-8-4:2015", true},
                      MethodCase{"LiquidStandard", "sizing_liquid.xml", "Standard", false},
                      MethodCase{"LiquidAbsent", "sizing_liquid.xml", nullptr, false},
                      MethodCase{"LiquidWithTheGasEdition", "sizing_liquid.xml",
                                 "IEC 60534-8-3:2010", false},
                      MethodCase{"GasEdition", "sizing_gas.xml", "IEC 60534-8-3:2010", true},
                      MethodCase{"GasStandard", "sizing_gas.xml", "Standard", false}),
    [](const ::testing::TestParamInfo<MethodCase>& row) { return std::string(row.param.name); });

TEST_F(NoiseMethodByPhase, BackToStandardRemovesTheSpectrum) {
  const xPageArgs args = Load("sizing_liquid.xml");
  FindOrAddChild(Process(args), "noisemethod").text().set("IEC 60534-8-4:2015");
  auto valves = Catalogue(args);
  auto calc = Calculation(args);
  calc->SelectNoDiffuser(args);
  calc->SizeValve(args, *valves);
  ASSERT_FALSE(Condition(args, 0).child("noisespectrum").empty());
  FindOrAddChild(Process(args), "noisemethod").text().set("Standard");
  calc->CalculateValve(args);
  EXPECT_TRUE(Condition(args, 0).child("noisespectrum").empty());
}

TEST(NoiseSpectrumText, ReadsBackWhatWasWrittenAndRefusesAMalformedText) {
  pugi::xml_document doc;
  pugi::xml_node condition = doc.append_child("condition");
  WriteNoiseSpectrum(condition, {{12.5, -20.25}, {1000, 80.125}});
  EXPECT_STREQ(condition.child_value("noisespectrum"), "12.5\\-20.25\\1000\\80.125\\");
  const auto bands = ReadNoiseSpectrum(condition);
  ASSERT_EQ(bands.size(), 2u);
  EXPECT_EQ(bands[1].f, 1000);
  EXPECT_EQ(bands[1].LA, 80.125);
  for (const char* bad : {"12.5\\x\\", "12.5\\", "12.5\\1"}) {
    condition.child("noisespectrum").text().set(bad);
    EXPECT_TRUE(ReadNoiseSpectrum(condition).empty()) << bad;
  }
}

}  // namespace
