// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/paintbox.h"

#include <QMouseEvent>
#include <QPainter>

namespace solva {

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {
  // The picture covers the whole area, so nothing beneath needs painting.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintBox::showImage() {
  fresh_ = true;
  update();
}

void PaintBox::paintEvent(QPaintEvent*) {
  if (!fresh_ || image_.size() != size()) emit paintRequested();
  fresh_ = false;
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (!image_.isNull()) painter.drawImage(0, 0, image_);
}

void PaintBox::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
}

void PaintBox::mouseReleaseEvent(QMouseEvent* event) {
  bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click) emit clicked();
}

}  // namespace solva
