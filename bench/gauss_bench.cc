// SOLVA - regularized solution of Fredholm integral equations of the first kind.
// The elimination of the Gauss step, LUDEC with its condition estimate, on
// the model operator (the Gauss step sees it rounded to 15 digits, which
// makes no difference to the time), in its blocked, threaded form and in the
// literal order of the method. Run by hand, e.g. build/bench/gauss_bench
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_threads.h"
#include "gauss/gauss.h"
#include "gauss/literal_order.h"
#include "problem/fpfault.h"
#include "testing/model_problem.h"

namespace solva {
namespace {

// Floating-point operations of the elimination: 2*N^3/3.
double LudecFlops(int N) { return 2.0 * N * static_cast<double>(N) * N / 3.0; }

template <bool kLiteral>
void BM_Ludec(benchmark::State& state) {
  const int N = static_cast<int>(state.range(0));
  bench::UseThreads(state, 1);
  const test::ModelProblem p(N, N);
  GaussMatrix G(N);
  PivotVector P(N);
  RealVector W(N);
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 1; i <= N; ++i)
      for (int j = 1; j <= N; ++j) G[i][j] = p.A[static_cast<std::int64_t>(i - 1) * N + j];
    FpClear();
    state.ResumeTiming();
    benchmark::DoNotOptimize(kLiteral ? literal::LUDEC(N, G, P, W) : LUDEC(N, G, P, W));
  }
  state.counters["flops"] = bench::FlopRate(LudecFlops(N));
}
BENCHMARK(BM_Ludec<false>)
    ->Name("BM_Ludec/fast")
    ->Apply(bench::SizesAndThreads)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Ludec<true>)
    ->Name("BM_Ludec/literal")
    ->Args({250, 1})
    ->Args({500, 1})
    ->Args({1000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace solva
