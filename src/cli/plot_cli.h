// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_CLI_PLOT_CLI_H_
#define SOLVA_CLI_PLOT_CLI_H_

#include <string>

#include "plot/plot.h"

namespace solva {

// The command line's plot options: --plot FILE.png, --plot-size WxH and the
// drawing settings and check boxes of the window.
struct PlotCliOptions {
  std::string file;  // empty: no plot requested
  int width = 408;
  int height = 408;
  DrawSettingsTexts settings;
  DrawFlags flags;
};

// When `name` (with its leading dashes, e.g. "--plot-size") is a plot option,
// stores `value` into `opts` and returns true; a bad value sets `error` to a
// message for the user. Returns false for any other option.
bool ParsePlotOption(const std::string& name, const std::string& value, PlotCliOptions& opts,
                     std::string& error);

// The lines of --help that describe the plot options.
std::string PlotOptionsHelp();

// Draws the plot as the window would after the calculation that left
// `curves` (curvesShown: the calculation started, as the plot button shows)
// and saves it as PNG to opts.file. Throws CalcError on a drawing error or
// when the file cannot be written.
void WritePlotPng(const PlotCliOptions& opts, bool curvesShown, const CurveSource& curves);

}  // namespace solva

#endif  // SOLVA_CLI_PLOT_CLI_H_
