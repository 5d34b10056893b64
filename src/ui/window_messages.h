// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_UI_WINDOW_MESSAGES_H_
#define SOLVA_UI_WINDOW_MESSAGES_H_

#include <QString>
#include <QStringList>

namespace solva {

// A refusal of the core as the window tells it. The core's messages of the
// study and the noise name the command line's option in English
// ("--noise-seed: 'abc' is not a whole number ..."); the window says the same
// in its language (Russian, or the English translation) with the caption of
// the field the user typed into. Messages that already speak Russian (the
// core's own) pass unchanged.
//
// `fields` receives the objectName of every field the refusal concerns, so
// that the window can mark them (n and m for a size refused for its memory,
// a and b when they coincide, ...); it stays empty when the message names no
// field.
QString WindowMessage(const QString& coreMessage, QStringList* fields = nullptr);

// The window's field for the command line's option `option` (its name
// without dashes, as CalcError::field gives it): its objectName and caption.
// False when the window has no field of its own for it.
bool FieldOfOption(const QString& option, QString* field, QString* caption);

}  // namespace solva

#endif  // SOLVA_UI_WINDOW_MESSAGES_H_
