// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/fmmain.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>
#include <new>
#include <string>

#include "problem/convert.h"
#include "problem/fpfault.h"
#include "qtcanvas/qimage_canvas.h"
#include "ui/fmabout.h"
#include "ui/fmautor.h"
#include "ui/paintbox.h"
#include "ui/secondary.h"

namespace solva {
namespace {

QString Utf8(const std::string& s) { return QString::fromStdString(s); }

// Shows the wait cursor for as long as it lives.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

void fmMain::setErrorReporter(ErrorReporter reporter) { reportError_ = std::move(reporter); }

QSize fmMain::DrawAreaSize() const {
  // The page widget only lays out the area while it is shown; the pages of
  // the page control all share the size of the current one.
  if (pbDrawArea->isVisible()) return pbDrawArea->size();
  return pcPage->currentWidget()->size();
}

void fmMain::SetPlotShown(bool shown) {
  plotShown_ = shown;
  bbBuildGrf->setVisible(shown);
}

void fmMain::bbCalculClick() {
  SetPlotShown(true);
  pcPage->setCurrentWidget(tsResult);
  mmOtchet->clear();
  // Let the report page appear before the window is busy.
  pcPage->repaint();

  QString error;
  {
    WaitCursor wait;
    // The curves of an earlier calculation point into vectors that this one
    // replaces; until it says otherwise there is nothing to draw.
    state_.curves = CurveSource{};
    try {
      DOCALC(ReadParamTexts(), state_, ".");
    } catch (const CalcError& e) {
      error = Utf8(e.what());
    } catch (const std::bad_alloc&) {
      error = QStringLiteral("Out of memory");
    } catch (const std::exception& e) {
      error = Utf8(e.what());
    }
  }

  QStringList lines;
  lines.reserve(static_cast<qsizetype>(state_.report.size()));
  for (const std::string& line : state_.report) lines << Utf8(line);
  mmOtchet->setPlainText(lines.join(QLatin1Char('\n')));
  if (!error.isEmpty()) reportError_(error);
}

void fmMain::bbBuildGrfClick() {
  pcPage->setCurrentWidget(tsDrawing);
  pbDrawAreaPaint(DrawReason::kExplicit);
}

void fmMain::ParameterSettings1Click() { pcPage->setCurrentWidget(tsParamSet); }
void fmMain::ViewResult1Click() { pcPage->setCurrentWidget(tsResult); }
void fmMain::DrawingGraphics1Click() { pcPage->setCurrentWidget(tsDrawing); }
void fmMain::DrawingSettings1Click() { pcPage->setCurrentWidget(tsDrawSet); }

void fmMain::meLimUpChange() { SetPlotShown(false); }

void fmMain::About1Click() { ShowToFront(about); }
void fmMain::Autor1Click() { ShowToFront(autor); }
void fmMain::Quit1Click() { close(); }

void fmMain::pbDrawAreaPaint(DrawReason reason) {
  QSize size = DrawAreaSize().expandedTo(QSize(1, 1));
  QImage& image = pbDrawArea->image();
  if (image.size() != size) {
    // White until a drawing gets further than its settings.
    image = QImage(size, QImage::Format_RGB32);
    image.fill(Qt::white);
  }

  QString error;
  {
    QImageCanvas canvas(image);
    try {
      PaintPlot(canvas, ReadDrawSettingsTexts(), ReadDrawFlags(), plotShown_,
                state_.curves, geom_);
    } catch (const CalcError& e) {
      error = Utf8(e.what());
    }
  }

  // The measured size, also after an error. Only a real change is written:
  // a field's repaint may paint the window beneath it again.
  QString width = Utf8(IntToStr(geom_.PW));
  QString height = Utf8(IntToStr(geom_.PH));
  if (meWkSizeX->text() != width) meWkSizeX->setText(width);
  if (meWkSizeY->text() != height) meWkSizeY->setText(height);

  if (reason == DrawReason::kExplicit) pbDrawArea->showImage();
  if (error.isEmpty()) {
    lastDrawError_.clear();
  } else {
    DrawingFailed(error, reason);
  }
}

void fmMain::DrawingFailed(const QString& message, DrawReason reason) {
  if (reason == DrawReason::kExplicit) {
    lastDrawError_ = message;
    reportError_(message);
    return;
  }
  if (message == lastDrawError_) return;
  lastDrawError_ = message;
  // A modal box must not open inside a paint event: show it right after.
  QTimer::singleShot(0, this, [this, message] { reportError_(message); });
}

void fmMain::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  // The window's own paint (shown, resized, wholly repainted) also draws the
  // plot, so that the settings are read and the size fields follow the
  // area's size whichever page is active. Qt also paints the window beneath
  // a child that repaints itself (a blinking text cursor, say); those
  // partial paints are left out.
  const QRect whole = centralWidget()->geometry();
  if (event->region().intersected(whole) == QRegion(whole)) {
    pbDrawAreaPaint(DrawReason::kWindowPaint);
  }
}

}  // namespace solva
