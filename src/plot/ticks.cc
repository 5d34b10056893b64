// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "plot/ticks.h"

#include <cmath>

namespace solva {

namespace {

// The steps tried in each power of ten.
constexpr double kMantissas[] = {1.0, 2.0, 5.0};
constexpr int kDecadeMantissas[] = {1, 2, 3, 5};

}  // namespace

int DECADESTEP(double lo, double hi, const TickRoom& room) {
  if (!(lo > 0.0) || !(hi > lo) || !std::isfinite(hi)) return 1;
  const double decades = std::log10(hi / lo);
  const double need = room.label + room.gap;
  // Beyond every decade of the range: one label at most.
  const int whole = static_cast<int>(std::ceil(decades)) + 1;
  if (!(room.length > 0.0) || !(decades > 0.0)) return whole;
  for (int power = 1; power <= 1000; power *= 10) {
    for (int m : kDecadeMantissas) {
      const int step = m * power;
      if (step >= whole) return whole;
      if (room.length * step / decades >= need) return step;
    }
  }
  return whole;
}

double NICESTEP(double lo, double hi, const TickRoom& room) {
  const double span = hi - lo;
  if (!std::isfinite(span) || !(span > 0.0)) return 0.0;
  const double need = room.label + room.gap;
  if (!(room.length > 0.0)) return std::pow(10.0, std::ceil(std::log10(span)));
  // The least step allowed, then the first round one above it.
  const double least = span * need / room.length;
  double power = std::pow(10.0, std::floor(std::log10(least)));
  for (int tries = 0; tries < 4; ++tries, power *= 10.0) {
    for (double m : kMantissas)
      if (m * power >= least * (1.0 - 1e-12)) return m * power;
  }
  return 10.0 * power;
}

}  // namespace solva
