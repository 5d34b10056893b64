// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_GAUSS_LITERAL_ORDER_H_
#define SOLVA_GAUSS_LITERAL_ORDER_H_

#include "gauss/gauss.h"

namespace solva::literal {

// LUDEC with the elimination exactly as the method states it: step by step,
// column by column over the rows below the pivot, one element at a time, and
// the floating-point flags checked after every step. Same arguments and
// results as solva::LUDEC (gauss.h); it exists to prove that the blocked,
// threaded elimination gives bit-identical results and the same faults, and
// to time the two against each other. Not used by GAUSSREF.
long double LUDEC(const int& n, GaussMatrix& A, PivotVector& P, RealView W);

}  // namespace solva::literal

#endif  // SOLVA_GAUSS_LITERAL_ORDER_H_
