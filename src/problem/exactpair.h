// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_PROBLEM_EXACTPAIR_H_
#define SOLVA_PROBLEM_EXACTPAIR_H_

#include <cmath>
#include <cstring>

namespace solva {

// An extended real held as two doubles whose sum, formed in extended
// precision, is the value itself. The matrix loops keep the vectors they read
// for every element in this form: on the x87 unit two double loads and one
// addition cost less than one 80-bit load, and the value that enters the
// arithmetic is the same, bit for bit.
struct ExactPair {
  double hi;
  double lo;
};

// The value of a pair: hi + lo in extended precision.
inline long double JoinPair(const ExactPair& p) {
  return static_cast<long double>(p.hi) + static_cast<long double>(p.lo);
}

// Splits x into hi = x rounded to double, lo = x - hi rounded to double (a
// zero keeps its sign in both halves). Returns true when JoinPair(p) gives x
// back bit for bit; that holds for every x with 2^-1011 <= |x| <= 2^1000 and
// for zeros, fails for smaller magnitudes, and is not tried (false, p
// unspecified) for larger ones, infinities and NaNs, so that no overflow or
// invalid-operation flag is ever raised. An underflow or inexact flag may be.
inline bool SplitExact(long double x, ExactPair& p) {
  if (!__builtin_islessequal(std::fabs(x), 0x1p1000L)) return false;
  p.hi = static_cast<double>(x);
  p.lo = p.hi == 0.0 ? p.hi : static_cast<double>(x - static_cast<long double>(p.hi));
  const long double back = JoinPair(p);
  return std::memcmp(&back, &x, 10) == 0;
}

}  // namespace solva

#endif  // SOLVA_PROBLEM_EXACTPAIR_H_
