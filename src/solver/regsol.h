// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_SOLVER_REGSOL_H_
#define SOLVA_SOLVER_REGSOL_H_

#include <cstdint>

#include "problem/realvec.h"

namespace solva {

// Completion codes of REGSOL.
inline constexpr int kIerrOk = 0;            // solution found (fixed ALFA, or |RHO| <= EPS)
inline constexpr int kIerrBracketOk = 1;     // |RHO| <= EPS in the bracketing phase
inline constexpr int kIerrShortWork = 64;    // WORK.size() < M*N + 10*N + 2*M
inline constexpr int kIerrDoubling = 65;     // ALFA doubled IMAX times
inline constexpr int kIerrSecant = 66;       // chord counter reached IMAX, secant phase
inline constexpr int kIerrBracket = 67;      // chord counter reached IMAX, bracketing phase
inline constexpr int kIerrZeroAlfa = 68;     // ALFA = 0 with C1 > 1
inline constexpr int kIerrNoBracket = 69;    // AUMINM found no bracket (its code 3)
inline constexpr int kIerrGoldenLimit = 70;  // AUMINM reached IMAX golden iterations (code 1)
inline constexpr int kIerrMLessN = 71;       // M < N (or N < 1): nothing is touched

// The workspace of REGSOL: thirteen consecutive slices of WORK, 1-based
// start indices, each computed once from the previous one. What each slice
// holds after a return that got past the checks:
//   IA    M*N  the operator, then the reflection vectors of BIDRED
//   ICD   N    diagonal of C, then TL (sub-diagonal of T)
//   ICE   N    off-diagonal of C, then TU (super-diagonal of T)
//   ISD   N    diagonal of the stabilizer factor S
//   ISE   N    super-diagonal of S
//   IBD   N    diagonal of B
//   IBE   N    super-diagonal of B
//   IF    N    F = B^T UR
//   IUR   M    UR = Q^T U
//   ITD   N    diagonal of T
//   IW    M    work: reflection vector, shifted diagonal
//   ISWA  N    work: sweep coefficients
//   ISWB  N    work: sweep coefficients
// NEED = ISWB + N - 1 = M*N + 10*N + 2*M is the whole length.
struct RegsolLayout {
  std::int64_t IA, ICD, ICE, ISD, ISE, IBD, IBE, IF, IUR, ITD, IW, ISWA, ISWB;
  std::int64_t NEED;
  std::int64_t ITL() const { return ICD; }  // T takes the place of C
  std::int64_t ITU() const { return ICE; }
};

// The layout for an N x M problem, in 64 bits; no argument is checked.
RegsolLayout RegsolSlices(int N, int M);

// The workspace length REGSOL needs: M*N + 10*N + 2*M, in 64 bits.
std::int64_t RegsolWorkLength(int N, int M);

// The problem REGSOL solves, A z = U, on an s grid of N points and an x grid
// of M points:
//   U       in  [1..M] right-hand side
//   A       in  [1..M*N] the operator matrix, row j for the x point j,
//               element (j,i) at (j-1)*N + i, quadrature weights included;
//               copied into WORK (A may itself be that slice of WORK)
//   HS, HX  in  steps of the s and x grids, the weights of the norms (> 0)
//   N, M    in  grid sizes
struct RegsolProblem {
  ConstRealSpan U{};
  ConstRealSpan A{};
  long double HS = 0.0L;
  long double HX = 0.0L;
  int N = 0;
  int M = 0;
  // WORK already holds the reduction of A (RegsolReduce, or a copy of a
  // workspace it left): A is not read and REGSOL starts with U.
  bool reduced = false;
};

// How REGSOL solves it:
//   DL, H  in  error levels (squares) of the right-hand side and the operator
//   C1     in  <= 1 fixed ALFA; > 1 discrepancy principle, EPS = (C1-1)*DL
//   IMAX   in  iteration limit of every search (a limit below 1 counts as 1)
//   C2     in  >= 1 runs AUMINM in every pass, 1/C2 its tolerance on the point
//   EPSF   in  AUMINM's tolerance on the function value
//   ALFA   in  start value of the regularization parameter
//   ALP    in  start point of AUMINM
struct RegsolOptions {
  long double DL = 0.0L;
  long double H = 0.0L;
  long double C1 = 0.0L;
  int IMAX = 0;
  long double C2 = 0.0L;
  long double EPSF = 0.0L;
  long double ALFA = 0.0L;
  long double ALP = 0.0L;
};

// What REGSOL reports:
//   IERR  completion code (above)
//   ALFA  the final regularization parameter (the start value on 64, 71)
//   AN2   squared residual of the returned Z (0 on 64, 71)
//   AMU   result of the last AUMINM: 0 where none ran, and on 69 the value
//         before that search (0 on the first pass)
//   ALP   final point of the last AUMINM (on 69 the doubled point past its
//         last trial), the start point where none ran
struct RegsolSummary {
  int IERR = 0;
  long double ALFA = 0.0L;
  long double AN2 = 0.0L;
  long double AMU = 0.0L;
  long double ALP = 0.0L;
};

// RegsolReduce: REGSOL's reduction of the operator, the part that does not
// depend on the right-hand side: A copied into WORK's slice IA (unless it is
// that slice), the W2^1 stabilizer C and its factor S (STBMAT, STBFAC), the
// standard form A S^-1 (OPTRAN), the bidiagonal reduction (BIDRED, its
// reflections in IA and BD, BE) and T = B^T B (TRIFRM). REGSOL runs it
// first; a workspace it left (or a copy of one) serves any number of
// right-hand sides through RegsolProblem::reduced, to the bit.
//   A       in    [1..M*N] the operator
//   HS      in    step of the s grid
//   N, M    in    grid sizes, M >= N >= 1
//   WORK    out   [1..RegsolWorkLength(N, M)] the slices IA .. ITD and IW
// FpFault at the first floating-point fault. Cost: BIDRED's 4 M N^2.
void RegsolReduce(ConstRealSpan A, const long double& HS, const int& N, const int& M,
                  RealSpan WORK);

// REGSOL: the regularized solution Z of A z = U on the s grid (see solver/
// for the method).
//   P     in    the problem
//   O     in    the options
//   Z     out   [1..N] solution
//   WORK  work  [1..WORK.size()]; the slices of RegsolLayout, whose contents
//               the study reads after the call
// Returns the summary. Checks in this order, each returning at once: sqrt(DL)
// and sqrt(H) (a negative level is a floating-point fault), the workspace
// (64: WORK.size() < RegsolWorkLength(N, M)), the shape M >= N >= 1 (71);
// Z and WORK are not touched by 64 and 71.
// Floating-point faults: the caller clears the flags before the call; REGSOL
// checks them after each step and each trial and throws FpFault at the first
// one, leaving Z and WORK as far as they were written (no summary).
RegsolSummary REGSOL(const RegsolProblem& P, const RegsolOptions& O, RealSpan Z, RealSpan WORK);

}  // namespace solva

#endif  // SOLVA_SOLVER_REGSOL_H_
