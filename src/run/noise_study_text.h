// SOLVA - regularized solution of Fredholm integral equations of the first kind.
//
// Texts of the noise study: its long CSV (written by a run, read back by the
// merge of parts run apart), the summary table and the rates.
#ifndef SOLVA_RUN_NOISE_STUDY_TEXT_H_
#define SOLVA_RUN_NOISE_STUDY_TEXT_H_

#include <string>
#include <vector>

#include "run/noise_study.h"

namespace solva {

// NoiseStudyCsv: the identity, one comment line a pair ("# key: value"), then
// the header
//   level,de,relative,draw,seed,method,rule,defined,status,parameter,
//   residual,norm,error,inefficiency,range_end
// and one line a row of result.rows: level 1-based, the method and the rule
// by their registry keys, defined and range_end 0 or 1, status by
// RuleStatusKey, the reals as %.21Lg (enough to read the 80-bit value back
// exactly; "nan" where not defined), lines ending with "\n".
std::string NoiseStudyCsv(const NoiseStudyResult& result);

// MergeNoiseStudyCsv: parts of one study (the CSV texts of runs with
// --draws-from / --draws-to, `names` naming them for the messages) read
// strictly and put together: the identities must be equal, every row well
// formed and in its part's order, and the draws 1..K of every level present
// exactly once over all parts. Fills result (options, identity, problem, N,
// M, levels, rows ordered by level and draw, summary, rates) as the whole
// study would. Throws CalcError naming the file and line, or the draws given
// twice or missing.
NoiseStudyResult MergeNoiseStudyCsv(const std::vector<std::string>& texts,
                                    const std::vector<std::string>& names);

// NoiseSummaryTable: the report lines (no line ends) of the summary: per
// method a block, per rule and level the draws counted, the quantiles of the
// error, of the inefficiency, the shares within 1.25x and 2x of the optimal
// error and the count at a range end; then the rates.
std::vector<std::string> NoiseSummaryTable(const NoiseStudyResult& result);

}  // namespace solva

#endif  // SOLVA_RUN_NOISE_STUDY_TEXT_H_
