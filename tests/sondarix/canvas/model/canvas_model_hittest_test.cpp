// Hit tests and bounds of every shape class.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "sondarix/canvas/model/Shapes.h"

namespace {
// Distance to a segment by a different route than the shapes use: the
// perpendicular through the cross product when the foot falls inside,
// otherwise the nearer end.
double ReferenceDistance(double px, double py, double ax, double ay, double bx, double by) {
  const long double dx = bx - ax, dy = by - ay;
  const long double len = std::sqrt(dx * dx + dy * dy);
  const long double da = std::hypot(static_cast<long double>(px - ax), static_cast<long double>(py - ay));
  const long double db = std::hypot(static_cast<long double>(px - bx), static_cast<long double>(py - by));
  if (len == 0) return static_cast<double>(da);
  const long double along = ((px - ax) * dx + (py - ay) * dy) / len;
  if (along <= 0 || along >= len) return static_cast<double>(std::min(da, db));
  return static_cast<double>(std::fabs((px - ax) * dy - (py - ay) * dx) / len);
}
}  // namespace

TEST(CanvasModelHitTest, LineAndPolylineAgreeWithReferenceDistance) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> coord(-100, 100), tol(0.01, 30);
  for (int i = 0; i < 5000; ++i) {
    TKLine line;
    line.X1 = coord(rng), line.Y1 = coord(rng), line.X2 = coord(rng), line.Y2 = coord(rng);
    if (i % 50 == 0) line.X2 = line.X1, line.Y2 = line.Y1;  // zero length
    const double x = coord(rng), y = coord(rng), t = tol(rng);
    const double d = ReferenceDistance(x, y, line.X1, line.Y1, line.X2, line.Y2);
    if (std::fabs(d - t) < 1e-9) continue;
    EXPECT_EQ(line.HitTest(x, y, t), d <= t);
  }
  for (int i = 0; i < 1000; ++i) {
    TKPolyline poly;
    for (int k = 0; k < 4; ++k) poly.AddPoint(coord(rng), coord(rng));
    poly.Closed = true;
    const double x = coord(rng), y = coord(rng), t = tol(rng);
    double d = 1e300;
    for (int k = 1; k < 4; ++k)  // the closing segment is not tested
      d = std::min(d, ReferenceDistance(x, y, poly.PointX(k - 1), poly.PointY(k - 1), poly.PointX(k),
                                        poly.PointY(k)));
    if (std::fabs(d - t) < 1e-9) continue;
    EXPECT_EQ(poly.HitTest(x, y, t), d <= t);
  }
}

TEST(CanvasModelHitTest, EachClassHitRule) {
  TKPoint point;
  point.X = 10, point.Y = 10;
  EXPECT_TRUE(point.HitTest(13, 14, 5));
  EXPECT_FALSE(point.HitTest(13, 14, 4.9));

  TKCircle circle;
  circle.CenterX = 0, circle.CenterY = 0, circle.Radius = 10;
  EXPECT_TRUE(circle.HitTest(10.5, 0, 1));
  EXPECT_FALSE(circle.HitTest(0, 0, 1)) << "inside is not the rim";

  TKRectangle rect;
  rect.X1 = 10, rect.Y1 = 10, rect.X2 = 0, rect.Y2 = 0;
  EXPECT_TRUE(rect.HitTest(5, 5, 0));
  EXPECT_TRUE(rect.HitTest(-1, 5, 1));
  EXPECT_FALSE(rect.HitTest(-1.1, 5, 1));

  TKEllipse ellipse;
  ellipse.X1 = -10, ellipse.Y1 = -5, ellipse.X2 = 10, ellipse.Y2 = 5;
  EXPECT_TRUE(ellipse.HitTest(10, 0, 0.1));
  EXPECT_FALSE(ellipse.HitTest(0, 0, 0.1));
  ellipse.Y2 = -5;
  EXPECT_FALSE(ellipse.HitTest(10, -5, 100)) << "a flat ellipse is never hit";

  TKText text;
  text.X = 0, text.Y = 0, text.Content = "abcd";
  EXPECT_TRUE(text.HitTest(0, 0, 1));
  EXPECT_TRUE(text.HitTest(4 * 0.8 + 2, -3, 1));
  EXPECT_FALSE(text.HitTest(4 * 0.8 + 2.01, 0, 1));
  EXPECT_FALSE(text.HitTest(-0.01, 0, 1));
  EXPECT_FALSE(text.HitTest(1, 1.01, 1));

  TKArc arc;
  arc.X1 = 0, arc.Y1 = 0, arc.X2 = 5, arc.Y2 = 10, arc.X3 = 10, arc.Y3 = 0;
  arc.UpdateBounds();
  EXPECT_TRUE(arc.HitTest(5, 5, 0)) << "the whole box counts";
  EXPECT_FALSE(arc.HitTest(11.5, 5, 1));

  TKPolyline poly;
  poly.AddPoint(0, 0);
  EXPECT_FALSE(poly.HitTest(0, 0, 10)) << "one vertex never hits";
}

TEST(CanvasModelHitTest, BoundsPerClass) {
  TKPoint point;
  point.X = 100, point.Y = 50, point.PointSize = 3;
  point.UpdateBounds();
  EXPECT_EQ(point.MinX, 97);
  EXPECT_EQ(point.MaxY, 53);
  TKText text;
  text.X = 10, text.Y = 20, text.Content = "abc", text.Height = 5, text.Align = 2, text.Angle = 45;
  text.UpdateBounds();
  EXPECT_EQ(text.MinX, 5);
  EXPECT_DOUBLE_EQ(text.MaxX, 10 + 3 * 5 * 0.6 + 5);
  EXPECT_EQ(text.MinY, 15);
  EXPECT_EQ(text.MaxY, 25);
  TKPolyline empty;
  empty.MinX = 7;
  empty.UpdateBounds();
  EXPECT_EQ(empty.MinX, 7);
}
