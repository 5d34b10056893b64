// SOLVA - regularized solution of Fredholm integral equations of the first kind.
// The user's own problems: a kernel and an exact solution (or a right-hand
// side) typed as formulas ("formula"), and a matrix with a right-hand side
// (and an exact solution) read from files ("data").
#ifndef SOLVA_RUN_OWN_PROBLEMS_H_
#define SOLVA_RUN_OWN_PROBLEMS_H_

#include <vector>

#include "problem/messages.h"
#include "run/docalc.h"
#include "run/problems.h"
#include "run/request.h"

namespace solva {

// Appends the entries "formula" and "data" to the table of problems, their
// texts in `language`.
void AddOwnProblemKinds(std::vector<ProblemKind>& table, Language language);

// The own problems' texts read for the request (ReadRequest). ReadOwnFormulas:
// the kernel and exact solution or right-hand side parsed; a formula missing,
// both of z(s) and u(x), or a formula that does not parse are refused with
// the option. ReadOwnData: the matrix and the right-hand side (and the exact
// solution, when named) read; a file missing, unreadable, or a vector that
// is not one row or column of the matrix's sizes are refused with the option.
// Both throw CalcError.
OwnFormulas ReadOwnFormulas(const ParamTexts& texts);
OwnData ReadOwnData(const ParamTexts& texts);

// Writes the last calculation's problem into the folder `dir` (created when
// missing): A.npy and A.mtx (M x N, the matrix solved: A + E with operator
// noise), U0.npy and U0.mtx (M x 1; with noise of the right-hand side U.npy
// and U.mtx, the U0 + e solved) and, when the problem has one, Z0.npy and
// Z0.mtx (N x 1; in .npy a vector of shape (N,)). .npy as longdouble ('<f16'), Matrix Market with 21
// digits: both read back to the bit. Needs state.A (keepMatrix). Throws
// CalcError naming the file.
void ExportProblem(const CalcState& state, const std::string& dir);

}  // namespace solva

#endif  // SOLVA_RUN_OWN_PROBLEMS_H_
