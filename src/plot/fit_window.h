// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_PLOT_FIT_WINDOW_H_
#define SOLVA_PLOT_FIT_WINDOW_H_

#include "plot/plot.h"

namespace solva {

// The range of the values the plot draws as solutions: the exact solution Z0
// and the regularized one Z where the source has them (the Gauss solution
// is left out: it is drawn clipped into the window anyway, and its swings
// would flatten the others). Values that are not finite are skipped. False
// when there is no finite value.
bool SolutionRange(const CurveSource& curves, long double& low, long double& high);

// Drawing settings that show curves over [sFrom, sTo] with values in
// [yLow, yHigh] whole, in round numbers: on each axis a step of 1, 2 or 5
// times a power of ten giving some eight steps over the range, the window
// from half a step below the last whole step at or below the range to half
// a step above the first at or above it (0 .. 1 gives -0.1 .. 1.1 by 0.2;
// a range passing a whole step by less than a fifth of a step stays within
// the half step),
// the axis through 0 when the window holds it (else at the lowest whole
// step), two small-grid segments a step. A range of one value gets a window
// around it. The texts are plain decimals ("-1.75", "0.5"), read back
// exactly as written.
DrawSettingsTexts FitDrawSettings(long double sFrom, long double sTo, long double yLow,
                                  long double yHigh);

}  // namespace solva

#endif  // SOLVA_PLOT_FIT_WINDOW_H_
