// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/fmautor.h"

#include <QKeySequence>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextDocument>

#include "ui/pictures.h"
#include "ui/secondary.h"

namespace solva {

fmAutor::fmAutor(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("fmAutor");
  // Escape closes the window, as it does a dialog.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
  setWindowTitle(tr("Об авторе"));
  setWindowIcon(HardHatIcon());
  mmAutor = SetUpMemoWindow(this, "mmAutor", 265, 111);
  // Eight lines, the sixth one empty.
  mmAutor->setPlainText(tr("SOLVA, версия 1.0\n"
      "Регуляризация интегральных\n"
      "уравнений Фредгольма 1-го рода\n"
      "сглаживающим функционалом.\n"
      "Учебно-исследовательская программа.\n"
      "\n"
      "Разработка: команда проекта SOLVA\n"
      "Свободное использование в обучении."));
  // The design's client area is 111 high; in a font with a larger line
  // spacing the window grows until all eight lines show.
  const int needed = 8 * mmAutor->fontMetrics().lineSpacing() +
                     2 * static_cast<int>(mmAutor->document()->documentMargin()) +
                     2 * mmAutor->frameWidth() + 2;
  if (height() < needed) resize(width(), needed);
}

}  // namespace solva
