#include "sondarix/formats/TextPointDrawing.h"

#include <QString>
#include <algorithm>
#include <utility>

#include "platform/NumberText.h"
#include "sondarix/canvas/model/CanvasModel.h"

TextPointDrawing::TextPointDrawing(TextPointRead read) : read_(std::move(read)) { result_.skipped = read_.skipped; }

bool TextPointDrawing::DrawSome(CanvasModel& canvas, int32_t layer, std::size_t count) {
  const std::size_t end = std::min(read_.points.size(), drawn_ + count);
  for (; drawn_ < end; ++drawn_) {
    const TextPoint& point = read_.points[drawn_];
    const int32_t id = canvas.DrawPoint(point.x, point.y, layer);
    if (id > 0) {
      canvas.SetShapePointSize(id, 1);
      canvas.SetShapePenWidth(id, 1);
      if (result_.firstShapeId < 0) result_.firstShapeId = id;
    }
    const QString label = QString::fromStdString(FloatToStrF(point.z, ffFixed, 10, 2));
    const int32_t tid = canvas.TextAdd(layer, label, point.x, point.y, 0);
    if (tid > 0) {
      canvas.SetShapeTextAlign(tid, 1);
      canvas.SetShapeTextJustify(tid, 1);
    }
    ++result_.points;
  }
  return drawn_ < read_.points.size();
}
