// The world window: mapping, pan, zoom, zoom to extents and the aspect fit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "tests/sondarix/canvas/model/CountingModel.h"

TEST(CanvasModelWorld, MappingOfTheDefaultWindow) {
  CanvasModel m;  // 400 x 300
  int px = 0, py = 0;
  m.WorldToScreen(500, 500, px, py);
  EXPECT_EQ(px, 200);
  EXPECT_EQ(py, 150);
  double x = 1, y = 1;
  m.ScreenToWorld(0, 0, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 1000);
  // Truncation toward zero: 0.7 pixel outside is column 0, 1.7 is -1.
  EXPECT_EQ(m.WorldToAbsX(-0.7 * 2.5), 0);
  EXPECT_EQ(m.WorldToAbsX(-1.7 * 2.5), -1);
  EXPECT_EQ(m.WorldToAbsY(1000 + 1.7 * 1000 / 300.0), -1);
}

TEST(CanvasModelWorld, DegenerateAndNonFiniteMappingsStayDefined) {
  CanvasModel m;
  m.WorldLeft = m.WorldRight = 50;  // zero width divides by 1
  EXPECT_EQ(m.WorldToAbsX(51), 400);
  m.WorldRight = 1000;
  int px = 0, py = 0;
  m.WorldToScreen(std::numeric_limits<double>::quiet_NaN(), 1e300, px, py);
  EXPECT_LT(px, -1000000);
  EXPECT_LT(py, -1000000);
  m.WorldToScreen(-1e300, -1e300, px, py);
  EXPECT_LT(px, -1000000);
  EXPECT_GT(py, 1000000);
  m.ViewWidth = 0;
  double x = 0, y = 0;
  m.ScreenToWorld(3, 0, x, y);
  EXPECT_EQ(x, 50 + 3 * 950.0);
}

TEST(CanvasModelWorld, ScreenToWorldInvertsWorldToScreenWithinAPixel) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> east(400000, 600000), north(4000000, 4600000),
      span(1, 20000);
  for (int i = 0; i < 2000; ++i) {
    CanvasModel m;
    m.ViewWidth = 1920;
    m.ViewHeight = 1080;
    const double w = span(rng), l = east(rng), b = north(rng);
    m.WorldSet(l, b + w * 1080 / 1920, l + w, b);
    std::uniform_real_distribution<double> fx(l, l + w), fy(b, b + w * 1080 / 1920);
    const double x = fx(rng), y = fy(rng);
    int px = 0, py = 0;
    m.WorldToScreen(x, y, px, py);
    double bx = 0, by = 0;
    m.ScreenToWorld(px, py, bx, by);
    const double pixel = w / 1920;
    EXPECT_LE(std::fabs(bx - x), pixel * 1.000001);
    EXPECT_LE(std::fabs(by - y), pixel * 1.000001);
  }
}

TEST(CanvasModelWorld, SetAndPanStoreAsGiven) {
  CountingModel m;
  m.Settle();
  m.WorldSet(0, 0, 100, 100);
  EXPECT_EQ(m.WorldTop, 0);
  EXPECT_EQ(m.WorldBottom, 100);
  EXPECT_TRUE(m.Dirty);
  EXPECT_EQ(m.Invalidations, 1);
  // A negative world height mirrors the drawing vertically.
  EXPECT_EQ(m.WorldToAbsY(100), 300);
  m.WorldPan(10, -5);
  EXPECT_EQ(m.WorldLeft, 10);
  EXPECT_EQ(m.WorldRight, 110);
  EXPECT_EQ(m.WorldTop, -5);
}

TEST(CanvasModelWorld, ZoomLimitsAndAspect) {
  struct Case {
    double factor, expectedWidth;
  } cases[] = {{0.1, 900}, {1.0, 100}, {5, 100}, {-20, 10000}, {-0.1, 1100}, {0.95, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    CanvasModel m;
    m.WorldZoom(0, c.factor, 500, 500);
    EXPECT_NEAR(m.GetWorldWidth(), c.expectedWidth, 1e-9);
    EXPECT_NEAR(m.GetWorldHeight(), c.expectedWidth * 300 / 400, 1e-9) << "takes the control's aspect";
  }
  // With the control's aspect the zoom point stays under its pixel.
  CanvasModel m;
  m.WorldSet(0, 750, 1000, 0);
  int px0 = 0, py0 = 0, px1 = 0, py1 = 0;
  m.WorldToScreen(123, 456, px0, py0);
  m.WorldZoom(0, 0.3, 123, 456);
  m.WorldToScreen(123, 456, px1, py1);
  EXPECT_NEAR(px0, px1, 1);
  EXPECT_NEAR(py0, py1, 1);
}

// Zooming in stops at a window a centimetre wide, about the zoom point; a
// window made narrower by other means is not narrowed further; zooming out
// from the limit works as always.
TEST(CanvasModelWorld, ZoomInStopsAtTheSmallestWindow) {
  struct Case {
    double width, factor, expected;
  } cases[] = {{0.012, 0.2, CanvasModel::kMinZoomWidth}, {0.01, 0.2, 0.01}, {0.004, 0.9, 0.004},
               {0.01, -0.2, 0.012}, {0.05, 0.2, 0.04}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    CanvasModel m;
    m.WorldSet(500000 - c.width / 2, 4540573 + c.width * 3 / 8, 500000 + c.width / 2, 4540573 - c.width * 3 / 8);
    m.WorldZoom(0, c.factor, 500000, 4540573);
    EXPECT_NEAR(m.GetWorldWidth(), c.expected, 1e-9);
    EXPECT_NEAR((m.WorldLeft + m.WorldRight) / 2, 500000, 1e-9);
  }
}

TEST(CanvasModelWorld, ExtentsWithoutCountableShapesGiveDefaultWindow) {
  CountingModel m;
  m.WorldSet(5, 6, 7, 1);
  m.WorldExtents();
  EXPECT_EQ(m.WorldLeft, 0);
  EXPECT_EQ(m.WorldRight, 1000);
  const int id = m.DrawLine(0, 0, 1e16, 1, 0);
  m.WorldSet(5, 6, 7, 1);
  m.WorldExtents();
  EXPECT_EQ(m.WorldRight, 1000) << "boxes beyond 1e15 are skipped";
  m.FindShape(id)->Visible = false;
  m.DrawPoint(std::numeric_limits<double>::quiet_NaN(), 0, 0);
  m.WorldExtents();
  EXPECT_EQ(m.WorldTop, 1000) << "hidden shapes and NaN boxes count for nothing";
}

TEST(CanvasModelWorld, ExtentsCountShapesOnHiddenOrMissingLayers) {
  CanvasModel m;
  const int hidden = m.LayerOpen("Hidden");
  m.DrawRectangle(0, 0, 400, 300, 0);
  m.DrawPoint(2000, 300, hidden);
  const int orphan = m.DrawPoint(-1000, 300, 0);
  m.ShapeToLayer(orphan, 42);
  m.SetLayerVisible(hidden, false);
  m.WorldExtents();
  EXPECT_LT(m.WorldLeft, -1000);
  EXPECT_GT(m.WorldRight, 2000);
}

TEST(CanvasModelWorld, ExtentsOfStripFitsTheControl) {
  CanvasModel m;
  m.DrawRectangle(0, 0, 1000, 100, 0);
  m.WorldExtents();
  EXPECT_NEAR(m.WorldLeft, -50, 1e-9);
  EXPECT_NEAR(m.WorldRight, 1050, 1e-9);
  EXPECT_NEAR(m.GetWorldHeight(), 825, 1e-9);
  EXPECT_NEAR((m.WorldTop + m.WorldBottom) / 2, 50, 1e-9);
}

TEST(CanvasModelWorld, ZoomInAViewWithoutAreaKeepsAFiniteWindow) {
  for (auto [w, h] : {std::pair{0, 300}, {400, 0}, {0, 0}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    CanvasModel m;
    m.ResizeView(w, h);
    m.WorldZoom(0, 0.2, 500, 500);
    EXPECT_NEAR(m.GetWorldWidth(), 800, 1e-9);
    EXPECT_NEAR(m.GetWorldHeight(), 800, 1e-9) << "the window's own ratio";
    EXPECT_NEAR((m.WorldLeft + m.WorldRight) / 2, 500, 1e-9);
    EXPECT_NEAR((m.WorldBottom + m.WorldTop) / 2, 500, 1e-9);
    m.ResizeView(400, 300);
    EXPECT_NEAR(m.GetWorldWidth() / m.GetWorldHeight(), 400 / 300.0, 1e-9);
  }
}

TEST(CanvasModelWorld, ExtentsOfDegenerateBoxesShowTheSurveyArea) {
  struct Case {
    const char* what;
    double x1, y1, x2, y2;
    double cx, cy, minWidth;
  } cases[] = {
      {"one horizontal line", 500000, 4500000, 501000, 4500000, 500500, 4500000, 1000},
      {"one vertical line", 500000, 4500000, 500000, 4500400, 500000, 4500200, 400},
      {"two points on one spot", 500000, 4500000, 500000, 4500000, 500000, 4500000, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CanvasModel m;
    m.DrawLine(c.x1, c.y1, c.x2, c.y2, 0);
    m.WorldExtents();
    EXPECT_NEAR((m.WorldLeft + m.WorldRight) / 2, c.cx, 1e-6);
    EXPECT_NEAR((m.WorldTop + m.WorldBottom) / 2, c.cy, 1e-6);
    EXPECT_GE(m.GetWorldWidth(), c.minWidth);
    EXPECT_GT(m.GetWorldHeight(), 0);
    EXPECT_NEAR(m.GetWorldWidth() / m.GetWorldHeight(), 400.0 / 300, 1e-9);
  }
  // A single point shape has a box of its marker size and is shown about itself.
  CanvasModel m;
  m.DrawPoint(500000, 4500000, 0);
  m.WorldExtents();
  EXPECT_NEAR((m.WorldLeft + m.WorldRight) / 2, 500000, 1e-6);
  EXPECT_LT(m.WorldLeft, 500000);
}

TEST(CanvasModelWorld, ResizeGrowsTheWindowToTheNewAspect) {
  CountingModel m;
  m.ResizeView(800, 300);
  EXPECT_EQ(m.ViewWidth, 800);
  EXPECT_NEAR(m.GetWorldHeight(), 1000, 1e-9);
  EXPECT_NEAR(m.GetWorldWidth(), 1000 * 800 / 300.0, 1e-9);
  EXPECT_NEAR((m.WorldLeft + m.WorldRight) / 2, 500, 1e-9);
  m.Settle();
  const double l = m.WorldLeft, t = m.WorldTop;
  m.ResizeView(0, 300);
  EXPECT_EQ(m.WorldLeft, l);
  EXPECT_EQ(m.WorldTop, t);
  EXPECT_TRUE(m.Dirty);
  EXPECT_EQ(m.Invalidations, 0);
}

TEST(CanvasModelWorld, ExtentsInAViewWithoutAreaStayFinite) {
  for (auto [w, h] : {std::pair{0, 300}, {400, 0}, {0, 0}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    CanvasModel m;
    m.DrawRectangle(500000, 4500000, 501000, 4500500, 0);
    m.ResizeView(w, h);
    m.WorldExtents();
    EXPECT_TRUE(std::isfinite(m.WorldLeft) && std::isfinite(m.WorldRight));
    EXPECT_TRUE(std::isfinite(m.WorldBottom) && std::isfinite(m.WorldTop));
    EXPECT_NEAR((m.WorldLeft + m.WorldRight) / 2, 500500, 1e-6);
    EXPECT_NEAR((m.WorldBottom + m.WorldTop) / 2, 4500250, 1e-6);
  }
}
