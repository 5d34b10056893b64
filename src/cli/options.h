// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_CLI_OPTIONS_H_
#define SOLVA_CLI_OPTIONS_H_

#include <optional>
#include <string>

#include "study/registry.h"
#include <vector>

#include "cli/plot_cli.h"
#include "problem/problem.h"
#include "study/methods.h"

namespace solva {

// Everything the command line was asked to do.
struct CliOptions {
  ParamTexts texts;
  // The options of the parameter table that were typed (names without
  // dashes, in the order first typed): only these are checked against the
  // chosen problem; the others keep their defaults and never count.
  std::vector<std::string> typed;
  std::string dir = ".";
  std::string json;
  bool dirGiven = false;
  // The study: the sweep as CSV into this file, the rules table after the
  // report ("" = no study asked from the command line).
  std::string study;
  // The study's charts on one sheet, PNG or SVG by the name's suffix, of
  // studyPlotWidth x studyPlotHeight pixels ("" = none); runs the study.
  std::string studyPlot;
  // --study-plot-method: the method whose charts --study-plot draws
  // (tikhonov1, the run's own, by default), or every method studied, one
  // sheet each (studyPlotAll).
  Method studyPlotMethod = Method::kTikhonov1;
  bool studyPlotAll = false;
  int studyPlotWidth = 1800;
  int studyPlotHeight = 1200;
  // The methods set side by side in the study (--methods; empty: the plain
  // study only), each curve into its own CSV beside the study's.
  std::vector<Method> methods;
  // The Picard plot's CSV ("" = not asked); asking for it runs a study.
  std::string picard;
  // A batch: one run a line of this JSON-lines file (see cli/batch.h).
  std::string batch;
  std::string batchOut;  // "" = stdout
  bool resume = false;   // skip the lines whose result batchOut already holds
  int jobs = 0;          // 0 = as many as there are cores
  PlotCliOptions plot;
  bool help = false;
  bool version = false;
  bool quiet = false;  // no progress line
  bool listProblems = false;  // print the table of problems and stop
  // Write the chosen problem's A, U0 (or the noisy U) and Z0 into this
  // folder after the run ("" = not asked).
  std::string exportProblem;
  int threads = 0;     // threads of the calculation's loops; 0 = SOLVA_THREADS or all cores
  // The noise study (--noise-study LEVELS --draws K): the levels of de as
  // typed (empty: no noise study), K (0 = not given), the draws run
  // (--draws-from, --draws-to; 0 = 1 and K), the long CSV ("" = none).
  std::vector<std::string> noiseLevels;
  long long draws = 0;
  long long drawsFrom = 0, drawsTo = 0;
  std::string noiseStudyCsv;
  // --noise-summary PART.csv [PART.csv ...]: parts of a noise study merged
  // into its summary (empty: not asked).
  std::vector<std::string> noiseSummary;
  // --noise-study-plot FILE.png|svg: the noise study's charts (of a study or
  // of merged parts) on one sheet of noiseStudyPlotWidth x
  // noiseStudyPlotHeight pixels ("" = none), of the method
  // --noise-study-plot-method names (empty: the first studied) or of every
  // method studied, one sheet each (noiseStudyPlotAll).
  std::string noiseStudyPlot;
  std::optional<Method> noiseStudyPlotMethod;
  bool noiseStudyPlotAll = false;
  int noiseStudyPlotWidth = 1400;
  int noiseStudyPlotHeight = 560;
};

// Reads the arguments (argv[1..argc-1]). Arguments that are not options
// are taken only after --noise-summary (its further parts). Every option of the parameter table
// and of the output takes one value, as the next argument or after "="
// (--n 40, --n=40). With --batch only --dir, --jobs, --batch-out, --resume and --quiet
// may be given besides. Returns false with `error` set on a usage error: an
// unknown option, a missing or bad value, an unexpected argument.
bool ParseCliArgs(int argc, char** argv, CliOptions& o, std::string& error);

// The text of --help, built from the parameter table.
std::string CliUsage();

// Whether `name` (without dashes) is an option a line of a batch file may
// set: a parameter or drawing setting, or one of the outputs dir, json,
// plot, plot-size, study, methods and picard.
bool IsRunOption(const std::string& name);

}  // namespace solva

#endif  // SOLVA_CLI_OPTIONS_H_
