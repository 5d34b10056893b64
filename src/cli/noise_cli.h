// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_CLI_NOISE_CLI_H_
#define SOLVA_CLI_NOISE_CLI_H_

#include <string>

#include "cli/options.h"
#include "run/noise_study.h"

namespace solva {

// solva-cli --noise-study LEVELS --draws K: the study (RunNoiseStudy) of the
// problem the options choose (checked by the caller with OptionsNotApplying); the summary table and the rates on stdout, the
// long CSV into --noise-study-csv, the JSON into --json. Returns the exit
// status: 2 for options the study refuses (nothing written), 1 for a
// refused or abandoned calculation or an output not written, 128 + the
// signal when stopped.
int RunNoiseStudyCli(const CliOptions& o);

// solva-cli --noise-summary PART.csv [PART.csv ...]: the parts merged
// (MergeNoiseStudyCsv) into the summary, table and JSON the whole study
// gives, byte for byte. Parts that do not make one whole study are refused
// with status 2, nothing written.
int RunNoiseSummaryCli(const CliOptions& o);

// The JSON of a noise study: {"error": ..., "noise_study": {"options": the
// identity's pairs, "levels": [{de, relative}], "summary": [...], "rates":
// [...]}} (the rows are in the CSV), one member a line, reals as JsonReal.
std::string NoiseStudyJsonText(const NoiseStudyResult* result, const std::string& fault);

}  // namespace solva

#endif  // SOLVA_CLI_NOISE_CLI_H_
