// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_STUDY_NOISE_H_
#define SOLVA_STUDY_NOISE_H_

#include <cstdint>
#include <random>

#include "problem/realvec.h"

namespace solva {

// Reproducible noise for the model problem: the right-hand side U = U0 + e and
// the operator A_h = A + E, both from normal values that depend on a 64-bit
// seed only, to the last bit, on every machine and with every C++ library.
//
// The generator is std::mt19937_64, whose output sequence the C++ standard
// fixes for every seed. Normal values are made here, not by
// std::normal_distribution (its algorithm differs between libraries), and
// without the C library's logarithm (on x86 it runs the x87 logarithm
// instruction, whose last bit is not promised to agree between processors):
// every step is +, -, *, / or sqrt, which IEEE arithmetic rounds exactly.

// NoiseLog: the natural logarithm of x, 0 < x < infinity, in extended
// precision from the basic operations only: x = m * 2^e with m in
// [sqrt(1/2), sqrt(2)), f = m - 1, s = f/(2 + f) and
// log m = f - (f^2/2 - s*(f^2/2 + R)), R = 2s^2/3 + 2s^4/5 + ... + 2s^26/27 by
// Horner's rule (|s| <= 0.1716, so the first omitted term is below 2^-66 of
// the sum; the method of fdlibm's log), plus e * log 2 with log 2 split into a
// 53-bit head (e times it is exact) and a tail. Within 2 units in the last
// place of the true value for normal x. x <= 0 gives an unspecified value.
long double NoiseLog(long double x);

// NormalStream: independent standard normal values from one seed.
// Each uniform value takes one 64-bit output w of std::mt19937_64(seed):
// u = w * 2^-63 - 1, exactly, in [-1, 1). Marsaglia's polar method takes
// uniform pairs (u, v) until 0 < s = u*u + v*v < 1 and gives the pair
// u * f, v * f with f = sqrt(-2 * NoiseLog(s) / s); Next() hands out u * f,
// then v * f, then starts a new pair.
class NormalStream {
 public:
  explicit NormalStream(std::uint64_t seed) : engine_(seed) {}
  long double Next();

 private:
  std::mt19937_64 engine_;
  long double spare_ = 0.0L;
  bool hasSpare_ = false;
};

// The seed of the operator's stream: the given seed plus 0x9E3779B97F4A7C15
// modulo 2^64, so that one seed gives unrelated e and E.
std::uint64_t OperatorNoiseSeed(std::uint64_t seed);

// The norms of the noise actually added, for the report line.
struct NoiseReport {
  std::uint64_t seed = 0;
  bool rhs = false;                // RightHandSideNoise ran
  long double rhsNorm = 0.0L;      // sqrt(HX * sum of e_i^2): the drawn e, = sqrt(DL)
  long double rhsRealized = 0.0L;  // sqrt(HX * sum of (U_i - U0_i)^2) after rounding
  bool op = false;                 // OperatorNoise ran
  long double opNorm = 0.0L;       // ||E|| from W2^1 (HS) to L2 (HX), = sqrt(H)
  long double opBound = 0.0L;      // sqrt(HX/HS * sum of E_ji^2) >= every operator norm of E
  int opIterations = 0;            // power iterations spent on ||E||
};

// RightHandSideNoise: U = U0 + e, with g_i the first M values of
// NormalStream(seed), S = sum of g_i^2 (i ascending from 0), and
// e_i = (sqrt(DL) / sqrt(HX * S)) * g_i, so that HX * sum of e_i^2 = DL up to the
// rounding of M products and sums (a relative 2*M*2^-64 at most).
//   seed    in   the seed of the stream
//   DL      in   the level, a square (DL >= 0; DL = 0 gives U = U0)
//   HX      in   x-grid step, > 0
//   M       in   length, >= 1
//   U0      in   [1..M] exact right-hand side
//   U       out  [1..M] U0 + e; must not overlap U0
//   report  out  seed, rhs = true, rhsNorm, rhsRealized; the operator fields
//                are not touched
// DL < 0 is an invalid operation: FpFault, U unchanged. The caller clears
// the floating-point flags before.
void RightHandSideNoise(std::uint64_t seed, const long double& DL, const long double& HX,
                        const int& M, RealView U0, RealView U, NoiseReport& report);

// OperatorNoise: A := A + E for the M x N operator matrix A of OPMATR (row j
// for the x point j, element (j,i) at (j-1)*N + i), with E = c * G, G the
// first M*N values of NormalStream(OperatorNoiseSeed(seed)) in storage order,
// and c = sqrt(H) / ||G||, so that ||E|| = sqrt(H).
//
// The norm is the one the error level H is used with: h = sqrt(H) multiplies
// the stabilizer norm of Z in the generalized discrepancy (DISCRP, AUMINM), so
// h bounds the operator's error from W2^1 (||z||^2 = HS * z^T C z = HS*||S z||^2,
// the stabilizer of the solver) to L2 (||u||^2 = HX * sum u_j^2):
//   ||G|| = sup ||G z|| / ||z|| = sqrt(HX/HS) * sigma_1(G S^-1),
// the largest singular value found by power iteration on
// S^-T G^T G S^-1 from the vector of ones, the Rayleigh quotient
// ||G S^-1 v||^2 (||v|| = 1) taken after each step, until it grows by at most
// 2^-56 of itself, or 1000 steps. The quotient rises towards sigma_1^2 and
// converges fast here: S^-1 damps every non-smooth direction, so the leading
// singular values of G S^-1 lie far apart. The Frobenius-type bound
// sqrt(HX/HS * sum of E_ji^2) is reported too: it bounds the norm of E from
// L2 (HS) to L2 (HX) and thus from W2^1 to L2, but for independent entries it
// overstates both by a factor that grows with the grid.
//   seed    in      the seed; the operator's stream uses OperatorNoiseSeed(seed)
//   H       in      the level, a square (H >= 0; H = 0 leaves A unchanged)
//   HS, HX  in      grid steps, > 0
//   N, M    in      columns (s points, >= 2) and rows (x points, >= 1)
//   A       in/out  [1..M*N]
//   report  out     seed, op = true, opNorm, opBound, opIterations; the
//                   right-hand side fields are not touched
// H < 0 is an invalid operation: FpFault, A unchanged. Allocates M*N + 7*N +
// M reals. Cost: M*N normal values and 4*M*N operations a power step.
void OperatorNoise(std::uint64_t seed, const long double& H, const long double& HS,
                   const long double& HX, const int& N, const int& M, RealView A,
                   NoiseReport& report);

// OperatorNorm: the norm above, sqrt(HX/HS) * sigma_1(G S^-1), of the M x N
// matrix G, by the same power iteration; `iterations` (may be null) receives
// the number of steps.
long double OperatorNorm(RealView G, const long double& HS, const long double& HX, const int& N,
                         const int& M, int* iterations);

}  // namespace solva

#endif  // SOLVA_STUDY_NOISE_H_
