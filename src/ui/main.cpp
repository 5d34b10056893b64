// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QLabel label("SOLVA");
  label.show();
  return app.exec();
}
