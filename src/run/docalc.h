// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_RUN_DOCALC_H_
#define SOLVA_RUN_DOCALC_H_

#include <string>
#include <vector>

#include "gauss/gauss.h"
#include "plot/plot.h"
#include "problem/problem.h"
#include "problem/progress.h"

namespace solva {

// Everything a calculation leaves behind, owned by the application for its
// whole run: the problem variables with the vectors of the last calculation,
// the Gauss step's variables, and the report lines (UTF-8, no line ends).
struct CalcState {
  ProblemVars vars;
  GaussVars gauss;
  std::vector<std::string> report;
  // The curves the last calculation produced (pointers into vars and gauss).
  CurveSource curves;
  // Whether the last calculation completely produced vars.U0 and vars.U.
  bool u0Ready = false;
  bool uReady = false;
};

// DOCALC: one whole calculation. Empties the report, takes the parameters
// from `texts` (PARAMIN), runs the model problem and the solver (RUNCALC,
// writing "dat.dat" into `dir`) and the Gauss step (GAUSSREF).
// Throws CalcError (FpFault for the floating-point faults) when the
// calculation is abandoned; the report keeps the lines written so far.
// Parameters it cannot use are refused before anything is written: n or m
// below 2, m below n, a = b, c = d, or a size whose vectors would not fit in
// half the physical memory. A refusal, and any error before the data file is
// created (memory, the file itself), empties the report and leaves vars,
// gauss and curves exactly as they were.
// With m > n the Gauss step is skipped with one report line, and no ZG exists.
// `progress` (may be nullptr) becomes this thread's current progress for the
// run: its phases and fraction follow the run, and once its stop is requested
// the next checkpoint throws Cancelled, which leaves the run wherever it is
// (state partly replaced, as after a fault: run into a fresh CalcState to
// keep the previous results) and before the data file is complete.
void DOCALC(const ParamTexts& texts, CalcState& state, const std::string& dir = ".",
            Progress* progress = nullptr);

}  // namespace solva

#endif  // SOLVA_RUN_DOCALC_H_
