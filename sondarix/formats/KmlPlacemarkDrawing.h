#pragma once
// The shapes of loaded KML placemarks, drawn in slices so that a window can
// handle its events between them: a large drawing holds hundreds of
// thousands of shapes.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

class CanvasModel;
struct TKMLPlacemark;
class TTavmorKMZLoader;

class KmlPlacemarkDrawing {
 public:
  // Counts what will be drawn from the grid positions the loader's points
  // carry; touches no canvas, so it may run on a worker thread. Points as
  // point shapes, lines and polygon rings as open polylines, and each named
  // placemark's name at the first point of each of its geometries, in that
  // order. A point at grid (0, 0) is one the converter could not place: it
  // is left out. The shapes are made straight from the loader's points, so
  // the loader must outlive the drawing and keep its placemarks unchanged.
  explicit KmlPlacemarkDrawing(const TTavmorKMZLoader& loader);

  // Draws up to `count` more shapes on `layer`; false once all are drawn.
  bool DrawSome(CanvasModel& canvas, int32_t layer, std::size_t count);
  std::size_t Drawn() const { return drawn_; }
  std::size_t Total() const { return total_; }

 private:
  enum class Pass { Points, Lines, Labels };

  const std::vector<TKMLPlacemark>& placemarks_;
  std::size_t total_ = 0;
  std::size_t drawn_ = 0;
  // Where the drawing stands: the pass, and in it the placemark, its
  // geometry and, of a Point geometry, the point to draw next.
  Pass pass_ = Pass::Points;
  std::size_t placemark_ = 0;
  std::size_t geometry_ = 0;
  std::size_t point_ = 0;
  QString name_;  // of the placemark whose labels are being drawn
};
