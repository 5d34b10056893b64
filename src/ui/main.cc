// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "ui/fmmain.h"
#include "ui/pictures.h"

int main(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::fputs("solva " SOLVA_VERSION "\n", stdout);
      return 0;
    }
  }
  QApplication app(argc, argv);
  // Desktop shells match the window to solva.desktop, its name and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("solva"));
  QApplication::setWindowIcon(solva::HandshakeIcon());
  // The main window creates the author and about windows, hidden.
  solva::fmMain window;
  window.show();
  return app.exec();
}
