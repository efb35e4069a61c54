#pragma once
// The canvas's owned shape list in drawing order (first drawn first), with
//  - an index from shape id to shape, so lookups by id take constant time. The
//    ids the canvas gives out run densely from 1, so the index is a table by id
//    (one pointer a shape); ids far outside that range go to a hash map. Ids are
//    expected to be set before a shape is added; when the same id occurs twice
//    the first in list order is the one found.
//  - the shapes of every layer in list order, so that work on one layer costs
//    what that layer holds. A shape's LayerId is set before it is added and
//    changed afterwards only through MoveToLayer or MoveLayer.
//  - a record of the lowest place in the drawing order changed since the
//    painter last looked, so a repaint can keep what lies before it. A change
//    to a shape already in the list is reported with Touch.
//  - watchers told of each shape as it leaves, while it still holds its key.
// Every shape carries a key that grows along the list, which places it in the
// list and in its layer by binary search.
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
    // One pass looks at each shape once: the doomed are marked, the others
    // go back to their layers' lists in list order.
    std::vector<char> gone(Items.size(), 0);
    LayerTable table = EmptyLayers();
    for (size_t i = 0; i < Items.size(); ++i) {
      TKShape& s = *Items[i];
      if (doomed(static_cast<const TKShape&>(s))) {
        gone[i] = 1;
        MarkRemoved(s);
      } else {
        table.Of(s.LayerId).Members.push_back(&s);
      }
    }
    NoteShrunkLayers(table);
    return Compact(0, gone);
  }

  // First shape in list order with this id, or null.
  TKShape* Find(int32_t id) const;
  // List position of `shape`, or -1.
  ptrdiff_t IndexOf(const TKShape* shape) const;
  // List position of the last shape in list order with this id, or -1.
  ptrdiff_t LastIndexOf(int32_t id) const;

  // --- Shapes by layer ---
  // The shapes on `layer`, in list order.
  const std::vector<TKShape*>& OnLayer(int32_t layer) const;
  // Destroys every shape on `layer`, keeping the others' order; returns how many went.
  size_t RemoveLayer(int32_t layer);
  void MoveToLayer(TKShape& shape, int32_t layer);
  // Every shape on `from` goes to `to`.
  void MoveLayer(int32_t from, int32_t to);
  // True when every shape on `layer` has this pen colour, or width; an empty
  // layer has any.
  bool LayerPenColorIs(int32_t layer, TColor color) const;
  bool LayerPenWidthIs(int32_t layer, int32_t width) const;
  void SetLayerPenColor(int32_t layer, TColor color);
  void SetLayerPenWidth(int32_t layer, int32_t width);

  // --- Changes, for the painter ---
  // A shape in the list changed how it looks (pen, selection, geometry...).
  void Touch(const TKShape& shape);
  // Every shape on `layer` changed how it looks.
  void TouchLayer(int32_t layer);
  // Keys order the list; 0 lies before every shape.
  static uint32_t KeyOf(const TKShape& shape) { return shape.ListKey; }
  // Position of the first shape whose key is above `key`.
  size_t PositionAfter(uint32_t key) const;
  // The lowest key of a shape changed, removed, or placed before others since
  // ForgetChanges; 0 means everything may have changed, UINT32_MAX nothing.
  uint32_t ChangedFrom() const { return LowestChange; }
  void ForgetChanges() { LowestChange = UINT32_MAX; }
  // Counts every change other than appending a shape; a layer remembers the
  // count at its last such change.
  uint64_t ChangeCount() const { return Changes; }
  uint64_t LayerChangedAt(int32_t layer) const;
  // Counts the times the keys were given out anew (clear, and the spreading
  // out when one end of the key range is used up): a key noted before a
  // change of this count places nothing after it.
  uint64_t KeyGeneration() const { return KeyGenerations; }
  // The layers changed since the change count was `count`.
  std::vector<int32_t> LayersChangedAfter(uint64_t count) const;

  // --- Shapes leaving ---
  // Told of each shape just before it leaves the list, to be destroyed or to
  // be placed anew under another key, while it still holds its key; it may
  // read the shape but must not change the list. Clearing the list tells no
  // one: it gives the keys out anew, which KeyGeneration shows.
  class LeaveWatcher {
   public:
    virtual void Leaving(const TKShape& shape) = 0;

   protected:
    ~LeaveWatcher() = default;
  };
  // Watching changes nothing in the list, so a reader of a const list may
  // watch it; the watcher stays until Unwatch.
  void Watch(LeaveWatcher& watcher) const { Watchers.push_back(&watcher); }
  void Unwatch(LeaveWatcher& watcher) const { std::erase(Watchers, &watcher); }

 private:
  struct Layer {
    std::vector<TKShape*> Members;  // in list order
    // Set while every member has PenColor (PenWidth); unknown otherwise.
    bool ColorUniform = true, WidthUniform = true;
    TColor PenColor = 0;
    int32_t PenWidth = 0;
    uint64_t ChangedAt = 0;
  };

  // A pen attribute: its field in a shape, and where a layer keeps whether
  // all its shapes share one value, and which.
  template <class T>
  struct PenField {
    T TKShape::*OfShape;
    bool Layer::*Uniform;
    T Layer::*Value;
  };
  static const PenField<TColor> kPenColor;
  static const PenField<int32_t> kPenWidth;
  template <class T>
  bool LayerPenIs(int32_t layer, T value, PenField<T> field) const;
  template <class T>
  void SetLayerPen(int32_t layer, T value, PenField<T> field);

  void RebuildIndex() const;
  // Where the index keys an id, or null when it keeps none.
  TKShape** Lookup(int32_t id) const;
  void Store(int32_t id, TKShape* shape) const;
  void Unindex(const TKShape* shape);
  void Join(TKShape& shape, bool atFront);
  void Leave(const TKShape& shape);
  void NoteChange(uint32_t key, Layer* layer);
  // Drops a doomed shape from the id index and records the change; its key
  // becomes 0 so that its layer can sweep it out.
  void MarkRemoved(TKShape& shape);
  // Destroys the shapes marked in `gone` (indexed from `from`).
  size_t Compact(size_t from, const std::vector<char>& gone);
  // The layers by id, each with its list of shapes emptied and its former
  // length noted, to be filled again in list order.
  struct LayerTable {
    std::vector<Layer*> Dense;  // ids 0 .. Dense.size() - 1
    std::unordered_map<int32_t, Layer>* All = nullptr;
    std::vector<std::pair<Layer*, size_t>> FormerSizes;
    Layer& Of(int32_t id) {
      if (id >= 0 && static_cast<size_t>(id) < Dense.size() && Dense[static_cast<size_t>(id)])
        return *Dense[static_cast<size_t>(id)];
      return (*All)[id];
    }
  };
  LayerTable EmptyLayers();
  // Records a change on each layer that holds fewer shapes than before.
  void NoteShrunkLayers(const LayerTable& table);
  // Spreads the keys out again when one end of the key range is used up.
  void Renumber();

  std::vector<Owned> Items;
  std::unordered_map<int32_t, Layer> Layers;
  mutable std::vector<TKShape*> ById;
  mutable std::unordered_map<int32_t, TKShape*> Outliers;
  mutable bool IndexStale = false;
  // Set when an id was added twice; removing the first of them then forces a rebuild.
  mutable bool HasDuplicateIds = false;
  uint32_t NextBackKey = 0x80000000u, NextFrontKey = 0x7FFFFFFFu;
  uint32_t LowestChange = 0;
  uint64_t Changes = 0;
  uint64_t KeyGenerations = 0;
  mutable std::vector<LeaveWatcher*> Watchers;
};
