// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_CLI_NOISE_PLOT_H_
#define SOLVA_CLI_NOISE_PLOT_H_

#include <functional>
#include <string>

#include "run/noise_study.h"
#include "study/registry.h"

namespace solva {

// WriteNoiseStudyPlot: the noise study's charts of `method` (MakeNoiseCharts:
// the error against the relative level with its 10-90 % band, and the
// inefficiency's box plots) side by side on one sheet of width x height
// pixels into `path`: PNG (pixel ratio 1) or SVG (vector paths and text, in
// units of pixels) by the name's suffix, the same charts as the window's
// page "Статистика шума" with that method chosen. The bytes are drawn first
// and written with WriteOutput: a regular file through a new file renamed
// into place, a FIFO or device in place, "-" to standard output; `stopped`
// as for WriteOutput (a stop throws Cancelled, the new file removed). Needs a
// QApplication (EnsureWidgetsApplication). Returns "" or the message (another
// suffix, a size out of 1..4096, a method the study did not run, the file's
// error); nothing is written then. Cost: the drawing, well under a second
// for a sheet of 1600 x 600.
std::string WriteNoiseStudyPlot(const NoiseStudyResult& result, const std::string& path, int width,
                                int height, Method method,
                                const std::function<bool()>& stopped = {});

// NoiseStudyPlotPath: the sheet of one method when every method is drawn
// ("--noise-study-plot-method all"): "noise.png" and tsvd give
// "noise-tsvd.png".
std::string NoiseStudyPlotPath(const std::string& path, Method method);

}  // namespace solva

#endif  // SOLVA_CLI_NOISE_PLOT_H_
