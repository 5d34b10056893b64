// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "solver/regsol.h"

#include <cmath>
#include <cstdint>

#include "problem/fpfault.h"
#include "problem/progress.h"
#include "problem/kernels.h"
#include "solver/auminm.h"
#include "solver/bidiag.h"
#include "solver/discrp.h"
#include "solver/stabilizer.h"

namespace solva {

RegsolLayout RegsolSlices(int N, int M) {
  const std::int64_t n = N;
  const std::int64_t m = M;
  RegsolLayout L{};
  L.IA = 1;                  // A, M*N: the operator, later the reflections
  L.ICD = L.IA + m * n;      // CD, N: diagonal of C, later TL
  L.ICE = L.ICD + n;         // CE, N: off-diagonal of C, later TU
  L.ISD = L.ICE + n;         // SD, N: diagonal of S
  L.ISE = L.ISD + n;         // SE, N: super-diagonal of S
  L.IBD = L.ISE + n;         // BD, N: diagonal of B
  L.IBE = L.IBD + n;         // BE, N: super-diagonal of B
  L.IF = L.IBE + n;          // F, N: B^T UR
  L.IUR = L.IF + n;          // UR, M: Q^T U
  L.ITD = L.IUR + m;         // TD, N: diagonal of T
  L.IW = L.ITD + n;          // W, M: reflection vector, shifted diagonal
  L.ISWA = L.IW + m;         // SWA, N: sweep coefficients
  L.ISWB = L.ISWA + n;       // SWB, N: sweep coefficients
  L.NEED = L.ISWB + n - 1;   // M*N + 10*N + 2*M elements
  return L;
}

std::int64_t RegsolWorkLength(int N, int M) { return RegsolSlices(N, M).NEED; }

void RegsolReduce(ConstRealSpan A, const long double& HS, const int& N, const int& M,
                  RealSpan WORK) {
  const RegsolLayout L = RegsolSlices(N, M);
  const std::int64_t MN = static_cast<std::int64_t>(M) * N;
  const RealSpan WA = WORK.slice(L.IA, MN);
  const RealSpan CD = WORK.slice(L.ICD, N), TL = WORK.slice(L.ITL(), N);
  const RealSpan CE = WORK.slice(L.ICE, N), TU = WORK.slice(L.ITU(), N);
  const RealSpan SD = WORK.slice(L.ISD, N);
  const RealSpan SE = WORK.slice(L.ISE, N);
  const RealSpan BD = WORK.slice(L.IBD, N);
  const RealSpan BE = WORK.slice(L.IBE, N);
  const RealSpan TD = WORK.slice(L.ITD, N);
  const RealSpan W = WORK.slice(L.IW, M);
  if (A.data() != WA.data()) {
    for (std::int64_t k = 1; k <= MN; ++k) WA[k] = A[k];
  }
  STBMAT(CD, CE, N, 1.0L / (HS * HS));
  FpCheck();
  STBFAC(CD, CE, SD, SE, N);
  FpCheck();
  OPTRAN(SD, SE, WA, N, M);
  FpCheck();
  BIDRED(WA, BD, BE, W, N, M);
  FpCheck();
  TRIFRM(BD, BE, TL, TU, TD, N, M);
  FpCheck();
}

RegsolSummary REGSOL(const RegsolProblem& P, const RegsolOptions& O, RealSpan Z, RealSpan WORK) {
  const ConstRealSpan U = P.U, A = P.A;
  const long double &HS = P.HS, &HX = P.HX;
  const int &N = P.N, &M = P.M;
  const long double &DL = O.DL, &H = O.H, &C1 = O.C1, &C2 = O.C2;
  RegsolSummary R;
  R.ALFA = O.ALFA;
  R.ALP = O.ALP;
  long double &ALFA = R.ALFA, &ALP = R.ALP, &AN2 = R.AN2, &AMU = R.AMU;

  // The error bounds are the roots of the given squares; a negative level is
  // an invalid operation right here.
  const long double SQDL = sqrtl(DL);
  const long double SQH = sqrtl(H);
  FpCheck();

  // Workspace: thirteen consecutive slices of WORK (see RegsolLayout).
  const RegsolLayout L = RegsolSlices(N, M);
  if (L.NEED > WORK.size()) {
    R.IERR = kIerrShortWork;
    return R;
  }
  // The reduction needs at least as many rows as columns.
  if (M < N || N < 1) {
    R.IERR = kIerrMLessN;
    return R;
  }
  // A limit below 1 would leave the doubling and the secant search unbounded.
  const int imax = O.IMAX < 1 ? 1 : O.IMAX;

  const std::int64_t MN = static_cast<std::int64_t>(M) * N;
  const RealSpan WA = WORK.slice(L.IA, MN);
  const RealSpan TL = WORK.slice(L.ITL(), N);
  const RealSpan TU = WORK.slice(L.ITU(), N);
  const RealSpan SD = WORK.slice(L.ISD, N);
  const RealSpan SE = WORK.slice(L.ISE, N);
  const RealSpan BD = WORK.slice(L.IBD, N);
  const RealSpan BE = WORK.slice(L.IBE, N);
  const RealSpan F = WORK.slice(L.IF, N);
  const RealSpan UR = WORK.slice(L.IUR, M);
  const RealSpan TD = WORK.slice(L.ITD, N);
  const RealSpan W = WORK.slice(L.IW, M);
  const RealSpan SWA = WORK.slice(L.ISWA, N);
  const RealSpan SWB = WORK.slice(L.ISWB, N);

  // Initial values.
  int doublings = 0;
  int chords = 0;
  AMU = 0.0L;
  long double RHO = 0.0L;
  const long double RATIO = HS / HX;
  const long double EPS = (C1 - 1.0L) * DL;
  FpCheck();

  // Preparation: the operator into the workspace (where the reduction
  // overwrites it), standard form, bidiagonal reduction; or the reduction
  // the caller left in WORK.
  if (!P.reduced) RegsolReduce(A, HS, N, M, WORK);
  RHSREF(U, WA, UR, N, M, W);
  FpCheck();
  BTMULT(F, UR, BD, BE, N, M);
  FpCheck();

  // The part of U that no solution reaches.
  long double TAIL = 0.0L;
  if (M != N) {
    DOTPR(UR.tail(N + 1), UR.tail(N + 1), M - N, TAIL);
    TAIL = TAIL * HX;
  }
  FpCheck();

  // The trial data of the whole solve; only AMU changes, after each minimum
  // search.
  TrialData trial{.TL = TL,
                  .TU = TU,
                  .TD = TD,
                  .W = W.slice(1, N),
                  .F = F,
                  .SWA = SWA,
                  .SWB = SWB,
                  .Z = Z,
                  .BD = BD,
                  .BE = BE,
                  .UR = UR,
                  .N = N,
                  .M = M,
                  .RATIO = RATIO,
                  .TAIL = TAIL,
                  .SQDL = SQDL,
                  .SQH = SQH,
                  .HS = HS,
                  .HX = HX,
                  .AMU = AMU,
                  .C2 = C2};
  auto evalfa = [&](long double value) {
    const DiscrpSummary r = EVALFA(value, trial);
    AN2 = r.AN2;
    RHO = r.RHO;
    FpCheck();
    Checkpoint(CalcPhase::kChords);
  };

  // Passes: the minimum search, one trial of ALFA, and the parameter choice.
  // Returns the completion code; Z then holds the last trial's solution.
  auto passes = [&]() -> int {
    for (;;) {
      if (C2 >= 1.0L) {
        const AuminmSummary search =
            AUMINM(trial, AuminmOptions{.ALP = ALP, .IMAX = imax, .EPSF = O.EPSF});
        ALP = search.ALP;
        AMU = search.AMU;
        trial.AMU = AMU;
        AN2 = search.last.AN2;
        RHO = search.last.RHO;
        if (search.KOD == kAuminmNoBracket) return kIerrNoBracket;
        if (search.KOD == kAuminmGoldenLimit) return kIerrGoldenLimit;
      }
      evalfa(ALFA);
      if (C1 <= 1.0L) return kIerrOk;

      // Discrepancy principle. ALFA check, then doubling while EPS > RHO
      // (a start inside [-EPS, EPS) is doubled too).
      if (ALFA == 0.0L) return kIerrZeroAlfa;
      if (EPS > RHO) {
        ALFA = 2.0L * ALFA;
        ++doublings;
        if (doublings == imax) return kIerrDoubling;
        continue;
      }

      // Chord start, on the reciprocal scale mu = 1/ALFA.
      long double rho1 = RHO;
      long double mu1 = 1.0L / ALFA;
      ALFA = 2.0L * ALFA;
      long double mu2 = 1.0L / ALFA;
      FpCheck();
      evalfa(ALFA);

      // Secant steps until acceptance or a change of sign.
      for (;;) {
        if (fabsl(RHO) <= EPS) return kIerrOk;
        if (!(RHO >= -EPS)) break;
        if (ALFA == 0.0L) return kIerrZeroAlfa;
        ++chords;
        if (chords == imax) return kIerrSecant;
        const long double mu3 = mu1 - (rho1 / (RHO - rho1)) * (mu2 - mu1);
        mu1 = mu2;
        mu2 = mu3;
        rho1 = RHO;
        ALFA = 1.0L / mu2;
        FpCheck();
        evalfa(ALFA);
      }

      // Bracketing phase (regula falsi): rho1 > EPS at mu1, rho2 < -EPS at mu2.
      long double rho2 = RHO;
      for (;;) {
        const long double mu3 = mu1 - ((mu2 - mu1) * rho1) / (rho2 - rho1);
        ALFA = 1.0L / mu3;
        FpCheck();
        evalfa(ALFA);
        if (fabsl(RHO) <= EPS) return kIerrBracketOk;
        ++chords;
        if (chords >= imax) return kIerrBracket;
        if (ALFA == 0.0L) return kIerrZeroAlfa;
        const long double was[4] = {mu1, rho1, mu2, rho2};
        if (RHO > -EPS) {
          mu1 = mu3;
          rho1 = RHO;
        } else {
          mu2 = mu3;
          rho2 = RHO;
        }
        // A step that leaves the bracket as it was repeats itself up to the
        // limit (with a target accuracy of 0 that can take hours): every
        // further step would give this same ALFA, Z and RHO, so the search
        // ends here with the limit's code and the limit's results.
        if (was[0] == mu1 && was[1] == rho1 && was[2] == mu2 && was[3] == rho2) return kIerrBracket;
      }
    }
  };
  R.IERR = passes();

  // Common exit: back to values on the s grid.
  BACKTR(Z, SD, SE, WA, N, M, Z, W);
  FpCheck();
  return R;
}

}  // namespace solva
