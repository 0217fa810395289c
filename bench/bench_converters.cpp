// Unit conversion sits inside every page load and every calculation of a
// condition: two units found among the rows read when the converters opened.
// Each label gives the target and the figure before: for a conversion, before
// the tables were kept as rows (17 Dec 2026, this machine under a load of
// about 21 on 15 cores); for opening, before the rows were read straight from
// the statement (18 Dec 2026, under a load of about 20).
#include <benchmark/benchmark.h>

#include "platform/uProgramFolders.h"
#include "reference/uConverters.h"

namespace {

struct Reference {
  Reference()
      : db((SetProgramFolder(DORVIK_BIN_DIR), ReferenceDatabasePath())), units(CreateUnits(db)) {}
  xDBConnection db;
  xUnits units;
};

Reference& Shared() {
  static Reference reference;
  return reference;
}

void PressureGaugeToAbsolute(benchmark::State& state) {
  auto& p = *Shared().units.Pressure;
  double value = 10.0;
  for (auto _ : state)
    benchmark::DoNotOptimize(value = p.convert("psi(g)", "kPa(a)", value) * 1e-3 + 10.0);
  state.SetLabel("target 50 ns; before 310 ns");
}
BENCHMARK(PressureGaugeToAbsolute);

void FlowStandardVolumeFullForm(benchmark::State& state) {
  auto& f = *Shared().units.Flow;
  double value = 1.0;
  for (auto _ : state)
    benchmark::DoNotOptimize(value = f.convert("MMSCFD", "kg/hr", 2.0, 0.8, 4000.0, 300.0) +
                                     value * 1e-9);
  state.SetLabel("target 50 ns; before 415 ns");
}
BENCHMARK(FlowStandardVolumeFullForm);

void OpenAllTenConverters(benchmark::State& state) {
  auto& db = Shared().db;
  for (auto _ : state) benchmark::DoNotOptimize(CreateUnits(db));
  state.SetLabel("target 50 us; before 56 us");
}
BENCHMARK(OpenAllTenConverters);

}  // namespace
