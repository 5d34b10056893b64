// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_SOLVER_STABILIZER_H_
#define SOLVA_SOLVER_STABILIZER_H_

#include "problem/realvec.h"

namespace solva {

// The first-order stabilizer and the transformation to standard form.
//
// The stabilizer of the smoothing functional is HS * z^T C z with the
// symmetric tridiagonal C = I + X * L, L the second-difference matrix with
// free ends (diagonal 1, 2, ..., 2, 1; off-diagonal -1) and X = 1/HS^2.
// C is factored as C = S^T S with S upper bidiagonal, and the operator is
// replaced by A S^-1, so that in y = S z the stabilizer is HS * ||y||^2.
// All arrays are 1-based views; nothing is allocated, nothing is checked.

// STBMAT: builds C. For j = 1..N: CD[j] = X + 1 at the ends (j = 1, j = N),
// 2*X + 1 inside; CE[j] = -X (CE[N] is set too and only enters SE[N]).
//   CD  out  [1..N] diagonal of C
//   CE  out  [1..N] off-diagonal of C, CE[j] couples j and j+1
//   N   in   order of C
//   X   in   weight of the difference term (>= 0 keeps C positive definite)
void STBMAT(RealView CD, RealView CE, const int& N, long double X);

// STBFAC: Cholesky factor of the tridiagonal C, C = S^T S, without pivoting
// and without tests: SD[1] = sqrt(CD[1]); SD[j] = sqrt(CD[j] - SE[j-1]^2);
// SE[j] = CE[j] / SD[j], j ascending.
//   CD, CE  in   [1..N] C as built by STBMAT
//   SD      out  [1..N] diagonal of S
//   SE      out  [1..N] super-diagonal of S, S(j,j+1) = SE[j]; SE[N] unused
//   N       in   order, >= 1
// A negative radicand or a zero SD raises a floating-point flag (the caller
// checks them); with X >= 0 every SD[j] >= 1.
void STBFAC(RealView CD, RealView CE, RealView SD, RealView SE, const int& N);

// OPTRAN: A := A S^-1 in place, A of M rows of N, row by row (element (i,j)
// at (i-1)*N + j). Each row r of the result solves r S = a:
// A(i,1) = A(i,1) / SD[1]; A(i,j) = (A(i,j) - SE[j-1]*A(i,j-1)) / SD[j].
// The rows are split across ThreadCount() threads.
//   SD, SE  in      [1..N] the factor S from STBFAC
//   A       in/out  [1..M*N]
//   N       in      columns (row length)
//   M       in      rows
void OPTRAN(RealView SD, RealView SE, RealView A, const int& N, const int& M);

// STBSOL: solves S z = y by back substitution: Z[N] = Y[N] / SD[N];
// Z[j] = (Y[j] - SE[j]*Z[j+1]) / SD[j], j = N-1 down to 1.
//   Y       in   [1..N]; may be the same array as Z
//   SD, SE  in   [1..N] the factor S
//   Z       out  [1..N]
//   N       in   order, >= 1
void STBSOL(RealView Y, RealView SD, RealView SE, RealView Z, const int& N);

}  // namespace solva

#endif  // SOLVA_SOLVER_STABILIZER_H_
