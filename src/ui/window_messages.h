// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_UI_WINDOW_MESSAGES_H_
#define SOLVA_UI_WINDOW_MESSAGES_H_

#include <QString>
#include <QStringList>

namespace solva {

// A refusal of the core as the window tells it. The core says its refusals
// in the current language (the window's); those of the study and the noise
// name the command line's option ("--noise-seed: ..."), which the window
// replaces with the caption of the field the user typed into. Other
// messages pass unchanged.
//
// `fields` receives the objectName of every field the refusal concerns, so
// that the window can mark them (n and m for a size refused for its memory,
// a and b when they coincide, ...); it stays empty when the message names no
// field. `option` is the field the core named (CalcError::field, "n"), if
// any; the refusals of the parameters page are found by it or, for those
// that name no field, by their start in the current language.
QString WindowMessage(const QString& coreMessage, QStringList* fields = nullptr,
                      const QString& option = QString());

// The window's field for the command line's option `option` (its name
// without dashes, as CalcError::field gives it): its objectName and caption.
// False when the window has no field of its own for it.
bool FieldOfOption(const QString& option, QString* field, QString* caption);

}  // namespace solva

#endif  // SOLVA_UI_WINDOW_MESSAGES_H_
