// SOLVA - regularized solution of Fredholm integral equations of the first kind.
// The study page, sessions and exports of the main window, offscreen.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QHelpEvent>
#include <QLogValueAxis>
#include <QValueAxis>
#include <cmath>
#include <QSplitter>
#include <QToolButton>
#include <QToolTip>
#include <QGraphicsTextItem>
#include <QGraphicsSimpleTextItem>
#include <QPainter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScrollArea>
#include <QHeaderView>
#include <QSet>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <memory>

#include "charts/chart_parts.h"
#include "charts/study_charts.h"
#include "ui/zoomchartview.h"
#include "study/alfa_curve.h"
#include "study/study_text.h"
#include "ui/find_control.h"
#include "ui/fmmain.h"
#include "ui/paintbox.h"
#include "ui/studypage.h"
#include "ui/studyrun.h"

using solva::Find;
using solva::fmMain;

namespace {

bool SameBits(long double x, long double y) { return std::memcmp(&x, &y, 10) == 0; }

bool SameVector(const solva::RealVector& x, const solva::RealVector& y) {
  if (x.size() != y.size()) return false;
  for (std::int64_t i = 1; i <= x.size(); ++i)
    if (!SameBits(x[i], y[i])) return false;
  return true;
}

QXYSeries* Series(QChartView* view, const QString& name) {
  for (QAbstractSeries* s : view->chart()->series())
    if (s->name() == name) return qobject_cast<QXYSeries*>(s);
  return nullptr;
}

// The rule's point on the L-curve chart (the curve itself is also named
// "L-кривая", like its rule).
QScatterSeries* RulePoint(QChartView* view, const QString& name) {
  for (QAbstractSeries* s : view->chart()->series())
    if (auto* points = qobject_cast<QScatterSeries*>(s); points && s->name() == name) return points;
  return nullptr;
}

}  // namespace

class StudyPageTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void studyFillsTableAndCharts();
  void studyMatchesTheCore();
  void studyJobCountsItsMethods();
  void copyGivesSelectedRows();
  void tablesCopyAndExportWhole_data();
  void tablesCopyAndExportWhole();
  void saveThenLoadGivesTheSameWindow();
  void foreignFileIsRefused_data();
  void foreignFileIsRefused();
  void exportsHaveTheRequestedSize();
  void resetRestoresDefaults();
  void rangeEndIsMarked();
  void legendsStayOutsideThePlotsAndWhole();
  void chartTextsKeepApart_data();
  void zoomKeepsTicksRound();
  void hoverShowsValuesOnEveryChart_data();
  void hoverShowsValuesOnEveryChart();
  void chartOpensOverThePageAndBack();
  void panelChartsExportThemselves();
  void splitterSizesComeBackWithTheSession();
  void chartTextsKeepApart();
  void refusalKeepsEveryResult_data();
  void refusalKeepsEveryResult();
  void resetWithResultsAsks();
  void unsavedStudyAsksBeforeItIsLost();
  void everyChangeAfterSaveIsMarked_data();
  void everyChangeAfterSaveIsMarked();
  void resetAsksOnceAndForgetsTheSession();
  void chartsFollowTheChosenMethod();
  void sessionOfSevenRulesStillLoads();
  void runMenuStudyRunsTheStudy();
  void windowFitsASmallScreen();

 private:
  // A window with a finished study of 41 points at de = 0.000001.
  void RunStudy(fmMain& w);
  static QStringList ShownResults(fmMain& w);
  // Every series of the four study charts: its name and points.
  static QStringList StudyChartSeries(fmMain& w);
  solva::StudyPage* Page(fmMain& w) { return w.studyPage(); }

  QTemporaryDir dir_;
  std::unique_ptr<fmMain> window_;
  QStringList errors_;
  // The questions asked, and the answer the next ones get.
  QStringList questions_;
  fmMain::Answer answer_ = fmMain::Answer::kCancel;
};


void StudyPageTest::initTestCase() {
  // Settings and recent files go to the test locations, not the user's.
  QStandardPaths::setTestModeEnabled(true);
  QVERIFY(dir_.isValid());
  QVERIFY(QDir::setCurrent(dir_.path()));
}

void StudyPageTest::init() {
  errors_.clear();
  window_ = std::make_unique<fmMain>();
  window_->setErrorReporter([this](const QString& message) { errors_ << message; });
  window_->setFileChooser([](bool, const QString&, const QString&, const QString&) { return QString(); });
  questions_.clear();
  answer_ = fmMain::Answer::kCancel;
  window_->setAsker([this](const QString& text, bool) {
    questions_ << text;
    return answer_;
  });
}

void StudyPageTest::cleanup() { window_.reset(); }

void StudyPageTest::RunStudy(fmMain& w) {
  Find<QLineEdit>(w, "meEpsRig")->setText("0.000001");
  w.findChild<QLineEdit*>("edStudyPoints")->setText("41");
  QTest::mouseClick(w.findChild<QPushButton*>("bbStudy"), Qt::LeftButton);
  w.waitForStudy();
  QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
  QVERIFY(w.study() != nullptr);
}

void StudyPageTest::studyFillsTableAndCharts() {
  fmMain& w = *window_;
  QCOMPARE(Find<QTabWidget>(w, "pcPage")->count(), 7);
  QCOMPARE(Find<QTabWidget>(w, "pcPage")->tabText(4), QString("  Исследование  "));
  // No calculation yet: the button runs one first.
  QCOMPARE(w.calcState().vars.WORK.size(), 0);
  RunStudy(w);
  QVERIFY(w.calcState().vars.WORK.size() > 0);
  QCOMPARE(Find<QTabWidget>(w, "pcPage")->currentWidget(), static_cast<QWidget*>(Page(w)));
  const solva::StudyResult& r = w.study()->result;
  QCOMPARE(static_cast<int>(r.sweep.size()), 41);
  QCOMPARE(static_cast<int>(r.rules.size()), solva::kRuleCount);

  // The rules table shows tikhonov1's result: the study's rules and the
  // registry's others, every one defined (the run has an exact solution),
  // in the registry's order.
  auto* table = w.findChild<QTableWidget*>("twRules");
  QVERIFY(w.study()->methods.has_value());
  const solva::MethodResult& t1 = w.study()->methods->methods[1];
  QCOMPARE(t1.method, solva::Method::kTikhonov1);
  QCOMPARE(table->rowCount(), solva::kMethodRuleCount);

  // The methods side by side: a column a method, its rules' cells filled
  // (the generalized discrepancy only for tikhonov1), and the Picard chart
  // with its three lines over the n singular values.
  auto* methods = w.findChild<QTableWidget*>("twMethods");
  QVERIFY(w.study()->methods.has_value());
  QCOMPARE(methods->columnCount(), solva::kMethodCount);
  QCOMPARE(methods->rowCount(), solva::kMethodRuleCount);
  for (int m = 0; m < solva::kMethodCount; ++m) {
    QCOMPARE(methods->item(0, m)->text() == "-", m != 1);
    QVERIFY(methods->item(static_cast<int>(solva::MethodRule::kOptimal), m)->text().endsWith("%"));
    // Every rule of the registry has its row, a value where it applies.
    for (int i = 0; i < solva::kMethodRuleCount; ++i) {
      QCOMPARE(methods->item(i, m)->text() == "-",
               !solva::RuleApplies(static_cast<solva::MethodRule>(i), static_cast<solva::Method>(m)));
    }
  }
  // The chosen method's curve: three lines over its points.
  auto* choice = w.findChild<QComboBox*>("cbStudyMethod");
  choice->setCurrentIndex(static_cast<int>(solva::Method::kTsvd));
  auto* methodCurve = w.findChild<QChartView*>("cvMethod");
  QCOMPARE(methodCurve->chart()->series().size(), 3);
  QCOMPARE(static_cast<std::size_t>(static_cast<QLineSeries*>(methodCurve->chart()->series()[2])->count()),
           w.study()->methods->methods[3].curve.size());
  // The study's charts below follow the chosen method: back to tikhonov1.
  choice->setCurrentIndex(static_cast<int>(solva::Method::kTikhonov1));
  auto* picard = w.findChild<QChartView*>("cvPicard");
  QCOMPARE(picard->chart()->series().size(), 3);
  QCOMPARE(static_cast<QLineSeries*>(picard->chart()->series()[0])->count(),
           w.calcState().vars.N);
  const int best = solva::BestMethodRule(t1.rules);
  QVERIFY(best >= 0 && t1.rules[best].rule != solva::MethodRule::kOptimal);
  QVERIFY(table->item(best, 0)->font().bold());
  for (int k = 0; k < solva::kMethodRuleCount; ++k) {
    QCOMPARE(table->item(k, 0)->data(Qt::UserRole).toString(),
             QString::fromUtf8(solva::MethodRuleName(t1.rules[k].rule)));
    QCOMPARE(table->item(k, 0)->font().bold(), k == best);
  }
  // The plain study's rules are tikhonov1's, bit for bit.
  for (const solva::RuleResult& q : r.rules) {
    const solva::MethodRuleResult& m = t1.rules[static_cast<std::size_t>(solva::MethodRuleOf(q.rule))];
    QVERIFY(SameBits(m.point.parameter, q.point.alpha));
    QVERIFY(SameBits(m.point.error, q.point.error));
  }

  auto* lcurve = w.findChild<QChartView*>("cvLCurve");
  auto* alfa = w.findChild<QChartView*>("cvAlfa");
  auto* error = w.findChild<QChartView*>("cvError");
  auto* solutions = w.findChild<QChartView*>("cvSolutions");
  QXYSeries* curve = Series(lcurve, solva::kLCurveName);
  QCOMPARE(curve->count(), 41);
  for (const char* name : {solva::kResidualName, solva::kNormName})
    QCOMPARE(Series(alfa, name)->count(), 41);
  for (const char* name : {solva::kErrorName, solva::kGcvName})
    QCOMPARE(Series(error, name)->count(), 41);
  QVERIFY(Series(alfa, solva::kRhoName)->count() > 0);
  // The error is drawn in per cent.
  QCOMPARE(Series(error, solva::kErrorName)->at(20).y(), static_cast<double>(r.sweep[20].error * 100.0L));
  // Hovering a point of the L-curve tells its ALFA, residual, norm and error.
  const QString hover = solva::HoverText(*curve, curve->at(20));
  QVERIFY2(hover.contains(QString::number(static_cast<double>(r.sweep[20].alpha), 'e', 3)), qPrintable(hover));
  QVERIFY(hover.contains("невязка") && hover.contains("норма") && hover.contains("ошибка"));

  // Every rule: a marker of its own shape and colour on the L-curve, listed
  // in the legend; a dashed line in its colour at its ALFA in both ALFA charts.
  QSet<int> shapes;
  QSet<QRgb> colors{solva::ExactColor().rgb(), solva::RunColor().rgb(), solva::GaussColor().rgb()};
  for (const solva::RuleResult& rule : r.rules) {
    const int k = static_cast<int>(rule.rule);
    const QString name = QString::fromUtf8(solva::RuleName(rule.rule));
    for (QChartView* view : {alfa, error}) {
      QXYSeries* line = Series(view, "ALFA: " + name);
      QVERIFY2(line && line->count() == 2, qPrintable(name));
      QCOMPARE(line->at(0).x(), static_cast<double>(rule.point.alpha));
      QCOMPARE(line->at(1).x(), static_cast<double>(rule.point.alpha));
      QCOMPARE(line->pen().color(), solva::RuleColor(k));
    }
    QScatterSeries* point = RulePoint(lcurve, name);
    QVERIFY(point && point->count() == 1);
    QCOMPARE(point->at(0).x(), static_cast<double>(rule.point.residual));
    QCOMPARE(point->at(0).y(), static_cast<double>(rule.point.norm));
    QCOMPARE(point->pen().color(), solva::RuleColor(k));
    QVERIFY(solva::HoverText(*point, point->at(0)).startsWith(name + "\n"));
    // The chart's key (drawn at the export's size) names the rule with its
    // ALFA: the markers at the corner look alike.
    std::unique_ptr<QChart> drawn(Page(w)->BuildChart(solva::StudyPage::kLCurveChart));
    solva::RenderChart(*drawn, QSize(fmMain::kChartWidth, fmMain::kChartHeight), 1.0);
    QStringList key;
    for (QGraphicsItem* item : drawn->childItems())
      if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item); text && item->data(0) == "keyEntry")
        key << text->text();
    QVERIFY2(key.contains(name + " " + QString::number(static_cast<double>(rule.point.alpha), 'e', 2)),
             qPrintable(key.join(" | ")));
    shapes.insert(static_cast<int>(point->markerShape()));
    colors.insert(point->pen().color().rgb());
  }
  QCOMPARE(shapes.size(), solva::kRuleCount);
  QCOMPARE(colors.size(), solva::kRuleCount + 3);

  // The table: errors in per cent, the rule's colour on its name.
  for (int k = 0; k < solva::kMethodRuleCount; ++k) {
    QCOMPARE(table->item(k, 4)->text(),
             QString::asprintf("%.3f", static_cast<double>(t1.rules[k].point.error * 100.0L)));
    QCOMPARE(table->item(k, 0)->foreground().color(),
             solva::MethodRuleColor(t1.rules[k].rule).darker(130));
  }
  QCOMPARE(table->horizontalHeaderItem(4)->text(), QString("Ошибка, %"));

  // The solutions: exact blue and the run's red as on the plot page; the
  // chosen rule's solution in the rule's colour.
  QCOMPARE(qobject_cast<QLineSeries*>(Series(solutions, solva::kExactName))->pen().color(), solva::ExactColor());
  const int N = w.calcState().vars.N;
  table->selectRow(static_cast<int>(solva::MethodRule::kOptimal));
  QXYSeries* ruleCurve = nullptr;
  for (QAbstractSeries* s : solutions->chart()->series())
    if (s->name().startsWith(QStringLiteral("Оптимальный, ALFA "))) ruleCurve = qobject_cast<QXYSeries*>(s);
  QVERIFY(ruleCurve && ruleCurve->count() == N);
  QCOMPARE(ruleCurve->pen().color(), solva::RuleColor(static_cast<int>(solva::Rule::kOptimal)));
  for (int i = 0; i < N; ++i)
    QCOMPARE(ruleCurve->at(i).y(), static_cast<double>(w.study()->ruleZ[5][i]));
  QXYSeries* gauss = Series(solutions, solva::kGaussName);
  QVERIFY(gauss && gauss->count() == N);
  QVERIFY(gauss->attachedAxes().contains(solutions->chart()->axes(Qt::Vertical).last()));
  QCOMPARE(solutions->chart()->axes(Qt::Vertical).size(), 2);
  w.findChild<QCheckBox*>("cbGaussAxis")->setChecked(false);
  QVERIFY(Series(solutions, solva::kGaussName) == nullptr);
  QCOMPARE(solutions->chart()->axes(Qt::Vertical).size(), 1);

  // A click on the error's title sorts by the error; the row chosen still
  // draws its own rule.
  QTest::mouseClick(table->horizontalHeader()->viewport(), Qt::LeftButton, {},
                    QPoint(table->horizontalHeader()->sectionViewportPosition(4) + 5, 5));
  for (int row = 1; row < solva::kRuleCount; ++row)
    QVERIFY(table->item(row - 1, 4)->text().toDouble() <= table->item(row, 4)->text().toDouble());
  int smallest = 0;
  for (int k = 1; k < solva::kRuleCount; ++k)
    if (r.rules[k].point.error < r.rules[smallest].point.error) smallest = k;
  QCOMPARE(table->item(0, 0)->data(Qt::UserRole).toString(),
           QString::fromUtf8(solva::RuleName(r.rules[smallest].rule)));
  table->selectRow(0);
  QVERIFY(Series(solutions, QString::fromUtf8(solva::RuleName(r.rules[smallest].rule)) + ", ALFA " +
                                QString::number(static_cast<double>(r.rules[smallest].point.alpha), 'e', 2)));
}

void StudyPageTest::legendsStayOutsideThePlotsAndWhole() {
  fmMain& w = *window_;
  RunStudy(w);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  Find<QTabWidget>(w, "pcPage")->setCurrentWidget(Page(w));
  // On the page at the window's first size and in the export's size: each
  // legend lies inside its chart, apart from the plot area, and has the
  // room its entries want (no entry cut short).
  for (int i = 0; i < solva::StudyPage::kChartCount; ++i) {
    auto* view = w.findChild<QChartView*>(solva::StudyPage::ChartViewName(i));
    QTRY_VERIFY(view->isVisible() && view->chart()->plotArea().width() > 50);
    std::unique_ptr<QChart> exported(Page(w)->BuildChart(i));
    const QImage image = solva::RenderChart(*exported, QSize(fmMain::kChartWidth, fmMain::kChartHeight), 1.0);
    for (QChart* chart : {view->chart(), exported.get()}) {
      // (The L-curve's rules stand in a key of their own, its legend off.)
      if (!chart->legend()->isVisible()) continue;
      const QRectF legend = chart->legend()->geometry();
      const QRectF whole(QPointF(0, 0), chart->size());
      QVERIFY2(whole.contains(legend), solva::StudyPage::ChartViewName(i));
      QVERIFY2(!legend.intersects(chart->plotArea()), solva::StudyPage::ChartViewName(i));
      const QSizeF wanted = chart->legend()->effectiveSizeHint(Qt::PreferredSize);
      // (The preferred width holds a few pixels of margin beyond the texts.)
      QVERIFY2(wanted.width() <= legend.width() + 4.0,
               qPrintable(QString("%1: legend %2 wide, wants %3").arg(solva::StudyPage::ChartViewName(i))
                              .arg(legend.width()).arg(wanted.width())));
    }
  }
}

void StudyPageTest::chartTextsKeepApart_data() {
  QTest::addColumn<int>("chart");  // kCharts, then the method's curve, the Picard plot
  const char* names[] = {"l-curve", "alfa", "error", "solutions", "method", "picard"};
  for (int chart = 0; chart < 6; ++chart) QTest::newRow(names[chart]) << chart;
}

// Every chart, drawn at 800 x 600 at pixel ratios 1 and 2 and at the least
// size a chart gets on the page: the title, the axis titles and the tick
// labels lie inside the chart, none cut short, no two overlapping; a log
// axis has at least two labels; the legend takes less than a quarter of the chart.
void StudyPageTest::chartTextsKeepApart() {
  QFETCH(int, chart);
  fmMain& w = *window_;
  RunStudy(w);
  auto build = [&]() -> QChart* {
    if (chart < solva::StudyPage::kChartCount) return Page(w)->BuildChart(chart);
    auto* view = w.findChild<QChartView*>(chart == 4 ? "cvMethod" : "cvPicard");
    return static_cast<solva::ZoomChartView*>(view)->ExportBuilderForTest();
  };
  const struct {
    QSize size;
    qreal ratio;
  } sheets[] = {{{800, 600}, 1.0}, {{800, 600}, 2.0}, {{420, 300}, 1.0}, {{300, 220}, 2.0}};
  for (const auto& sheet : sheets) {
    const QString where = QStringLiteral("%1x%2 at %3").arg(sheet.size.width()).arg(sheet.size.height()).arg(sheet.ratio);
    // (The scene first: the chart, gone before it, leaves it by itself.)
    QGraphicsScene scene;
    std::unique_ptr<QChart> c(build());
    const QImage image = solva::RenderChart(*c, sheet.size, sheet.ratio);
    image.save(QStringLiteral("/tmp/charts-%1-%2x%3-%4.png").arg(chart).arg(sheet.size.width()).arg(sheet.size.height()).arg(sheet.ratio));
    scene.addItem(c.get());
    c->setGeometry(QRectF(QPointF(0, 0), QSizeF(sheet.size)));
    solva::charts::SettleLayout(c.get());
    QList<QGraphicsTextItem*> texts;
    for (QGraphicsItem* item : scene.items()) {
      auto* text = dynamic_cast<QGraphicsTextItem*>(item);
      if (text == nullptr || !text->isVisible() || text->toPlainText().isEmpty()) continue;
      if (c->legend()->isAncestorOf(text)) continue;
      texts << text;
    }
    const QRectF whole(QPointF(0, 0), QSizeF(sheet.size));
    for (int i = 0; i < texts.size(); ++i) {
      const QString a = texts[i]->toPlainText();
      const QRectF ra = texts[i]->sceneBoundingRect();
      QVERIFY2(whole.contains(ra.adjusted(2, 2, -2, -2)), qPrintable(where + ": outside: " + a));
      QVERIFY2(!a.endsWith("...") && !a.contains(QChar(0x2026)) || a.size() > 12,
               qPrintable(where + ": cut short: " + a));
      for (int j = i + 1; j < texts.size(); ++j) {
        const QRectF rb = texts[j]->sceneBoundingRect();
        QVERIFY2(!ra.adjusted(3, 3, -3, -3).intersects(rb.adjusted(3, 3, -3, -3)),
                 qPrintable(where + ": " + a + " / " + texts[j]->toPlainText()));
      }
    }
    const QRectF legend = c->legend()->isVisible() ? c->legend()->geometry() : QRectF();
    QVERIFY2(legend.width() * legend.height() < 0.25 * sheet.size.width() * sheet.size.height(),
             qPrintable(where + QStringLiteral(": legend %1x%2").arg(legend.width()).arg(legend.height())));
    scene.removeItem(c.get());
  }
}

// Zoomed into a corner of each chart, the ticks stay round: a logarithmic
// axis keeps its labels at powers of ten (at least one in view), a linear
// one steps by 1, 2 or 5 times a power of ten; and still no two labels meet.
void StudyPageTest::zoomKeepsTicksRound() {
  fmMain& w = *window_;
  RunStudy(w);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  Find<QTabWidget>(w, "pcPage")->setCurrentWidget(Page(w));
  for (const char* name : {"cvLCurve", "cvAlfa", "cvSolutions", "cvPicard"}) {
    auto* v = w.findChild<solva::ZoomChartView*>(name);
    QTRY_VERIFY(v->isVisible() && v->chart()->plotArea().width() > 50);
    const QRectF plot = v->chart()->plotArea();
    // A rectangle of an eighth by an eighth, as a drag would zoom into.
    v->chart()->zoomIn(QRectF(plot.left() + plot.width() * 0.4, plot.top() + plot.height() * 0.3,
                              plot.width() / 8, plot.height() / 8));
    for (QAbstractAxis* axis : v->chart()->axes()) {
      if (auto* log = qobject_cast<QLogValueAxis*>(axis)) {
        const double decades = std::log10(log->base());
        QVERIFY2(decades >= 1.0 && decades == std::round(decades), qPrintable(QString("%1: base %2").arg(name).arg(log->base())));
        QVERIFY2(std::floor(std::log10(log->max()) + 1e-9) >= std::ceil(std::log10(log->min()) - 1e-9),
                 qPrintable(QString("%1: no decade in %2..%3").arg(name).arg(log->min()).arg(log->max())));
      } else if (auto* value = qobject_cast<QValueAxis*>(axis)) {
        QCOMPARE(value->tickType(), QValueAxis::TicksDynamic);
        const double step = value->tickInterval();
        const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
        QVERIFY2(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 || std::abs(mantissa - 5) < 1e-9,
                 qPrintable(QString("%1: step %2").arg(name).arg(step)));
        QCOMPARE(value->tickAnchor(), 0.0);
      }
    }
    v->ResetZoom();
  }
}

void StudyPageTest::hoverShowsValuesOnEveryChart_data() {
  QTest::addColumn<QString>("view");
  for (const char* view : {"cvLCurve", "cvAlfa", "cvError", "cvSolutions", "cvMethod", "cvPicard"})
    QTest::newRow(view) << view;
}

// The mouse on a curve's point or a rule's marker shows that point's values
// as a tool tip, and the tool tip outlives the view's own tool tip event
// (which used to hide it on a real screen).
void StudyPageTest::hoverShowsValuesOnEveryChart() {
  QFETCH(QString, view);
  fmMain& w = *window_;
  RunStudy(w);
  w.resize(1400, 1000);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  Find<QTabWidget>(w, "pcPage")->setCurrentWidget(Page(w));
  auto* v = w.findChild<solva::ZoomChartView*>(view);
  QTRY_VERIFY(v->isVisible() && v->chart()->plotArea().width() > 50);
  // (The page scrolls: the chart comes into view first.)
  w.findChild<QScrollArea*>("saStudy")->ensureWidgetVisible(v, 0, 0);
  QCoreApplication::processEvents();
  int tried = 0;
  QStringList markerTexts;  // every marker's own text
  for (QAbstractSeries* s : v->chart()->series())
    if (qobject_cast<QScatterSeries*>(s) != nullptr) markerTexts << s->property("hoverTexts").toStringList();
  for (QAbstractSeries* s : v->chart()->series()) {
    auto* series = qobject_cast<QXYSeries*>(s);
    const QStringList texts = series != nullptr ? series->property("hoverTexts").toStringList() : QStringList();
    if (texts.isEmpty() || texts.size() != series->count()) continue;
    const int k = series->count() / 2;
    const QPointF at = v->chart()->mapToPosition(series->at(k), series);
    if (!v->chart()->plotArea().contains(at)) continue;
    const QPoint pos = v->mapFromScene(v->chart()->mapToScene(at));
    if (!v->viewport()->visibleRegion().contains(pos)) continue;
    QToolTip::hideText();
    QTest::mouseMove(v->viewport(), pos);
    QTRY_VERIFY2(QToolTip::isVisible(), qPrintable(series->name()));
    QVERIFY2(!QToolTip::text().isEmpty(), qPrintable(series->name()));
    QHelpEvent help(QEvent::ToolTip, pos, v->viewport()->mapToGlobal(pos));
    QCoreApplication::sendEvent(v->viewport(), &help);
    QVERIFY2(QToolTip::isVisible() && !QToolTip::text().isEmpty(), qPrintable(series->name()));
    // On a marker a marker's values show (the rule's name first; markers
    // at one point: the nearest one's).
    if (qobject_cast<QScatterSeries*>(series) != nullptr)
      QVERIFY2(markerTexts.contains(QToolTip::text()), qPrintable(QToolTip::text()));
    if (++tried == 4) break;
  }
  QVERIFY(tried > 0);
  // Away from every point, no tip.
  QTest::mouseMove(v->viewport(), QPoint(2, 2));
  QTRY_VERIFY(!QToolTip::isVisible());
}

// The corner button shows one chart over the whole page, the controls and
// the other charts hidden; pressed again, the page comes back as it was.
void StudyPageTest::chartOpensOverThePageAndBack() {
  fmMain& w = *window_;
  RunStudy(w);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  Find<QTabWidget>(w, "pcPage")->setCurrentWidget(Page(w));
  for (const char* name : {"cvError", "cvPicard"}) {
    auto* v = w.findChild<solva::ZoomChartView*>(name);
    QTRY_VERIFY(v->isVisible());
    const QSize before = v->size();
    QTest::mouseClick(v->findChild<QToolButton*>("tbEnlarge"), Qt::LeftButton);
    QCOMPARE(Page(w)->enlarged(), v);
    QTRY_VERIFY(v->width() > before.width() && v->height() > before.height());
    QVERIFY(!w.findChild<QPushButton*>("bbStudy")->isVisible());
    QVERIFY(!w.findChild<QTableWidget*>("twRules")->isVisible());
    QVERIFY(!w.findChild<QChartView*>(std::strcmp(name, "cvError") == 0 ? "cvLCurve" : "cvError")->isVisible());
    QTest::mouseClick(v->findChild<QToolButton*>("tbEnlarge"), Qt::LeftButton);
    QCOMPARE(Page(w)->enlarged(), static_cast<solva::ZoomChartView*>(nullptr));
    QTRY_VERIFY(v->height() < before.height() * 3 / 2 && v->width() < before.width() * 3 / 2);
    QVERIFY(w.findChild<QTableWidget*>("twRules")->isVisible());
    QVERIFY(w.findChild<QPushButton*>("bbStudy")->isVisible());
  }
}

// The Picard plot and the method's curve export as the study's charts do:
// PNG at twice 900 x 600, SVG as vectors; a file that cannot be written is
// a message, and nothing is left behind.
void StudyPageTest::panelChartsExportThemselves() {
  fmMain& w = *window_;
  RunStudy(w);
  for (const char* name : {"cvPicard", "cvMethod"}) {
    auto* v = w.findChild<solva::ZoomChartView*>(name);
    const QString png = dir_.filePath(QString(name) + ".png");
    QCOMPARE(v->ExportTo(png), QString());
    QCOMPARE(QImage(png).size(), solva::ZoomChartView::kExportSize * 2);
    const QString svg = dir_.filePath(QString(name) + ".svg");
    QCOMPARE(v->ExportTo(svg), QString());
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("<text") && !text.contains("<image"));
    const QString bad = dir_.filePath("no/such/folder/" + QString(name) + ".png");
    QVERIFY(!v->ExportTo(bad).isEmpty());
    QVERIFY(!QFileInfo::exists(bad));
  }
}

// The splitters' sizes go into the session and come back with it; a
// session without them (an older one) loads and keeps the page's sizes.
void StudyPageTest::splitterSizesComeBackWithTheSession() {
  fmMain& w = *window_;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  Find<QTabWidget>(w, "pcPage")->setCurrentWidget(Page(w));
  auto* rows = w.findChild<QSplitter*>("spStudy");
  auto* sweep = w.findChild<QSplitter*>("spStudySweep");
  QTRY_VERIFY(rows->isVisible() && rows->sizes().value(0) > 0);
  QList<int> r = rows->sizes(), s = sweep->sizes();
  r[0] += 60;
  r[1] -= 60;
  s[0] += 50;
  s[1] -= 50;
  rows->setSizes(r);
  sweep->setSizes(s);
  r = rows->sizes();
  s = sweep->sizes();
  const QString path = dir_.filePath("layout.solva");
  QVERIFY(w.saveSession(path));
  QJsonObject root = QJsonDocument::fromJson([&] {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }()).object();
  QVERIFY(root["fields"].toObject()["studyLayout"].toObject().contains("spMethods"));

  fmMain other;
  other.setErrorReporter([this](const QString& message) { errors_ << message; });
  other.show();
  QVERIFY(QTest::qWaitForWindowExposed(&other));
  Find<QTabWidget>(other, "pcPage")->setCurrentWidget(other.studyPage());
  QVERIFY(other.loadSession(path));
  QTRY_COMPARE(other.findChild<QSplitter*>("spStudy")->sizes(), r);
  QCOMPARE(other.findChild<QSplitter*>("spStudySweep")->sizes(), s);

  // Without the key: it loads, the sizes stay.
  QJsonObject fields = root["fields"].toObject();
  fields.remove("studyLayout");
  root["fields"] = fields;
  const QString older = dir_.filePath("older.solva");
  {
    QFile f(older);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(root).toJson());
  }
  QVERIFY(other.loadSession(older));
  QCOMPARE(other.findChild<QSplitter*>("spStudy")->sizes(), r);
  // Sizes that do not fit the splitter are refused with the session.
  fields["studyLayout"] = QJsonObject{{"spStudy", QJsonArray{1, 2}}};
  root["fields"] = fields;
  {
    QFile f(older);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QJsonDocument(root).toJson());
  }
  QVERIFY(!other.loadSession(older));
  QVERIFY(errors_.join(' ').contains("studyLayout"));
}

void StudyPageTest::rangeEndIsMarked() {
  fmMain& w = *window_;
  // A range that ends below the ALFA several rules want: they stop at its
  // upper end, and the table says so as the command line does.
  w.findChild<QLineEdit*>("edStudyTo")->setText("1e-10");
  RunStudy(w);
  auto* table = w.findChild<QTableWidget*>("twRules");
  int marked = 0;
  const solva::MethodResult& t1 = w.study()->methods->methods[1];
  QCOMPARE(table->rowCount(), solva::kMethodRuleCount);
  for (int k = 0; k < solva::kMethodRuleCount; ++k) {
    const solva::RuleStatus status = t1.rules[static_cast<std::size_t>(k)].status;
    const QString note = table->item(k, 5)->text();
    if (status == solva::RuleStatus::kUpperEnd) {
      QCOMPARE(note, QString("на верхней границе"));
      ++marked;
    } else if (status == solva::RuleStatus::kLowerEnd) {
      QCOMPARE(note, QString("на нижней границе"));
      ++marked;
    } else {
      QVERIFY(!note.contains("границе"));
    }
  }
  QVERIFY(marked > 0);
  // The table shows every column without a scroll bar at the window's size.
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  Find<QTabWidget>(w, "pcPage")->setCurrentWidget(Page(w));
  QTRY_VERIFY(table->isVisible());
  const int columnsWidth = table->horizontalHeader()->length();
  QVERIFY2(columnsWidth <= table->viewport()->width(),
           qPrintable(QString("%1 > %2").arg(columnsWidth).arg(table->viewport()->width())));
}

void StudyPageTest::studyMatchesTheCore() {
  // The page's point-by-point sweep with stops gives the core's study bit
  // for bit.
  fmMain& w = *window_;
  RunStudy(w);
  QString error;
  solva::StudyOptions options = w.study()->options;
  auto job = solva::MakeStudyJob(w.calcState(), options, error);
  QVERIFY(job != nullptr);
  const solva::StudyResult core = solva::RunStudy(job->run, options);
  const solva::StudyResult& page = w.study()->result;
  QCOMPARE(page.sweep.size(), core.sweep.size());
  for (std::size_t k = 0; k < core.sweep.size(); ++k) {
    QVERIFY(SameBits(page.sweep[k].alpha, core.sweep[k].alpha));
    QVERIFY(SameBits(page.sweep[k].residual, core.sweep[k].residual));
    QVERIFY(SameBits(page.sweep[k].error, core.sweep[k].error));
    QVERIFY(SameBits(page.sweep[k].gcv, core.sweep[k].gcv));
  }
  for (int k = 0; k < solva::kRuleCount; ++k) {
    QVERIFY(SameBits(page.rules[k].point.alpha, core.rules[k].point.alpha));
    QVERIFY(SameBits(page.rules[k].point.error, core.rules[k].point.error));
  }
}

void StudyPageTest::studyJobCountsItsMethods() {
  // The progress bar's work: the sweep's points, the Picard plot and the
  // five methods, each counted once, so that the bar ends full; the stop
  // button's request ends a job as stopped, not as a fault.
  fmMain& w = *window_;
  RunStudy(w);
  QString error;
  const solva::StudyOptions options = w.study()->options;
  auto job = solva::MakeStudyJob(w.calcState(), options, error);
  QVERIFY(job != nullptr);
  QVERIFY(!job->A.empty());
  solva::RunStudyJob(*job);
  QCOMPARE(job->outcome, solva::StudyJob::Outcome::kFinished);
  QCOMPARE(job->points.load(), 41);
  QVERIFY(job->total.load() > 41 + solva::kMethodCount);
  QCOMPARE(job->done.load(), job->total.load());
  QCOMPARE(job->method.load(), solva::kMethodCount - 1);

  auto stopped = solva::MakeStudyJob(w.calcState(), options, error);
  QVERIFY(stopped != nullptr);
  stopped->RequestStop();
  solva::RunStudyJob(*stopped);
  QCOMPARE(stopped->outcome, solva::StudyJob::Outcome::kCancelled);
  QVERIFY(!stopped->view.methods.has_value());
}

void StudyPageTest::copyGivesSelectedRows() {
  fmMain& w = *window_;
  RunStudy(w);
  auto* table = w.findChild<QTableWidget*>("twRules");
  table->clearSelection();
  table->setSelectionMode(QAbstractItemView::MultiSelection);
  table->selectRow(1);
  table->selectRow(3);
  table->findChild<QAction*>("twRulesCopy")->trigger();
  const QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
  QCOMPARE(lines.size(), 3);
  QCOMPARE(lines[0], QString("Правило\tALFA\tНевязка\tНорма\tОшибка, %\tОтметка"));
  const QStringList cells = lines[2].split('\t');
  QCOMPARE(cells.size(), 6);
  QCOMPARE(cells[0], QString::fromUtf8(solva::RuleName(w.study()->result.rules[3].rule)));
  // Full precision: the ALFA reads back to the same extended value.
  QVERIFY(SameBits(std::strtold(cells[1].toUtf8().constData(), nullptr),
                   w.study()->methods->methods[1].rules[3].point.parameter));
}

// Both tables of the page: Ctrl+A then Ctrl+C copies the whole table under
// its header, tab-separated, and the CSV export writes the same cells.
void StudyPageTest::tablesCopyAndExportWhole_data() {
  QTest::addColumn<QString>("table");
  QTest::addColumn<QString>("header");  // the first line's start
  QTest::newRow("rules") << "twRules" << "Правило\tALFA\tНевязка";
  QTest::newRow("methods") << "twMethods" << "\ttikhonov0\ttikhonov1\ttikhonov2\ttsvd\tcgls";
}

void StudyPageTest::tablesCopyAndExportWhole() {
  QFETCH(QString, table);
  QFETCH(QString, header);
  fmMain& w = *window_;
  RunStudy(w);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  Find<QTabWidget>(w, "pcPage")->setCurrentWidget(Page(w));
  auto* t = w.findChild<QTableWidget*>(table);
  QTRY_VERIFY(t->isVisible());
  t->setFocus();
  QTRY_VERIFY(t->hasFocus());
  QApplication::clipboard()->clear();
  QTest::keyClick(t, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(t, Qt::Key_C, Qt::ControlModifier);
  const QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
  QCOMPARE(lines.size(), t->rowCount() + 1);
  QVERIFY2(lines[0].startsWith(header), qPrintable(lines[0]));
  for (const QString& line : lines) QCOMPARE(line.count('\t'), lines[0].count('\t'));
  // The CSV: the same rows, through the page's file chooser.
  const QString path = dir_.filePath(table + ".csv");
  w.setFileChooser([&path](bool, const QString&, const QString&, const QString&) { return path; });
  t->findChild<QAction*>(table + "Csv")->trigger();
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QStringList csv = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  QCOMPARE(csv.size(), lines.size());
  QVERIFY2(csv[0].startsWith(QString(header).replace('\t', ',')), qPrintable(csv[0]));
  // A file that cannot be written is told, and the table stays.
  w.setFileChooser([this](bool, const QString&, const QString&, const QString&) {
    return dir_.filePath("no/such/folder/t.csv");
  });
  t->findChild<QAction*>(table + "Csv")->trigger();
  QCOMPARE(errors_.size(), 1);
  QVERIFY(t->rowCount() > 0);
}

void StudyPageTest::saveThenLoadGivesTheSameWindow() {
  fmMain& w = *window_;
  w.findChild<QCheckBox*>("cbRhsNoise")->setChecked(true);
  w.findChild<QLineEdit*>("edNoiseSeed")->setText("17");
  Find<QLineEdit>(w, "edSrXe")->setText("1.3");
  Find<QCheckBox>(w, "cbDrSmall")->setChecked(false);
  RunStudy(w);
  const QString path = dir_.filePath("one.solva.json");
  QVERIFY(w.saveSession(path));

  fmMain other;
  other.setErrorReporter([this](const QString& message) { errors_ << message; });
  QVERIFY(other.loadSession(path));
  QVERIFY(errors_.isEmpty());
  QCOMPARE(other.sessionFields(), w.sessionFields());
  QCOMPARE(Find<QPlainTextEdit>(other, "mmOtchet")->toPlainText(), Find<QPlainTextEdit>(w, "mmOtchet")->toPlainText());
  QCOMPARE(other.plotShown(), w.plotShown());
  QVERIFY(!Find<QPushButton>(other, "bbBuildGrf")->isHidden());
  const solva::CalcState& a = w.calcState();
  const solva::CalcState& b = other.calcState();
  QVERIFY(SameVector(a.vars.Z0, b.vars.Z0));
  QVERIFY(SameVector(a.vars.Z, b.vars.Z));
  QVERIFY(SameVector(a.vars.U0, b.vars.U0));
  QVERIFY(SameVector(a.vars.U, b.vars.U));
  QVERIFY(SameVector(a.gauss.ZG, b.gauss.ZG));
  QVERIFY(SameBits(a.vars.ALFA, b.vars.ALFA));
  QVERIFY(b.curves.Z == &b.vars.Z && b.curves.ZG == &b.gauss.ZG);
  QVERIFY(other.study() != nullptr);
  const solva::StudyView& s = *w.study();
  const solva::StudyView& t = *other.study();
  QCOMPARE(t.result.sweep.size(), s.result.sweep.size());
  for (std::size_t k = 0; k < s.result.sweep.size(); ++k)
    QVERIFY(SameBits(s.result.sweep[k].curvature, t.result.sweep[k].curvature));
  for (int k = 0; k < solva::kRuleCount; ++k) {
    QCOMPARE(t.result.rules[k].rule, s.result.rules[k].rule);
    QVERIFY(SameBits(s.result.rules[k].point.alpha, t.result.rules[k].point.alpha));
    for (std::size_t i = 0; i < s.ruleZ[k].size(); ++i) QVERIFY(SameBits(s.ruleZ[k][i], t.ruleZ[k][i]));
  }
  QCOMPARE(other.findChild<QTableWidget*>("twRules")->rowCount(), solva::kMethodRuleCount);
  // The methods table and the Picard plot come back as they were.
  QVERIFY(s.methods && t.methods);
  QCOMPARE(t.methods->picard.size(), s.methods->picard.size());
  for (std::size_t i = 0; i < s.methods->picard.size(); ++i)
    QVERIFY(SameBits(s.methods->picard[i].coefficient, t.methods->picard[i].coefficient));
  auto* ma = w.findChild<QTableWidget*>("twMethods");
  auto* mb = other.findChild<QTableWidget*>("twMethods");
  QCOMPARE(mb->columnCount(), solva::kMethodCount);
  for (int r = 0; r < solva::kMethodRuleCount; ++r)
    for (int c = 0; c < solva::kMethodCount; ++c) QCOMPARE(mb->item(r, c)->text(), ma->item(r, c)->text());
  for (int m = 0; m < solva::kMethodCount; ++m) {
    QCOMPARE(t.methods->methods[m].curve.size(), s.methods->methods[m].curve.size());
    // Each rule's solution too, so that the charts of a method draw it.
    for (int k = 0; k < solva::kMethodRuleCount; ++k) {
      const std::vector<long double>& za = s.methods->methods[m].rules[k].z;
      const std::vector<long double>& zb = t.methods->methods[m].rules[k].z;
      QCOMPARE(zb.size(), za.size());
      for (std::size_t i = 0; i < za.size(); ++i) QVERIFY(SameBits(za[i], zb[i]));
    }
  }
  // The loaded plot draws the same picture.
  other.resize(w.size());
  w.drawPlot();
  other.drawPlot();
  QVERIFY(errors_.isEmpty());
  QCOMPARE(Find<solva::PaintBox>(other, "pbDrawArea")->image(), Find<solva::PaintBox>(w, "pbDrawArea")->image());
  // The file is remembered first among the recent files.
  QVERIFY(Find<QMenu>(other, "Recent1")->actions().first()->text().endsWith(QFileInfo(path).absoluteFilePath()));
}

void StudyPageTest::foreignFileIsRefused_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::newRow("not JSON") << QByteArray("hello");
  QTest::newRow("foreign") << QByteArray(R"({"format": "other", "version": 1, "fields": {}})");
  QTest::newRow("version") << QByteArray(R"({"format": "solva-session", "version": 2, "fields": {}})");
  QTest::newRow("unknown field")
      << QByteArray(R"({"format": "solva-session", "version": 1, "fields": {"meLimUp": "5", "xx": "1"}})");
  QTest::newRow("bad real")
      << QByteArray(R"({"format": "solva-session", "version": 1, "fields": {"meLimUp": "5"},
                       "results": {"report": [], "a": "zero"}})");
  QTest::newRow("short vector")
      << QByteArray(R"({"format": "solva-session", "version": 1, "fields": {"meLimUp": "5"},
                       "results": {"report": [], "a": "0", "b": "1", "c": "0", "d": "1", "DL": "0",
                       "H": "0", "ALFA": "1", "HS": "0.5", "N": 3, "M": 3, "NZ0": 1, "IERR": 0,
                       "Z": ["1", "2"]}})");
}

void StudyPageTest::foreignFileIsRefused() {
  QFETCH(QByteArray, content);
  fmMain& w = *window_;
  const QString path = dir_.filePath("bad.json");
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
  file.close();
  Find<QLineEdit>(w, "meLimUp")->setText("0.25");
  Find<QPlainTextEdit>(w, "mmOtchet")->setPlainText("kept");
  const QJsonObject before = w.sessionFields();
  QVERIFY(!w.loadSession(path));
  QCOMPARE(errors_.size(), 1);
  QVERIFY(errors_[0].contains(path));
  QCOMPARE(w.sessionFields(), before);
  QCOMPARE(Find<QPlainTextEdit>(w, "mmOtchet")->toPlainText(), QString("kept"));
}

void StudyPageTest::exportsHaveTheRequestedSize() {
  fmMain& w = *window_;
  RunStudy(w);
  using K = fmMain::ExportKind;
  const QSize png(fmMain::kChartWidth * 2, fmMain::kChartHeight * 2);
  for (K kind : {K::kLCurvePng, K::kAlfaPng, K::kErrorPng, K::kSolutionsPng}) {
    const QString path = dir_.filePath("chart.png");
    QCOMPARE(w.exportTo(kind, path), QString());
    const QImage image(path);
    QCOMPARE(image.size(), png);
    // Not blank: the chart's curves and text are drawn.
    QVERIFY(image.pixel(0, 0) != image.pixel(png.width() / 2, png.height() / 2) ||
            image.copy(0, 0, png.width(), png.height()) != QImage(png, image.format()));
  }
  for (K kind : {K::kLCurveSvg, K::kAlfaSvg, K::kErrorSvg, K::kSolutionsSvg, K::kPlotSvg}) {
    const QString path = dir_.filePath("chart.svg");
    QCOMPARE(w.exportTo(kind, path), QString());
    QFile svg(path);
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QByteArray text = svg.readAll();
    QVERIFY(text.size() > 1000);
    if (kind != K::kPlotSvg) QVERIFY(text.contains("viewBox=\"0 0 900 600\""));
    // Vector drawing: paths or lines, text as text, no embedded picture.
    QVERIFY(!text.contains("<image"));
    QVERIFY(text.count("<path") + text.count("<polyline") > 20);
    QVERIFY(text.contains("<text"));
  }
  // The sheet of every chart: two columns of charts of the export's size.
  const QString sheet = dir_.filePath("study.png");
  QCOMPARE(w.exportTo(K::kSheetPng, sheet), QString());
  QCOMPARE(QImage(sheet).size(), QSize(png.width() * 2, png.height() * 2));
  const QString plot = dir_.filePath("plot.png");
  QCOMPARE(w.exportTo(K::kPlotPng, plot), QString());
  QCOMPARE(QImage(plot).size(), Find<solva::PaintBox>(w, "pbDrawArea")->image().size());
  const QString csv = dir_.filePath("sweep.csv");
  QCOMPARE(w.exportTo(K::kSweepCsv, csv), QString());
  QFile csvFile(csv);
  QVERIFY(csvFile.open(QIODevice::ReadOnly));
  QCOMPARE(csvFile.readAll().count('\n'), 42);
  const QString report = dir_.filePath("report.txt");
  QCOMPARE(w.exportTo(K::kReport, report), QString());
  QFile reportFile(report);
  QVERIFY(reportFile.open(QIODevice::ReadOnly));
  // The report, then the rules table as the command line prints it.
  QString expected = Find<QPlainTextEdit>(w, "mmOtchet")->toPlainText() + "\n \n";
  for (const std::string& line : solva::RuleTable(w.study()->result.rules, w.study()->options.range,
                                                  w.study()->options.tolerance))
    expected += QString::fromStdString(line) + "\n";
  QCOMPARE(QString::fromUtf8(reportFile.readAll()), expected);
  // An export into a folder that does not exist is refused with a message.
  QVERIFY(!w.exportTo(K::kAlfaPng, dir_.filePath("none/x.png")).isEmpty());
}

void StudyPageTest::resetRestoresDefaults() {
  fmMain& w = *window_;
  const QJsonObject defaults = w.sessionFields();
  Find<QLineEdit>(w, "meEpsRig")->setText("0.5");
  Find<QComboBox>(w, "cbEquatS")->setCurrentIndex(2);
  Find<QLineEdit>(w, "edSgYs")->setText("9");
  Find<QCheckBox>(w, "cbDrAxis")->setChecked(false);
  w.findChild<QLineEdit*>("edStudyTo")->setText("7");
  w.findChild<QCheckBox*>("cbRhsNoise")->setChecked(true);
  QVERIFY(w.sessionFields() != defaults);
  w.findChild<QAction*>("ResetParams1")->trigger();
  QCOMPARE(w.sessionFields(), defaults);
}

// What a reader sees of the results: the report, the series of every chart,
// the table's texts and the status line.
QStringList StudyPageTest::ShownResults(fmMain& w) {
  QStringList shown{Find<QPlainTextEdit>(w, "mmOtchet")->toPlainText()};
  for (QChartView* view : w.findChildren<QChartView*>()) {
    for (QAbstractSeries* s : view->chart()->series()) {
      auto* xy = qobject_cast<QXYSeries*>(s);
      shown << view->objectName() + "/" + s->name() + "/" + QString::number(xy ? xy->count() : -1);
    }
  }
  auto* table = w.findChild<QTableWidget*>("twRules");
  for (int r = 0; r < table->rowCount(); ++r)
    for (int c = 0; c < table->columnCount(); ++c) shown << table->item(r, c)->text();
  shown << w.findChild<QLabel*>("lbStatus")->text();
  return shown;
}

void StudyPageTest::refusalKeepsEveryResult_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("caption");  // the message's start
  QTest::newRow("seed") << "edNoiseSeed" << "1x" << "Шум в правой части, seed: «1x»";
  QTest::newRow("n") << "meScoInt" << "1,5" << "Число точек дискретизации интеграла n=1";
  QTest::newRow("from") << "edStudyFrom" << "abc" << "Перебор ALFA «от»";
  QTest::newRow("points") << "edStudyPoints" << "1" << "Перебор ALFA «точек»: нужно не меньше 2";
}

void StudyPageTest::refusalKeepsEveryResult() {
  QFETCH(QString, field);
  QFETCH(QString, text);
  QFETCH(QString, caption);
  fmMain& w = *window_;
  RunStudy(w);
  const QStringList before = ShownResults(w);
  QVERIFY(before.size() > 20);
  w.findChild<QCheckBox*>("cbRhsNoise")->setChecked(true);
  auto* edit = w.findChild<QLineEdit*>(field);
  edit->setText(text);
  QTest::mouseClick(w.findChild<QPushButton*>("bbStudy"), Qt::LeftButton);
  w.waitForStudy();
  QCOMPARE(errors_.size(), 1);
  QVERIFY2(errors_[0].startsWith(caption), qPrintable(errors_[0]));
  QVERIFY(!errors_[0].contains("--"));
  QCOMPARE(ShownResults(w), before);
  QVERIFY(w.study() != nullptr);
  // The field is marked and its page shown; the next edit takes the mark off.
  QVERIFY(edit->property("refused").toBool());
  QVERIFY(Find<QTabWidget>(w, "pcPage")->currentWidget()->isAncestorOf(edit));
  edit->setText(text + "0");
  QVERIFY(!edit->property("refused").toBool());
}

void StudyPageTest::resetWithResultsAsks() {
  fmMain& w = *window_;
  RunStudy(w);
  const QStringList results = ShownResults(w);
  const QJsonObject fields = w.sessionFields();
  // The user declines: fields and results stay.
  answer_ = fmMain::Answer::kNo;
  w.findChild<QAction*>("ResetParams1")->trigger();
  QCOMPARE(questions_.size(), 1);
  QCOMPARE(w.sessionFields(), fields);
  QCOMPARE(ShownResults(w), results);
  QVERIFY(!Find<QPushButton>(w, "bbBuildGrf")->isHidden());
  // The user agrees (and lets the unsaved study go): the defaults, and no
  // result that belongs to other parameters.
  answer_ = fmMain::Answer::kYes;
  window_->setAsker([this](const QString& text, bool offerSave) {
    questions_ << text;
    return offerSave ? fmMain::Answer::kDiscard : fmMain::Answer::kYes;
  });
  w.findChild<QAction*>("ResetParams1")->trigger();
  QCOMPARE(questions_.size(), 2);
  QVERIFY(w.sessionFields() != fields);
  QVERIFY(w.study() == nullptr);
  QVERIFY(Find<QPlainTextEdit>(w, "mmOtchet")->toPlainText().isEmpty());
  QCOMPARE(w.findChild<QTableWidget*>("twRules")->rowCount(), 0);
  QVERIFY(Find<QPushButton>(w, "bbBuildGrf")->isHidden());
  QVERIFY(!w.hasUnsavedStudy());
  // With the defaults on screen there is nothing to reset and nothing asked.
  w.findChild<QAction*>("ResetParams1")->trigger();
  QCOMPARE(questions_.size(), 2);
}

void StudyPageTest::unsavedStudyAsksBeforeItIsLost() {
  fmMain& w = *window_;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QVERIFY(!w.hasUnsavedStudy());
  QVERIFY(!w.isWindowModified());
  RunStudy(w);
  QVERIFY(w.hasUnsavedStudy());
  QVERIFY(w.isWindowModified());
  QVERIFY(w.windowTitle().contains("[*]"));
  // Cancel keeps the window open and the study on screen.
  answer_ = fmMain::Answer::kCancel;
  QVERIFY(!w.close());
  QVERIFY(w.isVisible());
  QCOMPARE(questions_.size(), 1);
  // Loading over it asks too; Cancel chooses no file at all.
  bool chosen = false;
  w.setFileChooser([&chosen](bool, const QString&, const QString&, const QString&) {
    chosen = true;
    return QString();
  });
  w.findChild<QAction*>("Load1")->trigger();
  QCOMPARE(questions_.size(), 2);
  QVERIFY(!chosen);
  // Save writes the session; the title names its file, the mark is gone,
  // and the window closes without another question.
  const QString path = dir_.filePath("asked.solva.json");
  w.setFileChooser([&path](bool, const QString&, const QString&, const QString&) { return path; });
  answer_ = fmMain::Answer::kSave;
  QVERIFY(w.close());
  QVERIFY(QFileInfo::exists(path));
  QVERIFY(!w.isWindowModified());
  QVERIFY(w.windowTitle().startsWith("SOLVA — asked.solva.json"));
  QCOMPARE(questions_.size(), 3);
}

void StudyPageTest::everyChangeAfterSaveIsMarked_data() {
  QTest::addColumn<QString>("field");  // a line edit, check box or list
  QTest::addColumn<QString>("value");  // its new text, "toggle", or the list's index
  QTest::newRow("parameter") << "meScoInt" << "40";
  QTest::newRow("problem") << "cbProblem" << "1";
  QTest::newRow("noise") << "cbRhsNoise" << "toggle";
  QTest::newRow("study") << "edStudyTo" << "0.5";
  QTest::newRow("drawing") << "edSgYs" << "4";
}

void StudyPageTest::everyChangeAfterSaveIsMarked() {
  QFETCH(QString, field);
  QFETCH(QString, value);
  fmMain& w = *window_;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  const QString path = dir_.filePath("changed.solva.json");
  QVERIFY(w.saveSession(path));
  QVERIFY(!w.isWindowModified());
  QVERIFY(w.close());
  QVERIFY(questions_.isEmpty());
  w.show();

  QWidget* widget = w.findChild<QWidget*>(field);
  QVERIFY(widget != nullptr);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    edit->setText(value);
  } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
    box->toggle();
  } else {
    qobject_cast<QComboBox*>(widget)->setCurrentIndex(value.toInt());
  }
  QVERIFY(w.hasUnsavedStudy());
  QVERIFY(w.isWindowModified());
  QVERIFY(w.windowTitle().startsWith("SOLVA — changed.solva.json[*]"));
  const QJsonObject changed = w.sessionFields();
  // Quit asks once; Cancel keeps the window and the change.
  answer_ = fmMain::Answer::kCancel;
  QVERIFY(!w.close());
  QCOMPARE(questions_.size(), 1);
  QVERIFY(w.isVisible());
  // Save writes the change into the session, and then the window closes.
  answer_ = fmMain::Answer::kSave;
  QVERIFY(w.close());
  QCOMPARE(questions_.size(), 2);
  QVERIFY(!w.isWindowModified());
  QVERIFY(w.loadSession(path));
  QCOMPARE(w.sessionFields(), changed);
  QVERIFY(!w.isWindowModified());
}

void StudyPageTest::resetAsksOnceAndForgetsTheSession() {
  fmMain& w = *window_;
  RunStudy(w);
  const QString path = dir_.filePath("reset.solva.json");
  QVERIFY(w.saveSession(path));
  QVERIFY(w.windowTitle().contains("reset.solva.json"));
  Find<QLineEdit>(w, "meScoItr")->setText("500");
  QVERIFY(w.isWindowModified());
  // An unsaved change and results on screen: one question, and Discard
  // resets, takes the results off and forgets the session's name.
  answer_ = fmMain::Answer::kDiscard;
  w.findChild<QAction*>("ResetParams1")->trigger();
  QCOMPARE(questions_.size(), 1);
  QVERIFY(w.study() == nullptr);
  QCOMPARE(Find<QLineEdit>(w, "meScoItr")->text(), QString("1000"));
  QCOMPARE(w.windowTitle(), QString("SOLVA[*]"));
  QVERIFY(!w.isWindowModified());
  QVERIFY(w.close());
  QCOMPARE(questions_.size(), 1);
}

QStringList StudyPageTest::StudyChartSeries(fmMain& w) {
  QStringList shown;
  for (int i = 0; i < solva::StudyPage::kChartCount; ++i) {
    auto* view = w.findChild<QChartView*>(solva::StudyPage::ChartViewName(i));
    shown << view->chart()->title();
    for (QAbstractSeries* s : view->chart()->series()) {
      QString line = s->name();
      if (auto* xy = qobject_cast<QXYSeries*>(s))
        for (const QPointF& p : xy->points()) line += QString(" %1,%2").arg(p.x(), 0, 'g', 17).arg(p.y(), 0, 'g', 17);
      shown << line;
    }
  }
  return shown;
}

void StudyPageTest::chartsFollowTheChosenMethod() {
  fmMain& w = *window_;
  RunStudy(w);
  QVERIFY(w.study()->methods.has_value());
  const QStringList plain = StudyChartSeries(w);
  auto* choice = w.findChild<QComboBox*>("cbStudyMethod");
  auto* lcurve = w.findChild<QChartView*>("cvLCurve");
  auto* alfa = w.findChild<QChartView*>("cvAlfa");
  auto* error = w.findChild<QChartView*>("cvError");
  auto* solutions = w.findChild<QChartView*>("cvSolutions");
  auto* table = w.findChild<QTableWidget*>("twMethods");
  const int N = w.calcState().vars.N;
  const std::vector<solva::MethodResult>& methods = w.study()->methods->methods;

  // Each other method: its curve on every chart, its parameter on the x axes
  // (ALFA on decades for Tikhonov, a linear count for tsvd and cgls), its
  // defined rules' markers and lines, its best rule's solution.
  for (const solva::MethodResult& m : methods) {
    if (m.method == solva::Method::kTikhonov1) continue;
    const QString key = QString::fromUtf8(solva::MethodKey(m.method));
    choice->setCurrentIndex(static_cast<int>(m.method));
    QXYSeries* curve = Series(lcurve, solva::MethodCurveName(m.method));
    QVERIFY2(curve != nullptr, qPrintable(key));
    QCOMPARE(static_cast<std::size_t>(curve->count()), m.curve.size());
    QCOMPARE(curve->at(0).x(), static_cast<double>(m.curve[0].residual));
    const QString hover = solva::HoverText(*curve, curve->at(0));
    QVERIFY2(hover.startsWith(solva::ParameterTitle(m.method) + " = ") && hover.contains("\nNCP = "),
             qPrintable(hover));
    QVERIFY(Series(lcurve, solva::kLCurveName) == nullptr);
    const bool discrete = m.method == solva::Method::kTsvd || m.method == solva::Method::kCgls;
    for (QChartView* view : {alfa, error}) {
      QAbstractAxis* x = view->chart()->axes(Qt::Horizontal).first();
      QCOMPARE(x->titleText(), QString(discrete ? (m.method == solva::Method::kTsvd ? "k" : "итерации") : "ALFA"));
      QCOMPARE(x->type(), discrete ? QAbstractAxis::AxisTypeValue : QAbstractAxis::AxisTypeLogValue);
    }
    QCOMPARE(static_cast<std::size_t>(Series(alfa, solva::kResidualName)->count()), m.curve.size());
    QCOMPARE(Series(alfa, solva::kResidualName)->at(0).x(), static_cast<double>(m.curve[0].parameter));
    QVERIFY(Series(alfa, solva::kRhoName) == nullptr);
    QCOMPARE(static_cast<std::size_t>(Series(error, solva::kErrorName)->count()), m.curve.size());
    for (const solva::MethodRuleResult& r : m.rules) {
      const QString name = QString::fromUtf8(solva::MethodRuleName(r.rule));
      QScatterSeries* point = RulePoint(lcurve, name);
      QCOMPARE(point != nullptr, r.defined);
      QXYSeries* line = Series(error, solva::ParameterTitle(m.method) + ": " + name);
      QCOMPARE(line != nullptr, r.defined);
      if (!r.defined) continue;
      QCOMPARE(point->at(0).y(), static_cast<double>(r.point.norm));
      QCOMPARE(point->pen().color(), solva::MethodRuleColor(r.rule));
      QCOMPARE(line->at(0).x(), static_cast<double>(r.point.parameter));
    }
    const solva::MethodRuleResult& best =
        m.rules[static_cast<std::size_t>(solva::BestMethodRule(m.rules))];
    const QString caption =
        QString::fromUtf8(solva::MethodRuleName(best.rule)) + " (" + key + "), " + solva::ParameterTitle(m.method);
    QXYSeries* ruleCurve = nullptr;
    for (QAbstractSeries* s : solutions->chart()->series())
      if (s->name().startsWith(caption)) ruleCurve = qobject_cast<QXYSeries*>(s);
    QVERIFY2(ruleCurve != nullptr && ruleCurve->count() == N, qPrintable(caption));
    for (int i = 0; i < N; ++i) QCOMPARE(ruleCurve->at(i).y(), static_cast<double>(best.z[static_cast<std::size_t>(i)]));
  }

  // The rules table shows the chosen method's rules, never greyed: tsvd's
  // defined ones.
  choice->setCurrentIndex(static_cast<int>(solva::Method::kTsvd));
  {
    auto* rules = w.findChild<QTableWidget*>("twRules");
    QVERIFY(rules->isEnabled());
    const solva::MethodResult& tsvd = methods[3];
    int defined = 0;
    for (const solva::MethodRuleResult& q : tsvd.rules) defined += q.defined ? 1 : 0;
    QCOMPARE(rules->rowCount(), defined);
    QCOMPARE(rules->horizontalHeaderItem(1)->text(), QString("k"));
    QCOMPARE(rules->item(0, 0)->data(Qt::UserRole).toString(), QString("Невязка"));
  }

  // NCP has a colour and a filled marker of its own.
  choice->setCurrentIndex(static_cast<int>(solva::Method::kTsvd));
  QScatterSeries* ncp = RulePoint(lcurve, "NCP");
  QVERIFY(ncp != nullptr);
  QCOMPARE(ncp->brush().color(), solva::MethodRuleColor(solva::MethodRule::kNcp));
  for (int k = 0; k < solva::kRuleCount; ++k) QVERIFY(solva::RuleColor(k) != ncp->pen().color());

  // A click on a cell chooses its method and rule: NCP of cgls.
  int cgls = 0;
  while (methods[static_cast<std::size_t>(cgls)].method != solva::Method::kCgls) ++cgls;
  const int ncpRow = static_cast<int>(solva::MethodRule::kNcp);
  const QRect cell = table->visualItemRect(table->item(ncpRow, cgls));
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
  QCOMPARE(choice->currentIndex(), static_cast<int>(solva::Method::kCgls));
  QVERIFY(Series(lcurve, solva::MethodCurveName(solva::Method::kCgls)) != nullptr);
  const solva::MethodRuleResult& cglsNcp = methods[static_cast<std::size_t>(cgls)].rules[static_cast<std::size_t>(ncpRow)];
  QVERIFY(Series(solutions, QStringLiteral("NCP (cgls), итерации %1").arg(static_cast<double>(cglsNcp.point.parameter))));

  // The exports draw what the page shows, legends whole.
  std::vector<QChart*> sheet = Page(w)->BuildCharts();
  QCOMPARE(sheet.front()->series().first()->name(), solva::MethodCurveName(solva::Method::kCgls));
  const QImage image = solva::RenderChart(*sheet.front(), QSize(fmMain::kChartWidth, fmMain::kChartHeight), 1.0);
  QVERIFY(!image.isNull());
  // (Its rules stand in the key under the plot, the legend off.)
  QVERIFY(!sheet.front()->legend()->isVisible());
  qDeleteAll(sheet);

  // tikhonov1 gives back the study's own charts, its marked cell the rule
  // the rules table shows.
  choice->setCurrentIndex(static_cast<int>(solva::Method::kTikhonov1));
  QCOMPARE(StudyChartSeries(w), plain);
  auto* rules = w.findChild<QTableWidget*>("twRules");
  QVERIFY(rules->isEnabled());
  const int t1 = static_cast<int>(solva::Method::kTikhonov1);
  QCOMPARE(table->currentColumn(), t1);
  QCOMPARE(table->verticalHeaderItem(table->currentRow())->text(),
           rules->item(rules->currentRow(), 0)->data(Qt::UserRole).toString());
  // A click on a tikhonov1 cell selects that rule's row in the table.
  const int lcurveRow = static_cast<int>(solva::MethodRule::kLCurve);
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                    table->visualItemRect(table->item(lcurveRow, t1)).center());
  QCOMPARE(rules->item(rules->currentRow(), 0)->data(Qt::UserRole).toString(), QString("L-кривая"));
  QCOMPARE(Page(w)->SelectedRule(), static_cast<int>(solva::MethodRule::kLCurve));
  QVERIFY(Series(lcurve, solva::kLCurveName) != nullptr);
}

// A session written before the later rules: each method holds seven rules
// by position (the six of the study and NCP, then the optimal one) without
// keys, and its points lack the later values. It loads: the seven rules
// where they belong, the later ones not defined.
void StudyPageTest::sessionOfSevenRulesStillLoads() {
  fmMain& w = *window_;
  RunStudy(w);
  const QString path = dir_.filePath("seven.solva.json");
  QVERIFY(w.saveSession(path));
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
  file.close();
  const char* later[] = {"monotoneError", "rausGfrerer", "hankeRaus", "robustGcv", "rho"};
  auto strip = [&](QJsonObject point) {
    for (const char* key : later) point.remove(key);
    point.remove("rule");
    return point;
  };
  QJsonObject results = root["results"].toObject();
  QJsonObject study = results["study"].toObject();
  QJsonArray methods = study["methods"].toArray();
  for (int m = 0; m < methods.size(); ++m) {
    QJsonObject method = methods[m].toObject();
    const QJsonArray rules = method["rules"].toArray();
    QCOMPARE(rules.size(), solva::kMethodRuleCount);
    QJsonArray seven;
    for (int k = 0; k <= static_cast<int>(solva::MethodRule::kNcp); ++k) seven.append(strip(rules[k].toObject()));
    seven.append(strip(rules[static_cast<int>(solva::MethodRule::kOptimal)].toObject()));
    QJsonArray curve;
    for (const QJsonValue& p : method["curve"].toArray()) curve.append(strip(p.toObject()));
    method["rules"] = seven;
    method["curve"] = curve;
    methods[m] = method;
  }
  study["methods"] = methods;
  results["study"] = study;
  root["results"] = results;
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(QJsonDocument(root).toJson());
  file.close();

  fmMain other;
  other.setErrorReporter([this](const QString& message) { errors_ << message; });
  QVERIFY(other.loadSession(path));
  QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
  const solva::MethodsResult& a = *w.study()->methods;
  const solva::MethodsResult& b = *other.study()->methods;
  for (std::size_t m = 0; m < a.methods.size(); ++m) {
    QCOMPARE(b.methods[m].rules.size(), static_cast<std::size_t>(solva::kMethodRuleCount));
    for (int k = 0; k < solva::kMethodRuleCount; ++k) {
      const solva::MethodRule rule = static_cast<solva::MethodRule>(k);
      const solva::MethodRuleResult& q = b.methods[m].rules[static_cast<std::size_t>(k)];
      QCOMPARE(q.rule, rule);
      const bool earlier = k <= static_cast<int>(solva::MethodRule::kNcp) || rule == solva::MethodRule::kOptimal;
      if (!earlier) {
        QVERIFY(!q.defined);
        continue;
      }
      QCOMPARE(q.defined, a.methods[m].rules[static_cast<std::size_t>(k)].defined);
      QVERIFY(SameBits(q.point.parameter, a.methods[m].rules[static_cast<std::size_t>(k)].point.parameter));
    }
  }
}

void StudyPageTest::runMenuStudyRunsTheStudy() {
  // Run > Study (Ctrl+F9) does what the page's button does: the calculation
  // first when there is none, then the study, on the study page.
  fmMain& w = *window_;
  QAction* study = w.findChild<QAction*>("Study1");
  QVERIFY(study != nullptr);
  QCOMPARE(study->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F9));
  QVERIFY(study->isEnabled());
  w.findChild<QLineEdit*>("edStudyPoints")->setText("21");
  study->trigger();
  w.waitForStudy();
  QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
  QVERIFY(w.study() != nullptr);
  QCOMPARE(static_cast<int>(w.study()->result.sweep.size()), 21);
  QCOMPARE(Find<QTabWidget>(w, "pcPage")->currentWidget(), static_cast<QWidget*>(Page(w)));
  QVERIFY(study->isEnabled());
}

void StudyPageTest::windowFitsASmallScreen() {
  // The window can be made 1024 x 700 and every page's buttons stay within
  // it (a page larger than that scrolls).
  fmMain& w = *window_;
  const QSize least = w.minimumSizeHint().expandedTo(w.minimumSize());
  QVERIFY2(least.width() <= 1024 && least.height() <= 700,
           qPrintable(QStringLiteral("%1 x %2").arg(least.width()).arg(least.height())));
  w.resize(1024, 700);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QCOMPARE(w.size(), QSize(1024, 700));
  const QRect inside = w.rect();
  for (int page = 0; page < Find<QTabWidget>(w, "pcPage")->count(); ++page) {
    Find<QTabWidget>(w, "pcPage")->setCurrentIndex(page);
    QCoreApplication::processEvents();
    for (QAbstractButton* button : w.findChildren<QAbstractButton*>()) {
      if (!button->isVisible() || button->window() != &w) continue;
      if (qobject_cast<QScrollArea*>(button->parentWidget()) != nullptr) continue;
      QWidget* scroller = button;
      while (scroller != nullptr && qobject_cast<QAbstractScrollArea*>(scroller) == nullptr)
        scroller = scroller->parentWidget();
      if (scroller != nullptr) continue;  // reachable by scrolling
      const QRect at(button->mapTo(&w, QPoint(0, 0)), button->size());
      QVERIFY2(inside.contains(at),
               qPrintable(QStringLiteral("page %1: %2 '%3' at %4,%5 %6x%7")
                              .arg(page).arg(button->objectName(), button->text())
                              .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())));
    }
  }
}

QTEST_MAIN(StudyPageTest)
#include "studypage_test.moc"
