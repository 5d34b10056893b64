// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include <QApplication>

#include "ui/fmmain.h"
#include "ui/pictures.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setWindowIcon(solva::HandshakeIcon());
  // The main window creates the author and about windows, hidden.
  solva::fmMain window;
  window.show();
  return app.exec();
}
