// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "solver/stabilizer.h"

#include <cmath>
#include <cstdint>

#include "parallel/parallel.h"

namespace solva {

void STBMAT(RealView CD, RealView CE, const int& N, long double X) {
  for (std::int64_t j = 1; j <= N; ++j) {
    if (j == 1 || j == N) {
      CD[j] = X + 1.0L;
    } else {
      CD[j] = 2.0L * X + 1.0L;
    }
    CE[j] = -X;
  }
}

void STBFAC(RealView CD, RealView CE, RealView SD, RealView SE, const int& N) {
  SD[1] = sqrtl(CD[1]);
  SE[1] = CE[1] / SD[1];
  for (std::int64_t j = 2; j <= N; ++j) {
    SD[j] = sqrtl(CD[j] - SE[j - 1] * SE[j - 1]);
    SE[j] = CE[j] / SD[j];
  }
}

void OPTRAN(RealView SD, RealView SE, RealView A, const int& N, const int& M) {
  // Every element depends only on its left neighbour in the same row, so the
  // rows are walked in storage order (row outer, column inner) instead of the
  // column-by-column order of the formula; each value is computed by exactly
  // the same operations.
  // The rows are independent and split across the threads.
  const long double sd1 = SD[1];
  ParallelFor(1, static_cast<std::int64_t>(M) + 1, N, [&](std::int64_t lo, std::int64_t hi) {
    for (std::int64_t i = lo; i < hi; ++i) {
      long double* row = A.tail((i - 1) * static_cast<std::int64_t>(N) + 1).data();
      long double left = row[0] / sd1;
      row[0] = left;
      for (std::int64_t j = 2; j <= N; ++j) {
        left = (row[j - 1] - SE[j - 1] * left) / SD[j];
        row[j - 1] = left;
      }
    }
  });
}

void STBSOL(RealView Y, RealView SD, RealView SE, RealView Z, const int& N) {
  Z[N] = Y[N] / SD[N];
  for (std::int64_t j = N - 1; j >= 1; --j) Z[j] = (Y[j] - SE[j] * Z[j + 1]) / SD[j];
}

}  // namespace solva
