// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "charts/study_charts.h"

#include <QCoreApplication>
#include <QChart>
#include <QApplication>
#include <QCursor>
#include <QFontMetricsF>
#include <QPolygonF>
#include <QToolTip>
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

#include "charts/chart_parts.h"
#include "problem/fpfault.h"

namespace solva {

namespace {
// The translation context of this file's texts.
class StudyChartsText {
  Q_DECLARE_TR_FUNCTIONS(solva::StudyCharts)
};
}  // namespace

using charts::Attach;
using charts::AttachHover;
using charts::Curve;
using charts::DecadeRange;
using charts::LinearAxis;
using charts::LogAxis;
using charts::NewChart;
using charts::Positive;
using charts::Shown;
using charts::SmallAxisFonts;

namespace {

QString Sci(long double v) { return QString::number(Shown(v), 'e', 3); }
QString Short(long double v) { return QString::number(Shown(v), 'e', 2); }

// A curve of `points`, y against x, with each point's hover text (`text`);
// a point with a value that is not positive is left out.
template <typename Point, typename Text>
QLineSeries* PointCurve(const std::vector<Point>& points, const QString& name, QPen pen,
                        double (*y)(const Point&), double (*x)(const Point&), Text text) {
  auto* series = new QLineSeries;
  series->setName(name);
  series->setPen(pen);
  QStringList texts;
  for (const Point& p : points) {
    const double px = x(p), py = y(p);
    if (!Positive(px) || !Positive(py)) continue;
    series->append(px, py);
    texts << text(p);
  }
  AttachHover(series, texts);
  return series;
}

}  // namespace

namespace {

QColor ColourOf(MethodRule rule) {
  const RuleColour c = InfoOf(rule).colour;
  return QColor(c.r, c.g, c.b);
}

QScatterSeries::MarkerShape ShapeOf(MethodRule rule) {
  switch (InfoOf(rule).marker) {
    case ChartMarker::kCircle:
      return QScatterSeries::MarkerShapeCircle;
    case ChartMarker::kRectangle:
      return QScatterSeries::MarkerShapeRectangle;
    case ChartMarker::kTriangle:
      return QScatterSeries::MarkerShapeTriangle;
    case ChartMarker::kRotatedRectangle:
      return QScatterSeries::MarkerShapeRotatedRectangle;
    case ChartMarker::kStar:
      return QScatterSeries::MarkerShapeStar;
    case ChartMarker::kPentagon:
      return QScatterSeries::MarkerShapePentagon;
  }
  return QScatterSeries::MarkerShapeCircle;
}

MethodRule StudyRule(int rule) {
  return MethodRuleOf(static_cast<Rule>(std::clamp(rule, 0, kRuleCount - 1)));
}

}  // namespace

// The colours and shapes of the registry; none of the colours is the blue,
// red or green of the solutions.
QColor RuleColor(int rule) { return ColourOf(StudyRule(rule)); }

QScatterSeries::MarkerShape RuleShape(int rule) { return ShapeOf(StudyRule(rule)); }

QPixmap RuleSymbol(int rule, int size) { return MethodRuleSymbol(StudyRule(rule), size); }

void PaintRuleSymbol(QPainter& painter, MethodRule rule, const QRectF& box) {
  const QScatterSeries::MarkerShape shape = ShapeOf(rule);
  painter.setPen(QPen(ColourOf(rule), 2.0));
  painter.setBrush(rule == MethodRule::kNcp ? QBrush(ColourOf(rule)) : QBrush(Qt::NoBrush));
  const QRectF r = box.adjusted(2.0, 2.0, -2.0, -2.0);
  const QPointF c = r.center();
  const double h = r.width() / 2.0;
  switch (shape) {
    case QScatterSeries::MarkerShapeCircle:
      painter.drawEllipse(r);
      break;
    case QScatterSeries::MarkerShapeRectangle:
      painter.drawRect(r);
      break;
    case QScatterSeries::MarkerShapeTriangle:
      painter.drawPolygon(QPolygonF{{c.x(), r.top()}, {r.right(), r.bottom()}, {r.left(), r.bottom()}});
      break;
    case QScatterSeries::MarkerShapeRotatedRectangle:
      painter.drawPolygon(QPolygonF{{c.x(), r.top()}, {r.right(), c.y()}, {c.x(), r.bottom()}, {r.left(), c.y()}});
      break;
    default: {
      // Star (five points) and pentagon.
      const bool star = shape == QScatterSeries::MarkerShapeStar;
      QPolygonF polygon;
      const int corners = star ? 10 : 5;
      for (int i = 0; i < corners; ++i) {
        const double angle = -M_PI / 2.0 + i * 2.0 * M_PI / corners;
        const double radius = star && i % 2 == 1 ? h * 0.45 : h;
        polygon << QPointF(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle));
      }
      painter.drawPolygon(polygon);
    }
  }
}

QPixmap MethodRuleSymbol(MethodRule rule, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  PaintRuleSymbol(painter, rule, QRectF(0.0, 0.0, size, size));
  return pixmap;
}

QColor ExactColor() { return QColor(0x00, 0x00, 0xff); }
QColor RunColor() { return QColor(0xff, 0x00, 0x00); }
QColor GaussColor() { return QColor(0x00, 0x80, 0x00); }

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

QString HoverText(const QXYSeries& series, const QPointF& value) {
  const QStringList texts = series.property("hoverTexts").toStringList();
  const QList<QPointF> points = series.points();
  if (texts.size() != points.size() || points.isEmpty()) return QString();
  QChart* chart = series.chart();
  const QPointF at = chart != nullptr ? chart->mapToPosition(value, const_cast<QXYSeries*>(&series)) : value;
  int best = 0;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (int i = 0; i < points.size(); ++i) {
    const QPointF p =
        chart != nullptr ? chart->mapToPosition(points[i], const_cast<QXYSeries*>(&series)) : points[i];
    const double d = std::hypot(p.x() - at.x(), p.y() - at.y());
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return texts[best];
}

namespace {

// The axes of a chart against ALFA: ALFA below, one quantity on the left
// with the grid, another on the right without one.
void AddAlfaAxes(QChart* chart, QAbstractAxis* x, QLogValueAxis* left, QLogValueAxis* right) {
  right->setGridLineVisible(false);
  right->setMinorGridLineVisible(false);
  for (QAbstractAxis* a : {static_cast<QAbstractAxis*>(x), static_cast<QAbstractAxis*>(left),
                           static_cast<QAbstractAxis*>(right)})
    SmallAxisFonts(a);
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(left, Qt::AlignLeft);
  chart->addAxis(right, Qt::AlignRight);
}

}  // namespace

QChart* MakeLCurveChart(const StudyResult& study) {
  return MakeLCurveChart(PlainStudyMethod(study, nullptr));
}

QChart* MakeResidualChart(const StudyResult& study) {
  return MakeResidualChart(PlainStudyMethod(study, nullptr));
}

QChart* MakeErrorChart(const StudyResult& study) {
  return MakeErrorChart(PlainStudyMethod(study, nullptr));
}

namespace {

bool Discrete(Method method) { return IsDiscrete(method); }

// The study's rule a method's rule stands for (an int of Rule), or -1 (NCP
// and the rules the plain study does not have).
int StudyRuleOf(MethodRule rule) {
  for (int k = 0; k < kRuleCount; ++k) {
    if (MethodRuleOf(static_cast<Rule>(k)) == rule) return k;
  }
  return -1;
}

// The parameter's value as the axis shows it: a count whole, ALFA in
// exponent form.
QString ParameterText(Method method, long double v) {
  return Discrete(method) ? QString::number(Shown(v), 'f', 0) : Short(v);
}

QString MethodPointText(Method method, const MethodPoint& p) {
  return StudyChartsText::tr("%1 = %2\nневязка = %3\nнорма = %4")
             .arg(ParameterTitle(method), Discrete(method) ? ParameterText(method, p.parameter)
                                                           : Sci(p.parameter),
                  Sci(p.residual), Sci(p.norm)) +
         (p.hasError ? StudyChartsText::tr("\nошибка = %1 %").arg(Shown(p.error * 100.0L), 0, 'g', 4)
                     : QString()) +
         (std::isfinite(static_cast<double>(p.ncp))
              ? QStringLiteral("\nNCP = %1").arg(Shown(p.ncp), 0, 'g', 3)
              : QString());
}

double ParameterOf(const MethodPoint& p) { return Shown(p.parameter); }
double MethodResidualOf(const MethodPoint& p) { return Shown(p.residual); }
double MethodNormOf(const MethodPoint& p) { return Shown(p.norm); }
double MethodErrorOf(const MethodPoint& p) { return p.hasError ? Shown(p.error * 100.0L) : 0.0; }
double MethodGcvOf(const MethodPoint& p) { return Shown(p.gcv); }
double MethodRhoOf(const MethodPoint& p) { return Shown(fabsl(p.rho)); }

// The run's own method (tikhonov1, its generalized discrepancy defined): its
// charts are the study's, titled as such, with |RHO| beside the residual.
bool RunsOwn(const MethodResult& method) {
  return method.method == Method::kTikhonov1 &&
         method.rules.size() > static_cast<std::size_t>(MethodRule::kGeneralizedDiscrepancy) &&
         method.rules[static_cast<std::size_t>(MethodRule::kGeneralizedDiscrepancy)].defined;
}

// A curve of the method over its parameter (or, with `x`, of another
// quantity), its points' hover texts with it.
QLineSeries* MethodCurve(const MethodResult& method, const QString& name, QPen pen,
                         double (*y)(const MethodPoint&), double (*x)(const MethodPoint&)) {
  return PointCurve(method.curve, name, pen, y, x,
                    [&method](const MethodPoint& p) { return MethodPointText(method.method, p); });
}

QScatterSeries* MethodRuleMarker(Method method, const MethodRuleResult& r, double x, double y) {
  auto* mark = new QScatterSeries;
  mark->setName(QString::fromUtf8(MethodRuleName(r.rule)));
  mark->setMarkerShape(MethodRuleShape(r.rule));
  const int k = static_cast<int>(r.rule);
  const QColor color = MethodRuleColor(r.rule);
  if (r.rule != MethodRule::kNcp) {
    // Hollow, each a little smaller than the one before, so that markers
    // at one point stay visible inside each other.
    mark->setMarkerSize(17.0 - 0.9 * k);
    mark->setBrush(Qt::NoBrush);
  } else {
    // NCP: a filled dot, small enough to sit inside the hollow markers.
    mark->setMarkerSize(7.0);
    mark->setBrush(color);
  }
  mark->setPen(QPen(color, 2.0));
  if (Positive(x) && Positive(y)) mark->append(x, y);
  AttachHover(mark, QStringList{QString::fromUtf8(MethodRuleName(r.rule)) + QLatin1Char('\n') +
                                MethodPointText(method, r.point)});
  return mark;
}

// The parameter's axis: ALFA on decades, a count on a linear scale from 0.
QAbstractAxis* ParameterAxis(const MethodResult& method) {
  if (!Discrete(method.method)) {
    DecadeRange rx;
    for (const MethodPoint& p : method.curve) rx.Add(ParameterOf(p));
    for (const MethodRuleResult& r : method.rules)
      if (r.defined) rx.Add(ParameterOf(r.point));
    return LogAxis(ParameterTitle(method.method), rx);
  }
  QValueAxis* axis = LinearAxis(ParameterTitle(method.method));
  double last = 1.0;
  for (const MethodPoint& p : method.curve) last = std::max(last, ParameterOf(p));
  axis->setRange(0.0, last);
  axis->applyNiceNumbers();
  return axis;
}

// The rules of a chart against the parameter, as AddRuleLines draws the
// study's.
void AddMethodRuleLines(QChart* chart, const MethodResult& method, QAbstractAxis* x,
                        QLogValueAxis* left, double (*y)(const MethodPoint&)) {
  for (const MethodRuleResult& r : method.rules) {
    if (!r.defined) continue;
    QLineSeries* line = Curve(ParameterTitle(method.method) + QStringLiteral(": ") +
                                  QString::fromUtf8(MethodRuleName(r.rule)),
                              MethodRuleColor(r.rule), 1.2, Qt::DashLine);
    const double px = ParameterOf(r.point);
    if (Positive(px)) {
      line->append(px, left->min());
      line->append(px, left->max());
    }
    Attach(chart, line, x, left);
    QScatterSeries* mark = MethodRuleMarker(method.method, r, px, y(r.point));
    Attach(chart, mark, x, left);
    for (QAbstractSeries* s : {static_cast<QAbstractSeries*>(line), static_cast<QAbstractSeries*>(mark)})
      for (QLegendMarker* m : chart->legend()->markers(s)) m->setVisible(false);
  }
}

// "ALFA", "k", "числа итераций": what a chart's title says it is against.
QString AgainstText(Method method) {
  return method == Method::kCgls ? StudyChartsText::tr("числа итераций") : ParameterTitle(method);
}

// The space of the method's norm: its stabilizer's (tsvd and cgls work in
// the W2^1 standard form), from the registry.
QString NormSpace(Method method) { return QString::fromUtf8(InfoOf(method).normSpace); }

}  // namespace

QString MethodCurveName(Method method) {
  if (method == Method::kTikhonov1) return StudyChartsText::tr(kLCurveName);
  return StudyChartsText::tr("L-кривая (%1)").arg(QString::fromUtf8(MethodKey(method)));
}

QString ParameterTitle(Method method) { return QString::fromUtf8(MethodParameterTitle(method)); }

QColor MethodRuleColor(MethodRule rule) { return ColourOf(rule); }

QScatterSeries::MarkerShape MethodRuleShape(MethodRule rule) { return ShapeOf(rule); }

int BestMethodRule(const std::vector<MethodRuleResult>& rules) {
  int best = -1;
  for (int k = 0; k < static_cast<int>(rules.size()); ++k) {
    const MethodRuleResult& r = rules[static_cast<std::size_t>(k)];
    if (!r.defined || r.rule == MethodRule::kOptimal || !std::isfinite(r.point.error)) continue;
    if (best < 0 || r.point.error < rules[static_cast<std::size_t>(best)].point.error) best = k;
  }
  return best;
}

void SetMethodRuleSolution(SolutionCurves& curves, const MethodResult& method, int rule) {
  if (rule < 0 || rule >= static_cast<int>(method.rules.size())) return;
  const MethodRuleResult& r = method.rules[static_cast<std::size_t>(rule)];
  if (!r.defined || r.z.empty()) return;
  curves.ruleZ = r.z;
  curves.ruleAlfa = r.point.parameter;
  curves.rule = StudyRuleOf(r.rule);
  // The run's own method names its rules as the study does.
  curves.ruleCaption = method.method == Method::kTikhonov1
                           ? QStringLiteral("%1, ALFA %2")
                                 .arg(QString::fromUtf8(MethodRuleName(r.rule)),
                                      ParameterText(method.method, r.point.parameter))
                           : QStringLiteral("%1 (%2), %3 %4")
                                 .arg(QString::fromUtf8(MethodRuleName(r.rule)),
                                      QString::fromUtf8(MethodKey(method.method)),
                                      ParameterTitle(method.method),
                                      ParameterText(method.method, r.point.parameter));
  curves.ruleColor = MethodRuleColor(r.rule);
}

QChart* MakeLCurveChart(const MethodResult& method) {
  // Drawing with doubles (infinite GCV at the end of a count, the axes'
  // logarithms) raises flags that are not the calculation's.
  FpFlagsKeeper keep;
  QChart* chart = NewChart(method.method == Method::kTikhonov1
                               ? StudyChartsText::tr("L-кривая: норма решения от невязки")
                               : StudyChartsText::tr("L-кривая %1: норма решения от невязки")
                                     .arg(QString::fromUtf8(MethodKey(method.method))));
  DecadeRange rx, ry;
  for (const MethodPoint& p : method.curve) {
    rx.Add(MethodResidualOf(p));
    ry.Add(MethodNormOf(p));
  }
  for (const MethodRuleResult& r : method.rules) {
    if (!r.defined) continue;
    rx.Add(MethodResidualOf(r.point));
    ry.Add(MethodNormOf(r.point));
  }
  QLogValueAxis* x = LogAxis(StudyChartsText::tr("Невязка ‖Az − u‖"), rx);
  QLogValueAxis* y = LogAxis(StudyChartsText::tr("Норма решения ‖z‖ (%1)").arg(NormSpace(method.method)), ry);
  charts::SetShortTitle(x, StudyChartsText::tr("Невязка"));
  charts::SetShortTitle(y, QStringLiteral("‖z‖ (%1)").arg(NormSpace(method.method)));
  SmallAxisFonts(x);
  SmallAxisFonts(y);
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  QPen pen(QColor(0x40, 0x40, 0x40), 1.5);
  Attach(chart, MethodCurve(method, MethodCurveName(method.method), pen, MethodNormOf, MethodResidualOf),
         x, y);
  // The rules' markers in a key under the chart, each with its parameter:
  // markers that meet at the corner are told apart by it (and by a zoom).
  std::vector<charts::KeyEntry> key;
  key.push_back({[pen](QPainter& painter, const QRectF& box) {
                   painter.setPen(pen);
                   painter.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
                 },
                 MethodCurveName(method.method), StudyChartsText::tr("кривая")});
  for (const MethodRuleResult& r : method.rules) {
    if (!r.defined) continue;
    QScatterSeries* mark = MethodRuleMarker(method.method, r, MethodResidualOf(r.point), MethodNormOf(r.point));
    Attach(chart, mark, x, y);
    for (QLegendMarker* m : chart->legend()->markers(mark)) m->setVisible(false);
    const QString value = ParameterText(method.method, r.point.parameter);
    const MethodRule rule = r.rule;
    key.push_back({[rule](QPainter& painter, const QRectF& box) { PaintRuleSymbol(painter, rule, box); },
                   QStringLiteral("%1 %2").arg(mark->name(), value), value});
  }
  // The curve needs no legend of its own: the key holds the rules.
  chart->legend()->setVisible(false);
  charts::AddMarkerKey(chart, key);
  return chart;
}

QChart* MakeResidualChart(const MethodResult& method) {
  FpFlagsKeeper keep;
  QChart* chart = NewChart(StudyChartsText::tr("Невязка и норма от %1").arg(AgainstText(method.method)));
  const bool own = RunsOwn(method);
  DecadeRange rl, rr;
  for (const MethodPoint& p : method.curve) {
    rl.Add(MethodResidualOf(p));
    if (own) rl.Add(MethodRhoOf(p));
    rr.Add(MethodNormOf(p));
  }
  QAbstractAxis* x = ParameterAxis(method);
  QLogValueAxis* left = LogAxis(own ? StudyChartsText::tr("Невязка, |RHO|") : StudyChartsText::tr("Невязка"), rl);
  charts::SetShortTitle(left, StudyChartsText::tr("Невязка"));
  QLogValueAxis* right = LogAxis(StudyChartsText::tr("Норма ‖z‖"), rr);
  AddAlfaAxes(chart, x, left, right);
  Attach(chart, MethodCurve(method, StudyChartsText::tr(kResidualName), QPen(Qt::black, 2.0),
                            MethodResidualOf, ParameterOf), x, left);
  if (own) {
    Attach(chart, MethodCurve(method, StudyChartsText::tr(kRhoName),
                              QPen(QColor(0x80, 0x80, 0x80), 1.5, Qt::DashLine), MethodRhoOf,
                              ParameterOf), x, left);
  }
  Attach(chart, MethodCurve(method, StudyChartsText::tr(kNormName),
                            QPen(QColor(0x50, 0x50, 0x50), 2.0, Qt::DotLine), MethodNormOf, ParameterOf),
         x, right);
  AddMethodRuleLines(chart, method, x, left, MethodResidualOf);
  return chart;
}

QChart* MakeErrorChart(const MethodResult& method) {
  FpFlagsKeeper keep;
  QChart* chart = NewChart(StudyChartsText::tr("Ошибка и GCV от %1").arg(AgainstText(method.method)));
  DecadeRange rl, rr;
  for (const MethodPoint& p : method.curve) {
    rl.Add(MethodErrorOf(p));
    rr.Add(MethodGcvOf(p));
  }
  for (const MethodRuleResult& r : method.rules)
    if (r.defined) rl.Add(MethodErrorOf(r.point));
  QAbstractAxis* x = ParameterAxis(method);
  QLogValueAxis* left = LogAxis(StudyChartsText::tr("Отн. ошибка ‖z − z₀‖/‖z₀‖, %"), rl);
  charts::SetShortTitle(left, StudyChartsText::tr("Ошибка, %"));
  left->setLabelFormat(QStringLiteral("%g"));
  QLogValueAxis* right = LogAxis(QStringLiteral("GCV"), rr);
  AddAlfaAxes(chart, x, left, right);
  Attach(chart, MethodCurve(method, StudyChartsText::tr(kErrorName), QPen(Qt::black, 2.0), MethodErrorOf,
                            ParameterOf), x, left);
  Attach(chart, MethodCurve(method, StudyChartsText::tr(kGcvName),
                            QPen(QColor(0x60, 0x60, 0x60), 1.5, Qt::DashDotLine), MethodGcvOf, ParameterOf),
         x, right);
  AddMethodRuleLines(chart, method, x, left, MethodErrorOf);
  return chart;
}

std::vector<QChart*> MakeStudyCharts(const MethodResult& method, const SolutionCurves& curves,
                                     bool gaussShown) {
  return {MakeLCurveChart(method), MakeResidualChart(method), MakeErrorChart(method),
          MakeSolutionChart(curves, gaussShown)};
}

QChart* MakeSolutionChart(const SolutionCurves& c, bool gaussShown) {
  QChart* chart = NewChart(StudyChartsText::tr("Решения z(s)"));
  QValueAxis* x = LinearAxis(QStringLiteral("s"));
  QValueAxis* y = LinearAxis(QStringLiteral("z(s)"));
  SmallAxisFonts(x);
  SmallAxisFonts(y);
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  x->setRange(Shown(c.a), Shown(c.b));
  x->applyNiceNumbers();

  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  auto addCurve = [&](const std::vector<long double>& z, QLineSeries* series, QValueAxis* axis,
                      bool widen) {
    const int N = static_cast<int>(z.size());
    QStringList texts;
    for (int i = 1; i <= N; ++i) {
      const long double s = N > 1 ? c.a + (i - 1) * ((c.b - c.a) / (N - 1)) : c.a;
      const double v = Shown(z[i - 1]);
      if (!std::isfinite(v)) continue;
      series->append(Shown(s), v);
      texts << QStringLiteral("%1\ns = %2\nz = %3").arg(series->name()).arg(Shown(s), 0, 'g', 4).arg(v, 0, 'g', 6);
      if (widen) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    }
    AttachHover(series, texts);
    Attach(chart, series, x, axis);
  };
  auto niceRange = [](QValueAxis* axis, double from, double to) {
    if (!std::isfinite(from) || !std::isfinite(to)) return;
    const double pad = to > from ? 0.03 * (to - from) : 0.5;
    axis->setRange(from - pad, to + pad);
    axis->applyNiceNumbers();
  };
  if (!c.Z0.empty()) addCurve(c.Z0, Curve(StudyChartsText::tr(kExactName), ExactColor(), 2.0), y, true);
  if (!c.Z.empty())
    addCurve(c.Z, Curve(StudyChartsText::tr("Расчёт, ALFA ") + Short(c.runAlfa), RunColor(), 2.0), y, true);
  if (!c.ruleZ.empty() && !c.ruleCaption.isEmpty()) {
    addCurve(c.ruleZ, Curve(c.ruleCaption, c.ruleColor, 2.0, Qt::DashLine), y, true);
  } else if (!c.ruleZ.empty()) {
    const QString name = c.rule >= 0 ? QString::fromUtf8(RuleName(static_cast<Rule>(c.rule)))
                                     : StudyChartsText::tr("Правило");
    addCurve(c.ruleZ, Curve(name + QStringLiteral(", ALFA ") + Short(c.ruleAlfa), RuleColor(c.rule),
                            2.0, Qt::DashLine), y, true);
  }
  niceRange(y, lo, hi);
  if (gaussShown && !c.ZG.empty()) {
    QValueAxis* g = LinearAxis(StudyChartsText::tr("z Гаусса"));
    SmallAxisFonts(g);
    g->setLinePenColor(GaussColor());
    g->setLabelsColor(GaussColor().darker(120));
    g->setTitleBrush(GaussColor().darker(120));
    g->setGridLineVisible(false);
    chart->addAxis(g, Qt::AlignRight);
    QLineSeries* gauss = Curve(StudyChartsText::tr(kGaussName), GaussColor(), 1.5, Qt::DotLine);
    addCurve(c.ZG, gauss, g, false);
    double glo = std::numeric_limits<double>::infinity(), ghi = -glo;
    for (const QPointF& p : gauss->points()) {
      glo = std::min(glo, p.y());
      ghi = std::max(ghi, p.y());
    }
    niceRange(g, glo, ghi);
  }
  return chart;
}

int BestRule(const std::vector<RuleResult>& rules) {
  int best = -1;
  for (int k = 0; k < static_cast<int>(rules.size()); ++k) {
    if (rules[k].rule == Rule::kOptimal) continue;
    if (!std::isfinite(rules[k].point.error)) continue;
    if (best < 0 || rules[k].point.error < rules[best].point.error) best = k;
  }
  return best;
}

std::vector<QChart*> MakeStudyCharts(const StudyResult& study, const SolutionCurves& curves,
                                     bool gaussShown) {
  return {MakeLCurveChart(study), MakeResidualChart(study), MakeErrorChart(study),
          MakeSolutionChart(curves, gaussShown)};
}

QSize SheetSize(int count, int columns, QSize cell) {
  columns = std::max(1, columns);
  const int rows = std::max(1, (count + columns - 1) / columns);
  return QSize(cell.width() * std::min(std::max(count, 1), columns), cell.height() * rows);
}

void PaintCharts(QPainter& painter, const std::vector<QChart*>& charts, int columns, QSize cell) {
  // Drawing with doubles runs no extended arithmetic of ours; the flags it
  // may raise are not the calculation's.
  FpFlagsKeeper keep;
  columns = std::max(1, columns);
  cell = cell.expandedTo(QSize(1, 1));
  const QSize sheet = SheetSize(static_cast<int>(charts.size()), columns, cell);
  painter.fillRect(QRect(QPoint(0, 0), sheet), Qt::white);
  QGraphicsScene scene;
  for (std::size_t k = 0; k < charts.size(); ++k) {
    const int row = static_cast<int>(k) / columns, column = static_cast<int>(k) % columns;
    scene.addItem(charts[k]);
    charts[k]->setGeometry(QRectF(QPointF(column * cell.width(), row * cell.height()), QSizeF(cell)));
    charts::SettleLayout(charts[k]);
  }
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const QRectF whole(QPointF(0, 0), QSizeF(sheet));
  scene.render(&painter, whole, whole);
  for (QChart* chart : charts) scene.removeItem(chart);
}

QImage RenderCharts(const std::vector<QChart*>& charts, int columns, QSize cell, qreal dpr) {
  FpFlagsKeeper keep;
  const QSize sheet = SheetSize(static_cast<int>(charts.size()), columns, cell.expandedTo(QSize(1, 1)));
  QImage image(QSize(qRound(sheet.width() * dpr), qRound(sheet.height() * dpr)),
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    PaintCharts(painter, charts, columns, cell);
  }
  return image;
}

QImage RenderChart(QChart& chart, QSize size, qreal dpr) {
  return RenderCharts({&chart}, 1, size, dpr);
}

QString SaveChartsPng(const std::vector<QChart*>& charts, int columns, QSize cell, qreal dpr,
                      const QString& path) {
  const QImage image = RenderCharts(charts, columns, cell, dpr);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
    return StudyChartsText::tr("Не удалось записать файл %1: %2").arg(path, file.errorString());
  return QString();
}

QString SaveChartsSvg(const std::vector<QChart*>& charts, int columns, QSize cell,
                      const QString& path) {
  FpFlagsKeeper keep;
  cell = cell.expandedTo(QSize(1, 1));
  const QSize sheet = SheetSize(static_cast<int>(charts.size()), columns, cell);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return StudyChartsText::tr("Не удалось записать файл %1: %2").arg(path, file.errorString());
  {
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(sheet);
    svg.setViewBox(QRect(QPoint(0, 0), sheet));
    if (charts.size() == 1) svg.setTitle(charts.front()->title());
    QPainter painter(&svg);
    PaintCharts(painter, charts, columns, cell);
  }
  if (!file.commit())
    return StudyChartsText::tr("Не удалось записать файл %1: %2").arg(path, file.errorString());
  return QString();
}

QString SaveStudySheet(const std::vector<QChart*>& charts, const QString& path, QSize size) {
  const QString suffix = path.section(QLatin1Char('.'), -1).toLower();
  const int columns = kStudySheetColumns;
  const int rows = std::max(1, (static_cast<int>(charts.size()) + columns - 1) / columns);
  const QSize cell(std::max(1, size.width() / columns), std::max(1, size.height() / rows));
  if (suffix == QLatin1String("svg")) return SaveChartsSvg(charts, columns, cell, path);
  if (suffix != QLatin1String("png"))
    return QStringLiteral("%1: the sheet of charts is written as .png or .svg").arg(path);
  FpFlagsKeeper keep;
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    PaintCharts(painter, charts, columns, cell);
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
    return StudyChartsText::tr("Не удалось записать файл %1: %2").arg(path, file.errorString());
  return QString();
}

QString SaveChartPng(QChart& chart, const QString& path, QSize size, qreal dpr) {
  return SaveChartsPng({&chart}, 1, size, dpr, path);
}

QString SaveChartSvg(QChart& chart, const QString& path, QSize size) {
  return SaveChartsSvg({&chart}, 1, size, path);
}

}  // namespace solva
