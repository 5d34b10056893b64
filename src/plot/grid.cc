// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include <cmath>
#include <cstdint>
#include <string>

#include "plot/draw.h"
#include "plot/mapping.h"
#include "problem/convert.h"
#include "problem/fpfault.h"

namespace solva {
namespace {

// The first value of a grid or label loop: k * step with k = lower / step
// truncated toward zero to a 64-bit integer (saturated when beyond it) and
// converted back before the multiplication. A zero step divides by zero here.
long double LoopStart(long double lower, long double step) {
  const long double q = lower / step;
  FpCheck();
  const long double k = static_cast<long double>(TruncToInt64(q));
  const long double start = k * step;
  FpCheck();
  return start;
}

// Calls body(v) for v = start, start + step, start + 2 step, ... (by repeated
// addition) while v < upper. Guards: a step that is not positive runs nothing;
// the loop stops when adding the step leaves the value unchanged, and after
// `limit` calls (the area's pixels along the axis).
template <class Body>
void StepLoop(long double start, long double step, long double upper, int limit, Body body) {
  if (!(step > 0.0L)) return;
  long double v = start;
  int count = 0;
  while (v < upper && count < limit) {
    ++count;
    body(v);
    const long double next = v + step;
    FpCheck();
    if (next == v) break;
    v = next;
  }
}

// The vertical lines at the abscissas start, start + step, ... below SrXe,
// from row WkY0 to row WkY1.
void VerticalLines(Canvas& canvas, const PlotGeometry& geom, long double step) {
  const long double start = LoopStart(geom.SrXb, step);
  StepLoop(start, step, geom.SrXe, geom.PW, [&](long double x) {
    const std::int32_t col = MapX(geom, x);
    FpCheck();
    canvas.MoveTo(col, geom.WkY0);
    canvas.LineTo(col, geom.WkY1);
  });
}

// The horizontal lines at the ordinates start, start + step, ... below SrYe,
// from column WkX0 to column WkX1.
void HorizontalLines(Canvas& canvas, const PlotGeometry& geom, long double step) {
  const long double start = LoopStart(geom.SrYb, step);
  StepLoop(start, step, geom.SrYe, geom.PH, [&](long double y) {
    const std::int32_t row = MapY(geom, y);
    FpCheck();
    canvas.MoveTo(geom.WkX0, row);
    canvas.LineTo(geom.WkX1, row);
  });
}

std::string LabelText(long double v) {
  FpFlagsKeeper keep;
  return REALTOSTR(4, 2, v);
}

void Axes(Canvas& canvas, const PlotGeometry& geom) {
  canvas.SetPenColor(Color::clBlack);

  // The vertical axis with its arrowhead at the top.
  if (geom.SrXb < geom.SrXc && geom.SrXc < geom.SrXe) {
    const std::int32_t p = MapX(geom, geom.SrXc);
    FpCheck();
    const int ax = geom.PW / 32;
    const int ay = geom.PH / 16;
    canvas.MoveTo(p, geom.WkY0);
    canvas.LineTo(p, geom.WkY1);
    canvas.MoveTo(p, geom.WkY0);
    canvas.LineTo(SatAdd(p, -ax), geom.WkY0 + ay);
    canvas.MoveTo(p, geom.WkY0);
    canvas.LineTo(SatAdd(p, ax), geom.WkY0 + ay);
  }

  // The horizontal axis with its arrowhead at the right end.
  if (geom.SrYb < geom.SrYc && geom.SrYc < geom.SrYe) {
    const std::int32_t q = MapY(geom, geom.SrYc);
    FpCheck();
    const int ax = geom.PW / 16;
    const int ay = geom.PH / 32;
    canvas.MoveTo(geom.WkX0, q);
    canvas.LineTo(geom.WkX1, q);
    canvas.MoveTo(geom.WkX1, q);
    canvas.LineTo(geom.WkX1 - ax, SatAdd(q, -ay));
    canvas.MoveTo(geom.WkX1, q);
    canvas.LineTo(geom.WkX1 - ax, SatAdd(q, ay));
  }
}

void Labels(Canvas& canvas, const PlotGeometry& geom) {
  canvas.SetPenColor(Color::clBlack);
  const int tw = canvas.TextWidth("0.00");
  const int th = canvas.TextHeight("0");

  // The column of the y labels: tw + 1 pixels left of the vertical axis, or
  // just inside the frame when that would leave the area.
  const std::int32_t cx = MapX(geom, geom.SrXc);
  FpCheck();
  std::int32_t lx;
  if (static_cast<std::int64_t>(cx) - tw > geom.WkX0) {
    lx = SatAdd(cx, -tw - 1);
  } else {
    lx = geom.WkX0 + 1;
  }

  // The row of the x labels: just below the horizontal axis, or at the
  // bottom of the area when the axis lies too high.
  const std::int32_t cy = MapY(geom, geom.SrYc);
  FpCheck();
  std::int32_t ly;
  if (static_cast<std::int64_t>(cy) - th > geom.WkY0) {
    ly = SatAdd(cy, 1);
  } else {
    ly = geom.WkY1 - th - 1;
  }

  const long double xStart = LoopStart(geom.SrXb, geom.SrXs);
  StepLoop(xStart, geom.SrXs, geom.SrXe, geom.PW, [&](long double x) {
    const std::int32_t col = MapX(geom, x);
    FpCheck();
    canvas.TextOut(SatAdd(col, -(tw / 2)), ly, LabelText(x));
  });

  // The value at the centre is labelled once, in the x row: a y label within
  // half a small-grid step of SrYc is left out.
  const long double yStart = LoopStart(geom.SrYb, geom.SrYs);
  StepLoop(yStart, geom.SrYs, geom.SrYe, geom.PH, [&](long double y) {
    const long double half = geom.SrYs / static_cast<long double>(geom.SgYs) / 2.0L;
    FpCheck();
    if (std::fabs(y - geom.SrYc) > half) {
      const std::int32_t row = MapY(geom, y);
      FpCheck();
      canvas.TextOut(lx, SatAdd(row, -(th / 2)), LabelText(y));
    }
  });
}

}  // namespace

void DrawGrid(Canvas& canvas, const PlotGeometry& geom, bool small, bool big, bool axes,
              bool numbers) {
  // A drawing stopped by an error may have left the pen dotted.
  canvas.SetPenStyle(PenStyle::psSolid);
  canvas.SetPenWidth(1);

  canvas.SetPenColor(Color::clBlack);
  canvas.SetBrushColor(Color::clWhite);
  canvas.Rectangle(0, 0, geom.PW, geom.PH);

  if (small) {
    canvas.SetPenColor(Color::clSilver);
    const long double sx = geom.SrXs / static_cast<long double>(geom.SgXs);
    FpCheck();
    VerticalLines(canvas, geom, sx);
    const long double sy = geom.SrYs / static_cast<long double>(geom.SgYs);
    FpCheck();
    HorizontalLines(canvas, geom, sy);
  }

  if (big) {
    canvas.SetPenColor(Color::clGray);
    VerticalLines(canvas, geom, geom.SrXs);
    HorizontalLines(canvas, geom, geom.SrYs);
  }

  if (axes) Axes(canvas, geom);
  if (numbers) Labels(canvas, geom);
}

}  // namespace solva
