#pragma once
// What the DXF reader took from a file, held apart from the canvas until the
// window thread puts it there: the reader may run on a worker thread while
// the map goes on.
#include <memory>
#include <optional>
#include <vector>

#include "platform/widgets/Colors.h"
#include "sondarix/canvas/model/Shapes.h"
#include "sondarix/canvas/model/TKBlock.h"

struct DxfDrawing {
  // The pen colour the file's layer table gives the DXF layer, when it gives one.
  std::optional<TColor> layerPen;
  // The file's blocks, in file order.
  std::vector<std::unique_ptr<TKBlock>> blocks;
  // The shapes in file order, on the DXF layer, with their pens but no ids
  // yet. A TKPoint stands for a POINT entity, which the canvas draws itself
  // with its layer's pen.
  std::vector<std::unique_ptr<TKShape>> shapes;
  // Entities left out because a value of theirs, read or computed, is no
  // finite number (written "inf" or "nan", or overflowing): they would put
  // vertices nowhere on the map.
  int entitiesSkipped = 0;
};
