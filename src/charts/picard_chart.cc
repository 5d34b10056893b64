// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "charts/picard_chart.h"

#include <QCoreApplication>
#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QString>
#include <QStringList>
#include <QValueAxis>
#include <cmath>
#include <vector>

#include "charts/chart_parts.h"
#include "problem/fpfault.h"

namespace solva {

namespace {
// The translation context of this file's texts.
class PicardChartText {
  Q_DECLARE_TR_FUNCTIONS(solva::PicardChart)
};
}  // namespace

using charts::AttachHover;
using charts::DecadeRange;
using charts::LinearAxis;
using charts::LogAxis;
using charts::NewChart;
using charts::SetShortTitle;
using charts::SmallAxisFonts;

namespace {

QColor RegistryColour(MethodRule rule) {
  const RuleColour c = InfoOf(rule).colour;
  return QColor(c.r, c.g, c.b);
}

// Whether a double can draw `v` on a logarithmic axis.
bool Drawable(long double v) { return v > 0.0L && v >= 1e-300L && v <= 1e300L; }

// The axes of an empty chart: no labels, no ticks, only the frame.
void HideAxes(QChart* chart) {
  for (QAbstractAxis* axis : chart->axes()) {
    axis->setLabelsVisible(false);
    axis->setGridLineVisible(false);
    axis->setMinorGridLineVisible(false);
  }
}

}  // namespace

QChart* BuildPicardChart(const std::vector<PicardRow>& rows) {
  FpFlagsKeeper keep;
  QChart* chart = NewChart(PicardChartText::tr("Диаграмма Пикара"));
  const struct {
    const char* name;
    const char* symbol;
    QColor color;
    long double PicardRow::*value;
  } kinds[] = {
      {"σ_i", "σ", QColor(0, 90, 200), &PicardRow::sigma},
      {"|u_iᵀ U|", "|uᵀU|", QColor(200, 40, 40), &PicardRow::coefficient},
      {"|u_iᵀ U| / σ_i", "|uᵀU|/σ", QColor(40, 150, 60), &PicardRow::ratio},
  };
  DecadeRange range;
  for (const PicardRow& r : rows)
    for (const auto& k : kinds)
      if (Drawable(r.*k.value)) range.Add(static_cast<double>(r.*k.value));
  QValueAxis* x = LinearAxis(QStringLiteral("i"));
  x->setLabelFormat(QStringLiteral("%d"));
  x->setRange(rows.empty() ? 0.0 : 1.0, rows.empty() ? 1.0 : std::max<double>(2.0, rows.size()));
  QLogValueAxis* y = LogAxis(QStringLiteral("σ_i, |u_iᵀ U|, |u_iᵀ U| / σ_i"), range);
  SetShortTitle(y, PicardChartText::tr("σ, |uᵀU|, отношение"));
  SmallAxisFonts(x);
  SmallAxisFonts(y);
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  if (!range.Valid()) {
    // Nothing to draw: a frame with the reason, no numbers on it.
    chart->setTitle(PicardChartText::tr("Диаграмма Пикара — нет данных (проведите исследование)"));
    HideAxes(chart);
    chart->legend()->setVisible(false);
    return chart;
  }
  for (const auto& k : kinds) {
    auto* s = new QLineSeries;
    s->setName(PicardChartText::tr(k.name));
    s->setColor(k.color);
    s->setPointsVisible(true);
    QStringList texts;
    for (const PicardRow& r : rows) {
      const long double v = r.*k.value;
      // Beyond double's range a point cannot be drawn; it is left out too.
      if (!Drawable(v)) continue;
      s->append(r.i, static_cast<double>(v));
      texts << QStringLiteral("i = %1\nσ = %2\n|uᵀU| = %3\n|uᵀU|/σ = %4")
                   .arg(r.i)
                   .arg(static_cast<double>(r.sigma), 0, 'e', 3)
                   .arg(static_cast<double>(r.coefficient), 0, 'e', 3)
                   .arg(static_cast<double>(r.ratio), 0, 'e', 3);
    }
    AttachHover(s, texts);
    charts::Attach(chart, s, x, y);
  }
  return chart;
}

QChart* BuildMethodCurveChart(const MethodResult& method) {
  FpFlagsKeeper keep;
  QChart* chart = NewChart(QString::fromUtf8(MethodKey(method.method)));
  const bool discrete = IsDiscrete(method.method);
  // The quantities in the colours of the rules that read them: the
  // discrepancy's for the residual, the L-curve's for the norm, the optimal
  // rule's for the error.
  const struct {
    const char* name;
    QColor color;
    long double MethodPoint::*value;
  } kinds[] = {
      {QT_TRANSLATE_NOOP("solva::PicardChart", "Невязка"), RegistryColour(MethodRule::kDiscrepancy), &MethodPoint::residual},
      {QT_TRANSLATE_NOOP("solva::PicardChart", "Норма"), RegistryColour(MethodRule::kLCurve), &MethodPoint::norm},
      {QT_TRANSLATE_NOOP("solva::PicardChart", "Ошибка"), RegistryColour(MethodRule::kOptimal), &MethodPoint::error},
  };
  DecadeRange ry, rx;
  double xlo = 0.0, xhi = 0.0;
  bool any = false;
  for (const MethodPoint& p : method.curve) {
    if (!(p.parameter > 0.0L)) continue;
    for (const auto& k : kinds) {
      const long double v = p.*k.value;
      if (!Drawable(v)) continue;
      const double dx = static_cast<double>(p.parameter);
      ry.Add(static_cast<double>(v));
      rx.Add(dx);
      if (!any || dx < xlo) xlo = dx;
      if (!any || dx > xhi) xhi = dx;
      any = true;
    }
  }
  QAbstractAxis* x = nullptr;
  const QString parameter = QString::fromUtf8(MethodParameterTitle(method.method));
  if (discrete) {
    QValueAxis* axis = LinearAxis(parameter);
    axis->setLabelFormat(QStringLiteral("%d"));
    axis->setRange(any ? xlo : 0.0, any ? std::max(xhi, xlo + 1.0) : 1.0);
    x = axis;
  } else {
    x = LogAxis(parameter, rx);
  }
  QLogValueAxis* y = LogAxis(PicardChartText::tr("Невязка, норма, ошибка"), ry);
  SetShortTitle(y, PicardChartText::tr("Величины"));
  SmallAxisFonts(x);
  SmallAxisFonts(y);
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  if (!any) {
    chart->setTitle(QString::fromUtf8(MethodKey(method.method)) + PicardChartText::tr(" — нет данных"));
    HideAxes(chart);
    chart->legend()->setVisible(false);
    return chart;
  }
  for (const auto& k : kinds) {
    auto* s = charts::Curve(PicardChartText::tr(k.name), k.color, 2.0);
    QStringList texts;
    for (const MethodPoint& p : method.curve) {
      const long double v = p.*k.value;
      if (!Drawable(v) || !(p.parameter > 0.0L)) continue;
      s->append(static_cast<double>(p.parameter), static_cast<double>(v));
      texts << PicardChartText::tr("%1 = %2\nневязка = %3\nнорма = %4%5")
                   .arg(parameter)
                   .arg(discrete ? QString::number(static_cast<double>(p.parameter), 'f', 0)
                                 : QString::number(static_cast<double>(p.parameter), 'e', 3))
                   .arg(static_cast<double>(p.residual), 0, 'e', 3)
                   .arg(static_cast<double>(p.norm), 0, 'e', 3)
                   .arg(p.hasError ? PicardChartText::tr("\nошибка = %1 %").arg(static_cast<double>(p.error * 100.0L), 0, 'g', 4)
                                   : QString());
    }
    AttachHover(s, texts);
    charts::Attach(chart, s, x, y);
  }
  return chart;
}

}  // namespace solva
