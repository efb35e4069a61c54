#pragma once
// Rendering a canvas into an image and probing its pixels.
#include <QImage>
#include <QPainter>

#include "sondarix/canvas/TTavmorCanvas.h"

inline TColor ColorAt(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16);
}

inline int CountColor(const QImage& image, TColor color, QRect area = QRect()) {
  if (area.isNull()) area = image.rect();
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += ColorAt(image, x, y) == color;
  return n;
}

// The pixels of `color` as their bounding box (null when there are none).
inline QRect ColorBox(const QImage& image, TColor color) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (ColorAt(image, x, y) == color) box |= QRect(x, y, 1, 1);
  return box;
}

// One full paint of the canvas (back bitmap plus overlays) into an image.
inline QImage Render(TTavmorCanvas& canvas) {
  QImage image(canvas.width(), canvas.height(), QImage::Format_RGB32);
  image.fill(Qt::magenta);
  QPainter painter(&image);
  canvas.Paint(painter);
  return image;
}

class FakeNavigation : public NavigationSource {
 public:
  std::string Status;
  bool NoPosition = false;
  int Quality = 4;
  std::string GGAStatusText() const override { return Status; }
  bool NoValidPosition() const override { return NoPosition; }
  int GGAFixQuality() const override { return Quality; }
};
