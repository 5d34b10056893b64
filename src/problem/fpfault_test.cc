// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "problem/fpfault.h"

#include <fenv.h>

#include <cmath>

#include "gtest/gtest.h"

namespace solva {
namespace {

// The arithmetic relies on the x87 defaults of the platform: 64-bit
// significands and rounding to nearest.
TEST(X87ControlWord, HasExtendedPrecisionAndRoundsToNearest) {
  unsigned short cw = 0;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  EXPECT_EQ((cw >> 8) & 3u, 3u) << "precision control is not 64 bits";
  EXPECT_EQ((cw >> 10) & 3u, 0u) << "rounding is not to nearest";
  EXPECT_EQ(fegetround(), FE_TONEAREST);
  EXPECT_EQ(sizeof(long double) >= 10, true);
  EXPECT_EQ(__LDBL_MANT_DIG__, 64);
}

// Operands the compiler cannot fold.
volatile long double vzero = 0.0L;
volatile long double vone = 1.0L;
volatile long double vbig = 0x1p16000L;
volatile long double vtiny = 0x1p-16000L;

std::string FaultOf(void (*compute)()) {
  FpClear();
  compute();
  try {
    FpCheck();
  } catch (const FpFault& e) {
    return e.what();
  }
  return "";
}

TEST(FpCheck, NamesEachFaultWithItsMessage) {
  EXPECT_EQ(FaultOf([] { volatile long double r = vone / vzero; (void)r; }), kDivByZeroMessage);
  EXPECT_EQ(FaultOf([] { volatile long double r = vzero / vzero; (void)r; }), kInvalidOpMessage);
  EXPECT_EQ(FaultOf([] { volatile long double r = sqrtl(-vone); (void)r; }), kInvalidOpMessage);
  EXPECT_EQ(FaultOf([] { volatile long double r = vbig * vbig; (void)r; }), kOverflowMessage);
}

TEST(FpCheck, IgnoresUnderflowAndInexact) {
  EXPECT_EQ(FaultOf([] { volatile long double r = vtiny * vtiny; (void)r; }), "");
  EXPECT_EQ(FaultOf([] { volatile long double r = vone / 3.0L; (void)r; }), "");
}

// A division by zero whose infinity later meets an invalid operation is
// reported as the division, the fault that came first.
TEST(FpCheck, NamesTheDivisionBeforeTheInvalidOperationItCaused) {
  EXPECT_EQ(FaultOf([] {
              volatile long double inf = vone / vzero;
              volatile long double r = inf - inf;
              (void)r;
            }),
            kDivByZeroMessage);
}

TEST(FpFlagsKeeper, RestoresTheFlagsOfTheComputationAroundIt) {
  FpClear();
  volatile long double r = vone / vzero;
  (void)r;
  {
    FpFlagsKeeper keep;
    feclearexcept(FE_ALL_EXCEPT);
    volatile long double q = vzero / vzero;
    (void)q;
  }
  EXPECT_TRUE(fetestexcept(FE_DIVBYZERO));
  EXPECT_FALSE(fetestexcept(FE_INVALID));
  FpClear();
}

}  // namespace
}  // namespace solva
