// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_QTCANVAS_QIMAGE_CANVAS_H_
#define SOLVA_QTCANVAS_QIMAGE_CANVAS_H_

#include <QFont>
#include <QImage>

#include "plot/canvas.h"

namespace solva {

// The plot's canvas on a QImage that the caller owns and keeps alive; the
// window paints the image, the command line saves it.
//
// Lines are drawn pixel by pixel by our own Bresenham-type rule: for a line
// of length A = max(|dx|, |dy|) pixel i = 0 .. A - 1 steps i along the major
// axis and round(i * minor / A) along the minor one (halves away from the
// start); the end pixel is never drawn. Coordinates may be anything in the
// 32-bit range: only the pixels that fall inside the image are visited, so a
// saturated coordinate costs no more than a short line, and the pixels drawn
// are exactly those of the unclipped line.
//
// Pen: width 1 always (a larger width is accepted and drawn as 1; the plot
// never asks for more). The dotted pen alternates one pixel in the pen colour
// and one in the brush colour (the opaque white background of the plot),
// counted along the line; the pattern runs on across LineTo calls and starts
// afresh at MoveTo and at every change of the pen style. Rectangle outlines
// solidly in the pen colour.
//
// Text is drawn with QPainter in "DejaVu Sans" at a pixel size of 11 without
// antialiasing, black, on an opaque cell of TextWidth x TextHeight in the
// brush colour. Text needs a QGuiApplication (the font database); every Qt
// call is made under FpFlagsKeeper, so drawing leaves the floating-point
// flags as they were.
class QImageCanvas : public Canvas {
 public:
  // An image that is not 32-bit RGB is converted to QImage::Format_RGB32.
  explicit QImageCanvas(QImage& image);

  int Width() const override;
  int Height() const override;

  void SetPenColor(Color color) override;
  void SetPenStyle(PenStyle style) override;
  void SetPenWidth(int width) override;
  void SetBrushColor(Color color) override;

  void Rectangle(int x1, int y1, int x2, int y2) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void TextOut(int x, int y, const std::string& text) override;
  int TextWidth(const std::string& text) override;
  int TextHeight(const std::string& text) override;

  // The font of the labels.
  static QFont LabelFont();

 private:
  void Plot(long long x, long long y, std::uint32_t rgb);
  void FillRect(long long x1, long long y1, long long x2, long long y2, std::uint32_t rgb);
  void DrawLine(long long x0, long long y0, long long x1, long long y1);

  QImage& image_;
  QFont font_;
  std::uint32_t pen_ = 0x000000;
  std::uint32_t brush_ = 0xFFFFFF;
  PenStyle style_ = PenStyle::psSolid;
  int penWidth_ = 1;
  int curX_ = 0;
  int curY_ = 0;
  long long phase_ = 0;  // dotted pen: pixels drawn since the pattern began
};

}  // namespace solva

#endif  // SOLVA_QTCANVAS_QIMAGE_CANVAS_H_
