// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_UI_SECONDARY_H_
#define SOLVA_UI_SECONDARY_H_

class QPlainTextEdit;
class QWidget;

namespace solva {

// Shared set-up of the two small text windows: a memo with the default memo
// settings (editable, word wrap, no scroll bars) filling the client area,
// window size `width` x `height`, centred on the screen.
QPlainTextEdit* SetUpMemoWindow(QWidget* window, const char* memoName, int width, int height);

// Shows a secondary window, or brings it to the front when it is shown.
void ShowToFront(QWidget* window);

}  // namespace solva

#endif  // SOLVA_UI_SECONDARY_H_
