// Mouse and keyboard through Qt's events: every drawing tool, the events it
// raises with their arguments and order, drags, wheel, Escape and Delete.
#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sondarix/canvas/CanvasTestSupport.h"
#include "tests/support/WaitLimit.h"

namespace {

std::string Num(double v) {
  QString s = QString::number(v, 'f', 2);
  return s.toStdString();
}

// A 400 x 300 canvas showing world x 0..400, y 0..300: pixel (x, y) is world
// (x, 300 - y). Every event of the canvas is logged in order.
struct InputFixture : testing::Test {
  void SetUp() override {
    canvas.resize(400, 300);
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas, kWaitLimitMs));
    canvas.WorldSet(0, 300, 400, 0);
    canvas.OnWorldMouseDown = [this](QObject* sender, short b, short s, short a, double x, double y) {
      EXPECT_EQ(sender, &canvas);
      log.push_back("down b" + std::to_string(b) + " s" + std::to_string(s) + " a" + std::to_string(a) +
                    " " + Num(x) + "," + Num(y));
    };
    canvas.OnDrawBegin = [this](QObject*, short t, double x, double y) {
      log.push_back("begin " + std::to_string(t) + " " + Num(x) + "," + Num(y));
    };
    canvas.OnDrawEnd = [this](QObject*, short t, double x, double y) {
      log.push_back("end " + std::to_string(t) + " " + Num(x) + "," + Num(y));
    };
    canvas.OnShapeNumberSelected = [this](QObject*, short t, int32_t id) {
      log.push_back("selected " + std::to_string(t) + " #" + std::to_string(id));
    };
    canvas.OnDblClick = [this](QObject*) { log.push_back("dblclick"); };
    canvas.OnWorldMouseMove = [this](QObject*, short, double x, double y, double m, double a) {
      moves.push_back({x, y, m, a});
    };
  }

  void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mousePress(&canvas, button, mods, QPoint(x, y));
    QTest::mouseRelease(&canvas, button, mods, QPoint(x, y));
  }
  void Move(int x, int y, Qt::MouseButtons buttons = Qt::NoButton) {
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y), canvas.mapToGlobal(QPointF(x, y)), Qt::NoButton,
                     buttons, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &move);
  }
  void Wheel(int delta, int x, int y) {
    QWheelEvent wheel(QPointF(x, y), canvas.mapToGlobal(QPointF(x, y)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&canvas, &wheel);
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
  struct MoveRecord {
    double x, y, magnitude, angle;
  };

  TTavmorCanvas canvas;
  std::vector<std::string> log;
  std::vector<MoveRecord> moves;
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(InputFixture, RectangleToolKeepsEngagedAndAcceptsZeroWidth) {
  canvas.DrawAction = 1;
  Click(10, 10);
  EXPECT_EQ(Take(), (Log{"down b1 s0 a1 10.00,290.00", "begin 1 10.00,290.00"}));
  EXPECT_TRUE(canvas.ToolEngaged && canvas.ShapeInProgress);
  Click(10, 50);  // same x, other y: a rectangle of zero width
  EXPECT_EQ(Take(), (Log{"down b1 s0 a1 10.00,250.00"}));
  ASSERT_EQ(canvas.Shapes.size(), 1u);
  EXPECT_EQ(canvas.GetShapeType(1), stRectangle);
  EXPECT_TRUE(canvas.ToolEngaged);
  EXPECT_FALSE(canvas.ShapeInProgress);
  EXPECT_EQ(canvas.RubberStartX, 0);
  EXPECT_EQ(canvas.DrawAction, 1);
  Click(20, 20);
  EXPECT_EQ(Take(), (Log{"down b1 s0 a1 20.00,280.00", "begin 1 20.00,280.00"})) << "next rectangle";
  Click(20, 20);  // equal to the anchor: ignored, the shape is still done
  EXPECT_EQ(canvas.Shapes.size(), 1u);
  EXPECT_FALSE(canvas.ShapeInProgress);
}

TEST_F(InputFixture, EllipseNeedsBothCoordinatesToDiffer) {
  canvas.DrawAction = 4;
  Click(10, 10);
  Click(10, 50);
  EXPECT_TRUE(canvas.Shapes.empty());
  EXPECT_FALSE(canvas.ShapeInProgress);
  EXPECT_TRUE(canvas.ToolEngaged);
  Click(10, 10);
  Click(50, 50);
  ASSERT_EQ(canvas.Shapes.size(), 1u);
  EXPECT_EQ(canvas.Shapes[0]->TypeCode, stEllipse);
}

TEST_F(InputFixture, LineChainAndRightButtonFinish) {
  canvas.DrawAction = 3;
  Click(10, 10);  // A
  Click(50, 10);  // B
  Click(50, 10);  // B again: nothing
  Click(10, 10);  // A
  Click(90, 90);  // C
  ASSERT_EQ(canvas.Shapes.size(), 3u);
  auto* ab = dynamic_cast<TKLine*>(canvas.Shapes[0]);
  auto* ba = dynamic_cast<TKLine*>(canvas.Shapes[1]);
  auto* ac = dynamic_cast<TKLine*>(canvas.Shapes[2]);
  EXPECT_EQ(ab->X2, 50);
  EXPECT_EQ(ba->X1, 50);
  EXPECT_EQ(ba->X2, 10);
  EXPECT_EQ(ac->X2, 90);
  Take();
  Click(200, 100, Qt::RightButton);
  EXPECT_EQ(Take(), (Log{"end 3 200.00,200.00"})) << "no mouse-down event for the finish";
  EXPECT_EQ(canvas.DrawAction, 0);
  EXPECT_TRUE(canvas.IgnoreNextLeftClick);
  EXPECT_FALSE(canvas.Measuring) << "the finish does not start measuring";
}

TEST_F(InputFixture, OneVertexPolylineIsDiscardedAndNextLeftPressIgnored) {
  canvas.DrawAction = 5;
  Click(10, 10);
  const int pendingId = canvas.PendingPolyline->Id;
  EXPECT_EQ(pendingId, 1);
  Click(30, 30, Qt::RightButton);
  EXPECT_EQ(Take(), (Log{"down b1 s0 a5 10.00,290.00", "begin 5 10.00,290.00", "end 5 30.00,270.00"}));
  EXPECT_TRUE(canvas.Shapes.empty());
  EXPECT_EQ(canvas.PendingPolyline, nullptr);
  EXPECT_EQ(canvas.NextShapeId, 2) << "its id stays used";
  EXPECT_EQ(canvas.DrawAction, 0);
  Click(10, 10);
  EXPECT_EQ(Take(), (Log{"down b1 s0 a0 10.00,290.00"}));
  EXPECT_FALSE(canvas.IgnoreNextLeftClick);
  EXPECT_EQ(canvas.LastDownY, 290);
}

TEST_F(InputFixture, PolygonAndSplineFinishOnTheCurrentLayer) {
  const int layer = canvas.LayerOpen("Tavmor_SelectPoly");
  canvas.SetLayerPenFg(layer, clBlue);
  canvas.SetLayerBrushStyle(layer, 0);
  canvas.SetLayerBrushFg(layer, clYellow);
  for (int action : {6, 8}) {
    SCOPED_TRACE(action);
    canvas.DrawAction = action;
    Click(10, 10);
    Click(10, 10);  // equal to the last vertex: nothing
    Click(100, 10);
    Click(100, 100);
    EXPECT_TRUE(canvas.Dirty);
    Click(200, 200, Qt::RightButton);
    auto* poly = dynamic_cast<TKPolyline*>(canvas.Shapes.back());
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->PointCount(), 3);
    EXPECT_EQ(poly->TypeCode, action);
    EXPECT_EQ(poly->Closed, action == 6);
    EXPECT_EQ(poly->LayerId, layer);
    EXPECT_EQ(poly->PenColor, clBlue);
    EXPECT_EQ(poly->BrushColor, action == 6 ? clYellow : clWhite);
    EXPECT_EQ(poly->MaxX, 100);
    EXPECT_EQ(canvas.ShapeCount, static_cast<int>(canvas.Shapes.size()));
    Click(1, 1);  // the ignored press
  }
  EXPECT_EQ(canvas.GetLastPolylinePoints().size(), 3u);
}

TEST_F(InputFixture, ThreePointCurveEndsItselfWithoutEvent) {
  canvas.DrawAction = 10;
  Click(10, 10);
  Click(10, 10);  // the control point is added without comparing
  Click(90, 90);
  EXPECT_EQ(Take(), (Log{"down b1 s0 a10 10.00,290.00", "begin 10 10.00,290.00",
                         "down b1 s0 a10 10.00,290.00", "down b1 s0 a10 90.00,210.00"}));
  ASSERT_EQ(canvas.Shapes.size(), 1u);
  auto* curve = dynamic_cast<TKPolyline*>(canvas.Shapes[0]);
  EXPECT_EQ(curve->TypeCode, stArc);
  EXPECT_EQ(curve->PointCount(), 3);
  EXPECT_TRUE(canvas.ToolEngaged);
  EXPECT_FALSE(canvas.ShapeInProgress);
  EXPECT_EQ(canvas.PendingPolyline, nullptr);
  EXPECT_EQ(canvas.DrawAction, 10);
}

TEST_F(InputFixture, PointToolEndsAfterEachPointAndClickSelects) {
  canvas.DrawAction = 17;
  Click(100, 100);
  EXPECT_EQ(Take(), (Log{"down b1 s0 a17 100.00,200.00", "end 17 100.00,200.00"}));
  EXPECT_EQ(canvas.DrawAction, 0);
  Click(100, 100);  // now a click selection of that point
  EXPECT_EQ(Take(), (Log{"down b1 s0 a0 100.00,200.00", "selected 17 #1"}));
  EXPECT_EQ(canvas.Selection, (std::vector<int32_t>{1}));
  Click(101, 100, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(Take(), (Log{"down b1 s2 a0 101.00,200.00", "selected 17 #1"}));
  EXPECT_EQ(canvas.Selection, (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(canvas.SelectedShapeCount(), 1);
  Click(300, 50, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(canvas.Selection.size(), 2u) << "a Shift click on empty space keeps the selection";
  Click(300, 50);
  EXPECT_TRUE(canvas.Selection.empty());
  EXPECT_FALSE(canvas.GetShapeIsSelected(1));
}

TEST_F(InputFixture, TextToolLeavesThePressToTheOwnerAndSelectionToolSelects) {
  const int point = canvas.DrawPoint(100, 200, 0);
  canvas.DrawAction = 11;
  Click(100, 100);
  Click(200, 100);
  EXPECT_EQ(Take(), (Log{"down b1 s0 a11 100.00,200.00", "down b1 s0 a11 200.00,200.00"}))
      << "no draw events and no selection";
  EXPECT_EQ(canvas.Shapes.size(), 1u);
  EXPECT_TRUE(canvas.Selection.empty());
  EXPECT_FALSE(canvas.ToolEngaged || canvas.ShapeInProgress);
  EXPECT_EQ(canvas.DrawAction, 11) << "the owner decides when the text tool ends";

  canvas.DrawAction = -1;
  Click(100, 100);
  EXPECT_EQ(Take(), (Log{"down b1 s0 a-1 100.00,200.00", "selected 17 #" + std::to_string(point)}));
  EXPECT_EQ(canvas.Selection, (std::vector<int32_t>{point}));
  EXPECT_EQ(canvas.DrawAction, -1);
}

TEST_F(InputFixture, CircleToolNeedsARadius) {
  canvas.DrawAction = 19;
  Click(100, 100);
  Move(130, 140);
  EXPECT_EQ(canvas.RubberEndX, 130);
  Click(100, 100);
  EXPECT_TRUE(canvas.Shapes.empty());
  Click(100, 100);
  Click(130, 140);
  ASSERT_EQ(canvas.Shapes.size(), 1u);
  EXPECT_EQ(dynamic_cast<TKCircle*>(canvas.Shapes[0])->Radius, 50);
}

TEST_F(InputFixture, ZoomWindowFitsTheBoxToTheControl) {
  canvas.DrawAction = -3;
  Click(100, 100);
  EXPECT_EQ(Take(), (Log{"down b1 s0 a-3 100.00,200.00"})) << "no draw-begin event";
  EXPECT_TRUE(canvas.ShapeInProgress);
  Click(140, 110);  // 40 x 10 box, wider than 4:3
  EXPECT_NEAR(canvas.GetWorldWidth(), 40, 1e-9);
  EXPECT_NEAR(canvas.GetWorldHeight(), 30, 1e-9);
  EXPECT_NEAR((canvas.WorldLeft + canvas.WorldRight) / 2, 120, 1e-9);
  EXPECT_NEAR((canvas.WorldTop + canvas.WorldBottom) / 2, 195, 1e-9);
  EXPECT_EQ(canvas.DrawAction, 0);
  EXPECT_FALSE(canvas.ToolEngaged);
}

TEST_F(InputFixture, MiddleDragPansBeyondTwoPixels) {
  QTest::mousePress(&canvas, Qt::MiddleButton, Qt::NoModifier, QPoint(100, 100));
  EXPECT_TRUE(canvas.PanDragActive);
  Move(102, 100, Qt::MiddleButton);
  EXPECT_EQ(canvas.WorldLeft, 0) << "2 pixels do not pan";
  Move(103, 100, Qt::MiddleButton);
  EXPECT_DOUBLE_EQ(canvas.WorldLeft, -3);
  EXPECT_DOUBLE_EQ(canvas.WorldRight, 397);
  Move(103, 97, Qt::MiddleButton);
  EXPECT_DOUBLE_EQ(canvas.WorldTop, 297);
  QTest::mouseRelease(&canvas, Qt::MiddleButton, Qt::NoModifier, QPoint(103, 97));
  EXPECT_FALSE(canvas.PanDragActive);
}

TEST_F(InputFixture, DynamicZoomDragAndWheelSteps) {
  canvas.DrawAction = -4;
  QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
  EXPECT_TRUE(canvas.ZoomDragActive);
  Move(100, 97, Qt::LeftButton);
  EXPECT_EQ(canvas.GetWorldWidth(), 400);
  Move(100, 96, Qt::LeftButton);  // 4 pixels up: 4 % less width
  EXPECT_NEAR(canvas.GetWorldWidth(), 384, 1e-9);
  QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(100, 96));
  EXPECT_FALSE(canvas.ZoomDragActive);

  canvas.WorldSet(0, 300, 400, 0);
  Wheel(120, 100, 150);
  EXPECT_NEAR(canvas.GetWorldWidth(), 360, 1e-9);
  EXPECT_NEAR(canvas.WorldLeft, 10, 1e-9) << "about the cursor";
  Wheel(-360, 100, 150);
  EXPECT_NEAR(canvas.GetWorldWidth(), 396, 1e-9) << "one step whatever the delta";
  Wheel(0, 100, 150);
  EXPECT_NEAR(canvas.GetWorldWidth(), 396 * 1.1, 1e-9) << "a delta of 0 zooms out";
}

TEST_F(InputFixture, RightButtonMeasuresAndMovesReportMagnitudeAndAngle) {
  Click(100, 100);
  moves.clear();
  QTest::mousePress(&canvas, Qt::RightButton, Qt::NoModifier, QPoint(200, 200));
  EXPECT_EQ(Take(), (Log{"down b1 s0 a0 100.00,200.00", "down b2 s0 a0 200.00,100.00"}));
  EXPECT_TRUE(canvas.Measuring);
  EXPECT_EQ(canvas.LastDownX, 100) << "the right press does not move the reference";
  Move(230, 160, Qt::RightButton);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_DOUBLE_EQ(moves[0].x, 230);
  EXPECT_DOUBLE_EQ(moves[0].magnitude, std::hypot(130, -60));
  EXPECT_NEAR(moves[0].angle, std::atan2(-60, 130) * 180 / 3.141592653589793, 1e-12);
  EXPECT_DOUBLE_EQ(canvas.MeasureDistance, 50);
  EXPECT_NEAR(canvas.MeasureBearing, std::atan2(30, 40) * 180 / 3.141592653589793, 1e-12);
  Move(170, 160, Qt::RightButton);
  EXPECT_NEAR(canvas.MeasureBearing, 360 - std::atan2(30, 40) * 180 / 3.141592653589793, 1e-12);
  QTest::mouseRelease(&canvas, Qt::RightButton, Qt::NoModifier, QPoint(170, 160));
  EXPECT_FALSE(canvas.Measuring);
  moves.clear();
  Move(100, 100);
  EXPECT_EQ(moves[0].angle, 0) << "no offset from the last press";
  EXPECT_EQ(moves[0].magnitude, 0);
}

TEST_F(InputFixture, EscapeCancelsButKeepsTheTool) {
  canvas.DrawAction = 5;
  Click(10, 10);
  Click(50, 50);
  QTest::keyClick(&canvas, Qt::Key_Escape);
  EXPECT_EQ(canvas.PendingPolyline, nullptr);
  EXPECT_FALSE(canvas.ToolEngaged || canvas.ShapeInProgress);
  EXPECT_EQ(canvas.DrawAction, 5);
  EXPECT_TRUE(canvas.Shapes.empty());
  Take();
  Click(20, 20);
  EXPECT_EQ(Take(), (Log{"down b1 s0 a5 20.00,280.00", "begin 5 20.00,280.00"}));
}

TEST_F(InputFixture, DeleteKeyOnlyWhenEnabled) {
  canvas.DrawPoint(100, 200, 0);
  canvas.ShapeSelect(1, false);
  int keys = 0;
  canvas.OnKeyDown = [&keys](QObject*, int key, int) { keys += key == 46; };
  QTest::keyClick(&canvas, Qt::Key_Delete);
  EXPECT_EQ(canvas.Shapes.size(), 1u);
  canvas.DeleteKeyEnabled = true;
  QTest::keyClick(&canvas, Qt::Key_Delete);
  EXPECT_TRUE(canvas.Shapes.empty());
  EXPECT_EQ(keys, 2);
}

TEST_F(InputFixture, DoubleClickNotifiesBeforeItsPress) {
  QTest::mouseDClick(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
  EXPECT_EQ(Take(), (Log{"dblclick", "down b1 s0 a0 50.00,250.00"}));
  // The order Qt itself delivers: press, release, press, double click, release.
  const ulong t = 1000000;
  auto send = [this](QEvent::Type type, ulong ts) {
    QMouseEvent e(type, QPointF(60, 60), canvas.mapToGlobal(QPointF(60, 60)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    e.setTimestamp(ts);
    QApplication::sendEvent(&canvas, &e);
  };
  send(QEvent::MouseButtonPress, t);
  send(QEvent::MouseButtonRelease, t + 50);
  send(QEvent::MouseButtonPress, t + 100);
  send(QEvent::MouseButtonDblClick, t + 100);
  send(QEvent::MouseButtonRelease, t + 150);
  EXPECT_EQ(Take(), (Log{"down b1 s0 a0 60.00,240.00", "dblclick", "down b1 s0 a0 60.00,240.00"}));
  // A third press soon after is a single click again.
  send(QEvent::MouseButtonPress, t + 200);
  EXPECT_EQ(Take(), (Log{"down b1 s0 a0 60.00,240.00"}));
}

TEST_F(InputFixture, RubberBandIsDrawnWhileAShapeIsInProgress) {
  canvas.SetBackColor(clBlack);
  canvas.DrawAction = 1;
  Click(100, 100);
  Move(200, 150);
  const QImage image = Render(canvas);
  EXPECT_EQ(ColorAt(image, 150, 100), clWhite) << "xor of white on black";
  EXPECT_EQ(ColorAt(image, 150, 125), clBlack) << "outline only";
  QTest::keyClick(&canvas, Qt::Key_Escape);
  EXPECT_EQ(ColorAt(Render(canvas), 150, 100), clBlack);
}
