#pragma once
// Finds the shapes whose bounding boxes may meet a world window without
// looking at every shape, so that a render of a small part of a large drawing
// costs what that part holds. The index covers the first shapes of a shape
// list, up to a key, and grows as shapes are appended after them; a change to
// a covered shape means building it afresh (TKShapeList::ChangedFrom tells).
//
// A uniform grid over the covered shapes' extent: each cell lists, in list
// order, the shapes whose boxes reach into it; shapes reaching over very many
// cells, or with a box no grid holds, are listed apart and always returned.
// Shapes beyond the grid's extent go to its border cells.
#include <cstdint>
#include <vector>

#include "sondarix/canvas/model/TKShapeList.h"

class ShapeGridIndex {
 public:
  void Clear();
  // Key of the last covered shape; 0 when none is covered.
  uint32_t End() const { return Covered; }
  // Covers the shapes from the first up to list position `count` (exclusive),
  // building afresh when nothing is covered yet.
  void Cover(const TKShapeList& shapes, size_t count);
  // True when a window is small enough against the covered extent that
  // Query pays over looking at every shape.
  bool Narrow(double left, double right, double bottom, double top) const;
  // The covered shapes with keys above `after` that may meet the window, in
  // list order (a superset of those that do).
  void Query(double left, double right, double bottom, double top, uint32_t after,
             std::vector<TKShape*>& out) const;

 private:
  struct Entry {
    uint32_t Key;
    TKShape* Shape;
  };
  void Add(TKShape* shape);
  static void SortByKey(std::vector<Entry>& entries);
  int Column(double x) const;
  int Row(double y) const;

  uint32_t Covered = 0;
  size_t CoveredCount = 0;
  double MinX = 0, MinY = 0, CellW = 1, CellH = 1;
  int Cols = 0, Rows = 0;
  std::vector<std::vector<Entry>> Cells;
  std::vector<Entry> Apart;
};
