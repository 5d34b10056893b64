// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_STUDY_METHODS_H_
#define SOLVA_STUDY_METHODS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "problem/realvec.h"
#include "study/alfa_curve.h"

namespace solva {

// Regularization methods side by side on one solved problem. Every method
// has one parameter and a solution for each of its values:
//   tikhonov0  ALFA: Tikhonov with the L2 stabilizer ||z||^2 (C = I);
//   tikhonov1  ALFA: the run's own W2^1 stabilizer (REGSOL's reduction, read
//              from its workspace, unchanged);
//   tikhonov2  ALFA: the W2^2 stabilizer (STBMAT2: z, z', z'');
//              each Tikhonov order by its own standard form A S^-1, bidiagonal
//              reduction and one tridiagonal sweep per ALFA (AlfaStudy);
//   tsvd       k: truncated SVD of the W2^1 standard-form operator A S^-1,
//              the k largest singular values kept, k = 1 .. the numerical
//              rank (the values above N * eps * sigma_1; past it a
//              solution is rounding noise);
//   cgls       iterations: conjugate gradients for the least-squares problem
//              min ||A S^-1 y - U|| from y = 0 (CGLS), run on the bidiagonal
//              form B of the same operator (CGLS is invariant under the
//              orthogonal factors), the normal-equation residuals
//              reorthogonalized against all earlier ones; every iterate kept.
// The method's key ("tikhonov0", ..., "tsvd", "cgls") and the name of its
// parameter ("alpha", "k", "iterations").
const char* MethodKey(Method method);
const char* MethodParameter(Method method);
// The method's name and its parameter's title (an axis title: "ALFA", "k",
// "итерации") in the current language; the keys above stay as they are.
const char* MethodName(Method method);
const char* MethodParameterTitle(Method method);
// ParseMethods: a comma-separated list of keys, each at most once, not
// empty. On failure returns false with the offending word in `bad`.
bool ParseMethods(std::string_view list, std::vector<Method>& methods, std::string& bad);

// The rules of the side-by-side table are those of the registry
// (kRuleTable), in its order; each method gets a result for every rule,
// not defined where the rule does not apply. For tsvd and cgls:
//   discrepancy, monotone error, Raus-Gfrerer: the least k whose value is
//     <= sqrt(DL) (CGLS's stopping rule for the residual; for tsvd, a
//     projection, r2 = r and the three coincide);
//   L-curve: the corner of the discrete curve (DiscreteCorner);
//   GCV, robust GCV: the trace of I minus the influence matrix M - k, of
//     its square's complement k (the usual estimates for CGLS);
//   quasi-optimality: ||x_k - x_(k-1)||;
//   Hanke-Raus: tsvd ||r_k|| / sigma_k (ALFA = sigma_k^2), cgls
//     sqrt(|p_k'(0)|) ||r_k|| with p_k the residual polynomial;
//   NCP, optimal: the smallest value.
// The rule's name as people read it, in the current language ("Обобщённая
// невязка" or "Generalized discrepancy"), and its key for files
// ("generalized-discrepancy", ...), the same in every language; both from
// the registry.
const char* MethodRuleName(MethodRule rule);
const char* MethodRuleKey(MethodRule rule);

// One point of a method's curve. Norms as in AlfaPoint: the residual
// ||A Z - U|| in L2 with the x-grid weights (for tsvd and cgls with the
// unreachable part TAIL), the norm the method's stabilizer norm
// sqrt(HS * ||x||^2) in the variables of its standard form (W2^1 for tsvd
// and cgls), the error ||Z - Z0|| / ||Z0|| in L2 (HS).
struct MethodPoint {
  long double parameter = 0.0L;  // ALFA, k or the iteration count
  long double residual = 0.0L;
  long double norm = 0.0L;
  long double error = 0.0L;
  long double gcv = 0.0L;
  long double quasi = 0.0L;
  long double curvature = 0.0L;  // Tikhonov only (0 for tsvd, cgls)
  long double ncp = 0.0L;        // NcpDistance of the residual U - A Z
  long double monotoneError = 0.0L;  // as in AlfaPoint; tsvd the residual; cgls 0
  long double rausGfrerer = 0.0L;    // as in AlfaPoint; tsvd the residual; cgls 0
  long double hankeRaus = 0.0L;      // as in AlfaPoint; discrete as in the list above
  long double robustGcv = 0.0L;
  long double rho = 0.0L;        // the generalized discrepancy (Tikhonov, as AlfaPoint's)
  bool hasError = false;         // error is set (the run has an exact solution)
};

// The quantity `value` of the registry at a point (kCurvature gives
// -curvature, the value a minimum rule minimises; kNone gives 0).
long double RuleValueOf(RuleValue value, const MethodPoint& p);

struct MethodRuleResult {
  MethodRule rule = MethodRule::kOptimal;
  // false: the rule does not apply to the method (the optimal rule to none
  // when the run has no exact solution)
  bool defined = false;
  RuleStatus status = RuleStatus::kSolved;
  MethodPoint point;
  // The rule's solution on the s grid, z[i-1] = z(s_i), i = 1..N; empty when
  // the rule is not defined.
  std::vector<long double> z;
};

struct MethodResult {
  Method method = Method::kTikhonov1;
  std::vector<MethodPoint> curve;        // ascending parameter
  std::vector<MethodRuleResult> rules;   // kMethodRuleCount, in the order of the registry
  // With StudyOptions::keepSolutions, tsvd and cgls: the solution of curve
  // point k (1-based) on the s grid at (k-1)*N + 1 .. k*N; else empty.
  RealVector solutions;
};

// One row of the Picard plot: the singular value sigma_i of the W2^1
// standard-form operator (descending), the coefficient |u_i^T U| of the
// right-hand side (in the sum without the x-grid weight) and their ratio.
struct PicardRow {
  int i = 0;
  long double sigma = 0.0L;
  long double coefficient = 0.0L;
  long double ratio = 0.0L;
};

// What the methods need besides the run: the operator the run solved with
// and its right-hand side (the run's workspace no longer holds them).
struct MethodsInput {
  RegsolRun run;  // the W2^1 run, as for AlfaStudy
  RealView A;     // [1..M*N] the operator, row j for the x point j
  RealView U;     // [1..M] the right-hand side the run solved
};

struct MethodsResult {
  std::vector<MethodResult> methods;  // in the order asked
  std::vector<PicardRow> picard;      // [N], empty when not asked
  // The plain study of the run (tikhonov1's sweep and six rules, the bits of
  // RunStudy), present when tikhonov1 was asked.
  std::optional<StudyResult> study;
};

// PlainStudyMethod: the plain study of the run (tikhonov1's sweep and the
// rules it has) as tikhonov1's method result, so that one model, one set of
// charts and one table serve it and every method: the curve from the sweep
// (NCP not computed: NaN), each rule of the study defined with its point,
// status and, with `ruleZ` (the study's rule solutions in the order of its
// rules), its solution; the rules the plain study has not are not defined.
MethodResult PlainStudyMethod(const StudyResult& study,
                              const std::vector<std::vector<long double>>* ruleZ);

// The singular values and vectors of a bidiagonal matrix (SvdOfBidiagonal
// below).
struct BidiagonalSvd {
  RealVector sigma;  // [1..N]
  RealVector U, V;   // [1..count*N]
  RealVector beta;   // [1..N] with b
  int count = 0;
  // With `all` (SvdVectors): u_i of i = count+1..N as found for beta (not
  // reorthogonalized), vector i at (i-count-1)*N + 1.
  RealVector Urest;
  bool all = false;
};

// The parts of the methods that do not depend on the right-hand side: the
// reductions of tikhonov0 and tikhonov2 up to T (TikhonovReduce, empty when
// not asked) and the singular values and vectors of the run's B (SvdVectors
// with all u_i, for tsvd and the Picard plot). Made once, they serve every
// right-hand side of the same operator (the draws of a noise study).
struct MethodsReduction {
  RealVector work0, work2;  // TikhonovReduce of order 0 and 2
  RealVector SF0, SF2;      // their SF (empty for order 0)
  BidiagonalSvd svd;
  bool hasSvd = false;
};

// ReduceMethods: the reduction for `methods` (and the Picard plot) from
// input.A and the run's workspace input.run.WORK, of which only the
// bidiagonal B (BD, BE, as RegsolReduce leaves it) is read; input.U is not
// read. Without `tikhonov` the orders 0 and 2 are left out (RunMethods then
// reduces each in place when its method runs). Cost: one standard form and
// BIDRED for each of tikhonov0 and tikhonov2, about 10 N^3 for the singular
// vectors.
MethodsReduction ReduceMethods(const MethodsInput& input, const std::vector<Method>& methods,
                               bool picard, bool tikhonov = true);

// RunMethods: each method of `methods` with its curve and rules; the
// Tikhonov ones on AlfaGrid(options.range), with options.tolerance for
// their refinements. `shared` (may be null: then made here, the
// Tikhonov orders' one at a time) is the reduction of the same operator for
// these methods; the results are the same to the bit. FpFault on a floating-point fault,
// CalcError on a shape the study refuses.
MethodsResult RunMethods(const MethodsInput& input, const std::vector<Method>& methods,
                         const StudyOptions& options, bool picard,
                         const MethodsReduction* shared = nullptr);

// ---- Building blocks, exposed for the tests. ----

// TikhonovWorkspace: a REGSOL workspace (RegsolSlices) for the Tikhonov
// method of `order` 0, 1 or 2: the operator in.A copied, the order's
// stabilizer (STBMAT with X = 0 for L2, X = 1/HS^2 for W2^1, STBMAT2 for
// W2^2) and its factor, A S^-1, BIDRED, T, Q^T U and F; for order 1 the bits
// of REGSOL's own reduction. SF receives the second super-diagonal of S
// (order 2) or stays empty. AlfaStudy reads it with RegsolRun::SF = SF.
RealVector TikhonovWorkspace(const MethodsInput& in, int order, RealVector& SF);

// The two halves of TikhonovWorkspace, which runs them one after the other:
// TikhonovReduce, the part that does not depend on U (A [1..M*N] copied,
// the stabilizer of `order`, the standard form, BIDRED and T), and
// TikhonovRightHandSide, Q^T U and F = B^T Q^T U into such a workspace.
RealVector TikhonovReduce(RealView A, int N, int M, const long double& HS, int order,
                          RealVector& SF);
void TikhonovRightHandSide(RealView WORK, RealView U, int N, int M);

// NcpDistance: the normalized cumulative periodogram of r [1..M] against the
// straight line of white noise. With q = floor(M/2), the periodogram
// p_k = |sum_j r_j exp(-2 pi i (j-1) k / M)|^2, k = 1..q (the mean, k = 0,
// left out), c_k = (p_1 + ... + p_k) / (p_1 + ... + p_q) and the line k/q:
// returns sqrt(sum_k (c_k - k/q)^2) / sqrt(q). 0 for white noise in the
// limit; near 1/sqrt(3) for a residual whose power sits at the lowest
// frequency. M < 2 or a zero periodogram gives 1. The transform is a
// mixed-radix one, M * (sum of M's prime factors) operations.
long double NcpDistance(RealView r, int M);

// DiscreteCorner: the corner of a discrete L-curve, points (residual, norm)
// in the order of decreasing regularization (k = 1, 2, ...), by the adaptive
// pruning algorithm of Hansen, Jensen and Rodriguez (2007) on
// (log10 residual, log10 norm):
//   - points that are not finite and positive, and points whose residual is
//     at rounding level (<= N * eps * the largest residual, N the number of
//     points) are left out: past the numerical rank the curve is rounding;
//   - for p = 5, 10, 20, ... (below twice the number of segments) the curve
//     is pruned to its p longest segments; on each pruned curve two
//     candidates: the point after the sharpest left turn (the most negative
//     wedge product of consecutive unit segments; a pruned curve with such a
//     turn is convex), and the point nearest to the crossing of the line of a
//     steep segment with the level of an earlier flat one;
//   - with the first point among the candidates, sorted: the candidate
//     before the first step between candidates that climbs at least as much
//     as it moves left and turns left there; without such a step the last
//     candidate.
// When no pruned curve is convex, the point farthest below the chord through
// the first and the last point left. 0-based index into the input; 0 when
// fewer than three points are left.
int DiscreteCorner(const std::vector<long double>& residual, const std::vector<long double>& norm);

// The singular values of the upper bidiagonal B (diagonal BD [1..N], super-
// diagonal BE [1..N-1]), descending, from the eigenvalues of the 2N x 2N
// Golub-Kahan tridiagonal matrix with zero diagonal and off-diagonal
// BD[1], BE[1], BD[2], ..., BD[N] (its positive half); and the singular
// vectors of the `count` largest (count < 0: of those above N * eps *
// sigma_1, the numerical rank in 80 bits) (u_i and v_i with B v_i = sigma_i u_i) by
// inverse iteration on that matrix shifted by sigma_i, two steps, each pair
// reorthogonalized against the ones before. U and V hold vector i (1-based)
// at (i-1)*N + 1 .. i*N. With b [1..N] not null, beta[i] = u_i^T b for every
// i = 1..N (the vectors past `count` found the same way, not kept and not
// reorthogonalized).
BidiagonalSvd SvdOfBidiagonal(RealView BD, RealView BE, int N, int count, RealView b);

// The two halves of SvdOfBidiagonal, which runs them one after the other:
// SvdVectors, the part that does not depend on b (the values, the vectors,
// and with `all` the u_i past `count` in Urest; beta empty), and
// SvdCoefficients, beta[i] = u_i^T b, the same sums in the same order, for
// i = 1..N of an SvdVectors(..., true) result, i = 1..count of one without
// `all` (the others 0). Cost: SvdCoefficients N^2, the
// vectors about 10 N^2 each.
BidiagonalSvd SvdVectors(RealView BD, RealView BE, int N, int count, bool all);
RealVector SvdCoefficients(const BidiagonalSvd& svd, RealView b);

// CglsIterates: CGLS on min ||B x - b|| from x = 0, b [1..N], for at most
// `maxIter` iterations; the normal-equation residual s_k = B^T r_k is made
// orthogonal to all earlier ones (modified Gram-Schmidt) before it enters
// the search direction. Stops early when ||s_k|| <= N * eps * sigma1 * ||r_k||
// (sigma1 an upper bound of ||B||) or ||r_k|| stalls. X holds iterate k
// (1-based) at (k-1)*N + 1 .. k*N; rr[k-1] = ||r_k||^2.
// dp0[k-1] = |p_k'(0)| = q_(k-1)(0), where x_k = q_(k-1)(B^T B) B^T b and
// p_k(t) = 1 - t q_(k-1)(t) is the residual polynomial, from the recurrences
// q_k(0) = q_(k-1)(0) + alpha_k pi_(k-1)(0), pi_k(0) = 1 + beta_k pi_(k-1)(0)
// of the iterate and the search direction (Hanke and Raus's "1/ALFA" of CG).
struct CglsRun {
  RealVector X;
  std::vector<long double> rr;
  std::vector<long double> dp0;
  int iterations = 0;
};
CglsRun CglsIterates(RealView BD, RealView BE, RealView b, int N, int maxIter);

}  // namespace solva

#endif  // SOLVA_STUDY_METHODS_H_
