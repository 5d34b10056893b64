// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "study/noise.h"

#include <cmath>
#include <cstdint>

#include "problem/fpfault.h"
#include "problem/kernels.h"
#include "solver/stabilizer.h"

namespace solva {

long double NoiseLog(long double x) {
  // log 2 = LN2_HI + LN2_LO; LN2_HI has 53 significant bits, so e * LN2_HI is
  // exact for |e| < 2^11.
  constexpr long double LN2_HI = 0x1.62e42fefa39efp-1L;
  constexpr long double LN2_LO = 2.3190468138462996154948554638754786504e-17L;
  constexpr long double SQRT_HALF = 0.707106781186547524400844362104849039L;

  // frexpl only takes the exponent apart: exact.
  int e = 0;
  long double m = frexpl(x, &e);  // x = m * 2^e, m in [1/2, 1)
  if (m < SQRT_HALF) {
    m = 2.0L * m;
    e = e - 1;
  }

  // log m = 2 atanh(s) with f = m - 1 (exact, Sterbenz) and s = f/(2 + f):
  // 2s = f - s*f and s*f = hfsq - s*hfsq with hfsq = f^2/2, so
  // log m = f - (hfsq - s*(hfsq + R)), R = 2s^2/3 + 2s^4/5 + ... + 2s^26/27.
  // The exact f carries the value; the rounding of the small correction
  // stays below a unit in its last place.
  const long double f = m - 1.0L;
  const long double s = f / (2.0L + f);
  const long double z = s * s;
  long double R = 2.0L / 27.0L;
  for (int k = 12; k >= 1; --k) R = 2.0L / static_cast<long double>(2 * k + 1) + z * R;
  R = z * R;
  const long double hfsq = 0.5L * f * f;

  const long double fe = static_cast<long double>(e);
  return fe * LN2_HI - ((hfsq - (s * (hfsq + R) + fe * LN2_LO)) - f);
}

long double NormalStream::Next() {
  if (hasSpare_) {
    hasSpare_ = false;
    return spare_;
  }
  // w * 2^-63 is exact and lies in [0, 2); minus 1 is exact as well.
  constexpr long double TWO_M63 = 0x1p-63L;
  long double u = 0.0L, v = 0.0L, s = 0.0L;
  do {
    u = static_cast<long double>(engine_()) * TWO_M63 - 1.0L;
    v = static_cast<long double>(engine_()) * TWO_M63 - 1.0L;
    s = u * u + v * v;
  } while (s >= 1.0L || s == 0.0L);
  const long double f = sqrtl(-2.0L * NoiseLog(s) / s);
  spare_ = v * f;
  hasSpare_ = true;
  return u * f;
}

std::uint64_t OperatorNoiseSeed(std::uint64_t seed) { return seed + 0x9E3779B97F4A7C15ULL; }

void RightHandSideNoise(std::uint64_t seed, const long double& DL, const long double& HX,
                        const int& M, RealView U0, RealView U, NoiseReport& report) {
  // The level first: a negative DL is refused before anything is written.
  const long double sqdl = sqrtl(DL);
  FpCheck();

  // Normal values.
  RealVector g(M);
  NormalStream stream(seed);
  for (std::int64_t i = 1; i <= M; ++i) g[i] = stream.Next();
  long double S = 0.0L;
  DOTPR(g, g, M, S);
  FpCheck();

  // Scale and add.
  const long double scale = sqdl / sqrtl(HX * S);
  for (std::int64_t i = 1; i <= M; ++i) {
    g[i] = scale * g[i];
    U[i] = U0[i] + g[i];
  }
  FpCheck();

  // The norms of the drawn and of the realized disturbance.
  long double drawn = 0.0L;
  DOTPR(g, g, M, drawn);
  long double realized = 0.0L;
  for (std::int64_t i = 1; i <= M; ++i) {
    const long double r = U[i] - U0[i];
    realized = realized + r * r;
  }
  report.seed = seed;
  report.rhs = true;
  report.rhsNorm = sqrtl(HX * drawn);
  report.rhsRealized = sqrtl(HX * realized);
  FpCheck();
}

long double OperatorNorm(RealView G, const long double& HS, const long double& HX, const int& N,
                         const int& M, int* iterations) {
  constexpr int kMaxSteps = 1000;
  constexpr long double kRise = 0x1p-56L;  // relative rise of the quotient that ends the iteration

  // The stabilizer factor S of the solver, C = S^T S.
  RealVector SD(N), SE(N), CD(N), CE(N);
  STBMAT(CD, CE, N, 1.0L / (HS * HS));
  STBFAC(CD, CE, SD, SE, N);
  FpCheck();

  RealVector v(N), y(N), p(N), w(M);
  const long double v0 = 1.0L / sqrtl(static_cast<long double>(N));
  for (std::int64_t i = 1; i <= N; ++i) v[i] = v0;
  long double r = 0.0L, rprev = 0.0L;
  int steps = 0;
  for (;;) {
    ++steps;

    // w = G S^-1 v and the Rayleigh quotient r = ||w||^2 of S^-T G^T G S^-1.
    STBSOL(v, SD, SE, y, N);
    MATVEC(G, y, w, N, M);
    DOTPR(w, w, M, r);
    FpCheck();
    if (r == 0.0L) break;  // G = 0
    if (steps > 1 && r - rprev <= kRise * r) break;
    if (steps == kMaxSteps) break;
    rprev = r;

    // v = S^-T G^T w, normalised; S^T q = p is solved forward as in OPTRAN.
    for (std::int64_t i = 1; i <= N; ++i) p[i] = 0.0L;
    for (std::int64_t j = 1; j <= M; ++j) {
      const RealView row = G.tail((j - 1) * static_cast<std::int64_t>(N) + 1);
      LINCOM(p, row, p, N, w[j]);
    }
    v[1] = p[1] / SD[1];
    for (std::int64_t i = 2; i <= N; ++i) v[i] = (p[i] - SE[i - 1] * v[i - 1]) / SD[i];
    long double vv = 0.0L;
    DOTPR(v, v, N, vv);
    const long double scale = 1.0L / sqrtl(vv);
    for (std::int64_t i = 1; i <= N; ++i) v[i] = scale * v[i];
    FpCheck();
  }
  if (iterations != nullptr) *iterations = steps;
  const long double norm = sqrtl(HX / HS * r);
  FpCheck();
  return norm;
}

void OperatorNoise(std::uint64_t seed, const long double& H, const long double& HS,
                   const long double& HX, const int& N, const int& M, RealView A,
                   NoiseReport& report) {
  // The level first: a negative H is refused before anything is written.
  const long double sqh = sqrtl(H);
  FpCheck();

  // Normal values in storage order, and their norm.
  const std::int64_t mn = static_cast<std::int64_t>(M) * N;
  RealVector G(mn);
  NormalStream stream(OperatorNoiseSeed(seed));
  for (std::int64_t k = 1; k <= mn; ++k) G[k] = stream.Next();
  int steps = 0;
  const long double norm = OperatorNorm(G, HS, HX, N, M, &steps);

  // Scale and add; the sum of squares of E gives the Frobenius-type bound.
  const long double c = sqh / norm;
  long double sq = 0.0L;
  for (std::int64_t k = 1; k <= mn; ++k) {
    const long double e = c * G[k];
    A[k] = A[k] + e;
    sq = sq + e * e;
  }
  FpCheck();

  report.seed = seed;
  report.op = true;
  report.opNorm = c * norm;
  report.opBound = sqrtl(HX / HS * sq);
  report.opIterations = steps;
  FpCheck();
}

}  // namespace solva
