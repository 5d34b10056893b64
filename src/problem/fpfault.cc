// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "problem/fpfault.h"

namespace solva {

void FpClear() { feclearexcept(FE_ALL_EXCEPT); }

void FpInitThread() {
  fesetenv(FE_DFL_ENV);
#if defined(__x86_64__) || defined(__i386__)
  // Precision control 11 (64-bit mantissa), rounding 00 (nearest), the six
  // exception masks set.
  const unsigned short control = 0x037F;
  __asm__ __volatile__("fldcw %0" : : "m"(control));
#endif
  FpClear();
}

std::string FpMessage(int flags) {
  if (flags & FE_DIVBYZERO) return kDivByZeroMessage;
  if (flags & FE_OVERFLOW) return kOverflowMessage;
  if (flags & FE_INVALID) return kInvalidOpMessage;
  return {};
}

void FpCheck() {
  const int flags = fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  if (flags != 0) throw FpFault(FpMessage(flags));
}

}  // namespace solva
