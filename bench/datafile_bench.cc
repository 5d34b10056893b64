// SOLVA - regularized solution of Fredholm integral equations of the first kind.
//
// The data file as a calculation writes it and the Gauss step reads it back
// (14 header lines, Z, the N*N matrix, U0; 1,003,014 lines at N = M = 1000),
// with one thread and with all (the lines are formatted across the threads).
#include <stdlib.h>

#include <cstdint>
#include <string>

#include "benchmark/benchmark.h"
#include "bench_threads.h"
#include "gauss/gauss.h"
#include "problem/fpfault.h"
#include "run/datafile.h"
#include "testing/model_problem.h"
#include "testing/scoped_temp_dir.h"

namespace solva {
namespace {

// The file as the run writes it.
void WriteFile(const std::string& path, const test::ModelProblem& p) {
  DataFileWriter f(path);
  for (int k = 1; k <= 14; ++k) f.WriteReal(k * 0.001L, " - X");
  f.WriteReals(p.Z0, p.N);
  f.WriteReals(p.A, static_cast<std::int64_t>(p.N) * p.M);
  f.WriteReals(p.U0, p.M);
  f.Commit();
}

std::int64_t Lines(int N) {
  const std::int64_t n = N;
  return 14 + 2 * n + n * n;
}

void BM_DataFileWrite(benchmark::State& state) {
  const int N = static_cast<int>(state.range(0));
  bench::UseThreads(state, 1);
  const test::ModelProblem p(N, N);
  ScopedTempDir tmp("bench");
  const std::string path = DataFilePath(tmp.path());
  for (auto _ : state) WriteFile(path, p);
  state.SetItemsProcessed(state.iterations() * Lines(N));
}
BENCHMARK(BM_DataFileWrite)
    ->Apply(bench::SizesAndThreads)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Reading as the Gauss step does: header, Z, N*N matrix values, N values.
void BM_DataFileRead(benchmark::State& state) {
  const int N = static_cast<int>(state.range(0));
  bench::UseThreads(state, 1);
  ScopedTempDir tmp("bench");
  const std::string path = DataFilePath(tmp.path());
  {
    const test::ModelProblem p(N, N);
    WriteFile(path, p);
  }
  GaussMatrix G(N);
  RealVector Z(N), B(N);
  for (auto _ : state) {
    DataFileReader f(path);
    for (int k = 1; k <= 14; ++k) benchmark::DoNotOptimize(f.ReadReal());
    f.ReadReals(Z, N);
    for (int i = 1; i <= N; ++i) f.ReadReals(G[i], N);
    f.ReadReals(B, N);
    f.Close();
  }
  state.SetItemsProcessed(state.iterations() * Lines(N));
}
BENCHMARK(BM_DataFileRead)
    ->Apply(bench::SizesAndThreads)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace solva
