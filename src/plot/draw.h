// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_PLOT_DRAW_H_
#define SOLVA_PLOT_DRAW_H_

#include "plot/canvas.h"
#include "plot/plot.h"

namespace solva {

// DrawGrid: paints the fixed part of the plot from `geom` (filled by
// ReadDrawSettings for this canvas), in this order, later parts covering
// earlier ones:
//   background  always: Rectangle(0, 0, PW, PH), black frame, white inside;
//   small grid  silver lines every SrXs / SgXs and SrYs / SgYs;
//   big grid    gray lines every SrXs and SrYs;
//   axes        black, through the centre (SrXc, SrYc) when it lies strictly
//               inside the window on that axis, with an arrowhead;
//   numbers     REALTOSTR(4, 2, v) labels every SrXs below the horizontal
//               axis and every SrYs left of the vertical one.
// Every line or label loop starts at k * step, k = lower end / step truncated
// toward zero, and advances by repeated addition until the value is no longer
// below the upper end.
// Loop guards (no drawing may hang): a loop whose step is not positive draws
// nothing, a loop stops when adding the step no longer changes the running
// value, and a loop draws at most as many lines or labels as the area has
// pixels along that axis (PW for the vertical lines and the x labels, PH for
// the others). A quotient beyond the 64-bit range saturates.
// Throws FpFault where a step, quotient or mapping fault occurs (a zero step
// or segment count gives "Floating point division by zero", or "Invalid
// floating point operation" for 0 / 0); what was drawn before stays.
void DrawGrid(Canvas& canvas, const PlotGeometry& geom, bool small, bool big, bool axes,
              bool numbers);

// DrawCurves: the solutions of the last calculation over the grid, in this
// order: the Gauss solution ZG (green, dotted; rows clamped by FitY when
// `fit`), the exact solution z0 = Z0FUN(NZ0) (blue, two passes one column
// apart, PW div 2 - 1 segments), the regularized solution Z (red). Point i of
// ZG and Z lies at g_i = ((i - 1) * (b - a)) / (N - 1) + a.
// A curve whose vector is null or shorter than N (or, for the exact curve,
// whose NZ0 names no solution) is not drawn. A NaN value draws nothing for
// its point: the line neither reaches it nor leaves it, and the curve goes on
// from the next point. Throws FpFault at the first arithmetic fault.
void DrawCurves(Canvas& canvas, const PlotGeometry& geom, const CurveSource& curves,
                bool exact, bool approx, bool gauss, bool fit);

}  // namespace solva

#endif  // SOLVA_PLOT_DRAW_H_
