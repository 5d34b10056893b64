// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "solver/stabilizer.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

#include "gtest/gtest.h"
#include "problem/fpfault.h"
#include "problem/realvec.h"
#include "testing/ld_assert.h"

namespace solva {
namespace {

// A few roundings per element: every value below comes from at most three
// rounded operations on numbers of order one.
constexpr long double kFewUlps = 8 * LDBL_EPSILON;

TEST(StabilizerTest, ThreePointsWithUnitWeightFactorAsWorkedOut) {
  RealVector CD(3), CE(3), SD(3), SE(3);
  STBMAT(CD, CE, 3, 1.0L);
  EXPECT_EQ(CD[1], 2.0L);
  EXPECT_EQ(CD[2], 3.0L);
  EXPECT_EQ(CD[3], 2.0L);
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(CE[j], -1.0L);

  STBFAC(CD, CE, SD, SE, 3);
  const long double sd[3] = {sqrtl(2.0L), sqrtl(2.5L), sqrtl(1.6L)};
  for (int j = 1; j <= 3; ++j) {
    EXPECT_LD_NEAR(SD[j], sd[j - 1], kFewUlps * sd[j - 1]) << j;
    EXPECT_LD_NEAR(SE[j], -1.0L / sd[j - 1], kFewUlps) << j;
  }

  // A row (1, 1, 1) becomes (1/sqrt 2, 1.5/sqrt 2.5, sqrt 1.6).
  RealVector A(3);
  for (int j = 1; j <= 3; ++j) A[j] = 1.0L;
  OPTRAN(SD, SE, A, 3, 1);
  EXPECT_LD_NEAR(A[1], 1.0L / sqrtl(2.0L), kFewUlps);
  EXPECT_LD_NEAR(A[2], 1.5L / sqrtl(2.5L), kFewUlps);
  EXPECT_LD_NEAR(A[3], sqrtl(1.6L), kFewUlps);

  // S z = (1, 1, 1), solved in place, then multiplied back.
  RealVector Z(3);
  for (int j = 1; j <= 3; ++j) Z[j] = 1.0L;
  STBSOL(Z, SD, SE, Z, 3);
  EXPECT_LD_NEAR(Z[1], (1.0L + (1.5L / sqrtl(2.5L)) / sqrtl(2.0L)) / sqrtl(2.0L),
                 kFewUlps);  // 1.1814484
  EXPECT_LD_NEAR(Z[2], 1.5L / sqrtl(2.5L), kFewUlps);
  EXPECT_LD_NEAR(Z[3], 1.0L / sqrtl(1.6L), kFewUlps);
  for (int j = 1; j <= 3; ++j) {
    const long double sz = SD[j] * Z[j] + (j < 3 ? SE[j] * Z[j + 1] : 0.0L);
    EXPECT_LD_NEAR(sz, 1.0L, kFewUlps) << j;
  }
}

TEST(StabilizerTest, TwoPointsTouchOnlyTheirTwoColumns) {
  RealVector CD(2), CE(2), SD(2), SE(2);
  const long double X = 841.0L;
  STBMAT(CD, CE, 2, X);
  EXPECT_EQ(CD[1], X + 1.0L);
  EXPECT_EQ(CD[2], X + 1.0L);
  EXPECT_EQ(CE[1], -X);
  EXPECT_EQ(CE[2], -X);
  STBFAC(CD, CE, SD, SE, 2);

  // Three rows of two, followed by a guard element.
  RealVector A(7);
  for (int k = 1; k <= 7; ++k) A[k] = static_cast<long double>(k);
  OPTRAN(SD, SE, A, 2, 3);
  EXPECT_EQ(A[7], 7.0L);
}

// For any size and weight, S^T S gives C back, SD >= 1, and each row of
// OPTRAN's result times S gives the row it came from.
struct FactorCase {
  int N;
  long double X;
};

class StabilizerFactorTest : public ::testing::TestWithParam<FactorCase> {};

TEST_P(StabilizerFactorTest, FactorReproducesStabilizerAndRoundTripsRows) {
  FpClear();
  const int N = GetParam().N;
  const long double X = GetParam().X;
  RealVector CD(N), CE(N), SD(N), SE(N);
  STBMAT(CD, CE, N, X);
  STBFAC(CD, CE, SD, SE, N);
  for (int j = 1; j <= N; ++j) {
    EXPECT_GE(SD[j], 1.0L) << j;
    const long double above = j > 1 ? SE[j - 1] * SE[j - 1] : 0.0L;
    EXPECT_LD_NEAR(SD[j] * SD[j] + above, CD[j], kFewUlps * CD[j]) << j;
    if (j < N) {
      EXPECT_LD_NEAR(SD[j] * SE[j], CE[j], kFewUlps * CD[j]) << j;
    }
  }

  const int M = 5;
  RealVector A(static_cast<std::int64_t>(M) * N), A0(static_cast<std::int64_t>(M) * N);
  for (std::int64_t k = 1; k <= static_cast<std::int64_t>(M) * N; ++k) {
    A0[k] = A[k] = std::sin(static_cast<long double>(k) * 0.7L);
  }
  OPTRAN(SD, SE, A, N, M);
  // Row error of a forward substitution: a few roundings times the size of
  // the terms |A~(i,j)*SD[j]| + |A~(i,j-1)*SE[j-1]|.
  for (int i = 1; i <= M; ++i) {
    for (int j = 1; j <= N; ++j) {
      const std::int64_t e = static_cast<std::int64_t>(i - 1) * N + j;
      long double back = A[e] * SD[j];
      long double size = fabsl(back);
      if (j > 1) {
        back = back + A[e - 1] * SE[j - 1];
        size = size + fabsl(A[e - 1] * SE[j - 1]);
      }
      EXPECT_LD_NEAR(back, A0[e], kFewUlps * (size + 1.0L)) << i << "," << j;
    }
  }
  EXPECT_EQ(FpMessage(fetestexcept(FE_ALL_EXCEPT)), "");
}

INSTANTIATE_TEST_SUITE_P(Sizes, StabilizerFactorTest,
                         ::testing::Values(FactorCase{1, 4.0L}, FactorCase{2, 0.0L},
                                           FactorCase{3, 1.0L}, FactorCase{30, 841.0L},
                                           FactorCase{17, 0.25L}, FactorCase{200, 39601.0L}));

}  // namespace
}  // namespace solva
