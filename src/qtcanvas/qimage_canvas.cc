// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "qtcanvas/qimage_canvas.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cstdlib>

#include "problem/fpfault.h"

namespace solva {
namespace {

std::uint32_t Rgb(Color c) { return static_cast<std::uint32_t>(c); }

QString ToQString(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// floor(n / d) for d > 0.
__int128 FloorDiv(__int128 n, __int128 d) {
  __int128 q = n / d;
  if ((n % d != 0) && (n < 0)) --q;
  return q;
}

}  // namespace

QImageCanvas::QImageCanvas(QImage& image) : image_(image), font_(LabelFont()) {
  if (image_.format() != QImage::Format_RGB32 && image_.format() != QImage::Format_ARGB32) {
    FpFlagsKeeper keep;
    image_ = image_.convertToFormat(QImage::Format_RGB32);
  }
}

QFont QImageCanvas::LabelFont() {
  FpFlagsKeeper keep;
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

int QImageCanvas::Width() const { return image_.width(); }
int QImageCanvas::Height() const { return image_.height(); }

void QImageCanvas::SetPenColor(Color color) { pen_ = Rgb(color); }

void QImageCanvas::SetPenStyle(PenStyle style) {
  style_ = style;
  phase_ = 0;
}

void QImageCanvas::SetPenWidth(int width) { penWidth_ = width; }
void QImageCanvas::SetBrushColor(Color color) { brush_ = Rgb(color); }

void QImageCanvas::Plot(long long x, long long y, std::uint32_t rgb) {
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
  reinterpret_cast<QRgb*>(image_.scanLine(static_cast<int>(y)))[x] = 0xFF000000u | rgb;
}

// Fills the pixels x1..x2, y1..y2 (inclusive), clipped to the image.
void QImageCanvas::FillRect(long long x1, long long y1, long long x2, long long y2,
                            std::uint32_t rgb) {
  x1 = std::max(x1, 0LL);
  y1 = std::max(y1, 0LL);
  x2 = std::min(x2, static_cast<long long>(image_.width()) - 1);
  y2 = std::min(y2, static_cast<long long>(image_.height()) - 1);
  for (long long y = y1; y <= y2; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image_.scanLine(static_cast<int>(y)));
    for (long long x = x1; x <= x2; ++x) line[x] = 0xFF000000u | rgb;
  }
}

void QImageCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  long long left = std::min(x1, x2), right = std::max(x1, x2) - 1LL;
  long long top = std::min(y1, y2), bottom = std::max(y1, y2) - 1LL;
  if (right < left || bottom < top) return;
  FillRect(left, top, right, bottom, pen_);
  FillRect(left + 1, top + 1, right - 1, bottom - 1, brush_);
}

void QImageCanvas::MoveTo(int x, int y) {
  curX_ = x;
  curY_ = y;
  phase_ = 0;
}

void QImageCanvas::LineTo(int x, int y) {
  DrawLine(curX_, curY_, x, y);
  curX_ = x;
  curY_ = y;
}

// Pixel i of the line (0 <= i < A, A = the major extent, B = the minor one)
// lies at major0 + smajor * i, minor0 + sminor * floor((2 i B + A) / (2 A)).
// Only the i whose major coordinate falls inside the image are visited.
void QImageCanvas::DrawLine(long long x0, long long y0, long long x1, long long y1) {
  const long long dx = x1 - x0;
  const long long dy = y1 - y0;
  const long long adx = std::llabs(dx);
  const long long ady = std::llabs(dy);
  const bool xMajor = adx >= ady;
  const long long A = xMajor ? adx : ady;
  const long long B = xMajor ? ady : adx;
  if (A == 0) return;
  const long long major0 = xMajor ? x0 : y0;
  const long long minor0 = xMajor ? y0 : x0;
  const long long smajor = ((xMajor ? dx : dy) > 0) ? 1 : -1;
  const long long sminor = ((xMajor ? dy : dx) >= 0) ? 1 : -1;
  const long long extent = xMajor ? image_.width() : image_.height();

  // major0 + smajor * i in [0, extent - 1] and 0 <= i <= A - 1.
  long long iFirst, iLast;
  if (smajor > 0) {
    iFirst = std::max(0LL, -major0);
    iLast = std::min(A - 1, extent - 1 - major0);
  } else {
    iFirst = std::max(0LL, major0 - (extent - 1));
    iLast = std::min(A - 1, major0);
  }
  const bool dotted = style_ == PenStyle::psDot;
  for (long long i = iFirst; i <= iLast; ++i) {
    const __int128 step = FloorDiv(static_cast<__int128>(2) * i * B + A, static_cast<__int128>(2) * A);
    const long long major = major0 + smajor * i;
    const long long minor = minor0 + sminor * static_cast<long long>(step);
    const std::uint32_t rgb = (dotted && ((phase_ + i) & 1) != 0) ? brush_ : pen_;
    if (xMajor) {
      Plot(major, minor, rgb);
    } else {
      Plot(minor, major, rgb);
    }
  }
  phase_ = (phase_ + A) & 1;
}

void QImageCanvas::TextOut(int x, int y, const std::string& text) {
  FpFlagsKeeper keep;
  const QString s = ToQString(text);
  const QFontMetrics fm(font_);
  const long long w = fm.horizontalAdvance(s);
  const long long h = fm.height();
  // Leave out a cell that lies wholly outside (its position may be a
  // saturated coordinate far away).
  if (x + w <= 0 || y + h <= 0 || x >= image_.width() || y >= image_.height()) return;
  QPainter painter(&image_);
  painter.setFont(font_);
  painter.fillRect(QRect(x, y, static_cast<int>(w), static_cast<int>(h)), QColor::fromRgb(brush_));
  painter.setPen(QColor::fromRgb(0x000000));
  painter.drawText(x, y + fm.ascent(), s);
}

int QImageCanvas::TextWidth(const std::string& text) {
  FpFlagsKeeper keep;
  return QFontMetrics(font_).horizontalAdvance(ToQString(text));
}

int QImageCanvas::TextHeight(const std::string& text) {
  FpFlagsKeeper keep;
  (void)text;  // one height for every text: the font's line height
  return QFontMetrics(font_).height();
}

}  // namespace solva
