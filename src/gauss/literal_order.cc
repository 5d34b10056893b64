// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "gauss/literal_order.h"

#include <cmath>
#include <utility>

#include "problem/fpfault.h"

namespace solva::literal {

long double LUDEC(const int& n, GaussMatrix& A, PivotVector& P, RealView W) {
  P[n] = 1;
  if (n == 1) return A[1][1] == 0.0L ? kSingularCond : 1.0L;

  // 1-norm of A: the largest column sum of magnitudes.
  long double anorm = 0.0L;
  for (int j = 1; j <= n; ++j) {
    long double t = 0.0L;
    for (int i = 1; i <= n; ++i) t = t + std::fabs(A[i][j]);
    if (t >= anorm) anorm = t;
  }
  FpCheck();

  // Elimination with partial pivoting.
  for (int k = 1; k <= n - 1; ++k) {
    int m = k;
    for (int i = k + 1; i <= n; ++i)
      if (std::fabs(A[i][k]) > std::fabs(A[m][k])) m = i;
    P[k] = m;
    if (m != k) P[n] = -P[n];
    long double t = A[m][k];
    A[m][k] = A[k][k];
    A[k][k] = t;
    if (t == 0.0L) continue;
    for (int i = k + 1; i <= n; ++i) A[i][k] = -A[i][k] / t;
    for (int j = k + 1; j <= n; ++j) {
      t = A[m][j];
      A[m][j] = A[k][j];
      A[k][j] = t;
      if (t != 0.0L)
        for (int i = k + 1; i <= n; ++i) A[i][j] = A[i][j] + A[i][k] * t;
    }
    FpCheck();
  }

  // Solve U^T y = e, the signs of e chosen to make y large.
  for (int k = 1; k <= n; ++k) {
    long double t = 0.0L;
    for (int i = 1; i <= k - 1; ++i) t = t + A[i][k] * W[i];
    const long double ek = t < 0.0L ? -1.0L : 1.0L;
    if (A[k][k] == 0.0L) return kSingularCond;
    W[k] = -(ek + t) / A[k][k];
  }
  FpCheck();

  // Solve L^T r = y.
  for (int k = n - 1; k >= 1; --k) {
    long double t = 0.0L;
    for (int i = k + 1; i <= n; ++i) t = t + A[i][k] * W[k];
    W[k] = t;
    const int m = P[k];
    if (m != k) std::swap(W[m], W[k]);
  }

  long double ynorm = 0.0L;
  for (int i = 1; i <= n; ++i) ynorm = ynorm + std::fabs(W[i]);
  FpCheck();

  // Solve A z = y.
  LUSOLV(n, A, W, P);
  long double znorm = 0.0L;
  for (int i = 1; i <= n; ++i) znorm = znorm + std::fabs(W[i]);

  long double cond = (anorm * znorm) / ynorm;
  if (cond < 1.0L) cond = 1.0L;
  FpCheck();
  return cond;
}

}  // namespace solva::literal
