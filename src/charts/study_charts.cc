// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "charts/study_charts.h"

#include <QChart>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPainter>
#include <QSaveFile>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

#include "problem/fpfault.h"

namespace solva {
namespace {

// The value as a double for the picture; what a double cannot hold (or what
// is no number) is left out by the callers' checks.
double Shown(long double v) { return static_cast<double>(v); }

bool Positive(double v) { return std::isfinite(v) && v > 0.0 && v >= std::numeric_limits<double>::min(); }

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

QLogValueAxis* LogAxis(const QString& title, const DecadeRange& range) {
  auto* axis = new QLogValueAxis;
  axis->setTitleText(title);
  axis->setBase(std::pow(10.0, range.Step()));
  axis->setLabelFormat(QStringLiteral("%.0e"));
  axis->setMinorTickCount(range.Step() == 1 ? 8 : range.Step() - 1);
  axis->setRange(range.Low(), range.High());
  return axis;
}

QValueAxis* LinearAxis(const QString& title) {
  auto* axis = new QValueAxis;
  axis->setTitleText(title);
  axis->setLabelFormat(QStringLiteral("%.3g"));
  return axis;
}

QChart* NewChart(const QString& title) {
  auto* chart = new QChart;
  chart->setTitle(title);
  QFont titleFont = chart->titleFont();
  titleFont.setPointSizeF(11.0);
  titleFont.setBold(true);
  chart->setTitleFont(titleFont);
  chart->legend()->setVisible(true);
  chart->legend()->setAlignment(Qt::AlignBottom);
  QFont legendFont = chart->legend()->font();
  legendFont.setPointSizeF(8.0);
  chart->legend()->setFont(legendFont);
  chart->setBackgroundRoundness(0);
  chart->setMargins(QMargins(4, 4, 4, 4));
  return chart;
}

void Attach(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
  chart->addSeries(series);
  series->attachAxis(x);
  series->attachAxis(y);
}

QLineSeries* Curve(const QString& name, QColor color, qreal width, Qt::PenStyle style = Qt::SolidLine) {
  auto* series = new QLineSeries;
  series->setName(name);
  QPen pen(color, width, style, Qt::RoundCap, Qt::RoundJoin);
  series->setPen(pen);
  return series;
}

QString Sci(long double v) { return QString::number(Shown(v), 'e', 3); }

}  // namespace

QColor RuleColor(int rule) {
  static const QColor kColors[kRuleCount] = {
      QColor(0xd6, 0x27, 0x28),  // generalized discrepancy: red
      QColor(0xff, 0x7f, 0x0e),  // discrepancy: orange
      QColor(0x2c, 0xa0, 0x2c),  // L-curve: green
      QColor(0x94, 0x67, 0xbd),  // GCV: purple
      QColor(0x8c, 0x56, 0x4b),  // quasi-optimality: brown
      QColor(0x17, 0xbe, 0xcf),  // optimal: cyan
  };
  return kColors[std::clamp(rule, 0, kRuleCount - 1)];
}

SolutionCurves SolutionsFromState(const CalcState& state) {
  SolutionCurves c;
  c.a = state.curves.a;
  c.b = state.curves.b;
  c.runAlfa = state.vars.ALFA;
  auto copy = [&state](const RealVector* v, std::vector<long double>& out) {
    if (v == nullptr || state.curves.N < 2 || v->size() < state.curves.N) return;
    out.assign(v->view().data(), v->view().data() + state.curves.N);
  };
  copy(state.curves.Z0, c.Z0);
  copy(state.curves.Z, c.Z);
  copy(state.curves.ZG, c.ZG);
  return c;
}

QChart* MakeLCurveChart(const StudyResult& study) {
  QChart* chart = NewChart(QStringLiteral("L-кривая"));
  DecadeRange rx, ry;
  for (const AlfaPoint& p : study.sweep) {
    rx.Add(Shown(p.residual));
    ry.Add(Shown(p.norm));
  }
  for (const RuleResult& r : study.rules) {
    rx.Add(Shown(r.point.residual));
    ry.Add(Shown(r.point.norm));
  }
  QLogValueAxis* x = LogAxis(QStringLiteral("Невязка ‖Az − u‖"), rx);
  QLogValueAxis* y = LogAxis(QStringLiteral("Норма решения ‖z‖ (W₂¹)"), ry);
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);

  QLineSeries* curve = Curve(QStringLiteral("L-кривая"), QColor(0x1f, 0x77, 0xb4), 2.0);
  for (const AlfaPoint& p : study.sweep) {
    const double px = Shown(p.residual), py = Shown(p.norm);
    if (Positive(px) && Positive(py)) curve->append(px, py);
  }
  Attach(chart, curve, x, y);

  for (const RuleResult& r : study.rules) {
    const int k = static_cast<int>(r.rule);
    auto* mark = new QScatterSeries;
    mark->setName(QString::fromUtf8(RuleName(r.rule)));
    mark->setColor(RuleColor(k));
    mark->setBorderColor(Qt::black);
    mark->setMarkerSize(10.0);
    const double px = Shown(r.point.residual), py = Shown(r.point.norm);
    if (Positive(px) && Positive(py)) mark->append(px, py);
    mark->setPointLabelsFormat(mark->name());
    mark->setPointLabelsVisible(true);
    mark->setPointLabelsColor(RuleColor(k).darker(140));
    mark->setPointLabelsClipping(false);
    Attach(chart, mark, x, y);
    // The point's label names the rule; the legend keeps to the curve.
    for (QLegendMarker* m : chart->legend()->markers(mark)) m->setVisible(false);
  }
  return chart;
}

QChart* MakeAlfaChart(const StudyResult& study) {
  QChart* chart = NewChart(QStringLiteral("Величины в зависимости от ALFA"));
  chart->legend()->setAlignment(Qt::AlignRight);
  DecadeRange rx, ry;
  for (const AlfaPoint& p : study.sweep) {
    rx.Add(Shown(p.alpha));
    for (long double v : {p.residual, std::fabs(p.rho), p.error, p.gcv}) ry.Add(Shown(v));
  }
  for (const RuleResult& r : study.rules) rx.Add(Shown(r.point.alpha));
  QLogValueAxis* x = LogAxis(QStringLiteral("ALFA"), rx);
  QLogValueAxis* y = LogAxis(QStringLiteral("Значение"), ry);
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);

  struct Quantity {
    const char* name;
    long double (*get)(const AlfaPoint&);
    QColor color;
  };
  const Quantity kQuantities[] = {
      {"Невязка", [](const AlfaPoint& p) { return p.residual; }, QColor(0x1f, 0x77, 0xb4)},
      {"|RHO|", [](const AlfaPoint& p) { return std::fabs(p.rho); }, QColor(0xe3, 0x77, 0xc2)},
      {"Ошибка", [](const AlfaPoint& p) { return p.error; }, QColor(0x33, 0x33, 0x33)},
      {"GCV", [](const AlfaPoint& p) { return p.gcv; }, QColor(0xbc, 0xbd, 0x22)},
  };
  for (const Quantity& q : kQuantities) {
    QLineSeries* curve = Curve(QString::fromUtf8(q.name), q.color, 2.0);
    for (const AlfaPoint& p : study.sweep) {
      const double px = Shown(p.alpha), py = Shown(q.get(p));
      if (Positive(px) && Positive(py)) curve->append(px, py);
    }
    Attach(chart, curve, x, y);
  }
  for (const RuleResult& r : study.rules) {
    const int k = static_cast<int>(r.rule);
    QLineSeries* line = Curve(QStringLiteral("ALFA: ") + QString::fromUtf8(RuleName(r.rule)),
                              RuleColor(k), 1.5, Qt::DashLine);
    const double px = Shown(r.point.alpha);
    if (Positive(px)) {
      line->append(px, y->min());
      line->append(px, y->max());
    }
    Attach(chart, line, x, y);
  }
  return chart;
}

QChart* MakeSolutionChart(const SolutionCurves& c, bool gaussShown) {
  QChart* chart = NewChart(QStringLiteral("Решения"));
  QValueAxis* x = LinearAxis(QStringLiteral("s"));
  QValueAxis* y = LinearAxis(QStringLiteral("z(s)"));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  x->setRange(Shown(c.a), Shown(c.b));

  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  auto addCurve = [&](const std::vector<long double>& z, QLineSeries* series, QValueAxis* axis,
                      bool widen) {
    const int N = static_cast<int>(z.size());
    for (int i = 1; i <= N; ++i) {
      const long double s = N > 1 ? c.a + (i - 1) * ((c.b - c.a) / (N - 1)) : c.a;
      const double v = Shown(z[i - 1]);
      if (!std::isfinite(v)) continue;
      series->append(Shown(s), v);
      if (widen) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    }
    Attach(chart, series, x, axis);
  };
  if (!c.Z0.empty())
    addCurve(c.Z0, Curve(QStringLiteral("Точное решение"), QColor(0xd6, 0x27, 0x28), 2.0), y, true);
  if (!c.Z.empty())
    addCurve(c.Z, Curve(QStringLiteral("Решение при ALFA расчёта = ") + Sci(c.runAlfa),
                        QColor(0x1f, 0x77, 0xb4), 2.0), y, true);
  if (!c.ruleZ.empty())
    addCurve(c.ruleZ, Curve(QStringLiteral("Решение: ") + c.ruleName + QStringLiteral(", ALFA = ") +
                                Sci(c.ruleAlfa), QColor(0x2c, 0xa0, 0x2c), 2.0, Qt::DashLine),
             y, true);
  if (std::isfinite(lo) && std::isfinite(hi)) {
    const double pad = hi > lo ? 0.05 * (hi - lo) : 0.5;
    y->setRange(lo - pad, hi + pad);
  }
  if (gaussShown && !c.ZG.empty()) {
    QValueAxis* g = LinearAxis(QStringLiteral("z Гаусса (своя ось)"));
    g->setLinePenColor(QColor(0x7f, 0x7f, 0x7f));
    g->setLabelsColor(QColor(0x55, 0x55, 0x55));
    g->setGridLineVisible(false);
    chart->addAxis(g, Qt::AlignRight);
    QLineSeries* gauss = Curve(QStringLiteral("Решение по Гауссу"), QColor(0x7f, 0x7f, 0x7f), 1.0);
    addCurve(c.ZG, gauss, g, false);
    double glo = std::numeric_limits<double>::infinity(), ghi = -glo;
    for (const QPointF& p : gauss->points()) {
      glo = std::min(glo, p.y());
      ghi = std::max(ghi, p.y());
    }
    if (std::isfinite(glo) && std::isfinite(ghi)) {
      const double pad = ghi > glo ? 0.05 * (ghi - glo) : 0.5;
      g->setRange(glo - pad, ghi + pad);
    }
  }
  return chart;
}

QImage RenderChart(QChart& chart, QSize size, qreal dpr) {
  // Drawing with doubles runs no extended arithmetic of ours; the flags it
  // may raise are not the calculation's.
  FpFlagsKeeper keep;
  size = size.expandedTo(QSize(1, 1));
  QImage image(QSize(qRound(size.width() * dpr), qRound(size.height() * dpr)),
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::white);
  QGraphicsScene scene;
  scene.addItem(&chart);
  chart.setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), QRectF(QPointF(0, 0), QSizeF(size)));
  }
  scene.removeItem(&chart);
  return image;
}

QString SaveChartPng(QChart& chart, const QString& path, QSize size, qreal dpr) {
  const QImage image = RenderChart(chart, size, dpr);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
    return QStringLiteral("Не удалось записать файл %1: %2").arg(path, file.errorString());
  return QString();
}

QString SaveChartSvg(QChart& chart, const QString& path, QSize size) {
  FpFlagsKeeper keep;
  size = size.expandedTo(QSize(1, 1));
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return QStringLiteral("Не удалось записать файл %1: %2").arg(path, file.errorString());
  {
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(chart.title());
    QGraphicsScene scene;
    scene.addItem(&chart);
    chart.setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
    {
      QPainter painter(&svg);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
      scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), QRectF(QPointF(0, 0), QSizeF(size)));
    }
    scene.removeItem(&chart);
  }
  if (!file.commit())
    return QStringLiteral("Не удалось записать файл %1: %2").arg(path, file.errorString());
  return QString();
}

}  // namespace solva
