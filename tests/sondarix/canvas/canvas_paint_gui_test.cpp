// Painting through the back bitmap: order, culling, thinning, declutter,
// grid, scale bar, and the overlays drawn without re-rendering the shapes.
#include <QTest>
#include <gtest/gtest.h>

#include "sondarix/canvas/DisplaySettings.h"
#include "sondarix/canvas/model/NiceStep.h"
#include "sondarix/canvas/model/OverlayTexts.h"
#include "sondarix/canvas/model/TKPainter.h"
#include "tests/sondarix/canvas/CanvasTestSupport.h"
#include "tests/support/WaitLimit.h"

namespace {

// A 400 x 300 canvas showing world x 0..400, y 0..300: one unit a pixel.
struct PaintFixture : testing::Test {
  void SetUp() override {
    canvas.resize(400, 300);
    canvas.ResizeView(400, 300);
    canvas.WorldSet(0, 300, 400, 0);
  }
  // The back bitmap alone (no overlays), rendered now.
  QImage Bitmap() {
    Render(canvas);
    return canvas.BackBitmap();
  }
  TTavmorCanvas canvas;
};

}  // namespace

TEST_F(PaintFixture, BackgroundShapesAndCulling) {
  canvas.SetBackColor(clAqua);
  canvas.DrawLine(10, 290, 100, 290, 0);  // row 10
  const int hiddenLayer = canvas.LayerOpen("Hidden");
  canvas.DrawLine(10, 280, 100, 280, hiddenLayer);
  canvas.SetLayerVisible(hiddenLayer, false);
  const int orphan = canvas.DrawLine(10, 270, 100, 270, 0);
  canvas.ShapeToLayer(orphan, 99);
  const int invisible = canvas.DrawLine(10, 260, 100, 260, 0);
  canvas.FindShape(invisible)->Visible = false;
  const QImage image = Bitmap();
  EXPECT_EQ(ColorAt(image, 200, 150), clAqua);
  EXPECT_EQ(CountColor(image, clBlack, QRect(0, 10, 400, 1)), 91);
  EXPECT_EQ(CountColor(image, clBlack, QRect(0, 11, 400, 290)), 0)
      << "hidden layer, missing layer and invisible shape are not drawn";
  EXPECT_FALSE(canvas.Dirty);
}

TEST_F(PaintFixture, ContrastSwapAppliesToShapesButNotToTexts) {
  canvas.SetBackColor(clBlack);
  canvas.DrawRectangle(10, 290, 50, 250, 0);  // black pen on black
  const int text = canvas.TextAdd(0, "MMMM", 100, 290, 0);
  canvas.SetShapePenFg(text, clWhite);  // pale: drawn black, invisible on black
  const QImage image = Bitmap();
  EXPECT_GT(CountColor(image, clWhite, QRect(0, 0, 60, 60)), 100);
  EXPECT_EQ(CountColor(image, clWhite, QRect(100, 0, 100, 40)), 0);
  EXPECT_EQ(canvas.GetShapePenFg(1), clBlack) << "the stored colour is put back";
}

TEST_F(PaintFixture, DensePointsThinAgainstTheLastDrawnPoint) {
  const int layer = canvas.LayerOpen("track_fix");
  canvas.SetLayerPenWidth(layer, 0);
  for (int i = 0; i < 10000; ++i) canvas.DrawPoint(100 + (i % 3) * 0.6, 150 + (i % 5) * 0.4, layer);
  EXPECT_EQ(CountColor(Bitmap(), clBlack), 1) << "10000 points within 2 px draw once";
  // Two interleaved sequences thin against each other only through the last point drawn.
  canvas.CadClearShapes(-1);
  for (int i = 0; i < 10; ++i) {
    canvas.DrawPoint(50, 150, layer);
    canvas.DrawPoint(300, 150, layer);
  }
  EXPECT_EQ(CountColor(Bitmap(), clBlack), 2);
  EXPECT_EQ(canvas.ShapeCount, 20);
}

TEST_F(PaintFixture, ShapesWhoseBoxLiesOutsideTheWindowAreCulled) {
  // Points just outside the window with a 20-pixel marker, which would reach
  // 6 pixels into the view: their stored box (3 units about the point) decides.
  auto widePoint = [this](double x, double y) {
    canvas.SetShapePenWidth(canvas.DrawPoint(x, y, 0), 20);
  };
  widePoint(-4, 150);
  widePoint(404, 150);
  widePoint(200, 304);
  widePoint(100, 50);  // inside: drawn
  const QImage image = Bitmap();
  EXPECT_EQ(CountColor(image, clBlack, QRect(0, 140, 10, 20)), 0);
  EXPECT_EQ(CountColor(image, clBlack, QRect(390, 140, 10, 20)), 0);
  EXPECT_EQ(CountColor(image, clBlack, QRect(190, 0, 20, 10)), 0);
  EXPECT_GT(CountColor(image, clBlack, QRect(90, 240, 20, 20)), 50);
}

TEST_F(PaintFixture, TinyShapesAreSkippedButNotLines) {
  canvas.DrawCircle(100, 150, 0.2, 0);
  canvas.DrawLine(300, 150, 300.2, 150, 0);
  const QImage image = Bitmap();
  EXPECT_EQ(CountColor(image, clBlack, QRect(90, 140, 20, 20)), 0);
  EXPECT_GT(CountColor(image, clBlack, QRect(290, 140, 20, 20)), 0);
}

TEST_F(PaintFixture, TextsAreDeclutteredByCell) {
  const int first = canvas.TextAdd(0, "AB", 70, 290, 0);  // cell (1, 0)
  const int second = canvas.TextAdd(0, "AB", 100, 280, 0);  // same cell
  const int third = canvas.TextAdd(0, "AB", 250, 290, 0);  // cell (4, 0)
  const int offscreen = canvas.TextAdd(0, "AB", -5, 290, 0);  // left of the area: column 0
  const int column0 = canvas.TextAdd(0, "AB", 10, 280, 0);
  canvas.SetShapePenFg(first, clRed);
  canvas.SetShapePenFg(second, clBlue);
  canvas.SetShapePenFg(third, clBlue);
  canvas.SetShapePenFg(offscreen, clRed);
  canvas.SetShapePenFg(column0, clBlue);
  const QImage image = Bitmap();
  EXPECT_GT(CountColor(image, clRed, QRect(60, 0, 60, 60)), 0);
  EXPECT_EQ(CountColor(image, clBlue, QRect(0, 0, 240, 60)), 0) << "the earlier text holds the cell";
  EXPECT_GT(CountColor(image, clBlue, QRect(240, 0, 60, 60)), 0);
}

TEST_F(PaintFixture, GridLinesLabelsAndOrigin) {
  canvas.ShowGrid = true;
  canvas.GridColor = clBlue;
  canvas.Update();
  // Automatic step NiceStep(400, 4) = 100: columns 0, 100, 200, 300, 400.
  EXPECT_EQ(NiceStep(400, 4), 100);
  QImage image = Bitmap();
  for (int x : {100, 200, 300}) EXPECT_GT(CountColor(image, clBlue, QRect(x, 0, 1, 260)), 50) << x;
  EXPECT_LE(CountColor(image, clBlue, QRect(150, 0, 1, 260)), 3) << "only where rows cross";
  EXPECT_GT(CountColor(image, clBlue, QRect(0, 100, 400, 1)), 100) << "row of y = 200";
  // Labels sit on white boxes at the bottom and the left edge.
  EXPECT_GT(CountColor(image, clWhite, QRect(90, 280, 20, 18)), 10);
  EXPECT_GT(CountColor(image, clBlack, QRect(90, 280, 20, 18)), 3);

  // A filled rectangle over the line x = 200 hides it, unless the grid is on top.
  const int cover = canvas.DrawRectangle(150, 250, 250, 150, 0);
  canvas.SetShapeBrushStyle(cover, bsSolid);
  canvas.SetShapeBrushFg(cover, clYellow);
  const QRect covered(200, 60, 1, 80);
  EXPECT_EQ(CountColor(Bitmap(), clBlue, covered), 0) << "grid under the shapes";
  canvas.GridOnTop = 1;
  canvas.Update();
  EXPECT_GT(CountColor(Bitmap(), clBlue, covered), 30) << "grid over the shapes";
  canvas.ShapeDelete(cover);

  canvas.GridOnTop = 2;
  canvas.Update();
  EXPECT_EQ(CountColor(Bitmap(), clBlue), 0) << "GridOnTop 2 draws no grid";

  // Fixed steps; a zero step in either axis falls back to the automatic step.
  canvas.GridOnTop = 0;
  canvas.GridAutoScale = false;
  canvas.GridStepX = 50;
  canvas.GridStepY = 0;
  canvas.Update();
  image = Bitmap();
  EXPECT_LE(CountColor(image, clBlue, QRect(150, 0, 1, 260)), 3);
  canvas.GridStepY = 75;
  canvas.Update();
  image = Bitmap();
  EXPECT_GT(CountColor(image, clBlue, QRect(150, 0, 1, 260)), 50);

  // Origin axes in red only when the origin lies strictly inside.
  canvas.WorldSet(-200, 150, 200, -150);
  image = Bitmap();
  EXPECT_GT(CountColor(image, clRed, QRect(0, 150, 400, 1)), 390);
  EXPECT_GT(CountColor(image, clRed, QRect(200, 0, 1, 300)), 250);
  canvas.WorldSet(0, 300, 400, 0);
  EXPECT_EQ(CountColor(Bitmap(), clRed), 0);
}

TEST(CanvasGridLabels, FormatsFollowTheStep) {
  struct Case {
    double value, step;
    const char* text;
  } cases[] = {{200, 200, "200"}, {0, 200, "0"}, {4500000, 100, "4500000"}, {1.5, 0.5, "1.5"},
               {0.125, 0.125, "0.125"}, {-1.25, 0.25, "-1.25"}, {12.5, 2.5, "12.5"}};
  for (const Case& c : cases) EXPECT_EQ(GridLabel(c.value, c.step), c.text);
  EXPECT_EQ(NiceStep(1000, 4), 200);
  EXPECT_EQ(NiceStep(2, 4), 0.5);
  EXPECT_EQ(NiceStep(0, 4), 1);
  EXPECT_EQ(NiceStep(10, 0), 1);
}

TEST(CanvasScaleBar, LengthFitsAndLabelAgrees) {
  struct Case {
    double pixelSize, length;
    const char* label;
  } cases[] = {
      {0.75, 100, "100 m"},   // 112.5 m of 150 px: 100 m, 133 px
      {15, 2000, "2.0 km"},   // 2250 m: 2 km, 133 px
      {1.1, 100, "100 m"},    // 165 m would round up to 200 m in 182 px: 100 m instead
      {0.004, 0.5, "50 cm"},  // 0.6 m: 50 cm
      {2, 200, "200 m"},      // exactly 300 m: 200 m
      {1000 / 150.0, 1000, "1.0 km"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixelSize);
    const double n = ScaleBarLength(c.pixelSize, 150);
    EXPECT_DOUBLE_EQ(n, c.length);
    EXPECT_LE(n / c.pixelSize, 150 + 1e-9);
    EXPECT_GT(n / c.pixelSize, 60);
    EXPECT_EQ(ScaleBarLabel(n), c.label);
  }
  EXPECT_EQ(ScaleBarLength(0, 150), 0);
  EXPECT_EQ(ScaleBarLength(std::numeric_limits<double>::quiet_NaN(), 150), 0);
}

TEST(CanvasScaleBar, GeometryOnTheControl) {
  TTavmorCanvas canvas;
  canvas.resize(400, 300);
  canvas.ResizeView(400, 300);
  canvas.WorldSet(0, 225, 300, 0);  // 0.75 world units a pixel: 100 m in 133 px
  const QImage image = Render(canvas);
  const int L = 133, x = 400 - L - 20, y = 300 - 43;
  EXPECT_EQ(ColorAt(image, x + 1, y + 1), clBlack) << "left half black";
  EXPECT_EQ(ColorAt(image, x + L / 2 - 1, y + 4), clBlack);
  EXPECT_EQ(ColorAt(image, x + L / 2 + 1, y + 4), clWhite) << "right half white";
  EXPECT_EQ(ColorAt(image, x + L - 1, y + 4), clBlack) << "outline";
  EXPECT_EQ(ColorAt(image, x + L, y + 4), clWhite);
  EXPECT_EQ(ColorAt(image, x - 5, y - 5), clBlack) << "background box outline";
  EXPECT_EQ(ColorAt(image, x - 3, y + 10), clWhite);
}

TEST_F(PaintFixture, OverlayChangesReuseTheBackBitmap) {
  canvas.DrawLine(0, 0, 400, 300, 0);
  Render(canvas);
  const qint64 key = canvas.BackBitmap().cacheKey();
  canvas.SetCurrentDepth(12.34, 0, true);
  canvas.AddDepthLabel(200, 150, 5.5);
  canvas.StartDistanceMeasure(10, 10);
  canvas.ToggleGGAOverlayPosition();
  EXPECT_FALSE(canvas.Dirty);
  const QImage withOverlays = Render(canvas);
  EXPECT_EQ(canvas.BackBitmap().cacheKey(), key) << "shapes were not rendered again";
  EXPECT_NE(withOverlays, canvas.BackBitmap());
  canvas.WorldPan(1, 0);
  Render(canvas);
  EXPECT_NE(canvas.BackBitmap().cacheKey(), key);
}

TEST(CanvasDepthBox, TextsFollowTheDepthsAndSpeed) {
  struct Case {
    double hi, lo;
    bool showDepth;
    double speed;
    bool showSpeed;
    const char *large, *small, *speedText, *unit;
  } cases[] = {
      {12.34, 12.56, true, 0, false, "12.3", "4m / 12.56m", "", ""},
      {0, 0, true, 0, false, "--.-", "m / --.-m", "", ""},
      {5.0, 0, true, 0, false, "5.0", "0m", "", ""},
      {-1, 0, true, 0, false, "--.-", "m", "", ""},
      {0, 0, false, 0, true, "", "", "0.0", "kn"},
      {3.456, -2, true, 7.25, true, "3.4", "6m", "7.3", "kn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hi);
    const DepthBoxTexts t = CurrentDepthTexts(c.hi, c.lo, c.showDepth, c.speed, c.showSpeed);
    EXPECT_EQ(t.Large, c.large);
    EXPECT_EQ(t.Small, c.small);
    EXPECT_EQ(t.Speed, c.speedText);
    EXPECT_EQ(t.Unit, c.unit);
  }
}

TEST_F(PaintFixture, DepthBoxCornersAndColours) {
  DisplaySettings.OverlayDepthColor = clNavy;
  canvas.SetCurrentDepth(12.34, 0, true);
  struct Case {
    int mode;
    QRect where;
  } cases[] = {{0, QRect(0, 150, 200, 150)}, {1, QRect(200, 150, 200, 150)},
               {2, QRect(200, 0, 200, 150)}, {3, QRect(0, 0, 200, 150)}, {9, QRect(0, 150, 200, 150)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    canvas.DepthSpeedDisplayMode = c.mode;
    const QImage image = Render(canvas);
    const QRect box = ColorBox(image, clNavy);
    ASSERT_FALSE(box.isNull());
    EXPECT_TRUE(c.where.contains(box)) << box.x() << "," << box.y();
  }
  canvas.SetCurrentDepth(0, 0, false);
  EXPECT_EQ(CountColor(Render(canvas), clNavy), 0);
  // The speed alone still gets its box.
  DisplaySettings.OverlaySpeedColor = clPurple;
  canvas.DepthSpeedDisplayMode = 0;
  canvas.SetCurrentSpeed(0, true);
  const QImage speedOnly = Render(canvas);
  EXPECT_TRUE(QRect(0, 150, 200, 150).contains(ColorBox(speedOnly, clPurple)));
  EXPECT_GT(CountColor(speedOnly, clPurple), 20);
  EXPECT_EQ(CountColor(speedOnly, clNavy), 0);
  DisplaySettings.OverlaySpeedColor = clBlack;
}

TEST_F(PaintFixture, StatusBoxCornersColoursAndHitTest) {
  FakeNavigation nav;
  nav.Status = "GGA 4 Sats:12 THdg: 123.4";
  canvas.SetNavigationSource(&nav);
  struct Case {
    int quality;
    bool noPosition;
    TColor colour;
  } colours[] = {{0, false, clRed}, {1, false, clRed}, {2, false, clAqua}, {4, false, clLime},
                 {7, false, clLime}, {5, false, clYellow}, {6, false, clYellow}, {4, true, clRed}};
  for (const Case& c : colours) {
    SCOPED_TRACE(c.quality);
    nav.Quality = c.quality;
    nav.NoPosition = c.noPosition;
    const QImage image = Render(canvas);
    EXPECT_EQ(ColorAt(image, 4, 12), c.colour) << "box corner 0 from (2, 2)";
  }
  // Without a position the box says so, in white on red, whatever the status line.
  nav.NoPosition = true;
  const QImage noPosition = Render(canvas);
  EXPECT_GT(CountColor(noPosition, clWhite, QRect(0, 0, 400, 40)), 20);
  nav.NoPosition = false;
  nav.Quality = 0;
  nav.Status = "NO VALID POSITION RECEIVED";
  EXPECT_EQ(Render(canvas), noPosition);
  nav.Status = "GGA 4 Sats:12 THdg: 123.4";
  nav.Quality = 4;
  // Corners: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left, others as 0.
  struct Corner {
    int position;
    int x, y;
  } corners[] = {{0, 4, 12}, {1, 395, 12}, {2, 395, 285}, {3, 4, 285}, {7, 4, 12}};
  for (const Corner& c : corners) {
    SCOPED_TRACE(c.position);
    canvas.GGAOverlayPosition = c.position;
    EXPECT_EQ(ColorAt(Render(canvas), c.x, c.y), clLime);
    EXPECT_TRUE(canvas.IsPointInGGAOverlay(c.x, c.y));
  }
  canvas.resize(800, 600);
  canvas.ResizeView(800, 600);
  canvas.GGAOverlayPosition = 2;
  EXPECT_TRUE(canvas.IsPointInGGAOverlay(790, 590));
  EXPECT_FALSE(canvas.IsPointInGGAOverlay(5, 5));
  // The heading part turns white on red while the heading is not valid.
  canvas.GGAOverlayPosition = 0;
  canvas.SetHeadingValid(false);
  const QImage highlighted = Render(canvas);
  EXPECT_GT(CountColor(highlighted, clRed, QRect(0, 0, 400, 40)), 50);
  canvas.SetHeadingValid(true);
  EXPECT_EQ(CountColor(Render(canvas), clRed, QRect(0, 0, 400, 40)), 0);
  // No text: no box and no hit.
  nav.Status.clear();
  EXPECT_FALSE(canvas.IsPointInGGAOverlay(10, 10));
  canvas.SetNavigationSource(nullptr);
  EXPECT_FALSE(canvas.IsPointInGGAOverlay(10, 10));
}

TEST_F(PaintFixture, MeasureAndLabelsOverlays) {
  canvas.StartDistanceMeasure(100, 150);
  canvas.UpdateDistanceMeasure(101, 150, 1, 90);  // 1 pixel: nothing
  EXPECT_EQ(CountColor(Render(canvas), clYellow), 0);
  // 2 pixels: dot, line, cross and the label, which covers them at this length.
  canvas.UpdateDistanceMeasure(102, 150, 2, 90);
  EXPECT_GT(CountColor(Render(canvas), clYellow), 0);
  canvas.UpdateDistanceMeasure(200, 150, 100, 90);
  QImage image = Render(canvas);
  EXPECT_GT(CountColor(image, clBlue, QRect(180, 140, 30, 20)), 10) << "line and cross";
  EXPECT_GT(CountColor(image, clRed, QRect(0, 0, 400, 300)), 200) << "the circle appears";

  canvas.EndDistanceMeasure();
  canvas.SetDepthLabelSettings(true, 10, "Arial", 12, clGreen);
  canvas.AddDepthLabel(200, 150, 4.25);
  canvas.AddDepthLabel(500, 150, 4.25);  // 100 px outside: not drawn
  image = Render(canvas);
  EXPECT_TRUE(QRect(180, 135, 40, 30).contains(ColorBox(image, clGreen)));
  canvas.SetDepthLabelSettings(false, 10, "Arial", 12, clGreen);
  EXPECT_EQ(CountColor(Render(canvas), clGreen), 0);

  DisplaySettings.EventLabelColor = clFuchsia;
  canvas.AddEventLabel(100, 100, 42);
  EXPECT_TRUE(QRect(70, 170, 60, 60).contains(ColorBox(Render(canvas), clFuchsia)));
}

TEST_F(PaintFixture, OverlaysOfFarOrNonFinitePointsStayDefined) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  canvas.StartDistanceMeasure(1e300, -1e300);
  canvas.UpdateDistanceMeasure(200, 150, 1e300, 45);
  canvas.AddDepthLabel(nan, 150, 3);
  canvas.AddDepthLabel(-1e300, 1e300, 3);
  canvas.AddEventLabel(nan, nan, 1);
  const QImage image = Render(canvas);
  EXPECT_GT(CountColor(image, clBlue), 0) << "the measure line reaches its end on screen";
  // A start that is no number lies far off to the left: the line comes in
  // from there and the cross marks the end, which is on screen.
  canvas.EndDistanceMeasure();
  canvas.StartDistanceMeasure(nan, 0);
  canvas.UpdateDistanceMeasure(200, 150, nan, nan);
  const QImage nanStart = Render(canvas);
  EXPECT_GT(CountColor(nanStart, clBlue, QRect(192, 142, 17, 17)), 20) << "the cross at the end";
  EXPECT_GT(CountColor(nanStart, clBlue, QRect(0, 140, 150, 160)), 50) << "the line from the left";
}

TEST_F(PaintFixture, AtMostHalfAMillionShapesPerRender) {
  canvas.Shapes.reserve(500002);
  for (int i = 0; i < 500000; ++i) canvas.DrawLine(10, 290, 12, 290, 0);
  const int beyond = canvas.DrawLine(10, 150, 390, 150, 0);
  canvas.SetShapePenFg(beyond, clBlue);
  const int text = canvas.TextAdd(0, "MMM", 200, 100, 0);
  canvas.SetShapePenFg(text, clRed);
  const QImage image = Bitmap();
  EXPECT_EQ(CountColor(image, clBlue), 0) << "the 500001st shape is not drawn";
  EXPECT_GT(CountColor(image, clRed), 0) << "the text pass still draws the text that reaches the limit";
}

TEST(CanvasWidget, ResizingTheControlFitsTheWorldWindow) {
  TTavmorCanvas canvas;
  canvas.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas, kWaitLimitMs));
  EXPECT_EQ(canvas.ViewWidth, 400);
  EXPECT_TRUE(canvas.hasMouseTracking());
  EXPECT_EQ(canvas.focusPolicy(), Qt::StrongFocus);
  canvas.resize(800, 300);
  QCoreApplication::processEvents();
  EXPECT_EQ(canvas.ViewWidth, 800);
  EXPECT_NEAR(canvas.GetWorldWidth(), 1000 * 800 / 300.0, 1e-9);
  EXPECT_NEAR(canvas.GetWorldHeight(), 1000, 1e-9);
  const QImage image = Render(canvas);
  EXPECT_EQ(canvas.BackBitmap().size(), QSize(800, 300));
  EXPECT_EQ(ColorAt(image, 400, 100), clWhite);
}

// A window written straight into the fields (a stored view) is fitted to the
// control's aspect at once, and up to the next painting each resize fits that
// stored window again rather than the fitted one; a window set before that
// painting takes its place.
TEST(CanvasWidget, AStoredWindowIsFittedAtOnceAndToEachSizeUntilPainted) {
  struct Case {
    const char* name;
    void (*before)(TTavmorCanvas&);
    double left, right, bottom, top;
  };
  const Case cases[] = {
      {"painted", [](TTavmorCanvas&) {}, -500, 1500, 0, 1000},
      {"set before", [](TTavmorCanvas& c) { c.WorldSet(0, 1000, 1000, 0); }, 0, 1000, 0, 1000},
      {"resized before", [](TTavmorCanvas& c) { c.ResizeView(400, 800); }, 0, 1000, -500, 1500},
      {"panned, then resized before",
       [](TTavmorCanvas& c) {
         c.WorldPan(100, 0);
         c.ResizeView(400, 800);
       },
       100, 1100, -500, 1500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTavmorCanvas canvas;
    canvas.resize(800, 400);
    canvas.ResizeView(800, 400);
    canvas.WorldLeft = 0, canvas.WorldRight = 1000, canvas.WorldBottom = 0, canvas.WorldTop = 1000;
    canvas.FitRestoredWorld();
    EXPECT_DOUBLE_EQ(canvas.WorldLeft, -500);
    EXPECT_DOUBLE_EQ(canvas.WorldRight, 1500);
    EXPECT_DOUBLE_EQ(canvas.WorldBottom, 0);
    EXPECT_DOUBLE_EQ(canvas.WorldTop, 1000);
    c.before(canvas);
    canvas.resize(canvas.ViewWidth, canvas.ViewHeight);
    Render(canvas);
    EXPECT_DOUBLE_EQ(canvas.WorldLeft, c.left);
    EXPECT_DOUBLE_EQ(canvas.WorldRight, c.right);
    EXPECT_DOUBLE_EQ(canvas.WorldBottom, c.bottom);
    EXPECT_DOUBLE_EQ(canvas.WorldTop, c.top);
    // Painted: a window written now keeps its ratio until the next resize,
    // which fits the window as it then is.
    canvas.WorldLeft = 0, canvas.WorldRight = 1000, canvas.WorldBottom = 0, canvas.WorldTop = 1000;
    Render(canvas);
    EXPECT_EQ(canvas.GetWorldWidth(), 1000);
    EXPECT_EQ(canvas.GetWorldHeight(), 1000);
    canvas.resize(canvas.width() * 2, canvas.height());
    Render(canvas);
    EXPECT_DOUBLE_EQ(canvas.GetWorldHeight(), 1000);
    EXPECT_DOUBLE_EQ(canvas.GetWorldWidth(), 1000.0 * canvas.width() / canvas.height());
  }
}

TEST_F(PaintFixture, GridOnDegenerateWindowsEndsQuickly) {
  canvas.ShowGrid = true;
  // A step below the resolution of survey coordinates, and non-finite windows.
  canvas.WorldSet(4500000, 4500000 + 1e-9, 4500000 + 1e-9, 4500000);
  Render(canvas);
  canvas.WorldSet(0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), 0);
  Render(canvas);
  canvas.WorldSet(std::numeric_limits<double>::quiet_NaN(), 1, 1, 0);
  Render(canvas);
  canvas.GridAutoScale = false;
  canvas.GridStepX = canvas.GridStepY = 1e-6;  // a fixed step far too fine for the view
  canvas.GridColor = clBlue;
  canvas.WorldSet(0, 300, 400, 0);
  const QImage capped = Bitmap();
  // The lines stop at the cap, a hundredth of a unit in: all of them on the
  // first pixel column (and the bottom row), none further into the view.
  EXPECT_GT(CountColor(capped, clBlue, QRect(0, 0, 1, 290)), 50);
  EXPECT_EQ(CountColor(capped, clBlue, QRect(2, 0, 398, 290)), 0);
}

// The depth and speed box (F2) and the status box (F3) may sit in any corner:
// wherever they are, the scale bar and both boxes show whole, each with as
// many pixels of its own colours as when they sit apart.
TEST(CanvasScaleBar, BoxesInAnyCornerLeaveTheScaleBarAndThemselvesWhole) {
  // Wide enough for the two boxes to sit side by side along one edge.
  TTavmorCanvas canvas;
  canvas.resize(1400, 700);
  canvas.ResizeView(1400, 700);
  canvas.WorldSet(0, 700, 1400, 0);
  canvas.ShowGrid = false;
  DisplaySettings.OverlayDepthColor = clNavy;
  DisplaySettings.OverlaySpeedColor = clPurple;
  canvas.SetCurrentDepth(12.34, 0, true);
  canvas.SetCurrentSpeed(4.5, true);
  FakeNavigation nav;
  nav.Status = "RTK Fix | Spd: 4.5 kn | SV: 12 | Ant: 2.00 m | Tide: 0.10 m";
  canvas.SetNavigationSource(&nav);
  struct Counts {
    int depth, speed, status, black;
    bool operator==(const Counts&) const = default;
  };
  const auto counts = [&](int depthCorner, int statusCorner) {
    canvas.DepthSpeedDisplayMode = depthCorner;
    canvas.GGAOverlayPosition = statusCorner;
    const QImage image = Render(canvas);
    return Counts{CountColor(image, clNavy), CountColor(image, clPurple), CountColor(image, clLime),
                  CountColor(image, clBlack)};
  };
  const Counts apart = counts(3, 1);  // depth top-left, status top-right: the bar's corner is free
  ASSERT_GT(apart.depth, 0);
  ASSERT_GT(apart.status, 0);
  // Corners of the two boxes: 0 bottom-left, 1 bottom-right, 2 top-right, 3 top-left for the
  // depth box; 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left for the status box.
  const int statusCornerOf[] = {3, 2, 1, 0};
  for (int depthCorner = 0; depthCorner < 4; ++depthCorner)
    for (int statusCorner = 0; statusCorner < 4; ++statusCorner) {
      if (statusCornerOf[depthCorner] == statusCorner) continue;  // the two boxes share a corner
      const Counts now = counts(depthCorner, statusCorner);
      EXPECT_EQ(now.depth, apart.depth) << depthCorner << " " << statusCorner;
      EXPECT_EQ(now.speed, apart.speed) << depthCorner << " " << statusCorner;
      EXPECT_EQ(now.status, apart.status) << depthCorner << " " << statusCorner;
      EXPECT_EQ(now.black, apart.black) << depthCorner << " " << statusCorner;
    }
  canvas.SetNavigationSource(nullptr);
  DisplaySettings.OverlaySpeedColor = clBlack;
}

// Below a millimetre of grid step the labels take the decimals that keep them
// apart, and a scale bar shorter than a centimetre reads in millimetres.
TEST(CanvasScaleBar, SmallLengthsReadInMillimetres) {
  struct Case {
    double length;
    const char* label;
  } cases[] = {{0.05, "5 cm"}, {0.01, "1 cm"}, {0.005, "5 mm"}, {0.001, "1 mm"},
               {0.0002, "0.2 mm"}, {0.00005, "0.05 mm"}};
  for (const Case& c : cases) EXPECT_EQ(ScaleBarLabel(c.length), c.label) << c.length;
  struct Label {
    double value, step;
    const char* text;
  } labels[] = {{500000.0005, 0.0005, "500000.0005"}, {500000.001, 0.0005, "500000.001"},
                {4540573.0002, 0.0002, "4540573.0002"}, {0.125, 0.125, "0.125"}, {1.5, 0.5, "1.5"}};
  for (const Label& l : labels) EXPECT_EQ(GridLabel(l.value, l.step), l.text) << l.value;
}
