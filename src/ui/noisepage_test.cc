// SOLVA - regularized solution of Fredholm integral equations of the first kind.
// The page "Статистика шума" of the main window, offscreen: a run, its stop,
// refusals, the table, sessions and exports.
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <memory>

#include "run/noise_study.h"
#include "run/request.h"
#include "study/methods.h"
#include "ui/find_control.h"
#include "ui/fmmain.h"
#include "ui/noisepage.h"

using solva::Find;
using solva::fmMain;
using solva::NoisePage;

namespace {

bool SameBits(long double x, long double y) { return std::memcmp(&x, &y, 10) == 0; }

// Time allowed for a small run to end; the tests wait for its signal, so a
// run that ends sooner ends the wait sooner.
constexpr int kRunTimeoutMs = 120000;

}  // namespace

class NoisePageTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void runFillsTableChartsAndRates();
  void copyGivesHeaderAndRows();
  void stopKeepsThePreviousStudy();
  void refusalIsShownOnThePage_data();
  void refusalIsShownOnThePage();
  void sessionKeepsTheInputs();
  void exportWritesChartsAndRows();
  void fitsTheSmallestWindow();

 private:
  NoisePage* Page() { return window_->noisePage(); }
  // The window's problem at n = m = 16, levels 1e-6 and 1e-4, `draws` draws,
  // tikhonov1 and tsvd (the page's default methods).
  void SetSmallStudy(int draws);
  // Clicks "Запустить" and waits for the run's end.
  void RunAndWait();

  QTemporaryDir dir_;
  std::unique_ptr<fmMain> window_;
  QStringList errors_;
};

void NoisePageTest::initTestCase() {
  QStandardPaths::setTestModeEnabled(true);
  QVERIFY(dir_.isValid());
  QVERIFY(QDir::setCurrent(dir_.path()));
}

void NoisePageTest::init() {
  errors_.clear();
  window_ = std::make_unique<fmMain>();
  window_->setErrorReporter([this](const QString& message) { errors_ << message; });
  window_->setAsker([](const QString&, bool) { return fmMain::Answer::kDiscard; });
}

void NoisePageTest::cleanup() { window_.reset(); }

void NoisePageTest::SetSmallStudy(int draws) {
  Find<QLineEdit>(*window_, "meScoInt")->setText("16");
  Find<QLineEdit>(*window_, "meScoRig")->setText("16");
  Page()->findChild<QLineEdit*>("edNoiseLevels")->setText("1e-6, 1e-4");
  Page()->findChild<QSpinBox*>("sbNoiseDraws")->setValue(draws);
}

void NoisePageTest::RunAndWait() {
  QSignalSpy ended(Page(), &NoisePage::runEnded);
  QTest::mouseClick(Page()->findChild<QPushButton*>("bbNoiseRun"), Qt::LeftButton);
  QVERIFY(ended.count() == 1 || ended.wait(kRunTimeoutMs));
}

// The page's study is the core's study of the window's request, to the bit;
// the table holds one row a level, method and rule defined for the method,
// the charts and the rates follow.
void NoisePageTest::runFillsTableChartsAndRates() {
  fmMain& w = *window_;
  QCOMPARE(Find<QTabWidget>(w, "pcPage")->tabText(5), QString("  Статистика шума  "));
  SetSmallStudy(3);
  RunAndWait();
  QVERIFY2(Page()->findChild<QLabel*>("lbNoiseMessage")->text().isEmpty(),
           qPrintable(Page()->findChild<QLabel*>("lbNoiseMessage")->text()));
  const solva::NoiseStudyResult* r = Page()->result();
  QVERIFY(r != nullptr);

  solva::NoiseStudyOptions o;
  QCOMPARE(Page()->ReadOptions(o), QString());
  QVERIFY(w.studyPage()->ReadStudyOptions(o.study).isEmpty());
  const solva::NoiseStudyResult core = solva::RunNoiseStudy(solva::ReadRequest(w.paramTexts()), o);
  QCOMPARE(r->rows.size(), core.rows.size());
  for (std::size_t k = 0; k < core.rows.size(); ++k) {
    QVERIFY(r->rows[k].rule == core.rows[k].rule);
    QVERIFY(SameBits(r->rows[k].error, core.rows[k].error));
  }

  int rules = 0;
  for (const solva::RuleInfo& info : solva::kRuleTable)
    rules += solva::RuleApplies(info.rule, solva::Method::kTikhonov1) +
             solva::RuleApplies(info.rule, solva::Method::kTsvd);
  auto* table = Page()->findChild<QTableWidget*>("twNoiseSummary");
  QCOMPARE(table->rowCount(), 2 * rules);
  QCOMPARE(table->columnCount(), NoisePage::kSummaryColumns);
  QCOMPARE(table->horizontalHeaderItem(8)->text(), QString("Медиана неэфф."));
  QStringList levels;
  for (int row = 0; row < table->rowCount(); ++row) levels << table->item(row, 0)->text();
  QCOMPARE(levels.count("1e-6"), rules);
  QCOMPARE(levels.count("1e-4"), rules);

  // A click on the median error's title sorts by its value.
  table->horizontalHeader()->setSortIndicator(4, Qt::AscendingOrder);
  for (int row = 1; row < table->rowCount(); ++row)
    QVERIFY(table->item(row - 1, 4)->data(Qt::UserRole + 2).toDouble() <=
            table->item(row, 4)->data(Qt::UserRole + 2).toDouble());

  // The charts of the first method, then of the one chosen.
  auto* chooser = Page()->findChild<QComboBox*>("cbNoiseMethod");
  QCOMPARE(chooser->count(), 2);
  auto* error = Page()->findChild<QChartView*>("cvNoiseError");
  QVERIFY(error->chart()->title().contains("tikhonov1"));
  QVERIFY(!error->chart()->series().isEmpty());
  chooser->setCurrentIndex(1);
  QVERIFY(error->chart()->title().contains("tsvd"));
  QVERIFY(Page()->findChild<QChartView*>("cvNoiseInefficiency")->chart()->title().contains("tsvd"));

  const QString rates = Page()->findChild<QPlainTextEdit*>("teNoiseRates")->toPlainText();
  int defined = 0;
  for (const solva::NoiseRate& rate : r->rates) defined += solva::RuleApplies(rate.rule, rate.method);
  QCOMPARE(rates.count('\n') + 1, defined);
  QVERIFY(rates.contains(QString::fromUtf8(solva::MethodRuleName(solva::MethodRule::kOptimal))));
  QVERIFY(errors_.isEmpty());
}

void NoisePageTest::copyGivesHeaderAndRows() {
  SetSmallStudy(2);
  RunAndWait();
  auto* table = Page()->findChild<QTableWidget*>("twNoiseSummary");
  table->setFocus();
  table->selectRow(2);
  QTest::keySequence(table, QKeySequence::Copy);
  const QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
  QVERIFY2(lines.size() == 2, qPrintable(QApplication::clipboard()->text()));
  QCOMPARE(lines[0].split('\t').size(), NoisePage::kSummaryColumns);
  QVERIFY(lines[0].startsWith("Уровень de\tОтн. уровень\tМетод\tПравило"));
  const QStringList cells = lines[1].split('\t');
  QCOMPARE(cells.size(), NoisePage::kSummaryColumns);
  QCOMPARE(cells[2], table->item(2, 2)->text());
  // The reals in full: the median error reads back as the summary's value.
  const long double median = std::strtold(cells[4].toLatin1().constData(), nullptr);
  bool found = false;
  for (const solva::NoiseSummaryRow& s : Page()->result()->summary)
    found = found || SameBits(s.error.median, median);
  QVERIFY(found);
  Page()->findChild<QAction*>("acNoiseCopyAll")->trigger();
  QCOMPARE(QApplication::clipboard()->text().count('\n'), table->rowCount() + 1);
}

// A stop during a run keeps the study shown before, and the page can run
// again.
void NoisePageTest::stopKeepsThePreviousStudy() {
  SetSmallStudy(2);
  RunAndWait();
  const solva::NoiseStudyResult before = *Page()->result();
  auto* table = Page()->findChild<QTableWidget*>("twNoiseSummary");
  const int rows = table->rowCount();

  Page()->findChild<QSpinBox*>("sbNoiseDraws")->setValue(5000);
  QSignalSpy progressed(Page(), &NoisePage::progressed);
  QSignalSpy ended(Page(), &NoisePage::runEnded);
  QTest::mouseClick(Page()->findChild<QPushButton*>("bbNoiseRun"), Qt::LeftButton);
  QVERIFY(Page()->running());
  QVERIFY(!Page()->findChild<QPushButton*>("bbNoiseRun")->isEnabled());
  QVERIFY(progressed.wait(kRunTimeoutMs));
  QVERIFY(Page()->findChild<QLabel*>("lbNoiseProgress")->text().contains(" из 2, выборка "));
  QTest::mouseClick(Page()->findChild<QPushButton*>("bbNoiseStop"), Qt::LeftButton);
  QVERIFY(ended.count() == 1 || ended.wait(kRunTimeoutMs));
  QVERIFY(!Page()->running());
  QVERIFY(Page()->findChild<QPushButton*>("bbNoiseRun")->isEnabled());
  QVERIFY(Page()->findChild<QLabel*>("lbNoiseProgress")->text().startsWith("Остановлено"));
  QCOMPARE(Page()->result()->options.draws, 2);
  QCOMPARE(Page()->result()->rows.size(), before.rows.size());
  for (std::size_t k = 0; k < before.rows.size(); ++k)
    QVERIFY(SameBits(Page()->result()->rows[k].error, before.rows[k].error));
  QCOMPARE(table->rowCount(), rows);
  QVERIFY(errors_.isEmpty());
}

void NoisePageTest::refusalIsShownOnThePage_data() {
  QTest::addColumn<QString>("levels");
  QTest::addColumn<QString>("seed");
  QTest::addColumn<bool>("methods");
  QTest::addColumn<QString>("n");
  QTest::addColumn<QString>("says");
  QTest::newRow("no levels") << " , " << "1" << true << "16" << "список уровней пуст";
  QTest::newRow("not a number") << "1e-6,abc" << "1" << true << "16" << "«abc» — не число";
  QTest::newRow("zero level") << "0,1e-6" << "1" << true << "16" << "больше нуля";
  QTest::newRow("descending") << "1e-4,1e-6" << "1" << true << "16" << "должны возрастать";
  QTest::newRow("bad seed") << "1e-6" << "-3" << true << "16" << "Начальный seed: «-3»";
  QTest::newRow("no method") << "1e-6" << "1" << false << "16" << "хотя бы один метод";
  QTest::newRow("the window's field") << "1e-6" << "1" << true << "1" << "n=1: нужно не меньше 2";
}

// A refusal is a message on the page: no dialog, no run, the study shown
// before stays; the next run that can go clears it.
void NoisePageTest::refusalIsShownOnThePage() {
  QFETCH(QString, levels);
  QFETCH(QString, seed);
  QFETCH(bool, methods);
  QFETCH(QString, n);
  QFETCH(QString, says);
  SetSmallStudy(2);
  RunAndWait();
  const std::size_t rows = Page()->result()->rows.size();
  Page()->findChild<QLineEdit*>("edNoiseLevels")->setText(levels);
  Page()->findChild<QLineEdit*>("edNoiseBaseSeed")->setText(seed);
  auto* list = Page()->findChild<QListWidget*>("lwNoiseMethods");
  if (!methods)
    for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Unchecked);
  Find<QLineEdit>(*window_, "meScoInt")->setText(n);
  Find<QLineEdit>(*window_, "meScoRig")->setText(n);
  QSignalSpy ended(Page(), &NoisePage::runEnded);
  QTest::mouseClick(Page()->findChild<QPushButton*>("bbNoiseRun"), Qt::LeftButton);
  QCOMPARE(ended.count(), 1);
  QVERIFY(!Page()->running());
  const QString message = Page()->findChild<QLabel*>("lbNoiseMessage")->text();
  QVERIFY2(message.contains(says), qPrintable(message));
  QCOMPARE(Page()->result()->rows.size(), rows);
  QVERIFY(errors_.isEmpty());
}

// A session keeps the page's inputs; an older session without them loads
// and leaves the page as it was; a damaged entry refuses the file.
void NoisePageTest::sessionKeepsTheInputs() {
  fmMain& w = *window_;
  Page()->findChild<QLineEdit*>("edNoiseLevels")->setText("1e-7,1e-5");
  Page()->findChild<QSpinBox*>("sbNoiseDraws")->setValue(7);
  Page()->findChild<QLineEdit*>("edNoiseBaseSeed")->setText("42");
  Page()->findChild<QCheckBox*>("cbNoiseOperator")->setChecked(true);
  auto* list = Page()->findChild<QListWidget*>("lwNoiseMethods");
  for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(i == 4 ? Qt::Checked : Qt::Unchecked);
  const QString path = dir_.filePath("noise.solva.json");
  QVERIFY(w.saveSession(path));

  fmMain other;
  other.setErrorReporter([this](const QString& message) { errors_ << message; });
  QVERIFY(other.loadSession(path));
  QVERIFY(errors_.isEmpty());
  QCOMPARE(other.noisePage()->CollectSettings(), Page()->CollectSettings());
  QCOMPARE(other.noisePage()->findChild<QSpinBox*>("sbNoiseDraws")->value(), 7);
  QCOMPARE(other.noisePage()->findChild<QListWidget*>("lwNoiseMethods")->item(4)->checkState(), Qt::Checked);
  QCOMPARE(other.noisePage()->findChild<QListWidget*>("lwNoiseMethods")->item(1)->checkState(), Qt::Unchecked);

  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
  file.close();
  auto write = [&root](const QString& to) {
    QFile out(to);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(root).toJson());
  };
  QJsonObject fields = root["fields"].toObject();
  fields.remove("noiseStudy");
  root["fields"] = fields;
  write(dir_.filePath("older.solva.json"));
  fmMain fresh;
  fresh.setErrorReporter([this](const QString& message) { errors_ << message; });
  const QJsonObject defaults = fresh.noisePage()->CollectSettings();
  QVERIFY(fresh.loadSession(dir_.filePath("older.solva.json")));
  QVERIFY(errors_.isEmpty());
  QCOMPARE(fresh.noisePage()->CollectSettings(), defaults);

  QJsonObject damaged = Page()->CollectSettings();
  damaged["draws"] = 0;
  fields["noiseStudy"] = damaged;
  root["fields"] = fields;
  write(dir_.filePath("damaged.solva.json"));
  QVERIFY(!fresh.loadSession(dir_.filePath("damaged.solva.json")));
  QCOMPARE(errors_.size(), 1);
  QVERIFY2(errors_[0].contains("noiseStudy.draws"), qPrintable(errors_[0]));
  QCOMPARE(fresh.noisePage()->CollectSettings(), defaults);
}

// The charts of the chosen method as one sheet (PNG at pixel ratio 2, SVG),
// the long rows as the core's CSV; nothing to export before a study.
void NoisePageTest::exportWritesChartsAndRows() {
  QVERIFY(!Page()->exportTo(NoisePage::ExportKind::kRowsCsv, dir_.filePath("none.csv")).isEmpty());
  QVERIFY(!QFile::exists(dir_.filePath("none.csv")));
  SetSmallStudy(2);
  RunAndWait();
  const QString png = dir_.filePath("noise.png"), svg = dir_.filePath("noise.svg"),
                csv = dir_.filePath("noise.csv");
  QCOMPARE(Page()->exportTo(NoisePage::ExportKind::kChartsPng, png), QString());
  QCOMPARE(Page()->exportTo(NoisePage::ExportKind::kChartsSvg, svg), QString());
  QCOMPARE(Page()->exportTo(NoisePage::ExportKind::kRowsCsv, csv), QString());
  const QImage image(png);
  QCOMPARE(image.size(), QSize(2 * NoisePage::kChartWidth * 2, NoisePage::kChartHeight * 2));
  QVERIFY(QFileInfo(svg).size() > 1000);
  QFile rows(csv);
  QVERIFY(rows.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(rows.readAll());
  QVERIFY(text.contains("\nlevel,de,relative,draw,seed,method,rule,"));
  int lines = 0;
  for (const QString& line : text.split('\n', Qt::SkipEmptyParts))
    if (!line.startsWith('#')) ++lines;
  QCOMPARE(lines, static_cast<int>(Page()->result()->rows.size()) + 1);
}

// The page fits a window of 1024 x 700: it asks for little room itself (its
// content scrolls, every chart and the table keeping their least size, the
// charts one above the other when the page is narrow).
void NoisePageTest::fitsTheSmallestWindow() {
  fmMain& w = *window_;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  const int panel = Find<QWidget>(w, "pnPanel")->width();
  QVERIFY(panel > 0);
  // The window with this page's tab can still be made 1024 x 700.
  QVERIFY(w.minimumSizeHint().width() <= 1024 && w.minimumSizeHint().height() <= 700);
  QVERIFY(Page()->minimumSizeHint().width() <= 200 && Page()->minimumSizeHint().height() <= 200);
  NoisePage page;
  page.resize(1024 - panel, 700 - 80);
  page.show();
  QVERIFY(QTest::qWaitForWindowExposed(&page));
  for (const char* name : {"cvNoiseError", "cvNoiseInefficiency", "twNoiseSummary", "teNoiseRates"}) {
    auto* part = page.findChild<QWidget*>(name);
    QTRY_VERIFY(part->isVisible());
    QVERIFY2(part->width() >= part->minimumWidth() && part->height() >= part->minimumHeight(), name);
  }
  auto* scroll = page.findChild<QScrollArea*>("saNoise");
  QVERIFY(scroll->widget()->height() >= scroll->widget()->minimumSizeHint().height());
  // Narrow: the charts one above the other, each wide enough for its
  // labels; wide: side by side.
  auto* error = page.findChild<QWidget*>("cvNoiseError");
  auto* inefficiency = page.findChild<QWidget*>("cvNoiseInefficiency");
  QTRY_VERIFY2(inefficiency->y() >= error->y() + error->height(), qPrintable(QString("%1 %2 / %3 %4 page %5").arg(error->y()).arg(error->height()).arg(inefficiency->x()).arg(inefficiency->y()).arg(page.width())));
  QVERIFY(error->width() >= 480);
  page.resize(1300, 800);
  QTRY_VERIFY(inefficiency->x() >= error->x() + error->width());
  QVERIFY(error->width() >= 480 && inefficiency->width() >= 480);
}

QTEST_MAIN(NoisePageTest)
#include "noisepage_test.moc"
