// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "plot/fit_window.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace solva {
namespace {

// A round step: `units` times ten to the power `exponent`, units 1, 2 or 5.
struct RoundStep {
  int units;
  int exponent;
  long double value;
};

// The step that cuts `span` (> 0) into at most some eight parts.
RoundStep StepFor(long double span) {
  const long double raw = span / 8.0L;
  int exponent = static_cast<int>(std::floor(std::log10(raw)));
  long double scale = std::pow(10.0L, static_cast<long double>(exponent));
  const long double fraction = raw / scale;
  int units = fraction <= 1.0L ? 1 : fraction <= 2.0L ? 2 : fraction <= 5.0L ? 5 : 10;
  if (units == 10) {
    units = 1;
    ++exponent;
    scale = std::pow(10.0L, static_cast<long double>(exponent));
  }
  return RoundStep{units, exponent, units * scale};
}

// `count` times the step as a plain decimal: the digits of count * units
// with the point set by the exponent, so the text is exactly the round value.
std::string StepMultiple(std::int64_t count, const RoundStep& step) {
  const bool negative = count < 0;
  std::string digits = std::to_string((negative ? -count : count) * step.units);
  std::string text;
  if (step.exponent >= 0) {
    text = digits + std::string(static_cast<std::size_t>(step.exponent), '0') + ".0";
  } else {
    const std::size_t decimals = static_cast<std::size_t>(-step.exponent);
    if (digits.size() <= decimals) digits.insert(0, decimals - digits.size() + 1, '0');
    text = digits.substr(0, digits.size() - decimals) + "." + digits.substr(digits.size() - decimals);
  }
  // No trailing zeros beyond the first decimal ("0.10" is "0.1").
  while (text.size() > 2 && text.back() == '0' && text[text.size() - 2] != '.') text.pop_back();
  const bool zero = text.find_first_not_of("0.") == std::string::npos;
  return negative && !zero ? "-" + text : text;
}

// One axis: the window's ends, the axis's place and the step as texts.
struct AxisTexts {
  std::string from, to, centre, step;
};

AxisTexts FitAxis(long double low, long double high) {
  if (!(high > low)) {
    // One value: a window of its own size around it (or of 1 around 0).
    const long double half = low != 0.0L ? std::fabs(low) / 2.0L : 1.0L;
    high = low + half;
    low = low - half;
  }
  // Values far from 0 against their spread: the window reaches 0, so that
  // the ends stay a few steps of a round size.
  if (std::fabs(low) > 1.0e6L * (high - low) || std::fabs(high) > 1.0e6L * (high - low)) {
    if (low > 0.0L) low = 0.0L;
    if (high < 0.0L) high = 0.0L;
  }
  const RoundStep step = StepFor(high - low);
  // The whole steps around the range, and half a step more on each side,
  // so that the labels of the outer steps stand inside the window (the
  // model problem's defaults, -0.1 .. 1.1 by 0.2, are this window of 0 .. 1).
  // A range that passes a whole step by less than a fifth of a step keeps
  // within the half step (a solution dipping just below 0 adds no step).
  const auto first = static_cast<std::int64_t>(std::floor(low / step.value + 0.2L));
  const auto last = static_cast<std::int64_t>(std::ceil(high / step.value - 0.2L));
  const RoundStep half{step.units * 5, step.exponent - 1, step.value / 2.0L};
  const std::int64_t centre = first <= 0 && last >= 0 ? 0 : first;
  return AxisTexts{StepMultiple(2 * first - 1, half), StepMultiple(2 * last + 1, half),
                   StepMultiple(centre, step), StepMultiple(1, step)};
}

}  // namespace

bool SolutionRange(const CurveSource& curves, long double& low, long double& high) {
  bool found = false;
  for (const RealVector* v : {curves.Z0, curves.Z}) {
    if (v == nullptr) continue;
    for (std::int64_t i = 1; i <= v->size() && i <= curves.N; ++i) {
      const long double y = (*v)[i];
      if (!std::isfinite(y)) continue;
      if (!found || y < low) low = y;
      if (!found || y > high) high = y;
      found = true;
    }
  }
  return found;
}

DrawSettingsTexts FitDrawSettings(long double sFrom, long double sTo, long double yLow,
                                  long double yHigh) {
  const AxisTexts x = FitAxis(sFrom, sTo), y = FitAxis(yLow, yHigh);
  DrawSettingsTexts t;
  t.SrXb = x.from;
  t.SrXe = x.to;
  t.SrXc = x.centre;
  t.SrXs = x.step;
  t.SrYb = y.from;
  t.SrYe = y.to;
  t.SrYc = y.centre;
  t.SrYs = y.step;
  t.SgXs = "2";
  t.SgYs = "2";
  return t;
}

}  // namespace solva
