// A survey-like scene with every shape class, grid, overlays and a selection,
// painted through the widget's own paint path and kept as an image in the
// build folder for a person to look at. Run under xvfb-run with
// QT_QPA_PLATFORM=xcb to paint on a real X server.
#include <QTest>
#include <gtest/gtest.h>

#include "sondarix/canvas/DisplaySettings.h"
#include "tests/sondarix/canvas/CanvasTestSupport.h"
#include "tests/support/WaitLimit.h"

TEST(CanvasScreenshot, SceneWithEveryShapeClassAndOverlay) {
  TTavmorCanvas canvas;
  canvas.resize(800, 600);
  canvas.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas, kWaitLimitMs));
  const double e0 = 500000, n0 = 4500000;
  canvas.ShowGrid = true;
  canvas.GridColor = clSilver;

  const int track = canvas.LayerOpen("track_fix");
  canvas.SetLayerPenFg(track, clGreen);
  canvas.SetLayerPenWidth(track, 2);
  for (int i = 0; i < 400; ++i)
    canvas.DrawPoint(e0 + 20 + i * 0.5, n0 + 60 + 30 * std::sin(i / 40.0), track);
  const int shapes = canvas.LayerOpen("tavmor_usershape");
  canvas.SetLayerPenFg(shapes, clBlue);
  canvas.DrawLine(e0 + 10, n0 + 10, e0 + 90, n0 + 40, shapes);
  canvas.DrawCircle(e0 + 150, n0 + 130, 25, shapes);
  const int rect = canvas.DrawRectangle(e0 + 20, n0 + 120, e0 + 70, n0 + 150, shapes);
  canvas.SetShapeBrushStyle(rect, 0);
  canvas.SetShapeBrushFg(rect, clCream);
  canvas.DrawTwoPointEllipse(e0 + 200, n0 + 20, e0 + 260, n0 + 50, shapes);
  canvas.DrawThreePointArc(e0 + 200, n0 + 150, e0 + 230, n0 + 180, e0 + 260, n0 + 150, shapes);
  canvas.DrawPolyline({{e0 + 100, n0 + 170}, {e0 + 130, n0 + 190}, {e0 + 160, n0 + 170}}, shapes, false);
  canvas.DrawPolyline({{e0 + 280, n0 + 100}, {e0 + 320, n0 + 100}, {e0 + 300, n0 + 140}}, shapes, true);
  auto spline = std::make_unique<TKPolyline>();
  spline->TypeCode = stSpline;
  spline->PenColor = clPurple;
  spline->LayerId = shapes;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {20.0, 30.0}, {40.0, 0.0}, {60.0, 30.0}})
    spline->AddPoint(e0 + 280 + x, n0 + 10 + y);
  spline->Id = canvas.NextShapeId++;
  canvas.AppendShape(std::move(spline));
  canvas.TextAdd(shapes, "Pier 3", e0 + 100, n0 + 100, canvas.FontOpen("Arial,12,b"));
  const int selected = canvas.DrawLine(e0 + 10, n0 + 190, e0 + 90, n0 + 160, shapes);
  canvas.ShapeSelect(selected, false);
  canvas.WorldExtents();

  FakeNavigation nav;
  nav.Status = "RTK FIX  Sats:14  HDOP:0.7  THdg: 123.4";
  canvas.SetNavigationSource(&nav);
  canvas.SetHeadingValid(false);
  canvas.GGAOverlayPosition = 0;
  canvas.SetCurrentDepth(12.34, 12.56, true);
  canvas.SetCurrentSpeed(4.2, true);
  canvas.SetDepthLabelSettings(true, 10, "Arial", 10, clBlack);
  for (int i = 0; i < 400; i += 40)
    canvas.AddDepthLabel(e0 + 20 + i * 0.5, n0 + 60 + 30 * std::sin(i / 40.0), 10 + i / 100.0);
  canvas.AddEventLabel(e0 + 150, n0 + 60, 7);
  canvas.StartDistanceMeasure(e0 + 20, n0 + 60);
  canvas.UpdateDistanceMeasure(e0 + 150, n0 + 130, 147.65, 61.6);

  const QImage shot = canvas.grab().toImage();
  const QString path = QStringLiteral(VX_BINARY_DIR "/canvas_screenshot.png");
  ASSERT_TRUE(shot.save(path));
  EXPECT_EQ(shot.size(), QSize(800, 600));
  const QImage plain = shot.convertToFormat(QImage::Format_RGB32);
  EXPECT_GT(CountColor(plain, clRed), 100) << "selection, measure and heading highlight";
  EXPECT_GT(CountColor(plain, clLime), 100) << "status box";
  EXPECT_GT(CountColor(plain, clSilver), 100) << "grid";
  EXPECT_GT(CountColor(plain, clGreen), 100) << "track";
}
