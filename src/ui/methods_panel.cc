// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/methods_panel.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <cstdio>

#include "charts/picard_chart.h"
#include "charts/study_charts.h"
#include "problem/fpfault.h"
#include "ui/zoomchartview.h"

namespace solva {

// Builds the table with one row per rule and no columns yet, the method combo box and the two
// chart views, and lays them into the splitter. It ends with ShowMethods(nullptr), so the panel
// starts empty: the combo box's method is chosen and the rule is -1.
MethodsPanel::MethodsPanel(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  // The row count is fixed here. ShowMethods sets the column count for each study.
  twMethods = new QTableWidget(kMethodRuleCount, 0, this);
  twMethods->setObjectName("twMethods");
  // With no edit triggers, a click only selects a cell, and cellClicked turns it into a choice.
  twMethods->setEditTriggers(QAbstractItemView::NoEditTriggers);
  twMethods->setWordWrap(true);
  QStringList rules;
  for (int i = 0; i < kMethodRuleCount; ++i)
    rules << QString::fromUtf8(MethodRuleName(static_cast<MethodRule>(i)));
  twMethods->setVerticalHeaderLabels(rules);
  twMethods->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  twMethods->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // A tenth smaller than the window's font, which is given in points or,
  // on some platforms and styles, in pixels (then its point size is -1).
  QFont font = twMethods->font();
  // pointSizeF() is -1 for a font given in pixels, so only the pixel size can shrink then. For
  // example, 10 pt becomes 9 pt, and 13 px becomes qRound(11.7) = 12 px. qMax keeps a 1 px font
  // from rounding to 0.
  if (font.pointSizeF() > 0) {
    font.setPointSizeF(font.pointSizeF() * 0.9);
  } else if (font.pixelSize() > 0) {
    font.setPixelSize(qMax(1, qRound(font.pixelSize() * 0.9)));
  }
  twMethods->setFont(font);
  twMethods->setToolTip(tr("Параметр метода (ALFA, k для tsvd, итерации для cgls) | относительная ошибка, %; жирным - лучшее правило метода, "
      "на зелёном - лучшее из всех (без оптимального)"));
  cbStudyMethod = new QComboBox(this);
  cbStudyMethod->setObjectName("cbStudyMethod");
  for (int m = 0; m < kMethodCount; ++m)
    cbStudyMethod->addItem(QString::fromUtf8(MethodKey(static_cast<Method>(m))));
  // The items are added in enum order from 0, so a combo index equals the Method value.
  // ChosenMethod and the cellClicked handler depend on that match.
  cbStudyMethod->setCurrentIndex(static_cast<int>(Method::kTikhonov1));
  cvMethod = new ZoomChartView(this);
  cvMethod->setObjectName("cvMethod");
  // As tall as the page's charts: a lower one would cut its labels.
  cvMethod->setMinimumSize(220, 220);
  // The builder reads ShownCurve when it is called, so it follows whatever method is chosen at
  // that moment.
  cvMethod->setChartBuilder([this] { return BuildMethodCurveChart(ShownCurve()); }, QStringLiteral("method"));
  connect(cbStudyMethod, &QComboBox::currentIndexChanged, this, [this] {
    // A new method drops the old rule: -1 makes Choose take the method's best rule.
    Choose(-1);
    emit choiceChanged();
  });
  connect(twMethods, &QTableWidget::cellClicked, this, [this](int row, int column) {
    // methods_ is null while no study is shown. The column indexes methods_->methods in the same
    // order the table's columns were filled.
    if (methods_ == nullptr || column < 0 || column >= static_cast<int>(methods_->methods.size()))
      return;
    const int method = static_cast<int>(methods_->methods[static_cast<std::size_t>(column)].method);
    {
      // One choice, one signal: the combo box follows quietly.
      const QSignalBlocker block(cbStudyMethod);
      // Blocked so the combo box's own handler does not run Choose(-1) and emit a second
      // choiceChanged.
      cbStudyMethod->setCurrentIndex(method);
    }
    // The row is the rule's index. Choose falls back to the method's best rule when that rule is
    // undefined.
    Choose(row);
    emit choiceChanged();
  });
  cvPicard = new ZoomChartView(this);
  cvPicard->setObjectName("cvPicard");
  cvPicard->setMinimumSize(220, 220);
  cvPicard->setChartBuilder(
      [this] { return BuildPicardChart(methods_ != nullptr ? methods_->picard : std::vector<PicardRow>{}); },
      QStringLiteral("picard"));
  // The table, the method's curve and the Picard plot side by side, their
  // widths the reader's (spMethods, remembered in the session).
  splitter_ = new QSplitter(Qt::Horizontal, this);
  splitter_->setObjectName("spMethods");
  // No pane can be dragged down to zero width.
  splitter_->setChildrenCollapsible(false);
  splitter_->addWidget(twMethods);
  auto* curveBox = new QWidget(splitter_);
  auto* curve = new QVBoxLayout(curveBox);
  curve->setContentsMargins(0, 0, 0, 0);
  curve->setSpacing(2);
  curve->addWidget(cbStudyMethod, 0);
  curve->addWidget(cvMethod, 1);
  splitter_->addWidget(curveBox);
  splitter_->addWidget(cvPicard);
  // Of the extra width, the table gets 6 parts in 12 and each chart 3.
  splitter_->setStretchFactor(0, 6);
  splitter_->setStretchFactor(1, 3);
  splitter_->setStretchFactor(2, 3);
  row->addWidget(splitter_);
  ShowMethods(nullptr);
}

// When the combo's method is not in the study, none_ stands in, carrying only that method. An
// empty combo box (index -1) gives the value 1. The reference stays valid because none_ is a
// member; it is mutable so this const method can set it.
const MethodResult& MethodsPanel::ShownCurve() const {
  if (const MethodResult* shown = ChosenMethod()) return *shown;
  none_.method = static_cast<Method>(cbStudyMethod->currentIndex() < 0 ? 1 : cbStudyMethod->currentIndex());
  return none_;
}

void MethodsPanel::ShowCurve() {
  FpFlagsKeeper keep;
  // QChartView::setChart releases its previous chart without deleting it, so the old chart is
  // deleted only after the new one is in place.
  QChart* old = cvMethod->chart();
  cvMethod->setChart(BuildMethodCurveChart(ShownCurve()));
  delete old;
}

const MethodResult* MethodsPanel::ChosenMethod() const {
  if (methods_ == nullptr) return nullptr;
  // This is a linear search that matches each result's Method value against the combo index. It
  // returns null when the study left the method out.
  for (const MethodResult& r : methods_->methods)
    if (static_cast<int>(r.method) == cbStudyMethod->currentIndex()) return &r;
  return nullptr;
}

void MethodsPanel::Choose(int rule) {
  FpFlagsKeeper keep;
  const MethodResult* chosen = ChosenMethod();
  // Reset first so that, with no chosen method, the rule stays -1.
  chosenRule_ = -1;
  if (chosen != nullptr) {
    const bool defined = rule >= 0 && rule < static_cast<int>(chosen->rules.size()) &&
                         chosen->rules[static_cast<std::size_t>(rule)].defined;
    // For example, Choose(3) where rules[3] is undefined, or Choose(-1), both give
    // BestMethodRule(chosen->rules).
    chosenRule_ = defined ? rule : BestMethodRule(chosen->rules);
  }
  // The curve is redrawn because the method may have changed along with the rule.
  ShowCurve();
  MarkChosenCell();
}

void MethodsPanel::MarkRule(int rule) {
  const MethodResult* chosen = ChosenMethod();
  const bool defined = chosen != nullptr && rule >= 0 && rule < static_cast<int>(chosen->rules.size()) &&
                       chosen->rules[static_cast<std::size_t>(rule)].defined;
  // Unlike Choose, an undefined rule gives no mark here rather than the best rule, and the curve
  // is left as it is.
  chosenRule_ = defined ? rule : -1;
  MarkChosenCell();
}

void MethodsPanel::MarkChosenCell() {
  // The current cell is set from code, so no table signal may leave this method.
  const QSignalBlocker block(twMethods);
  const MethodResult* chosen = ChosenMethod();
  if (chosen == nullptr || chosenRule_ < 0) {
    twMethods->setCurrentCell(-1, -1);
    return;
  }
  // The pointer difference is the column, because chosen points into methods_->methods and the
  // columns follow that vector's order.
  const int column = static_cast<int>(chosen - methods_->methods.data());
  twMethods->setCurrentCell(chosenRule_, column);
}

void MethodsPanel::ShowMethods(const MethodsResult* methods) {
  FpFlagsKeeper keep;
  // Only the pointer is kept. The caller's MethodsResult must outlive its showing, since
  // ChosenMethod and the clicks read it later.
  methods_ = methods;
  const int count = methods != nullptr ? static_cast<int>(methods->methods.size()) : 0;
  twMethods->clearContents();
  twMethods->setColumnCount(count);
  QStringList titles;
  // The least error of each method and of all, the optimal rule left out.
  std::vector<long double> best(static_cast<std::size_t>(count), -1.0L);
  long double overall = -1.0L;
  for (int m = 0; m < count; ++m) {
    const MethodResult& r = methods->methods[static_cast<std::size_t>(m)];
    titles << QString::fromUtf8(MethodKey(r.method));
    for (const MethodRuleResult& q : r.rules) {
      if (!q.defined || !q.point.hasError || q.rule == MethodRule::kOptimal) continue;
      long double& b = best[static_cast<std::size_t>(m)];
      // For example, rule errors of 0.05 and 0.02, with the optimal rule's 0.01 skipped, give a
      // best of 0.02 for the method.
      if (b < 0.0L || q.point.error < b) b = q.point.error;
    }
    const long double b = best[static_cast<std::size_t>(m)];
    // overall ends as the least of the methods' bests, or stays -1 if no method has an error.
    if (b >= 0.0L && (overall < 0.0L || b < overall)) overall = b;
  }
  twMethods->setHorizontalHeaderLabels(titles);
  for (int m = 0; m < count; ++m) {
    const MethodResult& r = methods->methods[static_cast<std::size_t>(m)];
    const bool whole = IsDiscrete(r.method);
    // A method with fewer rules than rows leaves the lower cells without items.
    for (int i = 0; i < kMethodRuleCount && i < static_cast<int>(r.rules.size()); ++i) {
      const MethodRuleResult& q = r.rules[static_cast<std::size_t>(i)];
      QString text = QStringLiteral("-");
      if (q.defined && !q.point.hasError) {
        // Discrete methods show a whole number (for example 12). The others show two decimals in
        // exponent form (for example 1.23e-05).
        text = whole ? QString::number(static_cast<double>(q.point.parameter), 'f', 0)
                     : QString::number(static_cast<double>(q.point.parameter), 'e', 2);
      } else if (q.defined) {
        char buf[96];
        if (whole) {
          // snprintf with the L length modifier formats the long double without narrowing it. An
          // error of 0.0456 gives "4.56 %".
          std::snprintf(buf, sizeof buf, "%.0Lf | %.2Lf %%", q.point.parameter,
                        100.0L * q.point.error);
        } else {
          std::snprintf(buf, sizeof buf, "%.2Le | %.2Lf %%", q.point.parameter,
                        100.0L * q.point.error);
        }
        text = QString::fromUtf8(buf);
      }
      // Two lines a cell (the parameter above the error) keep the five
      // methods within the page's width; a copy gives the one line.
      auto* item = new QTableWidgetItem(QString(text).replace(QStringLiteral(" | "), QStringLiteral("\n")));
      // The one-line text is kept in UserRole for copying, while the shown text has the line
      // break.
      item->setData(Qt::UserRole, text);
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      const bool counts = q.defined && q.point.hasError && q.rule != MethodRule::kOptimal;
      // Exact equality is sound here, because best holds a value copied from this same field.
      // Several rules tying for the least are all bold.
      if (counts && q.point.error == best[static_cast<std::size_t>(m)]) {
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
        // The green ground is drawn only inside a bold cell, on the method whose best equals the
        // least of all.
        if (q.point.error == overall) item->setBackground(QColor(200, 240, 200));
      }
      twMethods->setItem(i, m, item);
    }
  }
  // The combo box is left alone, so the method stays and its rule becomes its best. No signal is
  // emitted.
  Choose(-1);
  QChart* old = cvPicard->chart();
  cvPicard->setChart(BuildPicardChart(methods != nullptr ? methods->picard
                                                          : std::vector<PicardRow>{}));
  // The Picard chart is replaced in the same way as the curve, deleting the chart it showed
  // before.
  delete old;
}

}  // namespace solva
