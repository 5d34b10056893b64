// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_UI_ZOOMCHARTVIEW_H_
#define SOLVA_UI_ZOOMCHARTVIEW_H_

#include <QChartView>
#include <QSize>
#include <QString>
#include <functional>

class QToolButton;

namespace solva {

// A chart view that zooms: a rectangle drawn with the left button zooms into
// it, a double click (or ResetZoom) shows the whole chart again. Resting the
// mouse on a curve's point or a marker shows its values (the charts' hover
// texts, HoverTextAt) as a tool tip, and on a shortened axis title its whole
// text. The small button at the top right corner (tbEnlarge) asks for the
// chart over the whole page and back (enlargeToggled); the context menu
// holds the same, the whole chart, and the export of the chart as PNG
// (kExportSize at pixel ratio 2) or SVG, drawn afresh by the builder given
// (setChartBuilder) and written through a temporary file renamed into
// place.
class ZoomChartView : public QChartView {
  Q_OBJECT

 public:
  using FileChooser = std::function<QString(const QString& caption, const QString& filter,
                                            const QString& suggested)>;
  using ErrorReporter = std::function<void(const QString& message)>;
  static constexpr QSize kExportSize{900, 600};

  explicit ZoomChartView(QWidget* parent = nullptr);
  void ResetZoom();

  // What the export draws (a new chart the view owns while writing), the
  // file name it suggests ("picard"), how it asks for the file and tells a
  // failure. Without a builder there is no export.
  void setChartBuilder(std::function<QChart*()> builder, const QString& fileName);
  void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
  void setErrorReporter(ErrorReporter reporter) { reportError_ = std::move(reporter); }
  // Writes the chart to `path` (.png or .svg); "" or the message.
  QString ExportTo(const QString& path) const;
  // The text the mouse at `position` (the view's coordinates) is shown.
  QString HoverTextAtView(const QPoint& position) const;
  // A fresh chart of the builder (the caller owns it), or nullptr.
  QChart* ExportBuilderForTest() const { return builder_ ? builder_() : nullptr; }
  // Whether the view is shown over the whole page (the button's state).
  void setEnlarged(bool enlarged);
  bool isEnlarged() const { return enlarged_; }

 signals:
  void enlargeToggled();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void ShowHover(const QPoint& position, const QPoint& global);
  void Export(const QString& suffix);

  QToolButton* tbEnlarge;
  std::function<QChart*()> builder_;
  QString fileName_;
  FileChooser chooseFile_;
  ErrorReporter reportError_;
  QString shownText_;
  bool enlarged_ = false;
};

}  // namespace solva

#endif  // SOLVA_UI_ZOOMCHARTVIEW_H_
