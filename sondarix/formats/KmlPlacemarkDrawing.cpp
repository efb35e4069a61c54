#include "sondarix/formats/KmlPlacemarkDrawing.h"

#include <QPointF>

#include "sondarix/canvas/model/CanvasModel.h"
#include "sondarix/formats/TTavmorKMZLoader.h"

namespace {

bool Placed(const TKMLPoint& point) { return point.X != 0 || point.Y != 0; }

bool IsLine(const TKMLGeometry& geometry) { return geometry.Kind != 0 && geometry.Points.size() >= 2; }

std::size_t PlacedCount(const std::vector<TKMLPoint>& points) {
  std::size_t placed = 0;
  for (const TKMLPoint& point : points) placed += Placed(point);
  return placed;
}

}  // namespace

KmlPlacemarkDrawing::KmlPlacemarkDrawing(const TTavmorKMZLoader& loader) : placemarks_(loader.Placemarks) {
  // What GetAllPoints and GetAllLines hand back, without copying a point.
  for (const TKMLPlacemark& placemark : placemarks_)
    for (const TKMLGeometry& geometry : placemark.Geometries) {
      if (geometry.Kind == 0) total_ += PlacedCount(geometry.Points);
      else if (IsLine(geometry)) total_ += PlacedCount(geometry.Points) >= 2;
      if (!placemark.Name.empty()) total_ += Placed(geometry.Points.front());
    }
}

bool KmlPlacemarkDrawing::DrawSome(CanvasModel& canvas, int32_t layer, std::size_t count) {
  const std::size_t end = std::min(total_, drawn_ + count);
  std::vector<QPointF> vertices;
  while (drawn_ < end) {
    if (placemark_ == placemarks_.size()) {
      pass_ = pass_ == Pass::Points ? Pass::Lines : Pass::Labels;
      placemark_ = geometry_ = point_ = 0;
      continue;
    }
    const TKMLPlacemark& placemark = placemarks_[placemark_];
    if (geometry_ == placemark.Geometries.size() || (pass_ == Pass::Labels && placemark.Name.empty())) {
      ++placemark_;
      geometry_ = point_ = 0;
      continue;
    }
    const TKMLGeometry& geometry = placemark.Geometries[geometry_];
    switch (pass_) {
      case Pass::Points:
        if (geometry.Kind != 0 || point_ == geometry.Points.size()) {
          ++geometry_;
          point_ = 0;
        } else if (const TKMLPoint& point = geometry.Points[point_++]; Placed(point)) {
          canvas.DrawPoint(point.X, point.Y, layer);
          ++drawn_;
        }
        break;
      case Pass::Lines:
        ++geometry_;
        if (!IsLine(geometry)) break;
        vertices.clear();
        for (const TKMLPoint& point : geometry.Points)
          if (Placed(point)) vertices.emplace_back(point.X, point.Y);
        if (vertices.size() >= 2) {
          canvas.DrawPolyline(vertices, layer, false);
          ++drawn_;
        }
        break;
      case Pass::Labels:
        if (geometry_ == 0) name_ = QString::fromStdString(placemark.Name);
        ++geometry_;
        if (const TKMLPoint& first = geometry.Points.front(); Placed(first)) {
          canvas.TextAdd(layer, name_, first.X, first.Y, 0);
          ++drawn_;
        }
        break;
    }
  }
  return drawn_ < total_;
}
