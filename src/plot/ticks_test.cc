// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "plot/ticks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace solva {
namespace {

// Labels at the chosen step never come closer than their room, and the next
// smaller step of the sequence would bring them closer.
TEST(DecadeStepTest, LabelsKeepTheirRoomAndNoFewerThanNeeded) {
  struct Case {
    double lo, hi, length, label;
  };
  const Case cases[] = {
      {1e-14, 1.0, 300.0, 36.0},   // the sweep's ALFA on a narrow chart
      {1e-14, 1.0, 900.0, 36.0},   // the same, wide
      {1e-2, 1e2, 120.0, 36.0},    // four decades, short axis
      {1e-300, 1e300, 400.0, 40.0},
      {1.0, 10.0, 500.0, 30.0},
      {1e-5, 1e5, 60.0, 14.0},     // a vertical axis: label height
  };
  const int sequence[] = {1, 2, 3, 5, 10, 20, 30, 50, 100, 200, 300, 500};
  for (const Case& c : cases) {
    const TickRoom room{c.length, c.label, 6.0};
    const int step = DECADESTEP(c.lo, c.hi, room);
    const double decades = std::log10(c.hi / c.lo);
    const double apart = c.length * step / decades;
    const int labels = static_cast<int>(std::floor(decades / step + 1e-9)) + 1;
    EXPECT_TRUE(labels <= 1 || apart >= room.label + room.gap) << c.lo << ".." << c.hi << " step " << step;
    for (std::size_t k = 1; k < std::size(sequence); ++k) {
      if (sequence[k] != step) continue;
      EXPECT_LT(c.length * sequence[k - 1] / decades, room.label + room.gap)
          << "a step of " << sequence[k - 1] << " would fit " << c.lo << ".." << c.hi;
    }
  }
}

TEST(DecadeStepTest, NoRoomLeavesOneLabel) {
  EXPECT_GE(DECADESTEP(1e-4, 1e4, TickRoom{10.0, 40.0, 6.0}), 8);
  EXPECT_GE(DECADESTEP(1e-4, 1e4, TickRoom{0.0, 40.0, 6.0}), 8);
  EXPECT_EQ(DECADESTEP(1.0, 1.0, TickRoom{300.0, 40.0, 6.0}), 1);
}

TEST(NiceStepTest, RoundStepsThatKeepTheRoom) {
  struct Case {
    double lo, hi, length, label, step;
  };
  const Case cases[] = {
      {0.0, 1.0, 400.0, 30.0, 0.1},     // 40 px a tenth
      {0.0, 1.0, 200.0, 30.0, 0.2},
      {0.0, 1.0, 100.0, 30.0, 0.5},
      {0.00061, 0.0039, 320.0, 40.0, 0.0005},
      {-5e15, 5e15, 300.0, 14.0, 1e15},
      {0.0, 200.0, 500.0, 20.0, 20.0},
  };
  for (const Case& c : cases) {
    const double step = NICESTEP(c.lo, c.hi, TickRoom{c.length, c.label, 6.0});
    EXPECT_NEAR(step, c.step, c.step * 1e-9) << c.lo << ".." << c.hi;
    EXPECT_GE(c.length * step / (c.hi - c.lo), c.label + 6.0 - 1e-9);
  }
  EXPECT_EQ(NICESTEP(1.0, 1.0, TickRoom{100.0, 10.0, 6.0}), 0.0);
  EXPECT_EQ(NICESTEP(0.0, INFINITY, TickRoom{100.0, 10.0, 6.0}), 0.0);
}

}  // namespace
}  // namespace solva
