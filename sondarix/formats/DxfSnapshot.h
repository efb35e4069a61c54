#pragma once
// What a DXF file keeps of a canvas, copied out of it in one quick pass on the
// canvas's thread, so that the file can then be written on another thread
// while the map timer goes on changing the canvas.
#include <QString>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "sondarix/canvas/model/Shapes.h"

class CanvasModel;

class DxfSnapshot {
 public:
  explicit DxfSnapshot(const CanvasModel& canvas);

  // The world window, for the file's extents.
  double left = 0, right = 0, top = 0, bottom = 0;
  // The layers that hold shapes, visible or not, in the order they first
  // occur, with their names.
  std::vector<std::pair<int32_t, QString>> layers;
  // Copies of the visible shapes, in drawing order.
  std::vector<std::unique_ptr<TKShape>> shapes;
};
