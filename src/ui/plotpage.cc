// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/plotpage.h"

#include <QTimer>
#include <QVBoxLayout>

#include "problem/fpfault.h"
#include "qtcanvas/qimage_canvas.h"
#include "ui/drawsetpage.h"
#include "ui/paintbox.h"

namespace solva {

PlotPage::PlotPage(DrawSetPage* settings, QWidget* parent) : QWidget(parent), settings_(settings) {
  setObjectName("tsDrawing");
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  pbDrawArea_ = new PaintBox;
  pbDrawArea_->setObjectName("pbDrawArea");
  page->addWidget(pbDrawArea_);
  connect(pbDrawArea_, &PaintBox::paintRequested, this, [this] { draw(DrawReason::kAreaPaint); });
  connect(pbDrawArea_, &PaintBox::clicked, this, [this] { draw(DrawReason::kExplicit); });
  // A changed drawing setting may cure or change a drawing error: the next
  // paint reports it again.
  connect(settings_, &DrawSetPage::changed, this, &PlotPage::forgetError);
}

const QImage& PlotPage::image() const { return pbDrawArea_->image(); }

void PlotPage::refresh() { pbDrawArea_->update(); }

QSize PlotPage::AreaSize() const {
  // The page only lays out the area while it is shown; the pages of the
  // page control all share the size of the current one.
  if (pbDrawArea_->isVisible() || !hiddenSize_) return pbDrawArea_->size();
  return hiddenSize_();
}

void PlotPage::draw(DrawReason reason) {
  QSize size = AreaSize().expandedTo(QSize(1, 1));
  QImage& image = pbDrawArea_->image();
  if (image.size() != size) {
    // White until a drawing gets further than its settings.
    image = QImage(size, QImage::Format_RGB32);
    image.fill(Qt::white);
  }

  QString error;
  {
    QImageCanvas canvas(image);
    try {
      PaintPlot(canvas, settings_->ReadSettings(), settings_->ReadFlags(), shown_,
                curves_ != nullptr ? *curves_ : CurveSource{}, geom_);
    } catch (const CalcError& e) {
      error = QString::fromStdString(e.what());
    }
  }

  // The measured size, also after an error (only a real change is written:
  // a field's repaint may paint the window beneath it again).
  settings_->ShowAreaSize(geom_.PW, geom_.PH);

  if (reason == DrawReason::kExplicit) pbDrawArea_->showImage();
  if (error.isEmpty()) {
    lastError_.clear();
  } else {
    Failed(error, reason);
  }
}

void PlotPage::Failed(const QString& message, DrawReason reason) {
  if (reason == DrawReason::kExplicit) {
    lastError_ = message;
    if (report_) report_(message);
    return;
  }
  if (message == lastError_) return;
  lastError_ = message;
  // A modal box must not open inside a paint event: show it right after.
  QTimer::singleShot(0, this, [this, message] {
    if (report_) report_(message);
  });
}

}  // namespace solva
