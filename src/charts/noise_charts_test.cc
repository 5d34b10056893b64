// SOLVA - regularized solution of Fredholm integral equations of the first kind.
// The noise study's charts, offscreen: what each series holds, and labels
// that stay apart.
#include <QAreaSeries>
#include <QBoxPlotSeries>
#include <QBoxSet>
#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QTest>
#include <memory>

#include "charts/noise_charts.h"
#include "charts/study_charts.h"
#include "problem/convert.h"
#include "run/request.h"
#include "study/methods.h"

using namespace solva;

namespace {

QAbstractSeries* Named(QChart& chart, const QString& name) {
  for (QAbstractSeries* s : chart.series())
    if (s->name() == name) return s;
  return nullptr;
}

const NoiseSummaryRow* SummaryOf(const NoiseStudyResult& r, int level, Method m, MethodRule rule) {
  for (const NoiseSummaryRow& s : r.summary)
    if (s.level == level && s.method == m && s.rule == rule) return &s;
  return nullptr;
}

}  // namespace

class NoiseChartsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void errorChartDrawsEveryRuleOfTheMethod();
  void boxesHoldTheQuantiles();
  void labelsDoNotOverlap_data();
  void labelsDoNotOverlap();
  void withoutExactSolutionTheChartsSaySo();
  void compactLevels();

 private:
  NoiseStudyResult result_;
};

void NoiseChartsTest::initTestCase() {
  ParamTexts t;
  t.n = t.m = "16";
  const CalcRequest base = ReadRequest(t);
  NoiseStudyOptions o;
  o.levelTexts = {"1e-6", "1e-5", "1e-4"};
  for (const std::string& s : o.levelTexts) o.levels.push_back(STRTOREAL(s));
  o.draws = o.drawTo = 3;
  o.methods = {Method::kTikhonov1, Method::kTsvd};
  o.study = base.study.options;
  result_ = RunNoiseStudy(base, o);
  QCOMPARE(result_.levels.size(), std::size_t{3});
}

// Every rule defined for the method has its markers (in the registry's
// colour and shape, in the legend, each with its hover text), its median
// line and its band (both out of the legend), a point a level; a rule of
// another method has none.
void NoiseChartsTest::errorChartDrawsEveryRuleOfTheMethod() {
  for (Method m : {Method::kTikhonov1, Method::kTsvd}) {
    // (The legend's markers tell their visibility once the chart is laid
    // out in a scene; the chart goes first, taking itself out of it.)
    QGraphicsScene scene;
    std::unique_ptr<QChart> chart(MakeNoiseErrorChart(result_, m));
    scene.addItem(chart.get());
    chart->setGeometry(0, 0, 800, 600);
    QCoreApplication::processEvents();
    for (const RuleInfo& info : kRuleTable) {
      const QString name = QString::fromUtf8(MethodRuleName(info.rule));
      auto* marker = qobject_cast<QScatterSeries*>(Named(*chart, name));
      if (!RuleApplies(info.rule, m)) {
        QVERIFY2(marker == nullptr, qPrintable(name));
        continue;
      }
      QVERIFY2(marker != nullptr, qPrintable(name));
      QCOMPARE(marker->count(), 3);
      QCOMPARE(marker->pen().color(), MethodRuleColor(info.rule));
      QCOMPARE(marker->markerShape(), MethodRuleShape(info.rule));
      QVERIFY(chart->legend()->markers(marker).front()->isVisible());
      // Resting on a marker names the rule, the level and the quantiles.
      const QString hover = HoverText(*marker, marker->at(1));
      QVERIFY2(hover.startsWith(name) && hover.contains(CompactLevel(result_.levels[1].relative)) &&
                   hover.contains("выборок: 3"),
               qPrintable(hover));
      auto* median = qobject_cast<QLineSeries*>(Named(*chart, NoiseMedianName(info.rule)));
      auto* band = qobject_cast<QAreaSeries*>(Named(*chart, NoiseBandName(info.rule)));
      QVERIFY(median != nullptr && band != nullptr);
      QVERIFY(!chart->legend()->markers(median).front()->isVisible());
      QVERIFY(!chart->legend()->markers(band).front()->isVisible());
      for (int l = 0; l < 3; ++l) {
        const NoiseSummaryRow* s = SummaryOf(result_, l, m, info.rule);
        QVERIFY(s != nullptr);
        QCOMPARE(median->at(l).y(), static_cast<double>(s->error.median));
        QCOMPARE(median->at(l).x(), static_cast<double>(result_.levels[l].relative));
        QCOMPARE(band->upperSeries()->at(l).y(), static_cast<double>(s->error.q90));
        QCOMPARE(band->lowerSeries()->at(l).y(), static_cast<double>(s->error.q10));
      }
    }
  }
}

// One box series a rule other than the optimal one, a box a level: the
// whiskers at q10 and q90, the box from q25 to q75, the median across.
void NoiseChartsTest::boxesHoldTheQuantiles() {
  std::unique_ptr<QChart> chart(MakeNoiseInefficiencyChart(result_, Method::kTsvd));
  int boxes = 0;
  for (const RuleInfo& info : kRuleTable) {
    auto* series = qobject_cast<QBoxPlotSeries*>(Named(*chart, QString::fromUtf8(MethodRuleName(info.rule))));
    const bool drawn = RuleApplies(info.rule, Method::kTsvd) && info.rule != MethodRule::kOptimal;
    QCOMPARE(series != nullptr, drawn);
    if (!drawn) continue;
    ++boxes;
    QCOMPARE(series->count(), 3);
    for (int l = 0; l < 3; ++l) {
      const NoiseQuantiles& q = SummaryOf(result_, l, Method::kTsvd, info.rule)->inefficiency;
      const QBoxSet* set = series->boxSets()[l];
      QCOMPARE(set->at(QBoxSet::LowerExtreme), static_cast<double>(q.q10));
      QCOMPARE(set->at(QBoxSet::LowerQuartile), static_cast<double>(q.q25));
      QCOMPARE(set->at(QBoxSet::Median), static_cast<double>(q.median));
      QCOMPARE(set->at(QBoxSet::UpperQuartile), static_cast<double>(q.q75));
      QCOMPARE(set->at(QBoxSet::UpperExtreme), static_cast<double>(q.q90));
      QCOMPARE(set->label(), CompactLevel(result_.levels[l].relative));
    }
  }
  QVERIFY(boxes >= 5);
}

void NoiseChartsTest::labelsDoNotOverlap_data() {
  QTest::addColumn<int>("chart");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<qreal>("ratio");
  for (int chart : {0, 1}) {
    const char* name = chart == 0 ? "error" : "inefficiency";
    QTest::addRow("%s 800x600", name) << chart << QSize(800, 600) << 1.0;
    QTest::addRow("%s 800x600 at ratio 2", name) << chart << QSize(800, 600) << 2.0;
    // The least size on the page: side by side from a page of 1000 pixels.
    QTest::addRow("%s 480x300 (the page's least)", name) << chart << QSize(480, 300) << 1.0;
  }
}

// The texts of a chart outside its legend (title, axis titles, tick labels)
// lie inside the chart, whole, and no two of them overlap.
void NoiseChartsTest::labelsDoNotOverlap() {
  QFETCH(int, chart);
  QFETCH(QSize, size);
  QFETCH(qreal, ratio);
  QGraphicsScene scene;
  std::unique_ptr<QChart> c(chart == 0 ? MakeNoiseErrorChart(result_, Method::kTikhonov1)
                                       : MakeNoiseInefficiencyChart(result_, Method::kTikhonov1));
  scene.addItem(c.get());
  c->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
  QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), QRectF(QPointF(0, 0), QSizeF(size)));
  }
  QList<QGraphicsTextItem*> texts;
  for (QGraphicsItem* item : scene.items()) {
    auto* text = dynamic_cast<QGraphicsTextItem*>(item);
    if (text == nullptr || !text->isVisible() || text->toPlainText().isEmpty()) continue;
    if (c->legend()->isAncestorOf(text)) continue;
    texts << text;
  }
  QVERIFY(texts.size() >= 6);
  const QRectF whole(QPointF(0, 0), QSizeF(size));
  for (int i = 0; i < texts.size(); ++i) {
    const QRectF a = texts[i]->sceneBoundingRect();
    QVERIFY2(whole.contains(a.adjusted(2, 2, -2, -2)), qPrintable(texts[i]->toPlainText()));
    QVERIFY2(!texts[i]->toPlainText().endsWith("..."), qPrintable("cut short: " + texts[i]->toPlainText()));
    for (int j = i + 1; j < texts.size(); ++j) {
      // (Text items carry a margin of a few pixels around their glyphs.)
      const QRectF b = texts[j]->sceneBoundingRect();
      QVERIFY2(!a.adjusted(3, 3, -3, -3).intersects(b.adjusted(3, 3, -3, -3)),
               qPrintable(texts[i]->toPlainText() + " / " + texts[j]->toPlainText()));
    }
  }
  // The legend, at the right, takes less than half of the chart's width
  // and shows every name whole.
  const QRectF legend = c->legend()->geometry();
  QVERIFY2(legend.width() < size.width() / 2.0, qPrintable(QString::number(legend.width())));
  QVERIFY(!legend.intersects(c->plotArea()));
  for (QLegendMarker* marker : c->legend()->markers()) {
    if (!marker->isVisible()) continue;
    QVERIFY2(!marker->label().isEmpty(), "a legend entry without its name");
  }
  for (QGraphicsItem* item : scene.items()) {
    auto* text = dynamic_cast<QGraphicsTextItem*>(item);
    if (text == nullptr || !text->isVisible() || !c->legend()->isAncestorOf(text)) continue;
    QVERIFY2(!text->toPlainText().contains(QChar(0x2026)) && !text->toPlainText().endsWith("..."),
             qPrintable("cut short: " + text->toPlainText() + QString(" legend %1 wants %2").arg(legend.width()).arg(c->legend()->effectiveSizeHint(Qt::PreferredSize).width())));
  }
}

// A problem without an exact solution has no error to draw: both charts
// are empty and say why.
void NoiseChartsTest::withoutExactSolutionTheChartsSaySo() {
  ParamTexts t;
  t.problem = "formula";
  t.n = t.m = "16";
  t.kernel = "1/(1+10*(x-s)^2)";
  t.rhs = "1+x*x";
  const CalcRequest base = ReadRequest(t);
  NoiseStudyOptions o;
  o.levelTexts = {"1e-6", "1e-4"};
  for (const std::string& s : o.levelTexts) o.levels.push_back(STRTOREAL(s));
  o.draws = o.drawTo = 2;
  o.methods = {Method::kTsvd};
  o.study = base.study.options;
  const NoiseStudyResult r = RunNoiseStudy(base, o);
  QVERIFY(!r.hasExact);
  for (QChart* chart : MakeNoiseCharts(r, Method::kTsvd)) {
    std::unique_ptr<QChart> owned(chart);
    QVERIFY(chart->series().isEmpty());
    QVERIFY2(chart->title().contains("нет точного решения"), qPrintable(chart->title()));
  }
}

void NoiseChartsTest::compactLevels() {
  QCOMPARE(CompactLevel(1e-6L), QStringLiteral("1e-6"));
  QCOMPARE(CompactLevel(3.16e-4L), QStringLiteral("3.2e-4"));
  QCOMPARE(CompactLevel(0.5L), QStringLiteral("5e-1"));
  QCOMPARE(CompactLevel(12.0L), QStringLiteral("1.2e1"));
}

QTEST_MAIN(NoiseChartsTest)
#include "noise_charts_test.moc"
