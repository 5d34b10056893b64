// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/secondary.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

namespace solva {

QPlainTextEdit* SetUpMemoWindow(QWidget* window, const char* memoName, int width, int height) {
  auto* memo = new QPlainTextEdit(window);
  memo->setObjectName(memoName);
  memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(memo);
  // Closing only hides the window, and it never keeps the program running.
  window->setAttribute(Qt::WA_QuitOnClose, false);
  window->resize(width, height);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(),
                                            screen->availableGeometry()));
  }
  return memo;
}

void ShowToFront(QWidget* window) {
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace solva
