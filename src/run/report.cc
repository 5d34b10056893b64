// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "run/report.h"

#include <utility>

#include "problem/convert.h"

namespace solva {

void REPORT(ReportLines& report, std::string text) { report.push_back(std::move(text)); }

void ValueBlock::Add(long double v) {
  line_ += REALTOSTR(11, 7, v);
  if (++count_ % 7 == 0) {
    REPORT(report_, std::move(line_));
    line_.clear();
  }
}

void ValueBlock::Finish() {
  REPORT(report_, std::move(line_));
  line_.clear();
  count_ = 0;
}

void ReportValues(ReportLines& report, RealView V, std::int64_t n) {
  ValueBlock block(report);
  for (std::int64_t i = 1; i <= n; ++i) block.Add(V[i]);
  block.Finish();
}

}  // namespace solva
