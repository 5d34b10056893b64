// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "study/alfa_curve.h"

#include <cstdio>

#include "gtest/gtest.h"
#include "problem/fpfault.h"
#include "problem/kernels.h"
#include "solver/regsol.h"
#include "study/noise.h"
#include "study/study_text.h"

namespace solva {
namespace {

TEST(Explore, Print) {
  const int N = 30, M = 30;
  const long double a = 0, b = 1, c = -2, d = 2, DL = 1e-8L, H = 1e-10L, C1 = 1.001L, C2 = 1e11L, EPSF = 1e-11L;
  const long double HS = (b - a) / (N - 1.0L), HX = (d - c) / (M - 1.0L);
  RealVector A(M * N), Z0(N), U0(M), U(M), Z(N), WORK(RegsolWorkLength(N, M));
  FpClear();
  OPMATR(A, a, b, c, d, N, M);
  TABFUN(Z0, Z01, N, a, HS);
  MATVEC(A, Z0, U0, N, M);
  NoiseReport nr;
  RightHandSideNoise(1, DL, HX, M, U0, U, nr);
  std::puts(NoiseLine(nr).c_str());
  long double AN2 = 0, ALFA = 0.0004L, AMU = 0, ALP = 0.0004L;
  int IERR = -1;
  REGSOL(U, a, b, c, d, N, M, Z, AN2, DL, H, C1, 1000, ALFA, WORK, RegsolWorkLength(N, M), IERR, AMU, C2, ALP, EPSF);
  std::printf("IERR %d ALFA %Lg AN2 %Lg\n", IERR, ALFA, AN2);
  RegsolRun run{.WORK = WORK, .N = N, .M = M, .a = a, .b = b, .c = c, .d = d, .DL = DL, .H = H, .C1 = C1, .C2 = C2, .AMU = AMU, .ALFA = ALFA, .IERR = IERR, .Z0 = Z0};
  StudyOptions opt;
  StudyResult r = RunStudy(run, opt);
  for (const auto& l : RuleTable(r.rules, opt.range, opt.tolerance)) std::puts(l.c_str());
  for (const auto& rr : r.rules) std::printf("evals %d\n", rr.evaluations);
  std::string csv = SweepCsv(r.sweep);
  FILE* f = std::fopen("/tmp/study_scratch/sweep.csv", "w");
  std::fputs(csv.c_str(), f);
  std::fclose(f);
}

}  // namespace
}  // namespace solva
