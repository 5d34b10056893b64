// SOLVA - regularized solution of Fredholm integral equations of the first kind.
// The blocked matrix walks of the solver against the literal loop order: the
// results must agree bit for bit, because every single sum keeps its order.
#include "solver/literal_order.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "parallel/parallel.h"
#include "problem/fpfault.h"
#include "problem/realvec.h"
#include "solver/bidiag.h"
#include "solver/stabilizer.h"

namespace solva {
namespace {

// The 80-bit value occupies the first 10 bytes of a long double; the padding
// after it is undefined.
constexpr std::size_t kValueBytes = 10;

// Index of the first element of a[1..n] that differs from b[1..n] in its
// value bits, or 0 when all agree.
std::int64_t FirstDifference(RealView a, RealView b, std::int64_t n) {
  for (std::int64_t i = 1; i <= n; ++i) {
    if (std::memcmp(&a[i], &b[i], kValueBytes) != 0) return i;
  }
  return 0;
}

struct Shape {
  int M;
  int N;
};

// Odd shapes: remainders of the four-wide blocks (N mod 4 = 0..3, rows
// M - k mod 4), square and tall, the smallest sizes.
const Shape kShapes[] = {{2, 2},   {3, 2},  {3, 3},   {5, 4},   {7, 5},    {9, 6},   {13, 13},
                         {31, 17}, {50, 3}, {64, 37}, {67, 66}, {101, 99}, {45, 45}, {130, 7}};

// The fast forms run with one thread and with two, every loop split even
// where the work is small, against the literal order.
constexpr int kThreadCounts[] = {1, 2};

class LiteralOrderTest : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    SetMinPartWork(1);
    FpClear();
    M = GetParam().M;
    N = GetParam().N;
    mn = static_cast<std::int64_t>(M) * N;
    std::mt19937_64 gen(static_cast<std::uint64_t>(M) * 1000 + N);
    std::uniform_int_distribution<std::int64_t> bits(-(std::int64_t{1} << 62),
                                                     std::int64_t{1} << 62);
    // Random values with all 64 significand bits in use.
    random = [gen, bits]() mutable {
      return static_cast<long double>(bits(gen)) / 4611686018427387904.0L;
    };
  }

  void TearDown() override {
    SetThreadCount(0);
    SetMinPartWork(0);
  }

  RealVector RandomVector(std::int64_t n) {
    RealVector v(n);
    for (std::int64_t i = 1; i <= n; ++i) v[i] = random();
    return v;
  }

  RealVector Copy(const RealVector& v) {
    RealVector c(v.size());
    for (std::int64_t i = 1; i <= v.size(); ++i) c[i] = v[i];
    return c;
  }

  int M = 0;
  int N = 0;
  std::int64_t mn = 0;
  std::function<long double()> random;
};

TEST_P(LiteralOrderTest, BlockedWalksAreBitIdentical) {
  // OPTRAN with a factor of a random weight.
  RealVector CD(N), CE(N), SD(N), SE(N);
  STBMAT(CD, CE, N, 1.0L + fabsl(random()) * 1000.0L);
  STBFAC(CD, CE, SD, SE, N);
  RealVector A1 = RandomVector(mn);
  if (N >= 3) {
    // A zero column part and a column (x, 0, ..., 0) exercise the identity
    // reflections in both forms.
    for (int i = 1; i <= M; ++i) A1[static_cast<std::int64_t>(i - 1) * N + 2] = 0.0L;
    for (int i = 2; i <= M; ++i) A1[static_cast<std::int64_t>(i - 1) * N + 3] = 0.0L;
  }
  RealVector A2 = Copy(A1);
  literal::OPTRAN(SD, SE, A2, N, M);
  for (int threads : kThreadCounts) {
    SetThreadCount(threads);
    RealVector T = Copy(A1);
    OPTRAN(SD, SE, T, N, M);
    EXPECT_EQ(FirstDifference(T, A2, mn), 0) << "OPTRAN, " << threads << " thread(s)";
  }
  OPTRAN(SD, SE, A1, N, M);

  // BIDRED on the transformed matrix; on a fresh random one; on one so small
  // that the reflection vectors do not split into pairs of doubles (the
  // fallback walks); on one with negative zeros in a column and a row.
  for (int round = 0; round < 4; ++round) {
    RealVector B0 = round == 0 ? Copy(A1) : RandomVector(mn);
    if (round == 2) {
      for (std::int64_t i = 1; i <= mn; ++i) B0[i] = B0[i] * 0x1p-1100L;
    }
    if (round == 3) {
      for (int i = 1; i <= M; ++i) B0[static_cast<std::int64_t>(i - 1) * N + N] = -0.0L;
      for (int j = 1; j <= N; ++j) B0[static_cast<std::int64_t>(M - 1) * N + j] = -0.0L;
    }
    const RealVector U = RandomVector(M);
    const RealVector X0 = RandomVector(N);
    RealVector B2 = Copy(B0);
    RealVector BD2(N), BE2(N), W2(M), UR2(M), Z2(N);
    RealVector X2 = Copy(X0);
    literal::BIDRED(B2, BD2, BE2, W2, N, M);
    literal::RHSREF(U, B2, UR2, N, M, W2);
    literal::BACKTR(X2, SD, SE, B2, N, M, Z2, W2);

    for (int threads : kThreadCounts) {
      SCOPED_TRACE(std::to_string(threads) + " thread(s), round " + std::to_string(round));
      SetThreadCount(threads);
      RealVector B1 = Copy(B0);
      RealVector BD1(N), BE1(N), W1(M);
      BIDRED(B1, BD1, BE1, W1, N, M);
      EXPECT_EQ(FirstDifference(B1, B2, mn), 0) << "BIDRED A";
      EXPECT_EQ(FirstDifference(BD1, BD2, N), 0) << "BIDRED BD";
      EXPECT_EQ(FirstDifference(BE1, BE2, N - 1), 0) << "BIDRED BE";

      // RHSREF and BACKTR on the reflections.
      RealVector UR1(M);
      RHSREF(U, B1, UR1, N, M, W1);
      EXPECT_EQ(FirstDifference(UR1, UR2, M), 0) << "RHSREF";

      RealVector X1 = Copy(X0);
      RealVector Z1(N);
      BACKTR(X1, SD, SE, B1, N, M, Z1, W1);
      EXPECT_EQ(FirstDifference(X1, X2, N), 0) << "BACKTR X";
      EXPECT_EQ(FirstDifference(Z1, Z2, N), 0) << "BACKTR Z";
    }
  }
  EXPECT_EQ(FpMessage(fetestexcept(FE_ALL_EXCEPT)), "");
}

INSTANTIATE_TEST_SUITE_P(OddShapes, LiteralOrderTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           return std::to_string(info.param.M) + "x" + std::to_string(info.param.N);
                         });

}  // namespace
}  // namespace solva
