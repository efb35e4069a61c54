#include "sondarix/formats/KmlPlacemarkDrawing.h"

#include <algorithm>

#include "sondarix/canvas/model/CanvasModel.h"
#include "sondarix/formats/TTavmorKMZLoader.h"

namespace {
bool Placed(const TKMLPoint& point) { return point.X != 0 || point.Y != 0; }
}  // namespace

KmlPlacemarkDrawing::KmlPlacemarkDrawing(const TTavmorKMZLoader& loader) {
  // The points of Point geometries, then the vertices of lines and rings of
  // two or more points, each in file order: what GetAllPoints and
  // GetAllLines hand back, without copying every point twice first.
  for (const TKMLPlacemark& placemark : loader.Placemarks)
    for (const TKMLGeometry& geometry : placemark.Geometries)
      if (geometry.Kind == 0)
        for (const TKMLPoint& point : geometry.Points)
          if (Placed(point)) points_.emplace_back(point.X, point.Y);
  for (const TKMLPlacemark& placemark : loader.Placemarks)
    for (const TKMLGeometry& geometry : placemark.Geometries) {
      if (geometry.Kind == 0 || geometry.Points.size() < 2) continue;
      std::vector<QPointF> vertices;
      vertices.reserve(geometry.Points.size());
      for (const TKMLPoint& point : geometry.Points)
        if (Placed(point)) vertices.emplace_back(point.X, point.Y);
      if (vertices.size() >= 2) lines_.push_back(std::move(vertices));
    }
  for (const TKMLPlacemark& placemark : loader.Placemarks) {
    if (placemark.Name.empty()) continue;
    const QString name = QString::fromStdString(placemark.Name);
    for (const TKMLGeometry& geometry : placemark.Geometries) {
      const TKMLPoint& first = geometry.Points.front();
      if (Placed(first)) labels_.push_back({name, QPointF(first.X, first.Y)});
    }
  }
}

bool KmlPlacemarkDrawing::DrawSome(CanvasModel& canvas, int32_t layer, std::size_t count) {
  const std::size_t end = std::min(Total(), next_ + count);
  for (; next_ < end; ++next_) {
    std::size_t i = next_;
    if (i < points_.size()) {
      canvas.DrawPoint(points_[i].x(), points_[i].y(), layer);
      continue;
    }
    i -= points_.size();
    if (i < lines_.size()) {
      canvas.DrawPolyline(lines_[i], layer, false);
      continue;
    }
    const Label& label = labels_[i - lines_.size()];
    canvas.TextAdd(layer, label.name, label.at.x(), label.at.y(), 0);
  }
  return next_ < Total();
}
