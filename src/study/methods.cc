// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "study/methods.h"

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "problem/exactpair.h"
#include "problem/fpfault.h"
#include "problem/messages.h"
#include "problem/kernels.h"
#include "parallel/parallel.h"
#include "solver/bidiag.h"
#include "solver/regsol.h"
#include "solver/stabilizer.h"
#include "solver/stabilizer2.h"

namespace solva {

const char* MethodKey(Method method) { return InfoOf(method).key; }

const char* MethodParameter(Method method) { return InfoOf(method).parameterKey; }

bool ParseMethods(std::string_view list, std::vector<Method>& methods, std::string& bad) {
  methods.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    const std::string_view word =
        list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    const std::optional<Method> m = MethodFromKey(word);
    bool repeated = false;
    if (m) {
      for (Method seen : methods) repeated = repeated || seen == *m;
    }
    if (!m || repeated) {
      bad = std::string(word);
      methods.clear();
      return false;
    }
    methods.push_back(*m);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return true;
}

const char* MethodRuleName(MethodRule rule) {
  return CurrentLanguage() == Language::kEnglish ? InfoOf(rule).nameEn : InfoOf(rule).nameRu;
}

const char* MethodName(Method method) {
  return CurrentLanguage() == Language::kEnglish ? InfoOf(method).nameEn : InfoOf(method).nameRu;
}

const char* MethodParameterTitle(Method method) {
  return CurrentLanguage() == Language::kEnglish ? InfoOf(method).parameterEn : InfoOf(method).parameterRu;
}

const char* MethodRuleKey(MethodRule rule) { return InfoOf(rule).key; }

long double RuleValueOf(RuleValue value, const MethodPoint& p) {
  switch (value) {
    case RuleValue::kNone:
      return 0.0L;
    case RuleValue::kResidual:
      return p.residual;
    case RuleValue::kCurvature:
      return -p.curvature;
    case RuleValue::kGcv:
      return p.gcv;
    case RuleValue::kQuasi:
      return p.quasi;
    case RuleValue::kNcp:
      return p.ncp;
    case RuleValue::kMonotoneError:
      return p.monotoneError;
    case RuleValue::kRausGfrerer:
      return p.rausGfrerer;
    case RuleValue::kHankeRaus:
      return p.hankeRaus;
    case RuleValue::kRobustGcv:
      return p.robustGcv;
    case RuleValue::kError:
      return p.error;
  }
  return 0.0L;
}

namespace {

// A complex number as two extended reals (the arithmetic written out, in
// the order shown).
struct Cx {
  long double re = 0.0L, im = 0.0L;
};

// The discrete Fourier transform out[k] = sum over t of x[t*stride] w^(t*k),
// w = exp(-2 pi i / n), by the mixed-radix splitting n = p*m (p the least
// factor): p transforms of length m, then each out[k] = sum over r of
// w^(r*k) Y_r[k mod m]. `table` holds exp(-2 pi i j / M) for j = 0..M-1, n
// divides M. Costs n * (sum of the prime factors of n).
void MixedRadixDft(const Cx* x, std::int64_t stride, std::int64_t n, Cx* out, std::int64_t M,
                   const std::vector<Cx>& table, std::vector<Cx>& scratch) {
  if (n == 1) {
    out[0] = x[0];
    return;
  }
  std::int64_t p = 2;
  while (n % p != 0 && p * p <= n) ++p;
  if (n % p != 0) p = n;
  const std::int64_t m = n / p;
  for (std::int64_t r = 0; r < p; ++r) {
    MixedRadixDft(x + r * stride, stride * p, m, out + r * m, M, table, scratch);
  }
  const std::int64_t step = M / n;
  scratch.resize(static_cast<std::size_t>(n));
  for (std::int64_t k = 0; k < n; ++k) {
    long double re = 0.0L, im = 0.0L;
    for (std::int64_t r = 0; r < p; ++r) {
      const Cx& w = table[static_cast<std::size_t>((r * k % n) * step)];
      const Cx& y = out[r * m + k % m];
      re = re + (w.re * y.re - w.im * y.im);
      im = im + (w.re * y.im + w.im * y.re);
    }
    scratch[static_cast<std::size_t>(k)] = Cx{re, im};
  }
  for (std::int64_t k = 0; k < n; ++k) out[k] = scratch[static_cast<std::size_t>(k)];
}

}  // namespace

long double NcpDistance(RealView r, int M) {
  if (M < 2) return 1.0L;
  const int q = M / 2;
  const long double pi = 3.14159265358979323846264338327950288L;
  // The roots of unity of the last length, kept by each thread: a study
  // takes hundreds of periodograms of one length.
  thread_local std::vector<Cx> table;
  if (table.size() != static_cast<std::size_t>(M)) {
    table.resize(static_cast<std::size_t>(M));
    for (int t = 0; t < M; ++t) {
      const long double w = 2.0L * pi * static_cast<long double>(t) / static_cast<long double>(M);
      table[static_cast<std::size_t>(t)] = Cx{cosl(w), -sinl(w)};
    }
  }
  std::vector<Cx> x(static_cast<std::size_t>(M)), f(static_cast<std::size_t>(M)), scratch;
  for (int t = 0; t < M; ++t) x[static_cast<std::size_t>(t)] = Cx{r[t + 1], 0.0L};
  MixedRadixDft(x.data(), 1, M, f.data(), M, table, scratch);
  std::vector<long double> p(static_cast<std::size_t>(q) + 1);
  long double total = 0.0L;
  for (int k = 1; k <= q; ++k) {
    const Cx& c = f[static_cast<std::size_t>(k)];
    p[static_cast<std::size_t>(k)] = c.re * c.re + c.im * c.im;
    total = total + p[static_cast<std::size_t>(k)];
  }
  if (!(total > 0.0L)) return 1.0L;
  long double c = 0.0L, dd = 0.0L;
  for (int k = 1; k <= q; ++k) {
    c = c + p[static_cast<std::size_t>(k)];
    const long double t = c / total - static_cast<long double>(k) / static_cast<long double>(q);
    dd = dd + t * t;
  }
  return sqrtl(dd / static_cast<long double>(q));
}

namespace {

struct CornerPoint {
  long double x = 0.0L, y = 0.0L;  // log10 residual, log10 norm
};

// Wedge product of two vectors: negative for a left turn from a to b on a
// curve running from large residuals to small ones.
long double Wedge(long double ax, long double ay, long double bx, long double by) {
  return ax * by - bx * ay;
}

// The point farthest below the chord through the first and the last point.
int ChordCorner(const std::vector<CornerPoint>& P) {
  const std::size_t n = P.size();
  const long double dx = P[n - 1].x - P[0].x, dy = P[n - 1].y - P[0].y;
  int best = 0;
  long double bestCross = 0.0L;
  for (std::size_t k = 0; k < n; ++k) {
    const long double cross = dx * (P[k].y - P[0].y) - dy * (P[k].x - P[0].x);
    if (cross > bestCross) {
      bestCross = cross;
      best = static_cast<int>(k);
    }
  }
  return best;
}

// The pruned curve's segments `seg` (ascending indices of segments of P,
// segment i from point i to i + 1), their unit vectors in `unit`.
// Sharpest left turn: the point after the segment where it happens, or -1.
int SharpestTurn(const std::vector<int>& seg, const std::vector<CornerPoint>& unit) {
  int at = -1;
  long double least = 0.0L;
  for (std::size_t j = 0; j + 1 < seg.size(); ++j) {
    const CornerPoint& a = unit[static_cast<std::size_t>(seg[j])];
    const CornerPoint& b = unit[static_cast<std::size_t>(seg[j + 1])];
    const long double w = Wedge(a.x, a.y, b.x, b.y);
    if (w < least) {
      least = w;
      at = seg[j] + 1;
    }
  }
  return at;
}

// The point of P nearest to the crossing of a steep segment's line with the
// level of an earlier flat segment: of the pruned curve's segments, the
// flattest one that comes before one of the steepest, looking at the c
// flattest and the c steepest for c = 1, 2, ... until such a pair exists.
int GlobalBehaviour(const std::vector<int>& seg, const std::vector<CornerPoint>& unit,
                    const std::vector<CornerPoint>& P) {
  std::vector<int> order(seg);  // by |sin| of the angle with the horizontal, ascending
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return fabsl(unit[static_cast<std::size_t>(a)].y) < fabsl(unit[static_cast<std::size_t>(b)].y);
  });
  const int count = static_cast<int>(order.size());
  int flat = order.front(), steep = order.back();
  bool found = false;
  for (int c = 1; c <= count && !found; ++c) {
    for (int i = 0; i < c && !found; ++i) {
      for (int j = count - 1; j >= count - c && !found; --j) {
        if (order[static_cast<std::size_t>(i)] < order[static_cast<std::size_t>(j)]) {
          flat = order[static_cast<std::size_t>(i)];
          steep = order[static_cast<std::size_t>(j)];
          found = true;
        }
      }
    }
  }
  const CornerPoint& s0 = P[static_cast<std::size_t>(steep)];
  const CornerPoint& s1 = P[static_cast<std::size_t>(steep) + 1];
  const long double level = P[static_cast<std::size_t>(flat)].y;
  long double ox = s1.x;
  if (s1.y != s0.y) ox = s1.x + (level - s1.y) / (s1.y - s0.y) * (s1.x - s0.x);
  int best = 0;
  long double bestDist = 0.0L;
  for (std::size_t k = 0; k < P.size(); ++k) {
    const long double d = (ox - P[k].x) * (ox - P[k].x) + (level - P[k].y) * (level - P[k].y);
    if (k == 0 || d < bestDist) {
      bestDist = d;
      best = static_cast<int>(k);
    }
  }
  return best;
}

}  // namespace

int DiscreteCorner(const std::vector<long double>& residual, const std::vector<long double>& norm) {
  const int n = static_cast<int>(residual.size());
  long double top = 0.0L;
  for (int k = 0; k < n; ++k) {
    const long double r = residual[static_cast<std::size_t>(k)];
    if (std::isfinite(r) && r > top) top = r;
  }
  const long double floor = static_cast<long double>(n) * LDBL_EPSILON * top;
  std::vector<int> kept;
  std::vector<CornerPoint> P;
  for (int k = 0; k < n; ++k) {
    const long double r = residual[static_cast<std::size_t>(k)];
    const long double e = norm[static_cast<std::size_t>(k)];
    if (r > floor && e > 0.0L && std::isfinite(r) && std::isfinite(e)) {
      kept.push_back(k);
      P.push_back({log10l(r), log10l(e)});
    }
  }
  // The curve's last point, the least regularized solution (the whole
  // numerical rank, the last iterate), is dominated by the smallest singular
  // values kept; its segment would be the longest and make a turn of its own.
  if (!kept.empty() && kept.back() == n - 1) {
    kept.pop_back();
    P.pop_back();
  }
  if (kept.size() < 3) return kept.empty() ? 0 : kept.front();
  const int segments = static_cast<int>(P.size()) - 1;
  std::vector<CornerPoint> unit(static_cast<std::size_t>(segments));
  std::vector<long double> length(static_cast<std::size_t>(segments));
  for (int i = 0; i < segments; ++i) {
    const long double dx = P[static_cast<std::size_t>(i) + 1].x - P[static_cast<std::size_t>(i)].x;
    const long double dy = P[static_cast<std::size_t>(i) + 1].y - P[static_cast<std::size_t>(i)].y;
    const long double l = sqrtl(dx * dx + dy * dy);
    length[static_cast<std::size_t>(i)] = l;
    unit[static_cast<std::size_t>(i)] = l > 0.0L ? CornerPoint{dx / l, dy / l} : CornerPoint{};
  }
  std::vector<int> longest(static_cast<std::size_t>(segments));
  for (int i = 0; i < segments; ++i) longest[static_cast<std::size_t>(i)] = i;
  std::stable_sort(longest.begin(), longest.end(), [&](int a, int b) {
    return length[static_cast<std::size_t>(a)] > length[static_cast<std::size_t>(b)];
  });

  std::vector<int> candidates;
  auto add = [&](int c) {
    if (c >= 0 && std::find(candidates.begin(), candidates.end(), c) == candidates.end())
      candidates.push_back(c);
  };
  bool convex = false;
  for (int p = std::min(5, segments); p < 2 * segments; p *= 2) {
    std::vector<int> seg(longest.begin(), longest.begin() + std::min(p, segments));
    std::sort(seg.begin(), seg.end());
    const int turn = SharpestTurn(seg, unit);

    if (turn >= 0) convex = true;
    add(turn);
    add(GlobalBehaviour(seg, unit, P));
  }
  if (!convex) return kept[static_cast<std::size_t>(ChordCorner(P))];

  add(0);
  std::sort(candidates.begin(), candidates.end());

  const std::size_t nc = candidates.size();
  auto at = [&](std::size_t i) { return P[static_cast<std::size_t>(candidates[i])]; };
  // Steps between candidates that climb at least as much as they move left;
  // the step from the first candidate does not count (no turn before it).
  std::vector<std::size_t> climbs;
  for (std::size_t i = 1; i + 1 < nc; ++i) {
    if (at(i + 1).y - at(i).y >= fabsl(at(i + 1).x - at(i).x)) climbs.push_back(i);
  }
  int index = candidates.back();
  if (!climbs.empty()) {
    index = candidates[climbs.back()];
    for (std::size_t i : climbs) {
      const CornerPoint a0 = at(i - 1), a1 = at(i), a2 = at(i + 1);
      const long double l1 = sqrtl((a1.x - a0.x) * (a1.x - a0.x) + (a1.y - a0.y) * (a1.y - a0.y));
      const long double l2 = sqrtl((a2.x - a1.x) * (a2.x - a1.x) + (a2.y - a1.y) * (a2.y - a1.y));
      if (!(l1 > 0.0L && l2 > 0.0L)) continue;
      if (Wedge((a1.x - a0.x) / l1, (a1.y - a0.y) / l1, (a2.x - a1.x) / l2, (a2.y - a1.y) / l2) <=
          0.0L) {
        index = candidates[i];
        break;
      }
    }
  }
  return kept[static_cast<std::size_t>(index)];
}

namespace {

// Solves (T - shift*I) y = y, T symmetric tridiagonal of order n with zero
// diagonal and off-diagonal `off` [0..n-2], by Gaussian elimination with
// partial pivoting (rows i and i+1 swapped when |sub| > |pivot|); an exactly
// zero pivot is replaced by `tiny`. y is 0-based.
void SolveShiftedTridiagonal(const std::vector<long double>& off, long double shift,
                             long double tiny, std::vector<long double>& y) {
  const std::size_t n = y.size();
  std::vector<long double> d(n), du(n), du2(n), dl(n);
  std::vector<char> swapped(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    d[i] = -shift;
    du[i] = i + 1 < n ? off[i] : 0.0L;
    dl[i] = i + 1 < n ? off[i] : 0.0L;
    du2[i] = 0.0L;
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (fabsl(d[i]) >= fabsl(dl[i])) {
      if (d[i] == 0.0L) d[i] = tiny;
      const long double fact = dl[i] / d[i];
      dl[i] = fact;
      d[i + 1] = d[i + 1] - fact * du[i];
    } else {
      const long double fact = d[i] / dl[i];
      d[i] = dl[i];
      dl[i] = fact;
      const long double temp = du[i];
      du[i] = d[i + 1];
      d[i + 1] = temp - fact * d[i + 1];
      if (i + 2 < n) {
        du2[i] = du[i + 1];
        du[i + 1] = -fact * du[i + 1];
      }
      swapped[i] = 1;
    }
  }
  if (d[n - 1] == 0.0L) d[n - 1] = tiny;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (swapped[i]) std::swap(y[i], y[i + 1]);
    y[i + 1] = y[i + 1] - dl[i] * y[i];
  }
  y[n - 1] = y[n - 1] / d[n - 1];
  if (n >= 2) y[n - 2] = (y[n - 2] - du[n - 2] * y[n - 1]) / d[n - 2];
  for (std::size_t k = n >= 2 ? n - 2 : 0; k-- > 0;) {
    y[k] = (y[k] - du[k] * y[k + 1] - du2[k] * y[k + 2]) / d[k];
  }
}

long double Norm2(const long double* v, std::int64_t n) {
  long double s = 0.0L;
  for (std::int64_t i = 0; i < n; ++i) s = s + v[i] * v[i];
  return sqrtl(s);
}

void Normalize(long double* v, std::int64_t n) {
  const long double s = Norm2(v, n);
  if (s > 0.0L) {
    for (std::int64_t i = 0; i < n; ++i) v[i] = v[i] / s;
  }
}

// v := v - (w.v) w for each earlier unit vector w (modified Gram-Schmidt).
void Reorthogonalize(long double* v, const long double* basis, int count, std::int64_t n) {
  for (int j = 0; j < count; ++j) {
    const long double* w = basis + j * n;
    long double t = 0.0L;
    for (std::int64_t i = 0; i < n; ++i) t = t + w[i] * v[i];
    for (std::int64_t i = 0; i < n; ++i) v[i] = v[i] - t * w[i];
  }
}

}  // namespace

BidiagonalSvd SvdOfBidiagonal(RealView BD, RealView BE, int N, int count, RealView b) {
  BidiagonalSvd out = SvdVectors(BD, BE, N, count, b.data() != nullptr);
  if (b.data() != nullptr) out.beta = SvdCoefficients(out, b);
  return out;
}

BidiagonalSvd SvdVectors(RealView BD, RealView BE, int N, int count, bool all) {
  BidiagonalSvd out;
  const std::int64_t n = N;
  const std::int64_t n2 = 2 * n;
  using Vector = Eigen::Matrix<long double, Eigen::Dynamic, 1>;
  using Matrix = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>;
  std::vector<long double> off(static_cast<std::size_t>(n2 - 1));
  for (std::int64_t i = 1; i <= n; ++i) {
    off[static_cast<std::size_t>(2 * i - 2)] = BD[i];
    if (i < n) off[static_cast<std::size_t>(2 * i - 1)] = BE[i];
  }
  Vector diag = Vector::Zero(n2), sub(n2 - 1);
  for (std::int64_t i = 0; i < n2 - 1; ++i) sub(i) = off[static_cast<std::size_t>(i)];
  Eigen::SelfAdjointEigenSolver<Matrix> solver;
  solver.computeFromTridiagonal(diag, sub, Eigen::EigenvaluesOnly);
  FpCheck();
  if (solver.info() != Eigen::Success) {
    throw CalcError(Say("сингулярные числа двухдиагональной матрицы не сошлись"));
  }
  out.sigma = RealVector(n);
  for (std::int64_t i = 1; i <= n; ++i) {
    const long double s = solver.eigenvalues()(n2 - i);  // descending from the largest
    out.sigma[i] = s > 0.0L ? s : 0.0L;
  }

  int K = count > N ? N : count;
  if (count < 0) {
    // The numerical rank of B in 80 bits: the values above N * eps * sigma_1.
    const long double floor = static_cast<long double>(N) * LDBL_EPSILON * out.sigma[1];
    K = 0;
    while (K < N && out.sigma[K + 1] > floor) ++K;
  }
  out.count = K;
  out.U = RealVector(K * n);
  out.V = RealVector(K * n);
  if (all) out.Urest = RealVector((N - K) * n);
  out.all = all;
  const int last = all ? N : K;
  const long double tiny = LDBL_EPSILON * (out.sigma[1] > 0.0L ? out.sigma[1] : 1.0L);
  std::vector<long double> y(static_cast<std::size_t>(n2));
  std::vector<long double> vw(static_cast<std::size_t>(n));
  for (int k = 1; k <= last; ++k) {
    // Inverse iteration from a fixed start with no special direction.
    for (std::int64_t j = 0; j < n2; ++j) {
      y[static_cast<std::size_t>(j)] =
          1.0L + static_cast<long double>((j * 37) % 11) / 16.0L;
    }
    for (int step = 0; step < 2; ++step) {
      SolveShiftedTridiagonal(off, out.sigma[k], tiny, y);
      Normalize(y.data(), n2);
    }
    const bool kept = k <= K;
    long double* v = kept ? out.V.tail((k - 1) * n + 1).data() : vw.data();
    long double* u = kept ? out.U.tail((k - 1) * n + 1).data()
                          : out.Urest.tail((k - K - 1) * n + 1).data();
    for (std::int64_t i = 0; i < n; ++i) {
      v[i] = y[static_cast<std::size_t>(2 * i)];
      u[i] = y[static_cast<std::size_t>(2 * i + 1)];
    }
    if (kept) {
      Reorthogonalize(v, out.V.tail(1).data(), k - 1, n);
      Reorthogonalize(u, out.U.tail(1).data(), k - 1, n);
    }
    Normalize(v, n);
    Normalize(u, n);
  }
  FpCheck();
  return out;
}

RealVector SvdCoefficients(const BidiagonalSvd& svd, RealView b) {
  const std::int64_t n = svd.sigma.size();
  const int N = static_cast<int>(n);
  const int K = svd.count;
  RealVector beta(n);
  const int last = svd.all ? N : K;
  for (int k = 1; k <= last; ++k) {
    const long double* u = k <= K ? svd.U.tail((k - 1) * n + 1).data()
                                  : svd.Urest.tail((k - K - 1) * n + 1).data();
    long double t = 0.0L;
    for (std::int64_t i = 0; i < n; ++i) t = t + u[i] * b[i + 1];
    beta[k] = t;
  }
  FpCheck();
  return beta;
}

CglsRun CglsIterates(RealView BD, RealView BE, RealView b, int N, int maxIter) {
  const std::int64_t n = N;
  CglsRun out;
  const int kmax = maxIter < 0 ? 0 : maxIter;
  out.X = RealVector(kmax * n);
  long double bound = 0.0L;  // max of row and column sums of |B|, >= ||B||
  for (std::int64_t i = 1; i <= n; ++i) {
    const long double row = fabsl(BD[i]) + (i < n ? fabsl(BE[i]) : 0.0L);
    const long double col = fabsl(BD[i]) + (i > 1 ? fabsl(BE[i - 1]) : 0.0L);
    if (row > bound) bound = row;
    if (col > bound) bound = col;
  }
  auto mulB = [&](const std::vector<long double>& p, std::vector<long double>& q) {
    for (std::int64_t i = 1; i <= n; ++i) {
      long double t = BD[i] * p[static_cast<std::size_t>(i - 1)];
      if (i < n) t = t + BE[i] * p[static_cast<std::size_t>(i)];
      q[static_cast<std::size_t>(i - 1)] = t;
    }
  };
  auto mulBt = [&](const std::vector<long double>& r, std::vector<long double>& s) {
    for (std::int64_t i = 1; i <= n; ++i) {
      long double t = BD[i] * r[static_cast<std::size_t>(i - 1)];
      if (i > 1) t = BE[i - 1] * r[static_cast<std::size_t>(i - 2)] + t;
      s[static_cast<std::size_t>(i - 1)] = t;
    }
  };
  const std::size_t sn = static_cast<std::size_t>(n);
  std::vector<long double> x(sn, 0.0L), r(sn), s(sn), p(sn), q(sn);
  for (std::int64_t i = 1; i <= n; ++i) r[static_cast<std::size_t>(i - 1)] = b[i];
  mulBt(r, s);
  std::vector<long double> basis;  // the normalized s_j, one after another
  basis.reserve(static_cast<std::size_t>(kmax) * sn);
  long double gamma = 0.0L;
  for (long double v : s) gamma = gamma + v * v;
  if (!(gamma > 0.0L)) return out;
  const long double gnorm = sqrtl(gamma);
  for (long double v : s) basis.push_back(v / gnorm);
  p = s;
  const long double eps = LDBL_EPSILON * static_cast<long double>(N);
  int stalls = 0;
  long double q0 = 0.0L, pi0 = 1.0L;  // q_(k-1)(0) and pi_(k-1)(0)
  for (int k = 1; k <= kmax; ++k) {
    mulB(p, q);
    long double delta = 0.0L;
    for (long double v : q) delta = delta + v * v;
    if (!(delta > 0.0L)) break;
    const long double alpha = gamma / delta;
    for (std::size_t i = 0; i < sn; ++i) {
      x[i] = x[i] + alpha * p[i];
      r[i] = r[i] - alpha * q[i];
    }
    mulBt(r, s);
    Reorthogonalize(s.data(), basis.data(), k, n);
    long double gnew = 0.0L;
    for (long double v : s) gnew = gnew + v * v;
    long double rr = 0.0L;
    for (long double v : r) rr = rr + v * v;
    for (std::size_t i = 0; i < sn; ++i) out.X[(k - 1) * n + static_cast<std::int64_t>(i) + 1] = x[i];
    out.rr.push_back(rr);
    q0 = q0 + alpha * pi0;
    out.dp0.push_back(q0);
    out.iterations = k;
    FpCheck();
    // Converged to the least-squares solution, or the residual stalls.
    if (sqrtl(gnew) <= eps * bound * sqrtl(rr) || !(gnew > 0.0L)) break;
    if (k >= 2 && rr >= out.rr[static_cast<std::size_t>(k - 2)] * (1.0L - eps)) {
      if (++stalls >= 3) break;
    } else {
      stalls = 0;
    }
    const long double sn2 = sqrtl(gnew);
    for (long double v : s) basis.push_back(v / sn2);
    const long double beta = gnew / gamma;
    for (std::size_t i = 0; i < sn; ++i) p[i] = s[i] + beta * p[i];
    pi0 = 1.0L + beta * pi0;
    gamma = gnew;
  }
  return out;
}

namespace {

// The run's own W2^1 reduction, as REGSOL left it.
struct Reduction {
  RealView A, SD, SE, BD, BE, UR;
  int N = 0, M = 0;
  long double HS = 0.0L, HX = 0.0L, TAIL = 0.0L;
};

Reduction RunReduction(const RegsolRun& run) {
  Reduction r;
  r.N = run.N;
  r.M = run.M;
  const RegsolLayout L = RegsolSlices(run.N, run.M);
  r.A = run.WORK.tail(L.IA);
  r.SD = run.WORK.tail(L.ISD);
  r.SE = run.WORK.tail(L.ISE);
  r.BD = run.WORK.tail(L.IBD);
  r.BE = run.WORK.tail(L.IBE);
  r.UR = run.WORK.tail(L.IUR);
  r.HS = run.HS;
  r.HX = run.HX;
  if (run.M != run.N) {
    DOTPR(r.UR.tail(run.N + 1), r.UR.tail(run.N + 1), run.M - run.N, r.TAIL);
    r.TAIL = r.TAIL * r.HX;
  }
  FpCheck();
  return r;
}

// NCP of U - A Z for Z [1..N].
long double NcpOf(const MethodsInput& in, RealView Z, std::vector<long double>& scratch) {
  const int N = in.run.N;
  const int M = in.run.M;
  scratch.resize(static_cast<std::size_t>(M));
  const RealView AZ(scratch.data());
  MATVEC(in.A, Z, AZ, N, M);
  for (std::int64_t j = 1; j <= M; ++j) AZ[j] = in.U[j] - AZ[j];
  const long double d = NcpDistance(AZ, M);
  FpCheck();
  return d;
}

// The columns NcpColumns takes together: each element of a row of A is
// loaded once for the four.
constexpr int kResidualBlock = 4;

// Four sums t_c = sum over i = 0..n-1 of a[i] * z_c[i], side by side, each
// from 0 in ascending i: one addition need not wait for the one before, and
// a[i] is loaded once for the four. Vec reads an element (a long double or
// an exact pair of doubles).
template <typename Vec>
void FourDots(Vec a, Vec z0, Vec z1, Vec z2, Vec z3, std::int64_t n, long double* t) {
  long double t0 = 0.0L, t1 = 0.0L, t2 = 0.0L, t3 = 0.0L;
  for (std::int64_t i = 0; i < n; ++i) {
    const long double ai = a[i];
    t0 = t0 + ai * z0[i];
    t1 = t1 + ai * z1[i];
    t2 = t2 + ai * z2[i];
    t3 = t3 + ai * z3[i];
  }
  t[0] = t0;
  t[1] = t1;
  t[2] = t2;
  t[3] = t3;
}

struct PlainRow {
  const long double* p;
  long double operator[](std::int64_t i) const { return p[i]; }
};
struct PairRow {
  const ExactPair* p;
  long double operator[](std::int64_t i) const { return JoinPair(p[i]); }
};

// Splits x[0..count-1] into exact pairs; false when one does not split.
bool SplitAll(const long double* x, std::int64_t count, ExactPair* out) {
  bool all = true;
  for (std::int64_t k = 0; k < count; ++k) all = SplitExact(x[k], out[k]) && all;
  return all;
}

// The rows of A a part of NcpColumns takes together: their pairs (16 KB a
// row at N = 1000) and a group of four columns stay in the second-level
// cache while every group of columns passes them.
constexpr std::int64_t kResidualRows = 8;

// NcpColumns: NCP of U - A z_c for the `count` columns of Zs (column c at
// c*N + 1); each residual element is MATVEC's sum (ascending from 0) taken
// from U. Rows of the residuals, then the periodograms of the columns, run
// on ThreadCount() threads; the values do not depend on the count. The
// columns (all at once) and the rows of A (a block at a time) are read as
// exact pairs where every element splits: the same values, loaded faster.
std::vector<long double> NcpColumns(const MethodsInput& in, RealView Zs, int count) {
  const std::int64_t n = in.run.N;
  const std::int64_t m = in.run.M;
  const std::int64_t cols = count;
  std::vector<ExactPair> zpairs(static_cast<std::size_t>(cols * n));
  const bool zsplit = SplitAll(Zs.data(), cols * n, zpairs.data());
  // The residuals, column c at c*M.
  std::vector<long double> R(static_cast<std::size_t>(cols * m));
  const std::int64_t rowBlocks = (m + kResidualRows - 1) / kResidualRows;
  ParallelFor(0, rowBlocks, kResidualRows * cols * n, [&](std::int64_t lo, std::int64_t hi) {
    std::vector<ExactPair> apairs(static_cast<std::size_t>(kResidualRows * n));
    for (std::int64_t blk = lo; blk < hi; ++blk) {
      const std::int64_t j0 = blk * kResidualRows;
      const std::int64_t j1 = j0 + kResidualRows < m ? j0 + kResidualRows : m;
      const bool split = zsplit && SplitAll(in.A.data() + j0 * n, (j1 - j0) * n, apairs.data());
      std::int64_t c = 0;
      for (; c + kResidualBlock <= cols; c += kResidualBlock) {
        for (std::int64_t j = j0; j < j1; ++j) {
          long double t[kResidualBlock];
          if (split) {
            const ExactPair* zp = zpairs.data() + c * n;
            FourDots(PairRow{apairs.data() + (j - j0) * n}, PairRow{zp}, PairRow{zp + n},
                     PairRow{zp + 2 * n}, PairRow{zp + 3 * n}, n, t);
          } else {
            const long double* z = Zs.data() + c * n;
            FourDots(PlainRow{in.A.data() + j * n}, PlainRow{z}, PlainRow{z + n},
                     PlainRow{z + 2 * n}, PlainRow{z + 3 * n}, n, t);
          }
          for (int q = 0; q < kResidualBlock; ++q) {
            R[static_cast<std::size_t>((c + q) * m + j)] = in.U[j + 1] - t[q];
          }
        }
      }
      for (; c < cols; ++c) {
        const long double* z = Zs.data() + c * n;
        for (std::int64_t j = j0; j < j1; ++j) {
          const long double* row = in.A.data() + j * n;
          long double sum = 0.0L;
          for (std::int64_t i = 0; i < n; ++i) sum = sum + row[i] * z[i];
          R[static_cast<std::size_t>(c * m + j)] = in.U[j + 1] - sum;
        }
      }
    }
  });
  FpCheck();
  std::vector<long double> out(static_cast<std::size_t>(count));
  ParallelFor(0, cols, 30 * m, [&](std::int64_t lo, std::int64_t hi) {
    for (std::int64_t c = lo; c < hi; ++c) {
      out[static_cast<std::size_t>(c)] =
          NcpDistance(RealView(R.data() + c * m), static_cast<int>(m));
    }
  });
  FpCheck();
  return out;
}

MethodPoint FromAlfaPoint(const AlfaPoint& p) {
  MethodPoint m;
  m.parameter = p.alpha;
  m.residual = p.residual;
  m.norm = p.norm;
  m.error = p.error;
  m.gcv = p.gcv;
  m.quasi = p.quasi;
  m.curvature = p.curvature;
  m.monotoneError = p.monotoneError;
  m.rausGfrerer = p.rausGfrerer;
  m.hankeRaus = p.hankeRaus;
  m.robustGcv = p.robustGcv;
  m.rho = p.rho;
  m.hasError = p.hasError;
  return m;
}

// The value a Tikhonov rule solves for or minimises, at a point of the
// sweep.
long double AlfaValueOf(RuleValue value, const AlfaPoint& p) {
  return RuleValueOf(value, FromAlfaPoint(p));
}

// A Tikhonov rule that ChooseAlfa does not solve, from the registry: a level
// rule by SolveLevel, a minimum by RefineMinimum.
RuleResult SolveTikhonovRule(AlfaStudy& study, const std::vector<AlfaPoint>& sweep,
                             const RuleInfo& info, long double tolerance) {
  const RuleValue value = info.value;
  const AlfaObjective f = [value](const AlfaPoint& p) { return AlfaValueOf(value, p); };
  if (info.choice == RuleChoice::kLevel) {
    return SolveLevel(study, sweep, f, sqrtl(study.run().DL), tolerance);
  }
  return RefineMinimum(study, sweep, f, value == RuleValue::kError, tolerance);
}

// The Tikhonov method on a ready study: the sweep, the six rules, NCP on
// every point and its rule refined by golden sections on log10 ALFA.
MethodResult TikhonovMethod(Method method, const MethodsInput& in, AlfaStudy& study,
                            const StudyOptions& options, StudyResult* plain) {
  MethodResult out;
  out.method = method;
  const SweepRange range = ProblemRange(study, options.range);
  std::vector<AlfaPoint> sweep = study.Sweep(range);
  std::vector<long double> scratch;
  const std::vector<long double> ncps =
      NcpColumns(in, study.SweepZ(), static_cast<int>(sweep.size()));
  for (std::size_t k = 0; k < sweep.size(); ++k) {
    MethodPoint m = FromAlfaPoint(sweep[k]);
    m.ncp = ncps[k];
    out.curve.push_back(m);
  }
  std::vector<RuleResult> rules = ChooseAlfa(study, sweep, options.tolerance);
  const bool hasExact = in.run.Z0.data() != nullptr;

  // Every rule of the registry in its order: ChooseAlfa's own answers for the
  // rules of the plain study (so that tikhonov1's equal the study's), NCP
  // the grid's best point (the periodogram's distance is too rough a
  // function of ALFA for a refinement to pay), the others solved here.
  const int P = static_cast<int>(out.curve.size());
  for (const RuleInfo& info : kRuleTable) {
    MethodRuleResult r;
    r.rule = info.rule;
    if (!RuleApplies(info.rule, method) || (info.needs == RuleNeeds::kExactSolution && !hasExact) ||
        P == 0) {
      out.rules.push_back(r);
      continue;
    }
    r.defined = true;
    if (info.choice == RuleChoice::kGridMinimum) {
      int kb = 0;
      for (int k = 1; k < P; ++k) {
        if (RuleValueOf(info.value, out.curve[static_cast<std::size_t>(k)]) <
            RuleValueOf(info.value, out.curve[static_cast<std::size_t>(kb)]))
          kb = k;
      }
      r.point = out.curve[static_cast<std::size_t>(kb)];
      r.status = kb == 0 ? RuleStatus::kLowerEnd : kb == P - 1 ? RuleStatus::kUpperEnd
                                                               : RuleStatus::kSolved;
      const long double* zb =
          study.SweepZ().view().data() + static_cast<std::int64_t>(kb) * in.run.N;
      r.z.assign(zb, zb + in.run.N);
      out.rules.push_back(r);
      continue;
    }
    const RuleResult* chosen = nullptr;
    for (const RuleResult& q : rules) {
      if (MethodRuleOf(q.rule) == info.rule) chosen = &q;
    }
    const RuleResult solved =
        chosen != nullptr ? *chosen : SolveTikhonovRule(study, sweep, info, options.tolerance);
    r.status = solved.status;
    r.point = FromAlfaPoint(solved.point);
    study.Evaluate(solved.point.alpha, true);
    r.point.ncp = NcpOf(in, study.Z(), scratch);
    r.z.assign(study.Z().view().data(), study.Z().view().data() + in.run.N);
    out.rules.push_back(r);
  }
  if (plain != nullptr) {
    plain->sweep = std::move(sweep);
    plain->rules = std::move(rules);
    plain->range = range;
  }
  return out;
}

// The rules on a discrete curve (parameter 1, 2, ...), from the registry.
void DiscreteRules(MethodResult& out, long double delta, bool hasExact) {
  const int P = static_cast<int>(out.curve.size());
  auto status = [P](int k) {
    return k == 0 ? RuleStatus::kLowerEnd : k == P - 1 ? RuleStatus::kUpperEnd : RuleStatus::kSolved;
  };
  for (const RuleInfo& info : kRuleTable) {
    MethodRuleResult r;
    r.rule = info.rule;
    if (P == 0 || !RuleApplies(info.rule, out.method) ||
        (info.needs == RuleNeeds::kExactSolution && !hasExact)) {
      out.rules.push_back(r);
      continue;
    }
    r.defined = true;
    auto value = [&](int k) {
      return RuleValueOf(info.value, out.curve[static_cast<std::size_t>(k)]);
    };
    int k = 0;
    switch (info.choice) {
      case RuleChoice::kLevel:
        while (k < P && value(k) > delta) ++k;
        if (k == P) {
          k = P - 1;
          r.status = RuleStatus::kUpperEnd;
        } else {
          r.status = status(k);
        }
        break;
      case RuleChoice::kCorner: {
        std::vector<long double> res, nrm;
        for (const MethodPoint& m : out.curve) {
          res.push_back(m.residual);
          nrm.push_back(m.norm);
        }
        k = DiscreteCorner(res, nrm);
        r.status = status(k);
        break;
      }
      case RuleChoice::kMinimum:
      case RuleChoice::kGridMinimum:
        for (int j = 1; j < P; ++j) {
          if (value(j) < value(k)) k = j;
        }
        r.status = status(k);
        break;
      case RuleChoice::kRunValue:
        r.defined = false;
        break;
    }
    r.point = out.curve[static_cast<std::size_t>(k)];
    out.rules.push_back(r);
  }
}

// Fills error and NCP of a discrete curve from its iterates X (column k at
// k*N + 1, in the standard-form variables of the run's reduction); returns
// the iterates on the s grid, column k at k*N + 1.
RealVector DiscreteErrors(const MethodsInput& in, const Reduction& red, RealVector& X,
                          MethodResult& out) {
  const int count = static_cast<int>(out.curve.size());
  const std::int64_t n = red.N;
  RealVector Z(count * n);
  BackTransformColumns(red.A, red.SD, red.SE, in.run.SF, red.N, count, X, Z);
  FpCheck();
  const std::vector<long double> ncps = NcpColumns(in, Z, count);
  for (int k = 0; k < count; ++k) {
    MethodPoint& m = out.curve[static_cast<std::size_t>(k)];
    if (in.run.Z0.data() != nullptr) {
      m.error = RelativeError(Z.tail(k * n + 1), in.run.Z0, red.N, red.HS);
      m.hasError = true;
    }
    m.ncp = ncps[static_cast<std::size_t>(k)];
  }
  FpCheck();
  return Z;
}

// Each defined rule of a discrete curve keeps its solution: the column of
// Z (DiscreteErrors) of its parameter k, at (k-1)*N + 1.
void KeepRuleSolutions(MethodResult& out, const RealVector& Z, int N) {
  for (MethodRuleResult& r : out.rules) {
    if (!r.defined) continue;
    const std::int64_t k = static_cast<std::int64_t>(r.point.parameter);
    const long double* z = Z.view().data() + (k - 1) * N;
    r.z.assign(z, z + N);
  }
}

long double Gcv(long double residual, int k, int M) {
  // k = M leaves no degree of freedom: the measure is infinite (no flag).
  if (k >= M) return std::numeric_limits<long double>::infinity();
  const long double t = static_cast<long double>(M - k) / static_cast<long double>(M);
  return residual * residual / (t * t);
}

// Robust GCV of a projection-like method: mu2 = k / M.
long double RobustGcv(long double gcv, int k, int M) {
  const long double mu2 = static_cast<long double>(k) / static_cast<long double>(M);
  return (kRobustGcvGamma + (1.0L - kRobustGcvGamma) * mu2) * gcv;
}

}  // namespace

MethodResult PlainStudyMethod(const StudyResult& study,
                              const std::vector<std::vector<long double>>* ruleZ) {
  MethodResult out;
  out.method = Method::kTikhonov1;
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  for (const AlfaPoint& p : study.sweep) {
    MethodPoint m = FromAlfaPoint(p);
    m.ncp = nan;
    out.curve.push_back(m);
  }
  for (const RuleInfo& info : kRuleTable) {
    MethodRuleResult r;
    r.rule = info.rule;
    for (std::size_t k = 0; k < study.rules.size(); ++k) {
      if (MethodRuleOf(study.rules[k].rule) != info.rule) continue;
      r.defined = true;
      r.status = study.rules[k].status;
      r.point = FromAlfaPoint(study.rules[k].point);
      r.point.ncp = nan;
      if (ruleZ != nullptr && k < ruleZ->size()) r.z = (*ruleZ)[k];
    }
    out.rules.push_back(r);
  }
  return out;
}

RealVector TikhonovReduce(RealView Ain, int N, int M, const long double& HS, int order,
                          RealVector& SF) {
  const RegsolLayout L = RegsolSlices(N, M);
  RealVector WORK(L.NEED);
  const RealView A = WORK.tail(L.IA);
  const std::int64_t NM = static_cast<std::int64_t>(N) * M;
  for (std::int64_t k = 1; k <= NM; ++k) A[k] = Ain[k];
  const RealView CD = WORK.tail(L.ICD), CE = WORK.tail(L.ICE);
  const RealView SD = WORK.tail(L.ISD), SE = WORK.tail(L.ISE);
  FpCheck();
  if (order == 0 || order == 1) {
    STBMAT(CD, CE, N, order == 0 ? 0.0L : 1.0L / (HS * HS));
    STBFAC(CD, CE, SD, SE, N);
    OPTRAN(SD, SE, A, N, M);
  } else {
    RealVector CF(N);
    SF = RealVector(N);
    STBMAT2(CD, CE, CF, N, 1.0L / (HS * HS));
    STBFAC2(CD, CE, CF, SD, SE, SF, N);
    OPTRAN2(SD, SE, SF, A, N, M);
  }
  FpCheck();
  const RealView BD = WORK.tail(L.IBD), BE = WORK.tail(L.IBE), W = WORK.tail(L.IW);
  BIDRED(A, BD, BE, W, N, M);
  FpCheck();
  TRIFRM(BD, BE, WORK.tail(L.ITL()), WORK.tail(L.ITU()), WORK.tail(L.ITD), N, M);
  return WORK;
}

void TikhonovRightHandSide(RealView WORK, RealView U, int N, int M) {
  const RegsolLayout L = RegsolSlices(N, M);
  const RealView A = WORK.tail(L.IA), W = WORK.tail(L.IW);
  const RealView BD = WORK.tail(L.IBD), BE = WORK.tail(L.IBE);
  RHSREF(ConstRealSpan(U, M), A, WORK.tail(L.IUR), N, M, W);
  BTMULT(WORK.tail(L.IF), WORK.tail(L.IUR), BD, BE, N, M);
  FpCheck();
}

RealVector TikhonovWorkspace(const MethodsInput& in, int order, RealVector& SF) {
  RealVector WORK = TikhonovReduce(in.A, in.run.N, in.run.M, in.run.HS, order, SF);
  TikhonovRightHandSide(WORK, in.U, in.run.N, in.run.M);
  return WORK;
}

MethodsReduction ReduceMethods(const MethodsInput& input, const std::vector<Method>& methods,
                               bool picard, bool tikhonov) {
  MethodsReduction out;
  const int N = input.run.N;
  const int M = input.run.M;
  const auto asked = [&methods](Method m) {
    return std::find(methods.begin(), methods.end(), m) != methods.end();
  };
  if (tikhonov && asked(Method::kTikhonov0))
    out.work0 = TikhonovReduce(input.A, N, M, input.run.HS, 0, out.SF0);
  if (tikhonov && asked(Method::kTikhonov2))
    out.work2 = TikhonovReduce(input.A, N, M, input.run.HS, 2, out.SF2);
  if (picard || asked(Method::kTsvd)) {
    // The values of all; the vectors of the numerically nonzero ones kept
    // (tsvd), and for the Picard plot the others' u too, for the
    // coefficients of every right-hand side.
    const RegsolLayout L = RegsolSlices(N, M);
    out.svd = SvdVectors(input.run.WORK.tail(L.IBD), input.run.WORK.tail(L.IBE), N, -1, picard);
    out.hasSvd = true;
  }
  return out;
}

MethodsResult RunMethods(const MethodsInput& input, const std::vector<Method>& methods,
                         const StudyOptions& options, bool picard,
                         const MethodsReduction* shared) {
  MethodsResult result;
  if (input.A.data() == nullptr || input.U.data() == nullptr) {
    throw CalcError(Say("методам нужны оператор и правая часть расчёта"));
  }
  const int N = input.run.N;
  const int M = input.run.M;

  // Checks the shape (CalcError) before anything else.
  AlfaStudy runStudy(input.run);
  const Reduction red = RunReduction(input.run);
  const std::int64_t n = N;

  // The parts of the methods that do not depend on U: given, or made here
  // (the Tikhonov orders' each when its method runs, in place, so that one
  // such workspace is held at a time).
  MethodsReduction own;
  if (shared == nullptr) {
    own = ReduceMethods(input, methods, picard, false);
    shared = &own;
  }
  int K = 0;
  const bool needVectors =
      picard || std::find(methods.begin(), methods.end(), Method::kTsvd) != methods.end();
  RealVector beta;
  if (needVectors) {
    if (!shared->hasSvd) throw CalcError(Say("в приведении методов нет сингулярных векторов"));
    // The coefficients of UR[1..N]: of the kept vectors (tsvd), of all for
    // the Picard plot.
    beta = SvdCoefficients(shared->svd, red.UR);
    K = shared->svd.count;
  }
  const BidiagonalSvd& svd = shared->svd;
  if (picard) {
    for (int i = 1; i <= N; ++i) {
      PicardRow row;
      row.i = i;
      row.sigma = svd.sigma[i];
      row.coefficient = fabsl(beta[i]);
      row.ratio = row.sigma > 0.0L ? row.coefficient / row.sigma : 0.0L;
      result.picard.push_back(row);
    }
    FpCheck();
  }

  for (Method method : methods) {
    switch (method) {
      case Method::kTikhonov1: {
        StudyResult plain;
        result.methods.push_back(TikhonovMethod(method, input, runStudy, options, &plain));
        result.study = std::move(plain);
        break;
      }
      case Method::kTikhonov0:
      case Method::kTikhonov2: {
        const bool zero = method == Method::kTikhonov0;
        const RealVector& reduced = zero ? shared->work0 : shared->work2;
        RealVector WORK, SF;
        if (reduced.size() != 0) {
          WORK = RealVector(reduced.size());
          std::copy(reduced.view().data(), reduced.view().data() + reduced.size(),
                    WORK.view().data());
        } else {
          WORK = TikhonovReduce(input.A, N, M, input.run.HS, zero ? 0 : 2, SF);
        }
        TikhonovRightHandSide(WORK, input.U, N, M);
        RegsolRun run = input.run;
        run.WORK = WORK;
        if (reduced.size() != 0) {
          run.SF = zero ? RealView(shared->SF0) : RealView(shared->SF2);
        } else {
          run.SF = SF;
        }
        AlfaStudy study(run);
        result.methods.push_back(TikhonovMethod(method, input, study, options, nullptr));
        break;
      }
      case Method::kTsvd: {
        MethodResult out;
        out.method = method;
        RealVector X(K * n);
        std::vector<long double> x(static_cast<std::size_t>(n), 0.0L);
        std::vector<long double> r(static_cast<std::size_t>(n));
        for (std::int64_t i = 1; i <= n; ++i) r[static_cast<std::size_t>(i - 1)] = red.UR[i];
        for (int k = 1; k <= K; ++k) {
          const long double b = beta[k];
          const long double c = b / svd.sigma[k];
          const RealView v = svd.V.tail((k - 1) * n + 1);
          const RealView u = svd.U.tail((k - 1) * n + 1);
          long double xx = 0.0L, rr = 0.0L;
          for (std::int64_t i = 1; i <= n; ++i) {
            long double& xi = x[static_cast<std::size_t>(i - 1)];
            xi = xi + c * v[i];
            X[(k - 1) * n + i] = xi;
            xx = xx + xi * xi;
            long double& ri = r[static_cast<std::size_t>(i - 1)];
            ri = ri - b * u[i];
            rr = rr + ri * ri;
          }
          MethodPoint m;
          m.parameter = static_cast<long double>(k);
          m.residual = sqrtl(red.HX * rr + red.TAIL);
          m.norm = sqrtl(red.HS * xx);
          m.gcv = Gcv(m.residual, k, M);
          m.quasi = sqrtl(red.HS) * fabsl(c);
          m.monotoneError = m.residual;
          m.rausGfrerer = m.residual;
          m.hankeRaus = m.residual / svd.sigma[k];
          m.robustGcv = RobustGcv(m.gcv, k, M);
          out.curve.push_back(m);
        }
        FpCheck();
        RealVector Z = DiscreteErrors(input, red, X, out);
        DiscreteRules(out, sqrtl(input.run.DL), input.run.Z0.data() != nullptr);
        KeepRuleSolutions(out, Z, N);
        if (options.keepSolutions) out.solutions = std::move(Z);
        result.methods.push_back(std::move(out));
        break;
      }
      case Method::kCgls: {
        MethodResult out;
        out.method = method;
        CglsRun cg = CglsIterates(red.BD, red.BE, red.UR, N, N);
        std::vector<long double> prev(static_cast<std::size_t>(n), 0.0L);
        for (int k = 1; k <= cg.iterations; ++k) {
          long double xx = 0.0L, dd = 0.0L;
          for (std::int64_t i = 1; i <= n; ++i) {
            const long double xi = cg.X[(k - 1) * n + i];
            xx = xx + xi * xi;
            const long double t = xi - prev[static_cast<std::size_t>(i - 1)];
            dd = dd + t * t;
            prev[static_cast<std::size_t>(i - 1)] = xi;
          }
          MethodPoint m;
          m.parameter = static_cast<long double>(k);
          m.residual = sqrtl(red.HX * cg.rr[static_cast<std::size_t>(k - 1)] + red.TAIL);
          m.norm = sqrtl(red.HS * xx);
          m.gcv = Gcv(m.residual, k, M);
          m.quasi = sqrtl(red.HS * dd);
          m.hankeRaus = sqrtl(cg.dp0[static_cast<std::size_t>(k - 1)]) * m.residual;
          m.robustGcv = RobustGcv(m.gcv, k, M);
          out.curve.push_back(m);
        }
        FpCheck();
        RealVector Z = DiscreteErrors(input, red, cg.X, out);
        DiscreteRules(out, sqrtl(input.run.DL), input.run.Z0.data() != nullptr);
        KeepRuleSolutions(out, Z, N);
        if (options.keepSolutions) out.solutions = std::move(Z);
        result.methods.push_back(std::move(out));
        break;
      }
    }
  }
  return result;
}

}  // namespace solva
