// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_CLI_BATCH_H_
#define SOLVA_CLI_BATCH_H_

#include <string>
#include <utility>
#include <vector>

#include "cli/json.h"
#include "cli/options.h"

namespace solva {

// The options of one line of a batch file, in the order given: option names
// without dashes and their values as text (see ParseFlatJsonObject).
using BatchLine = JsonMembers;

// ReadBatchFile: every line of `path` that is not blank, as (line number,
// options); each key must be an option of a run (IsRunOption). Errors name
// the file and the line: "runs.jsonl:3: unknown option \"nn\"".
bool ReadBatchFile(const std::string& path, std::vector<std::pair<long long, BatchLine>>& lines,
                   std::string& error);

// RunBatch: runs every line of o.batch as a run of its own, o.jobs at a time
// (all cores when 0), each as a child process of this same program
// (/proc/self/exe) with the line's options, --quiet and --json: its folder is
// the line's "dir", else <batch dir>/run-<line number> (batch dir = --dir when
// given, else the folder of the batch file), created when missing; the run's
// report goes to report.txt and its messages to messages.txt in that folder.
// Writes one JSON object a line, in the order of the file:
//   {"line": L, "dir": "...", "exit": S, "result": <the run's JSON or null>}
// to stdout, or atomically to o.batchOut. Returns the exit status: 0 when
// every run finished (exit 0), 1 when one did not or the results could not be
// written, 2 when the batch file could not be read or has a bad line (then
// nothing runs).
int RunBatch(const CliOptions& o);

}  // namespace solva

#endif  // SOLVA_CLI_BATCH_H_
