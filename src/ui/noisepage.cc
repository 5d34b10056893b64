// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/noisepage.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>

#include "charts/noise_charts.h"
#include "charts/study_charts.h"
#include "problem/convert.h"
#include "problem/fpfault.h"
#include "run/noise_study_text.h"
#include "study/methods.h"
#include "study/study_text.h"
#include "ui/noiserun.h"
#include "ui/window_messages.h"
#include "ui/zoomchartview.h"

namespace solva {
namespace {

// The timer reads the run's counters at this interval. A slower one would make the bar lag behind
// the run.
constexpr int kProgressIntervalMs = 100;
// This one bound serves both the spin box range and the check on "draws" in ApplySettings.
constexpr int kMaxDraws = 100000;
// The default is parsed like typed text, so it must itself be positive and rising, as ReadOptions
// requires.
constexpr const char* kDefaultLevels = "1e-6,1e-5,1e-4";
constexpr int kDefaultDraws = 20;
constexpr const char* kDefaultSeed = "1";

// The methods checked on a new page.
bool CheckedByDefault(Method m) { return m == Method::kTikhonov1 || m == Method::kTsvd; }

// The C library's formatting (Qt's would pass a long double as a double).
QString Real(const char* format, long double v) {
  FpFlagsKeeper keep;
  char text[64];
  // Text longer than 63 characters is cut by snprintf. The formats used here stay well inside
  // that.
  std::snprintf(text, sizeof text, format, v);
  return QString::fromLatin1(text);
}

// Twenty-one significant digits, so the copied text keeps more of the value than the three or so
// that a cell shows.
QString Full(long double v) { return Real("%.21Lg", v); }

// The value a cell sorts by, and the cell's text as copied (full precision).
constexpr int kSortRole = Qt::UserRole + 2;
// Both roles lie above Qt::UserRole and differ from each other, so a cell carries its copy text
// and its sort value side by side.
constexpr int kCopyRole = Qt::UserRole + 1;

// A cell that sorts by its value, not by its text.
class SortItem : public QTableWidgetItem {
 public:
  using QTableWidgetItem::QTableWidgetItem;
  // For example, the cells "9.000e-05" and "1.000e-04" would order wrongly by text but correctly
  // by value. The method and rule cells hold int values, not doubles, so they fall back to text
  // order.
  bool operator<(const QTableWidgetItem& other) const override {
    const QVariant a = data(kSortRole), b = other.data(kSortRole);
    if (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double) {
      // No number (an undefined quantity) sorts after every number.
      const double x = a.toDouble(), y = b.toDouble();
      // In ascending order a number comes before NaN, and two NaNs are equal, so the cells with a
      // dash gather at the end.
      if (std::isnan(x) || std::isnan(y)) return !std::isnan(x) && std::isnan(y);
      return x < y;
    }
    return QTableWidgetItem::operator<(other);
  }
};

// The columns of the summary table: the title and the cell of a row.
struct Cell {
  QString text;   // shown
  QString copy;   // copied
  QVariant sort;  // sorted by
};
// The titles are marked for the translation tools and translated by tr where the header is built.
// The two symbol titles are unmarked, so tr returns them unchanged. Their order must match the
// cells that FillTable builds.
const char* const kColumnTitles[NoisePage::kSummaryColumns] = {
    QT_TRANSLATE_NOOP("solva::NoisePage", "Уровень de"),
    QT_TRANSLATE_NOOP("solva::NoisePage", "Отн. уровень"),
    QT_TRANSLATE_NOOP("solva::NoisePage", "Метод"),
    QT_TRANSLATE_NOOP("solva::NoisePage", "Правило"),
    QT_TRANSLATE_NOOP("solva::NoisePage", "Медиана ошибки"),
    QT_TRANSLATE_NOOP("solva::NoisePage", "q10 ошибки"),
    QT_TRANSLATE_NOOP("solva::NoisePage", "q90 ошибки"),
    QT_TRANSLATE_NOOP("solva::NoisePage", "Худшая ошибка"),
    QT_TRANSLATE_NOOP("solva::NoisePage", "Медиана неэфф."),
    "≤ 1.25×",
    "≤ 2×",
    QT_TRANSLATE_NOOP("solva::NoisePage", "На границе")};

Cell RealCell(long double v, const char* format) {
  FpFlagsKeeper keep;
  // NaN shows as a dash, copies as "nan" and sorts as NaN, so it lands after every number.
  if (std::isnan(v)) return {QStringLiteral("—"), QStringLiteral("nan"), QVariant(std::nan(""))};
  return {Real(format, v), Full(v), QVariant(static_cast<double>(v))};
}

Cell ShareCell(long double share, int count) {
  FpFlagsKeeper keep;
  // A share of 0.8 shows as "80 %". With no draws counted, the share is a dash even if it holds a
  // number.
  if (count == 0 || std::isnan(share)) return {QStringLiteral("—"), QStringLiteral("nan"), QVariant(std::nan(""))};
  return {Real("%.0Lf %%", share * 100.0L), Full(share), QVariant(static_cast<double>(share))};
}

QString MethodCaption(Method m) {
  // This gives the method's name followed by its key in brackets. The combo box and the method
  // list both use it.
  return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(MethodName(m)), QString::fromUtf8(MethodKey(m)));
}

QString WriteBytes(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
  // leaves any existing file as it was. An empty return means success.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    return QCoreApplication::translate("solva::NoisePage", "Не удалось записать файл %1: %2")
        .arg(path, file.errorString());
  return QString();
}

// Replaces the view's chart, deleting the one it showed.
void SetChart(QChartView* view, QChart* chart) {
  // As in the panel above, the new chart goes in before the old one is deleted.
  QChart* old = view->chart();
  view->setChart(chart);
  delete old;
}

}  // namespace

NoisePage::NoisePage(QWidget* parent) : QWidget(parent) {
  setObjectName("tsNoise");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // Below its least size (a window of 1024 x 700) the page scrolls.
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("saNoise");
  // The content widget grows with the scroll area until it would fall below its least size.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  outer->addWidget(scroll);
  auto* content = new QWidget(scroll);
  scroll->setWidget(content);
  auto* page = new QVBoxLayout(content);
  page->setContentsMargins(4, 4, 4, 4);

  // The inputs, the methods, and the run's buttons and state.
  auto* top = new QHBoxLayout;
  auto* gbInputs = new QGroupBox(tr("Уровни и выборки"), content);
  auto* form = new QFormLayout(gbInputs);
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  edNoiseLevels = new QLineEdit(QString::fromLatin1(kDefaultLevels), gbInputs);
  edNoiseLevels->setObjectName("edNoiseLevels");
  edNoiseLevels->setToolTip(tr("Уровни шума de (квадрат нормы ошибки правой части), "
                                           "по возрастанию, через запятую"));
  edNoiseLevels->setMinimumWidth(160);
  form->addRow(tr("Уровни de:"), edNoiseLevels);
  sbNoiseDraws = new QSpinBox(gbInputs);
  sbNoiseDraws->setObjectName("sbNoiseDraws");
  // The spin box cannot hold 0, so every run has at least one draw per level.
  sbNoiseDraws->setRange(1, kMaxDraws);
  sbNoiseDraws->setValue(kDefaultDraws);
  form->addRow(tr("Выборок K на уровень:"), sbNoiseDraws);
  edNoiseBaseSeed = new QLineEdit(QString::fromLatin1(kDefaultSeed), gbInputs);
  edNoiseBaseSeed->setObjectName("edNoiseBaseSeed");
  edNoiseBaseSeed->setToolTip(tr("Выборка k использует seed + k − 1"));
  form->addRow(tr("Начальный seed:"), edNoiseBaseSeed);
  cbNoiseOperator = new QCheckBox(tr("Шум в операторе (уровень h)"), gbInputs);
  cbNoiseOperator->setObjectName("cbNoiseOperator");
  form->addRow(cbNoiseOperator);
  top->addWidget(gbInputs, 2);

  auto* gbMethods = new QGroupBox(tr("Методы"), content);
  auto* methodsBox = new QVBoxLayout(gbMethods);
  lwNoiseMethods = new QListWidget(gbMethods);
  lwNoiseMethods->setObjectName("lwNoiseMethods");
  // Each item keeps its method key in UserRole. ReadOptions, CollectSettings, ApplySettings and
  // RestoreDefaults all go by that key, not by the caption.
  for (const MethodInfo& info : kMethodTable) {
    auto* item = new QListWidgetItem(MethodCaption(info.method), lwNoiseMethods);
    item->setData(Qt::UserRole, QString::fromUtf8(info.key));
    // Enabled and checkable but not selectable: a click only toggles the check.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(CheckedByDefault(info.method) ? Qt::Checked : Qt::Unchecked);
  }
  // The list is as tall as all its rows plus 6 px for the frame, which assumes rows of equal
  // height.
  lwNoiseMethods->setMaximumHeight(lwNoiseMethods->sizeHintForRow(0) * kMethodCount + 6);
  methodsBox->addWidget(lwNoiseMethods);
  top->addWidget(gbMethods, 2);

  auto* gbRun = new QGroupBox(tr("Расчёт"), content);
  auto* runBox = new QVBoxLayout(gbRun);
  auto* buttons = new QHBoxLayout;
  bbNoiseRun = new QPushButton(tr("Запустить"), gbRun);
  bbNoiseRun->setObjectName("bbNoiseRun");
  bbNoiseStop = new QPushButton(tr("Остановить"), gbRun);
  bbNoiseStop->setObjectName("bbNoiseStop");
  bbNoiseStop->setEnabled(false);
  buttons->addWidget(bbNoiseRun);
  buttons->addWidget(bbNoiseStop);
  buttons->addStretch(1);
  runBox->addLayout(buttons);
  prNoise = new QProgressBar(gbRun);
  prNoise->setObjectName("prNoise");
  // Range 0 to 1 with value 0 shows an empty bar while idle. Run sets the real total.
  prNoise->setRange(0, 1);
  prNoise->setValue(0);
  prNoise->setTextVisible(false);
  runBox->addWidget(prNoise);
  lbNoiseProgress = new QLabel(gbRun);
  lbNoiseProgress->setObjectName("lbNoiseProgress");
  runBox->addWidget(lbNoiseProgress);
  lbNoiseMessage = new QLabel(gbRun);
  lbNoiseMessage->setObjectName("lbNoiseMessage");
  lbNoiseMessage->setWordWrap(true);
  lbNoiseMessage->setStyleSheet(QStringLiteral("QLabel { color: #b00000; }"));
  lbNoiseMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
  runBox->addWidget(lbNoiseMessage);
  runBox->addStretch(1);
  top->addWidget(gbRun, 3);
  page->addLayout(top);

  // The charts of one method, and the exports.
  auto* chooser = new QHBoxLayout;
  chooser->addWidget(new QLabel(tr("Метод на графиках:"), content));
  cbNoiseMethod = new QComboBox(content);
  cbNoiseMethod->setObjectName("cbNoiseMethod");
  cbNoiseMethod->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  chooser->addWidget(cbNoiseMethod);
  chooser->addStretch(1);
  struct ExportButton {
    const char* name;
    const char* caption;
    ExportKind kind;
  };
  // The captions are marked for the translation tools and translated by tr when each button is
  // made.
  for (const ExportButton& b : {ExportButton{"bbNoisePng", QT_TRANSLATE_NOOP("solva::NoisePage", "Графики PNG…"), ExportKind::kChartsPng},
                                ExportButton{"bbNoiseSvg", QT_TRANSLATE_NOOP("solva::NoisePage", "Графики SVG…"), ExportKind::kChartsSvg},
                                ExportButton{"bbNoiseCsv", QT_TRANSLATE_NOOP("solva::NoisePage", "Строки CSV…"), ExportKind::kRowsCsv}}) {
    auto* button = new QPushButton(tr(b.caption), content);
    button->setObjectName(b.name);
    // The kind is copied, so each button's lambda keeps its own value after the loop.
    const ExportKind kind = b.kind;
    connect(button, &QPushButton::clicked, this, [this, kind] { ExportClick(kind); });
    chooser->addWidget(button);
  }
  page->addLayout(chooser);
  // Kept as a member so that resizeEvent can turn the row into a column.
  chartsRow_ = new QBoxLayout(QBoxLayout::LeftToRight);
  QBoxLayout* chartsRow = chartsRow_;
  auto makeView = [content](const char* name) {
    auto* view = new ZoomChartView(content);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(360, 260);
    // A new QChart replaces the view's own first one, so every later SetChart has a chart to
    // delete.
    SetChart(view, new QChart);  // the view's own first chart deleted
    return view;
  };
  cvNoiseError = makeView("cvNoiseError");
  cvNoiseInefficiency = makeView("cvNoiseInefficiency");
  chartsRow->addWidget(cvNoiseError, 1);
  chartsRow->addWidget(cvNoiseInefficiency, 1);
  page->addLayout(chartsRow, 3);

  // The summary table, its copy actions, and the rates.
  twNoiseSummary = new QTableWidget(0, kSummaryColumns, content);
  twNoiseSummary->setObjectName("twNoiseSummary");
  QStringList titles;
  for (const char* t : kColumnTitles) titles << tr(t);
  twNoiseSummary->setHorizontalHeaderLabels(titles);
  twNoiseSummary->setSelectionBehavior(QAbstractItemView::SelectRows);
  twNoiseSummary->setSelectionMode(QAbstractItemView::ExtendedSelection);
  twNoiseSummary->setEditTriggers(QAbstractItemView::NoEditTriggers);
  twNoiseSummary->verticalHeader()->setVisible(false);
  // With sorting on, rows keep the clicked order. FillTable turns it off while filling.
  twNoiseSummary->setSortingEnabled(true);
  twNoiseSummary->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
  QFont tableFont = twNoiseSummary->font();
  // A fixed 11 px font, and rows only 6 px taller than its line, fit more rows into the table's
  // height.
  tableFont.setPixelSize(11);
  twNoiseSummary->setFont(tableFont);
  twNoiseSummary->verticalHeader()->setDefaultSectionSize(QFontMetrics(tableFont).height() + 6);
  twNoiseSummary->setMinimumHeight(150);
  twNoiseSummary->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  auto* copy = new QAction(tr("Копировать"), twNoiseSummary);
  copy->setObjectName("acNoiseCopy");
  copy->setShortcut(QKeySequence::Copy);
  // The shortcut acts only while the table has focus, so Ctrl+C elsewhere on the page copies as
  // usual.
  copy->setShortcutContext(Qt::WidgetShortcut);
  connect(copy, &QAction::triggered, this, [this] { QApplication::clipboard()->setText(SelectedRowsText()); });
  auto* copyAll = new QAction(tr("Копировать всё"), twNoiseSummary);
  copyAll->setObjectName("acNoiseCopyAll");
  connect(copyAll, &QAction::triggered, this, [this] { QApplication::clipboard()->setText(AllRowsText()); });
  twNoiseSummary->addAction(copy);
  twNoiseSummary->addAction(copyAll);
  // A right click on the table shows the two copy actions as its menu.
  twNoiseSummary->setContextMenuPolicy(Qt::ActionsContextMenu);
  // Ctrl+C on the table copies the rows with the header (the view's own
  // copy would take the current cell alone).
  twNoiseSummary->installEventFilter(this);
  auto* tableTitle = new QHBoxLayout;
  tableTitle->addWidget(new QLabel(tr("Сводка по выборкам (щелчок по заголовку — сортировка, "
                                                  "Ctrl+C — копировать выделенное)"), content), 1);
  auto* bbCopyAll = new QPushButton(tr("Копировать всё"), content);
  bbCopyAll->setObjectName("bbNoiseCopyAll");
  // The button triggers the same action, so both ways copy the same text.
  connect(bbCopyAll, &QPushButton::clicked, copyAll, &QAction::trigger);
  tableTitle->addWidget(bbCopyAll);
  page->addLayout(tableTitle);
  page->addWidget(twNoiseSummary, 2);
  page->addWidget(new QLabel(tr("Скорость: наклон log медианы ошибки по log относительного "
                                            "уровня ± стандартная ошибка"), content));
  teNoiseRates = new QPlainTextEdit(content);
  teNoiseRates->setObjectName("teNoiseRates");
  teNoiseRates->setReadOnly(true);
  // This height is fixed, while the charts and the table share the page's stretch.
  teNoiseRates->setFixedHeight(96);
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  teNoiseRates->setFont(mono);
  page->addWidget(teNoiseRates);

  progressTimer_ = new QTimer(this);
  progressTimer_->setInterval(kProgressIntervalMs);
  connect(progressTimer_, &QTimer::timeout, this, &NoisePage::UpdateProgress);
  connect(bbNoiseRun, &QPushButton::clicked, this, &NoisePage::Run);
  connect(bbNoiseStop, &QPushButton::clicked, this, &NoisePage::Stop);
  // A new method redraws only the charts. The table and the rates cover every method already.
  connect(cbNoiseMethod, &QComboBox::currentIndexChanged, this, &NoisePage::RebuildCharts);
  // No result exists yet, so this puts empty charts in place.
  RebuildCharts();
}

void NoisePage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Side by side each chart needs kSideBySideWidth / 2 for its legend and
  // whole labels; a narrower page stands them one above the other (and
  // scrolls).
  chartsRow_->setDirection(width() >= kSideBySideWidth ? QBoxLayout::LeftToRight
                                                       : QBoxLayout::TopToBottom);
}

// A running QThread must not be destroyed. The run is asked to stop, and the thread is waited for
// before it is deleted.
NoisePage::~NoisePage() {
  if (worker_ == nullptr) return;
  job_->RequestStop();
  worker_->wait();
  delete worker_;
}

bool NoisePage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == twNoiseSummary && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    QApplication::clipboard()->setText(SelectedRowsText());
    return true;
  }
  // Other events, and other watched objects, pass on unchanged.
  return QWidget::eventFilter(watched, event);
}

// The options are read into a local copy and moved into `options` only when every check passes, so
// a failure leaves `options` unchanged. The first problem found is returned as text; an empty
// string means success.
QString NoisePage::ReadOptions(NoiseStudyOptions& options) const {
  NoiseStudyOptions o;
  const QString levelsCaption = tr("Уровни de");
  const QStringList parts =
      edNoiseLevels->text().split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts);
  if (parts.isEmpty()) return levelsCaption + tr(": список уровней пуст");
  for (const QString& part : parts) {
    const std::string text = part.toStdString();
    FpFlagsKeeper keep;
    const RealReading r = ReadRealText(text);
    // The whole part must be read as a finite number, so "1e-6x" and "inf" are refused.
    if (!r.whole || !std::isfinite(r.value))
      return tr("%1: «%2» — не число").arg(levelsCaption, part);
    // Zero and negative levels are refused. NaN is already excluded by the finiteness check above.
    if (!(r.value > 0.0L)) return tr("%1: «%2» — уровень должен быть больше нуля").arg(levelsCaption, part);
    // Levels must rise strictly, so "1e-5,1e-5" or "1e-4,1e-5" stops here with both texts named.
    if (!o.levels.empty() && !(o.levels.back() < r.value))
      return tr("%1: уровни должны возрастать («%2» после «%3»)")
          .arg(levelsCaption, part, QString::fromStdString(o.levelTexts.back()));
    o.levels.push_back(r.value);
    // The typed text is kept so that the table shows each level as the user wrote it.
    o.levelTexts.push_back(text);
  }
  o.draws = sbNoiseDraws->value();
  // Every run covers draws 1 to K.
  o.drawFrom = 1;
  o.drawTo = o.draws;
  const QString seedText = edNoiseBaseSeed->text();
  // An empty string from ParseNoiseSeed means the seed was read. A blank field is refused
  // separately, whatever ParseNoiseSeed makes of it.
  if (!ParseNoiseSeed(seedText.toStdString(), o.seed).empty() || seedText.trimmed().isEmpty())
    return tr("Начальный seed: «%1» — не целое число от 0 до 18446744073709551615").arg(seedText);
  o.operatorNoise = cbNoiseOperator->isChecked();
  for (int i = 0; i < lwNoiseMethods->count(); ++i) {
    const QListWidgetItem* item = lwNoiseMethods->item(i);
    if (item->checkState() != Qt::Checked) continue;
    // A checked item whose key is not known is left out silently.
    if (const auto m = MethodFromKey(item->data(Qt::UserRole).toString().toStdString())) o.methods.push_back(*m);
  }
  if (o.methods.empty()) return tr("Методы: отметьте хотя бы один метод");
  options = std::move(o);
  return QString();
}

void NoisePage::ShowMessage(const QString& message) { lbNoiseMessage->setText(message); }

void NoisePage::Run() {
  // A second click during a run does nothing, and emits no runEnded.
  if (worker_ != nullptr) return;
  ShowMessage(QString());
  auto job = std::make_shared<NoiseJob>();
  QString message = ReadOptions(job->options);
  // Each step runs only while the message is still empty, so the first failure is the one shown.
  if (message.isEmpty() && !requestSource_) message = tr("Нет задачи для расчёта");
  // The callback fills the job's base problem and its study options, and returns an error text or
  // an empty string.
  if (message.isEmpty()) message = requestSource_(job->base, job->options.study);
  if (message.isEmpty()) {
    try {
      CheckNoiseStudyOptions(job->options);
    } catch (const CalcError& e) {
      message = WindowMessage(QString::fromStdString(e.what()));
    }
  }
  if (!message.isEmpty()) {
    ShowMessage(message);
    // runEnded is emitted even though no thread started, so a listener waiting on Run is always
    // released.
    emit runEnded();
    return;
  }
  job_ = job;
  worker_ = StartNoiseThread(job);
  // finished is emitted from the worker thread. The queued connection runs Finish in the page's
  // thread from the event loop.
  connect(worker_, &QThread::finished, this, &NoisePage::Finish, Qt::QueuedConnection);
  // -1 differs from any count, so the first timer tick updates the label even at 0 done.
  shownDone_ = -1;
  // The total is levels times draws, for example 3 × 20 = 60 steps.
  prNoise->setRange(0, static_cast<int>(job->options.levels.size()) * job->options.draws);
  prNoise->setValue(0);
  lbNoiseProgress->setText(tr("Подготовка задачи…"));
  bbNoiseRun->setEnabled(false);
  bbNoiseStop->setEnabled(true);
  progressTimer_->start();
  // The run clock is started here for the elapsed time that Finish reports.
  runClock_.start();
  worker_->start();
}

void NoisePage::Stop() {
  // Stop only asks the run to stop. The thread ends on its own, and Finish runs from its finished
  // signal.
  if (job_ != nullptr) job_->RequestStop();
}

void NoisePage::UpdateProgress() {
  if (job_ == nullptr) return;
  // The counters are read with load() while the thread runs. An unchanged count skips the update.
  const int done = job_->done.load();
  if (done == shownDone_) return;
  shownDone_ = done;
  const int levels = static_cast<int>(job_->options.levels.size());
  const int draws = job_->options.draws;
  prNoise->setValue(done);
  if (done > 0) {
    lbNoiseProgress->setText(tr("уровень %1 из %2, выборка %3 из %4 (готово %5 из %6)")
                                 .arg(job_->lastLevel.load() + 1)
                                 .arg(levels)
                                 .arg(job_->lastDraw.load())
                                 .arg(draws)
                                 .arg(done)
                                 .arg(levels * draws));
    // progressed is emitted only once at least one draw is done.
    emit progressed();
  }
}

void NoisePage::waitForRun() {
  if (worker_ == nullptr) return;
  // waitForRun blocks until the thread ends and then finishes at once. The queued finished signal
  // that arrives later finds worker_ null and does nothing.
  worker_->wait();
  Finish();
}

void NoisePage::Finish() {
  // Also reached by the thread's queued signal after waitForRun.
  if (worker_ == nullptr || !worker_->isFinished()) return;
  UpdateProgress();
  progressTimer_->stop();
  // deleteLater is used because Finish may be running from this thread's own finished signal.
  worker_->deleteLater();
  worker_ = nullptr;
  // Moving the job out leaves job_ null, so Stop and UpdateProgress do nothing until the next run.
  const std::shared_ptr<NoiseJob> job = std::move(job_);
  bbNoiseRun->setEnabled(true);
  bbNoiseStop->setEnabled(false);
  switch (job->outcome) {
    case NoiseJob::Outcome::kCancelled:
      // A stopped run leaves result_ untouched, so the charts and table keep the earlier
      // statistics.
      lbNoiseProgress->setText(tr("Остановлено; показана прежняя статистика"));
      break;
    case NoiseJob::Outcome::kFault:
      lbNoiseProgress->setText(tr("Прервано"));
      ShowMessage(WindowMessage(job->error));
      break;
    default:
      result_ = std::move(job->result);
      lbNoiseProgress->setText(tr("Готово: %1 уровней × %2 выборок, %3 строк за %4 с")
                                   .arg(result_->levels.size())
                                   .arg(result_->options.draws)
                                   .arg(result_->rows.size())
                                   .arg(QString::number(runClock_.elapsed() / 1000.0, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','))));
      ShowResult();
      break;
  }
  emit runEnded();
}

Method NoisePage::ShownMethod() const {
  const QVariant key = cbNoiseMethod->currentData();
  if (const auto m = MethodFromKey(key.toString().toStdString())) return *m;
  // An empty combo box, or a key that is not known, falls back to kTikhonov1.
  return Method::kTikhonov1;
}

void NoisePage::ShowResult() {
  {
    // Blocked so that clearing and refilling the combo box does not redraw the charts on every
    // change. They are redrawn once below.
    const QSignalBlocker block(cbNoiseMethod);
    const QString before = cbNoiseMethod->currentData().toString();
    cbNoiseMethod->clear();
    if (result_) {
      for (Method m : NoiseStudyMethods(*result_))
        cbNoiseMethod->addItem(MethodCaption(m), QString::fromUtf8(MethodKey(m)));
    }
    const int keep = cbNoiseMethod->findData(before);
    // The method shown before stays shown if the new result has it; otherwise the first method is
    // shown.
    cbNoiseMethod->setCurrentIndex(keep >= 0 ? keep : 0);
  }
  RebuildCharts();
  FillTable();
  FillRates();
}

void NoisePage::RebuildCharts() {
  // With no result, or with no methods in it, both views get empty charts.
  if (!result_ || cbNoiseMethod->count() == 0) {
    SetChart(cvNoiseError, new QChart);
    SetChart(cvNoiseInefficiency, new QChart);
    return;
  }
  const Method m = ShownMethod();
  SetChart(cvNoiseError, MakeNoiseErrorChart(*result_, m));
  SetChart(cvNoiseInefficiency, MakeNoiseInefficiencyChart(*result_, m));
}

void NoisePage::FillTable() {
  // With sorting on, a row would move as soon as a sortable cell is set, and later setItem calls
  // would land in the wrong rows.
  twNoiseSummary->setSortingEnabled(false);
  twNoiseSummary->clearContents();
  twNoiseSummary->setRowCount(0);
  if (!result_) {
    twNoiseSummary->setSortingEnabled(true);
    return;
  }
  const NoiseStudyResult& r = *result_;
  int row = 0;
  for (const NoiseSummaryRow& s : r.summary) {
    // Summary rows with no defined draws are left out of the table.
    if (s.defined == 0) continue;
    twNoiseSummary->insertRow(row);
    const std::size_t l = static_cast<std::size_t>(s.level);
    // If the level index lies outside the kept texts, the level is shown from its value instead.
    const QString levelText = l < r.options.levelTexts.size()
                                  ? QString::fromStdString(r.options.levelTexts[l])
                                  : Real("%.6Lg", s.de);
    // The order of these cells must match the titles, and there must be kSummaryColumns of them,
    // because the loop below reads each index.
    std::vector<Cell> cells = {
        {levelText, Full(s.de), QVariant(static_cast<double>(s.de))},
        RealCell(s.relative, "%.3Le"),
        {QString::fromUtf8(MethodKey(s.method)), QString::fromUtf8(MethodKey(s.method)),
         QVariant(static_cast<int>(s.method))},
        {QString::fromUtf8(MethodRuleName(s.rule)), QString::fromUtf8(InfoOf(s.rule).key),
         QVariant(static_cast<int>(s.rule))},
        RealCell(s.error.median, "%.3Le"),
        RealCell(s.error.q10, "%.3Le"),
        RealCell(s.error.q90, "%.3Le"),
        RealCell(s.error.worst, "%.3Le"),
        RealCell(s.inefficiency.median, "%.3Lf"),
        ShareCell(s.within125, s.count),
        ShareCell(s.within2, s.count),
        {tr("%1 из %2").arg(s.atRangeEnd).arg(s.defined), QString::number(s.atRangeEnd),
         QVariant(static_cast<double>(s.atRangeEnd))},
    };
    for (int c = 0; c < kSummaryColumns; ++c) {
      auto* item = new SortItem(cells[static_cast<std::size_t>(c)].text);
      item->setData(kCopyRole, cells[static_cast<std::size_t>(c)].copy);
      item->setData(kSortRole, cells[static_cast<std::size_t>(c)].sort);
      // The columns from the error median on are right-aligned; the level, the relative level, the
      // method and the rule are not.
      if (c >= 4) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // The rule column also shows the rule's symbol, 12 px in size.
      if (c == 3) item->setIcon(QIcon(MethodRuleSymbol(s.rule, 12)));
      twNoiseSummary->setItem(row, c, item);
    }
    ++row;
  }
  // Turning sorting back on re-sorts the new rows by the header's current column and order.
  twNoiseSummary->setSortingEnabled(true);
}

void NoisePage::FillRates() {
  QStringList lines;
  if (result_) {
    for (const NoiseRate& rate : result_->rates) {
      // Rates of rules that do not apply to their method are left out.
      if (!RuleApplies(rate.rule, rate.method)) continue;
      FpFlagsKeeper keep;
      const QString who = QStringLiteral("%1  %2").arg(QString::fromUtf8(MethodKey(rate.method)), -10)
                              .arg(QString::fromUtf8(MethodRuleName(rate.rule)), -20);
      QString value;
      // With no slope there is only a note. With no standard error, only the slope and the level
      // count are shown.
      if (std::isnan(rate.slope)) {
        value = tr("нет (нужны два уровня с ошибкой)");
      } else if (std::isnan(rate.slopeError)) {
        value = Real("%.3Lf", rate.slope) + tr(" (уровней: %1)").arg(rate.levels);
      } else {
        value = Real("%.3Lf", rate.slope) + QStringLiteral(" ± ") + Real("%.3Lf", rate.slopeError) +
                tr(" (уровней: %1)").arg(rate.levels);
      }
      lines << who + value;
    }
  }
  teNoiseRates->setPlainText(lines.join(QLatin1Char('\n')));
}

// The header titles come first, then each row's cells in full precision, all separated by tabs.
// Row numbers follow the table's sorted order, so the copy matches what is seen.
QString NoisePage::RowsText(bool selectedOnly) const {
  QStringList header;
  for (int c = 0; c < kSummaryColumns; ++c) header << twNoiseSummary->horizontalHeaderItem(c)->text();
  QString text = header.join(QLatin1Char('\t')) + QLatin1Char('\n');
  QList<int> rows;
  if (selectedOnly) {
    for (const QTableWidgetItem* item : twNoiseSummary->selectedItems())
      if (!rows.contains(item->row())) rows << item->row();
    std::sort(rows.begin(), rows.end());
  } else {
    for (int row = 0; row < twNoiseSummary->rowCount(); ++row) rows << row;
  }
  for (int row : rows) {
    QStringList cells;
    // FillTable sets an item in every column of every row, so item() is not null here.
    for (int c = 0; c < kSummaryColumns; ++c) cells << twNoiseSummary->item(row, c)->data(kCopyRole).toString();
    text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
  }
  return text;
}

QString NoisePage::SelectedRowsText() const { return RowsText(true); }
QString NoisePage::AllRowsText() const { return RowsText(false); }

QJsonObject NoisePage::CollectSettings() const {
  QJsonObject o;
  // The raw texts are stored unparsed, so even an invalid entry comes back exactly as typed.
  o[QStringLiteral("levels")] = edNoiseLevels->text();
  o[QStringLiteral("draws")] = sbNoiseDraws->value();
  QJsonArray methods;
  for (int i = 0; i < lwNoiseMethods->count(); ++i) {
    const QListWidgetItem* item = lwNoiseMethods->item(i);
    if (item->checkState() == Qt::Checked) methods.append(item->data(Qt::UserRole).toString());
  }
  o[QStringLiteral("methods")] = methods;
  o[QStringLiteral("operatorNoise")] = cbNoiseOperator->isChecked();
  o[QStringLiteral("seed")] = edNoiseBaseSeed->text();
  return o;
}

// The first pass checks every key and value and returns the first bad key. When `apply` is false
// it only checks. When it is true, nothing changes unless every field is valid, and a missing key
// leaves its field as it was.
QString NoisePage::ApplySettings(const QJsonObject& settings, bool apply) {
  const QString bad = tr("неизвестное поле или значение: noiseStudy.");
  for (auto it = settings.begin(); it != settings.end(); ++it) {
    const QString& key = it.key();
    const QJsonValue v = it.value();
    if (key == QLatin1String("levels") || key == QLatin1String("seed")) {
      if (!v.isString()) return bad + key;
    } else if (key == QLatin1String("draws")) {
      // "draws" must be a whole number from 1 to kMaxDraws, so 2.5 or 0 is refused.
      if (!v.isDouble() || v.toDouble() != std::floor(v.toDouble()) || v.toDouble() < 1 ||
          v.toDouble() > kMaxDraws)
        return bad + key;
    } else if (key == QLatin1String("operatorNoise")) {
      if (!v.isBool()) return bad + key;
    } else if (key == QLatin1String("methods")) {
      if (!v.isArray()) return bad + key;
      for (const QJsonValue m : v.toArray())
        if (!m.isString() || !MethodFromKey(m.toString().toStdString())) return bad + key;
    } else {
      return bad + key;
    }
  }
  if (!apply) return QString();
  if (settings.contains(QLatin1String("levels"))) edNoiseLevels->setText(settings["levels"].toString());
  if (settings.contains(QLatin1String("seed"))) edNoiseBaseSeed->setText(settings["seed"].toString());
  if (settings.contains(QLatin1String("draws"))) sbNoiseDraws->setValue(settings["draws"].toInt());
  if (settings.contains(QLatin1String("operatorNoise")))
    cbNoiseOperator->setChecked(settings["operatorNoise"].toBool());
  if (settings.contains(QLatin1String("methods"))) {
    QStringList keys;
    for (const QJsonValue m : settings["methods"].toArray()) keys << m.toString();
    for (int i = 0; i < lwNoiseMethods->count(); ++i) {
      QListWidgetItem* item = lwNoiseMethods->item(i);
      // Each listed method is checked and every other is cleared. A duplicate key changes nothing.
      item->setCheckState(keys.contains(item->data(Qt::UserRole).toString()) ? Qt::Checked : Qt::Unchecked);
    }
  }
  return QString();
}

// These values mirror the ones the constructor sets, text for text.
void NoisePage::RestoreDefaults() {
  edNoiseLevels->setText(QString::fromLatin1(kDefaultLevels));
  sbNoiseDraws->setValue(kDefaultDraws);
  edNoiseBaseSeed->setText(QString::fromLatin1(kDefaultSeed));
  cbNoiseOperator->setChecked(false);
  for (int i = 0; i < lwNoiseMethods->count(); ++i) {
    QListWidgetItem* item = lwNoiseMethods->item(i);
    const auto m = MethodFromKey(item->data(Qt::UserRole).toString().toStdString());
    item->setCheckState(m && CheckedByDefault(*m) ? Qt::Checked : Qt::Unchecked);
  }
}

QString NoisePage::exportTo(ExportKind kind, const QString& path) {
  // An empty string means the file was written; any other string is the message to show.
  if (!result_) return tr("Статистика шума ещё не собрана");
  if (kind == ExportKind::kRowsCsv) return WriteBytes(path, QByteArray::fromStdString(NoiseStudyCsv(*result_)));
  std::vector<QChart*> charts = MakeNoiseCharts(*result_, ShownMethod());
  std::vector<std::unique_ptr<QChart>> owned;
  // The charts are owned here, so they are deleted on return whichever format is written.
  for (QChart* c : charts) owned.emplace_back(c);
  const QSize cell(kChartWidth, kChartHeight);
  // The charts are laid on one sheet with kNoiseSheetColumns columns, each cell kChartWidth by
  // kChartHeight. The PNG is also scaled by kChartPixelRatio.
  return kind == ExportKind::kChartsPng
             ? SaveChartsPng(charts, kNoiseSheetColumns, cell, kChartPixelRatio, path)
             : SaveChartsSvg(charts, kNoiseSheetColumns, cell, path);
}

void NoisePage::ExportClick(ExportKind kind) {
  const QString suggested = kind == ExportKind::kChartsPng   ? QStringLiteral("noise-study.png")
                            : kind == ExportKind::kChartsSvg ? QStringLiteral("noise-study.svg")
                                                             : QStringLiteral("noise-study.csv");
  // Without a file chooser set, or when the chooser returns an empty path, nothing is written.
  if (!chooseFile_) return;
  const QString path = chooseFile_(true, tr("Экспорт статистики шума"),
                                   QStringLiteral("*.") + QFileInfo(suggested).suffix(), suggested);
  if (path.isEmpty()) return;
  const QString message = exportTo(kind, path);
  // An empty message also clears any earlier one, and success is reported in the progress label.
  ShowMessage(message);
  if (message.isEmpty()) lbNoiseProgress->setText(tr("Записан файл ") + path);
}

}  // namespace solva
