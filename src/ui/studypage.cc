// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/studypage.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QFileDialog>
#include <QJsonObject>
#include <QMessageBox>
#include <QSplitter>
#include <QTimer>
#include <QPushButton>
#include <QTableWidget>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cerrno>
#include <cstdio>
#include <cmath>
#include <cstdlib>

#include "problem/convert.h"
#include "problem/fpfault.h"
#include "study/study_text.h"
#include "ui/methods_panel.h"
#include "ui/session.h"
#include "ui/table_tools.h"
#include "ui/zoomchartview.h"

namespace solva {
namespace {

// The C library's formatting (Qt's would pass a long double as a double).
QString Real(const char* format, long double v) {
  FpFlagsKeeper keep;
  char text[64];
  // Formats into a 64-byte buffer; snprintf cuts any longer result to its first 63 characters. A
  // "%.21Lg" value always fits, but "%.0Lf" of a very large value may not.
  std::snprintf(text, sizeof text, format, v);
  return QString::fromLatin1(text);
}

// Builds a line edit with UTF-8 initial text, an object name and a fixed width in pixels. The
// session header's fields are keyed by control name.
QLineEdit* Field(QWidget* parent, const char* name, const char* text, int width) {
  auto* field = new QLineEdit(QString::fromUtf8(text), parent);
  field->setObjectName(name);
  field->setFixedWidth(width);
  return field;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& caption) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  return box;
}

// The columns of the rules table: title, the value of a rule and how it is
// shown.
struct RuleColumn {
  const char* title;
  long double (*value)(const MethodRuleResult&);
  const char* format;
};
// One entry per numeric column. Entry c fills table column c + 1, because column 0 holds the
// rule's name. The lambdas capture nothing, so they convert to plain function pointers. The error
// is shown in percent: an error of 0.0123 becomes 1.23 and prints as "1.230".
const RuleColumn kRuleColumns[] = {
    {"ALFA", [](const MethodRuleResult& r) { return r.point.parameter; }, "%.3Le"},
    {QT_TRANSLATE_NOOP("solva::StudyPage", "Невязка"), [](const MethodRuleResult& r) { return r.point.residual; }, "%.3Le"},
    {QT_TRANSLATE_NOOP("solva::StudyPage", "Норма"), [](const MethodRuleResult& r) { return r.point.norm; }, "%.4Lg"},
    {QT_TRANSLATE_NOOP("solva::StudyPage", "Ошибка, %"), [](const MethodRuleResult& r) { return r.point.error * 100.0L; }, "%.3Lf"},
};
// Table column indices: 0 is the rule, 1 to 4 come from kRuleColumns (so the error, entry 3, is
// column 4), 5 is the note, which makes six columns.
constexpr int kErrorColumn = 4;
constexpr int kNoteColumn = 5;
constexpr int kColumnCount = 6;
// The rule (its index in the registry and in the method's rules), kept on
// the row's first cell.
constexpr int kRuleRole = Qt::UserRole + 1;
// The value a cell sorts by.
constexpr int kSortRole = Qt::UserRole + 2;

// A cell that sorts by its value, not by its text.
class SortItem : public QTableWidgetItem {
 public:
  using QTableWidgetItem::QTableWidgetItem;
  // Cells whose kSortRole holds a double compare numerically. This covers every numeric cell,
  // including a "-" error cell, which sorts by its stored value. Name cells compare by their row
  // number. Note cells carry no sort value and fall back to Qt's text comparison.
  bool operator<(const QTableWidgetItem& other) const override {
    const QVariant a = data(kSortRole), b = other.data(kSortRole);
    if (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double) return a.toDouble() < b.toDouble();
    return QTableWidgetItem::operator<(other);
  }
};

// Returns untranslated source text, marked for the "solva::StudyPage" context. The caller
// translates it with tr. A solved rule gets an empty note. The final return covers values outside
// the enumeration.
const char* NoteText(RuleStatus status) {
  switch (status) {
    case RuleStatus::kRunValue: return QT_TRANSLATE_NOOP("solva::StudyPage", "ALFA расчёта");
    case RuleStatus::kLowerEnd: return QT_TRANSLATE_NOOP("solva::StudyPage", "на нижней границе");
    case RuleStatus::kUpperEnd: return QT_TRANSLATE_NOOP("solva::StudyPage", "на верхней границе");
    case RuleStatus::kSolved: return "";
  }
  return "";
}

// The charts of the page: the view's name, the file name's part, and
// whether the chart stands in the first row (the sweep's charts) or the
// second (with the table).
struct ChartRow {
  const char* view;
  const char* file;
};
// Indexed by the page's chart constants. The view name becomes the chart view's object name, and
// the file part becomes the chart's export name.
const ChartRow kCharts[StudyPage::kChartCount] = {
    {"cvLCurve", "l-curve"},
    {"cvAlfa", "alfa"},
    {"cvError", "error"},
    {"cvSolutions", "solutions"},
};

}  // namespace

// Builds the controls, the four charts, the rules table and the methods panel inside one scroll
// area. It wires their signals and ends in the empty state, with no study.
StudyPage::StudyPage(QWidget* parent) : QWidget(parent) {
  setObjectName("tsStudy");
  // The page's controls and charts need more room than a small screen has:
  // they sit in a scroll area, so that the window can be made smaller than
  // them and every control is still reached.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("saStudy");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(scroll);
  scroll->setWidget(content);
  outer->addWidget(scroll);
  auto* page = new QVBoxLayout(content);
  page->setContentsMargins(4, 4, 4, 4);

  auto* top = new QHBoxLayout;
  auto* gbData = new QGroupBox(tr("Данные"), this);
  gbData->setObjectName("gbStudyData");
  auto* data = new QGridLayout(gbData);
  cbRhsNoise = Check(gbData, "cbRhsNoise", tr("Шум в правой части (уровень de), seed"));
  edNoiseSeed = Field(gbData, "edNoiseSeed", "1", 90);
  // The seed, and further down the operator's noise box, stay disabled until the right-hand-side
  // noise is checked.
  edNoiseSeed->setEnabled(false);
  cbOpNoise = Check(gbData, "cbOpNoise", tr("Шум в операторе (уровень h)"));
  cbOpNoise->setEnabled(false);
  data->addWidget(cbRhsNoise, 0, 0);
  data->addWidget(edNoiseSeed, 0, 1);
  data->addWidget(cbOpNoise, 1, 0, 1, 2);
  top->addWidget(gbData);
  // The operator's noise comes with the right-hand side's seed.
  connect(cbRhsNoise, &QCheckBox::toggled, this, [this](bool on) {
    edNoiseSeed->setEnabled(on);
    cbOpNoise->setEnabled(on);
  });
  for (QCheckBox* box : {cbRhsNoise, cbOpNoise})
    connect(box, &QCheckBox::toggled, this, &StudyPage::noiseChanged);
  connect(edNoiseSeed, &QLineEdit::textChanged, this, &StudyPage::noiseChanged);

  auto* gbSweep = new QGroupBox(tr("Перебор ALFA"), this);
  gbSweep->setObjectName("gbStudySweep");
  auto* sweep = new QGridLayout(gbSweep);
  // Empty ends follow the problem: from the squared singular values of the
  // standard-form operator (the command line's default too).
  edStudyFrom = Field(gbSweep, "edStudyFrom", "", 80);
  edStudyTo = Field(gbSweep, "edStudyTo", "", 80);
  edStudyFrom->setPlaceholderText(tr("по задаче"));
  edStudyTo->setPlaceholderText(tr("по задаче"));
  edStudyPoints = Field(gbSweep, "edStudyPoints", "141", 60);
  sweep->addWidget(new QLabel(tr("от"), gbSweep), 0, 0);
  sweep->addWidget(edStudyFrom, 0, 1);
  sweep->addWidget(new QLabel(tr("до"), gbSweep), 0, 2);
  sweep->addWidget(edStudyTo, 0, 3);
  sweep->addWidget(new QLabel(tr("точек"), gbSweep), 0, 4);
  sweep->addWidget(edStudyPoints, 0, 5);
  top->addWidget(gbSweep);

  auto* actions = new QVBoxLayout;
  bbStudy = new QPushButton(tr("Исследовать"), this);
  bbStudy->setObjectName("bbStudy");
  bbStudy->setMinimumHeight(32);
  cbGaussAxis = Check(this, "cbGaussAxis", tr("Решение по Гауссу (своя ось)"));
  cbGaussAxis->setChecked(true);
  actions->addWidget(bbStudy);
  actions->addWidget(cbGaussAxis);
  top->addLayout(actions);
  auto* view = new QVBoxLayout;
  bbResetZoom = new QPushButton(tr("Весь график"), this);
  bbResetZoom->setObjectName("bbResetZoom");
  bbResetZoom->setToolTip(tr("Показать все графики целиком"));
  auto* hint = new QLabel(tr("Рамка мышью — увеличить,\nдвойной щелчок — весь график,\n"
                                         "наведите на точку — её значения"), this);
  hint->setObjectName("lbChartHint");
  hint->setStyleSheet(QStringLiteral("color: #555555;"));
  // The hint gives way on a narrow window (the controls first).
  hint->setWordWrap(true);
  hint->setMinimumWidth(120);
  // An Ignored horizontal policy lets the layout squeeze the hint below its text width. The
  // minimum width still holds it to 120 pixels.
  hint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  view->addWidget(bbResetZoom);
  view->addWidget(hint);
  top->addLayout(view);
  top->addStretch(1);
  topBox_ = new QWidget(this);
  topBox_->setObjectName("wgStudyControls");
  topBox_->setLayout(top);
  top->setContentsMargins(0, 0, 0, 0);
  page->addWidget(topBox_);
  connect(bbStudy, &QPushButton::clicked, this, &StudyPage::studyRequested);
  // Switching the Gauss axis rebuilds only the solution chart; the sweep's charts do not depend on
  // it.
  connect(cbGaussAxis, &QCheckBox::toggled, this, &StudyPage::RebuildSolutionChart);

  auto* grid = new QVBoxLayout;
  grid->setSpacing(4);
  for (int i = 0; i < kChartCount; ++i) {
    auto* chartView = new ZoomChartView(this);
    chartView->setObjectName(kCharts[i].view);
    chartView->setMinimumSize(280, 220);
    charts_[i] = chartView;
    // One button resets the zoom of all four charts.
    connect(bbResetZoom, &QPushButton::clicked, chartView, &ZoomChartView::ResetZoom);
  }
  twRules = new QTableWidget(0, kColumnCount, this);
  twRules->setObjectName("twRules");
  QStringList titles = {tr("Правило")};
  // The titles are only marked by QT_TRANSLATE_NOOP. tr here translates them in the same
  // "solva::StudyPage" context.
  for (const RuleColumn& c : kRuleColumns) titles << tr(c.title);
  titles << tr("Отметка");
  twRules->setHorizontalHeaderLabels(titles);
  twRules->horizontalHeaderItem(kErrorColumn)->setToolTip(
      tr("Относительная ошибка ‖z − z₀‖/‖z₀‖ в процентах; щелчок — сортировать"));
  twRules->setIconSize(QSize(14, 14));
  twRules->setWordWrap(false);
  // No sort indicator appears until a header is clicked. FillTable hides it again and resets
  // sortColumn_ to -1.
  twRules->horizontalHeader()->setSortIndicatorShown(false);
  twRules->horizontalHeader()->setSectionsClickable(true);
  connect(twRules->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    // The first click on a column sorts ascending, the next one reverses.
    sortDescending_ = column == sortColumn_ ? !sortDescending_ : false;
    sortColumn_ = column;
    const Qt::SortOrder order = sortDescending_ ? Qt::DescendingOrder : Qt::AscendingOrder;
    twRules->sortItems(column, order);
    twRules->horizontalHeader()->setSortIndicatorShown(true);
    twRules->horizontalHeader()->setSortIndicator(column, order);
  });
  twRules->setSelectionBehavior(QAbstractItemView::SelectRows);
  twRules->setSelectionMode(QAbstractItemView::ExtendedSelection);
  twRules->setEditTriggers(QAbstractItemView::NoEditTriggers);
  twRules->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  twRules->horizontalHeader()->setStretchLastSection(false);
  twRules->horizontalHeader()->setMinimumSectionSize(20);
  QFont tableFont = twRules->font();
  tableFont.setPixelSize(11);
  twRules->setFont(tableFont);
  twRules->verticalHeader()->setVisible(false);
  // Copy (with the header), select all and the CSV export.
  AddTableActions(
      twRules, QStringLiteral("rules"), [this](const QString& suggested) { return ChooseCsv(suggested); },
      [this](const QString& message) { Report(message); });
  // Selecting rows tells the methods panel which rule is chosen and redraws the solution chart for
  // that rule. Programmatic selections made under a QSignalBlocker skip both steps.
  connect(twRules, &QTableWidget::itemSelectionChanged, this, [this] {
    MarkTableRule();
    RebuildSolutionChart();
  });

  // First row: the charts of the sweep; second row: the solutions and the
  // table, as wide as its columns need; third: the methods side by side.
  // Splitters between them all, their sizes kept in the session
  // (CollectLayout).
  spStudy_ = new QSplitter(Qt::Vertical, this);
  spStudy_->setObjectName("spStudy");
  spSweep_ = new QSplitter(Qt::Horizontal, spStudy_);
  spSweep_->setObjectName("spStudySweep");
  spResult_ = new QSplitter(Qt::Horizontal, spStudy_);
  spResult_->setObjectName("spStudyResult");
  for (QSplitter* splitter : {spStudy_, spSweep_, spResult_}) {
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(6);
  }
  // The sweep's splitter takes every chart except the solutions, each with stretch 1 so that extra
  // width is shared equally.
  for (int i = 0; i < kChartCount; ++i) {
    if (i == kSolutionChart) continue;
    spSweep_->addWidget(charts_[i]);
    spSweep_->setStretchFactor(spSweep_->count() - 1, 1);
  }
  spResult_->addWidget(charts_[kSolutionChart]);
  spResult_->addWidget(twRules);
  // The table has stretch 0, so extra width goes to the solution chart. AdjustToContents lets the
  // table's size hint follow its column widths.
  spResult_->setStretchFactor(0, 1);
  spResult_->setStretchFactor(1, 0);
  twRules->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  twRules->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Eleven rules need not fit the row: the rest scroll.
  twRules->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  methods_ = new MethodsPanel(spStudy_);
  spStudy_->addWidget(spSweep_);
  spStudy_->addWidget(spResult_);
  spStudy_->addWidget(methods_);
  // The three rows of the page's splitter share extra height equally.
  for (int k = 0; k < 3; ++k) spStudy_->setStretchFactor(k, 1);
  grid->addWidget(spStudy_, 1);
  // The charts follow the method (and rule) chosen there.
  connect(methods_, &MethodsPanel::choiceChanged, this, &StudyPage::MethodChosen);
  AddTableActions(
      methods_->table(), QStringLiteral("methods"),
      [this](const QString& suggested) { return ChooseCsv(suggested); },
      [this](const QString& message) { Report(message); });
  // Every chart exports itself and opens over the whole page.
  for (int i = 0; i < kChartCount; ++i) {
    auto* view = static_cast<ZoomChartView*>(charts_[i]);
    // The view can rebuild its own chart through BuildChart(i). The index i is captured by value,
    // so each view builds its own chart.
    view->setChartBuilder([this, i] { return BuildChart(i); }, QString::fromLatin1(kCharts[i].file));
    views_.push_back(view);
  }
  // The methods panel's two charts join views_: they get the same file chooser, error reporter and
  // enlarging. They get no chart builder from this page.
  views_.push_back(methods_->curveView());
  views_.push_back(methods_->picardView());
  for (ZoomChartView* view : views_) {
    view->setFileChooser([this](const QString& caption, const QString& filter, const QString& suggested) {
      // Without an injected chooser the lambda returns an empty string, as a cancelled choice
      // would.
      return chooseFile_ ? chooseFile_(true, caption, filter, suggested) : QString();
    });
    view->setErrorReporter([this](const QString& message) { Report(message); });
    // Toggling an enlarged view restores the page; toggling any other view enlarges that one.
    connect(view, &ZoomChartView::enlargeToggled, this, [this, view] { Enlarge(view->isEnlarged() ? nullptr : view); });
  }
  page->addLayout(grid, 1);
  // Starts in the no-study state: an empty table and charts built from an empty method result.
  ShowStudy(nullptr, SolutionCurves{});
}

StudyPageSettings StudyPage::ReadStudySettings() const {
  StudyPageSettings s;
  // The seed is read only while right-hand-side noise is checked; otherwise the settings keep
  // their default.
  if (cbRhsNoise->isChecked()) s.noiseSeed = edNoiseSeed->text().trimmed().toStdString();
  // The operator's noise counts as "1" only when both boxes are checked. A box left checked while
  // disabled reads as "0".
  s.operatorNoise = std::string(cbRhsNoise->isChecked() && cbOpNoise->isChecked() ? "1" : "0");
  s.studyFrom = edStudyFrom->text().toStdString();
  s.studyTo = edStudyTo->text().toStdString();
  s.studyPoints = edStudyPoints->text().toStdString();
  return s;
}

// Fills options only when every input checks out. On failure it returns a message and leaves
// options untouched.
QString StudyPage::ReadStudyOptions(StudyOptions& options) const {
  const StudyPageSettings s = ReadStudySettings();
  FpFlagsKeeper keep;
  const bool autoFrom = QString::fromStdString(s.studyFrom).trimmed().isEmpty();
  const bool autoTo = QString::fromStdString(s.studyTo).trimmed().isEmpty();
  RealReading from = ReadRealText(autoFrom ? "1e-14" : s.studyFrom);
  RealReading to = ReadRealText(autoTo ? "1" : s.studyTo);
  // A given end is checked against a stand-in a decade beyond it for an
  // automatic other end, as the command line does.
  if (autoFrom && !autoTo && to.whole && to.value > 0.0L) from.value = to.value / 10.0L;
  if (autoTo && !autoFrom && from.whole && from.value > 0.0L && from.value < 1e4000L)
    to.value = from.value * 10.0L;
  if (!from.whole) return tr("%1: не число: %2").arg(kStudyFromOption, edStudyFrom->text());
  if (!to.whole) return tr("%1: не число: %2").arg(kStudyToOption, edStudyTo->text());
  const std::string p = s.studyPoints;
  char* end = nullptr;
  errno = 0;
  // strtoll in base 10. The check below rejects empty text, trailing characters (including
  // trailing spaces, since the text is not trimmed) and out-of-range values, which set errno.
  // Leading whitespace is accepted.
  const long long points = std::strtoll(p.c_str(), &end, 10);
  if (p.empty() || end == nullptr || *end != '\0' || errno != 0)
    return tr("%1: не целое число: %2").arg(kStudyPointsOption, edStudyPoints->text());
  const std::string message = CheckStudyRange(from.value, to.value, points);
  if (!message.empty()) return QString::fromStdString(message);
  options.range.from = from.value;
  options.range.to = to.value;
  options.range.autoFrom = autoFrom;
  options.range.autoTo = autoTo;
  options.range.points = static_cast<int>(points);
  return QString();
}

// Keeps the raw study pointer: the study must stay alive until the next ShowStudy call. The table
// is filled and the rule marked before the charts are built, because the charts read the selected
// rule.
void StudyPage::ShowStudy(const StudyView* study, const SolutionCurves& base) {
  study_ = study;
  base_ = base;
  plain_ = study != nullptr ? PlainStudyMethod(study->result, &study->ruleZ) : MethodResult{};
  methods_->ShowMethods(study != nullptr && study->methods ? &*study->methods : nullptr);
  FillTable();
  MarkTableRule();
  RebuildCharts();
}

// Runs when the panel's method or rule changes. The table is refilled for the new method, and the
// panel's rule is selected in it with signals blocked, so that only the one full rebuild below
// runs.
void StudyPage::MethodChosen() {
  // The table shows the chosen method's rules: filled anew, the panel's
  // rule selected in it.
  FillTable();
  const int rule = methods_->ChosenRule();
  // With no chosen rule (-1) the loop does nothing, and FillTable's selection of the best rule
  // stays.
  for (int row = 0; row < twRules->rowCount() && rule >= 0; ++row) {
    if (twRules->item(row, 0)->data(kRuleRole).toInt() == rule) {
      const QSignalBlocker block(twRules);
      twRules->selectRow(row);
    }
  }
  MarkTableRule();
  RebuildCharts();
}

void StudyPage::MarkTableRule() {
  // With no chosen method the table shows the plain study, so there is nothing to mark in the
  // panel.
  if (methods_->ChosenMethod() == nullptr) return;
  methods_->MarkRule(SelectedRule());
}

void StudyPage::FillTable() {
  // Signals stay blocked for the whole fill, including the final selectRow, so no intermediate
  // selection triggers a chart rebuild.
  const QSignalBlocker block(twRules);
  twRules->clearContents();
  twRules->horizontalHeader()->setSortIndicatorShown(false);
  sortColumn_ = -1;
  const MethodResult* method = study_ != nullptr ? ShownMethod() : nullptr;
  // Only defined rules get rows. shown[row] maps a row to the rule's index in the method's rules.
  std::vector<int> shown;  // the defined rules, in the registry's order
  if (method != nullptr) {
    for (int k = 0; k < static_cast<int>(method->rules.size()); ++k)
      if (method->rules[static_cast<std::size_t>(k)].defined) shown.push_back(k);
  }
  const int rows = static_cast<int>(shown.size());
  twRules->setRowCount(rows);
  if (method != nullptr) {
    // Column 1 takes the title of the method's parameter in place of "ALFA".
    twRules->horizontalHeaderItem(1)->setText(ParameterTitle(method->method));
  }
  // Also the exit when no method is shown: method is then null and rows is 0.
  if (rows == 0) return;
  // For a discrete method the parameter prints as a whole number ("%.0Lf").
  const bool whole = IsDiscrete(method->method);
  const int best = BestMethodRule(method->rules);
  int bestRow = 0;
  for (int row = 0; row < rows; ++row) {
    const int k = shown[static_cast<std::size_t>(row)];
    const MethodRuleResult& r = method->rules[static_cast<std::size_t>(k)];
    auto* name = new SortItem(QString::fromUtf8(MethodRuleName(r.rule)));
    name->setData(Qt::UserRole, name->text());
    name->setData(kRuleRole, k);
    // The row number as sort value makes sorting by the name column restore the registry order.
    name->setData(kSortRole, static_cast<double>(row));
    name->setIcon(QIcon(MethodRuleSymbol(r.rule, 14)));
    name->setForeground(MethodRuleColor(r.rule).darker(130));
    if (k == best) {
      name->setText(QStringLiteral("★ ") + name->text());
      bestRow = row;
    }
    twRules->setItem(row, 0, name);
    for (int c = 0; c < 4; ++c) {
      const long double v = kRuleColumns[c].value(r);
      const bool none = c == 3 && !r.point.hasError;
      auto* item = new SortItem(none ? QStringLiteral("-")
                                     : c == 0 && whole ? Real("%.0Lf", v)
                                                       : Real(kRuleColumns[c].format, v));
      // Qt::UserRole keeps the full-precision text ("%.21Lg"), or "-" for a missing error, next to
      // the rounded display text.
      item->setData(Qt::UserRole, none ? QStringLiteral("-") : Real("%.21Lg", v));
      item->setData(kSortRole, static_cast<double>(v));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      twRules->setItem(row, c + 1, item);
    }
    auto* note = new SortItem(tr(NoteText(r.status)));
    note->setData(Qt::UserRole, note->text());
    // A rule that stopped at an end of the sweep gets a red note with a tooltip, and " ⇥" after
    // its parameter value.
    if (r.status == RuleStatus::kLowerEnd || r.status == RuleStatus::kUpperEnd) {
      note->setForeground(QColor(0xb0, 0x00, 0x00));
      note->setToolTip(tr("Правило выбрало конец диапазона перебора: его ответ — граница, "
                                      "а не найденный экстремум; расширьте диапазон ALFA"));
      twRules->item(row, 1)->setText(twRules->item(row, 1)->text() + QStringLiteral(" ⇥"));
    }
    twRules->setItem(row, kNoteColumn, note);
    // The best rule's row is bold on a yellow background. Its tooltip is set only on cells without
    // one, so the boundary note's tooltip is kept.
    if (k == best) {
      for (int c = 0; c < kColumnCount; ++c) {
        QTableWidgetItem* item = twRules->item(row, c);
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
        item->setBackground(QColor(0xff, 0xf4, 0xc0));
        if (item->toolTip().isEmpty())
          item->setToolTip(tr("Ближе всех к оптимальному ALFA по ошибке"));
      }
    }
  }
  twRules->resizeColumnsToContents();
  // Room after the last text, which the frame would otherwise touch.
  twRules->setColumnWidth(kNoteColumn, twRules->columnWidth(kNoteColumn) + 16);
  twRules->updateGeometry();
  // Selects the best rule's row; when the best rule is not among the shown rows, row 0 is
  // selected.
  twRules->selectRow(bestRow);
}

// Returns the rule's index in the method's rules, not the row, so it stays correct after sorting.
// It is -1 with no study or no selection.
int StudyPage::SelectedRule() const {
  if (study_ == nullptr) return -1;
  const QList<QTableWidgetItem*> items = twRules->selectedItems();
  if (items.isEmpty()) return -1;
  int row = twRules->currentRow();
  // Prefers the current row when its first cell is selected; otherwise it takes the row of the
  // first selected item.
  if (row < 0 || !twRules->item(row, 0)->isSelected()) row = items.first()->row();
  return twRules->item(row, 0)->data(kRuleRole).toInt();
}

QString StudyPage::SelectedRowsText() const { return TableText(twRules, true, QLatin1Char('\t'), false); }

QString StudyPage::ChooseCsv(const QString& suggested) {
  // Uses the injected chooser when set, otherwise Qt's save dialog. An empty result means no file.
  if (chooseFile_) return chooseFile_(true, tr("Экспорт CSV"), QStringLiteral("*.csv"), suggested);
  return QFileDialog::getSaveFileName(this, tr("Экспорт CSV"), suggested, QStringLiteral("*.csv"));
}

void StudyPage::Report(const QString& message) {
  // Messages go to the injected reporter when set, otherwise to a warning box over the page.
  if (reportError_) {
    reportError_(message);
  } else {
    QMessageBox::warning(this, QStringLiteral("SOLVA"), message);
  }
}

// Enlarges view over the whole page, or restores the page when view is nullptr. Everything hidden
// last time is shown again first, so switching from one enlarged chart to another starts from the
// full page.
void StudyPage::Enlarge(ZoomChartView* view) {
  // Back first: whatever was hidden for the last chart comes back.
  for (const QPointer<QWidget>& hidden : hidden_)
    if (hidden) hidden->show();
  hidden_.clear();
  const QList<QSplitter*> splitters = Splitters();
  if (enlarged_ != nullptr && view == nullptr) {
    // The splitters as they were before, once the parts shown again are
    // laid out.
    QTimer::singleShot(0, this, [this, splitters, sizes = enlargedSizes_] {
      for (int k = 0; k < splitters.size() && k < sizes.size(); ++k) splitters[k]->setSizes(sizes[k]);
    });
  }
  // Sizes are saved only when leaving the normal page. Switching from one enlarged chart to
  // another keeps the sizes saved before the first one.
  if (enlarged_ == nullptr && view != nullptr) {
    enlargedSizes_.clear();
    for (QSplitter* splitter : splitters) enlargedSizes_ << splitter->sizes();
  }
  for (ZoomChartView* v : views_) v->setEnlarged(false);
  enlarged_ = view;
  if (view == nullptr) return;
  // Every other part of the page steps aside: the controls and, on the way
  // from the chart up to the page's splitter, each splitter's other parts.
  auto hide = [this](QWidget* w) {
    // Only widgets visible at this moment are recorded, so the restore never shows a widget that
    // was hidden before. QPointer skips widgets deleted in the meantime.
    if (w->isVisibleTo(this)) {
      hidden_ << QPointer<QWidget>(w);
      w->hide();
    }
  };
  hide(topBox_);
  for (QWidget* child = view; child != nullptr && child != this; child = child->parentWidget()) {
    QWidget* parent = child->parentWidget();
    if (parent == nullptr) break;
    // The methods panel's chart of a method stands with its list.
    for (QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (sibling == child || qobject_cast<QSplitterHandle*>(sibling) != nullptr) continue;
      // Siblings are hidden only inside splitters and the methods panel, never the splitter
      // handles. Other ancestors, such as the scroll area's content, keep their other children.
      if (qobject_cast<QSplitter*>(parent) != nullptr || parent == methods_) hide(sibling);
    }
  }
  view->setEnlarged(true);
}

// Maps each splitter's object name to its sizes in pixels.
QJsonObject StudyPage::CollectLayout() const {
  QJsonObject layout;
  for (const QSplitter* splitter : Splitters()) {
    // A splitter never shown has no sizes yet: it keeps its first ones.
    const QList<int> sizes = splitter->sizes();
    // An all-zero size list belongs to a splitter never laid out. It is left out, so that reading
    // the session back keeps the initial sizes.
    if (std::any_of(sizes.begin(), sizes.end(), [](int size) { return size > 0; }))
      layout[splitter->objectName()] = SplitterSizesJson(sizes);
  }
  return layout;
}

// Checks each entry and, when apply is true, sets the sizes. It stops at the first unknown name or
// invalid value; entries before it are already applied. Example: "spStudy" with three valid sizes
// passes, while "spOther" returns a message naming "studyLayout.spOther".
QString StudyPage::ApplyLayout(const QJsonObject& layout, bool apply) {
  for (auto it = layout.begin(); it != layout.end(); ++it) {
    QSplitter* splitter = nullptr;
    for (QSplitter* s : Splitters())
      if (s->objectName() == it.key()) splitter = s;
    QList<int> sizes;
    if (splitter == nullptr || !ReadSplitterSizes(it.value(), splitter->count(), sizes))
      return tr("неизвестное поле или значение: studyLayout.") + it.key();
    if (apply) splitter->setSizes(sizes);
  }
  return QString();
}

// The fixed order matters: Enlarge restores enlargedSizes_ to the splitters by position in this
// list.
QList<QSplitter*> StudyPage::Splitters() const { return {spStudy_, spSweep_, spResult_, methods_->splitter()}; }

// which must lie in 0 to kChartCount - 1; it indexes kCharts unchecked.
const char* StudyPage::ChartFileName(int which) { return kCharts[which].file; }
const char* StudyPage::ChartViewName(int which) { return kCharts[which].view; }

std::vector<QChart*> StudyPage::BuildCharts() const {
  // With no study shown, a static empty method result stands in, so the charts are still built.
  static const MethodResult kEmpty;
  const MethodResult* method = ShownMethod();
  return MakeStudyCharts(method != nullptr ? *method : kEmpty, ShownSolutions(),
                         cbGaussAxis->isChecked());
}

const MethodResult* StudyPage::ShownMethod() const {
  if (study_ == nullptr) return nullptr;
  // The panel's chosen method when there is one, otherwise the plain study method built in
  // ShowStudy.
  if (const MethodResult* method = methods_->ChosenMethod()) return method;
  return &plain_;
}

SolutionCurves StudyPage::ShownSolutions() const {
  SolutionCurves curves = base_;
  // The base curves plus the solution of the selected rule, or no rule when the selection is -1.
  if (const MethodResult* method = ShownMethod()) SetMethodRuleSolution(curves, *method, SelectedRule());
  return curves;
}

QChart* StudyPage::BuildChart(int which) const {
  static const MethodResult kEmpty;
  const MethodResult* shown = ShownMethod();
  const MethodResult& method = shown != nullptr ? *shown : kEmpty;
  switch (which) {
    case kLCurveChart:
      return MakeLCurveChart(method);
    case kAlfaChart:
      return MakeResidualChart(method);
    case kErrorChart:
      return MakeErrorChart(method);
    // The solution chart, and any other index, use the selected rule's curves and the Gauss-axis
    // choice.
    default:
      return MakeSolutionChart(ShownSolutions(), cbGaussAxis->isChecked());
  }
}

void StudyPage::RebuildCharts() {
  for (int i = 0; i < kChartCount; ++i) {
    QChart* old = charts_[i]->chart();
    charts_[i]->setChart(BuildChart(i));
    // QChartView::setChart releases the previous chart without deleting it, so the old chart is
    // deleted here once it has been replaced.
    delete old;
  }
}

void StudyPage::RebuildSolutionChart() {
  // Rebuilds only the solution chart, the one that depends on the selected rule and the Gauss
  // axis.
  QChart* old = charts_[kSolutionChart]->chart();
  charts_[kSolutionChart]->setChart(BuildChart(kSolutionChart));
  delete old;
}

}  // namespace solva
