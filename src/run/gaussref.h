// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_RUN_GAUSSREF_H_
#define SOLVA_RUN_GAUSSREF_H_

#include <string>

#include "gauss/gauss.h"
#include "run/report.h"

namespace solva {

// GAUSSREF: the Gauss step of a calculation. Reads the data file at `path`
// (the header, the size N from its third line, N solution values, N*N matrix
// values row by row and N right-hand-side values, then nothing more) and
// solves the system with GAUSSSOLVE, so the solution comes from the rounded
// values of the file. `expectedN` > 0 is the size of the run that wrote the
// file; 0 takes the file's size as it stands.
// Throws CalcError for a file that cannot be opened or read, is not a regular
// file, is cut or longer than its header says, holds a malformed number, a
// size below 1 or a size other than `expectedN`; FpFault for an arithmetic
// fault. g.ZG is left untouched on every error. The caller clears the
// floating-point flags before.
void GAUSSREF(const std::string& path, GaussVars& g, ReportLines& report, int expectedN = 0);

}  // namespace solva

#endif  // SOLVA_RUN_GAUSSREF_H_
