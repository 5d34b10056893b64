// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "study/noise.h"

#include <Eigen/SVD>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "gtest/gtest.h"
#include "problem/fpfault.h"
#include "problem/kernels.h"
#include "solver/stabilizer.h"
#include "testing/ld_assert.h"

namespace solva {
namespace {

using test::Ld;
using test::UlpDistance;

constexpr long double kEps = 0x1p-64L;  // half a unit in the last place of 1

// Whether x[1..n] and y[1..n] hold the same extended values to the bit (the
// ten bytes of each value; the padding is not compared).
bool SameBits(RealView x, RealView y, std::int64_t n) {
  for (std::int64_t i = 1; i <= n; ++i) {
    if (std::memcmp(&x[i], &y[i], 10) != 0) return false;
  }
  return true;
}

// Our logarithm against the C library's (itself within one unit in the last
// place), over the whole range the polar method feeds it and beyond.
TEST(NoiseLogTest, AgreesWithTheLibraryLogarithmWithinTwoUnitsInTheLastPlace) {
  const long double fixed[] = {0x1p-126L, 1e-30L, 1e-5L,  0.1L,        0.5L,
                               0.70710678118654752440L, 0.7071067811865475245L,
                               0.999999999L, 1.0L, 1.0000001L, 1.5L,
                               2.0L, 3.0L, 1e10L, 1e300L};
  for (const long double x : fixed) {
    EXPECT_LE(UlpDistance(NoiseLog(x), logl(x)), 2u) << "x = " << Ld(x);
  }
  std::mt19937_64 engine(99);
  for (int k = 0; k < 20000; ++k) {
    const long double x = static_cast<long double>(engine()) * 0x1p-64L;
    if (x == 0.0L) continue;
    ASSERT_LE(UlpDistance(NoiseLog(x), logl(x)), 2u) << "x = " << Ld(x);
  }
  EXPECT_EQ(NoiseLog(1.0L), 0.0L);
}

// The first values for seed 1, pinned to the bit: a different engine or a
// changed transform shows here on any machine and with any C++ library.
TEST(NormalStreamTest, FirstValuesOfSeedOneArePinned) {
  std::mt19937_64 engine(1);
  EXPECT_EQ(engine(), 2469588189546311528ULL);

  NormalStream rhs(1);
  const long double expected[] = {-0xa.161d95b910b4e51p-8L, -0xc.60ed00a6ed05ce8p-5L,
                                  -0xf.eec2f29ad23abcp-6L,  0xa.fd3ac8c65189883p-4L,
                                  -0xd.fd560b8cb4babe6p-8L, -0xc.b8eb44844feede1p-4L};
  for (const long double e : expected) {
    const long double v = rhs.Next();
    EXPECT_EQ(std::memcmp(&v, &e, 10), 0) << Ld(v) << " instead of " << Ld(e);
  }

  // The operator's stream starts elsewhere.
  NormalStream op(OperatorNoiseSeed(1));
  EXPECT_EQ(op.Next(), 0x9.a77ec2443411bc7p-4L);
  EXPECT_EQ(op.Next(), -0xa.3e4d4a12be9b758p-4L);
}

TEST(NormalStreamTest, HasTheMomentsOfAStandardNormal) {
  // Mean 0, variance 1 and fourth moment 3, each within four standard errors
  // of its estimate from n values (1/sqrt(n), sqrt(2/n), sqrt(96/n)).
  constexpr int n = 200000;
  NormalStream stream(12345);
  long double m1 = 0.0L, m2 = 0.0L, m4 = 0.0L;
  for (int k = 0; k < n; ++k) {
    const long double v = stream.Next();
    m1 += v;
    m2 += v * v;
    m4 += v * v * v * v;
  }
  EXPECT_LT(fabsl(m1 / n), 4.0L / sqrtl(n));
  EXPECT_LT(fabsl(m2 / n - 1.0L), 4.0L * sqrtl(2.0L / n));
  EXPECT_LT(fabsl(m4 / n - 3.0L), 4.0L * sqrtl(96.0L / n));
}

struct RhsCase {
  const char* name;
  int M;
  long double DL, HX;
};

class RightHandSideNoiseTest : public ::testing::TestWithParam<RhsCase> {};

// With U0 = 0 the output is the drawn e itself: HX * sum e_i^2 must be DL to
// the rounding of M squares and sums and of the scale factor, (2M + 8) half
// units in the last place. With the model's U0 the realized disturbance
// U - U0 differs from e only by the rounding of U, at most half a unit of
// max|U| in each element.
TEST_P(RightHandSideNoiseTest, NormEqualsTheLevel) {
  const RhsCase& p = GetParam();
  RealVector zero(p.M), U(p.M);
  for (int i = 1; i <= p.M; ++i) zero[i] = 0.0L;
  NoiseReport report;
  FpClear();
  RightHandSideNoise(3, p.DL, p.HX, p.M, zero, U, report);
  long double s = 0.0L;
  for (int i = 1; i <= p.M; ++i) s += U[i] * U[i];
  EXPECT_LD_NEAR(p.HX * s, p.DL, (2.0L * p.M + 8.0L) * kEps * p.DL);
  EXPECT_LD_NEAR(report.rhsNorm, sqrtl(p.DL), (p.M + 4.0L) * kEps * sqrtl(p.DL));
  EXPECT_TRUE(report.rhs);
  EXPECT_FALSE(report.op);
  EXPECT_EQ(report.seed, 3u);

  RealVector U0(p.M);
  long double umax = 0.0L;
  for (int i = 1; i <= p.M; ++i) U0[i] = 1.0L + sinl(i);
  RightHandSideNoise(3, p.DL, p.HX, p.M, U0, U, report);
  for (int i = 1; i <= p.M; ++i) umax = fmaxl(umax, fabsl(U[i]));
  const long double rounding = sqrtl(p.HX * p.M) * kEps * umax;
  EXPECT_LD_NEAR(report.rhsRealized, sqrtl(p.DL), rounding + (p.M + 4.0L) * kEps * sqrtl(p.DL));
}

INSTANTIATE_TEST_SUITE_P(Levels, RightHandSideNoiseTest,
                         ::testing::Values(RhsCase{"Default", 30, 1e-8L, 4.0L / 29.0L},
                                           RhsCase{"OnePoint", 1, 1e-8L, 0.5L},
                                           RhsCase{"Large", 2000, 2.5e-3L, 4.0L / 1999.0L},
                                           RhsCase{"Tiny", 200, 1e-30L, 1e-3L}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RightHandSideNoiseTest, SameSeedGivesTheSameBitsAnotherSeedOthers) {
  constexpr int M = 50;
  RealVector U0(M), U1(M), U2(M), U3(M);
  for (int i = 1; i <= M; ++i) U0[i] = cosl(i);
  NoiseReport r1, r2, r3;
  FpClear();
  RightHandSideNoise(7, 1e-6L, 0.1L, M, U0, U1, r1);
  RightHandSideNoise(7, 1e-6L, 0.1L, M, U0, U2, r2);
  RightHandSideNoise(8, 1e-6L, 0.1L, M, U0, U3, r3);
  EXPECT_TRUE(SameBits(U1, U2, M));
  EXPECT_EQ(r1.rhsRealized, r2.rhsRealized);
  int same = 0;
  for (int i = 1; i <= M; ++i) same += U1[i] == U3[i];
  EXPECT_EQ(same, 0);
}

TEST(RightHandSideNoiseTest, ZeroLevelLeavesTheRightHandSide) {
  constexpr int M = 5;
  RealVector U0(M), U(M);
  for (int i = 1; i <= M; ++i) U0[i] = i;
  NoiseReport report;
  FpClear();
  RightHandSideNoise(1, 0.0L, 1.0L, M, U0, U, report);
  for (int i = 1; i <= M; ++i) EXPECT_EQ(U[i], U0[i]);
  EXPECT_EQ(report.rhsRealized, 0.0L);
}

TEST(RightHandSideNoiseTest, NegativeLevelIsAFaultAndWritesNothing) {
  constexpr int M = 4;
  constexpr long double kSentinel = -99.0L;
  RealVector U0(M), U(M);
  for (int i = 1; i <= M; ++i) {
    U0[i] = 1.0L;
    U[i] = kSentinel;
  }
  NoiseReport report;
  FpClear();
  try {
    RightHandSideNoise(1, -1e-8L, 1.0L, M, U0, U, report);
    FAIL() << "no fault";
  } catch (const FpFault& e) {
    EXPECT_STREQ(e.what(), kInvalidOpMessage);
  }
  for (int i = 1; i <= M; ++i) EXPECT_EQ(U[i], kSentinel);
  EXPECT_FALSE(report.rhs);
}

struct OperatorCase {
  const char* name;
  int N, M;
  long double H;
};

class OperatorNoiseTest : public ::testing::TestWithParam<OperatorCase> {};

// ||E|| from W2^1 to L2, recomputed without the power iteration: E S^-1 by
// OPTRAN, its largest singular value by Eigen's one-sided Jacobi SVD in
// extended precision. The power iteration stops when its quotient rises by
// 2^-56 of itself, so the two agree to a few parts in 10^17; 1e-15 leaves room
// for the rounding of the SVD.
constexpr long double kOperatorNormTolerance = 1e-15L;

TEST_P(OperatorNoiseTest, NormEqualsTheLevel) {
  const OperatorCase& p = GetParam();
  const long double HS = 1.0L / (p.N - 1.0L), HX = 4.0L / (p.M - 1.0L);
  const std::int64_t mn = static_cast<std::int64_t>(p.M) * p.N;
  RealVector A(mn), E(mn);
  OPMATR(A, 0.0L, 1.0L, -2.0L, 2.0L, p.N, p.M);
  for (std::int64_t k = 1; k <= mn; ++k) E[k] = A[k];
  NoiseReport report;
  FpClear();
  OperatorNoise(5, p.H, HS, HX, p.N, p.M, E, report);
  for (std::int64_t k = 1; k <= mn; ++k) E[k] = E[k] - A[k];
  EXPECT_TRUE(report.op);
  EXPECT_FALSE(report.rhs);
  EXPECT_GT(report.opIterations, 1);
  EXPECT_LT(report.opIterations, 1000);
  EXPECT_LD_NEAR(report.opNorm, sqrtl(p.H), kOperatorNormTolerance * sqrtl(p.H));

  // The realized E = A_h - A, independently.
  RealVector CD(p.N), CE(p.N), SD(p.N), SE(p.N);
  STBMAT(CD, CE, p.N, 1.0L / (HS * HS));
  STBFAC(CD, CE, SD, SE, p.N);
  RealVector ES(mn);
  for (std::int64_t k = 1; k <= mn; ++k) ES[k] = E[k];
  OPTRAN(SD, SE, ES, p.N, p.M);
  Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic> dense(p.M, p.N);
  long double sq = 0.0L;
  for (int j = 1; j <= p.M; ++j) {
    for (int i = 1; i <= p.N; ++i) {
      dense(j - 1, i - 1) = ES[(j - 1) * static_cast<std::int64_t>(p.N) + i];
      const long double e = E[(j - 1) * static_cast<std::int64_t>(p.N) + i];
      sq += e * e;
    }
  }
  Eigen::JacobiSVD<Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>> svd(dense);
  const long double norm = sqrtl(HX / HS) * svd.singularValues()(0);
  EXPECT_LD_NEAR(norm, sqrtl(p.H), kOperatorNormTolerance * sqrtl(p.H));

  // The Frobenius-type value bounds the norm and is what it says.
  EXPECT_GE(report.opBound, report.opNorm);
  EXPECT_LD_NEAR(report.opBound, sqrtl(HX / HS * sq), 1e-15L * report.opBound);
}

INSTANTIATE_TEST_SUITE_P(Shapes, OperatorNoiseTest,
                         ::testing::Values(OperatorCase{"Square", 30, 30, 1e-10L},
                                           OperatorCase{"Tall", 12, 40, 1e-4L},
                                           OperatorCase{"TwoColumns", 2, 3, 1e-10L},
                                           OperatorCase{"Wide", 40, 12, 2.0L}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OperatorNoiseTest, SameSeedGivesTheSameBits) {
  constexpr int N = 10, M = 14;
  RealVector A1(N * M), A2(N * M);
  for (int k = 1; k <= N * M; ++k) A1[k] = A2[k] = 1.0L / k;
  NoiseReport r1, r2;
  FpClear();
  OperatorNoise(11, 1e-6L, 0.1L, 0.2L, N, M, A1, r1);
  OperatorNoise(11, 1e-6L, 0.1L, 0.2L, N, M, A2, r2);
  EXPECT_TRUE(SameBits(A1, A2, N * M));
  EXPECT_EQ(r1.opNorm, r2.opNorm);
  EXPECT_EQ(r1.opIterations, r2.opIterations);
}

TEST(OperatorNoiseTest, NegativeLevelIsAFaultAndWritesNothing) {
  constexpr int N = 3, M = 3;
  RealVector A(N * M);
  for (int k = 1; k <= N * M; ++k) A[k] = k;
  NoiseReport report;
  FpClear();
  try {
    OperatorNoise(1, -1e-10L, 0.5L, 2.0L, N, M, A, report);
    FAIL() << "no fault";
  } catch (const FpFault& e) {
    EXPECT_STREQ(e.what(), kInvalidOpMessage);
  }
  for (int k = 1; k <= N * M; ++k) EXPECT_EQ(A[k], k);
  EXPECT_FALSE(report.op);
}

}  // namespace
}  // namespace solva
