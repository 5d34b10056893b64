// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/fmabout.h"

#include <QKeySequence>
#include <QPlainTextEdit>
#include <QShortcut>

#include "ui/secondary.h"

namespace solva {

fmAbout::fmAbout(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("fmAbout");
  // Escape closes the window, as it does a dialog.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
  setWindowTitle(tr("О программе"));
  // No icon of its own: the window shows the application's icon.
  mmAbout = SetUpMemoWindow(this, "mmAbout", 471, 338);
  mmAbout->setPlainText(
      tr("   Программа SOLVA предназначена для изучения регуляризованного решения ..."));
}

}  // namespace solva
