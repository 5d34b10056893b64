// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "solver/discrp.h"

#include <cmath>
#include <cstdint>

#include "problem/kernels.h"
#include "solver/bidiag.h"

namespace solva {

namespace {

// The two forms of DISCRP from the sums SQR and SQX (SQX only where a form
// needs it).
void DiscrepancyForms(long double sqr, long double sqx, const long double& TAIL, long double& AN2,
                      const long double& SQDL, const long double& SQH, const long double& HS,
                      const long double& HX, long double& RHO, long double& FAUM,
                      const long double& AMU, const long double& C2) {
  if (C2 >= 1.0L) {
    // First form, in norms.
    AN2 = sqr * HX;
    const long double t = sqrtl(AN2);
    const long double nz = sqrtl(sqx * HS);
    FAUM = SQH * nz + t;
    RHO = ((t - SQH * nz) - SQDL) - AMU;
  } else {
    // Second form, in squares, with the unreachable part TAIL taken out.
    AN2 = sqr * HX + TAIL;
    RHO = (AN2 - SQDL * SQDL) - TAIL;
    if (SQH != 0.0L) {
      const long double nz = sqrtl(sqx * HS);
      const long double q = SQH * nz + SQDL;
      RHO = (AN2 - q * q) - TAIL;
    }
  }
}

// Whether a form of DISCRP needs SQX = X.X.
bool NeedsSolutionNorm(const long double& SQH, const long double& C2) {
  return C2 >= 1.0L || SQH != 0.0L;
}

}  // namespace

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

  long double sqx = 0.0L;
  if (NeedsSolutionNorm(SQH, C2)) DOTPR(X, X, N, sqx);
  DiscrepancyForms(sqr, sqx, TAIL, AN2, SQDL, SQH, HS, HX, RHO, FAUM, AMU, C2);
}

// One trial as one pass forward and one back: the shifted diagonal is formed
// where the sweep needs it, the sweep coefficients of the previous row stay
// in registers, and the residual sum and X.X of DISCRP share one walk. Each
// of these values is formed by the same operations in the same order as in
// the separate loops (the chain of divisions in the forward sweep sets the
// pace; everything else is kept off it).
void EVALFA(long double VALUE, const TrialData& T) {
  const std::int64_t N = T.N;
  const RealView TL = T.TL, TU = T.TU, TD = T.TD, F = T.F;
  const RealView SWA = T.SWA, SWB = T.SWB, Z = T.Z;
  const long double shift = VALUE * T.RATIO;

  // Forward sweep.
  long double a = 0.0L, b = 0.0L;  // SWA[i-1], SWB[i-1]
  SWA[1] = a;
  SWB[1] = b;
  for (std::int64_t i = 2; i <= N; ++i) {
    const long double w = shift + TD[i - 1];
    const long double den = -(w + TL[i - 1] * a);
    a = TU[i - 1] / den;
    b = (TL[i - 1] * b - F[i - 1]) / den;
    SWA[i] = a;
    SWB[i] = b;
  }
  const long double wn = shift + TD[N];
  long double x = (TL[N] * b - F[N]) / (-wn - TL[N] * a);
  Z[N] = x;

  // Back substitution.
  for (std::int64_t j = N; j >= 2; --j) {
    x = SWA[j] * x + SWB[j];
    Z[j - 1] = x;
  }

  // DISCRP on Z.
  const RealView BD = T.BD, BE = T.BE, UR = T.UR;
  long double sqr = 0.0L, sqx = 0.0L;
  long double zi = Z[1];
  if (NeedsSolutionNorm(T.SQH, T.C2)) {
    for (std::int64_t i = 1; i <= N - 1; ++i) {
      const long double znext = Z[i + 1];
      const long double r = (BD[i] * zi + BE[i] * znext) - UR[i];
      sqr = sqr + r * r;
      sqx = sqx + zi * zi;
      zi = znext;
    }
    sqx = sqx + zi * zi;
  } else {
    for (std::int64_t i = 1; i <= N - 1; ++i) {
      const long double znext = Z[i + 1];
      const long double r = (BD[i] * zi + BE[i] * znext) - UR[i];
      sqr = sqr + r * r;
      zi = znext;
    }
  }
  const long double rn = BD[N] * zi - UR[N];
  sqr = sqr + rn * rn;
  DiscrepancyForms(sqr, sqx, T.TAIL, T.AN2, T.SQDL, T.SQH, T.HS, T.HX, T.RHO, T.FAUM, T.AMU, T.C2);
}

}  // namespace solva
