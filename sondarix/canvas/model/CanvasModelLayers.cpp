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
    if (IndexedLayerCount + 1 == Layers.size()) {
      LayerByName.try_emplace(name, Layers.size() - 1);
      LayerById.try_emplace(id, Layers.size() - 1);
      ++IndexedLayerCount;
    }
  }
  CurrentLayer = id;
  return id;
}

void CanvasModel::RebuildLayerIndex() const {
  LayerByName.clear();
  LayerById.clear();
  for (size_t i = 0; i < Layers.size(); ++i) {
    LayerByName.try_emplace(Layers[i]->Name, i);  // the first in list order wins
    LayerById.try_emplace(Layers[i]->Id, i);
  }
  IndexedLayerCount = Layers.size();
}

int32_t CanvasModel::LayerFindByName(const QString& name) const {
  for (int pass = 0; pass < 2; ++pass) {
    if (pass > 0 || IndexedLayerCount != Layers.size()) RebuildLayerIndex();
    auto it = LayerByName.find(name);
    if (it == LayerByName.end()) return -1;
    if (it->second < Layers.size() && Layers[it->second]->Name == name) return Layers[it->second]->Id;
  }
  return -1;
}

TKLayer* CanvasModel::FindLayer(int32_t id) const {
  for (int pass = 0; pass < 2; ++pass) {
    if (pass > 0 || IndexedLayerCount != Layers.size()) RebuildLayerIndex();
    auto it = LayerById.find(id);
    if (it == LayerById.end()) return nullptr;
    if (it->second < Layers.size() && Layers[it->second]->Id == id) return Layers[it->second].get();
  }
  return nullptr;
}

void CanvasModel::LayerCopy(int32_t from, int32_t to, int32_t mode) {
  if (mode == 1) Shapes.MoveLayer(from, to);
  Dirty = true;
}

void CanvasModel::LayerSelectShapes(int32_t layer, bool add) {
  if (!add) ClearSelection();
  const std::vector<TKShape*>& shapes = Shapes.OnLayer(layer);
  Selection.reserve(Selection.size() + shapes.size());
  for (TKShape* s : shapes) {
    s->Selected = true;
    Selection.push_back(s->Id);
  }
  Shapes.TouchLayer(layer);
  Dirty = true;
}

void CanvasModel::LayerDeselectShapes(int32_t layer) {
  for (TKShape* s : Shapes.OnLayer(layer)) s->Selected = false;
  Shapes.TouchLayer(layer);
  // Entries for ids that no longer exist stay.
  std::erase_if(Selection, [this, layer](int32_t id) {
    const TKShape* s = FindShape(id);
    return s && s->LayerId == layer;
  });
  Dirty = true;
}

void CanvasModel::LayerClear(int32_t layer) { CadClearShapes(layer); }

void CanvasModel::RemoveFromSelection(int32_t id) { std::erase(Selection, id); }

void CanvasModel::RemoveSelectedShapes() {
  Shapes.remove_if([](const TKShape& s) { return s.Selected; });
  Selection.clear();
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
    RemoveLayerShapes(layer);
  }
  Dirty = true;
  RepaintView();
}

void CanvasModel::RemoveLayerShapes(int32_t layer) {
  if (!Selection.empty()) {
    // Only selected ids can need removing: look the layer's ids up in a set
    // of the selection, not the other way round.
    const std::unordered_set<int32_t> selected(Selection.begin(), Selection.end());
    std::unordered_set<int32_t> gone;
    for (const TKShape* s : Shapes.OnLayer(layer))
      if (selected.count(s->Id)) gone.insert(s->Id);
    if (!gone.empty()) std::erase_if(Selection, [&gone](int32_t id) { return gone.count(id) > 0; });
  }
  Shapes.RemoveLayer(layer);
  ShapeCount = static_cast<int32_t>(Shapes.size());
}

void CanvasModel::CadClearShapesByLayerName(const QString& name) {
  // Names compare as Unicode text, exactly; shapes on missing layers stay.
  std::unordered_set<int32_t> layers;
  for (const auto& layer : Layers)
    if (layer->Name == name) layers.insert(layer->Id);
  for (int32_t layer : layers) RemoveLayerShapes(layer);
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
  // Every shape of the layer in that colour already: nothing to repaint.
  if (Shapes.LayerPenColorIs(layer, color)) return;
  Shapes.SetLayerPenColor(layer, color);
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
  if (Shapes.LayerPenWidthIs(layer, width)) return;
  Shapes.SetLayerPenWidth(layer, width);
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
