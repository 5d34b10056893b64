// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_RUN_REPORT_H_
#define SOLVA_RUN_REPORT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "problem/realvec.h"

namespace solva {

// The report: its lines in order, UTF-8, without line ends. The window shows
// them in its memo, the command line prints them.
using ReportLines = std::vector<std::string>;

// REPORT: appends `text` as one new line ("" appends an empty line).
void REPORT(ReportLines& report, std::string text);

// A value block: values appended one after another as REALTOSTR(11, 7, v)
// without separator, a line reported after every 7th value, and the rest
// reported by Finish() - also when it is empty, so a count that is a multiple
// of 7 ends with an empty line.
class ValueBlock {
 public:
  explicit ValueBlock(ReportLines& report) : report_(report) {}
  void Add(long double v);
  void Finish();

 private:
  ReportLines& report_;
  std::string line_;
  int count_ = 0;
};

// The value block of V[1..n].
void ReportValues(ReportLines& report, RealView V, std::int64_t n);

}  // namespace solva

#endif  // SOLVA_RUN_REPORT_H_
