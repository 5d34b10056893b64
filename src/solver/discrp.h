// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_SOLVER_DISCRP_H_
#define SOLVA_SOLVER_DISCRP_H_

#include "problem/realvec.h"

namespace solva {

// DISCRP: evaluates one trial from the sweep solution X in the variables of
// the standard form, without forming A*Z (the reduction is orthogonal):
//   SQR = sum over i of r_i^2, r = B*X - UR[1..N], ascending i from 0, with
//         r_i = (BD[i]*X[i] + BE[i]*X[i+1]) - UR[i], r_N = BD[N]*X[N] - UR[N];
//   C2 >= 1 (first form): AN2 = SQR*HX, t = sqrt(AN2), nz = sqrt(SQX*HS) with
//         SQX = DOTPR(X, X), FAUM = SQH*nz + t, RHO = ((t - SQH*nz) - SQDL) - AMU;
//   C2 < 1 (second form): AN2 = SQR*HX + TAIL, RHO = (AN2 - SQDL^2) - TAIL,
//         and if SQH != 0: RHO = (AN2 - (SQH*nz + SQDL)^2) - TAIL; FAUM is
//         not written.
// Arguments (all by reference):
//   TAIL  in   HX * sum of UR[i]^2 over i = N+1..M (0 when M = N)
//   AN2   out  squared residual
//   X     in   [1..N] sweep solution
//   N     in   order, >= 1
//   M     in   not read
//   SQDL  in   sqrt(DL)
//   SQH   in   sqrt(H)
//   HS    in   s-grid step
//   HX    in   x-grid step
//   RHO   out  generalized discrepancy
//   BD    in   [1..N] diagonal of B
//   BE    in   [1..N] super-diagonal of B
//   UR    in   [1..N] reflected right-hand side (of [1..M])
//   FAUM  out  objective of the minimum search (first form only)
//   AMU   in   the current result of the minimum search
//   C2    in   selects the form
void DISCRP(const long double& TAIL, long double& AN2, RealView X, const int& N, const int& M,
            const long double& SQDL, const long double& SQH, const long double& HS,
            const long double& HX, long double& RHO, RealView BD, RealView BE, RealView UR,
            long double& FAUM, const long double& AMU, const long double& C2);

// What one trial reads and writes, held by REGSOL for the whole solve. The
// references name REGSOL's own variables, so a trial run from the minimum
// search writes the very AN2, RHO and FAUM that REGSOL reports.
struct TrialData {
  RealView TL, TU, TD;  // [1..N] the tridiagonal T = B^T B
  RealView W;           // [1..N] work of the caller; EVALFA does not use it
  RealView F;           // [1..N] right-hand side of the tridiagonal system
  RealView SWA, SWB;    // [1..N] work: sweep coefficients
  RealView Z;           // [1..N] out: the sweep solution
  RealView BD, BE, UR;  // the bidiagonal B and the reflected right-hand side
  const int& N;
  const int& M;
  const long double& RATIO;  // the shift ratio HS/HX
  const long double& TAIL;
  long double& AN2;
  const long double& SQDL;
  const long double& SQH;
  const long double& HS;
  const long double& HX;
  long double& RHO;
  long double& FAUM;
  const long double& AMU;
  const long double& C2;
};

// EVALFA: one trial of the parameter VALUE (ALFA, or the minimum search's
// ALP): SWEEP(TL, TU, W, F, SWA, SWB, Z, N) on the shifted diagonal
// W[k] = VALUE*RATIO + TD[k], k = 1..N (product first), and DISCRP on Z. The
// results (Z, SWA, SWB, AN2, RHO, FAUM) are bit for bit those of the three
// steps in turn, but the shifted diagonal is formed where the sweep uses it
// and T.W is left untouched. Cost O(N).
// Raises floating-point flags on a zero pivot or a negative radicand; the
// caller checks them after the trial.
void EVALFA(long double VALUE, const TrialData& T);

}  // namespace solva

#endif  // SOLVA_SOLVER_DISCRP_H_
