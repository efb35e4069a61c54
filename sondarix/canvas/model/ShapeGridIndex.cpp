#include "sondarix/canvas/model/ShapeGridIndex.h"

#include <algorithm>
#include <cmath>

namespace {
// A shape reaching into more cells than this is listed apart.
constexpr long kMaxCellsPerShape = 64;
}  // namespace

void ShapeGridIndex::SortByKey(std::vector<Entry>& entries) {
  // Two passes of a radix sort on 16-bit halves: a render may find tens of
  // thousands of shapes, and a comparison sort of them would cost more than
  // drawing them.
  if (entries.size() < 256) {
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.Key < b.Key; });
    return;
  }
  std::vector<Entry> other(entries.size());
  std::vector<uint32_t> counts(65536);
  for (int shift : {0, 16}) {
    std::fill(counts.begin(), counts.end(), 0);
    for (const Entry& e : entries) ++counts[(e.Key >> shift) & 0xFFFF];
    uint32_t sum = 0;
    for (uint32_t& c : counts) {
      const uint32_t n = c;
      c = sum;
      sum += n;
    }
    for (const Entry& e : entries) other[counts[(e.Key >> shift) & 0xFFFF]++] = e;
    entries.swap(other);
  }
}

void ShapeGridIndex::Clear() {
  Covered = 0;
  CoveredCount = 0;
  Cols = Rows = 0;
  Cells.clear();
  Apart.clear();
}

int ShapeGridIndex::Column(double x) const {
  const double c = std::floor((x - MinX) / CellW);
  return c <= 0 ? 0 : c >= Cols - 1 ? Cols - 1 : static_cast<int>(c);
}

int ShapeGridIndex::Row(double y) const {
  const double r = std::floor((y - MinY) / CellH);
  return r <= 0 ? 0 : r >= Rows - 1 ? Rows - 1 : static_cast<int>(r);
}

void ShapeGridIndex::Add(TKShape* s) {
  const Entry entry{TKShapeList::KeyOf(*s), s};
  // A NaN bound is never shown; an infinite one fits no cell.
  if (std::isnan(s->MinX) || std::isnan(s->MaxX) || std::isnan(s->MinY) || std::isnan(s->MaxY)) return;
  if (!std::isfinite(s->MinX) || !std::isfinite(s->MaxX) || !std::isfinite(s->MinY) ||
      !std::isfinite(s->MaxY)) {
    Apart.push_back(entry);
    return;
  }
  const int c0 = Column(s->MinX), c1 = Column(s->MaxX), r0 = Row(s->MinY), r1 = Row(s->MaxY);
  if (static_cast<long>(c1 - c0 + 1) * (r1 - r0 + 1) > kMaxCellsPerShape) {
    Apart.push_back(entry);
    return;
  }
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) Cells[static_cast<size_t>(r) * static_cast<size_t>(Cols) + static_cast<size_t>(c)].push_back(entry);
}

void ShapeGridIndex::Cover(const TKShapeList& shapes, size_t count) {
  count = std::min(count, shapes.size());
  if (CoveredCount == 0 && count > 0) {
    // The grid spans the finite boxes of the shapes covered first.
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    for (size_t i = 0; i < count; ++i) {
      const TKShape& s = *shapes[i];
      if (!std::isfinite(s.MinX) || !std::isfinite(s.MaxX) || !std::isfinite(s.MinY) ||
          !std::isfinite(s.MaxY))
        continue;
      minX = std::min(minX, s.MinX), maxX = std::max(maxX, s.MaxX);
      minY = std::min(minY, s.MinY), maxY = std::max(maxY, s.MaxY);
    }
    if (!(minX <= maxX)) minX = maxX = minY = maxY = 0;
    const int side = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(count) / 4)), 1, 1024);
    Cols = Rows = side;
    MinX = minX, MinY = minY;
    CellW = maxX > minX ? (maxX - minX) / side : 1;
    CellH = maxY > minY ? (maxY - minY) / side : 1;
    Cells.assign(static_cast<size_t>(Cols) * static_cast<size_t>(Rows), {});
    Apart.clear();
  }
  for (size_t i = CoveredCount; i < count; ++i) Add(shapes[i]);
  if (count > CoveredCount) Covered = TKShapeList::KeyOf(*shapes[count - 1]);
  CoveredCount = std::max(CoveredCount, count);
}

bool ShapeGridIndex::Narrow(double left, double right, double bottom, double top) const {
  if (Cols == 0 || std::isnan(left) || std::isnan(right) || std::isnan(bottom) || std::isnan(top)) return false;
  const long cells = static_cast<long>(std::abs(Column(right) - Column(left)) + 1) * (std::abs(Row(top) - Row(bottom)) + 1);
  return cells * 4 < static_cast<long>(Cols) * Rows;
}

void ShapeGridIndex::Query(double left, double right, double bottom, double top, uint32_t after,
                           std::vector<TKShape*>& out) const {
  out.clear();
  // A NaN window shows nothing; a mirrored one shows only shapes reaching
  // across it, which the cells between its edges hold.
  if (std::isnan(left) || std::isnan(right) || std::isnan(bottom) || std::isnan(top)) return;
  std::vector<Entry> found;
  for (const Entry& e : Apart)
    if (e.Key > after) found.push_back(e);
  if (Cols > 0) {
    const int c0 = Column(std::min(left, right)), c1 = Column(std::max(left, right));
    const int r0 = Row(std::min(bottom, top)), r1 = Row(std::max(bottom, top));
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c)
        for (const Entry& e : Cells[static_cast<size_t>(r) * static_cast<size_t>(Cols) + static_cast<size_t>(c)])
          if (e.Key > after) found.push_back(e);
  }
  SortByKey(found);
  for (size_t i = 0; i < found.size(); ++i)
    if (i == 0 || found[i].Key != found[i - 1].Key) out.push_back(found[i].Shape);
}
