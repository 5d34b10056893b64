// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "solver/bidiag.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "parallel/parallel.h"
#include "problem/fpfault.h"
#include "problem/realvec.h"
#include "testing/ld_assert.h"

namespace solva {
namespace {

// The hand-worked cases run through a handful of roundings on numbers of
// order one to ten.
constexpr long double kFewUlps = 16 * LDBL_EPSILON;

RealVector FromList(std::initializer_list<long double> values) {
  RealVector v(static_cast<std::int64_t>(values.size()));
  std::int64_t i = 1;
  for (long double x : values) v[i++] = x;
  return v;
}

TEST(VnormTest, EmptyAndZeroVectorsGiveExactZero) {
  RealVector v = FromList({0.0L, -0.0L, 0.0L});
  long double r = -1.0L;
  VNORM(v, 0, r);
  EXPECT_EQ(r, 0.0L);
  r = -1.0L;
  VNORM(v, 3, r);
  EXPECT_EQ(r, 0.0L);
  RealVector w = FromList({3.0L, -4.0L});
  VNORM(w, 2, r);
  EXPECT_EQ(r, 5.0L);
}

// A = (3 1; 4 2), U = (1, 0): the whole chain from the reduction to one sweep.
TEST(BidiagTest, TwoByTwoReductionAndSweepAsWorkedOut) {
  FpClear();
  RealVector A = FromList({3.0L, 1.0L, 4.0L, 2.0L});
  RealVector BD(2), BE(2), W(2), UR(2), TL(2), TU(2), TD(2), F(2), SWA(2), SWB(2), X(2);
  BIDRED(A, BD, BE, W, 2, 2);
  EXPECT_LD_NEAR(A[1], -1.0L / sqrtl(5.0L), kFewUlps);
  EXPECT_LD_NEAR(A[3], 2.0L / sqrtl(5.0L), kFewUlps);
  EXPECT_LD_NEAR(A[2], 2.2L, kFewUlps);
  EXPECT_LD_NEAR(A[4], -1.0L, kFewUlps);
  EXPECT_LD_NEAR(BD[1], 5.0L, kFewUlps);
  EXPECT_LD_NEAR(BD[2], 0.4L, kFewUlps);
  EXPECT_LD_NEAR(BE[1], 2.2L, kFewUlps);

  RealVector U = FromList({1.0L, 0.0L});
  RHSREF(U, A, UR, 2, 2, W);
  EXPECT_EQ(U[1], 1.0L);
  EXPECT_EQ(U[2], 0.0L);
  EXPECT_LD_NEAR(UR[1], 0.6L, kFewUlps);
  EXPECT_LD_NEAR(UR[2], -0.8L, kFewUlps);

  TRIFRM(BD, BE, TL, TU, TD, 2, 2);
  EXPECT_LD_NEAR(TD[1], 25.0L, 25 * kFewUlps);
  EXPECT_LD_NEAR(TD[2], 5.0L, 25 * kFewUlps);
  EXPECT_LD_NEAR(TU[1], 11.0L, 25 * kFewUlps);
  EXPECT_EQ(TU[2], 0.0L);
  EXPECT_EQ(TL[1], 0.0L);
  EXPECT_EQ(TL[2], TU[1]);
  BTMULT(F, UR, BD, BE, 2, 2);
  EXPECT_LD_NEAR(F[1], 3.0L, 10 * kFewUlps);
  EXPECT_LD_NEAR(F[2], 1.0L, 10 * kFewUlps);

  // The sweep itself on the exact system.
  RealVector tl = FromList({0.0L, 11.0L}), tu = FromList({11.0L, 0.0L});
  RealVector w = FromList({26.0L, 6.0L}), f = FromList({3.0L, 1.0L});
  SWEEP(tl, tu, w, f, SWA, SWB, X, 2);
  EXPECT_LD_NEAR(SWA[2], -11.0L / 26.0L, kFewUlps);
  EXPECT_LD_NEAR(SWB[2], 3.0L / 26.0L, kFewUlps);
  EXPECT_LD_NEAR(X[1], 0.2L, kFewUlps);
  EXPECT_LD_NEAR(X[2], -0.2L, kFewUlps);
  EXPECT_EQ(FpMessage(fetestexcept(FE_ALL_EXCEPT)), "");
}

struct SweepCase {
  std::vector<long double> TL, TU, W, F, SWA, SWB, X;
};

class SweepTest : public ::testing::TestWithParam<SweepCase> {};

TEST_P(SweepTest, SolvesTheWorkedSystems) {
  const SweepCase& c = GetParam();
  const int N = static_cast<int>(c.W.size());
  RealVector TL(N), TU(N), W(N), F(N), SWA(N), SWB(N), X(N);
  for (int i = 1; i <= N; ++i) {
    TL[i] = c.TL[i - 1];
    TU[i] = c.TU[i - 1];
    W[i] = c.W[i - 1];
    F[i] = c.F[i - 1];
  }
  SWEEP(TL, TU, W, F, SWA, SWB, X, N);
  for (int i = 1; i <= N; ++i) {
    EXPECT_LD_NEAR(SWA[i], c.SWA[i - 1], kFewUlps) << i;
    EXPECT_LD_NEAR(SWB[i], c.SWB[i - 1], kFewUlps) << i;
    EXPECT_LD_NEAR(X[i], c.X[i - 1], kFewUlps) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Systems, SweepTest,
                         ::testing::Values(SweepCase{{0, 1, 1},
                                                     {1, 1, 0},
                                                     {4, 4, 4},
                                                     {5, 6, 5},
                                                     {0, -0.25L, -4.0L / 15.0L},
                                                     {0, 1.25L, 19.0L / 15.0L},
                                                     {1, 1, 1}},
                                           SweepCase{{0}, {0}, {4}, {3}, {0}, {0}, {0.75L}},
                                           SweepCase{{0, 11},
                                                     {11, 0},
                                                     {26, 6},
                                                     {3, 1},
                                                     {0, -11.0L / 26.0L},
                                                     {0, 3.0L / 26.0L},
                                                     {0.2L, -0.2L}}));

// Q^T A V = B, with the reflections that BIDRED leaves in A applied to the
// original matrix: H_N ... H_1 from the left, then G_1 ... G_{N-2} from the
// right. Returns max |(Q^T A V)(i,j) - B(i,j)| over the whole M x N matrix.
long double ReductionDefect(const std::vector<long double>& A0, RealView R, RealView BD,
                            RealView BE, int N, int M) {
  auto el = [N](std::vector<long double>& a, int i, int j) -> long double& {
    return a[static_cast<std::size_t>(i - 1) * N + (j - 1)];
  };
  auto ref = [N, R](int i, int j) { return R[static_cast<std::int64_t>(i - 1) * N + j]; };
  std::vector<long double> a = A0;
  for (int k = 1; k <= N; ++k) {
    for (int j = 1; j <= N; ++j) {
      long double s = 0;
      for (int i = k; i <= M; ++i) s += ref(i, k) * el(a, i, j);
      for (int i = k; i <= M; ++i) el(a, i, j) -= 2 * s * ref(i, k);
    }
  }
  for (int k = 1; k <= N - 2; ++k) {
    for (int i = 1; i <= M; ++i) {
      long double s = 0;
      for (int j = k + 1; j <= N; ++j) s += el(a, i, j) * ref(k, j);
      for (int j = k + 1; j <= N; ++j) el(a, i, j) -= 2 * s * ref(k, j);
    }
  }
  long double defect = 0;
  for (int i = 1; i <= M; ++i) {
    for (int j = 1; j <= N; ++j) {
      long double b = 0;
      if (i == j) b = BD[i];
      if (j == i + 1) b = BE[i];
      defect = std::max(defect, fabsl(el(a, i, j) - b));
    }
  }
  return defect;
}

TEST(BidiagTest, FourByThreeKeepsTheSignOfTheLastSuperDiagonal) {
  FpClear();
  const std::vector<long double> A0 = {2, 1, 0, 1, 3, 1, 0, 1, 4, 1, 0, 1};
  RealVector A(12), BD(3), BE(3), W(4);
  for (int k = 1; k <= 12; ++k) A[k] = A0[k - 1];
  BIDRED(A, BD, BE, W, 3, 4);
  EXPECT_LD_NEAR(BD[1], sqrtl(6.0L), kFewUlps);
  EXPECT_LD_NEAR(BD[2], 3.4582901L, 1e-7L);
  EXPECT_LD_NEAR(BD[3], 2.7432149L, 1e-7L);
  EXPECT_LD_NEAR(BE[1], 2.1984843L, 1e-7L);
  EXPECT_LD_NEAR(BE[2], -2.1637163L, 1e-7L);
  EXPECT_LT(ReductionDefect(A0, A, BD, BE, 3, 4), kFewUlps * 8);
}

// A column part (x1, 0, ..., 0): zero and positive x1 give the identity;
// negative x1 stores -1 at row k and makes RHSREF flip UR[k].
struct ColumnCase {
  long double x1;
  long double stored;  // A(1,1) after the reduction
  long double ur1;     // UR[1] for U = (1, 2, 3)
};

class SpecialColumnTest : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(SpecialColumnTest, GivesIdentityOrSignFlip) {
  const ColumnCase& c = GetParam();
  RealVector A = FromList({c.x1, 1.0L, 0.0L, 2.0L, 0.0L, 5.0L});  // 3 x 2
  RealVector BD(2), BE(2), W(3), UR(3);
  BIDRED(A, BD, BE, W, 2, 3);
  EXPECT_EQ(BD[1], fabsl(c.x1));
  EXPECT_EQ(A[1], c.stored);
  EXPECT_EQ(A[3], 0.0L);
  EXPECT_EQ(A[5], 0.0L);
  RealVector U = FromList({1.0L, 2.0L, 3.0L});
  RHSREF(U, A, UR, 2, 3, W);
  EXPECT_EQ(UR[1], c.ur1);
}

INSTANTIATE_TEST_SUITE_P(Columns, SpecialColumnTest,
                         ::testing::Values(ColumnCase{0.0L, 0.0L, 1.0L},
                                           ColumnCase{2.0L, 0.0L, 1.0L},
                                           ColumnCase{-2.0L, -1.0L, -1.0L}));

// On random matrices of several shapes the reflections reproduce B.
TEST(BidiagTest, ReflectionsReproduceTheBidiagonalOnRandomShapes) {
  FpClear();
  std::mt19937_64 gen(20240601);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  const int shapes[][2] = {{2, 2}, {5, 3}, {13, 13}, {40, 17}, {23, 22}};
  for (const auto& s : shapes) {
    const int M = s[0], N = s[1];
    std::vector<long double> A0(static_cast<std::size_t>(M) * N);
    RealVector A(static_cast<std::int64_t>(M) * N), BD(N), BE(N), W(M);
    long double norm = 0;
    for (std::size_t k = 0; k < A0.size(); ++k) {
      A[static_cast<std::int64_t>(k) + 1] = A0[k] = static_cast<long double>(dist(gen));
      norm += A0[k] * A0[k];
    }
    BIDRED(A, BD, BE, W, N, M);
    // Householder reductions are backward stable: the defect is a modest
    // multiple of eps * ||A||_F, growing with the number of reflections.
    EXPECT_LT(ReductionDefect(A0, A, BD, BE, N, M), 10.0L * (M + N) * LDBL_EPSILON * sqrtl(norm))
        << M << "x" << N;
    for (int k = 1; k <= N; ++k) EXPECT_GE(BD[k], 0.0L);
    for (int k = 1; k <= N - 2; ++k) EXPECT_GE(BE[k], 0.0L);
  }
  EXPECT_EQ(FpMessage(fetestexcept(FE_ALL_EXCEPT)), "");
}

// A fault inside the split loops abandons the reduction at the step that
// raised it, with the message and the state of one thread: the last column,
// of huge values, overflows the sums of the left reflection of step 1, which
// the threads form column by column.
TEST(BidiagTest, FaultInALoopPartThrowsAtTheSameStepForAnyThreadCount) {
  const int N = 40, M = 300;
  const std::int64_t mn = static_cast<std::int64_t>(M) * N;
  std::mt19937_64 gen(99);
  std::uniform_real_distribution<double> dist(0.5, 1.0);
  RealVector A0(mn);
  for (int i = 1; i <= M; ++i)
    for (int j = 1; j <= N; ++j)
      A0[static_cast<std::int64_t>(i - 1) * N + j] =
          j == N ? 1e4931L * static_cast<long double>(dist(gen)) : static_cast<long double>(dist(gen));
  SetMinPartWork(1);
  std::vector<std::vector<long double>> states;
  for (int threads : {1, 2}) {
    SCOPED_TRACE(std::to_string(threads) + " thread(s)");
    SetThreadCount(threads);
    RealVector A(mn), BD(N), BE(N), W(M);
    for (std::int64_t k = 1; k <= mn; ++k) A[k] = A0[k];
    for (int k = 1; k <= N; ++k) BD[k] = BE[k] = -1.0L;
    FpClear();
    try {
      BIDRED(A, BD, BE, W, N, M);
      ADD_FAILURE() << "no fault";
    } catch (const FpFault& e) {
      EXPECT_STREQ(e.what(), kOverflowMessage);
    }
    EXPECT_NE(BD[1], -1.0L);  // step 1 ran
    EXPECT_EQ(BD[2], -1.0L);  // step 2 did not
    std::vector<long double> state;
    for (std::int64_t k = 1; k <= mn; ++k) state.push_back(A[k]);
    state.push_back(BD[1]);
    state.push_back(BE[1]);
    states.push_back(state);
  }
  SetThreadCount(0);
  SetMinPartWork(0);
  ASSERT_EQ(states.size(), 2u);
  int differ = 0;
  for (std::size_t k = 0; k < states[0].size(); ++k)
    differ += std::memcmp(&states[0][k], &states[1][k], 10) != 0 ? 1 : 0;
  EXPECT_EQ(differ, 0) << "the matrix at the abandon differs between 1 and 2 threads";
}

}  // namespace
}  // namespace solva
