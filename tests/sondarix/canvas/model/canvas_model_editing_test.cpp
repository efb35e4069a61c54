// Selection by id, deletion, drawing order, transforms and vertex editing.
#include <QTransform>
#include <gtest/gtest.h>

#include <random>

#include "tests/sondarix/canvas/model/CountingModel.h"

TEST(CanvasModelEditing, SelectionListKeepsOrderAndRepeats) {
  CountingModel m;
  const int a = m.DrawPoint(0, 0, 0), b = m.DrawPoint(1, 1, 0);
  m.ShapeSelect(a, true);
  m.ShapeSelect(5, false);  // no shape 5: the selection is still cleared
  EXPECT_TRUE(m.Selection.empty());
  EXPECT_FALSE(m.GetShapeIsSelected(a));
  m.ShapeSelect(b, true);
  m.ShapeSelect(b, true);
  EXPECT_EQ(m.GetShapeSelectNumbers(), (std::vector<int32_t>{b, b}));
  m.ShapeDeselect(b);
  EXPECT_TRUE(m.GetShapeSelectNumbers().empty());
  m.ShapeSelect(b, true);
  m.CadSelectShapes();
  EXPECT_EQ(m.GetShapeSelectNumbers(), (std::vector<int32_t>{b, a, b}));
  EXPECT_EQ(m.SelectedShapeCount(), 2);
  m.CadDeselectShapes();
  EXPECT_EQ(m.SelectedShapeCount(), 0);
  EXPECT_TRUE(m.Selection.empty());
}

TEST(CanvasModelEditing, DeletionsKeepOrderAndNeverReuseIds) {
  CountingModel m;
  for (int i = 0; i < 5; ++i) m.DrawPoint(i, 0, 0);
  m.ShapeDelete(1);
  EXPECT_EQ(Ids(m), (std::vector<int32_t>{2, 3, 4, 5}));
  m.ShapeSelect(2, true);
  m.ShapeSelect(4, true);
  m.Settle();
  m.ShapeSelectDelete();
  EXPECT_EQ(Ids(m), (std::vector<int32_t>{3, 5}));
  EXPECT_TRUE(m.Selection.empty());
  EXPECT_EQ(m.Invalidations, 1);
  m.ShapeSelect(5, true);
  m.CadClearSelectedShapes();
  EXPECT_EQ(Ids(m), (std::vector<int32_t>{3}));
  EXPECT_EQ(m.Repaints, 1);
  EXPECT_EQ(m.ShapeCount, 1);
  EXPECT_EQ(m.DrawPoint(0, 0, 0), 6);
}

TEST(CanvasModelEditing, DeletionOnEmptyCanvas) {
  CountingModel m;
  m.Selection = {4, 4};
  m.Settle();
  m.ShapeSelectDelete();
  EXPECT_EQ(m.Selection.size(), 2u) << "nothing at all happens on an empty canvas";
  EXPECT_FALSE(m.Dirty);
  m.CadClearSelectedShapes();
  EXPECT_TRUE(m.Selection.empty());
  EXPECT_EQ(m.Repaints, 1);
}

TEST(CanvasModelEditing, DrawingOrder) {
  CountingModel m;
  for (int i = 0; i < 3; ++i) m.DrawPoint(i, 0, 0);
  m.ShapeToFront(3);
  EXPECT_EQ(Ids(m), (std::vector<int32_t>{1, 2, 3}));
  m.ShapeToBack(1);
  EXPECT_EQ(Ids(m), (std::vector<int32_t>{1, 2, 3}));
  m.ShapeZOrderJump(1, 5);
  EXPECT_EQ(Ids(m), (std::vector<int32_t>{2, 3, 1}));
  m.ShapeZOrderJump(3, -1);
  EXPECT_EQ(Ids(m), (std::vector<int32_t>{3, 2, 1}));
  m.Settle();
  m.ShapeToFront(99);
  EXPECT_TRUE(m.Dirty) << "set even when no shape has the id";
  EXPECT_EQ(m.FindShape(3), m.Shapes[0]);
}

TEST(CanvasModelEditing, ScaleAndReflect) {
  CanvasModel m;
  const int line = m.DrawLine(1, 2, 3, 4, 0);
  m.ShapeScale(line, 0, 0, 2, 2);
  auto* l = dynamic_cast<TKLine*>(m.FindShape(line));
  EXPECT_EQ(l->X1, 2);
  EXPECT_EQ(l->Y2, 8);
  m.ShapeScale(line, 2, 2, 0, 0);
  EXPECT_EQ(l->X1, 2);
  EXPECT_EQ(l->Y1, 2);
  EXPECT_EQ(l->X2, 2);
  EXPECT_EQ(l->MaxY, 2);

  // A reflected circle keeps its size; its centre is mirrored.
  const int circle = m.DrawCircle(10, 5, 3, 0);
  auto* c = dynamic_cast<TKCircle*>(m.FindShape(circle));
  m.ShapeReflect(circle, 0, 0, 0);
  EXPECT_EQ(c->CenterX, -10);
  EXPECT_EQ(c->Radius, 3);
  m.ShapeReflect(circle, 1, 0, 1);
  EXPECT_EQ(c->CenterY, -3);
  EXPECT_EQ(c->Radius, 3);
  m.ShapeReflect(circle, 7, 0, 0);
  EXPECT_EQ(c->CenterX, -10);
  EXPECT_EQ(c->MinX, -13);
  m.ShapeScale(circle, 0, 0, 2, 4);
  EXPECT_EQ(c->Radius, 9);
}

TEST(CanvasModelEditing, RotationMovesEveryClassAboutThePivot) {
  CanvasModel m;
  // Quarter turn about (100, 0): (110, 0) goes to (100, 10).
  const int rect = m.DrawRectangle(105, -5, 115, 5, 0);
  const int ellipse = m.DrawTwoPointEllipse(104, -2, 116, 2, 0);
  const int text = m.TextAdd(0, "T", 110, 0, 0);
  const int point = m.DrawPoint(110, 0, 0);
  for (int id : {rect, ellipse, text, point}) m.ShapeRotate(id, 90, 100, 0);
  auto* r = dynamic_cast<TKRectangle*>(m.FindShape(rect));
  EXPECT_NEAR(r->X1, 95, 1e-9);
  EXPECT_NEAR(r->X2, 105, 1e-9);
  EXPECT_NEAR(r->Y1, 5, 1e-9);
  EXPECT_NEAR(r->Y2, 15, 1e-9);
  auto* e = dynamic_cast<TKEllipse*>(m.FindShape(ellipse));
  EXPECT_NEAR((e->X1 + e->X2) / 2, 100, 1e-9);
  EXPECT_NEAR((e->Y1 + e->Y2) / 2, 10, 1e-9);
  EXPECT_NEAR(e->X2 - e->X1, 12, 1e-9) << "stays axis-aligned with its own size";
  auto* t = dynamic_cast<TKText*>(m.FindShape(text));
  EXPECT_NEAR(t->X, 100, 1e-9);
  EXPECT_NEAR(t->Y, 10, 1e-9);
  EXPECT_EQ(t->Angle, 90);
  auto* p = dynamic_cast<TKPoint*>(m.FindShape(point));
  EXPECT_NEAR(p->X, 100, 1e-9);
  EXPECT_NEAR(p->Y, 10, 1e-9);
  // About its own centre a rectangle stays put.
  m.ShapeRotate(rect, 90, 100, 10);
  EXPECT_NEAR(r->X1, 95, 1e-9);
  EXPECT_NEAR(r->Y2, 15, 1e-9);
}

TEST(CanvasModelEditing, VertexTransformsAgreeWithQTransform) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> coord(-1000, 1000), factor(-3, 3), angle(-720, 720);
  for (int round = 0; round < 50; ++round) {
    CanvasModel m;
    std::vector<QPointF> pts;
    for (int i = 0; i < 6; ++i) pts.emplace_back(coord(rng), coord(rng));
    const int id = m.DrawPolyline(pts, 0, false);
    auto* poly = dynamic_cast<TKPolyline*>(m.FindShape(id));
    // The classes that turn every defining point, on the same points.
    auto* line =
        dynamic_cast<TKLine*>(m.FindShape(m.DrawLine(pts[0].x(), pts[0].y(), pts[1].x(), pts[1].y(), 0)));
    auto* arc = dynamic_cast<TKArc*>(m.FindShape(
        m.DrawThreePointArc(pts[2].x(), pts[2].y(), pts[3].x(), pts[3].y(), pts[4].x(), pts[4].y(), 0)));
    auto* point = dynamic_cast<TKPoint*>(m.FindShape(m.DrawPoint(pts[5].x(), pts[5].y(), 0)));
    const double dx = coord(rng), dy = coord(rng), sx = factor(rng), sy = factor(rng);
    const double cx = coord(rng), cy = coord(rng), deg = angle(rng);
    QTransform t;
    t.translate(cx, cy);
    t.rotate(deg);
    t.scale(sx, sy);
    t.translate(-cx, -cy);
    t.translate(dx, dy);
    // Qt applies the last-specified first: translate, then scale, then rotate.
    for (const auto& s : m.Shapes) {
      m.ShapeTranslate(s->Id, dx, dy);
      m.ShapeScale(s->Id, cx, cy, sx, sy);
      m.ShapeRotate(s->Id, deg, cx, cy);
    }
    const std::vector<QPointF> others{{line->X1, line->Y1}, {line->X2, line->Y2}, {arc->X1, arc->Y1},
                                      {arc->X2, arc->Y2},   {arc->X3, arc->Y3},   {point->X, point->Y}};
    for (size_t i = 0; i < pts.size(); ++i) {
      const QPointF want = t.map(pts[i]);
      EXPECT_NEAR(poly->Vertices[i].x(), want.x(), 1e-6);
      EXPECT_NEAR(poly->Vertices[i].y(), want.y(), 1e-6);
      EXPECT_NEAR(others[i].x(), want.x(), 1e-6);
      EXPECT_NEAR(others[i].y(), want.y(), 1e-6);
    }
  }
}

TEST(CanvasModelEditing, VertexEditingOnlyOnPolylines) {
  CountingModel m;
  const int poly = m.DrawPolyline({{0, 0}, {10, 0}}, 0, false);
  const int arc = m.DrawThreePointArc(0, 0, 1, 1, 2, 0, 0);
  EXPECT_EQ(m.ShapePointGetX(arc, 0), 0) << "a TKArc has no vertices";
  EXPECT_EQ(m.ShapePointCount(arc), 0);
  m.Settle();
  m.ShapePointSet(arc, 0, 5, 5);
  m.ShapePointInsert(arc, 0, 5, 5);
  EXPECT_FALSE(m.Dirty);
  m.ShapePointSet(poly, 5, 1, 1);
  EXPECT_TRUE(m.Dirty) << "set even with the index out of range";
  m.ShapePointInsert(poly, 2, 20, 5);
  EXPECT_EQ(m.ShapePointCount(poly), 3);
  m.ShapePointInsert(poly, 4, 30, 5);
  EXPECT_EQ(m.ShapePointCount(poly), 3);
  m.ShapePointInsert(poly, 0, -5, -5);
  EXPECT_EQ(m.ShapePointGetX(poly, 0), -5);
  EXPECT_EQ(m.ShapePointGetX(poly, -1), 0);
  EXPECT_EQ(m.ShapePointGetY(poly, 4), 0);
  const TKShape* s = m.FindShape(poly);
  EXPECT_EQ(s->MinX, -5);
  EXPECT_EQ(s->MaxX, 20);
  m.ShapePointSet(poly, 3, 40, 1);
  EXPECT_EQ(s->MaxX, 40);
  for (int i = 0; i < 4; ++i) m.ShapePointDelete(poly, 0);
  EXPECT_EQ(m.ShapePointCount(poly), 0);
  EXPECT_EQ(s->MaxX, 40) << "an emptied polyline keeps its last bounds";
  m.ShapePointDelete(poly, 0);
}

TEST(CanvasModelEditing, MoveSelectedShapes) {
  CanvasModel m;
  const int a = m.DrawPoint(0, 0, 0), b = m.DrawPoint(5, 5, 0);
  m.ShapeSelect(a, false);
  m.ShapeSelectMoveDelta(10, -1);
  EXPECT_EQ(dynamic_cast<TKPoint*>(m.FindShape(a))->X, 10);
  EXPECT_EQ(dynamic_cast<TKPoint*>(m.FindShape(b))->X, 5);
}

TEST(CanvasModelEditing, ClearDrawingStateDiscardsPendingPolyline) {
  CanvasModel m;
  m.PendingPolyline = std::make_unique<TKPolyline>();
  m.ToolEngaged = m.ShapeInProgress = m.IgnoreNextLeftClick = true;
  m.ClearDrawingState();
  EXPECT_EQ(m.PendingPolyline, nullptr);
  EXPECT_FALSE(m.ToolEngaged || m.ShapeInProgress || m.IgnoreNextLeftClick);
}
