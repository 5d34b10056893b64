// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/page_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace solva {

// Line edits are stored as strings, boxes as bools and lists as numeric indices, the JSON types
// that ApplyPageField expects; a repeated objectName keeps the last control found.
void CollectPageFields(const QWidget& page, QJsonObject& fields, const QList<const QObject*>& skip) {
  for (const QLineEdit* field : page.findChildren<QLineEdit*>()) {
    if (skip.contains(field)) continue;
    fields[field->objectName()] = field->text();
  }
  // Only line edits are checked against skip; every box and list is stored.
  for (const QCheckBox* box : page.findChildren<QCheckBox*>()) fields[box->objectName()] = box->isChecked();
  for (const QComboBox* list : page.findChildren<QComboBox*>())
    fields[list->objectName()] = list->currentIndex();
}

FieldFit ApplyPageField(QWidget& page, const QString& name, const QJsonValue& value, bool apply,
                        const QList<const QObject*>& skip, int listCount) {
  QWidget* w = page.findChild<QWidget*>(name);
  if (w == nullptr) return FieldFit::kNotHere;
  if (skip.contains(w)) return FieldFit::kBad;
  // The control's type and the JSON type must both match; a string for a check box falls through
  // to kBad.
  if (auto* field = qobject_cast<QLineEdit*>(w); field && value.isString()) {
    if (apply) field->setText(value.toString());
  } else if (auto* box = qobject_cast<QCheckBox*>(w); box && value.isBool()) {
    if (apply) box->setChecked(value.toBool());
  } else if (auto* list = qobject_cast<QComboBox*>(w);
             list && value.isDouble() && value.toInt(-1) >= 0 &&
             value.toInt(-1) < (listCount >= 0 ? listCount : list->count())) {
    if (apply) list->setCurrentIndex(value.toInt());
  } else {
    return FieldFit::kBad;
  }
  // With apply false this still returns kApplied, meaning the value would fit.
  return FieldFit::kApplied;
}

}  // namespace solva
