// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "gauss/gauss.h"

#include <stdlib.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <random>
#include <vector>

#include "gtest/gtest.h"
#include "problem/fpfault.h"

namespace solva {
namespace {

GaussMatrix MatrixOf(const std::vector<std::vector<long double>>& rows) {
  const int n = static_cast<int>(rows.size());
  GaussMatrix A(n);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) A[i][j] = rows[i - 1][j - 1];
  return A;
}

TEST(LUDEC, DiagonalOneTwoFourHasEstimateExactlyOne) {
  GaussMatrix A = MatrixOf({{1, 0, 0}, {0, 2, 0}, {0, 0, 4}});
  PivotVector P(3);
  RealVector W(3);
  FpClear();
  EXPECT_EQ(LUDEC(3, A, P, W), 1.0L);
  EXPECT_EQ(P[1], 1);
  EXPECT_EQ(P[2], 2);
  EXPECT_EQ(P[3], 1);
  EXPECT_FALSE(SingularAtPrecision(1.0L));
  RealVector B(3);
  B[1] = 3;
  B[2] = 5;
  B[3] = 7;
  LUSOLV(3, A, B, P);
  EXPECT_EQ(B[1], 3.0L);
  EXPECT_EQ(B[2], 2.5L);
  EXPECT_EQ(B[3], 1.75L);
}

TEST(LUDEC, OrderOneIsOneOrSingular) {
  FpClear();
  GaussMatrix A = MatrixOf({{2}});
  PivotVector P(1);
  RealVector W(1), B(1);
  EXPECT_EQ(LUDEC(1, A, P, W), 1.0L);
  EXPECT_EQ(P[1], 1);
  B[1] = 6;
  LUSOLV(1, A, B, P);
  EXPECT_EQ(B[1], 3.0L);

  GaussMatrix Z = MatrixOf({{0}});
  EXPECT_EQ(LUDEC(1, Z, P, W), kSingularCond);
  B[1] = 6;
  try {
    LUSOLV(1, Z, B, P);
    FAIL() << "no fault";
  } catch (const FpFault& e) {
    EXPECT_STREQ(e.what(), kDivByZeroMessage);
  }
}

// Among equal magnitudes in the pivot column the uppermost row wins; when
// that is the diagonal row nothing is exchanged and the sign stays.
TEST(LUDEC, PivotTiesGoToTheUppermostRow) {
  struct Case {
    std::vector<std::vector<long double>> rows;
    std::vector<int> pivots;  // P[1..n]
  };
  const Case cases[] = {
      {{{1, 2}, {-1, 3}}, {1, 1}},
      {{{-1, 2}, {1, 3}}, {1, 1}},
      {{{0.5L, 1, 0}, {-1, 0, 1}, {1, 1, 1}}, {2, 2, -1}},
      {{{0, 1, 0}, {1, 0, 0}, {-1, 0, 1}}, {2, 2, -1}},
      {{{1, 0, 0}, {0, 1, 0}, {0, -1, 1}}, {1, 2, 1}},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.rows.size());
    GaussMatrix A = MatrixOf(c.rows);
    PivotVector P(n);
    RealVector W(n);
    FpClear();
    LUDEC(n, A, P, W);
    for (int k = 1; k <= n; ++k) EXPECT_EQ(P[k], c.pivots[k - 1]) << "k=" << k;
  }
}

// Solves built by construction: choose x, form b = A x, solve, and judge the
// scaled residual ||A x - b||_1 / (n ||A||_1 ||x||_1 eps) against a small
// bound, as the LAPACK test programs do. The estimate never exceeds the true
// 1-norm condition number (it is ||A|| ||z|| / ||y|| with A z = y).
TEST(LUDEC, SolvesAndEstimatesBelowTheTrueCondition) {
  constexpr long double kResidualBound = 10.0L;
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int n : {2, 3, 7, 20, 60}) {
    SCOPED_TRACE(n);
    GaussMatrix A(n), F(n);
    RealVector x(n), b(n), W(n);
    for (int i = 1; i <= n; ++i) {
      x[i] = unit(rng);
      for (int j = 1; j <= n; ++j) A[i][j] = F[i][j] = unit(rng) + (i == j ? 0.1L : 0.0L);
    }
    long double anorm = 0.0L, xnorm = 0.0L;
    for (int j = 1; j <= n; ++j) {
      long double col = 0.0L;
      for (int i = 1; i <= n; ++i) col += std::fabs(A[i][j]);
      anorm = std::max(anorm, col);
      xnorm += std::fabs(x[j]);
    }
    for (int i = 1; i <= n; ++i) {
      b[i] = 0.0L;
      for (int j = 1; j <= n; ++j) b[i] += A[i][j] * x[j];
    }
    PivotVector P(n);
    FpClear();
    const long double cond = LUDEC(n, F, P, W);
    RealVector sol(n);
    for (int i = 1; i <= n; ++i) sol[i] = b[i];
    LUSOLV(n, F, sol, P);
    long double rnorm = 0.0L;
    for (int i = 1; i <= n; ++i) {
      long double ri = -b[i];
      for (int j = 1; j <= n; ++j) ri += A[i][j] * sol[j];
      rnorm += std::fabs(ri);
    }
    EXPECT_LT(rnorm / (n * anorm * xnorm * LDBL_EPSILON), kResidualBound);

    // The true condition number from the columns of the inverse.
    long double inorm = 0.0L;
    for (int j = 1; j <= n; ++j) {
      RealVector e(n);
      for (int i = 1; i <= n; ++i) e[i] = i == j ? 1.0L : 0.0L;
      LUSOLV(n, F, e, P);
      long double col = 0.0L;
      for (int i = 1; i <= n; ++i) col += std::fabs(e[i]);
      inorm = std::max(inorm, col);
    }
    EXPECT_GE(cond, 1.0L);
    EXPECT_LE(cond, anorm * inorm * (1.0L + 1e-12L));
  }
}

TEST(SingularAtPrecision, ThresholdOfExtendedPrecision) {
  const struct {
    long double gcond;
    bool singular;
  } cases[] = {
      {1.0L, false},
      {0x1p64L - 1.0L, false},  // below 2^64: never
      {0x1p64L, true},          // last mantissa bit 0: the tie rounds back
      {0x1p64L + 2.0L, false},  // last bit 1: the tie rounds up
      {0x1p64L + 4.0L, true},
      {0x1p65L, true},  // from 2^65 on: always
      {0x1p65L + 4.0L, true},
      {kSingularCond, true},
  };
  for (const auto& c : cases) EXPECT_EQ(SingularAtPrecision(c.gcond), c.singular) << (double)c.gcond;
}

}  // namespace
}  // namespace solva
