// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "solver/literal_order.h"

#include <cstdint>

#include "problem/kernels.h"
#include "solver/bidiag.h"
#include "solver/stabilizer.h"

namespace solva::literal {

namespace {

// Element (i,j) of the row-major M x N matrix.
long double& El(RealView A, std::int64_t N, std::int64_t i, std::int64_t j) {
  return A[(i - 1) * N + j];
}

}  // namespace

void BIDRED(RealView A, RealView BD, RealView BE, RealView W, const int& N, const int& M) {
  const std::int64_t n = N;
  for (std::int64_t k = 1; k <= n; ++k) {
    for (std::int64_t i = k; i <= M; ++i) W[i] = El(A, n, i, k);
    const long double t1 = MakeReflection(W, k, M - k + 1);
    for (std::int64_t i = k; i <= M; ++i) El(A, n, i, k) = W[i];
    BD[k] = t1;
    if (k == n) break;
    for (std::int64_t j = k + 1; j <= n; ++j) {
      long double s = 0.0L;
      for (std::int64_t i = k; i <= M; ++i) s = s + El(A, n, i, j) * W[i];
      for (std::int64_t i = k; i <= M; ++i) El(A, n, i, j) = El(A, n, i, j) - (2.0L * s) * W[i];
    }
    if (k + 1 == n) {
      BE[k] = El(A, n, k, n);
      continue;
    }
    for (std::int64_t j = k + 1; j <= n; ++j) W[j] = El(A, n, k, j);
    const long double t1r = MakeReflection(W, k + 1, n - k);
    for (std::int64_t j = k + 1; j <= n; ++j) El(A, n, k, j) = W[j];
    BE[k] = t1r;
    for (std::int64_t i = k + 1; i <= M; ++i) {
      long double s = 0.0L;
      for (std::int64_t j = k + 1; j <= n; ++j) s = s + El(A, n, i, j) * W[j];
      for (std::int64_t j = k + 1; j <= n; ++j) El(A, n, i, j) = El(A, n, i, j) - (2.0L * s) * W[j];
    }
  }
}

void RHSREF(RealView U, RealView A, RealView UR, const int& N, const int& M, RealView W) {
  for (std::int64_t i = 1; i <= M; ++i) UR[i] = U[i];
  for (std::int64_t k = 1; k <= N; ++k) {
    for (std::int64_t i = k; i <= M; ++i) W[i] = El(A, N, i, k);
    long double t = 0.0L;
    const int len = static_cast<int>(M - k + 1);
    DOTPR(W.tail(k), UR.tail(k), len, t);
    LINCOM(UR.tail(k), W.tail(k), UR.tail(k), len, -2.0L * t);
  }
}

void OPTRAN(RealView SD, RealView SE, RealView A, const int& N, const int& M) {
  for (std::int64_t i = 1; i <= M; ++i) El(A, N, i, 1) = El(A, N, i, 1) / SD[1];
  for (std::int64_t j = 2; j <= N; ++j) {
    for (std::int64_t i = 1; i <= M; ++i) {
      El(A, N, i, j) = (El(A, N, i, j) - SE[j - 1] * El(A, N, i, j - 1)) / SD[j];
    }
  }
}

void BACKTR(RealView X, RealView SD, RealView SE, RealView A, const int& N, const int& /*M*/,
            RealView Z, RealView W) {
  for (std::int64_t i = N - 2; i >= 1; --i) {
    for (std::int64_t j = i + 1; j <= N; ++j) W[j] = El(A, N, i, j);
    long double t = 0.0L;
    const int len = static_cast<int>(N - i);
    DOTPR(W.tail(i + 1), X.tail(i + 1), len, t);
    LINCOM(X.tail(i + 1), W.tail(i + 1), X.tail(i + 1), len, -2.0L * t);
  }
  STBSOL(X, SD, SE, Z, N);
}

}  // namespace solva::literal
