#include "sondarix/formats/ImportDrawing.h"

#include "platform/NumberText.h"
#include "sondarix/canvas/model/CanvasModel.h"
#include "sondarix/formats/KmlPlacemarkDrawing.h"
#include "sondarix/formats/TextLineReader.h"
#include "sondarix/formats/TextPointFile.h"

void DrawKmlPlacemarks(CanvasModel& canvas, const TTavmorKMZLoader& loader, int32_t layer) {
  KmlPlacemarkDrawing drawing(loader, canvas.LookOfNewShapes(layer));
  drawing.DrawSome(canvas, drawing.Total());
}

std::optional<TextPointImport> DrawTextPointFile(CanvasModel& canvas, const std::string& path, int32_t layer) {
  TextLineReader reader(path);
  if (!reader.IsOpen()) return std::nullopt;
  TextPointImport result;
  std::string line;
  while (reader.Next(line)) {
    const TextPointLine parsed = ParseTextPointLine(line);
    if (parsed.kind == TextPointLine::kUnreadable) ++result.skipped;
    if (parsed.kind != TextPointLine::kPoint) continue;
    const TextPoint& point = parsed.point;
    const int32_t id = canvas.DrawPoint(point.x, point.y, layer);
    if (id > 0) {
      canvas.SetShapePointSize(id, 1);
      canvas.SetShapePenWidth(id, 1);
      if (result.firstShapeId < 0) result.firstShapeId = id;
    }
    const QString label = QString::fromStdString(FloatToStrF(point.z, ffFixed, 10, 2));
    const int32_t tid = canvas.TextAdd(layer, label, point.x, point.y, 0);
    if (tid > 0) {
      canvas.SetShapeTextAlign(tid, 1);
      canvas.SetShapeTextJustify(tid, 1);
    }
    ++result.points;
  }
  return result;
}
