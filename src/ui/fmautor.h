// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_UI_FMAUTOR_H_
#define SOLVA_UI_FMAUTOR_H_

#include <QWidget>

class QPlainTextEdit;

namespace solva {

// The author window "Об авторе": one memo `mmAutor` with the eight-line
// credits text. Created hidden at start; closing it only hides it.
class fmAutor : public QWidget {
  Q_OBJECT

 public:
  explicit fmAutor(QWidget* parent = nullptr);

  QPlainTextEdit* mmAutor;
};

}  // namespace solva

#endif  // SOLVA_UI_FMAUTOR_H_
