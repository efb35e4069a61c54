// Polygon selection, deleting and counting the selection, and the read-back
// of the last route or selection polyline.
#include <algorithm>
#include <unordered_set>

#include "sondarix/canvas/model/CanvasModel.h"

bool CanvasModel::PointInPolygon(double x, double y, const std::vector<QPointF>& polygon) {
  bool inside = false;
  const size_t n = polygon.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const double xi = polygon[i].x(), yi = polygon[i].y();
    const double xj = polygon[j].x(), yj = polygon[j].y();
    if ((yi > y) != (yj > y)) {
      const double xc = xi + (xj - xi) * (y - yi) / (yj - yi);
      if (x < xc) inside = !inside;
    }
  }
  return inside;
}

namespace {

// The polygon's bounding box rejects most shapes before the crossing test; a
// point outside it is never inside by the even-odd rule.
class PolygonTest {
 public:
  explicit PolygonTest(const std::vector<QPointF>& polygon) : Polygon(polygon) {
    for (const QPointF& p : polygon) {
      MinX = std::min(MinX, p.x());
      MaxX = std::max(MaxX, p.x());
      MinY = std::min(MinY, p.y());
      MaxY = std::max(MaxY, p.y());
    }
  }
  bool operator()(double x, double y) const {
    if (x < MinX || x > MaxX || y < MinY || y > MaxY) return false;
    return CanvasModel::PointInPolygon(x, y, Polygon);
  }

 private:
  const std::vector<QPointF>& Polygon;
  double MinX = 1e308, MaxX = -1e308, MinY = 1e308, MaxY = -1e308;
};

bool AnyVertexInside(const TKPolyline& p, const PolygonTest& inside) {
  return std::any_of(p.Vertices.begin(), p.Vertices.end(),
                     [&inside](const QPointF& v) { return inside(v.x(), v.y()); });
}

}  // namespace

void CanvasModel::SelectShapesOnLayers(const std::vector<int32_t>& layers) {
  ClearSelection();
  const std::unordered_set<int32_t> wanted(layers.begin(), layers.end());
  SelectShapes([&wanted](const TKShape& s) { return wanted.count(s.LayerId) > 0; });
  Dirty = true;
  InvalidateView();
}

void CanvasModel::SelectShapesInPolygon(const std::vector<QPointF>& polygon,
                                        const std::vector<int32_t>& layers) {
  ClearSelection();
  if (polygon.size() < 3 || layers.empty()) return;
  const std::unordered_set<int32_t> wanted(layers.begin(), layers.end());
  const PolygonTest inside(polygon);
  SelectShapes([&wanted, &inside](const TKShape& s) {
    if (!wanted.count(s.LayerId)) return false;
    if (const auto* line = dynamic_cast<const TKLine*>(&s))
      return inside(line->X1, line->Y1) || inside(line->X2, line->Y2);
    if (const auto* poly = dynamic_cast<const TKPolyline*>(&s)) return AnyVertexInside(*poly, inside);
    if (const auto* point = dynamic_cast<const TKPoint*>(&s)) return inside(point->X, point->Y);
    return inside((s.MinX + s.MaxX) / 2, (s.MinY + s.MaxY) / 2);
  });
  Dirty = true;
  InvalidateView();
}

void CanvasModel::SelectAllShapesInPolygon(const std::vector<QPointF>& polygon) {
  ClearSelection();
  if (polygon.size() < 3) return;
  const int32_t selectLayer = LayerFindByName(QStringLiteral("Tavmor_SelectPoly"));
  const PolygonTest inside(polygon);
  SelectShapes([selectLayer, &inside](const TKShape& shape) {
    if (shape.LayerId == selectLayer) return false;
    if (const auto* point = dynamic_cast<const TKPoint*>(&shape)) return inside(point->X, point->Y);
    if (const auto* line = dynamic_cast<const TKLine*>(&shape))
      return inside(line->X1, line->Y1) || inside(line->X2, line->Y2);
    if (const auto* poly = dynamic_cast<const TKPolyline*>(&shape)) return AnyVertexInside(*poly, inside);
    if (const auto* r = dynamic_cast<const TKRectangle*>(&shape))
      return inside(r->X1, r->Y1) || inside(r->X2, r->Y2) || inside(r->X1, r->Y2) ||
             inside(r->X2, r->Y1) || inside((r->X1 + r->X2) / 2, (r->Y1 + r->Y2) / 2);
    if (const auto* c = dynamic_cast<const TKCircle*>(&shape)) return inside(c->CenterX, c->CenterY);
    if (const auto* e = dynamic_cast<const TKEllipse*>(&shape))
      return inside((e->X1 + e->X2) / 2, (e->Y1 + e->Y2) / 2);
    if (const auto* t = dynamic_cast<const TKText*>(&shape)) return inside(t->X, t->Y);
    if (const auto* a = dynamic_cast<const TKArc*>(&shape))
      return inside(a->X1, a->Y1) || inside(a->X2, a->Y2) || inside(a->X3, a->Y3);
    return false;
  });
  Dirty = true;
  InvalidateView();
}

void CanvasModel::DeleteSelectedShapes() {
  RemoveSelectedShapes();
  Dirty = true;
  InvalidateView();
}

int CanvasModel::SelectedShapeCount() const {
  return static_cast<int>(std::count_if(Shapes.begin(), Shapes.end(),
                                        [](const auto& s) { return s->Selected; }));
}

std::vector<QPointF> CanvasModel::GetLastPolylinePoints() const {
  const int32_t route = LayerFindByName(QStringLiteral("Tavmor_Route"));
  const int32_t select = LayerFindByName(QStringLiteral("Tavmor_SelectPoly"));
  for (size_t i = Shapes.size(); i-- > 0;) {
    const auto* poly = dynamic_cast<const TKPolyline*>(Shapes[i]);
    if (!poly || poly->Vertices.size() < 2) continue;
    const bool anyLayer = route < 0 && select < 0;
    if (anyLayer || poly->LayerId == route || poly->LayerId == select) return poly->Vertices;
  }
  return {};
}
