// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_CHARTS_STUDY_CHARTS_H_
#define SOLVA_CHARTS_STUDY_CHARTS_H_

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QScatterSeries>
#include <QSize>
#include <QString>
#include <vector>

#include "run/docalc.h"
#include "study/alfa_curve.h"
#include "study/methods.h"

class QChart;
class QPainter;
class QXYSeries;

namespace solva {

// The charts of a study, as QChart objects (antialiased when shown or
// rendered, titled axes, a legend; logarithmic axes where a quantity spans
// decades). Every value is shown as a double: the charts only picture the
// extended results, they never feed a calculation. Non-positive values have
// no place on a logarithmic axis and are left out of its curve.
//
// One colour a meaning in every chart, in the rules table and on the plot
// page: the exact solution blue, the run's solution red, the Gauss solution
// green (dotted); each rule its own colour and marker shape (RuleColor,
// RuleShape); the quantities against ALFA in black and greys, told apart by
// their line style.
//
// Series names (the legends, and what tests look for):
//   L-curve chart:   kLCurveName (residual, norm) over the sweep, then one
//                    hollow marker a rule, named RuleName(rule), at
//                    (residual, norm) of the rule's ALFA; no legend: a key
//                    under the plot (AddMarkerKey) lists every rule's marker
//                    with its name and ALFA ("L-кривая 3.46e-03").
//   Residual chart:  kResidualName and kRhoName on the left axis, kNormName
//                    on the right one, over the sweep (x = ALFA).
//   Error chart:     kErrorName (per cent) on the left axis, kGcvName on the
//                    right one.
//   In both ALFA charts every rule has a vertical dashed line at its ALFA,
//   named "ALFA: <rule name>", and its marker on the first curve; only the
//   quantities are in the legend (the rules' key is the L-curve's legend and
//   the table).
//   Solution chart:  kExactName, "Расчёт, ALFA 1.23e-06", "<rule name>, ALFA
//                    1.23e-06" (when given), kGaussName (when given and shown, on
//                    its own axis at the right).
// The names are the Russian texts; the charts show them translated.
// Every point of the sweep's curves and every rule marker carries a hover
// text (HoverText): ALFA, residual, norm and error.
inline constexpr const char* kLCurveName = QT_TRANSLATE_NOOP("solva::StudyCharts", "L-кривая (перебор)");
inline constexpr const char* kResidualName = QT_TRANSLATE_NOOP("solva::StudyCharts", "Невязка");
inline constexpr const char* kRhoName = "|RHO|";
inline constexpr const char* kNormName = QT_TRANSLATE_NOOP("solva::StudyCharts", "Норма (правая ось)");
inline constexpr const char* kErrorName = QT_TRANSLATE_NOOP("solva::StudyCharts", "Ошибка, %");
inline constexpr const char* kGcvName = QT_TRANSLATE_NOOP("solva::StudyCharts", "GCV (правая ось)");
inline constexpr const char* kExactName = QT_TRANSLATE_NOOP("solva::StudyCharts", "Точное");
inline constexpr const char* kGaussName = QT_TRANSLATE_NOOP("solva::StudyCharts", "Гаусс (пр. ось)");

// The colour and marker shape of each rule, in the order of Rule.
QColor RuleColor(int rule);
QScatterSeries::MarkerShape RuleShape(int rule);
// The rule's marker as a small picture (the table's key), `size` pixels.
QPixmap RuleSymbol(int rule, int size);
QPixmap MethodRuleSymbol(MethodRule rule, int size);
// The same marker drawn by `painter` into `box` (vector lines in an SVG).
void PaintRuleSymbol(QPainter& painter, MethodRule rule, const QRectF& box);
// The colours of the solutions, as on the plot page.
QColor ExactColor();
QColor RunColor();
QColor GaussColor();

// The solutions of the solution chart, on the s grid
// s_i = a + (i-1) * (b-a)/(N-1), i = 1..N. Every vector is empty or N long.
struct SolutionCurves {
  long double a = 0.0L, b = 1.0L;
  std::vector<long double> Z0, Z, ZG, ruleZ;
  long double runAlfa = 0.0L;   // ALFA of Z
  long double ruleAlfa = 0.0L;  // ALFA of ruleZ
  int rule = -1;                // the rule of ruleZ (its colour), as an int of Rule
  // ruleZ of a method's rule (SetMethodRuleSolution): the curve's name and
  // colour, used instead of the rule's name and colour when not empty.
  QString ruleCaption;
  QColor ruleColor;
};

// Copies Z0, Z, ZG (those the last calculation produced), a, b and ALFA of
// a calculation's state; no rule solution.
SolutionCurves SolutionsFromState(const CalcState& state);

// The charts; the caller owns the result. An empty sweep gives a chart with
// its axes and no curves.
QChart* MakeLCurveChart(const StudyResult& study);
QChart* MakeResidualChart(const StudyResult& study);
QChart* MakeErrorChart(const StudyResult& study);
// gaussShown: whether ZG (when present) is drawn, on its own axis.
QChart* MakeSolutionChart(const SolutionCurves& curves, bool gaussShown);

// The rule (index into the rules) whose relative error is the smallest among
// the rules other than the optimal one: the rule closest to the optimum, the
// one whose solution is drawn first. -1 without rules.
int BestRule(const std::vector<RuleResult>& rules);

// ---- One method of the methods side by side (RunMethods). ----
//
// The same three charts for one method's curve and rules: the L-curve
// (residual, norm) over its parameter, residual and norm against the
// parameter, error and GCV against it. The parameter's axis is ALFA on a
// logarithmic scale for the Tikhonov orders, k (tsvd) or the iteration count
// (cgls) on a linear one; its title is ParameterTitle. Only the rules
// defined for the method are drawn, each in MethodRuleColor and
// MethodRuleShape (NCP a filled dot, the others hollow as in the study).
// Series names: MethodCurveName on the L-curve, then a marker a rule named
// MethodRuleName; kResidualName and kNormName, kErrorName and kGcvName
// against the parameter, with a dashed line a rule named
// "<ParameterTitle>: <rule name>". Hover texts: the parameter, residual,
// norm, error and NCP of the point.
QChart* MakeLCurveChart(const MethodResult& method);
QChart* MakeResidualChart(const MethodResult& method);
QChart* MakeErrorChart(const MethodResult& method);
// The three charts and the solutions (curves.ruleZ: the chosen rule's of
// the method, SetMethodRuleSolution), in the order of MakeStudyCharts.
std::vector<QChart*> MakeStudyCharts(const MethodResult& method, const SolutionCurves& curves,
                                     bool gaussShown);

// "L-кривая (tsvd)": the name of the method's curve on its L-curve chart.
QString MethodCurveName(Method method);
// "ALFA", "k" or "итерации".
QString ParameterTitle(Method method);
// The colour and marker shape of a method's rule: the study's for the rules
// they share (RuleColor, RuleShape), a gold dot of its own for NCP.
QColor MethodRuleColor(MethodRule rule);
QScatterSeries::MarkerShape MethodRuleShape(MethodRule rule);
// The rule (index into the rules) of least error among the defined rules
// other than the optimal one; -1 without one.
int BestMethodRule(const std::vector<MethodRuleResult>& rules);
// SetMethodRuleSolution: curves.ruleZ becomes the solution of rule `rule`
// (index into method.rules) with its caption "<rule> (<method>), <parameter>
// <value>" and colour; nothing changes for an undefined rule or one without
// its solution.
void SetMethodRuleSolution(SolutionCurves& curves, const MethodResult& method, int rule);

// Every chart of a study in the order of a sheet: the L-curve, residual and
// norm, error and GCV, the solutions (curves.ruleZ: the chosen rule's). The
// window's page and its exports and the command line's --study-plot draw
// these same charts. The caller owns them.
std::vector<QChart*> MakeStudyCharts(const StudyResult& study, const SolutionCurves& curves,
                                     bool gaussShown);
inline constexpr int kStudySheetColumns = 2;

// SaveStudySheet: `charts` on a sheet of kStudySheetColumns columns, exactly
// `size` pixels (PNG at pixel ratio 1) or units (SVG, vector), by the file
// name's suffix ".png" or ".svg" (any other is refused), written through a
// temporary file renamed into place. "" or the message.
QString SaveStudySheet(const std::vector<QChart*>& charts, const QString& path, QSize size);

// The hover text of the point of `series` nearest to `value` (in the
// series' value coordinates, compared on screen); "" when the series has
// none. The charts show it as a tool tip when the mouse rests on a curve or
// marker.
QString HoverText(const QXYSeries& series, const QPointF& value);

// Paints `charts` on a sheet of `columns` columns, each chart in a cell of
// `cell` logical pixels, row by row, on white. The charts are put into a
// scene of their own for the painting and taken out again.
void PaintCharts(QPainter& painter, const std::vector<QChart*>& charts, int columns, QSize cell);
// The size of such a sheet.
QSize SheetSize(int count, int columns, QSize cell);

// RenderCharts: the sheet as an image of SheetSize * dpr pixels at device
// pixel ratio `dpr`, antialiased. RenderChart: one chart of `size`.
QImage RenderCharts(const std::vector<QChart*>& charts, int columns, QSize cell, qreal dpr);
QImage RenderChart(QChart& chart, QSize size, qreal dpr);

// SaveChartsPng / SaveChartsSvg: the sheet written to `path` through a
// temporary file renamed into place; the SVG draws vector paths and text,
// SheetSize in its own units (pixels). Return "" on success, else a message
// naming the file. SaveChartPng / SaveChartSvg: one chart of `size`.
QString SaveChartsPng(const std::vector<QChart*>& charts, int columns, QSize cell, qreal dpr,
                      const QString& path);
QString SaveChartsSvg(const std::vector<QChart*>& charts, int columns, QSize cell,
                      const QString& path);
QString SaveChartPng(QChart& chart, const QString& path, QSize size, qreal dpr);
QString SaveChartSvg(QChart& chart, const QString& path, QSize size);

}  // namespace solva

#endif  // SOLVA_CHARTS_STUDY_CHARTS_H_
