#include "sondarix/canvas/model/TKShapeList.h"

void TKShapeList::push_back(Owned shape) {
  TKShape* raw = shape.get();
  Items.push_back(std::move(shape));
  if (IndexStale) return;
  if (!Index.emplace(raw->Id, raw).second) HasDuplicateIds = true;
}

void TKShapeList::push_front(Owned shape) {
  TKShape* raw = shape.get();
  Items.insert(Items.begin(), std::move(shape));
  if (IndexStale) return;
  auto [it, added] = Index.emplace(raw->Id, raw);
  if (!added) {
    HasDuplicateIds = true;
    it->second = raw;  // it now comes first
  }
}

TKShapeList::Owned TKShapeList::take(size_t index) {
  Owned shape = std::move(Items[index]);
  Items.erase(Items.begin() + static_cast<ptrdiff_t>(index));
  if (!IndexStale) {
    auto it = Index.find(shape->Id);
    if (it != Index.end() && it->second == shape.get()) {
      Index.erase(it);
      // A later shape with the same id must become the one found.
      if (HasDuplicateIds) IndexStale = true;
    }
  }
  return shape;
}

void TKShapeList::clear() {
  Items.clear();
  Index.clear();
  IndexStale = false;
  HasDuplicateIds = false;
}

size_t TKShapeList::remove_if(const std::function<bool(const TKShape&)>& doomed) {
  size_t kept = 0;
  for (size_t i = 0; i < Items.size(); ++i) {
    if (doomed(*Items[i])) continue;
    if (kept != i) Items[kept] = std::move(Items[i]);
    ++kept;
  }
  const size_t removed = Items.size() - kept;
  Items.resize(kept);  // destroys the moved-from tail's doomed shapes
  if (removed) IndexStale = true;
  return removed;
}

void TKShapeList::RebuildIndex() const {
  Index.clear();
  Index.reserve(Items.size());
  bool duplicates = false;
  for (const Owned& s : Items)
    if (!Index.emplace(s->Id, s.get()).second) duplicates = true;
  HasDuplicateIds = duplicates;
  IndexStale = false;
}

TKShape* TKShapeList::Find(int32_t id) const {
  if (IndexStale) RebuildIndex();
  auto it = Index.find(id);
  if (it == Index.end()) return nullptr;
  if (it->second->Id != id) {
    // An id was changed after the shape was added.
    RebuildIndex();
    it = Index.find(id);
    return it == Index.end() ? nullptr : it->second;
  }
  return it->second;
}

ptrdiff_t TKShapeList::IndexOf(const TKShape* shape) const {
  for (size_t i = Items.size(); i-- > 0;)
    if (Items[i].get() == shape) return static_cast<ptrdiff_t>(i);
  return -1;
}
