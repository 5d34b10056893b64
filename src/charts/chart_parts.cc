// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "charts/chart_parts.h"

#include <tuple>

#include <QChart>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QPainter>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLineF>
#include <QScatterSeries>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPen>
#include <QValueAxis>

#include "charts/study_charts.h"
#include "plot/ticks.h"
#include "problem/fpfault.h"

namespace solva::charts {

QLogValueAxis* LogAxis(const QString& title, const DecadeRange& range) {
  auto* axis = new QLogValueAxis;
  axis->setTitleText(title);
  axis->setBase(std::pow(10.0, range.Step()));
  axis->setLabelFormat(QStringLiteral("%.0e"));
  axis->setMinorTickCount(range.Step() == 1 ? 8 : 0);
  // (A hair beyond the decades: the end labels at exact powers of ten are
  // then not lost to the rounding of the logarithms.)
  axis->setRange(range.Low() * (1.0 - 1e-9), range.High() * (1.0 + 1e-9));
  // A zoom into a part of a decade would show no label at all: the range
  // takes in the nearest power of ten, so that a label stays round.
  QObject::connect(axis, &QLogValueAxis::rangeChanged, axis, [axis](qreal min, qreal max) {
    FpFlagsKeeper keep;
    if (!(min > 0.0) || !(max > min) || axis->property("widening").toBool()) return;
    const double lo = std::log10(min), hi = std::log10(max);
    if (std::floor(hi) >= std::ceil(lo)) return;
    const bool below = lo - std::floor(lo) < std::ceil(hi) - hi;
    axis->setProperty("widening", true);
    if (below) {
      axis->setMin(std::pow(10.0, std::floor(lo)));
    } else {
      axis->setMax(std::pow(10.0, std::ceil(hi)));
    }
    axis->setProperty("widening", false);
  });
  return axis;
}

QValueAxis* LinearAxis(const QString& title) {
  auto* axis = new QValueAxis;
  axis->setTitleText(title);
  axis->setLabelFormat(QStringLiteral("%g"));
  return axis;
}

void SetShortTitle(QAbstractAxis* axis, const QString& shortTitle) {
  axis->setProperty("shortTitle", shortTitle);
}

QString AxisTitleTip(const QAbstractAxis* axis) {
  const QString whole = axis->property("wholeTitle").toString();
  return !whole.isEmpty() && whole != axis->titleText() ? whole : QString();
}

namespace {

constexpr double kMostDecadeLabels = 6.0;

// The label of `value` as the axis prints it (its printf format).
QString LabelText(const QString& format, double value) {
  const QByteArray f = format.toLatin1();
  if (f.contains('d') || f.contains('i'))
    return QString::asprintf(f.constData(), static_cast<int>(std::lround(value)));
  return QString::asprintf(f.constData(), value);
}

// The length of the plot area along the axis.
double AxisLength(const QAbstractAxis* axis, const QRectF& plot) {
  return axis->orientation() == Qt::Horizontal ? plot.width() : plot.height();
}

// The extent of a label along the axis and the space kept between two.
TickRoom RoomOf(const QAbstractAxis* axis, const QRectF& plot, double widest) {
  const QFontMetricsF metrics(axis->labelsFont());
  TickRoom room;
  room.length = AxisLength(axis, plot);
  if (axis->orientation() == Qt::Horizontal) {
    room.label = widest;
    room.gap = metrics.height();
  } else {
    room.label = metrics.height();
    room.gap = metrics.height() * 0.6;
  }
  return room;
}

// The widest of the labels at 10^(k*step) over [min, max].
double WidestDecade(const QLogValueAxis* axis, int step) {
  const QFontMetricsF metrics(axis->labelsFont());
  double widest = 0.0;
  const int first = static_cast<int>(std::ceil(std::log10(axis->min()) - 1e-9));
  const int last = static_cast<int>(std::floor(std::log10(axis->max()) + 1e-9));
  for (int k = first; k <= last && k - first < 700; ++k) {
    if (k % step != 0) continue;
    widest = std::max(widest, metrics.horizontalAdvance(LabelText(axis->labelFormat(), std::pow(10.0, k))));
  }
  return widest > 0.0 ? widest : metrics.horizontalAdvance(LabelText(axis->labelFormat(), axis->min()));
}

void FitLogAxis(QLogValueAxis* axis, const QRectF& plot) {
  if (!(axis->min() > 0.0) || !(axis->max() > axis->min())) return;
  // Measured at one decade a label, then at the step found (fewer labels
  // may be narrower: "1e+00" goes).
  int step = DECADESTEP(axis->min(), axis->max(), RoomOf(axis, plot, WidestDecade(axis, 1)));
  step = DECADESTEP(axis->min(), axis->max(), RoomOf(axis, plot, WidestDecade(axis, step)));
  // However long the axis, about six labels at most: more are not read.
  const double decades = std::log10(axis->max() / axis->min());
  for (int k = 0; k < 12 && decades / step > kMostDecadeLabels + 0.01; ++k)
    step = step < 2 ? 2 : step < 3 ? 3 : step < 5 ? 5 : step < 10 ? 10 : step * 2;
  const double base = std::pow(10.0, step);
  if (axis->base() == base) return;
  axis->setBase(base);
  // Qt spaces the minor ticks evenly in value between two labels: at 2..9
  // within a decade they fall on the decade's round numbers; across several
  // decades they would crowd under the upper label, so there are none.
  axis->setMinorTickCount(step == 1 ? 8 : 0);
}

void FitValueAxis(QValueAxis* axis, const QRectF& plot) {
  const double min = axis->min(), max = axis->max();
  if (!(max > min) || !std::isfinite(max - min)) return;
  const QFontMetricsF metrics(axis->labelsFont());
  const bool whole = axis->labelFormat().contains(QLatin1Char('d'));
  auto widest = [&](double step) {
    double w = std::max(metrics.horizontalAdvance(LabelText(axis->labelFormat(), min)),
                        metrics.horizontalAdvance(LabelText(axis->labelFormat(), max)));
    if (step > 0.0) {
      const double first = std::ceil(min / step);
      for (int k = 0; k < 200 && (first + k) * step <= max; ++k)
        w = std::max(w, metrics.horizontalAdvance(LabelText(axis->labelFormat(), (first + k) * step)));
    }
    return w;
  };
  double step = NICESTEP(min, max, RoomOf(axis, plot, widest(0.0)));
  step = std::max(step, NICESTEP(min, max, RoomOf(axis, plot, widest(step))));
  if (whole) step = std::max(step, 1.0);
  if (!(step > 0.0)) return;
  if (axis->tickType() == QValueAxis::TicksDynamic && axis->tickInterval() == step) return;
  axis->setTickAnchor(0.0);
  axis->setTickInterval(step);
  axis->setTickType(QValueAxis::TicksDynamic);
  // Between two labels, one minor tick at the half (1 and 5 steps) or
  // none.
  axis->setMinorTickCount(0);
}

// The title whole if it fits the axis' length, else the short one, else
// the one that is there cut with an ellipsis.
void FitTitle(QAbstractAxis* axis, const QRectF& plot) {
  QString whole = axis->property("wholeTitle").toString();
  if (whole.isEmpty()) {
    whole = axis->titleText();
    if (whole.isEmpty()) return;
    axis->setProperty("wholeTitle", whole);
  }
  const QFontMetricsF metrics(axis->titleFont());
  const double room = AxisLength(axis, plot) - 8.0;
  QString shown = whole;
  if (metrics.horizontalAdvance(whole) > room) {
    const QString brief = axis->property("shortTitle").toString();
    shown = metrics.elidedText(brief.isEmpty() ? whole : brief, Qt::ElideRight, std::max(room, 20.0));
  }
  if (axis->titleText() != shown) axis->setTitleText(shown);
}

}  // namespace

void FitAxes(QChart* chart) {
  FpFlagsKeeper keep;
  const QRectF plot = chart->plotArea();
  if (!(plot.width() > 1.0) || !(plot.height() > 1.0)) return;
  if (chart->property("fitting").toBool()) return;
  chart->setProperty("fitting", true);
  double overhang = 0.0;  // of a horizontal axis' end labels beyond the plot
  bool rightAxis = false;
  for (QAbstractAxis* axis : chart->axes()) {
    if (!axis->property("fitHooked").toBool()) {
      axis->setProperty("fitHooked", true);
      // A zoom changes the range: the labels follow.
      if (auto* log = qobject_cast<QLogValueAxis*>(axis)) {
        QObject::connect(log, &QLogValueAxis::rangeChanged, chart, [chart] { FitAxes(chart); });
      } else if (auto* value = qobject_cast<QValueAxis*>(axis)) {
        QObject::connect(value, &QValueAxis::rangeChanged, chart, [chart] { FitAxes(chart); });
      }
    }
    if (axis->orientation() == Qt::Vertical && (axis->alignment() & Qt::AlignRight)) rightAxis = true;
    if (auto* log = qobject_cast<QLogValueAxis*>(axis)) {
      FitLogAxis(log, plot);
      if (axis->orientation() == Qt::Horizontal) overhang = std::max(overhang, WidestDecade(log, 1) / 2.0);
    } else if (auto* value = qobject_cast<QValueAxis*>(axis)) {
      FitValueAxis(value, plot);
      if (axis->orientation() == Qt::Horizontal) {
        const QFontMetricsF metrics(axis->labelsFont());
        overhang = std::max(overhang, metrics.horizontalAdvance(LabelText(value->labelFormat(), value->max())) / 2.0);
      }
    }
    if (axis->isTitleVisible()) FitTitle(axis, plot);
  }
  // The last label of the bottom axis stands half beyond the plot area: a
  // chart without an axis at the right keeps that half inside.
  const QMargins margins = chart->margins();
  const int right = rightAxis ? 2 : std::max(2, static_cast<int>(std::ceil(overhang)) - 4);
  if (margins.right() != right) chart->setMargins(QMargins(margins.left(), margins.top(), right, margins.bottom()));
  chart->setProperty("fitting", false);
}

namespace {

// A key's marker, painted by its entry (vector lines in an SVG).
class KeySymbol : public QGraphicsItem {
 public:
  KeySymbol(std::function<void(QPainter&, const QRectF&)> paint, qreal size, QGraphicsItem* parent)
      : QGraphicsItem(parent), paint_(std::move(paint)), size_(size) {}
  QRectF boundingRect() const override { return QRectF(0, 0, size_, size_); }
  void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (paint_) paint_(*painter, boundingRect());
    painter->restore();
  }

 private:
  std::function<void(QPainter&, const QRectF&)> paint_;
  qreal size_;
};

}  // namespace

void AddMarkerKey(QChart* chart, const std::vector<KeyEntry>& entries) {
  if (entries.empty()) return;
  QFont font = chart->legend()->font();
  const QFontMetricsF metrics(font);
  const double line = std::ceil(std::max<double>(metrics.height(), 13.0)) + 1.0;
  double widest = 0.0, briefest = 0.0;
  struct Item {
    KeySymbol* symbol;
    QGraphicsSimpleTextItem* text;
    QString whole, brief;
  };
  std::vector<Item> items;
  for (const KeyEntry& e : entries) {
    auto* symbol = new KeySymbol(e.symbol, 12.0, chart);
    auto* text = new QGraphicsSimpleTextItem(e.text, chart);
    text->setFont(font);
    symbol->setData(0, QStringLiteral("keyEntry"));
    text->setData(0, QStringLiteral("keyEntry"));
    symbol->setZValue(10.0);
    text->setZValue(10.0);
    widest = std::max(widest, metrics.horizontalAdvance(e.text));
    briefest = std::max(briefest, metrics.horizontalAdvance(e.brief));
    items.push_back({symbol, text, e.text, e.brief});
  }
  // Laid out again whenever the chart's size changes: the columns follow
  // the width, the bottom margin the rows.
  auto place = [chart, items, widest, briefest, line] {
    const QRectF box = chart->rect();
    if (box.width() < 10.0) return;
    const int count = static_cast<int>(items.size());
    auto rowsOf = [&](double cell) {
      const int columns = std::max(1, static_cast<int>((box.width() - 8.0) / cell));
      return std::pair<int, int>(columns, (count + columns - 1) / columns);
    };
    double cell = widest + line + 12.0;
    bool brief = false;
    auto [columns, rows] = rowsOf(cell);
    if (rows * line > box.height() / 4.0) {
      brief = true;
      cell = briefest + line + 10.0;
      std::tie(columns, rows) = rowsOf(cell);
    }
    // A chart too small for even the brief key shows none (the page's
    // table beside it names the rules).
    const bool shown = rows * line <= box.height() / 3.0;
    const int bottom = shown ? static_cast<int>(rows * line + 6.0) : 2;
    QMargins margins = chart->margins();
    if (margins.bottom() != bottom) {
      margins.setBottom(bottom);
      chart->setMargins(margins);
    }
    const double width = std::min(columns, count) * cell;
    const double left = box.left() + std::max(4.0, (box.width() - width) / 2.0);
    const double top = box.bottom() - rows * line - 3.0;
    for (int k = 0; k < count; ++k) {
      const Item& item = items[static_cast<std::size_t>(k)];
      const int row = k / columns, column = k % columns;
      const QPointF at(left + column * cell, top + row * line);
      item.symbol->setPos(at + QPointF(0.0, (line - item.symbol->boundingRect().height()) / 2.0));
      item.text->setText(brief ? item.brief : item.whole);
      item.symbol->setVisible(shown);
      item.text->setVisible(shown);
      item.text->setPos(at + QPointF(line + 1.0, (line - item.text->boundingRect().height()) / 2.0));
    }
  };
  QObject::connect(chart, &QGraphicsWidget::geometryChanged, chart, place);
  place();
}

void SettleLayout(QChart* chart) {
  // Fitting may change the labels and with them the plot area once or
  // twice; each change asks for one more layout.
  for (int pass = 0; pass < 4; ++pass) {
    QCoreApplication::sendPostedEvents(chart, QEvent::LayoutRequest);
    if (chart->layout() != nullptr) chart->layout()->activate();
    FitAxes(chart);
  }
}

QString HoverTextAt(QChart* chart, const QPointF& position, qreal radius) {
  FpFlagsKeeper keep;
  if (!chart->plotArea().adjusted(-radius, -radius, radius, radius).contains(position)) return QString();
  QString best;
  qreal nearest = radius;
  for (QAbstractSeries* s : chart->series()) {
    auto* series = qobject_cast<QXYSeries*>(s);
    if (series == nullptr || !series->isVisible()) continue;
    const QStringList texts = series->property("hoverTexts").toStringList();
    const QList<QPointF> points = series->points();
    if (texts.size() != points.size()) continue;
    // A marker is met anywhere on its shape: it wins over a curve's point
    // under it.
    const auto* scatter = qobject_cast<QScatterSeries*>(series);
    const qreal reach = scatter != nullptr ? scatter->markerSize() / 2.0 : 0.0;
    for (int k = 0; k < points.size(); ++k) {
      const QPointF at = chart->mapToPosition(points[k], series);
      if (!chart->plotArea().adjusted(-2, -2, 2, 2).contains(at)) continue;
      const qreal d = std::max<qreal>(0.0, QLineF(at, position).length() - reach);
      if (d < nearest || (d == nearest && scatter != nullptr) || (d == 0.0 && scatter != nullptr)) {
        nearest = d;
        best = texts[k];
      }
    }
  }
  return best;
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
  QObject::connect(chart, &QChart::plotAreaChanged, chart, [chart] { FitAxes(chart); });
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

// The texts go with the series; the chart views look them up under the
// mouse (HoverTextAt).
void AttachHover(QXYSeries* series, const QStringList& texts) { series->setProperty("hoverTexts", texts); }

}  // namespace solva::charts
