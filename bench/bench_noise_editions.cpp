// The current IEC noise editions with their third-octave spectra, per
// condition: the aerodynamic prediction of IEC 60534-8-3:2010 in each regime
// and the hydrodynamic prediction of IEC 60534-8-4:2015 below and above
// cavitation inception; and the whole flow model with the edition chosen.
// Each label gives the target and the figure before the band terms were
// worked out once (17 Dec 2026, this machine under a load of about 21).
#include <benchmark/benchmark.h>

#include <string>

#include "../tests/models/GasExamples.h"
#include "../tests/models/LiquidExamples.h"
#include "../tests/models/NoiseEditionExamples.h"
#include "models/IEC60534_8_3_2010.h"
#include "models/IEC60534_8_4_2015.h"
#include "models/IEC60534_Gas.h"
#include "models/IEC60534_Liquid.h"

namespace {

/// IEC 60534-8-3:2010 Annex A duties, one per regime: mass flow [kg/s] and
/// outlet pressure [kPa].
struct RegimeDuty {
  double m, p2;
};
constexpr RegimeDuty kRegimes[6] = {{},          {2.22, 720}, {2.29, 690},
                                    {2.59, 480}, {1.18, 420}, {1.19, 50}};

void BM_Gas2010WithSpectrum(benchmark::State& state) {
  const auto& duty = kRegimes[state.range(0)];
  const auto in = AnnexA(duty.m, duty.p2, 90, 100, 203.1);
  if (IEC60534_8_3_2010::Predict(in).regime != state.range(0))
    state.SkipWithError("the duty is not in the regime named");
  for (auto _ : state) benchmark::DoNotOptimize(IEC60534_8_3_2010::Predict(in).LpAe1m);
  static constexpr const char* kBefore[6] = {"",       "2499 ns", "2234 ns",
                                             "2251 ns", "2296 ns", "2983 ns"};
  state.SetLabel(std::string("before ") + kBefore[state.range(0)]);
}
BENCHMARK(BM_Gas2010WithSpectrum)->DenseRange(1, 5)->ArgName("regime");

void BM_Liquid2015WithSpectrum(benchmark::State& state) {
  const auto in = Water(650, state.range(0) ? 0.25 : 0.5);  // cavitating, turbulent
  if (IEC60534_8_4_2015::Predict(in).cavitating != (state.range(0) != 0))
    state.SkipWithError("the duty does not cavitate as named");
  for (auto _ : state) benchmark::DoNotOptimize(IEC60534_8_4_2015::Predict(in).LpAe1m);
  state.SetLabel(state.range(0) ? "before 1177 ns" : "before 860 ns");
}
BENCHMARK(BM_Liquid2015WithSpectrum)->Arg(0)->Arg(1)->ArgName("cavitating");

void BM_GasModelWith2010(benchmark::State& state) {
  AirDuty duty;
  duty.valve.NoiseMethod = IEC60534_8_3_2010::kMethodName;
  IEC60534_Gas::IEC_CompressibleFlow model(duty.valve, duty.process);
  for (auto _ : state) {
    model.Calculate();
    benchmark::DoNotOptimize(model.Noise);
  }
  state.SetLabel("target 1500 ns; before 3520 ns");
}
BENCHMARK(BM_GasModelWith2010);

void BM_LiquidModelWith2015(benchmark::State& state) {
  auto valve = ExampleValve(150, 0.9, 0.46, 500);
  valve.NoiseMethod = IEC60534_8_4_2015::kMethodName;
  IEC60534_Liquid::IEC_IncompressibleFlow model(valve, IecExampleWater(150));
  for (auto _ : state) {
    model.Calculate();
    benchmark::DoNotOptimize(model.Noise);
  }
  state.SetLabel("target 1000 ns; before 1563 ns");
}
BENCHMARK(BM_LiquidModelWith2015);

}  // namespace
