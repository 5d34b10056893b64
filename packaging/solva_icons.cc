// SOLVA - regularized solution of Fredholm integral equations of the first kind.
//
// solva-icons DIR: renders the application icon, the satellite dish on blue
// that the main window shows (PaintDish, ui/pictures.cc), into the layout of
// the freedesktop "hicolor" icon theme:
//   DIR/hicolor/NxN/apps/solva.png   for N = 16, 22, 24, 32, 48, 64, 128, 256
//   DIR/hicolor/scalable/apps/solva.svg
// Each file is written to a temporary file and renamed into place. Exit
// status 0 when every file was written, 1 when one failed, 2 on a usage error.
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QString>
#include <QSvgGenerator>
#include <cstdio>

#include "ui/pictures.h"

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Writes `data` (or, when `image` is given, that image as PNG) to
// DIR/hicolor/SUB/apps/NAME through a temporary file. Prints the reason and
// returns false on a failure.
bool Save(const QString& dir, const QString& sub, const QString& name, const QImage* image,
          const QByteArray& data) {
  const QString folder = dir + "/hicolor/" + sub + "/apps";
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "solva-icons: cannot create %s\n", qPrintable(folder));
    return false;
  }
  QSaveFile file(folder + "/" + name);
  bool ok = file.open(QIODevice::WriteOnly);
  if (ok) ok = image != nullptr ? image->save(&file, "PNG") : file.write(data) == data.size();
  if (ok) ok = file.commit();
  if (!ok) {
    std::fprintf(stderr, "solva-icons: cannot write %s: %s\n", qPrintable(file.fileName()),
                 qPrintable(file.errorString()));
  }
  return ok;
}

// The icon as a `size` x `size` PNG picture with a transparent ground.
QImage RenderPng(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 16.0, size / 16.0);
  solva::PaintDish(p);
  p.end();
  return image;
}

// The icon as an SVG document on the same 16 x 16 coordinate system, 16 x 16
// pixels large; empty when the painter cannot start or finish.
QByteArray RenderSvg() {
  QBuffer buffer;
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(QSize(16, 16));
  svg.setViewBox(QRectF(0, 0, 16, 16));
  svg.setTitle(QStringLiteral("SOLVA"));
  svg.setDescription(QStringLiteral("A satellite dish on blue"));
  QPainter p;
  if (!p.begin(&svg)) return {};
  p.setRenderHint(QPainter::Antialiasing);
  solva::PaintDish(p);
  if (!p.end()) return {};
  // QSvgGenerator gives the size in millimetres; icon themes expect pixels.
  QString text = QString::fromUtf8(buffer.data());
  text.replace(QRegularExpression(R"(<svg width="[^"]*" height="[^"]*")"),
               R"(<svg width="16" height="16")");
  return text.toUtf8();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: solva-icons DIR\n");
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  bool ok = true;
  for (int size : kSizes) {
    const QImage image = RenderPng(size);
    ok = Save(dir, QString("%1x%1").arg(size), "solva.png", &image, {}) && ok;
  }
  const QByteArray svg = RenderSvg();
  if (svg.isEmpty()) {
    std::fprintf(stderr, "solva-icons: cannot draw the SVG picture\n");
    ok = false;
  } else {
    ok = Save(dir, "scalable", "solva.svg", nullptr, svg) && ok;
  }
  return ok ? 0 : 1;
}
