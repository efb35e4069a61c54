#include "sondarix/canvas/model/TKShapeList.h"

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

void TKShapeList::push_back(Owned shape) {
  TKShape* raw = shape.get();
  Items.push_back(std::move(shape));
  if (IndexStale) return;
  if (Lookup(raw->Id))
    HasDuplicateIds = true;
  else
    Store(raw->Id, raw);
}

void TKShapeList::push_front(Owned shape) {
  TKShape* raw = shape.get();
  Items.insert(Items.begin(), std::move(shape));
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
  Owned shape = std::move(Items[index]);
  Items.erase(Items.begin() + static_cast<ptrdiff_t>(index));
  if (!IndexStale) Unindex(shape.get());
  return shape;
}

void TKShapeList::clear() {
  Items.clear();
  ById.clear();
  ById.shrink_to_fit();
  Outliers.clear();
  IndexStale = false;
  HasDuplicateIds = false;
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

ptrdiff_t TKShapeList::IndexOf(const TKShape* shape) const {
  for (size_t i = Items.size(); i-- > 0;)
    if (Items[i].get() == shape) return static_cast<ptrdiff_t>(i);
  return -1;
}
