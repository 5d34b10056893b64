// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_UI_PAGE_FIELDS_H_
#define SOLVA_UI_PAGE_FIELDS_H_

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

class QObject;
class QWidget;

namespace solva {

// The fields of a page as a session stores them: every line edit's text,
// check box's state and list's index under the control's objectName.
// The controls in `skip` (shown values, not settings) are left out.
void CollectPageFields(const QWidget& page, QJsonObject& fields,
                       const QList<const QObject*>& skip = {});

// What ApplyPageField made of one stored field.
enum class FieldFit { kApplied, kNotHere, kBad };

// Checks `value` against the page's control `name` and, with `apply`, puts
// it there: kNotHere when the page has no such control, kBad when the value
// does not fit it (a text for a box, an index beyond the list, a control in
// `skip`). `listCount`, when not negative, is the number of items a list
// will have (its problem applied first) instead of the number it has.
FieldFit ApplyPageField(QWidget& page, const QString& name, const QJsonValue& value, bool apply,
                        const QList<const QObject*>& skip = {}, int listCount = -1);

}  // namespace solva

#endif  // SOLVA_UI_PAGE_FIELDS_H_
