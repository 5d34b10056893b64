// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/zoomchartview.h"

#include <QAbstractAxis>
#include <QChart>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QHelpEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QToolButton>
#include <QToolTip>
#include <memory>

#include "charts/chart_parts.h"
#include "charts/study_charts.h"
#include "problem/fpfault.h"

namespace solva {

namespace {

// How near the mouse must come to a point, in pixels.
constexpr qreal kHoverRadius = 8.0;

}  // namespace

// Tracking is set on both the view and its viewport, so mouse moves arrive with no button pressed;
// these moves drive the hover tips. The rectangle rubber band zooms into the area dragged with the
// left button.
ZoomChartView::ZoomChartView(QWidget* parent) : QChartView(parent) {
  setRenderHint(QPainter::Antialiasing);
  setRubberBand(QChartView::RectangleRubberBand);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  // The button is a child of the view and is placed in resizeEvent. NoFocus keeps it from taking
  // the keyboard focus. A click only emits enlargeToggled; the owner decides what to do and calls
  // setEnlarged.
  tbEnlarge = new QToolButton(this);
  tbEnlarge->setObjectName("tbEnlarge");
  tbEnlarge->setAutoRaise(true);
  tbEnlarge->setText(QStringLiteral("⤢"));
  tbEnlarge->setToolTip(tr("Во всю страницу"));
  tbEnlarge->setFocusPolicy(Qt::NoFocus);
  connect(tbEnlarge, &QToolButton::clicked, this, &ZoomChartView::enlargeToggled);
}

void ZoomChartView::ResetZoom() {
  FpFlagsKeeper keep;
  // A view that has no chart yet is left alone.
  if (chart() != nullptr) chart()->zoomReset();
}

// The builder is called only at export time, so the exported chart is a fresh one rather than the
// zoomed chart on screen.
void ZoomChartView::setChartBuilder(std::function<QChart*()> builder, const QString& fileName) {
  builder_ = std::move(builder);
  fileName_ = fileName;
}

// Only the state, the button's glyph and its tooltip change here. Nothing is resized and no signal
// is emitted.
void ZoomChartView::setEnlarged(bool enlarged) {
  enlarged_ = enlarged;
  tbEnlarge->setText(enlarged ? QStringLiteral("⤡") : QStringLiteral("⤢"));
  tbEnlarge->setToolTip(enlarged ? tr("Вернуть на страницу") : tr("Во всю страницу"));
}

QString ZoomChartView::HoverTextAtView(const QPoint& position) const {
  if (chart() == nullptr) return QString();
  // The view position is mapped through the scene into chart coordinates, the same frame used by
  // plotArea and HoverTextAt.
  const QPointF at = chart()->mapFromScene(mapToScene(position));
  // Points and markers within kHoverRadius (8 px) come first; an axis title tip is tried only
  // where none is found.
  const QString text = charts::HoverTextAt(chart(), at, kHoverRadius);
  if (!text.isEmpty()) return text;
  // Beside the plot: the whole title of a shortened axis on that side.
  const QRectF plot = chart()->plotArea();
  for (const QAbstractAxis* axis : chart()->axes()) {
    const QString tip = charts::AxisTitleTip(axis);
    if (tip.isEmpty()) continue;
    // (The band of the title, beyond the tick labels, along the plot.)
    const Qt::Alignment side = axis->alignment();
    // alongX and alongY tell whether the mouse lies within the plot's horizontal or vertical
    // extent.
    const bool alongX = at.x() >= plot.left() && at.x() <= plot.right();
    const bool alongY = at.y() >= plot.top() && at.y() <= plot.bottom();
    // The 14 px and 24 px margins skip the band of tick labels. For example, with the plot's
    // bottom at y 300, a bottom axis answers only below y 314.
    if ((side & Qt::AlignBottom && alongX && at.y() > plot.bottom() + 14) ||
        (side & Qt::AlignTop && alongX && at.y() < plot.top() - 14) ||
        (side & Qt::AlignLeft && alongY && at.x() < plot.left() - 24) ||
        (side & Qt::AlignRight && alongY && at.x() > plot.right() + 24))
      return tip;
  }
  return QString();
}

// shownText_ holds the last text, so moving near the same point does not show the tip again on
// every event. The tip is shown again only if its text changed or it has vanished.
void ZoomChartView::ShowHover(const QPoint& position, const QPoint& global) {
  const QString text = HoverTextAtView(position);
  if (text.isEmpty()) {
    // Only a tip that this view put up is hidden.
    if (!shownText_.isEmpty()) QToolTip::hideText();
  } else if (text != shownText_ || !QToolTip::isVisible()) {
    // A little below the mouse, so that the pointer does not cover the
    // first line; the tip stays while the mouse is near the point.
    QToolTip::showText(global + QPoint(12, 16), text, viewport(), QRect(position - QPoint(6, 6), QSize(13, 13)),
                       30000);
  }
  // The text is stored even when empty, so the next non-empty text counts as new.
  shownText_ = text;
}

void ZoomChartView::mouseMoveEvent(QMouseEvent* event) {
  // The base runs first so that rubber-band dragging keeps working. While the left button drags,
  // no hover tip is shown.
  QChartView::mouseMoveEvent(event);
  if (!(event->buttons() & Qt::LeftButton))
    ShowHover(event->position().toPoint(), event->globalPosition().toPoint());
}

void ZoomChartView::leaveEvent(QEvent* event) {
  // Clearing on leave makes the same text count as new when the mouse comes back.
  shownText_.clear();
  QChartView::leaveEvent(event);
}

bool ZoomChartView::viewportEvent(QEvent* event) {
  // The scene's own tool tip (none: the series have no items of their own)
  // would hide the values as soon as the tip's delay has passed.
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    // Clearing forces ShowHover to show the tip again even for an unchanged text. Returning true
    // keeps the base from handling the event.
    shownText_.clear();
    ShowHover(help->pos(), help->globalPos());
    return true;
  }
  return QChartView::viewportEvent(event);
}

void ZoomChartView::resizeEvent(QResizeEvent* event) {
  QChartView::resizeEvent(event);
  // The button sits 2 px from the top and right edges at its size hint. raise() keeps it above the
  // viewport.
  const QSize hint = tbEnlarge->sizeHint();
  tbEnlarge->setGeometry(width() - hint.width() - 2, 2, hint.width(), hint.height());
  tbEnlarge->raise();
}

void ZoomChartView::mouseDoubleClickEvent(QMouseEvent* event) {
  // A left double click resets the zoom and is consumed; other buttons go to the base.
  if (event->button() == Qt::LeftButton) {
    ResetZoom();
    event->accept();
    return;
  }
  QChartView::mouseDoubleClickEvent(event);
}

void ZoomChartView::contextMenuEvent(QContextMenuEvent* event) {
  // The menu lives on the stack, and exec blocks until it closes. The export entries appear only
  // with a builder.
  QMenu menu(this);
  menu.addAction(tr("Весь график"), this, &ZoomChartView::ResetZoom);
  menu.addAction(enlarged_ ? tr("Вернуть на страницу") : tr("Во всю страницу"), this,
                 &ZoomChartView::enlargeToggled);
  if (builder_) {
    menu.addSeparator();
    menu.addAction(tr("Экспорт PNG…"), this, [this] { Export(QStringLiteral("png")); });
    menu.addAction(tr("Экспорт SVG…"), this, [this] { Export(QStringLiteral("svg")); });
  }
  menu.exec(event->globalPos());
}

QString ZoomChartView::ExportTo(const QString& path) const {
  if (!builder_) return tr("Этот график не экспортируется");
  // The unique_ptr deletes the built chart after writing, whether or not the save succeeds.
  const std::unique_ptr<QChart> chart(builder_());
  // The suffix test ignores case, so "PLOT.SVG" is written as SVG. Any other path, even one with
  // no extension, is written as PNG at pixel ratio 2.
  if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) return SaveChartSvg(*chart, path, kExportSize);
  return SaveChartPng(*chart, path, kExportSize, 2.0);
}

void ZoomChartView::Export(const QString& suffix) {
  // A fileName_ of "picard" suggests "picard.png" or "picard.svg".
  const QString suggested = fileName_ + QLatin1Char('.') + suffix;
  const QString filter = QStringLiteral("*.") + suffix;
  // When set, chooseFile_ replaces the dialog; an empty path means cancel.
  const QString path = chooseFile_ ? chooseFile_(tr("Экспорт"), filter, suggested)
                                   : QFileDialog::getSaveFileName(this, tr("Экспорт"), suggested, filter);
  if (path.isEmpty()) return;
  const QString message = ExportTo(path);
  // An empty message means success; only a failure is reported, through reportError_ when set,
  // else a warning box.
  if (message.isEmpty()) return;
  if (reportError_) {
    reportError_(message);
  } else {
    QMessageBox::warning(this, tr("Экспорт"), message);
  }
}

}  // namespace solva
