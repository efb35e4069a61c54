// The index that finds the shapes near a world window: whatever the shapes
// (far off the grid, huge, infinite or NaN boxes) and whatever the window
// (narrow, mirrored, beyond the grid, NaN), it must return every covered shape
// whose box meets the window, in list order, and nothing at or before the key
// it is given.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "sondarix/canvas/model/ShapeGridIndex.h"

namespace {

std::unique_ptr<TKShape> Line(int32_t id, double x1, double y1, double x2, double y2) {
  auto line = std::make_unique<TKLine>();
  line->Id = id;
  line->X1 = x1, line->Y1 = y1, line->X2 = x2, line->Y2 = y2;
  line->UpdateBounds();
  return line;
}

// The window test painting uses, on the window's edges as given.
bool Meets(const TKShape& s, double l, double r, double b, double t) {
  return s.MaxX >= l && s.MinX <= r && s.MaxY >= b && s.MinY <= t;
}

}  // namespace

TEST(CanvasModelGridIndex, FindsEveryCoveredShapeMeetingTheWindowInListOrder) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  TKShapeList list;
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> at(0, 10000), len(0, 50);
  int32_t id = 1;
  for (int i = 0; i < 30000; ++i) {
    const double x = at(rng), y = at(rng);
    list.push_back(Line(id++, x, y, x + len(rng), y + len(rng)));
  }
  list.push_back(Line(id++, -1e6, 5000, 1e6, 5000));  // across everything
  list.push_back(Line(id++, 0, 0, inf, 10));
  list.push_back(Line(id++, nan, 0, 10, 10));
  ShapeGridIndex index;
  index.Cover(list, list.size() - 500);
  // Covered later, some far beyond the grid's extent.
  for (int i = 0; i < 200; ++i) list.push_back(Line(id++, 20000 + i, -3000, 20010 + i, -2990));
  index.Cover(list, list.size() - 100);
  ASSERT_EQ(index.End(), TKShapeList::KeyOf(*list[list.size() - 101]));

  struct Window {
    double L, R, B, T;
  };
  const std::vector<Window> windows = {
      {100, 300, 100, 250},      {4990, 5010, 4990, 5010}, {-500, -100, -500, -100},
      {20050, 20100, -3100, -2900}, {300, 100, 250, 100},  {0, 10000, 0, 10000},
      {nan, 10, 0, 10},          {-inf, inf, 4999, 5001}};
  for (const Window& w : windows) {
    for (uint32_t after : {0u, TKShapeList::KeyOf(*list[15000])}) {
      SCOPED_TRACE(testing::Message() << w.L << " " << w.R << " " << w.B << " " << w.T << " after " << after);
      std::vector<TKShape*> found;
      index.Query(w.L, w.R, w.B, w.T, after, found);
      for (size_t i = 1; i < found.size(); ++i)
        ASSERT_LT(TKShapeList::KeyOf(*found[i - 1]), TKShapeList::KeyOf(*found[i]));
      for (const TKShape* s : found) ASSERT_GT(TKShapeList::KeyOf(*s), after);
      size_t k = 0;
      for (size_t i = 0; i < list.size(); ++i) {
        const TKShape& s = *list[i];
        if (TKShapeList::KeyOf(s) <= after || TKShapeList::KeyOf(s) > index.End()) continue;
        if (!Meets(s, w.L, w.R, w.B, w.T)) continue;
        while (k < found.size() && found[k] != &s) ++k;
        ASSERT_LT(k, found.size()) << "missing shape " << s.Id;
      }
    }
  }
  // A narrow window is worth the search, the whole extent is not.
  EXPECT_TRUE(index.Narrow(100, 300, 100, 250));
  EXPECT_FALSE(index.Narrow(0, 10000, 0, 10000));
}
