// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "run/docalc.h"

#include "problem/fpfault.h"

namespace solva {

void DOCALC(const ParamTexts&, CalcState& state, const std::string&) {
  state.report.clear();
  throw CalcError("not built yet");
}

}  // namespace solva
