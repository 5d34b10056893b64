// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "ui/pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace solva {
namespace {

// Draws one picture in a 16 x 16 coordinate system at the sizes 16 and 32.
QIcon MakeIcon(const std::function<void(QPainter&)>& draw) {
  QIcon icon;
  for (int size : {16, 32}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    draw(p);
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

QPen Pen(const QColor& color, qreal width = 1.0) {
  return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

}  // namespace

void PaintDish(QPainter& p) {
  p.setPen(Pen(QColor(0, 0, 96)));
  p.setBrush(QColor(32, 64, 200));
  p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 2, 2);
  // The stand.
  p.setPen(Pen(QColor(200, 200, 200), 1.2));
  p.drawLine(QPointF(8, 10), QPointF(6, 14.5));
  p.drawLine(QPointF(8, 10), QPointF(10.5, 14.5));
  // The dish: a bowl opening to the upper right.
  QPainterPath bowl;
  bowl.moveTo(3, 4);
  bowl.cubicTo(2, 9, 6, 12.5, 12, 11);
  bowl.closeSubpath();
  p.setPen(Pen(Qt::white, 0.8));
  p.setBrush(QColor(235, 235, 235));
  p.drawPath(bowl);
  // The feed arm and the receiver.
  p.setPen(Pen(Qt::white, 0.9));
  p.drawLine(QPointF(6, 8.5), QPointF(11, 3.5));
  p.setBrush(QColor(255, 210, 0));
  p.setPen(Pen(QColor(120, 90, 0), 0.5));
  p.drawEllipse(QPointF(11.5, 3), 1.4, 1.4);
}

QIcon DishIcon() { return MakeIcon(PaintDish); }

QIcon HandshakeIcon() {
  return MakeIcon([](QPainter& p) {
    // Two sleeves coming from the sides.
    p.setPen(Pen(QColor(0, 0, 80), 0.6));
    p.setBrush(QColor(40, 70, 170));
    p.drawRect(QRectF(0.5, 6, 3.5, 5));
    p.setBrush(QColor(120, 120, 120));
    p.drawRect(QRectF(12, 6, 3.5, 5));
    // The clasped hands.
    QColor skin(240, 190, 140);
    p.setPen(Pen(QColor(150, 90, 40), 0.6));
    p.setBrush(skin);
    p.drawRoundedRect(QRectF(4, 6.5, 8.5, 4.5), 2, 2);
    // Fingers of the upper hand over the lower one.
    for (int i = 0; i < 3; ++i) {
      qreal x = 6.0 + 1.6 * i;
      p.drawLine(QPointF(x, 7.2), QPointF(x + 0.8, 10.2));
    }
    // The thumb.
    p.drawLine(QPointF(5, 6.8), QPointF(7.5, 5.6));
  });
}

QIcon HardHatIcon() {
  return MakeIcon([](QPainter& p) {
    // The rolled drawing: a pale blue cylinder lying across the bottom.
    p.setPen(Pen(QColor(30, 60, 140), 0.6));
    p.setBrush(QColor(170, 200, 240));
    p.drawRect(QRectF(1.5, 11, 12, 3.5));
    p.setBrush(QColor(220, 235, 255));
    p.drawEllipse(QRectF(12, 11, 2.5, 3.5));
    // The hard hat: a dome with a brim.
    p.setPen(Pen(QColor(140, 100, 0), 0.7));
    p.setBrush(QColor(255, 210, 0));
    QPainterPath dome;
    dome.moveTo(3, 9);
    dome.cubicTo(3, 2, 13, 2, 13, 9);
    dome.closeSubpath();
    p.drawPath(dome);
    p.drawRoundedRect(QRectF(1, 8.5, 14, 2), 1, 1);
    p.drawLine(QPointF(8, 3.5), QPointF(8, 8.5));
  });
}

QIcon CalculatorIcon() {
  return MakeIcon([](QPainter& p) {
    p.setPen(Pen(QColor(40, 40, 40), 0.8));
    p.setBrush(QColor(150, 150, 160));
    p.drawRoundedRect(QRectF(2.5, 0.5, 11, 15), 1.5, 1.5);
    // The display.
    p.setBrush(QColor(190, 230, 190));
    p.drawRect(QRectF(4, 2, 8, 3));
    // Four rows of three keys.
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 3; ++col) {
        p.setBrush(row == 3 && col == 2 ? QColor(220, 60, 40) : QColor(245, 245, 245));
        p.drawRect(QRectF(4 + 3 * col, 6.5 + 2.2 * row, 2, 1.5));
      }
    }
  });
}

QIcon BellChartIcon() {
  return MakeIcon([](QPainter& p) {
    p.setPen(Pen(QColor(60, 60, 60), 0.6));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(0.5, 0.5, 15, 15));
    // The axes.
    p.setPen(Pen(Qt::black, 0.8));
    p.drawLine(QPointF(2.5, 13.5), QPointF(14.5, 13.5));
    p.drawLine(QPointF(2.5, 13.5), QPointF(2.5, 1.5));
    // The bell curve.
    QPainterPath bell;
    bell.moveTo(3, 13);
    bell.cubicTo(6.5, 13, 6.5, 2.5, 8.5, 2.5);
    bell.cubicTo(10.5, 2.5, 10.5, 13, 14.5, 13);
    p.setPen(Pen(QColor(220, 0, 0), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bell);
  });
}

QIcon WritingHandIcon() {
  return MakeIcon([](QPainter& p) {
    // The sheet with lines of writing.
    p.setPen(Pen(QColor(90, 90, 90), 0.6));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(0.5, 1.5, 11, 14));
    p.setPen(Pen(QColor(0, 0, 160), 0.7));
    for (int i = 0; i < 4; ++i) p.drawLine(QPointF(2, 4 + 2.5 * i), QPointF(9 - (i == 3 ? 3 : 0), 4 + 2.5 * i));
    // The pen.
    p.setPen(Pen(QColor(40, 40, 40), 1.3));
    p.drawLine(QPointF(6.5, 12), QPointF(14.5, 3));
    // The hand holding it.
    p.setPen(Pen(QColor(150, 90, 40), 0.6));
    p.setBrush(QColor(240, 190, 140));
    p.drawEllipse(QRectF(9, 7, 6.5, 5.5));
    p.drawEllipse(QRectF(7.5, 9.5, 3, 2.5));
  });
}

QIcon LineChartIcon() {
  return MakeIcon([](QPainter& p) {
    p.setPen(Pen(Qt::black, 0.9));
    p.drawLine(QPointF(1.5, 14.5), QPointF(15, 14.5));
    p.drawLine(QPointF(1.5, 14.5), QPointF(1.5, 1));
    p.setPen(Pen(QColor(0, 0, 220), 1.3));
    const QPointF points[] = {{2.5, 12}, {5.5, 7}, {8.5, 9.5}, {11.5, 3.5}, {14.5, 5.5}};
    p.drawPolyline(points, 5);
  });
}

QIcon TextPageIcon() {
  return MakeIcon([](QPainter& p) {
    QPainterPath page;
    page.moveTo(2.5, 0.5);
    page.lineTo(10.5, 0.5);
    page.lineTo(13.5, 3.5);
    page.lineTo(13.5, 15.5);
    page.lineTo(2.5, 15.5);
    page.closeSubpath();
    p.setPen(Pen(QColor(70, 70, 70), 0.7));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.drawLine(QPointF(10.5, 0.5), QPointF(10.5, 3.5));
    p.drawLine(QPointF(10.5, 3.5), QPointF(13.5, 3.5));
    p.setPen(Pen(QColor(60, 60, 60), 0.7));
    for (int i = 0; i < 5; ++i) p.drawLine(QPointF(4, 5.5 + 2 * i), QPointF(i % 2 ? 10 : 12, 5.5 + 2 * i));
  });
}

QPixmap EmblemPicture(int width, int height) {
  QPixmap pixmap(width, height);
  pixmap.fill(QColor(0xD8, 0xD8, 0xD8));
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Everything is laid out on a 136 x 172 design and scaled to the size asked.
  p.scale(width / 136.0, height / 172.0);

  // The summation sign: a broad grey outline of the Greek capital sigma.
  QPainterPath sigma;
  sigma.moveTo(20, 18);
  sigma.lineTo(116, 18);
  sigma.lineTo(118, 46);
  sigma.lineTo(110, 46);
  sigma.cubicTo(106, 34, 100, 32, 88, 32);
  sigma.lineTo(46, 32);
  sigma.lineTo(80, 86);
  sigma.lineTo(42, 138);
  sigma.lineTo(92, 138);
  sigma.cubicTo(104, 138, 110, 134, 114, 120);
  sigma.lineTo(122, 120);
  sigma.lineTo(116, 154);
  sigma.lineTo(16, 154);
  sigma.lineTo(62, 88);
  sigma.closeSubpath();
  p.setPen(QPen(QColor(96, 96, 96), 2));
  p.setBrush(QColor(150, 150, 150));
  p.drawPath(sigma);

  // The integral sign crossing it from top right to bottom left.
  QPainterPath integral;
  integral.moveTo(104, 14);
  integral.cubicTo(86, 2, 76, 22, 72, 60);
  integral.lineTo(64, 116);
  integral.cubicTo(58, 160, 44, 170, 28, 158);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(60, 60, 60), 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(integral);
  // The two end drops of the integral sign.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 60, 60));
  p.drawEllipse(QPointF(104, 16), 7, 7);
  p.drawEllipse(QPointF(28, 156), 7, 7);
  // A frame around the whole.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(128, 128, 128), 1));
  p.drawRect(QRectF(0.5, 0.5, 135, 171));
  return pixmap;
}

}  // namespace solva
