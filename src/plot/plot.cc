// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "plot/plot.h"

namespace solva {

void PaintPlot(Canvas& canvas, const DrawSettingsTexts&, const DrawFlags&, bool,
               const CurveSource&, PlotGeometry& geom) {
  geom.PW = canvas.Width();
  geom.PH = canvas.Height();
}

}  // namespace solva
