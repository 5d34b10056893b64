// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_SOLVER_AUMINM_H_
#define SOLVA_SOLVER_AUMINM_H_

#include "problem/realvec.h"

namespace solva {

// Completion codes of AUMINM.
inline constexpr int kAuminmGoldenLimit = 1;  // the golden counter reached IMAX
inline constexpr int kAuminmDone = 2;         // converged
inline constexpr int kAuminmNoBracket = 3;    // the expansion counter reached IMAX

// The state of one minimum search.
struct GoldenSearch {
  int state = 0;       // 0 first trial, 1 expansion, 2 left point, 3 right point
  long double AL = 0;  // bracket [AL, BL]
  long double BL = 0;
  long double FA = 0;  // function values at AL (defined once AL has moved) and BL
  long double FB = 0;
  long double X1 = 0;  // previous/current trial, later the interior points
  long double X2 = 0;
  long double F1 = 0;  // function values at X1, X2
  long double F2 = 0;
  long double G = 0;  // golden ratio (sqrt(5) - 1)/2
};

// GSPNTS: new interior points X2 = (BL-AL)*G + AL, X1 = BL - (BL-AL)*G;
// ALP := X1 (the next trial), state := 2.
void GSPNTS(GoldenSearch& S, long double& ALP);

// GSSHRK: shrinks the bracket after both interior points were evaluated:
// F2 - F1 < 0 moves AL to X1 (FA = F1); F2 - F1 > 0 moves BL to X2 (FB = F2);
// F2 = F1 moves BL halfway towards X2, (BL + X2)/2, FB unchanged.
void GSSHRK(GoldenSearch& S);

// GSDONE: the results: ALP = (X2 + X1)/2, AMU = (F2 + F1)/2 + SQDL; KOD := 2
// unless it already holds 1 (the iteration-limit path keeps its code).
void GSDONE(const GoldenSearch& S, long double& ALP, long double& AMU, const long double& SQDL,
            int& KOD);

// AUMINM: searches the minimum over p of FAUM(p) = ||A Z(p) - U|| +
// sqrt(H)*||Z(p)||, each value from one trial EVALFA(p) (first form of
// DISCRP). Expansion: ALP is doubled until the value rises; then golden
// sections, both interior points evaluated anew in every iteration, until
// |X2 - X1| <= 1/C2, or the values differ by at most EPSF (against FB alone
// while AL is 0), or IMAX iterations.
//   TD, TL, TU  in      [1..N] the tridiagonal T
//   ALP         in/out  start point; the minimum point (code 2 or 1), or the
//                       doubled point past the last trial (code 3)
//   IMAX        in      limit of the expansion and of the golden iterations
//   W           work    [1..N] shifted diagonal
//   F           in      [1..N] right-hand side
//   SWA, SWB    work    [1..N]
//   Z           out     [1..N] sweep solution of the last trial
//   N           in      order
//   TAIL        in      for DISCRP
//   AN2         out     AN2 of the last trial
//   M           in      for DISCRP
//   SQDL, SQH   in      sqrt(DL), sqrt(H)
//   HS, HX      in      grid steps
//   RHO         out     RHO of the last trial
//   BD, BE, UR  in      the bidiagonal B and the reflected right-hand side
//   AMU         in/out  written only on codes 1 and 2: the mean of the last
//                       two values plus SQDL; every trial subtracts it in RHO
//   C2          in      1/C2 is the tolerance on |X2 - X1|
//   KOD         out     completion code: 2 converged, 1 golden limit,
//                       3 no bracket within IMAX doublings
//   EPSF        in      tolerance on the function values
//   RATIO       out     the caller's shift ratio, set to HS/HX on entry
//   FAUM        out     the caller's objective, written by every trial
// Throws FpFault (after the trial that raised it) on a floating-point fault;
// the caller clears the flags before. Every loop ends within 2*IMAX + 1
// trials for IMAX >= 1.
void AUMINM(RealView TD, long double& ALP, const int& IMAX, RealView TL, RealView TU, RealView W,
            RealView F, RealView SWA, RealView SWB, RealView Z, const int& N,
            const long double& TAIL, long double& AN2, const int& M, const long double& SQDL,
            const long double& SQH, const long double& HS, const long double& HX, long double& RHO,
            RealView BD, RealView BE, RealView UR, long double& AMU, const long double& C2,
            int& KOD, const long double& EPSF, long double& RATIO, long double& FAUM);

}  // namespace solva

#endif  // SOLVA_SOLVER_AUMINM_H_
