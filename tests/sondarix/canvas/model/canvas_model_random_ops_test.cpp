// Random operation sequences over ids that exist, were deleted, -1 and the
// extremes: the registry's invariants hold after every step.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>

#include "tests/sondarix/canvas/model/CountingModel.h"

namespace {

void CheckInvariants(const CanvasModel& m) {
  ASSERT_EQ(m.ShapeCount, static_cast<int32_t>(m.Shapes.size()));
  std::set<int32_t> ids;
  for (const auto& s : m.Shapes) {
    ASSERT_TRUE(ids.insert(s->Id).second) << "duplicate id " << s->Id;
    ASSERT_GE(s->Id, 1);
    ASSERT_LT(s->Id, m.NextShapeId);
    ASSERT_EQ(m.FindShape(s->Id), s.get());
  }
  for (int32_t id : m.Selection) {
    const TKShape* s = m.FindShape(id);
    if (s) {
      ASSERT_TRUE(s->Selected);
    }
  }
}

}  // namespace

TEST(CanvasModelRandomOps, InvariantsHoldOverSeededSequences) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    CountingModel m;
    std::vector<int32_t> deleted;
    auto pick = [&]() -> int32_t {
      switch (rng() % 6) {
        case 0: return -1;
        case 1: return INT_MAX;
        case 2: return INT_MIN;
        case 3: return deleted.empty() ? 0 : deleted[rng() % deleted.size()];
        default: return m.Shapes.empty() ? 0 : m.Shapes[rng() % m.Shapes.size()]->Id;
      }
    };
    std::uniform_real_distribution<double> c(-1000, 1000);
    for (int step = 0; step < 600; ++step) {
      const int32_t id = pick();
      const bool exists = m.FindShape(id) != nullptr;
      const int layer = static_cast<int>(rng() % 4) - 1;
      switch (rng() % 16) {
        case 0: m.DrawPoint(c(rng), c(rng), layer); break;
        case 1: m.DrawLine(c(rng), c(rng), c(rng), c(rng), layer); break;
        case 2: m.DrawPolyline({{c(rng), c(rng)}, {c(rng), c(rng)}, {c(rng), c(rng)}}, layer, rng() % 2); break;
        case 3: m.TextAdd(layer, "t", c(rng), c(rng), static_cast<int>(rng() % 3) - 1); break;
        case 4:
          if (exists) deleted.push_back(id);
          m.ShapeDelete(id);
          break;
        case 5: m.ShapeSelect(id, rng() % 2); break;
        case 6: m.ShapeDeselect(id); break;
        case 7:
          for (const auto& s : m.Shapes)
            if (s->Selected) deleted.push_back(s->Id);
          if (rng() % 2) m.DeleteSelectedShapes(); else m.ShapeSelectDelete();
          break;
        case 8: m.ShapeToFront(id); break;
        case 9: m.ShapeToBack(id); break;
        case 10:
          for (const auto& s : m.Shapes)
            if (s->LayerId == layer) deleted.push_back(s->Id);
          if (layer != -1) m.CadClearShapes(layer);
          break;
        case 11: m.SelectAllShapesInPolygon({{-500, -500}, {500, -500}, {0, 500}}); break;
        case 12: m.LayerSelectShapes(layer, rng() % 2); break;
        case 13: m.ShapeRotate(id, c(rng), c(rng), c(rng)); break;
        case 14: m.ShapePointInsert(id, static_cast<int>(rng() % 5) - 1, c(rng), c(rng)); break;
        case 15: m.LayerOpen(QString("L%1").arg(rng() % 3)); break;
      }
      if (!exists) {
        // Getters of a missing id give their fallbacks.
        EXPECT_EQ(m.GetShapeType(id), 0);
        EXPECT_EQ(m.GetShapeOnLayer(id), -1);
        EXPECT_EQ(m.GetShapePenWidth(id), 1);
        EXPECT_EQ(m.GetShapeBrushFg(id), clWhite);
        EXPECT_EQ(m.ShapePointGetX(id, 0), 0);
        // Setters of a missing id change nothing, not even Dirty.
        ASSERT_EQ(m.FindShape(id), nullptr);
        const std::vector<int32_t> before = Ids(m);
        m.Settle();
        m.SetShapePenWidth(id, 7);
        m.SetShapeText(id, "x");
        m.ShapeTranslate(id, 1, 1);
        m.ShapeRotate(id, 90, 0, 0);
        m.ShapeToLayer(id, 2);
        m.ShapePointSet(id, 0, 1, 1);
        m.SetShapeTextAlign(id, 1);
        EXPECT_FALSE(m.Dirty);
        EXPECT_EQ(Ids(m), before);
      }
      CheckInvariants(m);
      if (HasFatalFailure()) return;
    }
    EXPECT_GT(m.NextShapeId, 1);
  }
}
