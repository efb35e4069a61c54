// The painter adapter's pixel rules and each shape's Draw.
#include <gtest/gtest.h>

#include <limits>

#include "sondarix/canvas/model/Shapes.h"
#include "sondarix/canvas/model/TKPainter.h"
#include "tests/sondarix/canvas/CanvasTestSupport.h"

namespace {

QImage Blank(int w = 60, int h = 60) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// Draws a shape on a 60 x 60 image showing the world 0..60 x 0..60 (one unit a pixel).
QImage DrawOne(const TKShape& shape) {
  QImage image = Blank();
  QPainter p(&image);
  TKPainter canvas(p, 60, 60);
  shape.Draw(canvas, 0, 60, 60, 0, 60, 60);
  return image;
}

}  // namespace

TEST(CanvasPainter, PointSizesByPenWidth) {
  struct Case {
    int penWidth;
    QRect box;
  } cases[] = {
      {0, QRect(20, 40, 1, 1)},   {1, QRect(20, 40, 2, 2)}, {2, QRect(19, 39, 3, 3)},
      {3, QRect(18, 38, 5, 5)},   {4, QRect(18, 38, 4, 4)}, {7, QRect(16, 36, 8, 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.penWidth);
    TKPoint point;
    point.X = 20, point.Y = 20;  // pixel (20, 40)
    point.PenColor = clBlue;
    point.PenWidth = c.penWidth;
    const QImage image = DrawOne(point);
    EXPECT_EQ(ColorBox(image, clBlue), c.box);
    if (c.penWidth <= 4)
      EXPECT_EQ(CountColor(image, clBlue), c.box.width() * c.box.height()) << "a full square";
    else
      EXPECT_LT(CountColor(image, clBlue), c.box.width() * c.box.height()) << "a disc, corners free";
  }
}

TEST(CanvasPainter, SelectedShapesDrawRedAndInvisibleOnesNothing) {
  TKPoint point;
  point.X = 20, point.Y = 20, point.PenWidth = 3, point.PenColor = clBlue;
  point.Selected = true;
  EXPECT_EQ(CountColor(DrawOne(point), clRed), 25);
  point.Visible = false;
  EXPECT_EQ(CountColor(DrawOne(point), clRed), 0);
}

TEST(CanvasPainter, RectangleEdgesAreExclusive) {
  QImage image = Blank();
  {
    QPainter p(&image);
    TKPainter canvas(p, 60, 60);
    canvas.Brush = {clYellow, bsSolid};
    canvas.FillRect(10, 10, 20, 15);
    canvas.Pen = {clBlue, 1, psSolid, pmCopy};
    canvas.Brush = {clLime, bsSolid};
    canvas.Rectangle(30, 30, 40, 36);
  }
  EXPECT_EQ(ColorBox(image, clYellow), QRect(10, 10, 10, 5));
  EXPECT_EQ(CountColor(image, clYellow), 50);
  const QRect outline = ColorBox(image, clBlue);
  EXPECT_EQ(outline, QRect(30, 30, 10, 6)) << "right column 39, bottom row 35";
  EXPECT_EQ(ColorBox(image, clLime), QRect(31, 31, 8, 4));
}

TEST(CanvasPainter, FillOnlyRectangleAndOutlinedRectangle) {
  TKRectangle r;
  r.X1 = 10, r.Y1 = 50, r.X2 = 30, r.Y2 = 40;  // pixels (10, 10) - (30, 20)
  r.PenWidth = 0, r.BrushStyle = bsSolid, r.BrushColor = clYellow, r.PenColor = clBlue;
  QImage image = DrawOne(r);
  EXPECT_EQ(ColorBox(image, clYellow), QRect(10, 10, 20, 10));
  EXPECT_EQ(CountColor(image, clBlue), 0) << "no outline";
  r.PenWidth = 1;
  image = DrawOne(r);
  EXPECT_EQ(ColorBox(image, clBlue), QRect(10, 10, 20, 10));
  EXPECT_EQ(ColorBox(image, clYellow), QRect(11, 11, 18, 8));
  r.BrushStyle = bsClear;
  EXPECT_EQ(CountColor(DrawOne(r), clYellow), 0);
}

TEST(CanvasPainter, CircleEllipseLineArcAndPolylines) {
  TKCircle circle;
  circle.CenterX = 30, circle.CenterY = 30, circle.Radius = 10, circle.PenColor = clBlue;
  EXPECT_EQ(ColorBox(DrawOne(circle), clBlue), QRect(20, 20, 20, 20));

  TKEllipse ellipse;
  ellipse.X1 = 10, ellipse.Y1 = 50, ellipse.X2 = 50, ellipse.Y2 = 40, ellipse.PenColor = clBlue;
  EXPECT_EQ(ColorBox(DrawOne(ellipse), clBlue), QRect(10, 10, 40, 10));

  TKLine line;
  line.X1 = 5, line.Y1 = 55, line.X2 = 45, line.Y2 = 55, line.PenColor = clBlue;
  const QRect lineBox = ColorBox(DrawOne(line), clBlue);
  EXPECT_EQ(lineBox.top(), 5);
  EXPECT_EQ(lineBox.height(), 1);
  EXPECT_EQ(lineBox.left(), 5);

  TKArc arc;
  arc.X1 = 10, arc.Y1 = 10, arc.X2 = 30, arc.Y2 = 50, arc.X3 = 50, arc.Y3 = 10, arc.PenColor = clBlue;
  const QImage arcImage = DrawOne(arc);
  EXPECT_EQ(ColorAt(arcImage, 30, 10), clBlue) << "two straight segments through the middle point";

  TKPolyline polygon;
  polygon.TypeCode = stPolygon, polygon.Closed = true;
  for (auto [x, y] : {std::pair{10.0, 50.0}, {50.0, 50.0}, {50.0, 10.0}, {10.0, 10.0}}) polygon.AddPoint(x, y);
  polygon.BrushStyle = bsSolid, polygon.BrushColor = clYellow, polygon.PenColor = clBlue;
  const QImage filled = DrawOne(polygon);
  EXPECT_EQ(ColorAt(filled, 30, 30), clYellow);
  EXPECT_EQ(ColorAt(filled, 10, 30), clBlue) << "closing edge drawn";
  polygon.Closed = false;
  const QImage open = DrawOne(polygon);
  EXPECT_EQ(ColorAt(open, 30, 30), clWhite);
  EXPECT_EQ(ColorAt(open, 10, 30), clWhite) << "open polyline has no closing edge";

  TKPolyline curve;  // three-vertex curve: quadratic, does not pass through its control point
  curve.TypeCode = stArc;
  for (auto [x, y] : {std::pair{10.0, 10.0}, {30.0, 50.0}, {50.0, 10.0}}) curve.AddPoint(x, y);
  curve.PenColor = clBlue;
  const QImage curveImage = DrawOne(curve);
  EXPECT_EQ(ColorAt(curveImage, 30, 10), clWhite);
  EXPECT_NEAR(ColorBox(curveImage, clBlue).top(), 30, 1) << "the apex lies halfway to the control point";

  TKPolyline spline;
  spline.TypeCode = stSpline;
  for (auto [x, y] : {std::pair{5.0, 30.0}, {20.0, 50.0}, {40.0, 10.0}, {55.0, 30.0}}) spline.AddPoint(x, y);
  spline.PenColor = clBlue;
  const QImage splineImage = DrawOne(spline);
  EXPECT_EQ(ColorAt(splineImage, 20, 10), clBlue) << "passes through its vertices";
  EXPECT_EQ(ColorAt(splineImage, 40, 50), clBlue);
}

TEST(CanvasPainter, TextPaleColourRuleAndSizes) {
  TKText text;
  text.X = 5, text.Y = 55, text.Content = "WWW", text.Height = 20;
  text.PenColor = clWhite;
  EXPECT_GT(CountColor(DrawOne(text), clBlack), 10) << "pale text is drawn black";
  text.Selected = true;
  EXPECT_GT(CountColor(DrawOne(text), clRed), 10);
  text.Content.clear();
  EXPECT_EQ(ColorBox(DrawOne(text), clRed), QRect());
  EXPECT_EQ(FontPixelSize(8), 11);
  EXPECT_EQ(FontPixelSize(12), 16);
}

TEST(CanvasPainter, TextSizeIgnoresZoomAndIsClamped) {
  // Compared with each other, so no glyph width is assumed.
  auto drawn = [](double height) {
    TKText text;
    text.X = 5, text.Y = 145, text.Content = "Wg", text.Height = height;
    QImage image(300, 150, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    TKPainter canvas(p, 300, 150);
    text.Draw(canvas, 0, 300, 150, 0, 300, 150);
    return image;
  };
  const QImage ten = drawn(10);
  EXPECT_GT(CountColor(ten, clBlack), 10);
  EXPECT_NE(drawn(20), ten) << "the comparison sees a size change";
  struct Case {
    double height, sameAs;
  } cases[] = {{0, 10}, {-3, 10}, {2.5, 4}, {3.9, 4}, {10.9, 10}, {100, 72}, {1e300, 72}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    EXPECT_EQ(drawn(c.height), drawn(c.sameAs));
  }
}

TEST(CanvasPainter, AnyFontSizeASettingsFileMayCarryIsSafe) {
  for (int size : {-5, 0, 500, 1 << 20, std::numeric_limits<int>::max()}) {
    SCOPED_TRACE(size);
    QImage image = Blank();
    QPainter p(&image);
    TKPainter canvas(p, 60, 60);
    canvas.Font.Size = size;
    canvas.TextOut(0, 0, "W");
    EXPECT_GE(canvas.TextWidth("W"), 0);
    EXPECT_GT(FontPixelSize(size), 0);
  }
}

TEST(CanvasPainter, CurveTypeWithOtherThanThreeVerticesDrawsAsPolyline) {
  TKPolyline curve;
  curve.TypeCode = stArc;
  curve.PenColor = clBlue;
  curve.BrushStyle = bsSolid, curve.BrushColor = clYellow;
  for (auto [x, y] : {std::pair{10.0, 50.0}, {50.0, 50.0}, {50.0, 10.0}, {10.0, 10.0}}) curve.AddPoint(x, y);
  const QImage open = DrawOne(curve);
  EXPECT_EQ(ColorAt(open, 30, 10), clBlue) << "straight segments through the vertices";
  EXPECT_EQ(ColorAt(open, 50, 30), clBlue);
  EXPECT_EQ(ColorAt(open, 10, 30), clWhite) << "open: no closing edge";
  curve.Closed = true;
  const QImage closed = DrawOne(curve);
  EXPECT_EQ(ColorAt(closed, 10, 30), clBlue);
  EXPECT_EQ(ColorAt(closed, 30, 30), clYellow) << "closed: a filled polygon";
}

TEST(CanvasPainter, FarAndNonFiniteGeometryIsClippedSafely) {
  TKLine line;
  line.X1 = -1e300, line.Y1 = 30, line.X2 = 1e300, line.Y2 = 30, line.PenColor = clBlue;
  const QImage image = DrawOne(line);
  EXPECT_EQ(ColorBox(image, clBlue), QRect(0, 30, 60, 1));
  TKCircle huge;
  huge.CenterX = 30, huge.CenterY = 30, huge.Radius = 1e200, huge.PenColor = clBlue;
  DrawOne(huge);
  // Centre and radius both beyond the pixel range: their sum must not overflow.
  huge.CenterX = 1e200;
  DrawOne(huge);
  huge.CenterX = -1e200;
  DrawOne(huge);
  // A spline whose end vertices lie beyond the pixel range: the mirrored
  // neighbours reach twice as far.
  TKPolyline farSpline;
  farSpline.TypeCode = stSpline;
  farSpline.PenColor = clBlue;
  for (auto [x, y] : {std::pair{1e200, 30.0}, {20.0, 30.0}, {40.0, 30.0}, {-1e200, 30.0}})
    farSpline.AddPoint(x, y);
  EXPECT_GT(CountColor(DrawOne(farSpline), clBlue), 0);
  // Marker sizes from any pen width a file may carry.
  for (int32_t width : {3, std::numeric_limits<int32_t>::max()}) {
    TKPoint point;
    point.X = 1e200, point.Y = 30, point.PenWidth = width;
    DrawOne(point);
    TKLine wide;
    wide.X1 = 10, wide.Y1 = 10, wide.X2 = 50, wide.Y2 = 50, wide.PenWidth = width;
    DrawOne(wide);
    TKPolyline wideSpline;
    wideSpline.TypeCode = stSpline, wideSpline.PenWidth = width;
    for (auto [x, y] : {std::pair{10.0, 10.0}, {30.0, 50.0}, {50.0, 10.0}}) wideSpline.AddPoint(x, y);
    DrawOne(wideSpline);
  }
  TKPolyline poly;
  poly.AddPoint(std::numeric_limits<double>::quiet_NaN(), 0);
  poly.AddPoint(30, 30);
  poly.AddPoint(std::numeric_limits<double>::infinity(), 1e308);
  poly.Closed = true;
  DrawOne(poly);
  TKText text;
  text.X = std::numeric_limits<double>::quiet_NaN(), text.Y = 0, text.Content = "x";
  EXPECT_EQ(CountColor(DrawOne(text), clBlack), 0);
}
