// SOLVA - regularized solution of Fredholm integral equations of the first kind.
// Timings of the study of a finished REGSOL at n = m = 1000: the whole study
// (141-point sweep and the six rules) against the bidiagonal reduction it
// reuses, and the two noise generators. The study must cost less than the
// reduction. Run by hand, e.g.
//   build/bench/study_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "problem/fpfault.h"
#include "problem/kernels.h"
#include "problem/realvec.h"
#include "solver/bidiag.h"
#include "solver/regsol.h"
#include "solver/stabilizer.h"
#include "study/alfa_curve.h"
#include "study/noise.h"
#include "testing/solved_model.h"

namespace solva {
namespace {

// The default problem of the window on an N x M grid, with noise of the
// right-hand side from seed 1, solved once by REGSOL (a few seconds at
// n = 1000) and kept for every run of the benchmarks.
using Solved = test::NoisySolvedModel;

const Solved& Thousand() {
  static const std::unique_ptr<Solved> solved = std::make_unique<Solved>(1000, 1000, 1e-8L, 1);
  return *solved;
}

// Floating-point operations of the reduction, 4*M*N^2 - 4*N^3/3.
double BidredFlops(int N, int M) {
  const double n = N, m = M;
  return 4.0 * m * n * n - 4.0 * n * n * n / 3.0;
}

// The reduction the study reuses, on the standard-form operator.
void BM_Bidred(benchmark::State& state) {
  const int N = static_cast<int>(state.range(0));
  const int M = N;
  const std::int64_t mn = static_cast<std::int64_t>(M) * N;
  RealVector A0(mn), A(mn), CD(N), CE(N), SD(N), SE(N), BD(N), BE(N), W(M);
  const long double HS = 1.0L / (N - 1.0L);
  OPMATR(A0, 0.0L, 1.0L, -2.0L, 2.0L, N, M);
  STBMAT(CD, CE, N, 1.0L / (HS * HS));
  STBFAC(CD, CE, SD, SE, N);
  OPTRAN(SD, SE, A0, N, M);
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(A.view().data(), A0.view().data(), sizeof(long double) * mn);
    FpClear();
    state.ResumeTiming();
    BIDRED(A, BD, BE, W, N, M);
    benchmark::DoNotOptimize(BD.view().data());
  }
  state.counters["flops"] =
      benchmark::Counter(BidredFlops(N, M), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Bidred)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole study: the eigenvalues of T, the 141-point sweep with the error
// at every point, and the six rules refined to log10 ALFA within 1e-7.
void BM_Study(benchmark::State& state) {
  const Solved& s = Thousand();
  if (s.IERR != kIerrOk) state.SkipWithError("REGSOL did not end with IERR = 0");
  StudyOptions options;
  int trials = 0;
  for (auto _ : state) {
    FpClear();
    AlfaStudy study(s.Run());
    const std::vector<AlfaPoint> sweep = study.Sweep(options.range);
    const std::vector<RuleResult> rules = ChooseAlfa(study, sweep, options.tolerance);
    trials = study.evaluations();
    benchmark::DoNotOptimize(rules.data());
  }
  state.counters["trials"] = trials;
}
BENCHMARK(BM_Study)->Unit(benchmark::kMillisecond)->UseRealTime();

// The sweep alone (its 141 points back to the s grid in blocks).
void BM_StudySweep(benchmark::State& state) {
  const Solved& s = Thousand();
  FpClear();
  AlfaStudy study(s.Run());
  for (auto _ : state) {
    const std::vector<AlfaPoint> sweep = study.Sweep(SweepRange{});
    benchmark::DoNotOptimize(sweep.data());
  }
}
BENCHMARK(BM_StudySweep)->Unit(benchmark::kMillisecond)->UseRealTime();

// The parts of the study: the eigenvalues alone, one trial without and with
// the way back to the s grid.
void BM_StudyPrepare(benchmark::State& state) {
  const Solved& s = Thousand();
  for (auto _ : state) {
    FpClear();
    AlfaStudy study(s.Run());
    benchmark::DoNotOptimize(study.Lambda().view().data());
  }
}
BENCHMARK(BM_StudyPrepare)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StudyTrial(benchmark::State& state) {
  const Solved& s = Thousand();
  const bool withError = state.range(0) != 0;
  FpClear();
  AlfaStudy study(s.Run());
  for (auto _ : state) {
    const AlfaPoint p = study.Evaluate(1e-8L, withError);
    benchmark::DoNotOptimize(p.gcv);
  }
}
BENCHMARK(BM_StudyTrial)->ArgName("withError")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The noise of the right-hand side and of the operator at n = m = 1000.
void BM_RightHandSideNoise(benchmark::State& state) {
  const Solved& s = Thousand();
  RealVector U(s.p.M);
  NoiseReport report;
  for (auto _ : state) {
    FpClear();
    RightHandSideNoise(1, s.s.DL, s.p.HX, s.p.M, s.p.U0, U, report);
    benchmark::DoNotOptimize(U.view().data());
  }
}
BENCHMARK(BM_RightHandSideNoise)->Unit(benchmark::kMicrosecond);

void BM_OperatorNoise(benchmark::State& state) {
  const int N = 1000, M = 1000;
  const std::int64_t mn = static_cast<std::int64_t>(M) * N;
  RealVector A(mn);
  OPMATR(A, 0.0L, 1.0L, -2.0L, 2.0L, N, M);
  NoiseReport report;
  for (auto _ : state) {
    FpClear();
    OperatorNoise(1, 1e-10L, 1.0L / (N - 1.0L), 4.0L / (M - 1.0L), N, M, A, report);
    benchmark::DoNotOptimize(A.view().data());
  }
  state.counters["power_steps"] = report.opIterations;
}
BENCHMARK(BM_OperatorNoise)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace solva
