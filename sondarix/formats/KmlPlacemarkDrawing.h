#pragma once
// The shapes of loaded KML placemarks, made on worker threads and put on the
// canvas in slices so that a window can handle its events between them: a
// large drawing holds hundreds of thousands of shapes.
#include <cstddef>
#include <memory>
#include <vector>

#include "sondarix/canvas/model/CanvasModel.h"

struct TKMLPlacemark;
class TTavmorKMZLoader;

class KmlPlacemarkDrawing {
 public:
  // Makes the shapes from the grid positions the loader's points carry, as
  // the canvas would make them on the layer whose `look` is given, on
  // `threads` threads (0: one per core the process may use); touches no
  // canvas, so it may run on a worker thread. Points as point shapes, lines
  // and polygon rings as open polylines, and each named placemark's name at
  // the first point of each of its geometries, in that order. A point at grid
  // (0, 0) is one the converter could not place: it is left out.
  KmlPlacemarkDrawing(const TTavmorKMZLoader& loader, const CanvasModel::NewShapeLook& look, unsigned threads = 1);
  // The same from placemarks handed over, whose points are freed as their
  // shapes are made: a large drawing does not hold both at once.
  KmlPlacemarkDrawing(std::vector<TKMLPlacemark>&& placemarks, const CanvasModel::NewShapeLook& look,
                      unsigned threads = 1);

  // Puts up to `count` more shapes on the canvas; false once all are there.
  bool DrawSome(CanvasModel& canvas, std::size_t count);
  std::size_t Drawn() const { return next_; }
  std::size_t Total() const { return shapes_.size(); }

 private:
  // Makes the shapes of `placemarks`; when `release` is given (the same
  // placemarks, owned) frees each placemark once its shapes are made.
  void Make(const std::vector<TKMLPlacemark>& placemarks, std::vector<TKMLPlacemark>* release,
            const CanvasModel::NewShapeLook& look, unsigned threads);

  std::vector<std::unique_ptr<TKShape>> shapes_;
  std::size_t next_ = 0;
};
