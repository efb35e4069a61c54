// Layer operations: opening and finding layers, their attributes, and the
// layer-wide selection and deletion of shapes.
#include <unordered_set>

#include "sondarix/canvas/model/CanvasModel.h"
#include "sondarix/canvas/model/FieldOr.h"

int32_t CanvasModel::LayerOpen(const QString& name) {
  int32_t id = LayerFindByName(name);
  if (id < 0) {
    auto layer = std::make_unique<TKLayer>();
    layer->Id = NextLayerId++;
    layer->Name = name;
    id = layer->Id;
    Layers.push_back(std::move(layer));
  }
  CurrentLayer = id;
  return id;
}

int32_t CanvasModel::LayerFindByName(const QString& name) const {
  for (const auto& layer : Layers)
    if (layer->Name == name) return layer->Id;
  return -1;
}

TKLayer* CanvasModel::FindLayer(int32_t id) const {
  for (const auto& layer : Layers)
    if (layer->Id == id) return layer.get();
  return nullptr;
}

void CanvasModel::LayerCopy(int32_t from, int32_t to, int32_t mode) {
  if (mode == 1)
    for (const auto& s : Shapes)
      if (s->LayerId == from) s->LayerId = to;
  Dirty = true;
}

void CanvasModel::LayerSelectShapes(int32_t layer, bool add) {
  if (!add) ClearSelection();
  SelectShapes([layer](const TKShape& s) { return s.LayerId == layer; });
  Dirty = true;
}

void CanvasModel::LayerDeselectShapes(int32_t layer) {
  for (const auto& s : Shapes)
    if (s->LayerId == layer) s->Selected = false;
  // Entries for ids that no longer exist stay.
  std::erase_if(Selection, [this, layer](int32_t id) {
    const TKShape* s = FindShape(id);
    return s && s->LayerId == layer;
  });
  Dirty = true;
}

void CanvasModel::LayerClear(int32_t layer) { CadClearShapes(layer); }

void CanvasModel::RemoveFromSelection(int32_t id) { std::erase(Selection, id); }

void CanvasModel::RemoveShapes(const std::function<bool(const TKShape&)>& doomed,
                               SelectionAfter selection) {
  if (selection == SelectionAfter::Cleared || Selection.empty()) {
    Shapes.remove_if(doomed);
  } else {
    // Only selected ids can need removing from Selection: look them up in a
    // set of the selection, not of everything deleted.
    const std::unordered_set<int32_t> selected(Selection.begin(), Selection.end());
    std::unordered_set<int32_t> gone;
    Shapes.remove_if([&](const TKShape& s) {
      if (!doomed(s)) return false;
      if (selected.count(s.Id)) gone.insert(s.Id);
      return true;
    });
    if (!gone.empty()) std::erase_if(Selection, [&gone](int32_t id) { return gone.count(id) > 0; });
  }
  ShapeCount = static_cast<int32_t>(Shapes.size());
}

void CanvasModel::CadClearShapes(int32_t layer) {
  if (layer == -1) {
    Shapes.clear();
    Selection.clear();
    NextShapeId = 1;
    ShapeCount = 0;
    // A polyline still being drawn keeps going, under an id the restarted
    // numbering will not give out again.
    if (PendingPolyline) PendingPolyline->Id = NextShapeId++;
  } else {
    RemoveShapes([layer](const TKShape& s) { return s.LayerId == layer; }, SelectionAfter::Prune);
  }
  Dirty = true;
  RepaintView();
}

void CanvasModel::CadClearShapesByLayerName(const QString& name) {
  // Names compare as Unicode text, exactly; shapes on missing layers stay.
  std::unordered_set<int32_t> layers;
  for (const auto& layer : Layers)
    if (layer->Name == name) layers.insert(layer->Id);
  if (!layers.empty())
    RemoveShapes([&layers](const TKShape& s) { return layers.count(s.LayerId) > 0; },
                 SelectionAfter::Prune);
  ShapeCount = static_cast<int32_t>(Shapes.size());
  Dirty = true;
  RepaintView();
}

int32_t CanvasModel::GetLayerAction(int32_t layer) const {
  return FieldOr(FindLayer(layer), &TKLayer::Action, 0);
}
void CanvasModel::SetLayerAction(int32_t layer, int32_t value) {
  if (TKLayer* l = FindLayer(layer)) l->Action = value, Dirty = true;
}
TColor CanvasModel::GetLayerPenFg(int32_t layer) const {
  return FieldOr(FindLayer(layer), &TKLayer::PenColor, clBlack);
}
void CanvasModel::SetLayerPenFg(int32_t layer, TColor color) {
  TKLayer* l = FindLayer(layer);
  if (!l) return;
  l->PenColor = color;
  for (const auto& s : Shapes)
    if (s->LayerId == layer) s->PenColor = color;
  Dirty = true;
  InvalidateView();
}
int32_t CanvasModel::GetLayerPenWidth(int32_t layer) const {
  return FieldOr(FindLayer(layer), &TKLayer::PenWidth, 1);
}
void CanvasModel::SetLayerPenWidth(int32_t layer, int32_t width) {
  TKLayer* l = FindLayer(layer);
  if (!l) return;
  l->PenWidth = width;
  for (const auto& s : Shapes)
    if (s->LayerId == layer) s->PenWidth = width;
  Dirty = true;
  InvalidateView();
}
int32_t CanvasModel::GetLayerPenStyle(int32_t layer) const {
  return FieldOr(FindLayer(layer), &TKLayer::PenStyle, 0);
}
void CanvasModel::SetLayerPenStyle(int32_t layer, int32_t style) {
  if (TKLayer* l = FindLayer(layer)) l->PenStyle = style, Dirty = true;
}
TColor CanvasModel::GetLayerBrushFg(int32_t layer) const {
  return FieldOr(FindLayer(layer), &TKLayer::BrushColor, clWhite);
}
void CanvasModel::SetLayerBrushFg(int32_t layer, TColor color) {
  if (TKLayer* l = FindLayer(layer)) l->BrushColor = color, Dirty = true;
}
TColor CanvasModel::GetLayerBrushBg(int32_t layer) const {
  return FieldOr(FindLayer(layer), &TKLayer::BrushBackColor, clWhite);
}
void CanvasModel::SetLayerBrushBg(int32_t layer, TColor color) {
  if (TKLayer* l = FindLayer(layer)) l->BrushBackColor = color, Dirty = true;
}
uint8_t CanvasModel::GetLayerBrushStyle(int32_t layer) const {
  return FieldOr(FindLayer(layer), &TKLayer::BrushStyle, 1);
}
void CanvasModel::SetLayerBrushStyle(int32_t layer, uint8_t style) {
  if (TKLayer* l = FindLayer(layer)) l->BrushStyle = style, Dirty = true;
}
int32_t CanvasModel::GetLayerBrushMode(int32_t layer) const {
  return FieldOr(FindLayer(layer), &TKLayer::BrushMode, 0);
}
void CanvasModel::SetLayerBrushMode(int32_t layer, int32_t mode) {
  if (TKLayer* l = FindLayer(layer)) l->BrushMode = mode, Dirty = true;
}
bool CanvasModel::GetLayerVisible(int32_t layer) const {
  return FieldOr(FindLayer(layer), &TKLayer::Visible, false);
}
void CanvasModel::SetLayerVisible(int32_t layer, bool visible) {
  if (TKLayer* l = FindLayer(layer)) l->Visible = visible, Dirty = true;
}
