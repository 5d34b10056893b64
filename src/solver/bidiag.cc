// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "solver/bidiag.h"

#include <cmath>
#include <cstdint>

#include "problem/fpfault.h"
#include "problem/progress.h"
#include "problem/kernels.h"
#include "solver/stabilizer.h"

namespace solva {

long double MakeReflection(RealView W, std::int64_t lo, std::int64_t n) {
  const RealView v = W.tail(lo);
  long double t1 = 0.0L;
  long double t2 = 0.0L;
  VNORM(v, static_cast<int>(n), t1);
  v[1] = v[1] - t1;
  VNORM(v, static_cast<int>(n), t2);
  if (t2 == 0.0L) {
    for (std::int64_t i = 1; i <= n; ++i) v[i] = 0.0L;
  } else {
    for (std::int64_t i = 1; i <= n; ++i) v[i] = v[i] / t2;
  }
  return t1;
}

void VNORM(RealView V, int NV, long double& R) {
  long double big = 0.0L;
  for (std::int64_t i = 1; i <= NV; ++i) {
    const long double m = fabsl(V[i]);
    if (m > big) big = m;
  }
  if (big == 0.0L) {
    R = 0.0L;
    return;
  }
  long double sum = 0.0L;
  for (std::int64_t i = 1; i <= NV; ++i) sum = sum + V[i] * V[i];
  R = sqrtl(sum);
}

// The reflections are applied in blocks: four columns (left reflection) or
// four rows (right reflection) carry their sums side by side while the rows
// are walked in storage order. Each sum still starts at 0 and adds its terms
// in ascending index, and each element is updated by the same operation, so
// the result is bit for bit that of the column-by-column order.
void BIDRED(RealView A, RealView BD, RealView BE, RealView W, const int& N, const int& M) {
  const std::int64_t n = N;
  const std::int64_t m = M;
  long double* const a = A.data();
  const long double* const w = W.data();  // w[i-1] is W[i]
  auto at = [a, n](std::int64_t i, std::int64_t j) { return a + ((i - 1) * n + (j - 1)); };

  for (std::int64_t k = 1; k <= n; ++k) {
    // Left reflection of column k.
    for (std::int64_t i = k; i <= m; ++i) W[i] = *at(i, k);
    const long double bd = MakeReflection(W, k, m - k + 1);
    for (std::int64_t i = k; i <= m; ++i) *at(i, k) = W[i];
    BD[k] = bd;
    if (k == n) break;

    // Apply it to columns k+1..N, four columns at a time.
    std::int64_t j = k + 1;
    for (; j + 3 <= n; j += 4) {
      long double s0 = 0.0L, s1 = 0.0L, s2 = 0.0L, s3 = 0.0L;
      long double* p = at(k, j);
      for (std::int64_t i = k; i <= m; ++i, p += n) {
        const long double wi = w[i - 1];
        s0 = s0 + p[0] * wi;
        s1 = s1 + p[1] * wi;
        s2 = s2 + p[2] * wi;
        s3 = s3 + p[3] * wi;
      }
      const long double u0 = 2.0L * s0, u1 = 2.0L * s1, u2 = 2.0L * s2, u3 = 2.0L * s3;
      p = at(k, j);
      for (std::int64_t i = k; i <= m; ++i, p += n) {
        const long double wi = w[i - 1];
        p[0] = p[0] - u0 * wi;
        p[1] = p[1] - u1 * wi;
        p[2] = p[2] - u2 * wi;
        p[3] = p[3] - u3 * wi;
      }
    }
    for (; j <= n; ++j) {
      long double s = 0.0L;
      long double* p = at(k, j);
      for (std::int64_t i = k; i <= m; ++i, p += n) s = s + *p * w[i - 1];
      const long double u = 2.0L * s;
      p = at(k, j);
      for (std::int64_t i = k; i <= m; ++i, p += n) *p = *p - u * w[i - 1];
    }

    if (k + 1 == n) {
      // No right reflection for the last pair: B(N-1,N) is the element itself.
      BE[k] = *at(k, n);
      FpCheck();
      continue;
    }

    // Right reflection of row k.
    for (std::int64_t jj = k + 1; jj <= n; ++jj) W[jj] = *at(k, jj);
    const long double be = MakeReflection(W, k + 1, n - k);
    for (std::int64_t jj = k + 1; jj <= n; ++jj) *at(k, jj) = W[jj];
    BE[k] = be;

    // Apply it to rows k+1..M, four rows at a time.
    std::int64_t i = k + 1;
    for (; i + 3 <= m; i += 4) {
      long double* r0 = at(i, 1);
      long double* r1 = r0 + n;
      long double* r2 = r1 + n;
      long double* r3 = r2 + n;
      long double s0 = 0.0L, s1 = 0.0L, s2 = 0.0L, s3 = 0.0L;
      for (std::int64_t jj = k; jj < n; ++jj) {  // 0-based column index jj = column jj+1
        const long double wj = w[jj];
        s0 = s0 + r0[jj] * wj;
        s1 = s1 + r1[jj] * wj;
        s2 = s2 + r2[jj] * wj;
        s3 = s3 + r3[jj] * wj;
      }
      const long double u0 = 2.0L * s0, u1 = 2.0L * s1, u2 = 2.0L * s2, u3 = 2.0L * s3;
      for (std::int64_t jj = k; jj < n; ++jj) {
        const long double wj = w[jj];
        r0[jj] = r0[jj] - u0 * wj;
        r1[jj] = r1[jj] - u1 * wj;
        r2[jj] = r2[jj] - u2 * wj;
        r3[jj] = r3[jj] - u3 * wj;
      }
    }
    for (; i <= m; ++i) {
      long double* r = at(i, 1);
      long double s = 0.0L;
      for (std::int64_t jj = k; jj < n; ++jj) s = s + r[jj] * w[jj];
      const long double u = 2.0L * s;
      for (std::int64_t jj = k; jj < n; ++jj) r[jj] = r[jj] - u * w[jj];
    }
    FpCheck();
    Checkpoint(CalcPhase::kBidiag, k, n);
  }
}

void TRIFRM(RealView BD, RealView BE, RealView TL, RealView TU, RealView TD, const int& N,
            const int& /*M*/) {
  TD[1] = BD[1] * BD[1];
  TU[1] = BD[1] * BE[1];
  TL[2] = TU[1];
  TD[N] = BD[N] * BD[N] + BE[N - 1] * BE[N - 1];
  TU[N] = 0.0L;
  TL[1] = 0.0L;
  for (std::int64_t i = 2; i <= N - 1; ++i) {
    TD[i] = BD[i] * BD[i] + BE[i - 1] * BE[i - 1];
    TU[i] = BD[i] * BE[i];
    TL[i + 1] = TU[i];
  }
}

void RHSREF(RealView U, RealView A, RealView UR, const int& N, const int& M, RealView W) {
  const std::int64_t n = N;
  for (std::int64_t i = 1; i <= M; ++i) UR[i] = U[i];
  for (std::int64_t k = 1; k <= n; ++k) {
    // The copy of column k into W and the scalar product W[k..M] . UR[k..M]
    // share one walk down the column; the sum keeps its order.
    const long double* p = A.data() + ((k - 1) * n + (k - 1));
    long double t = 0.0L;
    for (std::int64_t i = k; i <= M; ++i, p += n) {
      W[i] = *p;
      t = t + W[i] * UR[i];
    }
    const int len = static_cast<int>(M - k + 1);
    LINCOM(UR.tail(k), W.tail(k), UR.tail(k), len, -2.0L * t);
  }
}

void BTMULT(RealView F, RealView UR, RealView BD, RealView BE, const int& N, const int& /*M*/) {
  F[1] = BD[1] * UR[1];
  for (std::int64_t i = 2; i <= N; ++i) F[i] = UR[i - 1] * BE[i - 1] + UR[i] * BD[i];
}

void SWEEP(RealView TL, RealView TU, RealView W, RealView F, RealView SWA, RealView SWB, RealView X,
           const int& N) {
  SWA[1] = 0.0L;
  SWB[1] = 0.0L;
  for (std::int64_t i = 2; i <= N; ++i) {
    const long double den = -(W[i - 1] + TL[i - 1] * SWA[i - 1]);
    SWA[i] = TU[i - 1] / den;
    SWB[i] = (TL[i - 1] * SWB[i - 1] - F[i - 1]) / den;
  }
  X[N] = (TL[N] * SWB[N] - F[N]) / (-W[N] - TL[N] * SWA[N]);
  for (std::int64_t j = N; j >= 2; --j) X[j - 1] = SWA[j] * X[j] + SWB[j];
}

void BACKTR(RealView X, RealView SD, RealView SE, RealView A, const int& N, const int& /*M*/,
            RealView Z, RealView W) {
  const std::int64_t n = N;
  for (std::int64_t i = n - 2; i >= 1; --i) {
    // The copy of row i's vector into W and the scalar product with X share
    // one walk along the row; the sum keeps its order.
    const long double* p = A.data() + ((i - 1) * n + i);  // A(i, i+1)
    long double t = 0.0L;
    for (std::int64_t j = i + 1; j <= n; ++j, ++p) {
      W[j] = *p;
      t = t + W[j] * X[j];
    }
    const int len = static_cast<int>(n - i);
    LINCOM(X.tail(i + 1), W.tail(i + 1), X.tail(i + 1), len, -2.0L * t);
  }
  STBSOL(X, SD, SE, Z, N);
}

}  // namespace solva
