// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_PLOT_CANVAS_H_
#define SOLVA_PLOT_CANVAS_H_

#include <cstdint>
#include <string>

namespace solva {

// Colours as 0xRRGGBB.
enum class Color : std::uint32_t {
  clBlack = 0x000000,
  clWhite = 0xFFFFFF,
  clSilver = 0xC0C0C0,
  clGray = 0x808080,
  clGreen = 0x008000,
  clBlue = 0x0000FF,
  clRed = 0xFF0000,
};

enum class PenStyle { psSolid, psDot };

// The drawing surface of the plot. Coordinates are pixels of the drawing
// area: (0, 0) is its top-left pixel, columns grow to the right and rows
// downwards. Everything drawn is clipped to the area.
class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual int Width() const = 0;   // PW
  virtual int Height() const = 0;  // PH

  virtual void SetPenColor(Color color) = 0;
  virtual void SetPenStyle(PenStyle style) = 0;
  virtual void SetPenWidth(int width) = 0;
  virtual void SetBrushColor(Color color) = 0;

  // Outlines with the pen the pixels (x1, y1)..(x2 - 1, y2 - 1) and fills the
  // inside with the brush.
  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
  // Sets the current position.
  virtual void MoveTo(int x, int y) = 0;
  // A one-pixel line from the current position to (x, y), the start pixel
  // included and (x, y) excluded; (x, y) becomes the current position.
  virtual void LineTo(int x, int y) = 0;
  // Text (UTF-8) with the top-left corner of its cell at (x, y), on an opaque
  // cell of the brush colour.
  virtual void TextOut(int x, int y, const std::string& text) = 0;
  virtual int TextWidth(const std::string& text) = 0;
  virtual int TextHeight(const std::string& text) = 0;
};

}  // namespace solva

#endif  // SOLVA_PLOT_CANVAS_H_
