// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_UI_PLOTPAGE_H_
#define SOLVA_UI_PLOTPAGE_H_

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>

#include "plot/plot.h"

namespace solva {

class DrawSetPage;
class PaintBox;

// The page "График" (tsDrawing): the drawing area pbDrawArea with the plot
// of the drawing settings (a DrawSetPage) and the curves of the last
// calculation. The core's PaintPlot draws; the page measures the area into
// the settings' size fields and tells a drawing error.
//
// Why the plot is drawn decides how an error is told: an explicit drawing
// (a click into the area, the plot command) reports every error; a paint
// reports one only when it differs from the last one reported, so that
// closing the error box (which may repaint the window) does not raise the
// box again. A changed setting forgets the last error.
class PlotPage : public QWidget {
  Q_OBJECT

 public:
  enum class DrawReason { kAreaPaint, kWindowPaint, kExplicit };

  // `settings` outlives the page.
  explicit PlotPage(DrawSetPage* settings, QWidget* parent = nullptr);

  // The curves drawn (owned by the caller, living as long as the page) and
  // whether they are shown: only the curves of a calculation whose
  // parameters are still on screen are.
  void setCurves(const CurveSource* curves) { curves_ = curves; }
  void setCurvesShown(bool shown) { shown_ = shown; }
  bool curvesShown() const { return shown_; }
  // Where errors go (at once for an explicit drawing, right after a paint).
  void setErrorReporter(std::function<void(const QString&)> reporter) { report_ = std::move(reporter); }
  // The size the area would have while the page is hidden (the page
  // control's current page).
  void setHiddenSize(std::function<QSize()> size) { hiddenSize_ = std::move(size); }

  // Draws the plot into the area.
  void draw(DrawReason reason);
  // The next paint reports its error even when it is the last one's.
  void forgetError() { lastError_.clear(); }
  // Repaints the area (the curves or their shown state changed).
  void refresh();

  const QImage& image() const;
  const PlotGeometry& geometry() const { return geom_; }

 private:
  QSize AreaSize() const;
  void Failed(const QString& message, DrawReason reason);

  DrawSetPage* settings_;
  PaintBox* pbDrawArea_;
  const CurveSource* curves_ = nullptr;
  bool shown_ = false;
  std::function<void(const QString&)> report_;
  std::function<QSize()> hiddenSize_;
  PlotGeometry geom_;
  QString lastError_;
};

}  // namespace solva

#endif  // SOLVA_UI_PLOTPAGE_H_
