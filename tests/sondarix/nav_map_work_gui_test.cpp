// The surveyor's map work through a day with the map timer running: shapes
// drawn with the mouse, full screen and back, polygon selections, and the map
// as the next start reloads it.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "ProgramWindowsTest.h"
#include "platform/IniFile.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/survey/MapStatusTexts.h"
#include "sondarix/windows/TOffsets.h"
#include "sondarix/windows/TfJoystick.h"
#include "sondarix/windows/TfRealtime.h"
#include "sondarix/windows/TfRunline1.h"
#include "tests/support/EventLoop.h"

using sondarix_test::ShapesOnLayer;

namespace {

std::string Panel(int index) { return FNav->StatusPanels[static_cast<size_t>(index)]->text().toStdString(); }

std::string PositionText() { return GeographicPanelText(FNav->Nav.CurrentLatitude, FNav->Nav.CurrentLongitude); }

struct Counts {
  int fix, nofix, user;
  bool operator==(const Counts&) const = default;
};

Counts MapCounts() {
  return {ShapesOnLayer("track_fix"), ShapesOnLayer("track_nofix"), ShapesOnLayer("tavmor_usershape")};
}

std::ostream& operator<<(std::ostream& out, const Counts& c) {
  return out << "fix " << c.fix << ", nofix " << c.nofix << ", user " << c.user;
}

struct MapWorkTest : sondarix_test::ProgramWindowsTest {
  void SetUp() override {
    StartWindows();
    sondarix_test::WgsTmSettings();
    // The surveyor has confirmed the offsets; the window is closed.
    Offsets->hide();
    fJoystick->hide();
  }
  // The receiver's next position and the map tick after it, 15 m north of the last.
  void Sail(int ticks) {
    for (int i = 0; i < ticks; ++i) {
      latitude_ += 15 / 111000.0;
      FNav->ZGPS1Position3DChange(latitude_, 27.5, 0);
      FNav->tMapTimer();
    }
  }
  static void Click(Qt::MouseButton button, QPoint at) {
    QTest::mousePress(FNav->fcad, button, Qt::NoModifier, at);
    QTest::mouseRelease(FNav->fcad, button, Qt::NoModifier, at);
  }
  // A tool button, then left clicks at the points and the right-click finish.
  static void Draw(QToolButton* tool, const std::vector<QPoint>& points) {
    tool->click();
    for (const QPoint& point : points) Click(Qt::LeftButton, point);
    Click(Qt::RightButton, points.back());
  }
  // A polygon around the whole visible map.
  static void EncloseTheMap() {
    const int w = FNav->fcad->width(), h = FNav->fcad->height();
    for (const QPoint& point : {QPoint(2, 2), QPoint(w - 3, 2), QPoint(w - 3, h - 3), QPoint(2, h - 3)})
      Click(Qt::LeftButton, point);
    Click(Qt::RightButton, QPoint(2, h - 3));
  }
  static void FullScreenAndBack(bool backWithEscape) {
    fRealtime->btHide->click();
    ASSERT_EQ(fRealtime->HideImageIndex(), 1);
    ASSERT_FALSE(FNav->MainMenu1->isVisible());
    if (backWithEscape) {
      int key = Qt::Key_Escape;
      FNav->FormKeyDown(key);
    } else {
      fRealtime->btHide->click();
    }
    ASSERT_EQ(fRealtime->HideImageIndex(), 0);
    ASSERT_TRUE(FNav->MainMenu1->isVisible());
  }
  double latitude_ = 41.0;
};

const std::vector<QPoint> kPolyline = {{60, 60}, {120, 80}, {160, 40}};

}  // namespace

// Full screen changes the frame, toolbars and menu only: the map keeps every
// track and shape drawn since the last save, and its view, and no window pops up.
TEST_F(MapWorkTest, FullScreenKeepsTheMapItsViewAndTheWindows) {
  FNav->Save1->trigger();  // the morning's save: an empty map
  BackInTheEventLoop();    // where the save's block of the user's input ends
  Sail(6);
  Draw(FNav->ToolButton23, kPolyline);
  Sail(2);
  FNav->ToolButton13->click();  // no follow: the surveyor looks around
  FNav->fcad->WorldSet(499000, 4547000, 501000, 4546000);
  const Counts before = MapCounts();
  ASSERT_GT(before.nofix, 0);
  ASSERT_EQ(before.user, 1);
  const QString title = FNav->windowTitle();

  for (const bool escape : {false, true}) {
    FullScreenAndBack(escape);
    EXPECT_EQ(MapCounts(), before);
    // The map keeps its centre; only its shape follows the larger or smaller window.
    EXPECT_DOUBLE_EQ((FNav->fcad->WorldLeft + FNav->fcad->WorldRight) / 2, 500000);
    EXPECT_DOUBLE_EQ((FNav->fcad->WorldTop + FNav->fcad->WorldBottom) / 2, 4546500);
    EXPECT_EQ(FNav->windowTitle(), title);
    EXPECT_FALSE(Offsets->isVisible());
    EXPECT_FALSE(fJoystick->isVisible());
  }
  // The map goes on: more track, one more shape, and both stay through the next full screen.
  FNav->bFollowVessel->click();
  Sail(4);
  Draw(FNav->ToolButton28, kPolyline);
  const Counts later = MapCounts();
  EXPECT_GT(later.nofix, before.nofix);
  EXPECT_EQ(later.user, 2);
  FullScreenAndBack(false);
  EXPECT_EQ(MapCounts(), later);
}

// The first polyline, polygon and spline after start land on the user's
// layer and survive the map ticks, also after New, an abandoned selection and
// a run-line route; the next start reloads all of them.
TEST_F(MapWorkTest, ShapesDrawnWithTheMouseLandOnTheUserLayerAndStay) {
  Sail(3);
  Draw(FNav->ToolButton23, kPolyline);  // the first shape of the run
  Sail(2);
  EXPECT_EQ(ShapesOnLayer("tavmor_usershape"), 1);
  EXPECT_EQ(FNav->fcad->CurrentLayer, FNav->UserShapeLayerId);

  // File > New empties the map and opens the layers again.
  Dialogs().QueueAnswer(mrYes);
  FNav->New1->trigger();
  Draw(FNav->ToolButton28, kPolyline);
  Sail(2);
  EXPECT_EQ(ShapesOnLayer("tavmor_usershape"), 1);

  // A selection armed and abandoned with Escape leaves no trap for the next shape.
  FNav->bMouseSelect->click();
  int key = Qt::Key_Escape;
  FNav->FormKeyDown(key);
  Draw(FNav->ToolButton29, kPolyline);
  Sail(2);
  EXPECT_EQ(ShapesOnLayer("tavmor_usershape"), 2);
  EXPECT_EQ(ShapesOnLayer("Tavmor_SelectPoly"), 0);

  // A route drawn for the run-line window: its lines go to their own layer,
  // the next shape of the surveyor to the user's layer.
  FNav->tbRunline->click();
  fRunline1->bDrawRoute->click();
  for (const QPoint& point : kPolyline) Click(Qt::LeftButton, point);
  Click(Qt::RightButton, kPolyline.back());
  const int runlines = ShapesOnLayer("Tavmor_Runlines");
  EXPECT_GT(runlines, 1);
  fRunline1->close();
  Draw(FNav->ToolButton23, kPolyline);
  Sail(2);
  EXPECT_EQ(ShapesOnLayer("tavmor_usershape"), 3);
  EXPECT_EQ(ShapesOnLayer("Tavmor_Runlines"), runlines);

  // File > Exit saves; the next start shows the same shapes.
  const Counts shown = MapCounts();
  FNav->Exit1->trigger();
  BackInTheEventLoop();
  windows.reset();
  windows = std::make_unique<ProgramWindows>();
  FNav->show();
  EXPECT_EQ(MapCounts(), shown);
  // The first shape of this run lands on the user's layer as well.
  sondarix_test::WgsTmSettings();
  Sail(1);
  Draw(FNav->ToolButton23, kPolyline);
  Sail(2);
  EXPECT_EQ(ShapesOnLayer("tavmor_usershape"), shown.user + 1);
}

// A selection's prompt and its result stay in panel 0 while the map timer
// runs, until the selection ends; then the panel shows the position again.
TEST_F(MapWorkTest, SelectionPromptsStayInViewUntilTheSelectionEnds) {
  Sail(6);
  Draw(FNav->ToolButton23, kPolyline);
  Sail(1);
  ASSERT_EQ(Panel(0), PositionText());

  // Two track selections, then a shape selection first abandoned with Escape.
  struct Round {
    QToolButton* button;
    const char* prompt;
    const char* result;
    bool abandonFirst;
  };
  const char* const tracksPrompt = "Draw polygon to select tracks (right-click to finish)";
  const char* const tracksResult = " track(s) selected. Press Delete to remove.";
  const Round rounds[] = {
      {FNav->bSelectTracks, tracksPrompt, tracksResult, false},
      {FNav->bSelectTracks, tracksPrompt, tracksResult, false},
      {FNav->bMouseSelect, "Draw polygon to select shapes (right-click to finish)",
       " shape(s) selected. Press Delete to remove.", true}};
  for (const Round& round : rounds) {
    Sail(3);
    if (round.abandonFirst) {
      round.button->click();
      Sail(2);
      EXPECT_EQ(Panel(0), round.prompt);
      int key = Qt::Key_Escape;
      FNav->FormKeyDown(key);
      Sail(1);
      EXPECT_EQ(Panel(0), PositionText());
    }
    round.button->click();
    Sail(2);
    EXPECT_EQ(Panel(0), round.prompt);
    EXPECT_GE(FNav->StatusPanels[0]->width(),
              FNav->StatusPanels[0]->fontMetrics().horizontalAdvance(FNav->StatusPanels[0]->text()));
    EncloseTheMap();
    // As the selection finished: a shape selection takes the vessel symbol too, redrawn at each tick.
    const int selected = FNav->fcad->SelectedShapeCount();
    ASSERT_GT(selected, 0);
    Sail(2);
    EXPECT_EQ(Panel(0), std::to_string(selected) + round.result);
    FNav->bDelSelected->click();
    Sail(1);
    EXPECT_EQ(Panel(0), PositionText());
  }
}
