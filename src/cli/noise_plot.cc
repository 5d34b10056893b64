// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "cli/noise_plot.h"

#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>
#include <memory>
#include <vector>

#include "charts/noise_charts.h"
#include "charts/study_charts.h"
#include "problem/fpfault.h"
#include "problem/messages.h"
#include "run/atomic_file.h"
#include "study/methods.h"
#include "study/methods_text.h"

namespace solva {

namespace {

// The largest width or height accepted for either format, in pixels; the same bound as the command
// line's sheet-size options.
constexpr int kLargestSide = 4096;  // as --study-plot-size

}  // namespace

std::string WriteNoiseStudyPlot(const NoiseStudyResult& result, const std::string& path, int width,
                                int height, Method method, const std::function<bool()>& stopped) {
  // The charts need a widgets application: a plain QCoreApplication fails this cast, so the call
  // returns a message instead of drawing.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
    return "cannot draw the noise study's charts: the program runs without Qt Widgets";
  const QString name = QString::fromStdString(path);
  // The suffix is the text after the last dot, lowercased: "Sheet.SVG" gives "svg". A name with no
  // dot yields the whole name, which then fails the png/svg test.
  const QString suffix = name.section(QLatin1Char('.'), -1).toLower();
  const bool svg = suffix == QLatin1String("svg");
  if (!svg && suffix != QLatin1String("png"))
    return path + ": the sheet of charts is written as .png or .svg";
  // Every refusal above comes before any drawing or writing, so a refused call leaves the target
  // path untouched.
  if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide)
    return path + ": the sheet's size must be 1.." + std::to_string(kLargestSide) + " pixels a side";
  const std::vector<Method> methods = NoiseStudyMethods(result);
  if (std::find(methods.begin(), methods.end(), method) == methods.end())
    return std::string("the method ") + MethodKey(method) + " was not in the noise study";

  // MakeNoiseCharts hands back raw pointers; the unique_ptrs below delete each chart however the
  // function returns.
  std::vector<QChart*> charts = MakeNoiseCharts(result, method);
  std::vector<std::unique_ptr<QChart>> owned;
  for (QChart* chart : charts) owned.emplace_back(chart);
  const int columns = kNoiseSheetColumns;
  // Integer division drops the remainder of the width, and the cell is at least one pixel wide.
  // Each cell takes the full height, so the charts sit in one row.
  const QSize cell(std::max(1, width / columns), height);
  QByteArray bytes;
  {
    // The keeper's scope spans all the drawing and encoding. It closes before WriteOutput runs.
    FpFlagsKeeper keep;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (svg) {
      // The SVG canvas is sized by SheetSize from the chart count and the cell, not taken straight
      // from width and height.
      const QSize sheet = SheetSize(static_cast<int>(charts.size()), columns, cell);
      QSvgGenerator generator;
      generator.setOutputDevice(&buffer);
      generator.setSize(sheet);
      generator.setViewBox(QRect(QPoint(0, 0), sheet));
      generator.setTitle(QString::fromStdString(Say("SOLVA: статистика шума, %1", MethodKey(method))));
      // The painter ends when this block closes, which completes the SVG in `bytes` before they
      // are written.
      QPainter painter(&generator);
      PaintCharts(painter, charts, columns, cell);
    } else {
      QImage image(QSize(width, height), QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::white);
      {
        QPainter painter(&image);
        PaintCharts(painter, charts, columns, cell);
      }
      if (!image.save(&buffer, "PNG")) return path + ": the picture could not be encoded as PNG";
    }
  }
  try {
    // Only a CalcError from WriteOutput becomes the returned message; any other exception passes
    // to the caller.
    WriteOutput(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                "noise study plot", stopped);
  } catch (const CalcError& e) {
    return e.what();
  }
  // An empty string means the sheet was written.
  return "";
}

std::string NoiseStudyPlotPath(const std::string& path, Method method) {
  // Per-method sheets are named exactly like the per-method CSV files, by MethodCsvPath.
  return MethodCsvPath(path, method);
}

}  // namespace solva
