// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "solver/discrp.h"

#include <cmath>
#include <cstdint>

#include "problem/kernels.h"
#include "solver/bidiag.h"

namespace solva {

void DISCRP(const long double& TAIL, long double& AN2, RealView X, const int& N, const int& /*M*/,
            const long double& SQDL, const long double& SQH, const long double& HS,
            const long double& HX, long double& RHO, RealView BD, RealView BE, RealView UR,
            long double& FAUM, const long double& AMU, const long double& C2) {
  // Residual of the bidiagonal system.
  long double sqr = 0.0L;
  for (std::int64_t i = 1; i <= N - 1; ++i) {
    const long double r = (BD[i] * X[i] + BE[i] * X[i + 1]) - UR[i];
    sqr = sqr + r * r;
  }
  const long double rn = BD[N] * X[N] - UR[N];
  sqr = sqr + rn * rn;

  if (C2 >= 1.0L) {
    // First form, in norms.
    AN2 = sqr * HX;
    const long double t = sqrtl(AN2);
    long double sqx = 0.0L;
    DOTPR(X, X, N, sqx);
    const long double nz = sqrtl(sqx * HS);
    FAUM = SQH * nz + t;
    RHO = ((t - SQH * nz) - SQDL) - AMU;
  } else {
    // Second form, in squares, with the unreachable part TAIL taken out.
    AN2 = sqr * HX + TAIL;
    RHO = (AN2 - SQDL * SQDL) - TAIL;
    if (SQH != 0.0L) {
      long double sqx = 0.0L;
      DOTPR(X, X, N, sqx);
      const long double nz = sqrtl(sqx * HS);
      const long double q = SQH * nz + SQDL;
      RHO = (AN2 - q * q) - TAIL;
    }
  }
}

void EVALFA(long double VALUE, const TrialData& T) {
  for (std::int64_t k = 1; k <= T.N; ++k) T.W[k] = VALUE * T.RATIO + T.TD[k];
  SWEEP(T.TL, T.TU, T.W, T.F, T.SWA, T.SWB, T.Z, T.N);
  DISCRP(T.TAIL, T.AN2, T.Z, T.N, T.M, T.SQDL, T.SQH, T.HS, T.HX, T.RHO, T.BD, T.BE, T.UR, T.FAUM,
         T.AMU, T.C2);
}

}  // namespace solva
