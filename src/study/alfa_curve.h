// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_STUDY_ALFA_CURVE_H_
#define SOLVA_STUDY_ALFA_CURVE_H_

#include <functional>
#include <vector>

#include "problem/realvec.h"
#include "study/registry.h"

namespace solva {

// How the results of a finished REGSOL depend on ALFA, and where the usual
// rules put ALFA. Everything comes from the one reduction REGSOL leaves in its
// workspace: a value of ALFA costs one trial (EVALFA, O(N)), one more sweep
// with the same matrix for dZ/dALFA (O(N)) and, for the error against Z0, the
// way back to the s grid (BACKTR, O(N^2)); the singular values of B are found
// once (O(N^2)).
//
// The norms are those of the solver (x is the sweep solution in the variables
// of the standard form, Z = S^-1 V x its image on the s grid):
//   right-hand side  L2 with the x-grid weights:   ||u||^2 = HX * sum u_j^2
//   solution         L2 with the s-grid weights:   ||z||^2 = HS * sum z_i^2
//   stabilizer       W2^1, the solver's:           ||z||^2 = HS * z^T C z = HS * ||x||^2

// RelativeError: ||Z - Z0|| / ||Z0|| in L2 with the s-grid weights:
// sqrt(HS * sum (Z_i - Z0_i)^2) / sqrt(HS * sum Z0_i^2), sums ascending from 0.
//   Z, Z0  in  [1..N]
//   N      in  length, >= 1
//   HS     in  s-grid step, > 0
// Z0 = 0 divides by zero (a floating-point flag for the caller's check).
long double RelativeError(RealView Z, RealView Z0, const int& N, const long double& HS);

// What the study reads from a finished REGSOL (every value as REGSOL got or
// returned it). REGSOL must have got past its checks (IERR other than 64 and
// 71); WORK is only read.
struct RegsolRun {
  RealView WORK;                       // [1..RegsolWorkLength(N, M)] as REGSOL left it
  int N = 0, M = 0;                    // grid sizes, M >= N >= 2
  long double HS = 0.0L, HX = 0.0L;    // steps of the s and x grids (REGSOL's)
  long double DL = 0.0L, H = 0.0L;     // error levels (squares)
  long double C1 = 0.0L;               // > 1: ALFA was chosen by the generalized discrepancy
  long double C2 = 0.0L;               // selects DISCRP's form
  long double AMU = 0.0L;              // enters RHO in DISCRP's first form
  long double ALFA = 0.0L;             // the run's final ALFA
  int IERR = 0;                        // the run's completion code
  RealView Z0;                         // [1..N] exact solution on the s grid, not 0;
                                       // null: none (no errors, no optimal rule)
  // The second super-diagonal of the stabilizer factor S for a second-order
  // stabilizer (STBFAC2); null for the bidiagonal S of REGSOL.
  RealView SF;
};

// BackTransformColumns: z = S^-1 V x for `count` columns at once, the
// columns of X and Z stored one after another (column c, 0-based, at
// c*N + 1 .. c*N + N). On exit X holds V x. Each column gets exactly
// BACKTR's operations (then STBSOL, or STBSOL2 when SF is not null), so its
// bits are BACKTR's; the matrix is read once for a block of columns.
//   A       in      [1..M*N] the reflection vectors from BIDRED
//   SD, SE  in      [1..N] the stabilizer factor; SF its second super-diagonal or null
void BackTransformColumns(RealView A, RealView SD, RealView SE, RealView SF, int N, int count,
                          RealView X, RealView Z);

// The quantities at one value of ALFA (r = HS/HX is the shift ratio of the
// solver, lambda_i the eigenvalues of T = B^T B, i.e. the squared singular
// values of B).
struct AlfaPoint {
  long double alpha = 0.0L;
  // ||A Z - U|| in L2 (HX): sqrt(HX * ||B x - UR[1..N]||^2 + TAIL), the
  // unreachable part TAIL = HX * sum of UR[N+1..M]^2 included.
  long double residual = 0.0L;
  // ||Z|| in W2^1: sqrt(HS * ||x||^2), DISCRP's norm.
  long double norm = 0.0L;
  // The generalized discrepancy as DISCRP computes it (its form chosen by C2,
  // with the run's AMU).
  long double rho = 0.0L;
  // ||Z - Z0|| / ||Z0|| in L2 (HS); only when hasError.
  long double error = 0.0L;
  // GCV(ALFA) = residual^2 / (tau/M)^2: the squared residual over the squared
  // mean trace of I minus the influence matrix.
  long double gcv = 0.0L;
  // Signed curvature of the L-curve (log residual, log norm); positive at the
  // corner. With P = residual^2, Q = norm^2 and Q' = dQ/dALFA =
  // 2*HS*x^T dx/dALFA (P' = -ALFA*Q' at the minimum of P + ALFA*Q):
  //   kappa = 2*P*Q*(P*Q + ALFA*Q'*(P + ALFA*Q)) / (-Q' * (ALFA^2*Q^2 + P^2)^(3/2)),
  // 0 where Q' = 0 (a zero solution).
  long double curvature = 0.0L;
  // ALFA * ||dZ/dALFA|| in W2^1: ALFA * sqrt(HS * ||dx/dALFA||^2).
  long double quasi = 0.0L;
  long double an2 = 0.0L;  // DISCRP's AN2 (without TAIL in the first form)
  // tau = trace(I - A (A^T A + ALFA*r*C)^-1 A^T) over the M data points
  //     = (M - N) + sum over i ascending of ALFA*r / (lambda_i + ALFA*r).
  long double tau = 0.0L;
  // The rules that compare the residual r = A Z - U with r2, the residual of
  // the twice iterated Tikhonov solution x2 = x - ALFA * dx/dALFA (the
  // solution of (T + ALFA*r*I) x2 = F + ALFA*r*x), inner products in L2 with
  // the x-grid weights, TAIL in both:
  //   monotone error  (r, r2) / ||r2||                (0 when r2 = 0)
  //   Raus-Gfrerer    sqrt((r, r2))
  //   Hanke-Raus      sqrt((r, r2) / ALFA)
  // ((r, r2) = sum over the singular values of (ALFA r / (lambda_i + ALFA r))^3 b_i^2
  // plus TAIL, never negative; a negative rounding is taken as 0).
  long double monotoneError = 0.0L;
  long double rausGfrerer = 0.0L;
  long double hankeRaus = 0.0L;
  // Robust GCV: (gamma + (1 - gamma) * mu2) * GCV with mu2 = trace(A_ALFA^2) / M
  // = sum over i ascending of (lambda_i / (lambda_i + ALFA*r))^2 / M and
  // gamma = kRobustGcvGamma.
  long double robustGcv = 0.0L;
  bool hasError = false;
};

// TenTo: 10^x; for a whole x with |x| <= 27 the correctly rounded power
// (the value of the literal 1eX), otherwise powl(10, x).
long double TenTo(long double x);

// LogTen: log10(alpha), exactly k when alpha is TenTo(k) for a whole
// |k| <= 27 (log10l of the rounded 1e-14 is not exactly -14).
long double LogTen(long double alpha);

// A logarithmic grid of ALFA: POINTS values from FROM to TO, equally spaced in
// log10 ALFA; the ends are FROM and TO exactly, and the point k (0-based)
// between them is TenTo(x) with x = (lf*(POINTS-1-k) + lt*k) / (POINTS-1),
// lf = LogTen(FROM), lt = LogTen(TO): ends that are powers of ten give the
// exact powers of ten at whole decades.
struct SweepRange {
  long double from = 1e-14L;
  long double to = 1.0L;
  int points = 141;  // ten a decade
  // An end taken from the problem (ProblemRange) instead of from/to.
  bool autoFrom = false;
  bool autoTo = false;
};

// The values of the grid (checked with CheckStudyRange; CalcError with its
// message when it fails).
std::vector<long double> AlfaGrid(const SweepRange& range);

// One study of a finished run. Holds its own work vectors (9 of length N);
// the run's workspace is only read and must outlive the object.
class AlfaStudy {
 public:
  // Takes the run apart, finds TAIL as REGSOL does and the eigenvalues of T.
  // CalcError for a shape other than M >= N >= 2 or missing vectors; FpFault
  // for a floating-point fault (the caller clears the flags before).
  explicit AlfaStudy(const RegsolRun& run);

  // Evaluate: all quantities at ALFA > 0; Z() and the error against Z0 (when
  // the run has one) only when withError. The trial is REGSOL's own (EVALFA on the same T, F, B, UR,
  // then BACKTR), so at the run's ALFA AN2 and Z come out bit for bit as the
  // run's (for a run that ended with IERR 0 or 1). FpFault on a fault.
  AlfaPoint Evaluate(long double alpha, bool withError);

  // The sweep over AlfaGrid(range), with the error at every point: the trials
  // one by one, then the way back to the s grid for all points together, with
  // BACKTR's operations for each (the same bits as Evaluate with the error,
  // the matrix read once for a block of points). Leaves X(), DX() and Z() at
  // the last point. Allocates 2*N reals a point.
  std::vector<AlfaPoint> Sweep(const SweepRange& range);

  // Vectors of the last Evaluate: x, dx/dALFA (standard form) and Z (s grid,
  // from the last Evaluate with withError).
  const RealVector& X() const { return X_; }
  const RealVector& DX() const { return DX_; }
  const RealVector& Z() const { return Z_; }
  // The s-grid solutions of the last Sweep, point k (0-based) at
  // k*N + 1 .. k*N + N.
  const RealVector& SweepZ() const { return sweepZ_; }
  // Eigenvalues of T, ascending, negatives (rounding) raised to 0: [1..N].
  const RealVector& Lambda() const { return lambda_; }

  const RegsolRun& run() const { return run_; }
  long double HS() const { return HS_; }
  long double HX() const { return HX_; }
  long double TAIL() const { return TAIL_; }
  int evaluations() const { return evaluations_; }

 private:
  RegsolRun run_;
  int N_ = 0, M_ = 0;
  long double HS_ = 0.0L, HX_ = 0.0L, RATIO_ = 0.0L, TAIL_ = 0.0L;
  long double SQDL_ = 0.0L, SQH_ = 0.0L;
  RealView A_, SD_, SE_, SF_, BD_, BE_, F_, UR_, TD_, TL_, TU_;
  RealVector W_, SWA_, SWB_, X_, DX_, RHS_, Z_, BW_, lambda_, sweepZ_;
  int evaluations_ = 0;
};

// The rules, in the order of the table.
enum class Rule {
  kGeneralizedDiscrepancy,  // the run's own ALFA, unchanged
  kDiscrepancy,             // residual = sqrt(DL), operator error ignored
  kLCurve,                  // largest curvature
  kGcv,                     // smallest GCV
  kQuasiOptimality,         // smallest ALFA * ||dZ/dALFA||
  kOptimal,                 // smallest error against Z0
};
inline constexpr int kRuleCount = 6;

// The rule's name for the table: "Обобщённая невязка", "Невязка", "L-кривая",
// "GCV", "Квазиоптимальность", "Оптимальный".
const char* RuleName(Rule rule);

// The value a minimum rule minimises at p: -curvature (L-curve), GCV,
// quasi-optimality, and the error for the optimal rule.
long double RuleObjective(Rule rule, const AlfaPoint& p);

// The rule of the methods' table a rule of the study stands for.
MethodRule MethodRuleOf(Rule rule);

// Where the answer of a rule was found.
enum class RuleStatus {
  kRunValue,   // the run's ALFA, taken as it is
  kSolved,     // inside the range, to the tolerance
  kLowerEnd,   // at the lower end: the answer may lie below the range
  kUpperEnd,   // at the upper end: the answer may lie above the range
};

// The status's key in the JSON and the Python results: "run", "solved",
// "lower-end", "upper-end".
const char* RuleStatusKey(RuleStatus status);

struct RuleResult {
  Rule rule = Rule::kGeneralizedDiscrepancy;
  RuleStatus status = RuleStatus::kSolved;
  AlfaPoint point;      // everything at the chosen ALFA, with the error
  int evaluations = 0;  // trials spent on the refinement
};

// ChooseAlfa: the six rules on a sweep of `study` (the sweep must come from
// study.Sweep, ascending ALFA). Each rule starts from the grid and is then
// solved on log10 ALFA to within `tolerance`:
//   discrepancy: the first grid interval where the residual reaches sqrt(DL),
//     then bisection until the bracket is at most `tolerance` wide; the answer
//     is the bracket's midpoint. A residual >= sqrt(DL) at the first point
//     gives kLowerEnd (ALFA = FROM), one below it everywhere kUpperEnd (TO);
//   L-curve, GCV, quasi-optimality, optimal: the best grid point k, then
//     golden sections on [x_(k-1), x_(k+1)] (cut at the ends) until the
//     bracket is at most `tolerance` wide; the answer is the best value seen,
//     so never worse than the grid's best. An answer within `tolerance` of an
//     end of the range gives kLowerEnd or kUpperEnd;
//   generalized discrepancy: the run's ALFA (kRunValue).
// Every answer is evaluated once more with the error. FpFault on a fault.
std::vector<RuleResult> ChooseAlfa(AlfaStudy& study, const std::vector<AlfaPoint>& sweep,
                                   long double tolerance);

// The two ways a rule is solved on log10 ALFA, from a sweep of `study`
// (ascending ALFA), to within `tolerance`; ChooseAlfa's rules and the
// methods' further rules use them. The result's `rule` is left for the
// caller.
using AlfaObjective = std::function<long double(const AlfaPoint&)>;

// SolveLevel: value(ALFA) = delta for a value that grows with ALFA: the first
// grid interval where value reaches delta, then bisection until the bracket
// is at most `tolerance` wide; the answer is the bracket's midpoint. A value
// >= delta at the first point gives kLowerEnd (ALFA = FROM), one below it
// everywhere kUpperEnd (TO).
RuleResult SolveLevel(AlfaStudy& study, const std::vector<AlfaPoint>& sweep,
                      const AlfaObjective& value, long double delta, long double tolerance);

// RefineMinimum: the grid's smallest objective, then golden sections on
// [x_(k-1), x_(k+1)] (cut at the ends); the answer is the best value seen.
// The trials compute the error only when withError. An answer within
// `tolerance` of an end gives kLowerEnd or kUpperEnd.
RuleResult RefineMinimum(AlfaStudy& study, const std::vector<AlfaPoint>& sweep,
                         const AlfaObjective& objective, bool withError, long double tolerance);

// The options of a whole study.
struct StudyOptions {
  SweepRange range;
  long double tolerance = 1e-7L;  // on log10 ALFA: ALFA to a relative 2.3e-7
  // tsvd and cgls: keep the solution of every point of the curve
  // (MethodResult::solutions), not only the rules' (N reals a point).
  bool keepSolutions = false;
};

struct StudyResult {
  std::vector<AlfaPoint> sweep;
  std::vector<RuleResult> rules;  // kRuleCount, in the order of Rule
  SweepRange range;               // the range swept (ProblemRange of the options')
};

// ProblemRange: `range` with its automatic ends taken from the squared
// singular values lambda_1 >= ... >= lambda_N of the standard-form operator
// (study.Lambda()), in units of ALFA (the sweep's shift is ALFA * HS/HX):
//   to   = lambda_1 / (HS/HX): above it every solution is shrunk towards 0
//          and measures that fall with the solution's size (quasi-
//          optimality) keep falling, so the upper end is not widened;
//   from = max(lambda_N, sqrt(eps) * lambda_1) / (HS/HX) / 10: one decade
//          below the smallest squared singular value, but not below
//          sqrt(eps) * lambda_1 (eps = LDBL_EPSILON), where the eigenvalues
//          of B^T B keep less than half their digits and GCV finds spurious
//          minima. Ends that are not automatic are kept (an automatic end
//          that would cross a given one is put a decade beyond it); the
//          flags are cleared in the result.
SweepRange ProblemRange(const AlfaStudy& study, const SweepRange& range);

// RunStudy: AlfaStudy(run), its Sweep(ProblemRange(options.range)) and
// ChooseAlfa.
StudyResult RunStudy(const RegsolRun& run, const StudyOptions& options);

}  // namespace solva

#endif  // SOLVA_STUDY_ALFA_CURVE_H_
