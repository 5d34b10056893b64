// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "cli/plot_cli.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <cstdlib>

#include "plot/plot.h"
#include "problem/fpfault.h"
#include "qtcanvas/qimage_canvas.h"

namespace solva {
namespace {

// The largest side of a plot image (4096 x 4096 takes 64 MB): keeps a
// typing slip from asking for an image that does not fit in memory.
constexpr int kMaxPlotSide = 4096;

struct TextOption {
  const char* name;
  std::string DrawSettingsTexts::*field;
  const char* help;
};

const TextOption kTextOptions[] = {
    {"--x-from", &DrawSettingsTexts::SrXb, "abscissa at the left edge"},
    {"--x-to", &DrawSettingsTexts::SrXe, "abscissa at the right edge"},
    {"--y-from", &DrawSettingsTexts::SrYb, "ordinate at the lower edge"},
    {"--y-to", &DrawSettingsTexts::SrYe, "ordinate at the upper edge"},
    {"--x-centre", &DrawSettingsTexts::SrXc, "abscissa of the vertical axis"},
    {"--y-centre", &DrawSettingsTexts::SrYc, "ordinate of the horizontal axis"},
    {"--x-step", &DrawSettingsTexts::SrXs, "big grid and label step along x"},
    {"--y-step", &DrawSettingsTexts::SrYs, "big grid and label step along y"},
    {"--x-segments", &DrawSettingsTexts::SgXs, "small grid segments per x step"},
    {"--y-segments", &DrawSettingsTexts::SgYs, "small grid segments per y step"},
};

struct FlagOption {
  const char* name;
  bool DrawFlags::*field;
  const char* help;
};

const FlagOption kFlagOptions[] = {
    {"--small-grid", &DrawFlags::small, "small grid"},
    {"--big-grid", &DrawFlags::big, "big grid"},
    {"--axes", &DrawFlags::axes, "coordinate axes"},
    {"--numbers", &DrawFlags::numbers, "numeric labels"},
    {"--exact", &DrawFlags::exact, "exact solution (blue)"},
    {"--approx", &DrawFlags::approx, "regularized solution (red)"},
    {"--gauss", &DrawFlags::gauss, "Gauss solution (green, dotted)"},
    {"--fit-gauss", &DrawFlags::fit, "keep the Gauss curve inside the window"},
};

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
      throw CalcError("cannot draw the plot: the program runs without Qt Gui");
    }
    return;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  previous_handler = qInstallMessageHandler(QuietRuntimeDirNotice);
  static int argc = 1;
  static char name[] = "solva-cli";
  static char* argv[] = {name, nullptr};
  // Deliberately never deleted: it must outlive every plot, and destroying
  // it among the static destructors at exit gains nothing.
  new QGuiApplication(argc, argv);
}

}  // namespace

bool ParsePlotOption(const std::string& name, const std::string& value, PlotCliOptions& opts,
                     std::string& error) {
  if (name == "--plot") {
    if (value.empty()) error = "--plot needs the name of the PNG file to write";
    else opts.file = value;
    return true;
  }
  if (name == "--plot-size") {
    const std::size_t x = value.find_first_of("xX");
    int w = 0, h = 0;
    if (x == std::string::npos || !ParseSide(value.substr(0, x), w) ||
        !ParseSide(value.substr(x + 1), h)) {
      error = "--plot-size wants WIDTHxHEIGHT in pixels, each 1 to " +
              std::to_string(kMaxPlotSide) + ", not '" + value + "'";
    } else {
      opts.width = w;
      opts.height = h;
    }
    return true;
  }
  for (const TextOption& o : kTextOptions) {
    if (name == o.name) {
      // Taken as it stands, like the window's field: the drawing converts it.
      opts.settings.*o.field = value;
      return true;
    }
  }
  for (const FlagOption& o : kFlagOptions) {
    if (name == o.name) {
      if (value == "1") opts.flags.*o.field = true;
      else if (value == "0") opts.flags.*o.field = false;
      else error = std::string(o.name) + " wants 0 or 1, not '" + value + "'";
      return true;
    }
  }
  return false;
}

std::string PlotOptionsHelp() {
  const DrawSettingsTexts texts;
  const DrawFlags flags;
  std::string help;
  const auto line = [&help](const std::string& left, const std::string& text) {
    std::string l = "  " + left;
    if (l.size() < 25) l.resize(25, ' ');
    else l += ' ';
    help += l + text + "\n";
  };
  line("--plot FILE.png", "draw the plot page after the calculation into a PNG file");
  line("--plot-size WxH", "image size in pixels (default 408x408)");
  for (const TextOption& o : kTextOptions) {
    line(std::string(o.name) + " TEXT", std::string(o.help) + " (default " + texts.*o.field + ")");
  }
  for (const FlagOption& o : kFlagOptions) {
    line(std::string(o.name) + " 0|1",
         std::string(o.help) + " (default " + (flags.*o.field ? "1" : "0") + ")");
  }
  return help;
}

void WritePlotPng(const PlotCliOptions& opts, bool curvesShown, const CurveSource& curves) {
  if (opts.file.empty()) throw CalcError("no file name for the plot");
  if (opts.width < 1 || opts.height < 1 || opts.width > kMaxPlotSide || opts.height > kMaxPlotSide) {
    throw CalcError("the plot size must be 1 to " + std::to_string(kMaxPlotSide) + " pixels a side");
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
  PaintPlot(canvas, opts.settings, opts.flags, curvesShown, curves, geom);

  FpFlagsKeeper keep;
  if (!image.save(QString::fromStdString(opts.file), "PNG")) {
    throw CalcError("cannot write the plot to '" + opts.file + "'");
  }
}

}  // namespace solva
