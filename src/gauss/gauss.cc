// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "gauss/gauss.h"

#include <cmath>
#include <utility>

#include "problem/fpfault.h"
#include "problem/progress.h"

namespace solva {

GaussMatrix::GaussMatrix(int n) {
  rows_.reserve(static_cast<std::size_t>(n > 0 ? n : 0));
  for (int i = 0; i < n; ++i) rows_.emplace_back(n);
}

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
    if (t == 0.0L) continue;  // the column is already eliminated
    for (int i = k + 1; i <= n; ++i) A[i][k] = -A[i][k] / t;

    // Exchange the rest of rows m and k, then add the multiples of the pivot
    // row to the rows below it. The column-by-column loop of the method is
    // run row by row here, so that each row is swept in memory order; every
    // element still receives the same single update A[i][j] + A[i][k]*t with
    // t the pivot row's element, skipped when t is 0.
    RealVector& pivot_row = A[k];
    if (m != k) {
      RealVector& other = A[m];
      for (int j = k + 1; j <= n; ++j) std::swap(other[j], pivot_row[j]);
    }
    for (int i = k + 1; i <= n; ++i) {
      RealVector& row = A[i];
      const long double multiplier = row[k];
      for (int j = k + 1; j <= n; ++j) {
        const long double pj = pivot_row[j];
        if (pj != 0.0L) row[j] = row[j] + multiplier * pj;
      }
    }
    FpCheck();
    Checkpoint(CalcPhase::kGauss, k, n - 1);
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

  // Solve L^T r = y. Each term of the sum takes W[k], the element of the
  // current index, as the method's own program does.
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

void LUSOLV(const int& n, GaussMatrix& A, RealView B, const PivotVector& P) {
  if (n > 1) {
    // Forward elimination.
    for (int k = 1; k <= n - 1; ++k) {
      const int m = P[k];
      const long double t = B[m];
      B[m] = B[k];
      B[k] = t;
      for (int i = k + 1; i <= n; ++i) B[i] = B[i] + A[i][k] * t;
    }
    // Back substitution.
    for (int k = n; k >= 2; --k) {
      B[k] = B[k] / A[k][k];
      const long double t = -B[k];
      for (int i = 1; i <= k - 1; ++i) B[i] = B[i] + A[i][k] * t;
    }
  }
  B[1] = B[1] / A[1][1];
  FpCheck();
}

bool SingularAtPrecision(long double gcond) {
  const volatile long double next = gcond + 1.0L;  // stored, so rounded to extended
  return next == gcond;
}

void GAUSSSOLVE(int n, GaussMatrix& GMAT, RealVector B, GaussVars& g,
                std::vector<std::string>& report) {
  RealVector GWORK(n);
  PivotVector GPIV(n);
  g.GCOND = LUDEC(n, GMAT, GPIV, GWORK);
  report.emplace_back(" ");
  if (SingularAtPrecision(g.GCOND)) report.emplace_back(kSingularLine);
  LUSOLV(n, GMAT, B, GPIV);
  g.ZG = std::move(B);
}

}  // namespace solva
