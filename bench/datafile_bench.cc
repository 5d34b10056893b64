// SOLVA - regularized solution of Fredholm integral equations of the first kind.
//
// The data file against the solve it accompanies, at n = m = 1000 (about a
// million numbers in the file): writing it and reading it back must cost less
// than REGSOL itself.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "benchmark/benchmark.h"
#include "gauss/gauss.h"
#include "problem/fpfault.h"
#include "problem/kernels.h"
#include "run/datafile.h"
#include "solver/regsol.h"

namespace solva {
namespace {

constexpr int kN = 1000, kM = 1000;

std::string TempDir() {
  static std::string dir = [] {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/solva_bench_XXXXXX";
    return std::string(mkdtemp(pattern.data()));
  }();
  return dir;
}

// The default problem at n = m = 1000: matrix, exact solution, right-hand side.
struct Problem {
  RealVector A{static_cast<std::int64_t>(kN) * kM}, Z0{kN}, U0{kM};
  Problem() {
    FpClear();
    OPMATR(A, 0.0L, 1.0L, -2.0L, 2.0L, kN, kM);
    TABFUN(Z0, Z0FUN(1), kN, 0.0L, 1.0L / (kN - 1));
    MATVEC(A, Z0, U0, kN, kM);
  }
};

const Problem& TheProblem() {
  static const Problem p;
  return p;
}

// The file as the run writes it: 14 header lines, Z, the matrix, U0.
void WriteFile(const std::string& path, const Problem& p) {
  DataFileWriter f(path);
  for (int k = 1; k <= 14; ++k) f.WriteReal(k * 0.001L, " - X");
  f.WriteReals(p.Z0, kN);
  f.WriteReals(p.A, static_cast<std::int64_t>(kN) * kM);
  f.WriteReals(p.U0, kM);
  f.Commit();
}

void BM_DataFileWrite(benchmark::State& state) {
  const Problem& p = TheProblem();
  const std::string path = DataFilePath(TempDir());
  for (auto _ : state) WriteFile(path, p);
}
BENCHMARK(BM_DataFileWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

// Reading as the Gauss step does: header, Z, n*n matrix values, n values.
void BM_DataFileRead(benchmark::State& state) {
  const std::string path = DataFilePath(TempDir());
  WriteFile(path, TheProblem());
  GaussMatrix G(kN);
  RealVector Z(kN), B(kN);
  for (auto _ : state) {
    DataFileReader f(path);
    for (int k = 1; k <= 14; ++k) benchmark::DoNotOptimize(f.ReadReal());
    f.ReadReals(Z, kN);
    for (int i = 1; i <= kN; ++i) f.ReadReals(G[i], kN);
    f.ReadReals(B, kN);
    f.Close();
  }
}
BENCHMARK(BM_DataFileRead)->Unit(benchmark::kMillisecond)->Iterations(3);

// The solve of the default problem at the same size.
void BM_Regsol(benchmark::State& state) {
  const Problem& p = TheProblem();
  const std::int64_t NWORK = RegsolWorkLength(kN, kM);
  RealVector WORK(NWORK), Z(kN);
  for (auto _ : state) {
    long double AN2 = 0, ALFA = 0.0004L, AMU = 0, ALP = 0.0004L;
    const long double DL = 1e-8L, H = 1e-10L, C1 = 1.001L, C2 = 1e11L, EPSF = 1e-11L;
    const long double a = 0, b = 1, c = -2, d = 2;
    int IERR = 0;
    const int IMAX = 1000;
    FpClear();
    REGSOL(p.U0, a, b, c, d, kN, kM, Z, AN2, DL, H, C1, IMAX, ALFA, WORK, NWORK, IERR, AMU, C2,
           ALP, EPSF);
    state.counters["IERR"] = IERR;
  }
}
BENCHMARK(BM_Regsol)->Unit(benchmark::kMillisecond)->Iterations(1);

// The elimination of the Gauss step at the same size, for comparison.
void BM_Ludec(benchmark::State& state) {
  const Problem& p = TheProblem();
  GaussMatrix G(kN);
  PivotVector P(kN);
  RealVector W(kN);
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 1; i <= kN; ++i)
      for (int j = 1; j <= kN; ++j) G[i][j] = p.A[static_cast<std::int64_t>(i - 1) * kN + j];
    FpClear();
    state.ResumeTiming();
    benchmark::DoNotOptimize(LUDEC(kN, G, P, W));
  }
}
BENCHMARK(BM_Ludec)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace solva
