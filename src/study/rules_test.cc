// SOLVA - regularized solution of Fredholm integral equations of the first kind.
// The registries of methods and rules, and each rule checked by its defining
// property, computed here from a dense SVD (Eigen) rather than through the
// sweep that the study uses.
#include <Eigen/Dense>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "problem/fpfault.h"
#include "problem/test_problems.h"
#include "solver/regsol.h"
#include "study/methods.h"
#include "study/noise.h"
#include "study/registry.h"
#include "testing/model_problem.h"
#include "testing/scoped_language.h"
#include "testing/small_bidiagonal.h"
#include "testing/solved_model.h"

namespace solva {
namespace {

using Matrix = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>;
using Vector = Eigen::Matrix<long double, Eigen::Dynamic, 1>;

// The methods' input of a solved model problem: its run, operator and
// noisy right-hand side.
MethodsInput InputOf(const test::NoisySolvedModel& s) {
  MethodsInput in;
  in.run = s.Run();
  in.A = s.p.A;
  in.U = s.U;
  return in;
}

const std::vector<Method> kEveryMethod = {Method::kTikhonov0, Method::kTikhonov1,
                                          Method::kTikhonov2, Method::kTsvd, Method::kCgls};

TEST(RegistryTest, EveryEntryIsCompleteAndFoundByItsKey) {
  std::set<std::string> keys, names;
  for (const RuleInfo& r : kRuleTable) {
    SCOPED_TRACE(r.key);
    EXPECT_TRUE(keys.insert(r.key).second) << "key twice";
    EXPECT_TRUE(names.insert(r.nameRu).second) << "name twice";
    EXPECT_STRNE(r.nameEn, "");
    ASSERT_TRUE(RuleFromKey(r.key).has_value());
    EXPECT_EQ(*RuleFromKey(r.key), r.rule);
    EXPECT_EQ(&InfoOf(r.rule), &r);
    EXPECT_STREQ(MethodRuleKey(r.rule), r.key);
    EXPECT_STREQ(MethodRuleName(r.rule), r.nameRu);
    const ScopedLanguage english(Language::kEnglish);
    EXPECT_STREQ(MethodRuleName(r.rule), r.nameEn);
  }
  // Colours tell the rules apart.
  std::set<std::uint32_t> colours;
  for (const RuleInfo& r : kRuleTable)
    colours.insert((r.colour.r << 16) | (r.colour.g << 8) | r.colour.b);
  EXPECT_EQ(colours.size(), kRuleTable.size());
  for (const MethodInfo& m : kMethodTable) {
    SCOPED_TRACE(m.key);
    ASSERT_TRUE(MethodFromKey(m.key).has_value());
    EXPECT_EQ(*MethodFromKey(m.key), m.method);
    EXPECT_STREQ(MethodKey(m.method), m.key);
    EXPECT_STREQ(MethodParameter(m.method), m.parameterKey);
    EXPECT_STREQ(MethodName(m.method), m.nameRu);
    EXPECT_STREQ(MethodParameterTitle(m.method), m.parameterRu);
    const ScopedLanguage english(Language::kEnglish);
    EXPECT_STREQ(MethodName(m.method), m.nameEn);
    EXPECT_STREQ(MethodParameterTitle(m.method), m.parameterEn);
  }
  EXPECT_FALSE(RuleFromKey("").has_value());
  EXPECT_FALSE(MethodFromKey("tikhonov3").has_value());
}

// Every method gets a result for every rule of the registry in its order,
// defined exactly where the registry says the rule applies, each defined one
// with a parameter on the method's curve or range and its solution.
TEST(RegistryTest, EveryMethodHasEveryRuleWhereItApplies) {
  const test::NoisySolvedModel s(16, 20, 1e-6L, 1);
  const MethodsInput in = InputOf(s);
  FpClear();
  const MethodsResult r = RunMethods(in, kEveryMethod, StudyOptions{}, false);
  FpCheck();
  ASSERT_EQ(r.methods.size(), kEveryMethod.size());
  for (const MethodResult& m : r.methods) {
    SCOPED_TRACE(MethodKey(m.method));
    ASSERT_EQ(m.rules.size(), kRuleTable.size());
    for (std::size_t i = 0; i < kRuleTable.size(); ++i) {
      const MethodRuleResult& q = m.rules[i];
      SCOPED_TRACE(kRuleTable[i].key);
      EXPECT_EQ(q.rule, kRuleTable[i].rule);
      EXPECT_EQ(q.defined, RuleApplies(q.rule, m.method));
      if (!q.defined) continue;
      EXPECT_EQ(q.z.size(), 16u);
      if (IsDiscrete(m.method)) {
        EXPECT_GE(q.point.parameter, 1.0L);
        EXPECT_LE(q.point.parameter, static_cast<long double>(m.curve.size()));
      } else {
        EXPECT_GT(q.point.parameter, 0.0L);
      }
    }
  }
}

// The dense picture of a Tikhonov order: A S^-1 = U Sigma V^T with C = S^T S,
// beta = U^T u and the part of u outside the range.
struct DenseTikhonov {
  Vector sigma, beta;
  long double tail2 = 0.0L;  // ||u||^2 - ||beta||^2
  long double HX = 0.0L, ratio = 0.0L;
  int M = 0;

  DenseTikhonov(const test::NoisySolvedModel& s, int order) : HX(s.p.HX), M(s.p.M) {
    const int N = s.p.N;
    Matrix A(M, N), C = Matrix::Identity(N, N);
    for (int j = 0; j < M; ++j)
      for (int i = 0; i < N; ++i) A(j, i) = s.p.A[static_cast<std::int64_t>(j) * N + i + 1];
    const long double X = 1.0L / (s.p.HS * s.p.HS);
    for (int k = 0; order >= 1 && k + 1 < N; ++k) {
      Vector d = Vector::Zero(N);
      d(k) = -1.0L;
      d(k + 1) = 1.0L;
      C += X * d * d.transpose();
    }
    for (int k = 0; order == 2 && k + 2 < N; ++k) {
      Vector d = Vector::Zero(N);
      d(k) = 1.0L;
      d(k + 1) = -2.0L;
      d(k + 2) = 1.0L;
      C += X * X * d * d.transpose();
    }
    const Matrix S = C.llt().matrixU();
    const Matrix As = A * S.inverse();
    Eigen::JacobiSVD<Matrix> svd(As, Eigen::ComputeThinU);
    Vector u(M);
    for (int j = 0; j < M; ++j) u(j) = s.U[j + 1];
    sigma = svd.singularValues();
    beta = svd.matrixU().transpose() * u;
    tail2 = u.squaredNorm() - beta.squaredNorm();
    ratio = s.p.HS / s.p.HX;
  }
  // (r, r2), ||r2||^2, ||r||^2, trace(A_alpha) and trace(A_alpha^2) at ALFA.
  struct At {
    long double rr2 = 0, r2r2 = 0, rr = 0, t1 = 0, t2 = 0;
  };
  At Evaluate(long double alpha) const {
    At a;
    const long double ar = alpha * ratio;
    for (int i = 0; i < sigma.size(); ++i) {
      const long double s2 = sigma(i) * sigma(i);
      const long double g = ar / (s2 + ar), f = s2 / (s2 + ar), b2 = beta(i) * beta(i);
      a.rr += HX * g * g * b2;
      a.rr2 += HX * g * g * g * b2;
      a.r2r2 += HX * g * g * g * g * b2;
      a.t1 += f;
      a.t2 += f * f;
    }
    a.rr += HX * tail2;
    a.rr2 += HX * tail2;
    a.r2r2 += HX * tail2;
    return a;
  }
  long double Gcv(const At& a) const {
    const long double t = (M - a.t1) / M;
    return a.rr / (t * t);
  }
};

// The four rules on each Tikhonov order, against the dense formulas: the
// monotone error and Raus-Gfrerer rules meet delta at their ALFA, and the
// Hanke-Raus and robust GCV functions are no smaller anywhere on the sweep
// than at the rule's ALFA.
TEST(RulesTest, TikhonovRulesHaveTheirDefiningProperty) {
  const test::NoisySolvedModel s(14, 18, 1e-6L, 3);
  const MethodsInput in = InputOf(s);
  FpClear();
  const MethodsResult r = RunMethods(
      in, {Method::kTikhonov0, Method::kTikhonov1, Method::kTikhonov2}, StudyOptions{}, false);
  FpCheck();
  const long double delta = sqrtl(s.s.DL);
  for (const MethodResult& m : r.methods) {
    SCOPED_TRACE(MethodKey(m.method));
    const DenseTikhonov dense(s, InfoOf(m.method).tikhonovOrder);
    auto rule = [&](MethodRule k) { return m.rules[static_cast<std::size_t>(k)]; };
    // Level rules.
    const MethodRuleResult me = rule(MethodRule::kMonotoneError);
    ASSERT_EQ(me.status, RuleStatus::kSolved);
    const auto at = dense.Evaluate(me.point.parameter);
    EXPECT_NEAR(static_cast<double>(at.rr2 / sqrtl(at.r2r2) / delta), 1.0, 1e-5);
    EXPECT_NEAR(static_cast<double>(me.point.monotoneError / delta), 1.0, 1e-5);
    const MethodRuleResult rg = rule(MethodRule::kRausGfrerer);
    ASSERT_EQ(rg.status, RuleStatus::kSolved);
    EXPECT_NEAR(static_cast<double>(sqrtl(dense.Evaluate(rg.point.parameter).rr2) / delta), 1.0,
                1e-5);
    // The known order of the three noise-level rules: with g_i = ALFA r /
    // (sigma_i^2 + ALFA r) in [0, 1], ||r2||^2 <= (r, r2) <= ||r||^2 makes
    // sqrt((r, r2)) <= (r, r2) / ||r2|| <= ||r||, so the discrepancy's ALFA
    // is the least, Raus-Gfrerer's the largest.
    EXPECT_LT(rule(MethodRule::kDiscrepancy).point.parameter, me.point.parameter);
    EXPECT_LT(me.point.parameter, rg.point.parameter);
    // Minimum rules.
    auto hr = [&](long double a) { return sqrtl(dense.Evaluate(a).rr2 / a); };
    auto rgcv = [&](long double a) {
      const auto e = dense.Evaluate(a);
      return (kRobustGcvGamma + (1.0L - kRobustGcvGamma) * e.t2 / dense.M) * dense.Gcv(e);
    };
    const long double aHr = rule(MethodRule::kHankeRaus).point.parameter;
    const long double aRgcv = rule(MethodRule::kRobustGcv).point.parameter;
    EXPECT_NEAR(static_cast<double>(rule(MethodRule::kHankeRaus).point.hankeRaus / hr(aHr)), 1.0,
                1e-9);
    EXPECT_NEAR(static_cast<double>(rule(MethodRule::kRobustGcv).point.robustGcv / rgcv(aRgcv)),
                1.0, 1e-9);
    for (const MethodPoint& p : m.curve) {
      EXPECT_LE(hr(aHr), hr(p.parameter) * (1.0L + 1e-12L)) << static_cast<double>(p.parameter);
      EXPECT_LE(rgcv(aRgcv), rgcv(p.parameter) * (1.0L + 1e-12L)) << static_cast<double>(p.parameter);
    }
  }
}

// The L-curve, GCV and quasi-optimality rules on each Tikhonov order, judged
// by their definitions from the sweep's points and the dense SVD, not by the
// values the study computes for them:
//   L-curve: the curvature of (ln residual, ln norm) as a function of
//     ln ALFA, kappa = (x' y'' - x'' y') / (x'^2 + y'^2)^(3/2), from finite
//     differences over the sweep's points, is near the sweep's largest at the
//     rule's ALFA (interpolated between its two grid neighbours);
//   GCV: residual^2 / (trace(I - influence)/M)^2, the trace from the dense
//     SVD's filter factors, is no larger at the rule's ALFA than at any sweep
//     point;
//   quasi-optimality: ALFA ||dz/dALFA|| in the order's norm, dz/dALFA by a
//     central difference of the dense solution, likewise.
TEST(RulesTest, TikhonovLCurveGcvAndQuasiOptimalityHaveTheirDefiningProperty) {
  const test::NoisySolvedModel s(20, 24, 1e-8L, 1);
  const MethodsInput in = InputOf(s);
  FpClear();
  const MethodsResult r = RunMethods(
      in, {Method::kTikhonov0, Method::kTikhonov1, Method::kTikhonov2}, StudyOptions{}, false);
  FpCheck();
  for (const MethodResult& m : r.methods) {
    SCOPED_TRACE(MethodKey(m.method));
    const DenseTikhonov dense(s, InfoOf(m.method).tikhonovOrder);
    auto rule = [&](MethodRule k) { return m.rules[static_cast<std::size_t>(k)]; };
    const std::vector<MethodPoint>& c = m.curve;
    const std::size_t P = c.size();
    ASSERT_GE(P, 20u);

    // L-curve: three-point differences on the (possibly uneven) grid of ln ALFA.
    std::vector<long double> t(P), x(P), y(P), kappa(P, 0.0L);
    for (std::size_t i = 0; i < P; ++i) {
      t[i] = logl(c[i].parameter);
      x[i] = logl(c[i].residual);
      y[i] = logl(c[i].norm);
    }
    long double most = 0.0L;
    for (std::size_t i = 1; i + 1 < P; ++i) {
      const long double h1 = t[i] - t[i - 1], h2 = t[i + 1] - t[i];
      auto d1 = [&](const std::vector<long double>& f) {
        return (-h2 / (h1 * (h1 + h2))) * f[i - 1] + ((h2 - h1) / (h1 * h2)) * f[i] +
               (h1 / (h2 * (h1 + h2))) * f[i + 1];
      };
      auto d2 = [&](const std::vector<long double>& f) {
        return 2.0L * (f[i - 1] / (h1 * (h1 + h2)) - f[i] / (h1 * h2) +
                       f[i + 1] / (h2 * (h1 + h2)));
      };
      const long double x1 = d1(x), y1 = d1(y), x2 = d2(x), y2 = d2(y);
      kappa[i] = (x1 * y2 - x2 * y1) / powl(x1 * x1 + y1 * y1, 1.5L);
      most = fmaxl(most, kappa[i]);
    }
    ASSERT_GT(most, 0.0L);
    // The points' own curvature is that of the curve (to the differences'
    // accuracy on ten points a decade).
    for (std::size_t i = 1; i + 1 < P; ++i)
      EXPECT_NEAR(static_cast<double>(c[i].curvature), static_cast<double>(kappa[i]),
                  static_cast<double>(0.05L * most))
          << "ALFA " << static_cast<double>(c[i].parameter);
    const MethodRuleResult lc = rule(MethodRule::kLCurve);
    const long double tl = logl(lc.point.parameter);
    std::size_t j = 1;  // the interior interval [t_j, t_(j+1)] that holds tl
    while (j + 2 < P - 1 && t[j + 1] < tl) ++j;
    const long double w = fminl(fmaxl((tl - t[j]) / (t[j + 1] - t[j]), 0.0L), 1.0L);
    const long double at = (1.0L - w) * kappa[j] + w * kappa[j + 1];
    EXPECT_GT(at, 0.9L * most) << "ALFA " << static_cast<double>(lc.point.parameter);

    // GCV from the dense SVD.
    auto gcv = [&](long double a) { return dense.Gcv(dense.Evaluate(a)); };
    const long double aGcv = rule(MethodRule::kGcv).point.parameter;
    EXPECT_NEAR(static_cast<double>(rule(MethodRule::kGcv).point.gcv / gcv(aGcv)), 1.0, 1e-9);

    // Quasi-optimality: x(ALFA) = sum sigma_i beta_i / (sigma_i^2 + ALFA r) v_i
    // in the standard form (orthonormal v_i), its norm sqrt(HS) ||x||.
    auto quasi = [&](long double a) {
      const long double h = 1e-4L;
      long double dd = 0.0L;
      for (int i = 0; i < dense.sigma.size(); ++i) {
        const long double sg = dense.sigma(i), s2 = sg * sg;
        const long double d = sg * dense.beta(i) / (s2 + a * (1.0L + h) * dense.ratio) -
                              sg * dense.beta(i) / (s2 + a * (1.0L - h) * dense.ratio);
        dd += d * d;
      }
      return a * sqrtl(s.p.HS * dd) / (2.0L * a * h);
    };
    const long double aQuasi = rule(MethodRule::kQuasiOptimality).point.parameter;
    EXPECT_NEAR(static_cast<double>(rule(MethodRule::kQuasiOptimality).point.quasi / quasi(aQuasi)),
                1.0, 1e-6);
    for (const MethodPoint& p : c) {
      EXPECT_LE(gcv(aGcv), gcv(p.parameter) * (1.0L + 1e-9L)) << static_cast<double>(p.parameter);
      EXPECT_LE(quasi(aQuasi), quasi(p.parameter) * (1.0L + 1e-6L))
          << static_cast<double>(p.parameter);
    }
  }
}

// tsvd: the rules from the dense SVD of the standard-form operator; the
// monotone error and Raus-Gfrerer rules coincide with the discrepancy
// principle for a projection.
TEST(RulesTest, TsvdRulesHaveTheirDefiningProperty) {
  const test::NoisySolvedModel s(14, 18, 1e-6L, 3);
  const MethodsInput in = InputOf(s);
  FpClear();
  const MethodsResult r = RunMethods(in, {Method::kTsvd}, StudyOptions{}, false);
  FpCheck();
  const MethodResult& m = r.methods[0];
  const DenseTikhonov dense(s, 1);
  const int K = static_cast<int>(m.curve.size());
  ASSERT_GE(K, 6);
  std::vector<long double> res(static_cast<std::size_t>(K)), hr(res), rgcv(res);
  for (int k = 1; k <= K; ++k) {
    long double rr = dense.tail2;
    for (int i = k; i < dense.sigma.size(); ++i) rr += dense.beta(i) * dense.beta(i);
    const long double residual = sqrtl(dense.HX * rr);
    const long double t = static_cast<long double>(dense.M - k) / dense.M;
    res[static_cast<std::size_t>(k - 1)] = residual;
    hr[static_cast<std::size_t>(k - 1)] = residual / dense.sigma(k - 1);
    rgcv[static_cast<std::size_t>(k - 1)] =
        (kRobustGcvGamma + (1.0L - kRobustGcvGamma) * k / dense.M) * residual * residual / (t * t);
  }
  auto argmin = [&](const std::vector<long double>& v) {
    return static_cast<long double>(std::min_element(v.begin(), v.end()) - v.begin() + 1);
  };
  auto chosen = [&](MethodRule k) { return m.rules[static_cast<std::size_t>(k)].point.parameter; };
  EXPECT_EQ(chosen(MethodRule::kHankeRaus), argmin(hr));
  EXPECT_EQ(chosen(MethodRule::kRobustGcv), argmin(rgcv));
  const long double d = chosen(MethodRule::kDiscrepancy);
  EXPECT_EQ(chosen(MethodRule::kMonotoneError), d);
  EXPECT_EQ(chosen(MethodRule::kRausGfrerer), d);
  const long double delta = sqrtl(s.s.DL);
  EXPECT_LE(res[static_cast<std::size_t>(d - 1)], delta * (1.0L + 1e-12L));
  if (d > 1) {
    EXPECT_GT(res[static_cast<std::size_t>(d - 2)], delta * (1.0L - 1e-12L));
  }
}

// |p_k'(0)| of CGLS: x_k = q(T) g with g = B^T b, T = B^T B, and q of degree
// k - 1; its constant term, found here by least squares on the Krylov basis
// g, T g, ..., T^(k-1) g, is |p_k'(0)|.
TEST(RulesTest, CglsResidualPolynomialSlopeMatchesKrylovFit) {
  const test::SmallBidiagonal sb;
  const int N = sb.N;
  const Matrix& B = sb.B;
  const Vector& bv = sb.bv;
  FpClear();
  const CglsRun cg = CglsIterates(sb.BD, sb.BE, sb.b, N, N);
  ASSERT_GE(cg.iterations, 4);
  ASSERT_EQ(cg.dp0.size(), static_cast<std::size_t>(cg.iterations));
  const Matrix T = B.transpose() * B;
  for (int k = 1; k <= 4; ++k) {
    Matrix K(N, k);
    Vector v = B.transpose() * bv;
    for (int j = 0; j < k; ++j) {
      K.col(j) = v;
      v = T * v;
    }
    Vector x(N);
    for (int i = 0; i < N; ++i) x(i) = cg.X[(k - 1) * N + i + 1];
    const Vector c = K.colPivHouseholderQr().solve(x);
    EXPECT_NEAR(static_cast<double>(cg.dp0[static_cast<std::size_t>(k - 1)] / c(0)), 1.0, 1e-9) << k;
  }
}

// A test problem of the table with noise of level DL = de (a square, as --de) on its right-hand side
// (seed 1), solved by REGSOL; tsvd and cgls on it.
struct SolvedTestProblem {
  SolvedTestProblem(const char* name, int n, long double de)
      : d(FindTestProblem(name)->make(n, 1)), U(n), Z(n), WORK(RegsolWorkLength(n, n)) {
    const TestProblemInfo* info = FindTestProblem(name);
    HS = (info->sTo - info->sFrom) / n;
    HX = (info->xTo - info->xFrom) / n;
    FpClear();
    s.DL = de;
    NoiseReport noise;
    RightHandSideNoise(1, s.DL, HX, n, d.b, U, noise);
    const RegsolSummary r =
        REGSOL(RegsolProblem{.U = U, .A = d.A, .HS = HS, .HX = HX, .N = n, .M = n}, s.Options(),
               Z, WORK);
    AN2 = r.AN2;
    ALFA = r.ALFA;
    AMU = r.AMU;
    IERR = r.IERR;
    in.run = RegsolRun{.WORK = WORK, .N = n, .M = n, .HS = HS, .HX = HX, .DL = s.DL, .H = s.H,
                       .C1 = s.C1, .C2 = s.C2, .AMU = AMU, .ALFA = ALFA, .IERR = IERR,
                       .Z0 = d.x, .SF = RealView()};
    in.A = d.A;
    in.U = U;
  }
  DiscreteProblem d;
  test::SolverSettings s;
  RealVector U, Z, WORK;
  long double HS = 0, HX = 0, AN2 = 0, ALFA = 0, AMU = 0;
  int IERR = -1;
  MethodsInput in;
};

// The discrete L-curve's corner is the curve's corner, not its last point:
// heat, phillips, baart and deriv2 at n = 64, two noise levels, for tsvd and
// cgls: k well inside the curve (heat at de = 1e-6 between 4 and 20), never
// at the last point nor where the residual is at rounding level, and, where
// the curve has a corner, an error near the optimal one. deriv2 at
// de = 1e-4 has none: its norm grows from k = 1 on (the optimal k is 1).
TEST(RulesTest, DiscreteCornerIsNotTheCurvesEnd) {
  struct Case {
    const char* problem;
    long double de;
    int kMin, kMax;
    bool corner;  // the curve has a corner
  };
  const Case cases[] = {{"heat", 1e-6L, 4, 20, true},     {"heat", 1e-4L, 2, 20, true},
                        {"phillips", 1e-6L, 2, 40, true}, {"phillips", 1e-4L, 2, 40, true},
                        {"baart", 1e-6L, 2, 12, true},    {"baart", 1e-4L, 2, 12, true},
                        {"deriv2", 1e-6L, 2, 40, true},   {"deriv2", 1e-4L, 1, 63, false}};
  for (const Case& c : cases) {
    const SolvedTestProblem t(c.problem, 64, c.de);
    FpClear();
    const MethodsResult r = RunMethods(t.in, {Method::kTsvd, Method::kCgls}, StudyOptions{}, false);
    FpCheck();
    for (const MethodResult& m : r.methods) {
      SCOPED_TRACE(std::string(c.problem) + " de " + std::to_string(static_cast<double>(c.de)) +
                   " " + MethodKey(m.method));
      const MethodRuleResult& corner = m.rules[static_cast<std::size_t>(MethodRule::kLCurve)];

      const MethodRuleResult& best = m.rules[static_cast<std::size_t>(MethodRule::kOptimal)];
      ASSERT_TRUE(corner.defined);
      EXPECT_GE(corner.point.parameter, c.kMin);
      EXPECT_LE(corner.point.parameter, c.kMax);
      EXPECT_LT(corner.point.parameter, static_cast<long double>(m.curve.size()));
      EXPECT_GT(corner.point.residual, 64.0L * LDBL_EPSILON * m.curve.front().residual);
      if (c.corner) {
        EXPECT_LT(corner.point.error, 4.0L * best.point.error + 0.05L);
      }
    }
  }
}

}  // namespace
}  // namespace solva
