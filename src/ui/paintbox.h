// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_UI_PAINTBOX_H_
#define SOLVA_UI_PAINTBOX_H_

#include <QImage>
#include <QWidget>

namespace solva {

// A drawing area: shows a picture that its owner paints into image().
// Whenever the area paints itself (shown, uncovered, resized) it first asks
// for a fresh picture through paintRequested(), unless the owner has just
// painted one of the right size and called showImage(). A left click
// released inside the area emits clicked().
class PaintBox : public QWidget {
  Q_OBJECT

 public:
  explicit PaintBox(QWidget* parent = nullptr);

  // The picture; the owner resizes it to the size it paints at.
  QImage& image() { return image_; }
  const QImage& image() const { return image_; }

  // Shows the picture as it stands, without asking for another one at the
  // next paint (unless the area's size changed meanwhile).
  void showImage();

 signals:
  void paintRequested();
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage image_;
  bool fresh_ = false;
  bool pressed_ = false;
};

}  // namespace solva

#endif  // SOLVA_UI_PAINTBOX_H_
