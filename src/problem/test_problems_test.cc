// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "problem/test_problems.h"

#include <fenv.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "problem/fpfault.h"
#include "testing/scoped_language.h"

namespace solva {
namespace {

constexpr long double kPi = 3.14159265358979323846264338327950288L;

// The references below are written from the continuous definitions (kernel,
// right-hand side, solution) and integrated by Gauss-Legendre quadrature,
// independently of the closed forms the problems use. 20-point Gauss on
// pieces where the integrand is smooth is exact to the last bits, so the
// two may differ only by the rounding of different operation orders: a
// mistaken term, sign or scaling shows at 1e-6 or far above.
constexpr long double kMatchTol = 1e-15L;  // relative to the largest reference entry

// 20-point Gauss-Legendre nodes and weights on [-1, 1], by Newton's method on
// P_20 (a bounded number of steps; it settles in five or six).
struct GaussRule {
  std::vector<long double> node, weight;
  GaussRule() {
    const int m = 20;
    for (int k = 1; k <= m; ++k) {
      long double z = cosl(kPi * (k - 0.25L) / (m + 0.5L)), dp = 0.0L;
      for (int step = 0; step < 100; ++step) {
        long double p0 = 1.0L, p1 = z;
        for (int l = 2; l <= m; ++l) {
          const long double p2 = ((2 * l - 1) * z * p1 - (l - 1) * p0) / l;
          p0 = p1;
          p1 = p2;
        }
        dp = m * (z * p1 - p0) / (z * z - 1.0L);
        const long double dz = p1 / dp;
        z -= dz;
        if (fabsl(dz) < 1e-19L) break;
      }
      node.push_back(z);
      weight.push_back(2.0L / ((1.0L - z * z) * dp * dp));
    }
  }
};

using Fun1 = std::function<long double(long double)>;

// Integral of f over [a, b], split at the points of `breaks` inside (a, b).
long double Integrate(const Fun1& f, long double a, long double b,
                      std::vector<long double> breaks = {}) {
  static const GaussRule rule;
  std::vector<long double> edges = {a};
  for (long double c : breaks)
    if (c > a && c < b) edges.push_back(c);
  edges.push_back(b);
  std::sort(edges.begin() + 1, edges.end() - 1);
  long double sum = 0.0L;
  for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
    const long double mid = (edges[e] + edges[e + 1]) / 2.0L,
                      half = (edges[e + 1] - edges[e]) / 2.0L;
    for (std::size_t k = 0; k < rule.node.size(); ++k)
      sum += rule.weight[k] * half * f(mid + half * rule.node[k]);
  }
  return sum;
}

// Reference values of one problem: A(n, i, j), b(n, i), x(n, j), 1-based;
// an empty b means b = A x.
struct Reference {
  std::function<long double(int, int, int)> A;
  std::function<long double(int, int)> b;
  std::function<long double(int, int)> x;
};

long double Mid(long double from, long double h, int k) { return from + (k - 0.5L) * h; }

// Galerkin with orthonormal box functions: (1/h) times the double integral
// of K over cell i in s and cell j in t (both of width h from `from`); the
// inner integral is split where K has a kink for the given s.
long double GalerkinEntry(const std::function<long double(long double, long double)>& K,
                          const std::function<std::vector<long double>(long double)>& kinks,
                          long double from, long double h, int i, int j) {
  const long double s0 = from + (i - 1) * h, t0 = from + (j - 1) * h;
  const Fun1 inner = [&](long double s) {
    return Integrate([&](long double t) { return K(s, t); }, t0, t0 + h, kinks(s));
  };
  return Integrate(inner, s0, s0 + h) / h;
}

long double CellMean(const Fun1& f, long double from, long double h, int k,
                     std::vector<long double> breaks = {}) {
  const long double a = from + (k - 1) * h;
  return Integrate(f, a, a + h, breaks) / sqrtl(h);
}

long double Phi(long double v) { return fabsl(v) < 3.0L ? 1.0L + cosl(kPi * v / 3.0L) : 0.0L; }

long double Deriv2Kernel(long double s, long double t) {
  return s < t ? s * (t - 1.0L) : t * (s - 1.0L);
}

Reference Deriv2Reference(int example) {
  static const std::function<long double(long double)> f[] = {
      [](long double t) { return t; }, [](long double t) { return expl(t); },
      [](long double t) { return t < 0.5L ? t : 1.0L - t; }};
  static const std::function<long double(long double)> g[] = {
      [](long double s) { return (s * s * s - s) / 6.0L; },
      [](long double s) { return expl(s) + (1.0L - expl(1.0L)) * s - 1.0L; },
      [](long double s) {
        return s < 0.5L ? (4.0L * s * s * s - 3.0L * s) / 24.0L
                        : (-4.0L * s * s * s + 12.0L * s * s - 9.0L * s + 1.0L) / 24.0L;
      }};
  const auto fk = f[example - 1];
  const auto gk = g[example - 1];
  return {[](int n, int i, int j) {
            return GalerkinEntry(
                Deriv2Kernel, [](long double s) { return std::vector<long double>{s}; }, 0.0L,
                1.0L / n, i, j);
          },
          [gk](int n, int i) { return CellMean(gk, 0.0L, 1.0L / n, i, {0.5L}); },
          [fk](int n, int j) { return CellMean(fk, 0.0L, 1.0L / n, j, {0.5L}); }};
}

Reference ShawReference() {
  return {[](int n, int i, int j) {
            const long double h = kPi / n, s = Mid(-kPi / 2.0L, h, i), t = Mid(-kPi / 2.0L, h, j);
            const long double c = cosl(s) + cosl(t), u = kPi * (sinl(s) + sinl(t));
            const long double sinc = (i + j == n + 1) ? 1.0L : sinl(u) / u;
            return h * c * c * sinc * sinc;
          },
          {},
          [](int n, int j) {
            const long double t = Mid(-kPi / 2.0L, kPi / n, j);
            return 2.0L * expl(-6.0L * (t - 0.8L) * (t - 0.8L)) +
                   expl(-2.0L * (t + 0.5L) * (t + 0.5L));
          }};
}

Reference PhillipsReference() {
  return {[](int n, int i, int j) {
            return GalerkinEntry([](long double s, long double t) { return Phi(s - t); },
                                 [](long double s) {
                                   return std::vector<long double>{s - 3.0L, s + 3.0L};
                                 },
                                 -6.0L, 12.0L / n, i, j);
          },
          [](int n, int i) {
            const Fun1 g = [](long double s) {
              const long double a = fabsl(s);
              return (6.0L - a) * (1.0L + 0.5L * cosl(kPi * s / 3.0L)) +
                     9.0L / (2.0L * kPi) * sinl(kPi * a / 3.0L);
            };
            return CellMean(g, -6.0L, 12.0L / n, i, {0.0L});
          },
          [](int n, int j) {
            return CellMean(Phi, -6.0L, 12.0L / n, j, {-3.0L, 3.0L});
          }};
}

// Baart: exact in s (here by Gauss), Simpson's rule in t; b by Simpson's rule.
Reference BaartReference() {
  return {[](int n, int i, int j) {
            const long double hs = kPi / (2.0L * n), ht = kPi / n, s0 = (i - 1) * hs,
                              t0 = (j - 1) * ht;
            const auto F = [&](long double t) {
              return Integrate([t](long double s) { return expl(s * cosl(t)); }, s0, s0 + hs);
            };
            const long double simpson = ht / 6.0L * (F(t0) + 4.0L * F(t0 + ht / 2.0L) + F(t0 + ht));
            return simpson / sqrtl(hs * ht);
          },
          [](int n, int i) {
            const long double hs = kPi / (2.0L * n), s0 = (i - 1) * hs;
            const auto g = [](long double s) { return s == 0.0L ? 2.0L : 2.0L * sinhl(s) / s; };
            return hs / 6.0L * (g(s0) + 4.0L * g(s0 + hs / 2.0L) + g(s0 + hs)) / sqrtl(hs);
          },
          [](int n, int j) {
            return CellMean([](long double t) { return sinl(t); }, 0.0L, kPi / n, j);
          }};
}

Reference FoxgoodReference() {
  return {[](int n, int i, int j) {
            const long double h = 1.0L / n, s = Mid(0.0L, h, i), t = Mid(0.0L, h, j);
            return h * sqrtl(s * s + t * t);
          },
          [](int n, int i) {
            const long double s = Mid(0.0L, 1.0L / n, i);
            return (sqrtl(1.0L + s * s) * (1.0L + s * s) - s * s * s) / 3.0L;
          },
          [](int n, int j) { return Mid(0.0L, 1.0L / n, j); }};
}

// Gravity at n = 8: nt = round(8/3) = 3, nn = round(7) = 7.
Reference GravityReference(int example) {
  static const long double linear8[] = {2.0L / 3.0L, 4.0L / 3.0L, 2.0L, 1.75L,
                                        1.5L,        1.25L,       1.0L, 0.0L};
  static const long double constant8[] = {2.0L, 2.0L, 2.0L, 1.0L, 1.0L, 1.0L, 1.0L, 1.0L};
  return {[](int n, int i, int j) {
            const long double h = 1.0L / n, d = 0.25L, r = Mid(0.0L, h, i) - Mid(0.0L, h, j);
            return h * d / (sqrtl(d * d + r * r) * (d * d + r * r));
          },
          {},
          [example](int n, int j) {
            const long double t = Mid(0.0L, 1.0L / n, j);
            if (example == 1) return sinl(kPi * t) + sinl(2.0L * kPi * t) / 2.0L;
            return example == 2 ? linear8[j - 1] : constant8[j - 1];
          }};
}

// Heat at n = 20: t_i = i on the first half.
Reference HeatReference() {
  return {[](int n, int i, int j) {
            if (i < j) return 0.0L;
            const long double h = 1.0L / n, v = (i - j + 0.5L) * h;
            return h * expl(-1.0L / (4.0L * v)) / (2.0L * sqrtl(kPi) * v * sqrtl(v));
          },
          {},
          [](int, int j) {
            static const long double first[] = {0.1875L, 0.75L, 0.75L};
            if (j <= 3) return first[j - 1];
            return j <= 10 ? 0.75L * expl(-2.0L * (j - 3)) : 0.0L;
          }};
}

Reference WingReference() {
  return {[](int n, int i, int j) {
            const long double h = 1.0L / n, s = Mid(0.0L, h, i), t = Mid(0.0L, h, j);
            return h * t * expl(-s * t * t);
          },
          [](int n, int i) {
            const long double s = Mid(0.0L, 1.0L / n, i);
            return sqrtl(1.0L / n) * (expl(-s / 9.0L) - expl(-4.0L * s / 9.0L)) / (2.0L * s);
          },
          [](int n, int j) {
            const long double t = Mid(0.0L, 1.0L / n, j);
            return (t > 1.0L / 3.0L && t < 2.0L / 3.0L) ? sqrtl(1.0L / n) : 0.0L;
          }};
}

struct MatchCase {
  const char* name;
  int example;
  int n;
  std::function<Reference()> reference;
};

const MatchCase kMatchCases[] = {
    {"shaw", 1, 8, ShawReference},
    {"phillips", 1, 8, PhillipsReference},
    {"baart", 1, 6, BaartReference},
    {"deriv2", 1, 5, [] { return Deriv2Reference(1); }},
    {"deriv2", 2, 5, [] { return Deriv2Reference(2); }},
    {"deriv2", 3, 6, [] { return Deriv2Reference(3); }},  // the kink at 1/2 a cell edge
    {"foxgood", 1, 5, FoxgoodReference},
    {"gravity", 1, 8, [] { return GravityReference(1); }},
    {"gravity", 2, 8, [] { return GravityReference(2); }},
    {"gravity", 3, 8, [] { return GravityReference(3); }},
    {"heat", 1, 20, HeatReference},
    {"wing", 1, 6, WingReference},
};

DiscreteProblem Make(const char* name, int n, int example = 1) {
  const TestProblemInfo* info = FindTestProblem(name);
  if (info == nullptr) throw std::runtime_error(std::string("no problem ") + name);
  return info->make(n, example);
}

long double MaxAbs(const std::vector<long double>& v) {
  long double m = 0.0L;
  for (long double e : v) m = std::max(m, fabsl(e));
  return m;
}

// Every entry of A, b and x against the reference written from the
// continuous definition.
TEST(TestProblemsTest, MatrixRightHandSideAndSolutionMatchTheDefinitions) {
  for (const MatchCase& c : kMatchCases) {
    SCOPED_TRACE(std::string(c.name) + " example " + std::to_string(c.example) + " n " +
                 std::to_string(c.n));
    const int n = c.n;
    const DiscreteProblem p = Make(c.name, n, c.example);
    ASSERT_EQ(p.n, n);
    const Reference ref = c.reference();

    std::vector<long double> A, b, x;
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) A.push_back(ref.A(n, i, j));
    for (int j = 1; j <= n; ++j) x.push_back(ref.x(n, j));
    for (int i = 1; i <= n; ++i) {
      if (ref.b) {
        b.push_back(ref.b(n, i));
      } else {
        long double sum = 0.0L;
        for (int j = 1; j <= n; ++j) sum += A[(i - 1) * n + (j - 1)] * x[j - 1];
        b.push_back(sum);
      }
    }

    const long double tolA = kMatchTol * MaxAbs(A), tolB = kMatchTol * MaxAbs(b),
                      tolX = kMatchTol * MaxAbs(x);
    for (int k = 1; k <= n * n; ++k)
      ASSERT_NEAR(p.A[k], A[k - 1], tolA)
          << "A(" << (k - 1) / n + 1 << ", " << (k - 1) % n + 1 << ")";
    for (int k = 1; k <= n; ++k) {
      ASSERT_NEAR(p.b[k], b[k - 1], tolB) << "b(" << k << ")";
      ASSERT_NEAR(p.x[k], x[k - 1], tolX) << "x(" << k << ")";
    }
  }
}

// The 3 x 3 case of deriv2, example 1, as published with Regularization
// Tools, to the printed digits.
TEST(TestProblemsTest, Deriv2OfOrderThreeGivesThePublishedValues) {
  const DiscreteProblem p = Make("deriv2", 3, 1);
  const long double firstRow[] = {-0.0277778L, -0.0277778L, -0.00925926L};
  const long double b[] = {-0.0151465348398513L, -0.0347479328678941L, -0.0222743159409578L};
  const long double x[] = {0.0962250448649376L, 0.288675134594813L, 0.481125224324688L};
  for (int k = 1; k <= 3; ++k) {
    EXPECT_NEAR(p.A[k], firstRow[k - 1], 0.5e-7L);
    EXPECT_NEAR(p.b[k], b[k - 1], 0.5e-16L);
    EXPECT_NEAR(p.x[k], x[k - 1], 0.5e-15L);
  }
}

long double RelativeResidual(const DiscreteProblem& p) {
  long double r2 = 0.0L, b2 = 0.0L;
  for (int i = 1; i <= p.n; ++i) {
    long double ax = 0.0L;
    for (int j = 1; j <= p.n; ++j) ax += p.A[std::int64_t{i - 1} * p.n + j] * p.x[j];
    r2 += (ax - p.b[i]) * (ax - p.b[i]);
    b2 += p.b[i] * p.b[i];
  }
  return sqrtl(r2 / b2);
}

// Where b is in closed form, A x differs from it by the discretization error
// only, which falls with the order of the method: h^2 for the exact Galerkin
// and midpoint forms, h for wing (its solution jumps inside a cell). For
// deriv2 with f(t) = t the Galerkin system is exact, so A x = b to rounding.
TEST(TestProblemsTest, ClosedFormRightHandSideAgreesWithAxToTheDiscretizationOrder) {
  struct Case {
    const char* name;
    int example;
    int order;
  };
  const Case cases[] = {{"phillips", 1, 2}, {"baart", 1, 2},   {"deriv2", 2, 2},
                        {"deriv2", 3, 2},   {"foxgood", 1, 2}, {"wing", 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " example " + std::to_string(c.example));
    const long double coarse = RelativeResidual(Make(c.name, 16, c.example));
    const long double fine = RelativeResidual(Make(c.name, 64, c.example));
    // Four times the cells: the gap falls by 4^order, less a fifth for the
    // terms of higher order still present at n = 16.
    EXPECT_GT(coarse / fine, 0.8L * powl(4.0L, c.order)) << coarse << " -> " << fine;
    EXPECT_LT(fine, 0.05L);
  }
  EXPECT_LT(RelativeResidual(Make("deriv2", 64, 1)), 1e-17L);
}

// Symmetric kernels on equal grids give matrices symmetric to the bit.
TEST(TestProblemsTest, SymmetricKernelsGiveSymmetricMatrices) {
  for (const char* name : {"shaw", "phillips", "deriv2", "gravity", "foxgood"}) {
    SCOPED_TRACE(name);
    const int n = 12;
    const DiscreteProblem p = Make(name, n);
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j < i; ++j)
        ASSERT_EQ(p.A[(i - 1) * n + j], p.A[(j - 1) * n + i]) << i << ", " << j;
  }
  // shaw's grid is symmetric about 0, so its matrix is persymmetric as well.
  const int n = 12;
  const DiscreteProblem p = Make("shaw", n);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j)
      ASSERT_EQ(p.A[(i - 1) * n + j], p.A[(n - j) * n + (n + 1 - i)]) << i << ", " << j;
}

// Every example of every problem at a larger order: all values finite and no
// floating-point fault raised on the way.
TEST(TestProblemsTest, EveryExampleIsFiniteAndRaisesNoFault) {
  const int n = 256;  // fits every size rule
  for (const TestProblemInfo& info : TestProblems()) {
    for (int example = 1; example <= info.examples; ++example) {
      SCOPED_TRACE(std::string(info.name) + " example " + std::to_string(example));
      FpClear();
      const DiscreteProblem p = info.make(n, example);
      EXPECT_EQ(FpMessage(fetestexcept(FE_ALL_EXCEPT)), "");
      ASSERT_EQ(p.n, n);
      ASSERT_EQ(p.A.size(), std::int64_t{n} * n);
      for (std::int64_t k = 1; k <= p.A.size(); ++k) ASSERT_TRUE(std::isfinite(p.A[k])) << k;
      for (int k = 1; k <= n; ++k) ASSERT_TRUE(std::isfinite(p.b[k]) && std::isfinite(p.x[k])) << k;
    }
  }
  FpClear();
}

// Sizes and examples outside the rules are refused with the rule named.
TEST(TestProblemsTest, SizeRulesAndExamplesAreEnforced) {
  struct Case {
    const char* name;
    int n, example;
    const char* message;
  };
  const Case cases[] = {
      {"shaw", 7, 1, "shaw: n must be even (n = 7)"},
      {"phillips", 10, 1, "phillips: n must be a multiple of 4 (n = 10)"},
      {"baart", 5, 1, "baart: n must be even (n = 5)"},
      {"heat", 9, 1, "heat: n must be even (n = 9)"},
      {"deriv2", 5, 3, "deriv2: n must be even for example 3 (n = 5)"},
      {"deriv2", 1, 3, "deriv2: n must be at least 2 (n = 1)"},
      {"wing", 1, 1, "wing: n must be at least 2 (n = 1)"},
      {"foxgood", 0, 1, "foxgood: n must be at least 2 (n = 0)"},
      {"phillips", -4, 1, "phillips: n must be at least 2 (n = -4)"},
      {"gravity", 8, 4,
       "gravity: exact solution 4 does not exist (the problem has 3 exact solutions)"},
      {"shaw", 8, 0, "shaw: exact solution 0 does not exist (the problem has 1 exact solution)"},
  };
  // The refusals in English; in Russian (the default) the same rules.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const ScopedLanguage english(Language::kEnglish);
    try {
      Make(c.name, c.n, c.example);
      ADD_FAILURE() << "accepted";
    } catch (const CalcError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  const Case russian[] = {
      {"shaw", 7, 1, "shaw: n должно быть чётным (n = 7)"},
      {"wing", 1, 1, "wing: n должно быть не меньше 2 (n = 1)"},
      {"gravity", 8, 4, "gravity: точного решения 4 нет (у задачи точных решений: 3)"},
  };
  for (const Case& c : russian) {
    SCOPED_TRACE(c.message);
    try {
      Make(c.name, c.n, c.example);
      ADD_FAILURE() << "accepted";
    } catch (const CalcError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // The smallest orders the rules allow are accepted, and deriv2 takes n = 3
  // for its first two examples.
  for (const TestProblemInfo& info : TestProblems()) {
    const int smallest = std::string(info.name) == "phillips" ? 4 : 2;
    for (int example = 1; example <= info.examples; ++example)
      EXPECT_NO_THROW(info.make(smallest, example)) << info.name << " example " << example;
  }
  for (int example = 1; example <= 2; ++example) EXPECT_NO_THROW(Make("deriv2", 3, example));
}

TEST(TestProblemsTest, TableListsTheEightProblemsInOrderAndFindsThemByName) {
  const char* names[] = {"shaw",    "phillips", "baart", "deriv2",
                         "foxgood", "gravity",  "heat",  "wing"};
  const std::vector<TestProblemInfo>& table = TestProblems();
  ASSERT_EQ(table.size(), 8u);
  for (std::size_t k = 0; k < table.size(); ++k) {
    EXPECT_STREQ(table[k].name, names[k]);
    EXPECT_EQ(FindTestProblem(names[k]), &table[k]);
    EXPECT_NE(std::string(table[k].title).find(names[k]), std::string::npos);
    EXPECT_FALSE(std::string(table[k].formula).empty());
    EXPECT_FALSE(std::string(table[k].solutions).empty());
    EXPECT_EQ(table[k].examples, (k == 3 || k == 5) ? 3 : 1);
    EXPECT_LT(table[k].sFrom, table[k].sTo);
    EXPECT_LT(table[k].xFrom, table[k].xTo);
  }
  EXPECT_EQ(FindTestProblem("model"), nullptr);
  EXPECT_EQ(FindTestProblem("Shaw"), nullptr);
  EXPECT_EQ(FindTestProblem(""), nullptr);
}

}  // namespace
}  // namespace solva
