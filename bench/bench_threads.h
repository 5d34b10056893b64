// SOLVA - regularized solution of Fredholm integral equations of the first kind.
// The thread argument of the benchmarks: every engine benchmark runs once with
// one thread and once with all of them (argument 0).
#ifndef SOLVA_BENCH_BENCH_THREADS_H_
#define SOLVA_BENCH_BENCH_THREADS_H_

#include <benchmark/benchmark.h>

#include <string>

#include "parallel/parallel.h"

namespace solva::bench {

// The sizes N = M of the engine benchmarks.
inline constexpr int kSizes[] = {250, 500, 1000, 2000};

// Sets the thread count from the benchmark argument `index` (0: all
// processors) and names it in the label.
inline void UseThreads(benchmark::State& state, int index) {
  const int threads = static_cast<int>(state.range(index));
  SetThreadCount(threads == 0 ? DefaultThreadCount() : threads);
  state.SetLabel(std::to_string(ThreadCount()) + (ThreadCount() == 1 ? " thread" : " threads"));
}

// Args {N, threads} for every size, with threads 1 and 0 (all).
inline void SizesAndThreads(benchmark::internal::Benchmark* b) {
  for (int n : kSizes)
    for (int threads : {1, 0}) b->Args({n, threads});
}

// A counter of floating-point operations per second.
inline benchmark::Counter FlopRate(double flops) {
  return benchmark::Counter(flops, benchmark::Counter::kIsIterationInvariantRate,
                            benchmark::Counter::kIs1000);
}

}  // namespace solva::bench

#endif  // SOLVA_BENCH_BENCH_THREADS_H_
