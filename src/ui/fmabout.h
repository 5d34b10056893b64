// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_UI_FMABOUT_H_
#define SOLVA_UI_FMABOUT_H_

#include <QWidget>

class QPlainTextEdit;

namespace solva {

// The about window "О программе": one memo `mmAbout` with a one-line text.
// Created hidden at start; closing it only hides it.
class fmAbout : public QWidget {
  Q_OBJECT

 public:
  explicit fmAbout(QWidget* parent = nullptr);

  QPlainTextEdit* mmAbout;
};

}  // namespace solva

#endif  // SOLVA_UI_FMABOUT_H_
