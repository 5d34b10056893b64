// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "solver/auminm.h"

#include <cmath>

#include "problem/fpfault.h"
#include "problem/progress.h"
#include "solver/discrp.h"

namespace solva {

void GSPNTS(GoldenSearch& S, long double& ALP) {
  S.X2 = (S.BL - S.AL) * S.G + S.AL;
  S.X1 = S.BL - (S.BL - S.AL) * S.G;
  ALP = S.X1;
  S.state = 2;
}

void GSSHRK(GoldenSearch& S) {
  if (S.F2 - S.F1 < 0.0L) {
    S.AL = S.X1;
    S.FA = S.F1;
  }
  if (S.F2 - S.F1 > 0.0L) {
    S.BL = S.X2;
    S.FB = S.F2;
  }
  if (S.F2 == S.F1) S.BL = (S.BL + S.X2) / 2.0L;
}

void GSDONE(const GoldenSearch& S, long double& ALP, long double& AMU, const long double& SQDL,
            int& KOD) {
  ALP = (S.X2 + S.X1) / 2.0L;
  AMU = (S.F2 + S.F1) / 2.0L + SQDL;
  if (KOD != kAuminmGoldenLimit) KOD = kAuminmDone;
}

void AUMINM(RealView TD, long double& ALP, const int& IMAX, RealView TL, RealView TU, RealView W,
            RealView F, RealView SWA, RealView SWB, RealView Z, const int& N,
            const long double& TAIL, long double& AN2, const int& M, const long double& SQDL,
            const long double& SQH, const long double& HS, const long double& HX, long double& RHO,
            RealView BD, RealView BE, RealView UR, long double& AMU, const long double& C2,
            int& KOD, const long double& EPSF, long double& RATIO, long double& FAUM) {
  const TrialData trial{.TL = TL, .TU = TU, .TD = TD, .W = W, .F = F, .SWA = SWA, .SWB = SWB,
                        .Z = Z, .BD = BD, .BE = BE, .UR = UR, .N = N, .M = M, .RATIO = RATIO,
                        .TAIL = TAIL, .AN2 = AN2, .SQDL = SQDL, .SQH = SQH, .HS = HS, .HX = HX,
                        .RHO = RHO, .FAUM = FAUM, .AMU = AMU, .C2 = C2};
  RATIO = HS / HX;
  int expansions = 0;
  int golden = 0;
  KOD = 0;
  GoldenSearch S;
  S.state = 0;
  S.AL = 0.0L;

  for (;;) {
    EVALFA(ALP, trial);
    FpCheck();
    Checkpoint(CalcPhase::kSearch);
    const long double f = FAUM;
    switch (S.state) {
      case 0:  // first trial
        S.F1 = f;
        S.X1 = ALP;
        ALP = 2.0L * ALP;
        S.state = 1;
        break;

      case 1:  // expansion: double until the value rises
        S.F2 = f;
        S.X2 = ALP;
        if (S.F2 - S.F1 > 0.0L) {
          S.BL = S.X2;
          S.FB = S.F2;
          S.G = (sqrtl(5.0L) - 1.0L) / 2.0L;
          GSPNTS(S, ALP);
        } else {
          S.FA = S.F1;
          S.AL = S.X1;
          S.F1 = S.F2;
          S.X1 = S.X2;
          ALP = 2.0L * ALP;
          ++expansions;
          if (!(expansions < IMAX)) {
            KOD = kAuminmNoBracket;
            return;
          }
        }
        break;

      case 2:  // left interior point evaluated
        S.F1 = f;
        ALP = S.X2;
        S.state = 3;
        break;

      default: {  // right interior point evaluated
        S.F2 = f;
        if (fabsl(S.X2 - S.X1) <= 1.0L / C2) {
          GSDONE(S, ALP, AMU, SQDL, KOD);
          return;
        }
        const long double fmin = S.F2 < S.F1 ? S.F2 : S.F1;
        bool converged;
        if (S.AL == 0.0L) {
          converged = S.FB - fmin <= EPSF;
        } else {
          const long double fmax = S.FB > S.FA ? S.FB : S.FA;
          converged = fabsl(fmin - fmax) <= EPSF;
        }
        if (converged) {
          GSDONE(S, ALP, AMU, SQDL, KOD);
          return;
        }
        ++golden;
        if (!(golden < IMAX)) {
          KOD = kAuminmGoldenLimit;
          GSDONE(S, ALP, AMU, SQDL, KOD);
          return;
        }
        GSSHRK(S);
        GSPNTS(S, ALP);
        break;
      }
    }
  }
}

}  // namespace solva
