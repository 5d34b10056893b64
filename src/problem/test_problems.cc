// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "problem/test_problems.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "problem/fpfault.h"
#include "problem/kernels.h"
#include "problem/messages.h"

// Every problem follows the definition of Hansen's Regularization Tools
// (Numer. Algorithms 6 (1994) 1-35; 46 (2007) 189-194) and keeps its
// notation inside the routines: s is the data variable (the rows of A, the
// right-hand side b), t the solution variable (the columns of A, the exact
// solution x). Galerkin problems use the orthonormal box functions
// 1/sqrt(h) on each cell, so their b and x are cell integrals divided by
// sqrt(h); quadrature problems hold function values at the cell midpoints.

namespace solva {
namespace {

constexpr long double kPi = 3.14159265358979323846264338327950288L;

// The order n must be at least 2 and a multiple of `multiple`; `example` must
// lie in 1..examples. Otherwise throws CalcError naming the problem and the
// broken rule in the current language, e.g. "shaw: n must be even (n = 7)".
void Require(const char* name, int n, int multiple, const char* rule, int example, int examples) {
  if (n < 2) throw CalcError(Say("%1: n должно быть не меньше 2 (n = %2)", name, n));
  if (n % multiple != 0) throw CalcError(Say("%1: %2 (n = %3)", name, SayFromEnglish(rule), n));
  if (example < 1 || example > examples)
    throw CalcError(examples == 1
                        ? Say("%1: точного решения %2 нет (у задачи одно точное решение)", name, example)
                        : Say("%1: точного решения %2 нет (у задачи точных решений: %3)", name, example,
                              examples));
}

// Room for the matrix and both vectors of a problem of order n.
DiscreteProblem Allocate(int n) {
  DiscreteProblem p;
  p.n = n;
  p.A = RealVector(std::int64_t{n} * n);
  p.b = RealVector(n);
  p.x = RealVector(n);
  return p;
}

// A(i, j): row i (data point s_i), column j (solution point t_j).
long double& At(DiscreteProblem& p, int i, int j) { return p.A[std::int64_t{i - 1} * p.n + j]; }

// b = A x, each row summed in ascending order (the program's MATVEC).
void FormRightHandSide(DiscreteProblem& p) { MATVEC(p.A, p.x, p.b, p.n, p.n); }

// SHAW: one-dimensional image restoration (C. B. Shaw, Jr., J. Math. Anal.
// Appl. 37 (1972) 83-112). K(s, t) = (cos s + cos t)^2 (sin u / u)^2,
// u = pi (sin s + sin t), s, t in [-pi/2, pi/2]; midpoint rule on n cells,
// A(i, j) = h K(s_i, t_j), h = pi/n. A is symmetric and persymmetric: each
// value is computed once, for i <= j and i + j <= n + 1, and copied into its
// mirror places; on the antidiagonal (u = 0) the kernel is (2 cos s_i)^2.
// x = 2 exp(-6 (t - 0.8)^2) + exp(-2 (t + 0.5)^2), b = A x. n even.
DiscreteProblem MakeShaw(int n, int example) {
  Require("shaw", n, 2, "n must be even", example, 1);
  DiscreteProblem p = Allocate(n);
  const long double h = kPi / n;

  // Midpoints t_k, their cosines and pi times their sines.
  RealVector t(n), co(n), psi(n);
  for (int k = 1; k <= n; ++k) {
    t[k] = -kPi / 2.0L + (k - 0.5L) * h;
    co[k] = cosl(t[k]);
    psi[k] = kPi * sinl(t[k]);
  }

  for (int i = 1; i <= n / 2; ++i) {
    for (int j = i; j <= n - i; ++j) {
      const long double ss = psi[i] + psi[j];
      const long double r = (co[i] + co[j]) * sinl(ss) / ss;
      const long double v = r * r * h;
      At(p, i, j) = v;
      At(p, j, i) = v;
      At(p, n - j + 1, n - i + 1) = v;
      At(p, n - i + 1, n - j + 1) = v;
    }
    const long double r = 2.0L * co[i];
    const long double v = r * r * h;
    At(p, i, n - i + 1) = v;
    At(p, n - i + 1, i) = v;
  }

  for (int k = 1; k <= n; ++k) {
    const long double d1 = t[k] - 0.8L, d2 = t[k] + 0.5L;
    p.x[k] = 2.0L * expl(-6.0L * (d1 * d1)) + expl(-2.0L * (d2 * d2));
  }
  FormRightHandSide(p);
  return p;
}

// PHILLIPS: D. L. Phillips, J. ACM 9 (1962) 84-97. K(s, t) = phi(s - t),
// phi(v) = 1 + cos(pi v / 3) for |v| < 3, else 0; s, t in [-6, 6]. Galerkin
// with box functions on n cells of width h = 12/n (n a multiple of 4, so
// that +-3 and 0 are cell edges). A is the symmetric Toeplitz matrix of
//   r(k) = h + 9/(h pi^2) (2 c(k) - c(k-1) - c(k+1)),  k = 0..n/4 - 1,
//   r(n/4) = h/2 + 9/(h pi^2) (cos(4 pi/n) - 1),  r(k) = 0 beyond,
// c(k) = cos(4 pi k / n) (the double cell integral of phi, exact). The
// right-hand side g(s) = (6 - |s|)(1 + cos(pi s/3)/2) + 9/(2 pi) sin(pi |s|/3)
// and the solution f = phi are integrated exactly over each cell.
DiscreteProblem MakePhillips(int n, int example) {
  Require("phillips", n, 4, "n must be a multiple of 4", example, 1);
  DiscreteProblem p = Allocate(n);
  const long double h = 12.0L / n;
  const int n4 = n / 4;

  // First column of the Toeplitz matrix.
  const auto c = [n](int k) { return cosl(4.0L * k * kPi / n); };
  const long double w = 9.0L / (h * (kPi * kPi));
  RealVector r(n);
  for (int k = 0; k < n; ++k) r[k + 1] = 0.0L;
  for (int k = 0; k < n4; ++k) r[k + 1] = h + w * (2.0L * c(k) - c(k - 1) - c(k + 1));
  r[n4 + 1] = h / 2.0L + w * (cosl(4.0L * kPi / n) - 1.0L);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) At(p, i, j) = r[std::abs(i - j) + 1];

  // Right-hand side: G is an antiderivative of g on [0, 6]; g is even, so
  // the cells of [-6, 0] mirror those of [0, 6].
  const long double cp = kPi / 3.0L;
  const auto G = [cp](long double s) {
    const long double a = fabsl(s);
    return s * (6.0L - a / 2.0L) +
           ((3.0L - a / 2.0L) * sinl(cp * s) - 2.0L / cp * (cosl(cp * s) - 1.0L)) / cp;
  };
  const long double sqh = sqrtl(h);
  for (int i = n / 2 + 1; i <= n; ++i) {
    const long double s1 = -6.0L + i * h, s0 = s1 - h;
    p.b[i] = (G(s1) - G(s0)) / sqh;
    p.b[n - i + 1] = p.b[i];
  }

  // Solution: phi over the cells of [0, 3], mirrored onto [-3, 0]; zero on
  // |t| > 3.
  for (int k = 1; k <= n; ++k) p.x[k] = 0.0L;
  for (int m = 1; m <= n4; ++m) {
    const long double t1 = m * h, t0 = (m - 1) * h;
    p.x[2 * n4 + m] = (h + (sinl(cp * t1) - sinl(cp * t0)) / cp) / sqh;
    p.x[2 * n4 + 1 - m] = p.x[2 * n4 + m];
  }
  return p;
}

// BAART: M. L. Baart, IMA J. Numer. Anal. 2 (1982) 241-247.
// K(s, t) = exp(s cos t), s in [0, pi/2] (data), t in [0, pi] (solution);
// g(s) = 2 sinh(s)/s, f(t) = sin t. Galerkin with box functions, hs = pi/(2n),
// ht = pi/n: in s the cell integral is exact,
//   F_i(theta) = (exp(s_i cos theta) - exp(s_{i-1} cos theta)) / cos theta
// (= hs where cos theta = 0, i.e. theta = pi/2), and in t Simpson's rule on
// each cell, A(i, j) = (F_i(t_{j-1}) + 4 F_i(t_{j-1/2}) + F_i(t_j)) / (3 sqrt 2).
// b is Simpson's rule on each s cell, x the exact cell integral of sin t.
// n even (so that pi/2 is a t cell edge).
DiscreteProblem MakeBaart(int n, int example) {
  Require("baart", n, 2, "n must be even", example, 1);
  DiscreteProblem p = Allocate(n);
  const long double hs = kPi / (2.0L * n), ht = kPi / n;
  const long double c = 1.0L / (3.0L * sqrtl(2.0L));

  // F_i(theta) for theta = m ht / 2 into V[1..n], from the exponentials
  // E[k + 1] = exp(s_k cos theta) at the cell edges s_k = k hs, k = 0..n.
  RealVector E(n + 1);
  const auto Column = [&](int m, RealVector& V) {
    if (m == n) {
      for (int i = 1; i <= n; ++i) V[i] = hs;
      return;
    }
    const long double co = (m % 2 == 0) ? cosl((m / 2) * ht) : cosl((m / 2 + 0.5L) * ht);
    for (int k = 0; k <= n; ++k) E[k + 1] = expl(k * hs * co);
    for (int i = 1; i <= n; ++i) V[i] = (E[i + 1] - E[i]) / co;
  };

  // Column j takes F at the left edge, the middle and the right edge of its
  // t cell; the right edge of one is the left edge of the next.
  RealVector left(n), middle(n), right(n);
  Column(0, left);
  for (int j = 1; j <= n; ++j) {
    Column(2 * j - 1, middle);
    Column(2 * j, right);
    for (int i = 1; i <= n; ++i) At(p, i, j) = c * (left[i] + 4.0L * middle[i] + right[i]);
    std::swap(left, right);
  }

  // Right-hand side: sinh(s)/s at the half steps s = k hs / 2 (1 at s = 0).
  RealVector si(2 * n);
  for (int k = 1; k <= 2 * n; ++k) {
    const long double s = k * 0.5L * hs;
    si[k] = sinhl(s) / s;
  }
  const long double bs = sqrtl(hs) / 3.0L;
  p.b[1] = (1.0L + 4.0L * si[1] + si[2]) * bs;
  for (int i = 2; i <= n; ++i) p.b[i] = (si[2 * i - 2] + 4.0L * si[2 * i - 1] + si[2 * i]) * bs;

  const long double sqht = sqrtl(ht);
  for (int j = 1; j <= n; ++j) p.x[j] = (cosl((j - 1) * ht) - cosl(j * ht)) / sqht;
  return p;
}

// DERIV2: the Green's function of the second derivative on [0, 1],
// K(s, t) = s (t - 1) for s < t, t (s - 1) for s >= t, Galerkin with box
// functions, h = 1/n, every integral exact:
//   A(i, i) = h^2 ((i^2 - i + 1/4) h - (i - 2/3)),
//   A(i, j) = h^2 (j - 1/2) ((i - 1/2) h - 1), j < i, and A symmetric.
// Examples (L. M. Delves & J. L. Mohamed 1985, p. 310; the third from A. K.
// Louis & P. Maass, Inverse Problems 6 (1990) 427-440):
//   1: g(s) = (s^3 - s)/6, f(t) = t;
//   2: g(s) = exp(s) + (1 - e) s - 1, f(t) = exp(t);
//   3: g(s) = (4 s^3 - 3 s)/24 for s < 1/2, (-4 s^3 + 12 s^2 - 9 s + 1)/24
//      above; f(t) = t for t < 1/2, 1 - t above. As published, this example
//      takes an even n only, so that the kink at 1/2 is a cell edge.
DiscreteProblem MakeDeriv2(int n, int example) {
  Require("deriv2", n, 1, "", example, 3);
  if (example == 3 && n % 2 != 0)
    throw CalcError(Say("%1: %2 (n = %3)", "deriv2", SayFromEnglish("n must be even for example 3"), n));
  DiscreteProblem p = Allocate(n);
  const long double h = 1.0L / n, sqh = sqrtl(h), h32 = h * sqh, h2 = h * h, sqhi = 1.0L / sqh;
  const long double third2 = 2.0L / 3.0L;

  for (int i = 1; i <= n; ++i) {
    const long double li = i;
    At(p, i, i) = h2 * ((li * li - li + 0.25L) * h - (li - third2));
    for (int j = 1; j < i; ++j) {
      At(p, i, j) = h2 * (j - 0.5L) * ((li - 0.5L) * h - 1.0L);
      At(p, j, i) = At(p, i, j);
    }
  }

  switch (example) {
    case 1:
      for (int i = 1; i <= n; ++i) {
        const long double li = i;
        p.b[i] =
            h32 * (li - 0.5L) * ((li * li + (li - 1.0L) * (li - 1.0L)) * h2 / 2.0L - 1.0L) / 6.0L;
        p.x[i] = h32 * (li - 0.5L);
      }
      break;
    case 2: {
      const long double ee = 1.0L - expl(1.0L);
      for (int i = 1; i <= n; ++i) {
        const long double d = expl(i * h) - expl((i - 1) * h);
        p.b[i] = sqhi * (d + ee * (i - 0.5L) * h2 - h);
        p.x[i] = sqhi * d;
      }
      break;
    }
    default: {
      // Integrals of g and f from u to v over a cell of the left half or of
      // the right half of [0, 1]; w = v - u.
      const auto gLeft = [](long double u, long double v) {
        const long double u2 = u * u, v2 = v * v;
        return (v2 + u2 - 1.5L) * (v2 - u2) / 24.0L;
      };
      const auto gRight = [](long double u, long double v, long double w) {
        const long double u2 = u * u, v2 = v * v;
        return (-(v2 + u2) * (v2 - u2) + 4.0L * (v2 * v - u2 * u) - 4.5L * (v2 - u2) + w) / 24.0L;
      };
      const auto fLeft = [](long double u, long double v) { return (v * v - u * u) / 2.0L; };
      const auto fRight = [](long double u, long double v, long double w) {
        return w - (v * v - u * u) / 2.0L;
      };
      for (int i = 1; i <= n; ++i) {
        const long double v = i * h, u = (i - 1) * h;
        if (2 * i <= n) {
          p.b[i] = sqhi * gLeft(u, v);
          p.x[i] = sqhi * fLeft(u, v);
        } else {
          p.b[i] = sqhi * gRight(u, v, h);
          p.x[i] = sqhi * fRight(u, v, h);
        }
      }
      break;
    }
  }
  return p;
}

// FOXGOOD: after Fox & Goodwin (C. T. H. Baker, The Numerical Treatment of
// Integral Equations, 1977, p. 665). K(s, t) = sqrt(s^2 + t^2) on [0, 1],
// f(t) = t, g(s) = ((1 + s^2)^(3/2) - s^3)/3; midpoint rule, h = 1/n,
// A(i, j) = h sqrt(t_i^2 + t_j^2), x = t, b = g at the midpoints.
DiscreteProblem MakeFoxgood(int n, int example) {
  Require("foxgood", n, 1, "", example, 1);
  DiscreteProblem p = Allocate(n);
  const long double h = 1.0L / n;
  RealVector t(n);
  for (int k = 1; k <= n; ++k) t[k] = h * (k - 0.5L);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) At(p, i, j) = h * sqrtl(t[i] * t[i] + t[j] * t[j]);
  for (int k = 1; k <= n; ++k) {
    p.x[k] = t[k];
    p.b[k] = (powl(1.0L + t[k] * t[k], 1.5L) - t[k] * t[k] * t[k]) / 3.0L;
  }
  return p;
}

// GRAVITY: one-dimensional gravity surveying (G. M. Wing & J. D. Zahrt, A
// Primer on Integral Equations of the First Kind, 1991, p. 17).
// K(s, t) = d (d^2 + (s - t)^2)^(-3/2), d = 0.25, s, t in [0, 1]; midpoint
// rule, A(i, j) = h d / (d^2 + (s_i - t_j)^2)^(3/2), h = 1/n, b = A x.
// Examples, with nt = round(n/3), nn = round(7n/8) (halves away from zero):
//   1: f(t) = sin(pi t) + sin(2 pi t)/2;
//   2: piecewise linear: x_k = 2k/nt up to nt, falling linearly to 1 at nn
//      ((2 nn - nt - k)/(nn - nt)), then to 0 at n ((n - k)/(n - nn));
//   3: piecewise constant: 2 up to nt, 1 beyond.
DiscreteProblem MakeGravity(int n, int example) {
  Require("gravity", n, 1, "", example, 3);
  DiscreteProblem p = Allocate(n);
  const long double h = 1.0L / n, d = 0.25L;
  RealVector t(n);
  for (int k = 1; k <= n; ++k) t[k] = h * (k - 0.5L);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      // q^(3/2) as q sqrt(q): the same to an ulp and far cheaper than powl.
      const long double r = t[i] - t[j], q = d * d + r * r;
      At(p, i, j) = h * d / (q * sqrtl(q));
    }
  }

  const int nt = static_cast<int>(lroundl(n / 3.0L));
  const int nn = static_cast<int>(lroundl(7.0L * n / 8.0L));
  for (int k = 1; k <= n; ++k) {
    switch (example) {
      case 1:
        p.x[k] = sinl(kPi * t[k]) + 0.5L * sinl(2.0L * kPi * t[k]);
        break;
      case 2:
        if (k <= nt)
          p.x[k] = (2.0L / nt) * k;
        else if (k <= nn)
          p.x[k] = static_cast<long double>(2 * nn - nt - k) / (nn - nt);
        else
          p.x[k] = static_cast<long double>(n - k) / (n - nn);
        break;
      default:
        p.x[k] = k <= nt ? 2.0L : 1.0L;
        break;
    }
  }
  FormRightHandSide(p);
  return p;
}

// HEAT: the inverse heat equation (A. S. Carasso, SIAM J. Appl. Math. 42
// (1982) 558-574; L. Elden 1983), a Volterra equation on [0, 1] with
// K(s, t) = k(s - t), k(v) = v^(-3/2) / (2 kappa sqrt(pi)) exp(-1/(4 kappa^2 v)),
// kappa = 1; midpoint rule: A is lower triangular Toeplitz,
// A(i, j) = h k((i - j + 1/2) h) for i >= j, h = 1/n. The exact solution,
// with t_i = 20 i / n on the first half (zero on the second):
//   0.75 t_i^2 / 4 for t_i < 2, 0.75 + (t_i - 2)(3 - t_i) for t_i < 3,
//   0.75 exp(-2 (t_i - 3)) beyond; b = A x. n even.
DiscreteProblem MakeHeat(int n, int example) {
  Require("heat", n, 2, "n must be even", example, 1);
  DiscreteProblem p = Allocate(n);
  const long double kappa = 1.0L;
  const long double h = 1.0L / n;
  const long double c = h / (2.0L * kappa * sqrtl(kPi));
  const long double d = 1.0L / (4.0L * kappa * kappa);

  RealVector k(n);
  for (int m = 1; m <= n; ++m) {
    const long double v = h / 2.0L + (m - 1) * h;
    k[m] = c * powl(v, -1.5L) * expl(-d / v);
  }
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) At(p, i, j) = i >= j ? k[i - j + 1] : 0.0L;

  for (int i = 1; i <= n; ++i) p.x[i] = 0.0L;
  for (int i = 1; i <= n / 2; ++i) {
    const long double ti = i * 20.0L / n;
    if (ti < 2.0L)
      p.x[i] = 0.75L * (ti * ti) / 4.0L;
    else if (ti < 3.0L)
      p.x[i] = 0.75L + (ti - 2.0L) * (3.0L - ti);
    else
      p.x[i] = 0.75L * expl(-(ti - 3.0L) * 2.0L);
  }
  FormRightHandSide(p);
  return p;
}

// WING: G. M. Wing, A Primer on Integral Equations of the First Kind, 1991,
// p. 109. K(s, t) = t exp(-s t^2) on [0, 1], f(t) = 1 on (1/3, 2/3), else 0,
// g(s) = (exp(-s/9) - exp(-4s/9)) / (2 s). Galerkin with box functions, both
// integrations by the midpoint rule, h = 1/n: A(i, j) = h t_j exp(-s_i t_j^2),
// b = sqrt(h) g(s_i), x = sqrt(h) where 1/3 < t_j < 2/3.
DiscreteProblem MakeWing(int n, int example) {
  Require("wing", n, 1, "", example, 1);
  DiscreteProblem p = Allocate(n);
  const long double h = 1.0L / n, sqh = sqrtl(h);
  const long double t1 = 1.0L / 3.0L, t2 = 2.0L / 3.0L;
  RealVector t(n);
  for (int k = 1; k <= n; ++k) t[k] = (k - 0.5L) * h;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) At(p, i, j) = h * t[j] * expl(-t[i] * (t[j] * t[j]));
  for (int k = 1; k <= n; ++k) {
    p.b[k] = sqh * 0.5L * (expl(-t[k] * (t1 * t1)) - expl(-t[k] * (t2 * t2))) / t[k];
    p.x[k] = (t1 < t[k] && t[k] < t2) ? sqh : 0.0L;
  }
  return p;
}

}  // namespace

const std::vector<TestProblemInfo>& TestProblems() {
  static const std::vector<TestProblemInfo> table = {
      {"shaw", "Задача Шоу (shaw)",
       "K(s,t) = (cos s + cos t)^2 (sin u / u)^2, u = pi (sin s + sin t); s, t in [-pi/2, pi/2]",
       "f(t) = 2 exp(-6 (t-0.8)^2) + exp(-2 (t+0.5)^2)", "n must be even", 1, -kPi / 2.0L,
       kPi / 2.0L, -kPi / 2.0L, kPi / 2.0L, MakeShaw, false},
      {"phillips", "Задача Филлипса (phillips)",
       "K(s,t) = phi(s-t), phi(v) = 1 + cos(pi v/3) for |v| < 3, else 0; s, t in [-6, 6]",
       "f(t) = phi(t)", "n must be a multiple of 4", 1, -6.0L, 6.0L, -6.0L, 6.0L, MakePhillips, false},
      {"baart", "Задача Баарта (baart)",
       "K(s,t) = exp(s cos t); s in [0, pi/2], t in [0, pi]; g(s) = 2 sinh(s)/s", "f(t) = sin t",
       "n must be even", 1, 0.0L, kPi, 0.0L, kPi / 2.0L, MakeBaart, false},
      {"deriv2", "Вторая производная (deriv2)",
       "K(s,t) = s (t-1) for s < t, t (s-1) for s >= t; s, t in [0, 1]",
       "1: f(t) = t; 2: f(t) = exp(t); 3: f(t) = t for t < 1/2, 1-t for t >= 1/2",
       "n must be even for example 3", 3, 0.0L,
       1.0L, 0.0L, 1.0L, MakeDeriv2, false},
      {"foxgood", "Задача Фокса - Гудвина (foxgood)",
       "K(s,t) = sqrt(s^2 + t^2); s, t in [0, 1]; g(s) = ((1+s^2)^(3/2) - s^3)/3", "f(t) = t", "",
       1, 0.0L, 1.0L, 0.0L, 1.0L, MakeFoxgood, false},
      {"gravity", "Гравиразведка (gravity)",
       "K(s,t) = d (d^2 + (s-t)^2)^(-3/2), d = 0.25; s, t in [0, 1]",
       "1: f(t) = sin(pi t) + sin(2 pi t)/2; 2: piecewise linear; 3: piecewise constant", "", 3,
       0.0L, 1.0L, 0.0L, 1.0L, MakeGravity, false},
      {"heat", "Обратная задача теплопроводности (heat)",
       "K(s,t) = k(s-t), k(v) = v^(-3/2) exp(-1/(4 v)) / (2 sqrt(pi)) for v > 0, else 0 "
       "(kappa = 1); s, t in [0, 1]",
       "f(t) = 0.75 (20t)^2/4 below t = 0.1, 0.75 + (20t-2)(3-20t) below 0.15, "
       "0.75 exp(-2 (20t-3)) below 0.5, 0 above",
       "n must be even", 1, 0.0L, 1.0L, 0.0L, 1.0L, MakeHeat, true},
      {"wing", "Задача Винга (wing)",
       "K(s,t) = t exp(-s t^2); s, t in [0, 1]; g(s) = (exp(-s/9) - exp(-4s/9))/(2s)",
       "f(t) = 1 for 1/3 < t < 2/3, else 0", "", 1, 0.0L, 1.0L, 0.0L, 1.0L, MakeWing, false},
  };
  return table;
}

const TestProblemInfo* FindTestProblem(std::string_view name) {
  for (const TestProblemInfo& p : TestProblems())
    if (name == p.name) return &p;
  return nullptr;
}

}  // namespace solva
