// SOLVA - regularized solution of Fredholm integral equations of the first kind.
// Timings of the regularized solver: the whole REGSOL in the default mode,
// one trial of ALFA, and the bidiagonal reduction in its blocked form against
// the literal loop order. Run by hand, e.g.
//   build/bench/regsol_bench --benchmark_min_time=0.05
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "problem/fpfault.h"
#include "problem/kernels.h"
#include "problem/realvec.h"
#include "solver/bidiag.h"
#include "solver/discrp.h"
#include "solver/literal_order.h"
#include "solver/regsol.h"
#include "solver/stabilizer.h"

namespace solva {
namespace {

// The default problem of the window, on an N x M grid: Z01, U = A*Z0.
struct Model {
  long double a = 0.0L, b = 1.0L, c = -2.0L, d = 2.0L;
  long double DL = 1e-8L, H = 1e-10L, C1 = 1.001L, ALFA = 0.0004L;
  long double C2 = 1e11L, ALP = 0.0004L, EPSF = 1e-11L;
  int IMAX = 1000;
  int N, M;
  RealVector U, Z, WORK;
  std::int64_t NWORK;

  Model(int n, int m) : N(n), M(m), U(m), Z(n), WORK(RegsolWorkLength(n, m)) {
    NWORK = RegsolWorkLength(n, m);
    RealVector A(static_cast<std::int64_t>(m) * n), Z0(n);
    OPMATR(A, a, b, c, d, N, M);
    TABFUN(Z0, Z01, N, a, (b - a) / (N - 1.0L));
    MATVEC(A, Z0, U, N, M);
  }

  // One whole solve; returns IERR.
  int Solve(long double& alfa) {
    long double AN2 = 0, AMU = 0, alp = ALP;
    int IERR = -1;
    alfa = ALFA;
    FpClear();
    REGSOL(U, a, b, c, d, N, M, Z, AN2, DL, H, C1, IMAX, alfa, WORK, NWORK, IERR, AMU, C2, alp,
           EPSF);
    return IERR;
  }
};

// Floating-point operations of the reduction: both reflections of step k
// cost about 4*(M-k)*(N-k) each, in total 4*M*N^2 - 4*N^3/3.
double BidredFlops(int N, int M) {
  const double n = N, m = M;
  return 4.0 * m * n * n - 4.0 * n * n * n / 3.0;
}

void BM_Regsol(benchmark::State& state) {
  const int N = static_cast<int>(state.range(0));
  const int M = static_cast<int>(state.range(1));
  Model model(N, M);
  long double alfa = 0;
  int ierr = -1;
  for (auto _ : state) {
    ierr = model.Solve(alfa);
    benchmark::DoNotOptimize(model.Z.view().data());
  }
  if (ierr != 0) state.SkipWithError("REGSOL did not end with IERR = 0");
  state.counters["IERR"] = ierr;
  state.counters["BIDRED_flops"] =
      benchmark::Counter(BidredFlops(N, M), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Regsol)
    ->Args({30, 30})
    ->Args({30, 60})
    ->Args({200, 200})
    ->Args({200, 400})
    ->Args({1000, 1000})
    ->Args({1000, 2000})
    ->Args({2000, 2000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One trial of ALFA on the prepared system of a whole solve.
void BM_Evalfa(benchmark::State& state) {
  const int N = static_cast<int>(state.range(0));
  const int M = N;
  Model model(N, M);
  long double alfa = 0;
  model.Solve(alfa);  // leaves T, F, B and UR in the workspace
  const RegsolLayout L = RegsolSlices(N, M);
  RealView work = model.WORK;
  const RealView TL = work.tail(L.ITL()), TU = work.tail(L.ITU());
  const RealView BD = work.tail(L.IBD), BE = work.tail(L.IBE);
  const RealView F = work.tail(L.IF), UR = work.tail(L.IUR);
  const RealView TD = work.tail(L.ITD), W = work.tail(L.IW);
  const RealView SWA = work.tail(L.ISWA), SWB = work.tail(L.ISWB);
  const long double HS = (model.b - model.a) / (N - 1.0L), HX = (model.d - model.c) / (M - 1.0L);
  const long double RATIO = HS / HX, TAIL = 0.0L, SQDL = sqrtl(model.DL), SQH = sqrtl(model.H);
  long double AN2 = 0, RHO = 0, FAUM = 0, AMU = 0;
  RealVector X(N);
  const TrialData trial{.TL = TL,
                        .TU = TU,
                        .TD = TD,
                        .W = W,
                        .F = F,
                        .SWA = SWA,
                        .SWB = SWB,
                        .Z = X,
                        .BD = BD,
                        .BE = BE,
                        .UR = UR,
                        .N = N,
                        .M = M,
                        .RATIO = RATIO,
                        .TAIL = TAIL,
                        .AN2 = AN2,
                        .SQDL = SQDL,
                        .SQH = SQH,
                        .HS = HS,
                        .HX = HX,
                        .RHO = RHO,
                        .FAUM = FAUM,
                        .AMU = AMU,
                        .C2 = model.C2};
  for (auto _ : state) {
    EVALFA(alfa, trial);
    benchmark::DoNotOptimize(RHO);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Evalfa)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The bidiagonal reduction of the standard-form operator, blocked (the
// solver's) and in the literal loop order, on the same matrix.
template <bool kLiteral>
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
    if (kLiteral) {
      literal::BIDRED(A, BD, BE, W, N, M);
    } else {
      BIDRED(A, BD, BE, W, N, M);
    }
    benchmark::DoNotOptimize(BD.view().data());
  }
  state.counters["flops"] =
      benchmark::Counter(BidredFlops(N, M), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Bidred<false>)
    ->Name("BM_Bidred/blocked")
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Bidred<true>)
    ->Name("BM_Bidred/literal")
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace solva
