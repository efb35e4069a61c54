// Selection by id, deletion, drawing order, layer moves, transforms and
// vertex editing of single shapes.
#include "sondarix/canvas/model/CanvasModel.h"

void CanvasModel::ClearSelection() {
  for (const auto& s : Shapes) {
    if (!s->Selected) continue;
    s->Selected = false;
    Shapes.Touch(*s);
  }
  Selection.clear();
}

void CanvasModel::SelectShapes(const std::function<bool(const TKShape&)>& hit) {
  for (const auto& s : Shapes) {
    if (!hit(*s)) continue;
    s->Selected = true;
    Shapes.Touch(*s);
    Selection.push_back(s->Id);
  }
}

void CanvasModel::ShapeSelect(int32_t id, bool add) {
  if (!add) ClearSelection();
  if (TKShape* s = FindShape(id)) {
    s->Selected = true;
    Shapes.Touch(*s);
    Selection.push_back(id);
  }
  Dirty = true;
}

void CanvasModel::ShapeDeselect(int32_t id) {
  if (TKShape* s = FindShape(id)) {
    s->Selected = false;
    Shapes.Touch(*s);
  }
  RemoveFromSelection(id);
  Dirty = true;
}

void CanvasModel::CadSelectShapes() {
  Selection.reserve(Selection.size() + Shapes.size());
  for (const auto& s : Shapes) {
    s->Selected = true;
    Selection.push_back(s->Id);
  }
  if (!Shapes.empty()) Shapes.Touch(*Shapes[0]);  // the whole drawing changed
  Dirty = true;
}

void CanvasModel::CadDeselectShapes() {
  ClearSelection();
  Dirty = true;
}

std::vector<int32_t> CanvasModel::GetShapeSelectNumbers() const { return Selection; }

void CanvasModel::ShapeSelectMoveDelta(double dx, double dy) {
  for (const auto& s : Shapes)
    if (s->Selected) s->Translate(dx, dy), Shapes.Touch(*s);
  Dirty = true;
}

void CanvasModel::ShapeDelete(int32_t id) {
  const ptrdiff_t at = Shapes.LastIndexOf(id);
  if (at >= 0) Shapes.take(static_cast<size_t>(at));
  RemoveFromSelection(id);
  ShapeCount = static_cast<int32_t>(Shapes.size());
  Dirty = true;
}

void CanvasModel::CadClearSelectedShapes() {
  RemoveSelectedShapes();
  Dirty = true;
  RepaintView();
}

void CanvasModel::ShapeSelectDelete() {
  if (Shapes.empty()) return;
  RemoveSelectedShapes();
  Dirty = true;
  InvalidateView();
}

void CanvasModel::ClearDrawingState() {
  ToolEngaged = false;
  ShapeInProgress = false;
  IgnoreNextLeftClick = false;
  // A polyline still under construction is discarded rather than leaked.
  PendingPolyline.reset();
  SetScreenCursor(CanvasCursor::Default);
}

void CanvasModel::ShapeToFront(int32_t id) {
  if (const TKShape* s = FindShape(id)) {
    const ptrdiff_t at = Shapes.IndexOf(s);
    Shapes.push_back(Shapes.take(static_cast<size_t>(at)));
  }
  Dirty = true;
}

void CanvasModel::ShapeToBack(int32_t id) {
  if (const TKShape* s = FindShape(id)) {
    const ptrdiff_t at = Shapes.IndexOf(s);
    Shapes.push_front(Shapes.take(static_cast<size_t>(at)));
  }
  Dirty = true;
}

void CanvasModel::ShapeZOrderJump(int32_t id, int32_t n) {
  if (n > 0) ShapeToFront(id);
  if (n < 0) ShapeToBack(id);
}

void CanvasModel::ShapeToLayer(int32_t id, int32_t layer) {
  if (TKShape* s = FindShape(id)) Shapes.MoveToLayer(*s, layer), Dirty = true;
}

void CanvasModel::ShapeTranslate(int32_t id, double dx, double dy) {
  if (TKShape* s = FindShape(id)) s->Translate(dx, dy), Shapes.Touch(*s), Dirty = true;
}

void CanvasModel::ShapeScale(int32_t id, double centreX, double centreY, double factorX, double factorY) {
  if (TKShape* s = FindShape(id)) s->Scale(factorX, factorY, centreX, centreY), Shapes.Touch(*s), Dirty = true;
}

void CanvasModel::ShapeRotate(int32_t id, double degrees, double centreX, double centreY) {
  if (TKShape* s = FindShape(id)) s->Rotate(degrees, centreX, centreY), Shapes.Touch(*s), Dirty = true;
}

void CanvasModel::ShapeReflect(int32_t id, int32_t axis, double x, double y) {
  TKShape* s = FindShape(id);
  if (!s) return;
  s->Scale(axis == 0 ? -1 : 1, axis == 1 ? -1 : 1, x, y);
  Shapes.Touch(*s);
  Dirty = true;
}

namespace {
TKPolyline* AsPolyline(TKShape* s) { return dynamic_cast<TKPolyline*>(s); }
}  // namespace

int32_t CanvasModel::ShapePointCount(int32_t id) const {
  const TKPolyline* p = AsPolyline(FindShape(id));
  return p ? p->PointCount() : 0;
}

double CanvasModel::ShapePointGetX(int32_t id, int32_t i) const {
  const TKPolyline* p = AsPolyline(FindShape(id));
  return p ? p->PointX(i) : 0.0;
}

double CanvasModel::ShapePointGetY(int32_t id, int32_t i) const {
  const TKPolyline* p = AsPolyline(FindShape(id));
  return p ? p->PointY(i) : 0.0;
}

void CanvasModel::ShapePointSet(int32_t id, int32_t i, double x, double y) {
  TKPolyline* p = AsPolyline(FindShape(id));
  if (!p) return;
  p->SetPoint(i, x, y);
  Shapes.Touch(*p);
  Dirty = true;
}

void CanvasModel::ShapePointInsert(int32_t id, int32_t i, double x, double y) {
  TKPolyline* p = AsPolyline(FindShape(id));
  if (!p || i < 0 || i > p->PointCount()) return;
  p->Vertices.insert(p->Vertices.begin() + i, QPointF(x, y));
  p->UpdateBounds();
  Shapes.Touch(*p);
  Dirty = true;
}

void CanvasModel::ShapePointDelete(int32_t id, int32_t i) {
  TKPolyline* p = AsPolyline(FindShape(id));
  if (!p || i < 0 || i >= p->PointCount()) return;
  p->Vertices.erase(p->Vertices.begin() + i);
  p->UpdateBounds();  // an emptied polyline keeps its last bounds
  Shapes.Touch(*p);
  Dirty = true;
}
