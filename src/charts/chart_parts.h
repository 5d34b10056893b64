// SOLVA - regularized solution of Fredholm integral equations of the first kind.
//
// The parts every chart of the program is built from: the value as the
// picture shows it, the decades of a logarithmic axis, the axes, the chart
// with its title and legend, the fonts and a plain curve. The study's charts
// and the noise study's draw with these, so that one look holds for all.
#ifndef SOLVA_CHARTS_CHART_PARTS_H_
#define SOLVA_CHARTS_CHART_PARTS_H_

#include <QColor>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

class QAbstractAxis;
class QAbstractSeries;
class QChart;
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
// ten (every Step() decades, "1e-04"); zoomed into less than two decades the
// labels follow with two digits.
QLogValueAxis* LogAxis(const QString& title, const DecadeRange& range);
// A linear axis labelled "%g".
QValueAxis* LinearAxis(const QString& title);
// A chart titled `title` (10 pt bold), its legend below the plot in 8 pt with
// the series' marker shapes, square corners and thin margins.
QChart* NewChart(const QString& title);
// Axis fonts a little smaller than the default, so that whole labels fit.
void SmallAxisFonts(QAbstractAxis* axis);
// Adds `series` to `chart` on the axes x and y (already on the chart).
void Attach(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y);
// Gives each point of `series` its text (`texts`, one a point, in order), shown
// as a tool tip while the mouse rests on the point (HoverText).
void AttachHover(QXYSeries* series, const QStringList& texts);
// An empty line series named `name` drawn with a round pen.
QLineSeries* Curve(const QString& name, QColor color, qreal width, Qt::PenStyle style = Qt::SolidLine);

}  // namespace solva::charts

#endif  // SOLVA_CHARTS_CHART_PARTS_H_
