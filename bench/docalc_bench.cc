// SOLVA - regularized solution of Fredholm integral equations of the first kind.
// One whole calculation (DOCALC: model problem, REGSOL, report, data file,
// Gauss step) with the window's default parameters at N = M, with one thread
// and with all. Run by hand, e.g. build/bench/docalc_bench
#include <benchmark/benchmark.h>

#include <string>

#include "bench_threads.h"
#include "run/docalc.h"
#include "testing/scoped_temp_dir.h"

namespace solva {
namespace {

// The floating-point operations that dominate: the bidiagonal reduction,
// 4*M*N^2 - 4*N^3/3, and the elimination, 2*N^3/3.
double DocalcFlops(int N) {
  const double n = N;
  return 4.0 * n * n * n - 4.0 * n * n * n / 3.0 + 2.0 * n * n * n / 3.0;
}

void BM_Docalc(benchmark::State& state) {
  const int N = static_cast<int>(state.range(0));
  bench::UseThreads(state, 1);
  ScopedTempDir tmp("bench");
  ParamTexts texts;
  texts.n = texts.m = std::to_string(N);
  for (auto _ : state) {
    CalcState calc;
    DOCALC(texts, calc, tmp.path());
    benchmark::DoNotOptimize(calc.vars.ALFA);
  }
  state.counters["flops"] = bench::FlopRate(DocalcFlops(N));
}
BENCHMARK(BM_Docalc)
    ->Apply(bench::SizesAndThreads)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace solva
