// SOLVA - regularized solution of Fredholm integral equations of the first kind.
// Helpers shared by the solver's tests.
#ifndef SOLVA_SOLVER_SOLVER_TEST_UTIL_H_
#define SOLVA_SOLVER_SOLVER_TEST_UTIL_H_

#include <cmath>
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

}  // namespace solva::test

#define EXPECT_LD_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(::solva::test::LdNear, a, b, tol)

#endif  // SOLVA_SOLVER_SOLVER_TEST_UTIL_H_
