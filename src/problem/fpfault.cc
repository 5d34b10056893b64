// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "problem/fpfault.h"

namespace solva {

void FpClear() { feclearexcept(FE_ALL_EXCEPT); }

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
