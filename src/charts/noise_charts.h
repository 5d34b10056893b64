// SOLVA - regularized solution of Fredholm integral equations of the first kind.
//
// The charts of a noise study (RunNoiseStudy), one method at a time: how each
// rule's error grows with the noise, and how far each rule is from the best
// error of the same draw.
#ifndef SOLVA_CHARTS_NOISE_CHARTS_H_
#define SOLVA_CHARTS_NOISE_CHARTS_H_

#include <QString>
#include <vector>

#include "run/noise_study.h"
#include "study/registry.h"

class QChart;

namespace solva {

// MakeNoiseErrorChart: the relative error ||z - z0|| / ||z0|| of every rule of
// `method` defined for it (the optimal one included) against the relative
// noise level ||e|| / ||u0||, both on logarithmic axes over whole decades.
// Per rule, in the registry's colour and marker shape (MethodRuleColor,
// MethodRuleShape): the median over the draws as a line with a marker at
// each level, and the band from the 10 % to the 90 % quantile shaded in the
// rule's colour. Series names (what the tests look for): the markers
// MethodRuleName(rule) (the only ones in the legend, a column at the right
// of the plot), the line
// NoiseMedianName(rule), the band NoiseBandName(rule). Levels whose median
// is not positive (no exact solution, an exact answer) are left out. Each
// marker's hover text (HoverText): the rule, the relative level and de, the
// median, 10 % and 90 % quantiles of the error and the draws counted.
// Without rows of `method`, or without an exact solution (the title then says
// "нет точного решения"), the chart has its axes and no series. The caller
// owns the chart.
QChart* MakeNoiseErrorChart(const NoiseStudyResult& result, Method method);

// MakeNoiseInefficiencyChart: the inefficiency (the rule's error over the
// optimal rule's error on the same draw) of every rule of `method` other than
// the optimal one (whose inefficiency is 1 by definition), as box plots: one
// QBoxPlotSeries a rule, named MethodRuleName(rule) and filled in its colour,
// with one box a level, side by side within the level's category. The box
// runs from the 25 % to the 75 % quantile with the median across it; the
// whiskers end at the 10 % and the 90 % quantiles (the worst draw is in the
// summary table, not drawn). The levels are the categories of the x axis
// (QBarCategoryAxis: box plots place their boxes by category), labelled with
// the relative level ("3.2e-4"); the y axis is logarithmic when the whiskers
// span a decade or more (a QLogValueAxis on the value side draws the boxes
// at their places with Qt 6.4, as the sheets of docs/studies.md show), else
// linear from 1. A problem without an exact solution has no inefficiency: the chart
// then has its axes and no series.
QChart* MakeNoiseInefficiencyChart(const NoiseStudyResult& result, Method method);

// Both charts of `method`, in the order of a sheet (error, inefficiency), for
// kNoiseSheetColumns columns. The caller owns them.
std::vector<QChart*> MakeNoiseCharts(const NoiseStudyResult& result, Method method);
inline constexpr int kNoiseSheetColumns = 2;

// The names of a rule's median line and band on the error chart.
QString NoiseMedianName(MethodRule rule);
QString NoiseBandName(MethodRule rule);

// A relative level as the charts and the page show it: two significant
// digits, the exponent without padding ("3.2e-4", "1e-6").
QString CompactLevel(long double value);

// The methods with rows in `result`, in the options' order.
std::vector<Method> NoiseStudyMethods(const NoiseStudyResult& result);

}  // namespace solva

#endif  // SOLVA_CHARTS_NOISE_CHARTS_H_
