// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_UI_FIND_CONTROL_H_
#define SOLVA_UI_FIND_CONTROL_H_

#include <QObject>
#include <QString>
#include <QtGlobal>

namespace solva {

// The control of the window (or of a page) named `name`, of type T: every
// control carries its form name as its objectName. A name that is not there
// is a fault of the caller, not a missing feature: it stops at once with the
// name rather than failing later on a null pointer.
template <class T = QWidget>
T* Find(const QObject& owner, const char* name) {
  T* control = owner.findChild<T*>(QString::fromLatin1(name));
  if (control == nullptr) qFatal("no control %s in %s", name, qPrintable(owner.objectName()));
  return control;
}

}  // namespace solva

#endif  // SOLVA_UI_FIND_CONTROL_H_
