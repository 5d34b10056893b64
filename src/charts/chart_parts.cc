// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "charts/chart_parts.h"

#include <QApplication>
#include <QChart>
#include <QCursor>
#include <QLegend>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPen>
#include <QToolTip>
#include <QValueAxis>

#include "charts/study_charts.h"
#include "problem/fpfault.h"

namespace solva::charts {

QLogValueAxis* LogAxis(const QString& title, const DecadeRange& range) {
  auto* axis = new QLogValueAxis;
  axis->setTitleText(title);
  axis->setBase(std::pow(10.0, range.Step()));
  axis->setLabelFormat(QStringLiteral("%.0e"));
  axis->setMinorTickCount(range.Step() == 1 ? 8 : range.Step() - 1);
  axis->setRange(range.Low(), range.High());
  // Zoomed into a few decades, the labels follow: a base of a quarter of
  // the shown decades gives four or five labels with two digits, where the
  // whole range keeps its labels at powers of ten.
  const double wholeBase = axis->base();
  const int wholeMinor = axis->minorTickCount();
  QObject::connect(axis, &QLogValueAxis::rangeChanged, axis, [axis, wholeBase, wholeMinor](qreal min, qreal max) {
    FpFlagsKeeper keep;
    if (!(min > 0.0) || !(max > min)) return;
    const double decades = std::log10(max / min);
    if (decades < 2.0) {
      axis->setLabelFormat(QStringLiteral("%.2g"));
      axis->setMinorTickCount(0);
      axis->setBase(std::pow(10.0, decades / 4.0));
    } else {
      axis->setLabelFormat(QStringLiteral("%.0e"));
      axis->setMinorTickCount(wholeMinor);
      axis->setBase(wholeBase);
    }
  });
  return axis;
}

QValueAxis* LinearAxis(const QString& title) {
  auto* axis = new QValueAxis;
  axis->setTitleText(title);
  axis->setLabelFormat(QStringLiteral("%g"));
  return axis;
}

QChart* NewChart(const QString& title) {
  auto* chart = new QChart;
  chart->setTitle(title);
  QFont titleFont = chart->titleFont();
  titleFont.setPointSizeF(10.0);
  titleFont.setBold(true);
  chart->setTitleFont(titleFont);
  chart->legend()->setVisible(true);
  chart->legend()->setAlignment(Qt::AlignBottom);
  QFont legendFont = chart->legend()->font();
  legendFont.setPointSizeF(8.0);
  chart->legend()->setFont(legendFont);
  chart->legend()->setShowToolTips(true);
  chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
  chart->setBackgroundRoundness(0);
  chart->setMargins(QMargins(2, 2, 2, 2));
  return chart;
}

void SmallAxisFonts(QAbstractAxis* axis) {
  QFont labels = axis->labelsFont();
  labels.setPointSizeF(8.0);
  axis->setLabelsFont(labels);
  QFont title = axis->titleFont();
  title.setPointSizeF(8.5);
  title.setBold(false);
  axis->setTitleFont(title);
}

void Attach(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
  chart->addSeries(series);
  series->attachAxis(x);
  series->attachAxis(y);
}

QLineSeries* Curve(const QString& name, QColor color, qreal width, Qt::PenStyle style) {
  auto* series = new QLineSeries;
  series->setName(name);
  QPen pen(color, width, style, Qt::RoundCap, Qt::RoundJoin);
  series->setPen(pen);
  return series;
}

// Shows the point's hover text as a tool tip while the mouse rests on the
// series.
void AttachHover(QXYSeries* series, const QStringList& texts) {
  series->setProperty("hoverTexts", texts);
  QObject::connect(series, &QXYSeries::hovered, series, [series](const QPointF& point, bool state) {
    // Leaving one series may come after entering another (a marker on the
    // curve): the tip is left to hide itself when the mouse moves on.
    if (!state) return;
    const QString text = HoverText(*series, point);
    // The tool tip belongs to the view under the mouse.
    const QPoint at = QCursor::pos();
    if (!text.isEmpty()) QToolTip::showText(at, text, QApplication::widgetAt(at));
  });
}

}  // namespace solva::charts
