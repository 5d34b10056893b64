// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_PLOT_MAPPING_H_
#define SOLVA_PLOT_MAPPING_H_

#include <cstdint>

#include "plot/plot.h"

namespace solva {

// ReadDrawSettings: fills `geom` from the ten settings texts and the drawing
// area's size PW x PH, in this order:
//   1. SrXb, SrYb, SrXe, SrYe, SrXc, SrYc, SrXs, SrYs = STRTOREAL of their texts;
//   2. SgXs, SgYs = STRTOINT of their texts;
//   3. PW, PH (the caller shows them in the size fields);
//   4. WkDX = PW - 1, WkDY = PH - 1, WkX0 = WkY0 = 1, WkX1 = WkX0 + WkDX - 1,
//      WkY1 = WkY0 + WkDY - 1;
//   5. SrDX = SrXe - SrXb, SrDY = SrYe - SrYb.
// A segment text that is no integer throws CalcError("'<text>' is not a valid
// integer value") from step 2: the reals of step 1 keep their new values, and
// PW, PH and the pixel frame keep those of the previous drawing.
void ReadDrawSettings(const DrawSettingsTexts& texts, int PW, int PH, PlotGeometry& geom);

// MapX: the pixel column of the world abscissa x,
//   trunc(((x - SrXb) * WkDX) / SrDX + WkX0), computed in this order.
// MapY: the pixel row of the world ordinate y,
//   trunc(((SrYe - y) * WkDY) / SrDY + WkY0).
// Truncation is toward zero. A result beyond the 32-bit range (an infinity
// included) saturates at INT32_MIN or INT32_MAX; a NaN gives INT32_MIN.
// Neither routine raises a floating-point flag beyond those of its four
// operations; the caller checks them (FpCheck).
std::int32_t MapX(const PlotGeometry& geom, long double x);
std::int32_t MapY(const PlotGeometry& geom, long double y);

// FitY: `row` itself when `fit` is false; otherwise WkY0 when row < WkY0,
// then WkY1 when row > WkY1 (both tests on the row passed in, so WkY1 wins in
// an area less than 2 pixels high).
std::int32_t FitY(const PlotGeometry& geom, std::int32_t row, bool fit);

// The real r truncated toward zero, saturated to the 32-bit range; NaN gives
// INT32_MIN. Raises no floating-point flag.
std::int32_t TruncToInt32(long double r);

// The real q truncated toward zero, saturated to the 64-bit range; NaN gives
// 0. Raises no floating-point flag.
std::int64_t TruncToInt64(long double q);

// a + b saturated to the 32-bit range (pixel offsets of saturated positions).
std::int32_t SatAdd(std::int32_t a, std::int32_t b);

}  // namespace solva

#endif  // SOLVA_PLOT_MAPPING_H_
