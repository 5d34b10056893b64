// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "plot/mapping.h"

#include <cmath>
#include <limits>

#include "problem/convert.h"

namespace solva {

void ReadDrawSettings(const DrawSettingsTexts& texts, int PW, int PH, PlotGeometry& geom) {
  geom.SrXb = STRTOREAL(texts.SrXb);
  geom.SrYb = STRTOREAL(texts.SrYb);
  geom.SrXe = STRTOREAL(texts.SrXe);
  geom.SrYe = STRTOREAL(texts.SrYe);
  geom.SrXc = STRTOREAL(texts.SrXc);
  geom.SrYc = STRTOREAL(texts.SrYc);
  geom.SrXs = STRTOREAL(texts.SrXs);
  geom.SrYs = STRTOREAL(texts.SrYs);

  // The strict conversion throws here, before the size and the frame change.
  geom.SgXs = STRTOINT(texts.SgXs);
  geom.SgYs = STRTOINT(texts.SgYs);

  geom.PW = PW;
  geom.PH = PH;

  // The drawing area fills its page: its offsets L and T are 0.
  const int L = 0;
  const int T = 0;
  geom.WkDX = PW - 1;
  geom.WkDY = PH - 1;
  geom.WkX0 = L + 1;
  geom.WkY0 = T + 1;
  geom.WkX1 = geom.WkX0 + geom.WkDX - 1;
  geom.WkY1 = geom.WkY0 + geom.WkDY - 1;

  geom.SrDX = geom.SrXe - geom.SrXb;
  geom.SrDY = geom.SrYe - geom.SrYb;
}

std::int32_t TruncToInt32(long double r) {
  // The tests run before any conversion: converting an out-of-range real
  // raises the invalid-operation flag. isnan and the comparisons after it
  // are quiet for the numbers that reach them.
  if (std::isnan(r)) return std::numeric_limits<std::int32_t>::min();
  if (r >= 2147483648.0L) return std::numeric_limits<std::int32_t>::max();
  if (r <= -2147483649.0L) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);  // truncates toward zero
}

std::int64_t TruncToInt64(long double q) {
  if (std::isnan(q)) return 0;
  if (q >= 9223372036854775808.0L) return std::numeric_limits<std::int64_t>::max();
  // -2^63 itself is representable; below it nothing is.
  if (q < -9223372036854775808.0L) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(q);
}

std::int32_t SatAdd(std::int32_t a, std::int32_t b) {
  const std::int64_t s = static_cast<std::int64_t>(a) + b;
  if (s > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (s < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(s);
}

std::int32_t MapX(const PlotGeometry& geom, long double x) {
  const long double d = x - geom.SrXb;
  const long double p = d * static_cast<long double>(geom.WkDX);
  const long double q = p / geom.SrDX;
  const long double r = q + static_cast<long double>(geom.WkX0);
  return TruncToInt32(r);
}

std::int32_t MapY(const PlotGeometry& geom, long double y) {
  const long double d = geom.SrYe - y;
  const long double p = d * static_cast<long double>(geom.WkDY);
  const long double q = p / geom.SrDY;
  const long double r = q + static_cast<long double>(geom.WkY0);
  return TruncToInt32(r);
}

std::int32_t FitY(const PlotGeometry& geom, std::int32_t row, bool fit) {
  if (!fit) return row;
  std::int32_t result = row;
  if (row < geom.WkY0) result = geom.WkY0;
  if (row > geom.WkY1) result = geom.WkY1;
  return result;
}

}  // namespace solva
