// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_UI_METHODS_PANEL_H_
#define SOLVA_UI_METHODS_PANEL_H_

#include <QWidget>

#include "study/methods.h"

class QComboBox;
class QSplitter;
class QTableWidget;

namespace solva {

class ZoomChartView;

// The methods side by side on the study page: the table methods x rules
// (twMethods: a row a rule, a column a method, each cell the rule's
// parameter and the relative error in per cent; "-" where the rule does not
// apply; the least error of each method among its rules other than the
// optimal one in bold, the least of all also on a green ground), the chosen
// method's curve (combo box cbStudyMethod, chart view cvMethod: residual, norm
// and error against its parameter) and the Picard plot (chart view
// cvPicard), side by side in the splitter spMethods. Both charts zoom and
// export as the study's charts do (ZoomChartView).
//
// The chosen method and one of its rules are what the study page's charts
// show: choosing a method in the combo box chooses its best rule (the least
// error but the optimal one); a click on a cell of the table chooses the
// cell's method and rule (its best rule where the cell's does not apply).
// The chosen cell is the table's current one.
class MethodsPanel : public QWidget {
  Q_OBJECT

 public:
  explicit MethodsPanel(QWidget* parent = nullptr);

  // Shows the methods of a study, or nothing (nullptr); the method stays
  // chosen, its rule becomes its best one. Emits no signal.
  void ShowMethods(const MethodsResult* methods);

  // The chosen method's results, or nullptr (no methods shown, or the
  // chosen one not among them).
  const MethodResult* ChosenMethod() const;
  // The chosen rule, an index into ChosenMethod()->rules, or -1.
  int ChosenRule() const { return ChosenMethod() != nullptr ? chosenRule_ : -1; }
  // Makes `rule` (an index into ChosenMethod()->rules; -1 or an undefined
  // one: none) the chosen rule and marks its cell, without a signal: the
  // page keeps the mark on the rule its own table shows.
  void MarkRule(int rule);

  QTableWidget* table() const { return twMethods; }
  ZoomChartView* curveView() const { return cvMethod; }
  ZoomChartView* picardView() const { return cvPicard; }
  QSplitter* splitter() const { return splitter_; }

 signals:
  // The user chose another method or rule.
  void choiceChanged();

 private:
  void ShowCurve();
  // The chosen method's results, or an empty result of the combo box's
  // method.
  const MethodResult& ShownCurve() const;
  // Chooses the rule `rule` of the combo box's method (-1 or an undefined
  // rule: its best), shows the method's curve and marks the rule's cell.
  void Choose(int rule);
  void MarkChosenCell();

  QTableWidget* twMethods;
  QComboBox* cbStudyMethod;
  ZoomChartView* cvMethod;
  ZoomChartView* cvPicard;
  QSplitter* splitter_;
  mutable MethodResult none_;  // the curve of no study
  const MethodsResult* methods_ = nullptr;
  int chosenRule_ = -1;
};

}  // namespace solva

#endif  // SOLVA_UI_METHODS_PANEL_H_
