#include "sondarix/formats/ImportDrawing.h"

#include "platform/NumberText.h"
#include "sondarix/canvas/model/CanvasModel.h"
#include "sondarix/formats/TTavmorKMZLoader.h"
#include "sondarix/formats/TextLineReader.h"
#include "sondarix/formats/TextPointFile.h"

namespace {
bool Placed(const TKMLPoint& point) { return point.X != 0 || point.Y != 0; }
}  // namespace

void DrawKmlPlacemarks(CanvasModel& canvas, const TTavmorKMZLoader& loader, int32_t layer) {
  for (const TKMLPoint& point : loader.GetAllPoints())
    if (Placed(point)) canvas.DrawPoint(point.X, point.Y, layer);
  for (const std::vector<TKMLPoint>& line : loader.GetAllLines()) {
    std::vector<QPointF> vertices;
    vertices.reserve(line.size());
    for (const TKMLPoint& point : line)
      if (Placed(point)) vertices.emplace_back(point.X, point.Y);
    if (vertices.size() >= 2) canvas.DrawPolyline(vertices, layer, false);
  }
  for (const TKMLPlacemark& placemark : loader.Placemarks) {
    if (placemark.Name.empty()) continue;
    const QString name = QString::fromStdString(placemark.Name);
    for (const TKMLGeometry& geometry : placemark.Geometries) {
      const TKMLPoint& first = geometry.Points.front();
      if (Placed(first)) canvas.TextAdd(layer, name, first.X, first.Y, 0);
    }
  }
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
