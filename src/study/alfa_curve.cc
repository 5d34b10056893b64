// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "study/alfa_curve.h"

#include <Eigen/Eigenvalues>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

#include "problem/exactpair.h"
#include "problem/fpfault.h"
#include "parallel/parallel.h"
#include "problem/kernels.h"
#include "problem/messages.h"
#include "problem/progress.h"
#include "solver/bidiag.h"
#include "solver/discrp.h"
#include "solver/regsol.h"
#include "solver/stabilizer.h"
#include "solver/stabilizer2.h"
#include "study/study_text.h"

namespace solva {

long double RelativeError(RealView Z, RealView Z0, const int& N, const long double& HS) {
  long double dd = 0.0L;
  for (std::int64_t i = 1; i <= N; ++i) {
    const long double t = Z[i] - Z0[i];
    dd = dd + t * t;
  }
  long double zz = 0.0L;
  DOTPR(Z0, Z0, N, zz);
  return sqrtl(HS * dd) / sqrtl(HS * zz);
}

long double TenTo(long double x) {
  if (x == nearbyintl(x) && fabsl(x) <= 27.0L) {
    // 10^k for k <= 27 is exact in 64 bits (5^27 < 2^64); one division then
    // rounds 10^-k correctly.
    long double p = 1.0L;
    for (long double k = fabsl(x); k > 0.0L; k = k - 1.0L) p = p * 10.0L;
    return x < 0.0L ? 1.0L / p : p;
  }
  return powl(10.0L, x);
}

long double LogTen(long double alpha) {
  const long double k = nearbyintl(log10l(alpha));
  if (fabsl(k) <= 27.0L && TenTo(k) == alpha) return k;
  return log10l(alpha);
}

std::vector<long double> AlfaGrid(const SweepRange& range) {
  const std::string message = CheckStudyRange(range.from, range.to, range.points);
  if (!message.empty()) throw CalcError(message);
  const int P = range.points;
  const long double lf = LogTen(range.from);
  const long double lt = LogTen(range.to);
  std::vector<long double> grid(static_cast<std::size_t>(P));
  grid[0] = range.from;
  for (int k = 1; k < P - 1; ++k) {
    const long double x =
        (lf * static_cast<long double>(P - 1 - k) + lt * static_cast<long double>(k)) /
        static_cast<long double>(P - 1);
    grid[static_cast<std::size_t>(k)] = TenTo(x);
  }
  grid[static_cast<std::size_t>(P - 1)] = range.to;
  FpCheck();
  return grid;
}

AlfaStudy::AlfaStudy(const RegsolRun& run) : run_(run), N_(run.N), M_(run.M) {
  if (N_ < 2 || M_ < N_) {
    throw CalcError(Say("исследованию нужна решённая задача с m >= n >= 2, здесь n=%1, m=%2", N_, M_));
  }
  if (run.WORK.data() == nullptr) throw CalcError(Say("исследованию нужна рабочая память решателя"));
  const int N = N_;
  const int M = M_;

  // The run's scalars, formed as REGSOL forms them.
  SQDL_ = sqrtl(run.DL);
  SQH_ = sqrtl(run.H);
  HS_ = run.HS;
  HX_ = run.HX;
  RATIO_ = HS_ / HX_;
  FpCheck();

  // The slices REGSOL left behind.
  const RegsolLayout L = RegsolSlices(N, M);
  const RealView WORK = run.WORK;
  A_ = WORK.tail(L.IA);
  SD_ = WORK.tail(L.ISD);
  SE_ = WORK.tail(L.ISE);
  SF_ = run.SF;
  BD_ = WORK.tail(L.IBD);
  BE_ = WORK.tail(L.IBE);
  F_ = WORK.tail(L.IF);
  UR_ = WORK.tail(L.IUR);
  TD_ = WORK.tail(L.ITD);
  TL_ = WORK.tail(L.ITL());
  TU_ = WORK.tail(L.ITU());

  // The part of U that no solution reaches, as REGSOL sums it.
  TAIL_ = 0.0L;
  if (M != N) {
    DOTPR(UR_.tail(N + 1), UR_.tail(N + 1), M - N, TAIL_);
    TAIL_ = TAIL_ * HX_;
  }
  FpCheck();

  W_ = RealVector(N);
  SWA_ = RealVector(N);
  SWB_ = RealVector(N);
  X_ = RealVector(N);
  DX_ = RealVector(N);
  RHS_ = RealVector(N);
  Z_ = RealVector(N);
  BW_ = RealVector(N);
  lambda_ = RealVector(N);

  // The squared singular values of B: the eigenvalues of the tridiagonal
  // T = B^T B by Eigen's implicit symmetric QR, in extended precision.
  using Vector = Eigen::Matrix<long double, Eigen::Dynamic, 1>;
  using Matrix = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>;
  Vector diag(N), sub(N - 1);
  for (int i = 1; i <= N; ++i) diag(i - 1) = TD_[i];
  for (int i = 1; i <= N - 1; ++i) sub(i - 1) = TU_[i];
  Eigen::SelfAdjointEigenSolver<Matrix> solver;
  solver.computeFromTridiagonal(diag, sub, Eigen::EigenvaluesOnly);
  FpCheck();
  if (solver.info() != Eigen::Success) {
    throw CalcError(Say("сингулярные числа двухдиагональной матрицы не сошлись"));
  }
  for (int i = 1; i <= N; ++i) {
    const long double l = solver.eigenvalues()(i - 1);
    lambda_[i] = l > 0.0L ? l : 0.0L;
  }
}

AlfaPoint AlfaStudy::Evaluate(long double alpha, bool withError) {
  const int N = N_;
  const int M = M_;
  AlfaPoint p;
  p.alpha = alpha;
  ++evaluations_;

  // REGSOL's trial: x, AN2 and RHO.
  const TrialData trial{.TL = {TL_, N},
                        .TU = {TU_, N},
                        .TD = {TD_, N},
                        .W = W_,
                        .F = {F_, N},
                        .SWA = SWA_,
                        .SWB = SWB_,
                        .Z = X_,
                        .BD = {BD_, N},
                        .BE = {BE_, N},
                        .UR = {UR_, M},
                        .N = N,
                        .M = M,
                        .RATIO = RATIO_,
                        .TAIL = TAIL_,
                        .SQDL = SQDL_,
                        .SQH = SQH_,
                        .HS = HS_,
                        .HX = HX_,
                        .AMU = run_.AMU,
                        .C2 = run_.C2};
  const DiscrpSummary trialResult = EVALFA(alpha, trial);
  FpCheck();
  const long double AN2 = trialResult.AN2;
  p.an2 = AN2;
  p.rho = trialResult.RHO;

  // Residual (the first form of DISCRP leaves TAIL out of AN2) and norm.
  const long double P = run_.C2 >= 1.0L ? AN2 + TAIL_ : AN2;
  p.residual = sqrtl(P);
  long double xx = 0.0L;
  DOTPR(X_, X_, N, xx);
  const long double Q = HS_ * xx;
  p.norm = sqrtl(Q);

  // dx/dALFA: (T + ALFA*r*I) dx = -r*x, the same matrix as the trial, its
  // diagonal W formed as EVALFA forms it (EVALFA does not store it).
  for (std::int64_t k = 1; k <= N; ++k) W_[k] = alpha * RATIO_ + TD_[k];
  for (std::int64_t i = 1; i <= N; ++i) RHS_[i] = -RATIO_ * X_[i];
  SWEEP(TL_, TU_, W_, RHS_, SWA_, SWB_, DX_, N);
  FpCheck();
  long double dd = 0.0L;
  DOTPR(DX_, DX_, N, dd);
  p.quasi = alpha * sqrtl(HS_ * dd);

  // GCV: the trace from the singular values of B.
  const long double ar = alpha * RATIO_;
  long double s = 0.0L;
  for (std::int64_t i = 1; i <= N; ++i) s = s + ar / (lambda_[i] + ar);
  p.tau = static_cast<long double>(M - N) + s;
  const long double mt = p.tau / static_cast<long double>(M);
  p.gcv = P / (mt * mt);

  // Robust GCV: mu2 from the same eigenvalues.
  long double s2 = 0.0L;
  for (std::int64_t i = 1; i <= N; ++i) {
    const long double f = lambda_[i] / (lambda_[i] + ar);
    s2 = s2 + f * f;
  }
  p.robustGcv = (kRobustGcvGamma + (1.0L - kRobustGcvGamma) * (s2 / static_cast<long double>(M))) *
                p.gcv;

  // The residuals of the Tikhonov and the twice iterated Tikhonov solutions
  // in the reduced variables: e = B x - UR[1..N], e2 = e - ALFA * B dx.
  long double ee2 = 0.0L, e2e2 = 0.0L;
  for (std::int64_t i = 1; i <= N; ++i) {
    long double bx = BD_[i] * X_[i];
    long double bdx = BD_[i] * DX_[i];
    if (i < N) {
      bx = bx + BE_[i] * X_[i + 1];
      bdx = bdx + BE_[i] * DX_[i + 1];
    }
    const long double e = bx - UR_[i];
    const long double e2 = e - alpha * bdx;
    ee2 = ee2 + e * e2;
    e2e2 = e2e2 + e2 * e2;
  }
  long double rr2 = HX_ * ee2 + TAIL_;
  if (rr2 < 0.0L) rr2 = 0.0L;
  const long double r2r2 = HX_ * e2e2 + TAIL_;
  p.monotoneError = r2r2 > 0.0L ? rr2 / sqrtl(r2r2) : 0.0L;
  p.rausGfrerer = sqrtl(rr2);
  p.hankeRaus = sqrtl(rr2 / alpha);
  FpCheck();

  // L-curve curvature.
  long double xdx = 0.0L;
  DOTPR(X_, DX_, N, xdx);
  const long double dQ = 2.0L * HS_ * xdx;
  if (dQ < 0.0L) {
    const long double q = alpha * Q;
    const long double den2 = q * q + P * P;
    p.curvature = 2.0L * P * Q * (P * Q + alpha * dQ * (P + q)) / (-dQ * (den2 * sqrtl(den2)));
  }
  FpCheck();

  // The way back to the s grid, as REGSOL takes it, and the error when there
  // is an exact solution to compare against.
  if (withError) {
    for (std::int64_t i = 1; i <= N; ++i) Z_[i] = X_[i];
    if (SF_.data() == nullptr) {
      BACKTR(Z_, SD_, SE_, A_, N, M, Z_, BW_);
    } else {
      BackTransformColumns(A_, SD_, SE_, SF_, N, 1, Z_, Z_);
    }
    if (run_.Z0.data() != nullptr) {
      p.error = RelativeError(Z_, run_.Z0, N, HS_);
      p.hasError = true;
    }
    FpCheck();
  }
  return p;
}

// The columns of a sweep taken back to the s grid together, in blocks of this
// many: a block of N = 1000 columns (16 KB each) stays in the second-level
// cache while each reflection row is read once for the whole block.
constexpr int kBackBlock = 16;

namespace {

// The reflection rows A(i, i+1..N), i = 1..N-2, as exact pairs, one after
// the other (PairRows finds a row); empty when an element does not split.
std::vector<ExactPair> SplitReflectionRows(RealView A, std::int64_t n) {
  std::vector<ExactPair> rows(static_cast<std::size_t>(n * (n - 1) / 2));
  std::size_t k = 0;
  for (std::int64_t i = 1; i <= n - 2; ++i) {
    const long double* row = A.data() + ((i - 1) * n + i);
    for (std::int64_t j = 0; j < n - i; ++j) {
      if (!SplitExact(row[j], rows[k++])) return {};
    }
  }
  return rows;
}

// Where row i of SplitReflectionRows starts, shifted so that Row(i)[j] is
// A(i,j) for j = i+1..N.
struct PairRows {
  const ExactPair* base;
  std::int64_t n;
  const ExactPair* Row(std::int64_t i) const {
    return base + ((i - 1) * n - (i - 1) * i / 2) - (i + 1);
  }
};

// V x for `width` (1 or 2) columns side by side, x[j] = X[j] of each column
// (1-based): BACKTR's operations on each column in BACKTR's order, with the
// update of reflection i and the sum of reflection i-1 in one walk (x[i]
// does not change in reflection i, so the sum starts with it and takes the
// updated x[i+1..N] in ascending order, as BACKTR's next walk would).
template <int kWidth>
void ReflectFused(const PairRows& rows, std::int64_t n, long double* const* x) {
  long double a[kWidth], t[kWidth];
  std::int64_t i = n - 2;
  const ExactPair* w = rows.Row(i);
  for (int c = 0; c < kWidth; ++c) t[c] = 0.0L;
  for (std::int64_t j = i + 1; j <= n; ++j) {
    const long double v = JoinPair(w[j]);
    for (int c = 0; c < kWidth; ++c) t[c] = t[c] + v * x[c][j];
  }
  for (int c = 0; c < kWidth; ++c) a[c] = -2.0L * t[c];
  for (; i >= 2; --i) {
    const ExactPair* wp = w;
    w = rows.Row(i - 1);
    const long double wi = JoinPair(w[i]);
    for (int c = 0; c < kWidth; ++c) t[c] = 0.0L + wi * x[c][i];
    if constexpr (kWidth == 2) {
      long double* x0 = x[0];
      long double* x1 = x[1];
      long double a0 = a[0], a1 = a[1], t0 = t[0], t1 = t[1];
      for (std::int64_t j = i + 1; j <= n; ++j) {
        const long double u = JoinPair(wp[j]);
        const long double v = JoinPair(w[j]);
        const long double y0 = a0 * u + x0[j];
        x0[j] = y0;
        t0 = t0 + v * y0;
        const long double y1 = a1 * u + x1[j];
        x1[j] = y1;
        t1 = t1 + v * y1;
      }
      t[0] = t0;
      t[1] = t1;
    } else {
      long double* x0 = x[0];
      long double a0 = a[0], t0 = t[0];
      for (std::int64_t j = i + 1; j <= n; ++j) {
        const long double y0 = a0 * JoinPair(wp[j]) + x0[j];
        x0[j] = y0;
        t0 = t0 + JoinPair(w[j]) * y0;
      }
      t[0] = t0;
    }
    for (int c = 0; c < kWidth; ++c) a[c] = -2.0L * t[c];
  }
  // Reflection 1's update.
  for (std::int64_t j = 2; j <= n; ++j) {
    const long double u = JoinPair(w[j]);
    for (int c = 0; c < kWidth; ++c) x[c][j] = a[c] * u + x[c][j];
  }
}

}  // namespace

// BackTransformColumns: BACKTR for `count` columns at once. Column c is
// X[c*N + 1 .. c*N + N] (0-based c); on exit it holds V x and Z[c*N + ...]
// holds S^-1 V x. For each reflection i = N-2 down to 1 every column gets
// exactly BACKTR's operations - t = sum over j = i+1..N ascending of
// A(i,j)*x[j] from 0 (BACKTR's copy into W is exact), then
// x[j] = (-2t)*A(i,j) + x[j] (LINCOM) - and STBSOL ends each column, so each
// column's bits are BACKTR's; only the order among columns differs. The
// matrix is read once a block instead of once a column.
void BackTransformColumns(RealView A, RealView SD, RealView SE, RealView SF, int N, int count,
                          RealView X, RealView Z) {
  const std::int64_t n = N;
  const std::int64_t blocks = (count + kBackBlock - 1) / kBackBlock;
  // With the reflection rows as exact pairs (cheaper to load) the columns go
  // two by two through ReflectFused: one walk a reflection instead of two.
  const std::vector<ExactPair> pairs =
      count > 1 && n > 2 ? SplitReflectionRows(A, n) : std::vector<ExactPair>();
  const PairRows rows{pairs.data(), n};
  // The caller's progress, for the checkpoint after each block on whichever
  // thread runs it (the current progress is the caller thread's own); a stop
  // thrown on a worker reaches the caller through ParallelFor.
  Progress* const progress = CurrentProgress();
  // The blocks are independent: they run on ThreadCount() threads.
  ParallelFor(0, blocks, kBackBlock * n * n, [&](std::int64_t blo, std::int64_t bhi) {
  for (std::int64_t blk = blo; blk < bhi; ++blk) {
    const int first = static_cast<int>(blk * kBackBlock);
    const int last = first + kBackBlock < count ? first + kBackBlock : count;
    if (!pairs.empty()) {
      int col = first;
      for (; col + 2 <= last; col += 2) {
        long double* x[2] = {X.data() + col * n - 1, X.data() + (col + 1) * n - 1};
        ReflectFused<2>(rows, n, x);
      }
      if (col < last) {
        long double* x[1] = {X.data() + col * n - 1};
        ReflectFused<1>(rows, n, x);
      }
    }
    for (std::int64_t i = n - 2; i >= 1 && pairs.empty(); --i) {
      const long double* row = A.data() + ((i - 1) * n + i);  // A(i, i+1)
      const std::int64_t len = n - i;
      int col = first;
      // Four columns side by side: four separate sums, each in its own
      // order, so that one addition need not wait for the one before.
      for (; col + 4 <= last; col += 4) {
        long double* x0 = X.data() + col * n + i;  // x[i+1] of column col
        long double* x1 = x0 + n;
        long double* x2 = x1 + n;
        long double* x3 = x2 + n;
        long double t0 = 0.0L, t1 = 0.0L, t2 = 0.0L, t3 = 0.0L;
        for (std::int64_t j = 0; j < len; ++j) {
          const long double w = row[j];
          t0 = t0 + w * x0[j];
          t1 = t1 + w * x1[j];
          t2 = t2 + w * x2[j];
          t3 = t3 + w * x3[j];
        }
        const long double a0 = -2.0L * t0, a1 = -2.0L * t1, a2 = -2.0L * t2, a3 = -2.0L * t3;
        for (std::int64_t j = 0; j < len; ++j) {
          const long double w = row[j];
          x0[j] = a0 * w + x0[j];
          x1[j] = a1 * w + x1[j];
          x2[j] = a2 * w + x2[j];
          x3[j] = a3 * w + x3[j];
        }
      }
      for (; col < last; ++col) {
        long double* x = X.data() + col * n + i;
        long double t = 0.0L;
        for (std::int64_t j = 0; j < len; ++j) t = t + row[j] * x[j];
        const long double a = -2.0L * t;
        for (std::int64_t j = 0; j < len; ++j) x[j] = a * row[j] + x[j];
      }
    }
    for (int col = first; col < last; ++col) {
      if (SF.data() == nullptr) {
        STBSOL(X.tail(col * n + 1), SD, SE, Z.tail(col * n + 1), N);
      } else {
        STBSOL2(X.tail(col * n + 1), SD, SE, SF, Z.tail(col * n + 1), N);
      }
    }
    if (progress != nullptr) CheckpointSlow(progress, CalcPhase::kStudy, 0, 0);
  }
  });
}

std::vector<AlfaPoint> AlfaStudy::Sweep(const SweepRange& range) {
  const std::vector<long double> grid = AlfaGrid(range);
  const int count = static_cast<int>(grid.size());
  const std::int64_t n = N_;

  // The trials, their x kept for the way back.
  std::vector<AlfaPoint> sweep;
  sweep.reserve(grid.size());
  RealVector xs(n * count), zs(n * count);
  for (int k = 0; k < count; ++k) {
    Checkpoint(CalcPhase::kStudy);
    sweep.push_back(Evaluate(grid[static_cast<std::size_t>(k)], false));
    for (std::int64_t i = 1; i <= n; ++i) xs[k * n + i] = X_[i];
  }

  // All of them back to the s grid, and the errors.
  BackTransformColumns(A_, SD_, SE_, SF_, N_, count, xs, zs);
  FpCheck();
  for (int k = 0; k < count && run_.Z0.data() != nullptr; ++k) {
    if (k % 64 == 0) Checkpoint(CalcPhase::kStudy);
    AlfaPoint& p = sweep[static_cast<std::size_t>(k)];
    p.error = RelativeError(zs.tail(k * n + 1), run_.Z0, N_, HS_);
    p.hasError = true;
  }
  for (std::int64_t i = 1; i <= n; ++i) Z_[i] = zs[(count - 1) * n + i];
  sweepZ_ = std::move(zs);
  FpCheck();
  return sweep;
}

long double RuleObjective(Rule rule, const AlfaPoint& p) {
  switch (rule) {
    case Rule::kLCurve:
      return -p.curvature;
    case Rule::kGcv:
      return p.gcv;
    case Rule::kQuasiOptimality:
      return p.quasi;
    default:
      return p.error;
  }
}

MethodRule MethodRuleOf(Rule rule) {
  switch (rule) {
    case Rule::kGeneralizedDiscrepancy:
      return MethodRule::kGeneralizedDiscrepancy;
    case Rule::kDiscrepancy:
      return MethodRule::kDiscrepancy;
    case Rule::kLCurve:
      return MethodRule::kLCurve;
    case Rule::kGcv:
      return MethodRule::kGcv;
    case Rule::kQuasiOptimality:
      return MethodRule::kQuasiOptimality;
    case Rule::kOptimal:
      return MethodRule::kOptimal;
  }
  return MethodRule::kOptimal;
}

const char* RuleStatusKey(RuleStatus status) {
  switch (status) {
    case RuleStatus::kRunValue: return "run";
    case RuleStatus::kSolved: return "solved";
    case RuleStatus::kLowerEnd: return "lower-end";
    case RuleStatus::kUpperEnd: return "upper-end";
  }
  return "";
}

const char* RuleName(Rule rule) { return InfoOf(MethodRuleOf(rule)).nameRu; }

namespace {

// A limit far above what any tolerance needs (the bracket shrinks by 0.618 a
// step), against a bracket that rounding keeps from shrinking.
constexpr int kMaxRefineSteps = 300;

}  // namespace

RuleResult RefineMinimum(AlfaStudy& study, const std::vector<AlfaPoint>& sweep,
                         const AlfaObjective& objective, bool withError, long double tolerance) {
  const int P = static_cast<int>(sweep.size());
  const int before = study.evaluations();

  // The grid's best point.
  int kb = 0;
  for (int k = 1; k < P; ++k) {
    if (objective(sweep[static_cast<std::size_t>(k)]) <
        objective(sweep[static_cast<std::size_t>(kb)])) {
      kb = k;
    }
  }
  long double bestAlpha = sweep[static_cast<std::size_t>(kb)].alpha;
  long double bestValue = objective(sweep[static_cast<std::size_t>(kb)]);
  auto f = [&](long double x) {
    Checkpoint(CalcPhase::kStudy);
    const long double alpha = TenTo(x);
    FpCheck();
    const long double v = objective(study.Evaluate(alpha, withError));
    if (v < bestValue) {
      bestValue = v;
      bestAlpha = alpha;
    }
    return v;
  };

  // Golden sections on log10 ALFA between the grid neighbours.
  const long double xlo = LogTen(sweep.front().alpha);
  const long double xhi = LogTen(sweep.back().alpha);
  long double lo = LogTen(sweep[static_cast<std::size_t>(kb > 0 ? kb - 1 : 0)].alpha);
  long double hi = LogTen(sweep[static_cast<std::size_t>(kb < P - 1 ? kb + 1 : P - 1)].alpha);
  const long double g = (sqrtl(5.0L) - 1.0L) / 2.0L;
  long double x1 = hi - g * (hi - lo);
  long double x2 = lo + g * (hi - lo);
  long double f1 = f(x1);
  long double f2 = f(x2);
  for (int step = 0; hi - lo > tolerance && step < kMaxRefineSteps; ++step) {
    if (f1 <= f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - g * (hi - lo);
      f1 = f(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + g * (hi - lo);
      f2 = f(x2);
    }
  }

  RuleResult r;
  r.point = study.Evaluate(bestAlpha, true);
  r.evaluations = study.evaluations() - before;
  const long double xb = LogTen(bestAlpha);
  FpCheck();
  if (xb - xlo <= tolerance) {
    r.status = RuleStatus::kLowerEnd;
  } else if (xhi - xb <= tolerance) {
    r.status = RuleStatus::kUpperEnd;
  } else {
    r.status = RuleStatus::kSolved;
  }
  return r;
}

RuleResult SolveLevel(AlfaStudy& study, const std::vector<AlfaPoint>& sweep,
                      const AlfaObjective& value, long double delta, long double tolerance) {
  const int P = static_cast<int>(sweep.size());
  const int before = study.evaluations();
  RuleResult r;

  int k = 0;
  while (k < P && value(sweep[static_cast<std::size_t>(k)]) < delta) ++k;
  long double alpha = 0.0L;
  if (k == 0) {
    r.status = RuleStatus::kLowerEnd;
    alpha = sweep.front().alpha;
  } else if (k == P) {
    r.status = RuleStatus::kUpperEnd;
    alpha = sweep.back().alpha;
  } else {
    // Bisection: residual < delta at lo, >= delta at hi.
    r.status = RuleStatus::kSolved;
    long double lo = LogTen(sweep[static_cast<std::size_t>(k - 1)].alpha);
    long double hi = LogTen(sweep[static_cast<std::size_t>(k)].alpha);
    for (int step = 0; hi - lo > tolerance && step < kMaxRefineSteps; ++step) {
      Checkpoint(CalcPhase::kStudy);
      const long double mid = (lo + hi) / 2.0L;
      const long double a = TenTo(mid);
      FpCheck();
      if (value(study.Evaluate(a, false)) < delta) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
    alpha = TenTo((lo + hi) / 2.0L);
    FpCheck();
  }
  r.point = study.Evaluate(alpha, true);
  r.evaluations = study.evaluations() - before;
  return r;
}

namespace {

RuleResult RefineRule(AlfaStudy& study, const std::vector<AlfaPoint>& sweep, Rule rule,
                      long double tolerance) {
  RuleResult r = RefineMinimum(
      study, sweep, [rule](const AlfaPoint& p) { return RuleObjective(rule, p); },
      rule == Rule::kOptimal, tolerance);
  r.rule = rule;
  return r;
}

}  // namespace

std::vector<RuleResult> ChooseAlfa(AlfaStudy& study, const std::vector<AlfaPoint>& sweep,
                                   long double tolerance) {
  if (sweep.size() < 2) throw CalcError(Say("правилам нужен перебор не меньше чем из 2 точек"));
  std::vector<RuleResult> rules;
  rules.reserve(kRuleCount);

  // The run's own choice, unchanged.
  RuleResult run;
  run.rule = Rule::kGeneralizedDiscrepancy;
  run.status = RuleStatus::kRunValue;
  const int before = study.evaluations();
  run.point = study.Evaluate(study.run().ALFA, true);
  run.evaluations = study.evaluations() - before;
  rules.push_back(run);

  RuleResult discrepancy = SolveLevel(
      study, sweep, [](const AlfaPoint& p) { return p.residual; }, sqrtl(study.run().DL),
      tolerance);
  discrepancy.rule = Rule::kDiscrepancy;
  rules.push_back(discrepancy);
  rules.push_back(RefineRule(study, sweep, Rule::kLCurve, tolerance));
  rules.push_back(RefineRule(study, sweep, Rule::kGcv, tolerance));
  rules.push_back(RefineRule(study, sweep, Rule::kQuasiOptimality, tolerance));
  // The optimal rule needs the exact solution.
  if (study.run().Z0.data() != nullptr)
    rules.push_back(RefineRule(study, sweep, Rule::kOptimal, tolerance));
  return rules;
}

SweepRange ProblemRange(const AlfaStudy& study, const SweepRange& range) {
  SweepRange r = range;
  const RealVector& lambda = study.Lambda();
  const int N = study.run().N;
  const long double ratio = study.HS() / study.HX();
  const long double top = lambda[N];  // ascending
  if (range.autoTo) r.to = top / ratio;
  if (range.autoFrom) {
    const long double floor = sqrtl(LDBL_EPSILON) * top;
    const long double low = lambda[1] > floor ? lambda[1] : floor;
    r.from = low / ratio / 10.0L;
  }
  // An automatic end that would cross a given one stays a decade beyond it.
  if (range.autoTo && !range.autoFrom && !(r.to > r.from)) r.to = r.from * 10.0L;
  if (range.autoFrom && !range.autoTo && !(r.from < r.to)) r.from = r.to / 10.0L;
  r.autoFrom = false;
  r.autoTo = false;
  FpCheck();
  return r;
}

StudyResult RunStudy(const RegsolRun& run, const StudyOptions& options) {
  AlfaStudy study(run);
  StudyResult result;
  result.range = ProblemRange(study, options.range);
  result.sweep = study.Sweep(result.range);
  result.rules = ChooseAlfa(study, result.sweep, options.tolerance);
  return result;
}

}  // namespace solva
