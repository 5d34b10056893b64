// SOLVA - regularized solution of Fredholm integral equations of the first kind.
//
// How many ticks an axis can carry: the choice of a decade step for a
// logarithmic axis and of a round step (1, 2 or 5 times a power of ten) for a
// linear one, so that the labels of neighbouring ticks do not touch. The
// charts measure their labels and the length of their axes, and ask here.
// Everything is in one unit (pixels of the chart), doubles: these are
// drawing sizes, never a result.
#ifndef SOLVA_PLOT_TICKS_H_
#define SOLVA_PLOT_TICKS_H_

namespace solva {

// The room a label needs along its axis: its extent (a horizontal axis: the
// widest label's width; a vertical one: the label's height) plus the gap
// kept between neighbours.
struct TickRoom {
  double length = 0.0;  // the axis on screen
  double label = 0.0;   // the extent of the widest label along the axis
  double gap = 0.0;     // free space wanted between two labels
};

// DECADESTEP: the least step of decades in 1, 2, 3, 5, 10, 20, 30, 50, ...
// with which the labels at 10^(step*k) over [lo, hi] (0 < lo < hi) keep
// `room.gap` between each other: the distance between two labels,
// length * step / log10(hi/lo), is at least label + gap. A range of no
// width, or an axis too short for two labels, gives the step that leaves at
// most one label on the axis.
int DECADESTEP(double lo, double hi, const TickRoom& room);

// NICESTEP: the least step of the form 1, 2 or 5 times a power of ten with
// which labels at the multiples of the step over [lo, hi] (lo < hi) keep the
// gap: length * step / (hi - lo) >= label + gap. 0 for an empty or
// non-finite range.
double NICESTEP(double lo, double hi, const TickRoom& room);

}  // namespace solva

#endif  // SOLVA_PLOT_TICKS_H_
