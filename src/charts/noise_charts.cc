// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "charts/noise_charts.h"

#include <QCoreApplication>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBoxPlotSeries>
#include <QBoxSet>
#include <QChart>
#include <QFontMetricsF>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "charts/chart_parts.h"
#include "charts/study_charts.h"
#include "problem/fpfault.h"
#include "study/methods.h"

namespace solva {

namespace {
// The translation context of this file's texts.
class NoiseChartsText {
  Q_DECLARE_TR_FUNCTIONS(solva::NoiseCharts)
};
}  // namespace

using charts::Attach;
using charts::AttachHover;
using charts::DecadeRange;
using charts::LinearAxis;
using charts::LogAxis;
using charts::NewChart;
using charts::Positive;
using charts::Shown;
using charts::SmallAxisFonts;

namespace {

// The summary rows of one rule of `method`, one a level (null where the
// summary has none), when the rule has a counted draw at some level.
struct RuleRows {
  MethodRule rule;
  std::vector<const NoiseSummaryRow*> levels;
};

std::vector<RuleRows> RowsOf(const NoiseStudyResult& result, Method method) {
  std::vector<RuleRows> rules;
  const std::size_t L = result.levels.size();
  for (const RuleInfo& info : kRuleTable) {
    if (!RuleApplies(info.rule, method)) continue;
    RuleRows r{info.rule, std::vector<const NoiseSummaryRow*>(L, nullptr)};
    bool counted = false;
    for (const NoiseSummaryRow& s : result.summary) {
      if (s.method != method || s.rule != info.rule) continue;
      if (s.level < 0 || static_cast<std::size_t>(s.level) >= L) continue;
      r.levels[static_cast<std::size_t>(s.level)] = &s;
      counted = counted || s.count > 0;
    }
    if (counted) rules.push_back(std::move(r));
  }
  return rules;
}

// The method's key in a chart's title, and why the chart is empty when the
// problem has no exact solution (no error, no inefficiency).
QString MethodText(const NoiseStudyResult& result, Method method) {
  QString text = QString::fromUtf8(MethodKey(method));
  if (!result.hasExact) text += NoiseChartsText::tr(", нет точного решения");
  return text;
}

void HideFromLegend(QChart* chart, QAbstractSeries* series) {
  for (QLegendMarker* m : chart->legend()->markers(series)) m->setVisible(false);
}

// The legend at the right of the plot, as wide as its longest name needs
// (left to itself, Qt's layout gives a box plot's legend a few pixels less
// and cuts that name short).
void LegendAtRight(QChart* chart) {
  QLegend* legend = chart->legend();
  legend->setAlignment(Qt::AlignRight);
  const QFontMetricsF metrics(legend->font());
  qreal widest = 0.0;
  // The rules' entries: their markers and boxes (the lines and bands are
  // kept out of the legend).
  for (QLegendMarker* marker : legend->markers()) {
    const QAbstractSeries::SeriesType type = marker->series()->type();
    if (type == QAbstractSeries::SeriesTypeScatter || type == QAbstractSeries::SeriesTypeBoxPlot)
      widest = std::max(widest, metrics.horizontalAdvance(marker->label()));
  }
  legend->setMinimumWidth(widest + 3.0 * metrics.height());
}

}  // namespace

QString NoiseMedianName(MethodRule rule) {
  return NoiseChartsText::tr("медиана: ") + QString::fromUtf8(MethodRuleName(rule));
}

QString NoiseBandName(MethodRule rule) {
  return QStringLiteral("10–90 %: ") + QString::fromUtf8(MethodRuleName(rule));
}

QString CompactLevel(long double value) {
  FpFlagsKeeper keep;
  const double v = Shown(value);
  if (!std::isfinite(v) || v == 0.0) return QString::number(v);
  // "3.2e-04" without the exponent's padding and a mantissa of 1 as "1".
  QString text = QString::number(v, 'e', 1);
  const qsizetype e = text.indexOf(QLatin1Char('e'));
  QString mantissa = text.left(e);
  if (mantissa.endsWith(QLatin1String(".0"))) mantissa.chop(2);
  const int exponent = text.mid(e + 1).toInt();
  return mantissa + QStringLiteral("e") + QString::number(exponent);
}

std::vector<Method> NoiseStudyMethods(const NoiseStudyResult& result) {
  std::vector<Method> methods;
  for (Method m : result.options.methods) {
    const bool has = std::any_of(result.summary.begin(), result.summary.end(),
                                 [m](const NoiseSummaryRow& s) { return s.method == m; });
    if (has) methods.push_back(m);
  }
  return methods;
}

QChart* MakeNoiseErrorChart(const NoiseStudyResult& result, Method method) {
  // The doubles of the picture (logarithms of the axes) raise flags that are
  // not the calculation's.
  FpFlagsKeeper keep;
  QChart* chart = NewChart(NoiseChartsText::tr("Ошибка: %1 (медиана, полоса 10–90 %)")
                               .arg(MethodText(result, method)));
  const std::vector<RuleRows> rules = RowsOf(result, method);
  DecadeRange rx, ry;
  for (const NoiseLevel& level : result.levels) rx.Add(Shown(level.relative));
  for (const RuleRows& r : rules) {
    for (const NoiseSummaryRow* s : r.levels) {
      if (s == nullptr || s->count == 0) continue;
      ry.Add(Shown(s->error.q10));
      ry.Add(Shown(s->error.median));
      ry.Add(Shown(s->error.q90));
    }
  }
  QLogValueAxis* x = LogAxis(NoiseChartsText::tr("Отн. уровень шума ‖e‖/‖u₀‖"), rx);
  QLogValueAxis* y = LogAxis(NoiseChartsText::tr("Отн. ошибка ‖z − z₀‖/‖z₀‖"), ry);
  SmallAxisFonts(x);
  SmallAxisFonts(y);
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  // The bands first, under every line; then the lines, then the markers.
  std::vector<QLineSeries*> medians;
  std::vector<QScatterSeries*> markers;
  for (const RuleRows& r : rules) {
    const QColor colour = MethodRuleColor(r.rule);
    auto* upper = new QLineSeries;
    auto* lower = new QLineSeries;
    auto* median = charts::Curve(NoiseMedianName(r.rule), colour, 2.0);
    auto* marker = new QScatterSeries;
    marker->setName(QString::fromUtf8(MethodRuleName(r.rule)));
    marker->setMarkerShape(MethodRuleShape(r.rule));
    marker->setMarkerSize(9.0);
    marker->setPen(QPen(colour, 1.5));
    marker->setBrush(Qt::white);
    QStringList hover;
    for (std::size_t l = 0; l < r.levels.size(); ++l) {
      const NoiseSummaryRow* s = r.levels[l];
      if (s == nullptr || s->count == 0) continue;
      const double px = Shown(result.levels[l].relative);
      const double q10 = Shown(s->error.q10), mid = Shown(s->error.median), q90 = Shown(s->error.q90);
      if (!Positive(px)) continue;
      if (Positive(q10) && Positive(q90)) {
        upper->append(px, q90);
        lower->append(px, q10);
      }
      if (Positive(mid)) {
        median->append(px, mid);
        marker->append(px, mid);
        hover << NoiseChartsText::tr("%1\nотн. уровень %2 (de %3)\nмедиана ошибки %4\n10 %: %5, 90 %: %6\n"
                                "выборок: %7")
                     .arg(QString::fromUtf8(MethodRuleName(r.rule)), CompactLevel(result.levels[l].relative),
                          QString::number(Shown(result.levels[l].de), 'g', 3),
                          QString::number(mid, 'e', 3), QString::number(q10, 'e', 2),
                          QString::number(q90, 'e', 2))
                     .arg(s->count);
      }
    }
    AttachHover(marker, hover);
    auto* band = new QAreaSeries(upper, lower);
    // The area series does not own its boundary lines: the band does.
    upper->setParent(band);
    lower->setParent(band);
    band->setName(NoiseBandName(r.rule));
    QColor fill = colour;
    fill.setAlpha(40);
    band->setBrush(fill);
    band->setPen(Qt::NoPen);
    Attach(chart, band, x, y);
    HideFromLegend(chart, band);
    medians.push_back(median);
    markers.push_back(marker);
  }
  for (QLineSeries* median : medians) {
    Attach(chart, median, x, y);
    HideFromLegend(chart, median);
  }
  for (QScatterSeries* marker : markers) Attach(chart, marker, x, y);
  // Up to eleven rules: a column at the right holds their names whole.
  LegendAtRight(chart);
  return chart;
}

QChart* MakeNoiseInefficiencyChart(const NoiseStudyResult& result, Method method) {
  FpFlagsKeeper keep;
  QChart* chart = NewChart(
      NoiseChartsText::tr("Неэффективность: %1 (ящик 25–75 %, усы 10–90 %)")
          .arg(MethodText(result, method)));
  std::vector<RuleRows> rules = RowsOf(result, method);
  rules.erase(std::remove_if(rules.begin(), rules.end(),
                             [](const RuleRows& r) { return r.rule == MethodRule::kOptimal; }),
              rules.end());
  auto* x = new QBarCategoryAxis;
  x->setTitleText(NoiseChartsText::tr("Отн. уровень шума ‖e‖/‖u₀‖"));
  QStringList categories;
  for (const NoiseLevel& level : result.levels) categories << CompactLevel(level.relative);
  x->append(categories);
  double lo = std::numeric_limits<double>::infinity(), hi = 0.0;
  for (const RuleRows& r : rules) {
    for (const NoiseSummaryRow* s : r.levels) {
      if (s == nullptr || s->count == 0) continue;
      for (long double v : {s->inefficiency.q10, s->inefficiency.q90}) {
        const double d = Shown(v);
        if (!Positive(d)) continue;
        lo = std::min(lo, d);
        hi = std::max(hi, d);
      }
    }
  }
  const QString title = NoiseChartsText::tr("Ошибка / оптимальная ошибка");
  QAbstractAxis* y = nullptr;
  const bool logarithmic = hi > 0.0 && hi >= 10.0 * lo;
  if (logarithmic) {
    DecadeRange ry;
    ry.Add(lo);
    ry.Add(hi);
    auto* axis = LogAxis(title, ry);
    axis->setLabelFormat(QStringLiteral("%g"));
    y = axis;
  } else {
    QValueAxis* axis = LinearAxis(title);
    const double top = hi > 0.0 ? hi : 2.0;
    const double bottom = hi > 0.0 ? std::min(1.0, lo) : 1.0;
    axis->setRange(bottom, top + 0.05 * (top - bottom + 0.1));
    axis->applyNiceNumbers();
    y = axis;
  }
  SmallAxisFonts(x);
  SmallAxisFonts(y);
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  for (const RuleRows& r : rules) {
    auto* series = new QBoxPlotSeries;
    series->setName(QString::fromUtf8(MethodRuleName(r.rule)));
    const QColor colour = MethodRuleColor(r.rule);
    QColor fill = colour;
    fill.setAlpha(110);
    series->setBrush(fill);
    series->setPen(QPen(colour.darker(140), 1.2));
    series->setBoxWidth(0.8);
    for (std::size_t l = 0; l < r.levels.size(); ++l) {
      const NoiseSummaryRow* s = r.levels[l];
      const QString label = categories.value(static_cast<qsizetype>(l));
      if (s == nullptr || s->count == 0) {
        // A level without a counted draw keeps its place, drawn as nothing
        // visible: a box of no height at the axis' foot.
        series->append(new QBoxSet(1.0, 1.0, 1.0, 1.0, 1.0, label));
        continue;
      }
      const NoiseQuantiles& q = s->inefficiency;
      series->append(new QBoxSet(Shown(q.q10), Shown(q.q25), Shown(q.median), Shown(q.q75),
                                 Shown(q.q90), label));
    }
    Attach(chart, series, x, y);
    // The legend's key in the rule's full colour (the boxes are lighter).
    for (QLegendMarker* m : chart->legend()->markers(series)) {
      m->setShape(QLegend::MarkerShapeRectangle);
      m->setBrush(colour);
      m->setPen(QPen(colour.darker(140), 1.0));
    }
  }
  LegendAtRight(chart);
  return chart;
}

std::vector<QChart*> MakeNoiseCharts(const NoiseStudyResult& result, Method method) {
  return {MakeNoiseErrorChart(result, method), MakeNoiseInefficiencyChart(result, method)};
}

}  // namespace solva
