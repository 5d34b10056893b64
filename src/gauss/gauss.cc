// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "gauss/gauss.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "parallel/parallel.h"
#include "problem/exactpair.h"
#include "problem/fpfault.h"
#include "problem/messages.h"
#include "problem/progress.h"

namespace solva {

GaussMatrix::GaussMatrix(int n) {
  rows_.reserve(static_cast<std::size_t>(n > 0 ? n : 0));
  for (int i = 0; i < n; ++i) rows_.emplace_back(n);
}

namespace {

// Row i of A as a pointer addressed from 1: Row(A, i)[j] is A[i][j].
inline long double* Row(GaussMatrix& A, std::int64_t i) { return A[i].view().data() - 1; }

// One step k of the elimination as the method states it: pivot search in
// column k, the exchange of A[m][k] and A[k][k], the multipliers, the
// exchange of the rest of rows m and k, and the update of the rows below,
// each row swept in memory order (every element receives the single update
// A[i][j] + A[i][k]*t with t the pivot row's element, skipped when t is 0).
void EliminationStep(int n, GaussMatrix& A, PivotVector& P, int k) {
  int m = k;
  for (int i = k + 1; i <= n; ++i)
    if (std::fabs(A[i][k]) > std::fabs(A[m][k])) m = i;
  P[k] = m;
  if (m != k) P[n] = -P[n];
  long double t = A[m][k];
  A[m][k] = A[k][k];
  A[k][k] = t;
  if (t == 0.0L) return;  // the column is already eliminated
  for (int i = k + 1; i <= n; ++i) A[i][k] = -A[i][k] / t;

  RealVector& pivot_row = A[k];
  if (m != k) {
    RealVector& other = A[m];
    for (int j = k + 1; j <= n; ++j) std::swap(other[j], pivot_row[j]);
  }
  ParallelFor(k + 1, n + 1, n - k, [&](std::int64_t lo, std::int64_t hi) {
    const long double* const p = Row(A, k);
    for (std::int64_t i = lo; i < hi; ++i) {
      long double* const row = Row(A, i);
      const long double multiplier = row[k];
      for (int j = k + 1; j <= n; ++j) {
        const long double pj = p[j];
        if (pj != 0.0L) row[j] = row[j] + multiplier * pj;
      }
    }
  });
  FpCheck();
}

// The columns of a panel of the blocked elimination: at most this many steps
// are carried to the columns right of the panel at once.
constexpr int kPanel = 32;

// The multipliers of a panel's steps as the rows below the panel meet them:
// the multiplier of step k for row i, after the exchanges of the later steps
// of the panel moved it with its row (see BlockedElimination). Row r (0-based,
// row k0+1+r) holds one value per step of the panel that was not skipped.
template <typename Value>
struct PanelMultipliers {
  const Value* v;
  int stride;
  const Value* row(std::int64_t i, int k0) const { return v + (i - k0 - 1) * stride; }
};

inline long double Get(const long double& x) { return x; }
inline long double Get(const ExactPair& x) { return JoinPair(x); }

// The trailing columns [lo, hi) of a panel's steps (ks[0..nk-1], panel rows
// k0..k1): the row exchanges of those steps in order, then for each column
// the updates of the panel's rows (the pivot rows' elements, in step order),
// then the updates of the rows below the panel. Each element gets the
// updates of the steps one after the other with the same multipliers and
// pivot elements as in the step-by-step order.
template <typename Value>
void TrailingUpdate(int n, GaussMatrix& A, const PivotVector& P, int k0, int k1, const int* ks,
                    int nk, PanelMultipliers<Value> L, std::int64_t lo, std::int64_t hi) {
  // Exchanges.
  for (int k = k0; k <= k1; ++k) {
    const int m = P[k];
    if (m == k) continue;
    long double* const a = Row(A, m);
    long double* const b = Row(A, k);
    for (std::int64_t j = lo; j < hi; ++j) std::swap(a[j], b[j]);
  }

  // Column strips: the panel rows first (they become the pivot elements),
  // then the rows below in tiles of two rows by two columns.
  constexpr std::int64_t kStrip = 8;
  long double ut[kStrip][kPanel];  // ut[c][s]: pivot element of step ks[s], column js + c
  bool nonzero[kStrip];
  for (std::int64_t js = lo; js < hi; js += kStrip) {
    const std::int64_t je = js + kStrip < hi ? js + kStrip : hi;
    const int width = static_cast<int>(je - js);
    for (int s = 0; s < nk; ++s) {
      const int k = ks[s];
      const long double* const p = Row(A, k);
      for (int i = k + 1; i <= k1; ++i) {
        long double* const row = Row(A, i);
        const long double multiplier = Get(L.row(i, k0)[s]);
        for (std::int64_t j = js; j < je; ++j) {
          const long double pj = p[j];
          if (pj != 0.0L) row[j] = row[j] + multiplier * pj;
        }
      }
    }
    for (int c = 0; c < width; ++c) {
      nonzero[c] = true;
      for (int s = 0; s < nk; ++s) {
        ut[c][s] = Row(A, ks[s])[js + c];
        nonzero[c] = nonzero[c] && ut[c][s] != 0.0L;
      }
    }

    std::int64_t i = k1 + 1;
    for (; i + 1 <= n; i += 2) {
      long double* const r0 = Row(A, i);
      long double* const r1 = Row(A, i + 1);
      const Value* const l0 = L.row(i, k0);
      const Value* const l1 = L.row(i + 1, k0);
      int c = 0;
      for (; c + 1 < width; c += 2) {
        const std::int64_t j = js + c;
        if (!(nonzero[c] && nonzero[c + 1])) break;
        const long double* const p0 = ut[c];
        const long double* const p1 = ut[c + 1];
        long double a00 = r0[j], a01 = r0[j + 1], a10 = r1[j], a11 = r1[j + 1];
        for (int s = 0; s < nk; ++s) {
          const long double m0 = Get(l0[s]);
          const long double m1 = Get(l1[s]);
          const long double q0 = p0[s];
          a00 = a00 + m0 * q0;
          a10 = a10 + m1 * q0;
          const long double q1 = p1[s];
          a01 = a01 + m0 * q1;
          a11 = a11 + m1 * q1;
        }
        r0[j] = a00;
        r0[j + 1] = a01;
        r1[j] = a10;
        r1[j + 1] = a11;
      }
      for (; c < width; ++c) {  // odd column, or pivot elements that are 0
        const std::int64_t j = js + c;
        const long double* const p0 = ut[c];
        long double a0 = r0[j], a1 = r1[j];
        for (int s = 0; s < nk; ++s) {
          const long double q = p0[s];
          if (q != 0.0L) {
            a0 = a0 + Get(l0[s]) * q;
            a1 = a1 + Get(l1[s]) * q;
          }
        }
        r0[j] = a0;
        r1[j] = a1;
      }
    }
    for (; i <= n; ++i) {
      long double* const r0 = Row(A, i);
      const Value* const l0 = L.row(i, k0);
      for (int c = 0; c < width; ++c) {
        const std::int64_t j = js + c;
        long double a0 = r0[j];
        for (int s = 0; s < nk; ++s) {
          const long double q = ut[c][s];
          if (q != 0.0L) a0 = a0 + Get(l0[s]) * q;
        }
        r0[j] = a0;
      }
    }
  }
}

// The elimination in panels of kPanel columns. A panel's steps run as
// EliminationStep does but only on the panel's columns; their exchanges and
// updates then reach the columns right of the panel in one pass, split by
// columns across the threads. Moving the later exchanges of a panel before
// the updates of its earlier steps is exact when the multipliers move with
// their rows (an exchange of step k' touches rows k' and P[k'] > k only, and
// the update of step k treats each row below k alone), so every element
// receives the same updates in the same order as in the step-by-step form.
// The matrix must be such that no step can overflow (see LUDEC): then no
// fault can arise and the faults need no step-by-step checks.
void BlockedElimination(int n, GaussMatrix& A, PivotVector& P) {
  std::unique_ptr<long double[]> plain(new long double[static_cast<std::size_t>(n) * kPanel]);
  std::unique_ptr<ExactPair[]> pairs(new ExactPair[static_cast<std::size_t>(n) * kPanel]);
  for (int k0 = 1; k0 <= n - 1; k0 += kPanel) {
    const int k1 = k0 + kPanel - 1 < n - 1 ? k0 + kPanel - 1 : n - 1;

    // The panel's steps on its own columns.
    int ks[kPanel];
    int nk = 0;
    for (int k = k0; k <= k1; ++k) {
      int m = k;
      for (int i = k + 1; i <= n; ++i)
        if (std::fabs(A[i][k]) > std::fabs(A[m][k])) m = i;
      P[k] = m;
      if (m != k) P[n] = -P[n];
      const long double t = A[m][k];
      A[m][k] = A[k][k];
      A[k][k] = t;
      if (t == 0.0L) continue;
      ks[nk++] = k;
      for (int i = k + 1; i <= n; ++i) A[i][k] = -A[i][k] / t;
      if (m != k)
        for (int j = k + 1; j <= k1; ++j) std::swap(A[m][j], A[k][j]);
      if (k == k1) continue;
      ParallelFor(k + 1, n + 1, k1 - k, [&](std::int64_t lo, std::int64_t hi) {
        const long double* const p = Row(A, k);
        for (std::int64_t i = lo; i < hi; ++i) {
          long double* const row = Row(A, i);
          const long double multiplier = row[k];
          for (int j = k + 1; j <= k1; ++j) {
            const long double pj = p[j];
            if (pj != 0.0L) row[j] = row[j] + multiplier * pj;
          }
        }
      });
    }

    // The multipliers as the rows meet them after all of the panel's
    // exchanges: row i's multiplier of step k, moved by every later exchange.
    const int stride = kPanel;
    for (int i = k0 + 1; i <= n; ++i) {
      long double* const l = plain.get() + static_cast<std::size_t>(i - k0 - 1) * stride;
      for (int s = 0; s < nk; ++s) l[s] = i > ks[s] ? A[i][ks[s]] : 0.0L;
    }
    for (int s = 0; s < nk; ++s) {
      for (int k = ks[s] + 1; k <= k1; ++k) {
        const int m = P[k];
        if (m == k) continue;
        std::swap(plain[static_cast<std::size_t>(k - k0 - 1) * stride + s],
                  plain[static_cast<std::size_t>(m - k0 - 1) * stride + s]);
      }
    }
    bool split = true;
    for (int i = k0 + 1; i <= n && split; ++i) {
      const std::size_t r = static_cast<std::size_t>(i - k0 - 1) * stride;
      for (int s = 0; s < nk; ++s) split = SplitExact(plain[r + s], pairs[r + s]) && split;
    }

    // The columns right of the panel.
    const std::int64_t work = static_cast<std::int64_t>(n - k0) * (nk + 1);
    ParallelFor(k1 + 1, n + 1, work, [&](std::int64_t lo, std::int64_t hi) {
      if (split) {
        TrailingUpdate(n, A, P, k0, k1, ks, nk, PanelMultipliers<ExactPair>{pairs.get(), stride},
                       lo, hi);
      } else {
        TrailingUpdate(n, A, P, k0, k1, ks, nk, PanelMultipliers<long double>{plain.get(), stride},
                       lo, hi);
      }
    });
    FpCheck();
    Checkpoint(CalcPhase::kGauss, k1, n - 1);
  }
}

}  // namespace

long double LUDEC(const int& n, GaussMatrix& A, PivotVector& P, RealView W) {
  P[n] = 1;
  if (n == 1) return A[1][1] == 0.0L ? kSingularCond : 1.0L;

  // 1-norm of A: the largest column sum of magnitudes. The sums run down the
  // columns, formed row by row side by side.
  long double anorm = 0.0L;
  {
    RealVector sums(n);
    for (int j = 1; j <= n; ++j) sums[j] = 0.0L;
    for (int i = 1; i <= n; ++i) {
      const long double* const row = Row(A, i);
      for (int j = 1; j <= n; ++j) sums[j] = sums[j] + std::fabs(row[j]);
    }
    for (int j = 1; j <= n; ++j)
      if (sums[j] >= anorm) anorm = sums[j];
  }
  FpCheck();

  // Elimination with partial pivoting. The multipliers are at most 1 in
  // magnitude, so a step at most doubles the largest magnitude: when
  // 2^(n-1) * anorm cannot overflow, no step can raise a fault and the
  // blocked form may run; otherwise the steps run one by one, each checked.
  if (n >= 2 * kPanel && anorm <= std::ldexp(LDBL_MAX, -(n - 1))) {
    BlockedElimination(n, A, P);
  } else {
    for (int k = 1; k <= n - 1; ++k) {
      EliminationStep(n, A, P, k);
      Checkpoint(CalcPhase::kGauss, k, n - 1);
    }
  }

  return LUCOND(n, A, P, W, anorm);
}

long double LUCOND(const int& n, GaussMatrix& A, const PivotVector& P, RealView W,
                   long double anorm) {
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
  if (SingularAtPrecision(g.GCOND)) report.emplace_back(Say(kSingularLine));
  LUSOLV(n, GMAT, B, GPIV);
  g.ZG = std::move(B);
}

}  // namespace solva
