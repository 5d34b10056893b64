// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_SOLVER_LITERAL_ORDER_H_
#define SOLVA_SOLVER_LITERAL_ORDER_H_

#include "problem/realvec.h"

namespace solva::literal {

// Straightforward versions of the four matrix walks that the solver runs in a
// reordered, blocked form: the loops exactly as the method states them
// (column by column over the row-major matrix, one sum at a time, with the
// copies into W, DOTPR and LINCOM as separate steps). Same arguments and
// results as the routines in bidiag.h and stabilizer.h; they exist to prove
// that the fast forms give bit-identical results and to time them against
// each other. Not used by REGSOL.
void BIDRED(RealView A, RealView BD, RealView BE, RealView W, const int& N, const int& M);
void RHSREF(RealView U, RealView A, RealView UR, const int& N, const int& M, RealView W);
void OPTRAN(RealView SD, RealView SE, RealView A, const int& N, const int& M);
void BACKTR(RealView X, RealView SD, RealView SE, RealView A, const int& N, const int& M,
            RealView Z, RealView W);

}  // namespace solva::literal

#endif  // SOLVA_SOLVER_LITERAL_ORDER_H_
