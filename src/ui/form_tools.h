// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_UI_FORM_TOOLS_H_
#define SOLVA_UI_FORM_TOOLS_H_

#include <QFontMetrics>
#include <QIcon>
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace solva {

// The pieces the window's pages are built of. Every control gets its form
// name as its objectName.

// A label at (left, top), as wide as its caption.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top);

// The width a caption needs: a caption padded with a run of blanks (see
// MakeRowCaption) its words, one blank and its symbol; any other its text.
int CaptionWidth(const QFontMetrics& metrics, const QString& caption);

// A row caption from (left, top) to just before `right`. A caption padded
// with a run of blanks, meant to end in its symbol just before the field on
// its right in the form's original font, is drawn in two parts instead: the
// words at the left edge and the symbol at the right edge (other fonts give
// blanks and letters other widths). text() stays the caption as written.
QLabel* MakeRowCaption(QWidget* parent, const char* name, const QString& caption, int left,
                       int top, int right);

// The text a field opens with: the parameter table's default for the
// parameters and drawing settings, `own` for the window's other fields.
QString DefaultFieldText(const char* control, const char* own);
// Whether a drawing flag's box opens checked.
bool DefaultChecked(const char* control);

QLineEdit* MakeField(QWidget* parent, const char* name, const QString& text, QRect place);
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QIcon& icon, QRect place);

}  // namespace solva

#endif  // SOLVA_UI_FORM_TOOLS_H_
