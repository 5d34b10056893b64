// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "solver/regsol.h"

namespace solva {

std::int64_t RegsolWorkLength(int N, int M) {
  return static_cast<std::int64_t>(M) * N + 10 * static_cast<std::int64_t>(N) +
         2 * static_cast<std::int64_t>(M);
}

}  // namespace solva
