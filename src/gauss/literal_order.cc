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

  return solva::LUCOND(n, A, P, W, anorm);
}

}  // namespace solva::literal
