#pragma once
// The canvas's owned shape list in drawing order (first drawn first), with an
// index from shape id to shape so lookups by id take constant time. The ids
// the canvas gives out run densely from 1, so the index is a table by id (one
// pointer a shape); ids far outside that range go to a hash map. Ids are
// expected to be set before a shape is added; when the same id occurs twice the
// first in list order is the one found.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "sondarix/canvas/model/Shapes.h"

class TKShapeList {
 public:
  using Owned = std::unique_ptr<TKShape>;
  using const_iterator = std::vector<Owned>::const_iterator;

  size_t size() const { return Items.size(); }
  bool empty() const { return Items.empty(); }
  TKShape* operator[](size_t i) const { return Items[i].get(); }
  const_iterator begin() const { return Items.begin(); }
  const_iterator end() const { return Items.end(); }
  TKShape* back() const { return Items.back().get(); }

  void push_back(Owned shape);
  void push_front(Owned shape);
  // Takes the shape at `index` out of the list, keeping the others' order.
  Owned take(size_t index);
  void clear();
  void reserve(size_t n) { Items.reserve(n); }
  // Destroys every shape for which `doomed` is true in one stable pass and
  // returns how many went.
  template <class Doomed>
  size_t remove_if(Doomed doomed) {
    size_t kept = 0;
    for (size_t i = 0; i < Items.size(); ++i) {
      if (doomed(static_cast<const TKShape&>(*Items[i]))) {
        if (!IndexStale) Unindex(Items[i].get());
        continue;
      }
      if (kept != i) Items[kept] = std::move(Items[i]);
      ++kept;
    }
    const size_t removed = Items.size() - kept;
    Items.resize(kept);  // destroys the doomed shapes left in the tail
    return removed;
  }

  // First shape in list order with this id, or null.
  TKShape* Find(int32_t id) const;
  // List position of `shape`, or -1.
  ptrdiff_t IndexOf(const TKShape* shape) const;

 private:
  void RebuildIndex() const;
  // Where the index keeps an id, or null when it keeps none.
  TKShape** Lookup(int32_t id) const;
  void Store(int32_t id, TKShape* shape) const;
  void Unindex(const TKShape* shape);

  std::vector<Owned> Items;
  mutable std::vector<TKShape*> ById;
  mutable std::unordered_map<int32_t, TKShape*> Outliers;
  mutable bool IndexStale = false;
  // Set when an id was added twice; removing the first of them then forces a rebuild.
  mutable bool HasDuplicateIds = false;
};
