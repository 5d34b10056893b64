// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_CHARTS_STUDY_CHARTS_H_
#define SOLVA_CHARTS_STUDY_CHARTS_H_

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <vector>

#include "run/docalc.h"
#include "study/alfa_curve.h"

class QChart;

namespace solva {

// The charts of a study, as QChart objects (antialiased when shown or
// rendered, titled axes, a legend; logarithmic axes where a quantity spans
// decades). Every value is shown as a double: the charts only picture the
// extended results, they never feed a calculation. Non-positive values have
// no place on a logarithmic axis and are left out of its curve.
//
// Series names (the legends, and what tests look for):
//   L-curve chart:  "L-кривая" (residual, norm) over the sweep, then one
//                   scatter series a rule, named RuleName(rule), one point at
//                   (residual, norm) of the rule's ALFA, labelled with the name
//                   (the label names it; its legend entry is hidden).
//   ALFA chart:     "Невязка", "|RHO|", "Ошибка", "GCV" over the sweep
//                   (x = ALFA), then one two-point vertical line a rule at its
//                   ALFA, named "ALFA: <rule name>". |RHO| is shown since RHO
//                   changes sign where the generalized discrepancy vanishes:
//                   on the logarithmic axis that root is a sharp dip.
//   Solution chart: "Точное решение", "Решение при ALFA расчёта",
//                   "Решение: <rule name>" (when given), "Решение по Гауссу"
//                   (when given and shown, on its own axis at the right).

// The colour of each rule in every chart, in the order of Rule.
QColor RuleColor(int rule);

// The solutions of the solution chart, on the s grid
// s_i = a + (i-1) * (b-a)/(N-1), i = 1..N. Every vector is empty or N long.
struct SolutionCurves {
  long double a = 0.0L, b = 1.0L;
  std::vector<long double> Z0, Z, ZG, ruleZ;
  long double runAlfa = 0.0L;   // ALFA of Z
  long double ruleAlfa = 0.0L;  // ALFA of ruleZ
  QString ruleName;             // the rule of ruleZ
};

// Copies Z0, Z, ZG (those the last calculation produced), a, b and ALFA of
// a calculation's state; no rule solution.
SolutionCurves SolutionsFromState(const CalcState& state);

// The three charts; the caller owns the result. An empty sweep gives a chart
// with its axes and no curves.
QChart* MakeLCurveChart(const StudyResult& study);
QChart* MakeAlfaChart(const StudyResult& study);
// gaussShown: whether ZG (when present) is drawn, on its own axis.
QChart* MakeSolutionChart(const SolutionCurves& curves, bool gaussShown);

// RenderChart: a picture of `chart` (not in any scene; it is resized to
// `size` logical pixels and put back outside any scene afterwards) at device
// pixel ratio `dpr`: an image of size*dpr pixels, white background,
// antialiased.
QImage RenderChart(QChart& chart, QSize size, qreal dpr);

// SaveChartPng / SaveChartSvg: the picture written to `path` through a
// temporary file renamed into place. Return "" on success, else a message
// naming the file. The SVG is `size` in its own units (pixels).
QString SaveChartPng(QChart& chart, const QString& path, QSize size, qreal dpr);
QString SaveChartSvg(QChart& chart, const QString& path, QSize size);

}  // namespace solva

#endif  // SOLVA_CHARTS_STUDY_CHARTS_H_
