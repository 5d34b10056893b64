// SOLVA - regularized solution of Fredholm integral equations of the first kind.
// Assertions on extended reals, shared by the tests.
#ifndef SOLVA_TESTING_LD_ASSERT_H_
#define SOLVA_TESTING_LD_ASSERT_H_

#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <string>

#include "gtest/gtest.h"

namespace solva::test {

// Prints an extended value with all its digits.
inline std::string Ld(long double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.21Lg", x);
  return buf;
}

// |a - b| <= tol, judged in extended precision (EXPECT_NEAR would round all
// three to double first).
inline ::testing::AssertionResult LdNear(const char* ae, const char* be, const char* te,
                                         long double a, long double b, long double tol) {
  if (fabsl(a - b) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << ae << " = " << Ld(a) << " and " << be << " = " << Ld(b) << " differ by "
         << Ld(fabsl(a - b)) << ", more than " << te << " = " << Ld(tol);
}

// The distance of two extended reals in units in the last place: how many
// steps of one representable value lie between them (0 for equal values and
// for the two zeros). NaN against anything is the largest distance.
inline unsigned __int128 UlpDistance(long double a, long double b) {
  if (std::isnan(a) || std::isnan(b)) return ~static_cast<unsigned __int128>(0);
  auto ordinal = [](long double x) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &x, sizeof x);
    std::uint64_t mantissa = 0;
    std::memcpy(&mantissa, bytes, 8);
    const unsigned se = static_cast<unsigned>(bytes[8]) | static_cast<unsigned>(bytes[9]) << 8;
    // The explicit integer bit is dropped: the exponent counts it.
    const __int128 magnitude =
        (static_cast<__int128>(se & 0x7fffu) << 63) | (mantissa & 0x7fffffffffffffffULL);
    return (se & 0x8000u) ? -magnitude : magnitude;
  };
  const __int128 d = ordinal(a) - ordinal(b);
  return static_cast<unsigned __int128>(d < 0 ? -d : d);
}

}  // namespace solva::test

#define EXPECT_LD_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(::solva::test::LdNear, a, b, tol)

#endif  // SOLVA_TESTING_LD_ASSERT_H_
