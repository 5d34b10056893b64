// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "plot/plot.h"

#include "plot/draw.h"
#include "plot/mapping.h"
#include "problem/fpfault.h"

namespace solva {

void PaintPlot(Canvas& canvas, const DrawSettingsTexts& settings, const DrawFlags& flags,
               bool curvesShown, const CurveSource& curves, PlotGeometry& geom) {
  FpClear();
  ReadDrawSettings(settings, canvas.Width(), canvas.Height(), geom);
  FpCheck();
  DrawGrid(canvas, geom, flags.small, flags.big, flags.axes, flags.numbers);
  if (curvesShown) {
    DrawCurves(canvas, geom, curves, flags.exact, flags.approx, flags.gauss, flags.fit);
  }
}

}  // namespace solva
