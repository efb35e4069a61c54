// Polygon selection, the inside test and the route read-back.
#include <QPolygonF>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tests/sondarix/canvas/model/CountingModel.h"

namespace {
const std::vector<QPointF> kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
}  // namespace

TEST(CanvasModelPolygon, InsideTestOnTheSquare) {
  struct Case {
    double x, y;
    bool inside;
  } cases[] = {{5, 5, true}, {15, 5, false}, {0, 5, true}, {10, 5, false}, {-1, 5, false},
               {5, -0.001, false}, {5, 9.999, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(CanvasModel::PointInPolygon(c.x, c.y, kSquare), c.inside);
  }
  EXPECT_FALSE(CanvasModel::PointInPolygon(0, 0, {}));
}

TEST(CanvasModelPolygon, InsideTestAgreesWithQtOnRandomPolygons) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> coord(4500000, 4500100);
  for (int round = 0; round < 200; ++round) {
    std::vector<QPointF> poly;
    const int n = 3 + round % 9;
    for (int i = 0; i < n; ++i) poly.emplace_back(coord(rng), coord(rng));
    QPolygonF qpoly;
    for (const QPointF& p : poly) qpoly << p;
    for (int k = 0; k < 50; ++k) {
      const QPointF p(coord(rng), coord(rng));
      // Stay off the edges, where the two rules may differ.
      bool nearEdge = false;
      for (int i = 0; i < n; ++i)
        nearEdge |= DistanceToSegment(p.x(), p.y(), poly[i].x(), poly[i].y(),
                                      poly[(i + 1) % n].x(), poly[(i + 1) % n].y()) < 1e-6;
      if (nearEdge) continue;
      EXPECT_EQ(CanvasModel::PointInPolygon(p.x(), p.y(), poly), qpoly.containsPoint(p, Qt::OddEvenFill));
    }
  }
}

TEST(CanvasModelPolygon, SelectOnListedLayersByEachClassRule) {
  CountingModel m;
  const int a = m.LayerOpen("A");
  const int lineIn = m.DrawLine(5, 5, 50, 50, a);          // one end inside
  const int rectAround = m.DrawRectangle(-20, -20, 30, 30, a);  // centre (5, 5) inside
  const int rectOff = m.DrawRectangle(-20, -20, 60, 60, a);     // centre (20, 20) outside
  const int circleCrossing = m.DrawCircle(15, 5, 6, a);     // rim crosses, centre outside
  const int polyIn = m.DrawPolyline({{50, 50}, {2, 2}}, a, false);
  const int pointIn = m.DrawPoint(1, 1, a);
  const int otherLayer = m.DrawPoint(1, 1, 0);
  m.Settle();
  m.SelectShapesInPolygon(kSquare, {a});
  EXPECT_EQ(m.GetShapeSelectNumbers(), (std::vector<int32_t>{lineIn, rectAround, polyIn, pointIn}));
  EXPECT_EQ(m.Invalidations, 1);
  EXPECT_TRUE(m.Dirty);
  (void)rectOff, (void)circleCrossing, (void)otherLayer;

  m.Settle();
  m.SelectShapesInPolygon({{0, 0}, {10, 0}}, {a});
  EXPECT_TRUE(m.Selection.empty()) << "two vertices: cleared, nothing selected";
  EXPECT_EQ(m.SelectedShapeCount(), 0);
  EXPECT_EQ(m.Invalidations, 0);
  m.ShapeSelect(pointIn, false);
  m.SelectShapesInPolygon(kSquare, {});
  EXPECT_EQ(m.SelectedShapeCount(), 0);
}

TEST(CanvasModelPolygon, SelectAllUsesDefiningPointsAndSkipsTheSelectionLayer) {
  CountingModel m;
  const int poly = m.LayerOpen("Tavmor_SelectPoly");
  const int selector = m.DrawPolyline(kSquare, poly, true);
  const int rectCorner = m.DrawRectangle(8, 8, 40, 40, 0);   // a corner inside
  const int rectAround = m.DrawRectangle(-20, -20, 30, 30, 0);
  const int ellipse = m.DrawTwoPointEllipse(0, 0, 8, 8, 0);
  const int text = m.TextAdd(0, "Far too long a text", 2, 2, 0);
  const int arc = m.DrawThreePointArc(50, 50, 5, 5, 60, 60, 0);
  const int circleOut = m.DrawCircle(15, 5, 6, 0);
  const int hiddenPoint = m.DrawPoint(3, 3, 0);
  m.FindShape(hiddenPoint)->Visible = false;
  const int lineIn = m.DrawLine(50, 50, 5, 5, 0);  // second end inside
  const int lineOut = m.DrawLine(-5, 5, 5, -5, 0);  // crosses a corner, both ends outside
  m.SelectAllShapesInPolygon(kSquare);
  EXPECT_EQ(m.GetShapeSelectNumbers(),
            (std::vector<int32_t>{rectCorner, rectAround, ellipse, text, arc, hiddenPoint, lineIn}));
  EXPECT_FALSE(m.GetShapeIsSelected(selector));
  (void)circleOut, (void)lineOut;
}

TEST(CanvasModelPolygon, DeleteSelectedKeepsOrderAndCounts) {
  CountingModel m;
  for (int i = 0; i < 8; ++i) m.DrawPoint(i, i, 0);
  m.SelectAllShapesInPolygon({{1.5, 0}, {5.5, 0}, {5.5, 9}, {1.5, 9}});
  m.ShapeSelect(3, true);  // listed twice, counted once
  EXPECT_EQ(m.SelectedShapeCount(), 4);
  m.DeleteSelectedShapes();
  EXPECT_EQ(Ids(m), (std::vector<int32_t>{1, 2, 7, 8}));
  EXPECT_EQ(m.ShapeCount, 4);
  EXPECT_TRUE(m.Selection.empty());
  m.Selection = {1};
  m.DeleteSelectedShapes();
  EXPECT_TRUE(m.Selection.empty());
  EXPECT_EQ(m.ShapeCount, 4);
}

TEST(CanvasModelPolygon, LastPolylineReadBack) {
  CanvasModel m;
  const int anyLayer = m.LayerOpen("Work");
  m.DrawPolyline({{1, 1}, {2, 2}}, anyLayer, false);
  m.DrawPoint(0, 0, anyLayer);
  EXPECT_EQ(m.GetLastPolylinePoints(), (std::vector<QPointF>{{1, 1}, {2, 2}}))
      << "without either layer, any polyline";
  const int route = m.LayerOpen("Tavmor_Route");
  EXPECT_TRUE(m.GetLastPolylinePoints().empty());
  const std::vector<QPointF> r{{500000.125, 4500000.375}, {500010.5, 4500020.25}};
  m.DrawPolyline(r, route, false);
  EXPECT_EQ(m.GetLastPolylinePoints(), r);
  const int select = m.LayerOpen("Tavmor_SelectPoly");
  m.DrawPolyline(kSquare, select, true);
  m.DrawPolyline({{7, 7}, {8, 8}}, anyLayer, false);
  EXPECT_EQ(m.GetLastPolylinePoints(), kSquare);
  // A one-vertex polyline never qualifies.
  CanvasModel lone;
  const int l = lone.LayerOpen("Tavmor_Route");
  auto single = std::make_unique<TKPolyline>();
  single->LayerId = l;
  single->Id = lone.NextShapeId++;
  single->AddPoint(1, 1);
  lone.AppendShape(std::move(single));
  EXPECT_TRUE(lone.GetLastPolylinePoints().empty());
  EXPECT_EQ(lone.ShapeCount, 1);
}
