// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_GAUSS_GAUSS_H_
#define SOLVA_GAUSS_GAUSS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "problem/realvec.h"

namespace solva {

// The variables of the Gauss reference step that outlive it.
struct GaussVars {
  RealVector ZG;            // [1..N] the Gauss solution
  long double GCOND = 0.0L; // condition estimate of the last step
};

// The estimate LUDEC returns for an exactly singular matrix.
inline constexpr long double kSingularCond = 1e32L;

// The report line of a matrix that is singular at the working precision.
inline constexpr const char* kSingularLine = "Матрица сингулярна при данной точности данных !";

// An n x n matrix whose rows are allocated separately, addressed from 1:
// A[i][j] is row i (the equation for x_i), column j (the unknown at s_j).
class GaussMatrix {
 public:
  GaussMatrix() = default;
  // Allocates n rows of n elements (undefined contents). Throws
  // std::bad_alloc when the memory is not there.
  explicit GaussMatrix(int n);

  RealVector& operator[](std::int64_t i) { return rows_[static_cast<std::size_t>(i - 1)]; }
  const RealVector& operator[](std::int64_t i) const {
    return rows_[static_cast<std::size_t>(i - 1)];
  }
  int size() const { return static_cast<int>(rows_.size()); }

 private:
  std::vector<RealVector> rows_;
};

// Pivot rows of the elimination, addressed from 1.
class PivotVector {
 public:
  PivotVector() = default;
  explicit PivotVector(int n) : p_(static_cast<std::size_t>(n > 0 ? n : 0)) {}
  int& operator[](std::int64_t i) { return p_[static_cast<std::size_t>(i - 1)]; }
  const int& operator[](std::int64_t i) const { return p_[static_cast<std::size_t>(i - 1)]; }

 private:
  std::vector<int> p_;
};

// LUDEC: Gaussian elimination with partial pivoting of the n x n matrix A, in
// place, and an estimate of its condition number in the 1-norm (Forsythe,
// Malcolm and Moler, "Computer Methods for Mathematical Computations", DECOMP).
//   n     in   order, n >= 1
//   A     in   the matrix; out: U on and above the diagonal, the negated
//              multipliers of L below it (not permuted afterwards)
//   P     out  [1..n] P[k] is the pivot row of step k (k < n); P[n] is the
//              sign of the permutation, +1 or -1
//   W     work [1..n]
// Returns the estimate, at least 1; 1e32 (kSingularCond) when a diagonal
// element of U is exactly 0. Among pivot candidates of equal magnitude the
// uppermost wins. Arithmetic faults throw FpFault (the caller clears the
// flags before).
// The elimination runs on ThreadCount() threads. When no step can overflow
// (2^(n-1) times the 1-norm is finite, n >= 64) it runs in panels of columns
// whose updates reach the columns right of the panel in one pass; otherwise
// step by step with a check after each step. Both give the factors of the
// step-by-step order bit for bit (gauss/literal_order.h).
long double LUDEC(const int& n, GaussMatrix& A, PivotVector& P, RealView W);

// LUCOND: the condition estimate of LUDEC from the factors it made: solves
// U^T y = e with the signs of e chosen to make y large, then L^T r = y, then
// A z = r (LUSOLV), and returns max(1, anorm * ||z||_1 / ||r||_1); 1e32
// (kSingularCond) when a diagonal element of U is exactly 0.
//   n      in    order, n >= 2
//   A, P   in    the factors and pivots of LUDEC
//   W      work  [1..n]
//   anorm  in    the 1-norm of the matrix before the elimination
long double LUCOND(const int& n, GaussMatrix& A, const PivotVector& P, RealView W,
                   long double anorm);

// LUSOLV: solves A x = B with the factors of LUDEC, B overwritten by x.
//   n  in      order
//   A  in      factors from LUDEC
//   B  in/out  [1..n] right-hand side, then the solution
//   P  in      pivots from LUDEC
// An exactly zero diagonal element of U divides by zero: FpFault.
void LUSOLV(const int& n, GaussMatrix& A, RealView B, const PivotVector& P);

// True when GCOND + 1, rounded to extended precision, equals GCOND: the
// matrix is singular at the precision of the data.
bool SingularAtPrecision(long double gcond);

// GAUSSSOLVE: the unregularized reference solution of the n x n system
// GMAT z = B. Factors GMAT with LUDEC, reports a line of one blank and, when
// SingularAtPrecision, the singularity line, then solves with LUSOLV.
//   n       in      order, n >= 1
//   GMAT    in/out  the matrix; out: its factors
//   B       in      [1..n] the right-hand side, taken over
//   g       out     g.GCOND as soon as the estimate exists; g.ZG the
//                   solution on success, untouched on every error
//   report  out     the lines are appended
// Throws FpFault for an arithmetic fault (a zero pivot faults in LUSOLV after
// the report lines). The caller clears the floating-point flags before.
void GAUSSSOLVE(int n, GaussMatrix& GMAT, RealVector B, GaussVars& g,
                std::vector<std::string>& report);

}  // namespace solva

#endif  // SOLVA_GAUSS_GAUSS_H_
