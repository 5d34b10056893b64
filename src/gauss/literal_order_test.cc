// SOLVA - regularized solution of Fredholm integral equations of the first kind.
// The blocked, threaded elimination of LUDEC against the step-by-step,
// column-by-column order of the method: factors, pivots, estimate and faults
// must agree bit for bit, with one thread and with two.
#include "gauss/literal_order.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "gauss/gauss.h"
#include "gtest/gtest.h"
#include "parallel/parallel.h"
#include "problem/fpfault.h"

namespace solva {
namespace {

constexpr int kThreadCounts[] = {1, 2};

bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

// A matrix of the case: random values with all 64 significand bits in use,
// with the case's features.
struct LudecCase {
  const char* name;
  int n;
  bool zero_column;     // columns 5 (+0) and 40 (-0) all zero: their steps are skipped, their
                        // pivot elements are 0 and the -0 must not become +0
  bool tiny_rows;       // every third row scaled by 2^-1100: multipliers too small for pairs
  long double scale;    // all values times this
};

GaussMatrix MakeMatrix(const LudecCase& c) {
  std::mt19937_64 gen(static_cast<std::uint64_t>(c.n) * 7919 + (c.zero_column ? 1 : 0) +
                      (c.tiny_rows ? 2 : 0));
  std::uniform_int_distribution<std::int64_t> bits(-(std::int64_t{1} << 62), std::int64_t{1} << 62);
  GaussMatrix A(c.n);
  for (int i = 1; i <= c.n; ++i) {
    for (int j = 1; j <= c.n; ++j) {
      long double x = static_cast<long double>(bits(gen)) / 4611686018427387904.0L;
      if (c.zero_column && j == 5) x = 0.0L;
      if (c.zero_column && j == 40) x = -0.0L;
      if (c.tiny_rows && i % 3 == 0) x = x * 0x1p-1100L;
      A[i][j] = x * c.scale;
    }
  }
  return A;
}

GaussMatrix Copy(const GaussMatrix& A) {
  GaussMatrix B(A.size());
  for (int i = 1; i <= A.size(); ++i)
    for (int j = 1; j <= A.size(); ++j) B[i][j] = A[i][j];
  return B;
}

class LudecLiteralTest : public ::testing::TestWithParam<LudecCase> {
 protected:
  void SetUp() override { SetMinPartWork(1); }
  void TearDown() override {
    SetThreadCount(0);
    SetMinPartWork(0);
  }
};

// Sizes below, at and beyond the panel width and its multiples (odd and
// even orders); a skipped step with zero pivot elements; multipliers that do
// not split into pairs of doubles; values so large that the elimination runs
// step by step with its checks.
const LudecCase kCases[] = {
    {"n5", 5, false, false, 1.0L},
    {"n63", 63, false, false, 1.0L},
    {"n64", 64, false, false, 1.0L},
    {"n65", 65, false, false, 1.0L},
    {"n97", 97, false, false, 1.0L},
    {"n130_zero_column", 130, true, false, 1.0L},
    {"n101_tiny_rows", 101, false, true, 1.0L},
    {"n70_huge", 70, false, false, 0x1p16300L},
};

TEST_P(LudecLiteralTest, BlockedEliminationIsBitIdentical) {
  const LudecCase& c = GetParam();
  const int n = c.n;
  const GaussMatrix A0 = MakeMatrix(c);

  GaussMatrix L = Copy(A0);
  PivotVector PL(n);
  RealVector WL(n);
  FpClear();
  const long double cond_literal = literal::LUDEC(n, L, PL, WL);

  for (int threads : kThreadCounts) {
    SCOPED_TRACE(std::to_string(threads) + " thread(s)");
    SetThreadCount(threads);
    GaussMatrix A = Copy(A0);
    PivotVector P(n);
    RealVector W(n);
    FpClear();
    const long double cond = LUDEC(n, A, P, W);
    EXPECT_TRUE(SameBits(cond, cond_literal)) << cond << " against " << cond_literal;
    for (int k = 1; k <= n; ++k) EXPECT_EQ(P[k], PL[k]) << "pivot " << k;
    int differ = 0;
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) differ += SameBits(A[i][j], L[i][j]) ? 0 : 1;
    EXPECT_EQ(differ, 0) << "elements of the factors differ";
    for (int i = 1; i <= n; ++i) EXPECT_TRUE(SameBits(W[i], WL[i])) << "W " << i;
    EXPECT_EQ(FpMessage(fetestexcept(FE_ALL_EXCEPT)), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Matrices, LudecLiteralTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LudecCase>& info) {
                           return std::string(info.param.name);
                         });

// Wilkinson's matrix (1 on the diagonal and in the last column, -1 below the
// diagonal) doubles the last column at every step. Scaled so that its column
// sums stay finite, the elimination overflows in the last column at a step
// in the middle, on rows that a worker updates: the fault must be the one
// the literal order raises, with the same pivots written before it.
TEST(LudecFaultTest, GrowthOverflowFaultsAsInTheLiteralOrder) {
  const int n = 80;
  const long double scale = std::ldexp(LDBL_MAX, -(n - 40));
  auto wilkinson = [&] {
    GaussMatrix A(n);
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j)
        A[i][j] = scale * (j == n || i == j ? 1.0L : (i > j ? -1.0L : 0.0L));
    return A;
  };
  std::string literal_message;
  PivotVector PL(n);
  {
    GaussMatrix A = wilkinson();
    RealVector W(n);
    FpClear();
    try {
      literal::LUDEC(n, A, PL, W);
    } catch (const FpFault& e) {
      literal_message = e.what();
    }
  }
  ASSERT_EQ(literal_message, kOverflowMessage);
  SetMinPartWork(1);
  for (int threads : kThreadCounts) {
    SCOPED_TRACE(std::to_string(threads) + " thread(s)");
    SetThreadCount(threads);
    GaussMatrix A = wilkinson();
    PivotVector P(n);
    RealVector W(n);
    FpClear();
    try {
      LUDEC(n, A, P, W);
      ADD_FAILURE() << "no fault";
    } catch (const FpFault& e) {
      EXPECT_STREQ(e.what(), kOverflowMessage);
    }
    for (int k = 1; k <= n - 1; ++k) EXPECT_EQ(P[k], PL[k]) << k;
  }
  SetThreadCount(0);
  SetMinPartWork(0);
}

}  // namespace
}  // namespace solva
