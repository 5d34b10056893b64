// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_RUN_DOCALC_H_
#define SOLVA_RUN_DOCALC_H_

#include <optional>
#include <string>
#include <vector>

#include "gauss/gauss.h"
#include "plot/plot.h"
#include "problem/problem.h"
#include "problem/progress.h"
#include "run/request.h"
#include "study/alfa_curve.h"
#include "study/methods.h"
#include "study/noise.h"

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
  // The noise the last calculation added (with a noise seed only), and the
  // right-hand side it solved, U0 + e [1..M] (empty without noise): what
  // REGSOL, AN2, the data file and the Gauss step used in place of U0.
  std::optional<NoiseReport> noise;
  RealVector Unoisy;
  // The name of the last calculation's problem (run/problems.h).
  std::string problem = "model";
  // Set by the caller before a run: keep the run's matrix (with operator
  // noise A + E, as solved) in A [1..M*N] for an export; else A stays empty.
  bool keepMatrix = false;
  RealVector A;
  // Whether the last calculation's problem has an exact solution Z0 (without
  // one, Z0 holds zeros and there are no errors and no "optimal" rule).
  bool hasExact = true;
  // The relative errors of Z and ZG against Z0 (RelativeError, L2 on the s
  // grid), once each solution is produced.
  std::optional<long double> errorZ;
  std::optional<long double> errorZG;
  // The study of the last calculation, when one was asked, and its options.
  std::optional<StudyResult> study;
  StudyOptions studyOptions;
  // The request's (study.methods, study.picard), kept by DOCALC: the methods
  // set side by side in a study (empty: the plain study only) and whether the
  // Picard plot is wanted. With either, DOCALC keeps the run's operator for
  // the study and leaves the result in `methods`.
  std::vector<Method> studyMethods;
  bool studyPicard = false;
  // Set with studyMethods: tsvd and cgls keep every point's solution
  // (StudyOptions::keepSolutions).
  bool studyKeepSolutions = false;
  std::optional<MethodsResult> methods;
};

// DOCALC: one whole calculation of `request` (run/request.h, read from the
// field texts by ReadRequest). Empties the report, makes the chosen problem
// ready (PrepareRequest: the table of run/problems.h), runs it and the solver
// (RUNCALC, writing "dat.dat" into `dir`) and the Gauss step (GAUSSREF).
// Throws CalcError (FpFault for the floating-point faults) when the
// calculation is abandoned; the report keeps the lines written so far.
// Parameters it cannot use are refused before anything is written: n or m
// below 2, m below n, a = b, c = d, or a size whose vectors would not fit in
// half the physical memory. A refusal, and any error before the data file is
// created (memory, the file itself), empties the report and leaves vars,
// gauss and curves exactly as they were.
// With m > n the Gauss step is skipped with one report line, and no ZG exists.
// The study (all off in a request read from the default texts):
//   request.noise   rhs: U = U0 + e of level DL from the seed is solved
//                   (RightHandSideNoise); one report line (NoiseLine)
//                   follows the parameter lines;
//                   op (with rhs): the operator A + E of level H is used by
//                   the solver and written for the Gauss step
//                   (OperatorNoise; U0 stays A*Z0 of the exact A);
//   request.study   run: a study runs (RunStudy on REGSOL's workspace, after
//                   the Gauss step) over options.range; with methods or
//                   picard, the methods side by side (RunMethods;
//                   tikhonov1's sweep and rules then give `study`, the same
//                   values as RunStudy) and the Picard plot, into
//                   state.methods.
// A request made by hand is checked as ReadRequest checks one: noise of level
// DL = 0 (H = 0 for the operator), an operator noise without the right-hand
// side's, a range that is empty, reversed or not above 0, fewer than 2 or
// more than 100000 points are refused with the option's message.
// `progress` (may be nullptr) becomes this thread's current progress for the
// run: its phases and fraction follow the run, and once its stop is requested
// the next checkpoint throws Cancelled, which leaves the run wherever it is
// (state partly replaced, as after a fault: run into a fresh CalcState to
// keep the previous results) and before the data file is complete.
void DOCALC(const CalcRequest& request, CalcState& state, const std::string& dir = ".",
            Progress* progress = nullptr);

// DOCALC on the texts: ReadRequest(texts), a study when `study` is true or a
// range is given, with the methods and the Picard plot set in state
// beforehand (studyMethods, studyPicard). A refusal of the texts empties the
// report and changes nothing else.
void DOCALC(const ParamTexts& texts, CalcState& state, const std::string& dir = ".",
            Progress* progress = nullptr, bool study = false);

// The chosen problem of a request as the run forms it, without solving it:
// its grids, the operator, the exact solution and the right-hand side, and
// the noise as the run adds it (the same values to the bit).
struct FormedProblem {
  ProblemVars vars;   // the scalars: a..d, N, M, HS, HX, DL, H, ... (no vectors)
  RealVector A;       // [1..M*N] the operator the run solves with (A + E with operator noise)
  RealVector Aexact;  // [1..M*N] the operator without its noise; empty without operator noise
  RealVector Z0;      // [1..N] the exact solution (zeros when hasExact is false)
  RealVector U0;      // [1..M] the exact right-hand side
  RealVector U;       // [1..M] the right-hand side the run solves (U0 + e with noise)
  bool hasExact = true;
  std::optional<NoiseReport> noise;  // with a noise seed
};

// FormProblem: the request's problem checked and formed as DOCALC forms it
// (PrepareRequest, the problem's form, OperatorNoise, RightHandSideNoise),
// nothing written. Throws CalcError (a refusal, a size beyond half the
// physical memory) or FpFault. The caller clears the floating-point flags
// and runs it in the run's x87 state.
FormedProblem FormProblem(const CalcRequest& request);

}  // namespace solva

#endif  // SOLVA_RUN_DOCALC_H_
