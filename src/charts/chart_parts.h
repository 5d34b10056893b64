// SOLVA - regularized solution of Fredholm integral equations of the first kind.
//
// The parts every chart of the program is built from: the value as the
// picture shows it, the decades of a logarithmic axis, the axes, the chart
// with its title and legend, the fonts and a plain curve. The study's charts
// and the noise study's draw with these, so that one look holds for all.
#ifndef SOLVA_CHARTS_CHART_PARTS_H_
#define SOLVA_CHARTS_CHART_PARTS_H_

#include <QColor>
#include <QRectF>
#include <functional>
#include <vector>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

class QAbstractAxis;
class QAbstractSeries;
class QChart;
class QPainter;
class QLineSeries;
class QLogValueAxis;
class QValueAxis;
class QXYSeries;

namespace solva::charts {

// The value as a double for the picture; what a double cannot hold (or what
// is no number) is left out by the callers' checks.
inline double Shown(long double v) { return static_cast<double>(v); }

// Whether `v` has a place on a logarithmic axis.
inline bool Positive(double v) {
  return std::isfinite(v) && v > 0.0 && v >= std::numeric_limits<double>::min();
}

// The range [lo, hi] of the positive values seen, widened to whole decades.
struct DecadeRange {
  double lo = std::numeric_limits<double>::infinity();
  double hi = 0.0;
  void Add(double v) {
    if (!Positive(v)) return;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  bool Valid() const { return hi > 0.0; }
  // Decades between two labels: at most about six labels on an axis.
  int Step() const {
    if (!Valid()) return 1;
    const double decades = std::ceil(std::log10(hi)) - std::floor(std::log10(lo));
    return std::max(1, static_cast<int>(std::ceil(decades / 6.0)));
  }
  double Low() const {
    if (!Valid()) return 1e-3;
    return std::pow(10.0, std::floor(std::floor(std::log10(lo)) / Step()) * Step());
  }
  double High() const {
    if (!Valid()) return 1.0;
    double h = std::pow(10.0, std::ceil(std::ceil(std::log10(hi)) / Step()) * Step());
    return h > Low() ? h : Low() * std::pow(10.0, Step());
  }
};

// A logarithmic axis over the whole decades of `range`, labelled at powers of
// ten ("1e-04"). How many decades lie between two labels follows the axis'
// length on screen (FitAxes); a zoom keeps the labels at powers of ten and
// widens a range without one to the nearest.
QLogValueAxis* LogAxis(const QString& title, const DecadeRange& range);
// A linear axis labelled "%g" at round steps (1, 2 or 5 times a power of
// ten) that follow its length and its zoom.
QValueAxis* LinearAxis(const QString& title);
// The axis' title when the whole one does not fit its length ("Ошибка, %"
// for "Отн. ошибка ‖z − z₀‖/‖z₀‖, %"); the whole title is then the axis'
// tool tip (AxisTitleTip).
void SetShortTitle(QAbstractAxis* axis, const QString& shortTitle);
// The axis' whole title when the axis shows a shorter one, else "".
QString AxisTitleTip(const QAbstractAxis* axis);
// A chart titled `title` (10 pt bold), its legend below the plot in 8 pt with
// the series' marker shapes, square corners and thin margins. Its axes are
// fitted (FitAxes) whenever its plot area or an axis' range changes.
QChart* NewChart(const QString& title);
// A key of markers under the chart, in as many columns as its width holds,
// for series whose names are long and many (the L-curve's rules): each
// entry the series' marker (`symbol`) and `text`, or, where the whole texts
// would take more than a quarter of the chart's height, the `brief` one.
// The series leave the chart's legend (the caller hides their entries);
// the key takes the chart's bottom margin, which grows by its rows. Its
// items carry "keyEntry" as their data 0.
struct KeyEntry {
  std::function<void(QPainter& painter, const QRectF& box)> symbol;  // drawn as vectors
  QString text;
  QString brief;
};
void AddMarkerKey(QChart* chart, const std::vector<KeyEntry>& entries);

// FitAxes: every axis of `chart` to its length in the plot area: the labels
// of a logarithmic axis every DECADESTEP decades, of a linear one every
// NICESTEP, measured with the axis' font, so that no two labels touch; the
// title whole, or the short one, or cut with an ellipsis when even that is
// too long. Also keeps room at the chart's sides for the half of the end
// labels that stands beyond the plot area.
void FitAxes(QChart* chart);
// Lays out `chart` at once (its geometry set, as before a rendering): the
// layout the fitted axes ask for is done before the painting.
void SettleLayout(QChart* chart);
// The text of the point (or marker) of the chart's series nearest to
// `position` (chart coordinates), within `radius` pixels; "" when none.
// Every series with hover texts (AttachHover) is searched.
QString HoverTextAt(QChart* chart, const QPointF& position, qreal radius);
// Axis fonts a little smaller than the default, so that whole labels fit.
void SmallAxisFonts(QAbstractAxis* axis);
// Adds `series` to `chart` on the axes x and y (already on the chart).
void Attach(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y);
// Gives each point of `series` its text (`texts`, one a point, in order), shown
// as a tool tip while the mouse rests on the point (HoverTextAt; the chart
// views show it).
void AttachHover(QXYSeries* series, const QStringList& texts);
// An empty line series named `name` drawn with a round pen.
QLineSeries* Curve(const QString& name, QColor color, qreal width, Qt::PenStyle style = Qt::SolidLine);

}  // namespace solva::charts

#endif  // SOLVA_CHARTS_CHART_PARTS_H_
