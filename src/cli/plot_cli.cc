// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "cli/plot_cli.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <clocale>
#include <cstdlib>

#include "plot/plot.h"
#include "problem/fpfault.h"
#include "problem/messages.h"
#include "qtcanvas/qimage_canvas.h"

namespace solva {
namespace {

// The largest side of a plot image (4096 x 4096 takes 64 MB): keeps a
// typing slip from asking for an image that does not fit in memory.
constexpr int kMaxPlotSide = 4096;

// A side length: plain decimal digits, 1 .. kMaxPlotSide.
bool ParseSide(const std::string& text, int& side) {
  if (text.empty() || text.size() > 5) return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < 1 || v > kMaxPlotSide) return false;
  side = v;
  return true;
}

// Qt's notice that it picked a runtime directory itself says nothing about
// the plot; every other message goes to the default handler.
QtMessageHandler previous_handler = nullptr;

void QuietRuntimeDirNotice(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
  if (type == QtWarningMsg && msg.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
    return;
  if (previous_handler != nullptr) previous_handler(type, context, msg);
}

// Text fonts need a QGuiApplication. The command line has none of its own,
// so one is made at the first plot and kept for the rest of the process;
// without a display it runs on the offscreen platform.
void EnsureGuiApplication() {
  if (QCoreApplication::instance() != nullptr) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
      throw CalcError(Say("график не нарисовать: %1", Say("программа работает без Qt Gui")));
    }
    return;
  }
  UseOffscreenPlatform();
  QuietQtRuntimeNotice();
  static int argc = 1;
  static char name[] = "solva-cli";
  static char* argv[] = {name, nullptr};
  // Deliberately never deleted: it must outlive every plot, and destroying
  // it among the static destructors at exit gains nothing.
  new QGuiApplication(argc, argv);
  // Qt has set the C locale from the environment: numbers written from here
  // on (the JSON, the CSV) keep their decimal point.
  setlocale(LC_NUMERIC, "C");
}

}  // namespace

void QuietQtRuntimeNotice() {
  static const bool installed = [] {
    previous_handler = qInstallMessageHandler(QuietRuntimeDirNotice);
    return true;
  }();
  (void)installed;
}

bool ParsePlotSize(const std::string& text, PlotCliOptions& opts, std::string& error) {
  const std::size_t x = text.find_first_of("xX");
  int w = 0, h = 0;
  if (x == std::string::npos || !ParseSide(text.substr(0, x), w) ||
      !ParseSide(text.substr(x + 1), h)) {
    error = Say("%1: нужно ШИРИНАxВЫСОТА в пикселях, каждое от 1 до 4096, а не '%2'", "--plot-size", text);
    static_assert(kMaxPlotSide == 4096, "the message names the largest side");
    return false;
  }
  opts.width = w;
  opts.height = h;
  return true;
}

void UseOffscreenPlatform() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

std::string RenderPlotPng(const PlotCliOptions& opts, bool curvesShown, const CurveSource& curves) {
  if (opts.width < 1 || opts.height < 1 || opts.width > kMaxPlotSide || opts.height > kMaxPlotSide) {
    throw CalcError(Say("размер графика должен быть от 1 до %1 пикселей по стороне", kMaxPlotSide));
  }
  QImage image;
  {
    FpFlagsKeeper keep;
    EnsureGuiApplication();
    image = QImage(opts.width, opts.height, QImage::Format_RGB32);
    image.fill(Qt::white);
  }
  QImageCanvas canvas(image);
  PlotGeometry geom;
  try {
    PaintPlot(canvas, opts.settings, opts.flags, curvesShown, curves, geom);
  } catch (const CalcError& e) {
    throw CalcError(Say("график не нарисовать: %1", e.what()));
  }

  FpFlagsKeeper keep;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) throw CalcError(Say("график не записать в PNG"));
  return bytes.toStdString();
}

}  // namespace solva
