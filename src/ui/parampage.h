// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_UI_PARAMPAGE_H_
#define SOLVA_UI_PARAMPAGE_H_

#include <QList>
#include <QWidget>

#include "run/docalc.h"
#include "ui/page_fields.h"

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace solva {

struct ProblemKind;

// The page "Параметры уравнения" (tsParamSet): the lists of the method and
// the exact solution (gbListSet: cbMethod, cbEquatS) and the fourteen fields
// of the initial parameters (gbBegPar: meLimUp ... meBegArg), each with its
// caption. A text that is read only in part is tinted as it is typed, with
// the value the calculation will use as its tooltip.
//
// The fields that do not apply to the chosen problem are disabled and show
// what it uses instead (ShowProblem); the user's own text comes back when
// they apply again.
//
// The rows of gbBegPar stand where the form places them: a/b, c/d and de/h
// 16 pixels apart, so that those 21-pixel fields overlap. With spaced
// fields (an option) the fourteen rows stand evenly, none overlapping, and
// the group grows to hold them.
class ParamPage : public QWidget {
  Q_OBJECT

 public:
  explicit ParamPage(QWidget* parent = nullptr);

  QComboBox* methodList() const { return cbMethod_; }
  QComboBox* solutionList() const { return cbEquatS_; }
  // One of the fourteen fields by its name (nullptr for another name), and
  // all of them in the order of the page.
  QLineEdit* field(const QString& name) const;
  const QList<QLineEdit*>& fields() const { return fields_; }

  // The parameters as the fields and lists hold them, as the calculation of
  // `kind` reads them: a field that does not apply to the problem gives its
  // default text (whatever it shows is never read), a square problem's m
  // follows n, and a problem without a choice of exact solutions gets the
  // default one.
  ParamTexts ReadParamTexts(const ProblemKind& kind) const;

  // The session's side: every field and list by its name (see
  // CollectPageFields), and one stored field checked or applied; the list
  // of exact solutions takes an index below `solutions` (the count of the
  // problem the session chooses).
  void CollectFields(QJsonObject& fields) const { CollectPageFields(*this, fields); }
  FieldFit ApplyField(const QString& name, const QJsonValue& value, bool apply, int solutions);

  // Every field and list as the window opens.
  void RestoreDefaults();

  // Follows the chosen problem: greys the fields that do not apply to it,
  // with the value it uses (m = n for a square problem, the data files'
  // sizes once `state` has read them) and the reason as the tooltip.
  void ShowProblem(const ProblemKind& kind, const CalcState& state);
  // The exact solutions are `kind`'s; the number chosen stays when it has
  // as many.
  void ShowSolutions(const ProblemKind& kind);

  // The rows of gbBegPar evenly spaced (true) or where the form places them.
  void setSpacedFields(bool spaced);
  bool spacedFields() const { return spaced_; }

 signals:
  // A field's text or a list's choice changed.
  void changed();
  // The text of n changed (a square problem's m follows it).
  void sizeChanged();

 private:
  void PlaceRows();

  QComboBox* cbMethod_ = nullptr;
  QComboBox* cbEquatS_ = nullptr;
  QGroupBox* gbBegPar_ = nullptr;
  QList<QLineEdit*> fields_;
  int fieldLeft_ = 280;
  bool spaced_ = false;
};

}  // namespace solva

#endif  // SOLVA_UI_PARAMPAGE_H_
