// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "cli/plot_cli.h"

#include "problem/fpfault.h"

namespace solva {

bool ParsePlotOption(const std::string&, const std::string&, PlotCliOptions&, std::string&) {
  return false;
}

std::string PlotOptionsHelp() { return {}; }

void WritePlotPng(const PlotCliOptions&, bool, const CurveSource&) {
  throw CalcError("plotting is not built yet");
}

}  // namespace solva
