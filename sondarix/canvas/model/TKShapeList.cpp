#include "sondarix/canvas/model/TKShapeList.h"

namespace {
bool KeyBefore(const TKShape* s, uint32_t key) { return TKShapeList::KeyOf(*s) < key; }
const std::vector<TKShape*> kNoShapes;
}  // namespace

TKShape** TKShapeList::Lookup(int32_t id) const {
  if (id >= 0 && static_cast<size_t>(id) < ById.size() && ById[static_cast<size_t>(id)])
    return &ById[static_cast<size_t>(id)];
  if (Outliers.empty()) return nullptr;
  auto it = Outliers.find(id);
  return it == Outliers.end() ? nullptr : &it->second;
}

void TKShapeList::Store(int32_t id, TKShape* shape) const {
  // Dense ids go to the table, which may grow to a few times the list's length.
  const size_t limit = std::max(ById.size(), 4 * Items.size() + 4096);
  if (id >= 0 && static_cast<size_t>(id) < limit) {
    const auto at = static_cast<size_t>(id);
    if (at >= ById.size()) ById.resize(std::max(at + 1, ById.size() * 2), nullptr);
    ById[at] = shape;
  } else {
    Outliers[id] = shape;
  }
}

void TKShapeList::NoteChange(uint32_t key, Layer* layer) {
  LowestChange = std::min(LowestChange, key);
  ++Changes;
  if (layer) layer->ChangedAt = Changes;
}

void TKShapeList::Join(TKShape& shape, bool atFront) {
  Layer& layer = Layers[shape.LayerId];
  if (layer.Members.empty()) {
    layer.ColorUniform = layer.WidthUniform = true;
    layer.PenColor = shape.PenColor;
    layer.PenWidth = shape.PenWidth;
  } else {
    layer.ColorUniform = layer.ColorUniform && layer.PenColor == shape.PenColor;
    layer.WidthUniform = layer.WidthUniform && layer.PenWidth == shape.PenWidth;
  }
  if (atFront) {
    layer.Members.insert(layer.Members.begin(), &shape);
  } else if (layer.Members.empty() || KeyOf(*layer.Members.back()) < shape.ListKey) {
    layer.Members.push_back(&shape);
  } else {
    auto at = std::lower_bound(layer.Members.begin(), layer.Members.end(), shape.ListKey, KeyBefore);
    layer.Members.insert(at, &shape);
  }
}

void TKShapeList::Leave(const TKShape& shape) {
  auto it = Layers.find(shape.LayerId);
  if (it == Layers.end()) return;
  auto& members = it->second.Members;
  auto at = std::lower_bound(members.begin(), members.end(), shape.ListKey, KeyBefore);
  if (at != members.end() && *at == &shape) members.erase(at);
  NoteChange(shape.ListKey, &it->second);
}

void TKShapeList::push_back(Owned shape) {
  if (NextBackKey == UINT32_MAX) Renumber();
  TKShape* raw = shape.get();
  raw->ListKey = NextBackKey++;
  Items.push_back(std::move(shape));
  Join(*raw, false);
  if (IndexStale) return;
  if (Lookup(raw->Id))
    HasDuplicateIds = true;
  else
    Store(raw->Id, raw);
}

void TKShapeList::push_front(Owned shape) {
  if (NextFrontKey == 0) Renumber();
  TKShape* raw = shape.get();
  raw->ListKey = NextFrontKey--;
  Items.insert(Items.begin(), std::move(shape));
  Join(*raw, true);
  NoteChange(raw->ListKey, &Layers[raw->LayerId]);
  if (IndexStale) return;
  if (TKShape** slot = Lookup(raw->Id)) {
    if (*slot != raw) HasDuplicateIds = true;
    *slot = raw;  // it now comes first
  } else {
    Store(raw->Id, raw);
  }
}

void TKShapeList::Unindex(const TKShape* shape) {
  TKShape** slot = Lookup(shape->Id);
  if (!slot || *slot != shape) return;
  if (shape->Id >= 0 && static_cast<size_t>(shape->Id) < ById.size() && slot == &ById[static_cast<size_t>(shape->Id)])
    *slot = nullptr;
  else
    Outliers.erase(shape->Id);
  // A later shape with the same id must become the one found.
  if (HasDuplicateIds) IndexStale = true;
}

TKShapeList::Owned TKShapeList::take(size_t index) {
  for (LeaveWatcher* watcher : Watchers) watcher->Leaving(*Items[index]);
  Owned shape = std::move(Items[index]);
  Items.erase(Items.begin() + static_cast<ptrdiff_t>(index));
  Leave(*shape);
  if (!IndexStale) Unindex(shape.get());
  return shape;
}

void TKShapeList::clear() {
  Items.clear();
  Layers.clear();
  ById.clear();
  ById.shrink_to_fit();
  Outliers.clear();
  IndexStale = false;
  HasDuplicateIds = false;
  NextBackKey = 0x80000000u;
  NextFrontKey = 0x7FFFFFFFu;
  LowestChange = 0;
  ++Changes;
  ++KeyGenerations;
}

void TKShapeList::MarkRemoved(TKShape& shape) {
  for (LeaveWatcher* watcher : Watchers) watcher->Leaving(shape);
  if (!IndexStale) Unindex(&shape);
  LowestChange = std::min(LowestChange, shape.ListKey);
  shape.ListKey = 0;
}

size_t TKShapeList::Compact(size_t from, const std::vector<char>& gone) {
  ++Changes;
  size_t kept = from;
  for (size_t i = from; i < Items.size(); ++i) {
    if (gone[i - from]) continue;
    if (kept != i) Items[kept] = std::move(Items[i]);
    ++kept;
  }
  const size_t removed = Items.size() - kept;
  Items.resize(kept);  // destroys the doomed shapes left in the tail
  return removed;
}

TKShapeList::LayerTable TKShapeList::EmptyLayers() {
  // Layer ids run densely from 0, so most are found in a table by id.
  constexpr int32_t kDenseIds = 4096;
  LayerTable table;
  table.All = &Layers;
  for (auto& [id, layer] : Layers) {
    if (id >= 0 && id < kDenseIds) {
      if (static_cast<size_t>(id) >= table.Dense.size()) table.Dense.resize(static_cast<size_t>(id) + 1, nullptr);
      table.Dense[static_cast<size_t>(id)] = &layer;
    }
    table.FormerSizes.emplace_back(&layer, layer.Members.size());
    layer.Members.clear();
  }
  return table;
}

void TKShapeList::NoteShrunkLayers(const LayerTable& table) {
  for (const auto& [layer, size] : table.FormerSizes)
    if (layer->Members.size() < size) layer->ChangedAt = Changes + 1;  // the count Compact reaches
}

size_t TKShapeList::RemoveLayer(int32_t layer) {
  auto it = Layers.find(layer);
  if (it == Layers.end() || it->second.Members.empty()) return 0;
  const std::vector<TKShape*> doomed = std::move(it->second.Members);
  it->second.Members.clear();
  const size_t from = PositionAfter(KeyOf(*doomed.front()) - 1);
  for (TKShape* s : doomed) MarkRemoved(*s);
  // The layer's shapes come in list order: they are found by address,
  // without looking into the shapes kept.
  std::vector<char> gone(Items.size() - from, 0);
  size_t next = 0;
  for (size_t i = from; i < Items.size() && next < doomed.size(); ++i)
    if (Items[i].get() == doomed[next]) gone[i - from] = 1, ++next;
  it->second.ChangedAt = Changes + 1;
  return Compact(from, gone);
}

void TKShapeList::RebuildIndex() const {
  ById.assign(ById.size(), nullptr);
  Outliers.clear();
  bool duplicates = false;
  for (const Owned& s : Items) {
    if (Lookup(s->Id))
      duplicates = true;
    else
      Store(s->Id, s.get());
  }
  HasDuplicateIds = duplicates;
  IndexStale = false;
}

TKShape* TKShapeList::Find(int32_t id) const {
  if (IndexStale) RebuildIndex();
  TKShape** slot = Lookup(id);
  if (slot && (*slot)->Id != id) {
    // An id was changed after the shape was added.
    RebuildIndex();
    slot = Lookup(id);
  }
  return slot ? *slot : nullptr;
}

size_t TKShapeList::PositionAfter(uint32_t key) const {
  auto at = std::partition_point(Items.begin(), Items.end(),
                                 [key](const Owned& s) { return s->ListKey <= key; });
  return static_cast<size_t>(at - Items.begin());
}

ptrdiff_t TKShapeList::IndexOf(const TKShape* shape) const {
  const size_t at = PositionAfter(shape->ListKey - 1);
  if (at < Items.size() && Items[at].get() == shape) return static_cast<ptrdiff_t>(at);
  return -1;
}

ptrdiff_t TKShapeList::LastIndexOf(int32_t id) const {
  const TKShape* first = Find(id);  // brings the index, and HasDuplicateIds, up to date
  if (!HasDuplicateIds) return first ? IndexOf(first) : -1;
  for (size_t i = Items.size(); i-- > 0;)
    if (Items[i]->Id == id) return static_cast<ptrdiff_t>(i);
  return -1;
}

const std::vector<TKShape*>& TKShapeList::OnLayer(int32_t layer) const {
  auto it = Layers.find(layer);
  return it == Layers.end() ? kNoShapes : it->second.Members;
}

void TKShapeList::MoveToLayer(TKShape& shape, int32_t layer) {
  if (shape.LayerId == layer) return;
  Leave(shape);
  shape.LayerId = layer;
  Join(shape, false);
  NoteChange(shape.ListKey, &Layers[layer]);
}

void TKShapeList::MoveLayer(int32_t from, int32_t to) {
  if (from == to) return;
  auto it = Layers.find(from);
  if (it == Layers.end() || it->second.Members.empty()) return;
  std::vector<TKShape*> moving = std::move(it->second.Members);
  it->second.Members.clear();
  NoteChange(KeyOf(*moving.front()), &it->second);
  Layer& target = Layers[to];
  for (TKShape* s : moving) {
    s->LayerId = to;
    if (target.Members.empty() && s == moving.front()) {
      target.PenColor = s->PenColor;
      target.PenWidth = s->PenWidth;
      target.ColorUniform = target.WidthUniform = true;
    }
    target.ColorUniform = target.ColorUniform && target.PenColor == s->PenColor;
    target.WidthUniform = target.WidthUniform && target.PenWidth == s->PenWidth;
  }
  std::vector<TKShape*> merged;
  merged.reserve(target.Members.size() + moving.size());
  std::merge(target.Members.begin(), target.Members.end(), moving.begin(), moving.end(),
             std::back_inserter(merged),
             [](const TKShape* a, const TKShape* b) { return a->ListKey < b->ListKey; });
  target.Members = std::move(merged);
  NoteChange(KeyOf(*moving.front()), &target);
}

template <class T>
bool TKShapeList::LayerPenIs(int32_t layer, T value, PenField<T> field) const {
  auto it = Layers.find(layer);
  if (it == Layers.end() || it->second.Members.empty()) return true;
  const Layer& l = it->second;
  return l.*field.Uniform && l.*field.Value == value;
}

template <class T>
void TKShapeList::SetLayerPen(int32_t layer, T value, PenField<T> field) {
  auto it = Layers.find(layer);
  if (it == Layers.end() || it->second.Members.empty()) return;
  Layer& l = it->second;
  for (TKShape* s : l.Members) s->*field.OfShape = value;
  l.*field.Uniform = true;
  l.*field.Value = value;
  NoteChange(KeyOf(*l.Members.front()), &l);
}

const TKShapeList::PenField<TColor> TKShapeList::kPenColor{&TKShape::PenColor, &Layer::ColorUniform,
                                                          &Layer::PenColor};
const TKShapeList::PenField<int32_t> TKShapeList::kPenWidth{&TKShape::PenWidth, &Layer::WidthUniform,
                                                           &Layer::PenWidth};

bool TKShapeList::LayerPenColorIs(int32_t layer, TColor color) const {
  return LayerPenIs(layer, color, kPenColor);
}
bool TKShapeList::LayerPenWidthIs(int32_t layer, int32_t width) const {
  return LayerPenIs(layer, width, kPenWidth);
}
void TKShapeList::SetLayerPenColor(int32_t layer, TColor color) { SetLayerPen(layer, color, kPenColor); }
void TKShapeList::SetLayerPenWidth(int32_t layer, int32_t width) { SetLayerPen(layer, width, kPenWidth); }

void TKShapeList::Touch(const TKShape& shape) {
  auto it = Layers.find(shape.LayerId);
  Layer* layer = it == Layers.end() ? nullptr : &it->second;
  if (layer) {
    layer->ColorUniform = layer->ColorUniform && layer->PenColor == shape.PenColor;
    layer->WidthUniform = layer->WidthUniform && layer->PenWidth == shape.PenWidth;
  }
  NoteChange(shape.ListKey, layer);
}

void TKShapeList::TouchLayer(int32_t layer) {
  auto it = Layers.find(layer);
  if (it == Layers.end() || it->second.Members.empty()) return;
  NoteChange(KeyOf(*it->second.Members.front()), &it->second);
}

uint64_t TKShapeList::LayerChangedAt(int32_t layer) const {
  auto it = Layers.find(layer);
  return it == Layers.end() ? 0 : it->second.ChangedAt;
}

std::vector<int32_t> TKShapeList::LayersChangedAfter(uint64_t count) const {
  std::vector<int32_t> changed;
  for (const auto& [id, layer] : Layers)
    if (layer.ChangedAt > count) changed.push_back(id);
  return changed;
}

void TKShapeList::Renumber() {
  // Keys restart from the middle of the range in list order; the layers'
  // members keep their order, which is all they rely on.
  uint32_t key = 0x80000000u - static_cast<uint32_t>(Items.size() / 2);
  NextFrontKey = key - 1;
  for (const Owned& s : Items) s->ListKey = key++;
  NextBackKey = key;
  LowestChange = 0;
  ++Changes;
  ++KeyGenerations;
}
