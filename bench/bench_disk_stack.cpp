// The stage profile of a disk-stack section: the first-ratio bisection and
// the stage loop, for a few stages and for the most a section can have.
#include <benchmark/benchmark.h>

#include "trim/uDiskStack.h"
#include "trim/uDiskStackStage.h"

namespace {

rDiskStackData Section(int stages) {
  rDiskStackData d;
  d.P1 = 15000;
  d.P2 = 300;
  d.Stages = stages;
  d.PRIncrement = 1.05;
  d.Offset = 3000;
  d.Factor = 0.6;
  d.Disks = 20;
  d.Passages = 12;
  d.Cv = 40;
  d.Stroke = 60;
  return d;
}

void BM_ZZLiquidSection(benchmark::State& state) {
  xLiquid_DiskStack stage({0, 0, 1, 998, ""});
  for (auto _ : state) {
    xDiskStack stack(Section(static_cast<int>(state.range(0))));
    stack.Calculate(stage);
    benchmark::DoNotOptimize(stack.TotalPower);
  }
}
BENCHMARK(BM_ZZLiquidSection)->Arg(0)->Arg(10);

void BM_EDGasSection(benchmark::State& state) {
  rEDGasData gas;
  gas.M = 18.015;
  gas.T = 600;
  gas.Z = 0.95;
  gas.gamma = 1.3;
  xGas_DiskStack stage(gas);
  for (auto _ : state) {
    xDiskStack_Liquid stack(Section(static_cast<int>(state.range(0))), stage);
    stack.Calculate();
    benchmark::DoNotOptimize(stack.TotalPower);
  }
}
BENCHMARK(BM_EDGasSection)->Arg(0)->Arg(20);

}  // namespace
