#pragma once
// The shapes of loaded KML placemarks, drawn in slices so that a window can
// handle its events between them: a large drawing holds hundreds of
// thousands of shapes.
#include <QPointF>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

class CanvasModel;
class TTavmorKMZLoader;

class KmlPlacemarkDrawing {
 public:
  // Collects what will be drawn, from the grid positions the loader's points
  // carry; touches no canvas, so it may run on a worker thread. Points as
  // point shapes, lines and polygon rings as open polylines, and each named
  // placemark's name at the first point of each of its geometries, in that
  // order. A point at grid (0, 0) is one the converter could not place: it
  // is left out.
  explicit KmlPlacemarkDrawing(const TTavmorKMZLoader& loader);

  // Draws up to `count` more shapes on `layer`; false once all are drawn.
  bool DrawSome(CanvasModel& canvas, int32_t layer, std::size_t count);
  std::size_t Drawn() const { return next_; }
  std::size_t Total() const { return points_.size() + lines_.size() + labels_.size(); }

 private:
  struct Label {
    QString name;
    QPointF at;
  };
  std::vector<QPointF> points_;
  std::vector<std::vector<QPointF>> lines_;
  std::vector<Label> labels_;
  std::size_t next_ = 0;
};
