// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_UI_PICTURES_H_
#define SOLVA_UI_PICTURES_H_

#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace solva {

// The program's pictures, all drawn here with QPainter. The button pictures
// are 16 x 16; QIcon derives their greyed variant for the disabled state.
QIcon DishIcon();         // main window: a satellite dish on blue
QIcon HandshakeIcon();    // the application's own icon
QIcon HardHatIcon();      // author window: a yellow hard hat over a rolled drawing
QIcon CalculatorIcon();   // bbCalcul
QIcon BellChartIcon();    // bbBuildGrf: a small chart with a bell curve
QIcon WritingHandIcon();  // bbParamSet: a hand writing on a sheet
QIcon LineChartIcon();    // bbDrawSet
QIcon TextPageIcon();     // bbResult
// The emblem of the button panel: a grey summation sign crossed by an
// integral sign on a light grey ground, `width` x `height` pixels.
QPixmap EmblemPicture(int width, int height);

// Draws the satellite dish on blue of DishIcon with `p` in a 16 x 16
// coordinate system; scale `p` first for another size. The installed
// application icons are rendered from it too.
void PaintDish(QPainter& p);

}  // namespace solva

#endif  // SOLVA_UI_PICTURES_H_
