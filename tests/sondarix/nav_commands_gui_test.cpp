// The main window's map commands, menus and window commands: clearing,
// polygon selection, keys, measuring, zoom, the full-screen toggle, shortcut
// ownership, restart, the layout-folder panel and the on-screen panels.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcutEvent>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <functional>

#include "ProgramWindowsTest.h"
#include "platform/IniFile.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "sondarix/MenuShowingKeys.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/windows/TFShape.h"
#include "sondarix/windows/TNavset.h"
#include "sondarix/windows/TOffsets.h"
#include "sondarix/windows/TTavmorKeyboard.h"
#include "sondarix/windows/TfLatency.h"
#include "sondarix/windows/TfRealtime.h"
#include "sondarix/windows/TfRunline1.h"
#include "sondarix/windows/TfSVP.h"
#include "sondarix/windows/TfTheme.h"
#include "sondarix/windows/TFGPS.h"
#include "tests/support/EventLoop.h"
#include "tests/support/WaitLimit.h"

using sondarix_test::EventTexts;
using sondarix_test::Sandbox;

namespace {

std::string Events() { return Sandbox::Read(EventsLogPath()); }

int ShapesOn(const char* layer) {
  const int32_t id = FNav->fcad->LayerFindByName(layer);
  int count = 0;
  for (const auto& shape : FNav->fcad->Shapes)
    if (shape->LayerId == id) ++count;
  return count;
}

std::string Panel(int index) { return FNav->StatusPanels[static_cast<size_t>(index)]->text().toStdString(); }

struct CommandsTest : sondarix_test::ProgramWindowsTest {
  void SetUp() override { StartWindows(); }
  // A selection polygon as the canvas leaves it when the user finishes one.
  void FinishPolygon(const std::vector<QPointF>& polygon) {
    FNav->fcad->DrawPolyline(polygon, FNav->fcad->LayerFindByName("Tavmor_SelectPoly"), true);
    FNav->fcadDrawEnd(6, 0, 0);
  }
  void PointOn(const char* layer, double x, double y) {
    FNav->fcad->DrawPoint(x, y, FNav->fcad->LayerFindByName(layer));
  }
};

const std::vector<QPointF> kSquare = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};

}  // namespace

TEST_F(CommandsTest, EachClearingCommandAsksNamesItsLayerAndEmptiesOnlyIt) {
  struct Case {
    void (TFNav::*handler)();
    const char* question;
    const char* layer;
    const char* logText;  // empty: no entry
  };
  const Case cases[] = {
      {&TFNav::tbFixedClick, "Fixed (RTK) tracking points to be cleared. Continue?", "track_fix",
       "Cleared Fixed/Float/DGPS tracklines"},
      {&TFNav::tbFloatClick, "Float/DGPS tracking points to be cleared. Continue?", "track_float",
       "Cleared Autonomous tracklines"},
      {&TFNav::tbAutoClick, "Autonomous tracking points to be cleared. Continue?", "track_nofix",
       "Cleared NoFix tracklines"},
      {&TFNav::ToolButton11Click, "User added shapes to be deleted! Continue?", "tavmor_usershape", ""},
  };
  const char* const layers[] = {"track_fix", "track_float", "track_nofix", "tavmor_usershape"};
  for (const Case& c : cases) {
    FNav->fcad->CadClearShapes(-1);
    FNav->OpenWorkingLayers(FNav->fcad);
    for (const char* layer : layers) PointOn(layer, 1, 1);
    const size_t entries = EventTexts(Events()).size();

    Dialogs().QueueAnswer(mrNo);
    (FNav->*c.handler)();
    EXPECT_EQ(Dialogs().Calls().back().text, c.question);
    EXPECT_EQ(Dialogs().Calls().back().type, TMsgDlgType::mtWarning);
    for (const char* layer : layers) EXPECT_EQ(ShapesOn(layer), 1) << c.layer;

    Dialogs().QueueAnswer(mrYes);
    (FNav->*c.handler)();
    for (const char* layer : layers) EXPECT_EQ(ShapesOn(layer), std::string(layer) == c.layer ? 0 : 1) << c.layer;
    const std::vector<std::string> texts = EventTexts(Events());
    if (*c.logText) {
      ASSERT_EQ(texts.size(), entries + 1);
      EXPECT_EQ(texts.back(), c.logText);
    } else {
      EXPECT_EQ(texts.size(), entries);
    }
  }
  // The Edit menu items run the same commands.
  PointOn("track_fix", 2, 2);
  Dialogs().QueueAnswer(mrYes);
  FNav->Cleartracksfixed1->trigger();
  EXPECT_EQ(ShapesOn("track_fix"), 0);
}

TEST_F(CommandsTest, TrackSelectionTakesVisibleTrackPointsAndDeleteRemovesThem) {
  PointOn("track_fix", 10, 10);
  PointOn("track_nofix", 20, 20);
  PointOn("track_float", 30, 30);
  PointOn("track_fix", 500, 500);          // outside
  PointOn("tavmor_usershape", 40, 40);     // not a track
  FNav->fcad->SetLayerVisible(FNav->fcad->LayerFindByName("track_float"), false);

  EXPECT_TRUE(FNav->Deletetracksselected1->shortcut().isEmpty());
  FNav->bSelectTracksClick();
  EXPECT_EQ(FNav->Deletetracksselected1->shortcut(), QKeySequence(Qt::Key_Delete));
  EXPECT_EQ(Panel(0), "Draw polygon to select tracks (right-click to finish)");
  EXPECT_EQ(FNav->fcad->DrawAction, 6);
  EXPECT_EQ(FNav->fcad->CurrentLayer, FNav->fcad->LayerFindByName("Tavmor_SelectPoly"));
  FinishPolygon(kSquare);
  EXPECT_FALSE(FNav->SelectTracksMode);
  EXPECT_EQ(Panel(0), "2 track(s) selected. Press Delete to remove.");
  EXPECT_EQ(ShapesOn("Tavmor_SelectPoly"), 0);  // the drawn polygon is removed
  EXPECT_EQ(FNav->fcad->DrawAction, 0);

  FNav->Deletetracksselected1->trigger();
  EXPECT_EQ(ShapesOn("track_fix"), 1);
  EXPECT_EQ(ShapesOn("track_nofix"), 0);
  EXPECT_EQ(ShapesOn("track_float"), 1);  // hidden, never selected
  EXPECT_EQ(ShapesOn("tavmor_usershape"), 1);

  // A polygon that encloses nothing empties the panel; one of two vertices selects nothing.
  FNav->bSelectTracksClick();
  FinishPolygon({{1000, 1000}, {1100, 1000}, {1100, 1100}});
  EXPECT_EQ(Panel(0), "");
  FNav->bSelectTracksClick();
  FinishPolygon({{0, 0}, {100, 100}});
  EXPECT_EQ(Panel(0), "Draw polygon to select tracks (right-click to finish)");
  EXPECT_EQ(ShapesOn("Tavmor_SelectPoly"), 0);
}

TEST_F(CommandsTest, ShapeSelectionLeavesHiddenLayersAloneAndEscapeDisarms) {
  TTavmorCanvas& canvas = *FNav->fcad;
  const int32_t hidden = canvas.LayerOpen("survey plan");
  canvas.DrawLine(10, 10, 20, 20, hidden);
  canvas.SetLayerVisible(hidden, false);
  PointOn("tavmor_usershape", 40, 40);
  PointOn("track_fix", 50, 50);

  FNav->bMouseSelectClick();
  EXPECT_EQ(Panel(0), "Draw polygon to select shapes (right-click to finish)");
  FinishPolygon(kSquare);
  EXPECT_EQ(Panel(0), "2 shape(s) selected. Press Delete to remove.");
  FNav->bDelSelectedClick();
  EXPECT_EQ(ShapesOn("survey plan"), 1);
  EXPECT_EQ(ShapesOn("tavmor_usershape"), 0);
  EXPECT_EQ(ShapesOn("track_fix"), 0);

  // Select Track leaves an armed shape selection armed; Escape disarms both.
  FNav->bMouseSelectClick();
  FNav->bSelectTracksClick();
  EXPECT_TRUE(FNav->SelectShapesMode);
  EXPECT_TRUE(FNav->SelectTracksMode);
  int key = Qt::Key_Escape;
  FNav->FormKeyDown(key);
  EXPECT_EQ(key, Qt::Key_Escape);  // passed on to the canvas
  EXPECT_FALSE(FNav->SelectShapesMode);
  EXPECT_FALSE(FNav->SelectTracksMode);
  EXPECT_EQ(Panel(0), "");
}

TEST_F(CommandsTest, KeysF2F3AndDelete) {
  TTavmorCanvas& canvas = *FNav->fcad;
  const int corner = canvas.GGAOverlayPosition;
  const int depthCorner = canvas.DepthSpeedDisplayMode;
  for (int i = 0; i < 4; ++i) {
    int key = Qt::Key_F3;
    FNav->FormKeyDown(key);
    if (i < 3) {
      EXPECT_NE(canvas.GGAOverlayPosition, corner);
    }
  }
  EXPECT_EQ(canvas.GGAOverlayPosition, corner);
  int key = Qt::Key_F2;
  FNav->FormKeyDown(key);
  EXPECT_NE(canvas.DepthSpeedDisplayMode, depthCorner);

  PointOn("tavmor_usershape", 1, 1);
  canvas.CadSelectShapes();
  key = Qt::Key_Delete;
  FNav->FormKeyDown(key);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(ShapesOn("tavmor_usershape"), 0);
  key = Qt::Key_A;
  FNav->FormKeyDown(key);
  EXPECT_EQ(key, Qt::Key_A);
}

TEST_F(CommandsTest, TheWindowSeesEachKeyOnceBeforeTheMap) {
  FNav->activateWindow();
  if (!QTest::qWaitForWindowActive(FNav)) GTEST_SKIP() << "the window cannot be activated here";
  TTavmorCanvas& canvas = *FNav->fcad;
  canvas.setFocus();
  const int corner = canvas.GGAOverlayPosition;
  QTest::keyClick(&canvas, Qt::Key_F3);
  QTest::keyClick(&canvas, Qt::Key_F3);
  QTest::keyClick(&canvas, Qt::Key_F3);
  EXPECT_NE(canvas.GGAOverlayPosition, corner);  // three corners on, not six
  QTest::keyClick(&canvas, Qt::Key_F3);
  EXPECT_EQ(canvas.GGAOverlayPosition, corner);

  PointOn("tavmor_usershape", 1, 1);
  canvas.CadSelectShapes();
  QTest::keyClick(&canvas, Qt::Key_Delete);
  EXPECT_EQ(ShapesOn("tavmor_usershape"), 0);
}

TEST_F(CommandsTest, MeasureAndClickedPanel) {
  TTavmorCanvas& canvas = *FNav->fcad;
  FNav->fcadWorldMouseDown(1, 0, 0, 500000.125, 4500000.994);
  EXPECT_EQ(Panel(2), "Clicked: E500000.13, N4500000.99");
  EXPECT_EQ(FNav->StatusPanels[2]->width(),
            FNav->StatusPanels[2]->fontMetrics().horizontalAdvance(FNav->StatusPanels[2]->text()) + 20);
  FNav->fcadWorldMouseDown(4, 0, 0, 1, 2);
  EXPECT_EQ(Panel(2), "Clicked: E1.00, N2.00");

  FNav->fcadWorldMouseDown(2, 0, 0, 100, 200);
  EXPECT_EQ(Panel(2), "Clicked: E1.00, N2.00");  // a right click never changes it
  EXPECT_TRUE(FNav->DistanceMeasureOn);
  EXPECT_TRUE(canvas.Measuring);
  FNav->fcadWorldMouseMove(0, 103, 196, 0, 0);
  EXPECT_DOUBLE_EQ(canvas.MeasureDistance, 5);
  EXPECT_NEAR(canvas.MeasureBearing, 180 - 36.86989764584402, 1e-9);
  FNav->fcadWorldMouseDown(2, 0, 0, 0, 0);
  EXPECT_FALSE(FNav->DistanceMeasureOn);
  EXPECT_FALSE(canvas.Measuring);
  EXPECT_EQ(FNav->DistanceMeasureStartX, 0);

  // A start on a zero coordinate is not updated by moves.
  FNav->fcadWorldMouseDown(2, 0, 0, 0, 50);
  FNav->fcadWorldMouseMove(0, 30, 90, 0, 0);
  EXPECT_EQ(canvas.MeasureDistance, 0);
}

TEST_F(CommandsTest, ZoomToolsFollowAndDrawingPausesTheMapTimer) {
  TTavmorCanvas& canvas = *FNav->fcad;
  canvas.WorldSet(0, 1000, 1000, 0);
  const double width = canvas.GetWorldWidth();
  FNav->Zoomin->click();
  EXPECT_NEAR(canvas.GetWorldWidth(), width * 0.8, 1e-6);
  FNav->Out1->trigger();
  EXPECT_NEAR(canvas.GetWorldWidth(), width * 0.96, 1e-6);
  FNav->Window1->trigger();
  EXPECT_EQ(canvas.DrawAction, -3);
  FNav->Zoomdynamic->click();
  EXPECT_EQ(canvas.DrawAction, -4);

  const std::pair<QToolButton*, int> tools[] = {
      {FNav->ToolButton7, 17}, {FNav->ToolButton12, 3}, {FNav->ToolButton21, 1},
      {FNav->ToolButton23, 5}, {FNav->ToolButton27, 4}, {FNav->ToolButton28, 6},
      {FNav->ToolButton29, 8}, {FNav->ToolButton30, 10}, {FNav->ToolButton31, 19}};
  for (const auto& [button, action] : tools) {
    button->click();
    EXPECT_EQ(canvas.DrawAction, action) << button->objectName().toStdString();
  }

  FNav->ToolButton13->click();
  EXPECT_FALSE(FNav->Nav.MapFollowsVessel);
  FNav->Followvessel1->trigger();
  EXPECT_TRUE(FNav->Nav.MapFollowsVessel);

  canvas.CurrentLayer = 0;
  FNav->tMap->start();
  FNav->fcadDrawBegin(5, 0, 0);
  EXPECT_FALSE(FNav->tMap->isActive());
  EXPECT_EQ(canvas.CurrentLayer, FNav->UserShapeLayerId);
  canvas.KeepDrawAction = true;
  FNav->fcadDrawEnd(5, 0, 0);
  EXPECT_TRUE(FNav->tMap->isActive());  // also when it was not running before
  EXPECT_FALSE(canvas.KeepDrawAction);
  FNav->tMap->stop();
}

TEST_F(CommandsTest, DrawnRouteIsHandedToTheOpenRunlineWindow) {
  const int32_t route = FNav->fcad->LayerOpen("Tavmor_Route");
  FNav->fcad->DrawPolyline({{0, 0}, {10, 0}, {10, 10}}, route, false);
  FNav->fcadDrawEnd(5, 0, 0);
  EXPECT_TRUE(fRunline1->Route.empty());  // the run-line window is not open
  fRunline1->show();
  FNav->fcadDrawEnd(17, 0, 0);
  EXPECT_TRUE(fRunline1->Route.empty());  // a point is no route
  FNav->fcadDrawEnd(5, 0, 0);
  EXPECT_EQ(fRunline1->Route, (std::vector<QPointF>{{0, 0}, {10, 0}, {10, 10}}));
  fRunline1->hide();
  FNav->tMap->stop();
}

TEST_F(CommandsTest, DoubleClickOnTheStatusBoxTogglesFullScreen) {
  FNav->Nav.NavGGAStatusText = "RTK Fix";
  FNav->resize(900, 600);
  QTest::qWait(20);
  TTavmorCanvas& canvas = *FNav->fcad;
  const auto pointInBox = [&canvas] {
    for (int y = 0; y < canvas.height(); y += 4)
      for (int x = 0; x < canvas.width(); x += 4)
        if (canvas.IsPointInGGAOverlay(x, y)) return QPoint(x, y);
    return QPoint(-1, -1);
  };
  QPoint inside = pointInBox();
  ASSERT_GE(inside.x(), 0);
  QPoint outside = inside.x() < canvas.width() / 2 ? QPoint(canvas.width() - 2, canvas.height() / 2)
                                                   : QPoint(2, canvas.height() / 2);
  ASSERT_FALSE(canvas.IsPointInGGAOverlay(outside.x(), outside.y()));
  QCursor::setPos(canvas.mapToGlobal(outside));
  FNav->fcadDblClick();
  EXPECT_EQ(fRealtime->HideImageIndex(), 0);

  QCursor::setPos(canvas.mapToGlobal(inside));
  if (canvas.mapFromGlobal(QCursor::pos()) != inside) GTEST_SKIP() << "the platform cannot place the cursor";
  FNav->fcadDblClick();
  EXPECT_EQ(fRealtime->HideImageIndex(), 1);
  EXPECT_FALSE(FNav->tRealtime->isVisible());
  EXPECT_FALSE(FNav->MainMenu1->isVisible());

  QTest::qWait(20);  // the map fills the window now: the box has moved
  inside = pointInBox();
  QCursor::setPos(canvas.mapToGlobal(inside));
  FNav->fcadDblClick();
  EXPECT_EQ(fRealtime->HideImageIndex(), 0);
  EXPECT_TRUE(FNav->tRealtime->isVisible());
  EXPECT_TRUE(FNav->tDraw->isVisible());
  EXPECT_TRUE(FNav->tShape->isVisible());
  EXPECT_TRUE(FNav->MainMenu1->isVisible());
  EXPECT_TRUE(Navset->isVisible());
  EXPECT_FALSE(fRealtime->isVisible());  // stays hidden
}

namespace {

// Where the keyboard is when a key is pressed: each state runs on a window
// that has just been activated, with the map focused.
enum class FocusState { Map, MenuBarAfterClickedFile, MenuBarAfterAltDown, OtherControl };

const char* Name(FocusState state) {
  switch (state) {
    case FocusState::Map: return "map";
    case FocusState::MenuBarAfterClickedFile: return "File clicked, then Escape";
    case FocusState::MenuBarAfterAltDown: return "Alt, Down, then Escape";
    case FocusState::OtherControl: return "a toolbar button";
  }
  return "";
}

// Brings the keyboard into the state; false (with a failure) when the state
// cannot be reached, so a test never passes without the state it names.
bool EnterFocusState(FocusState state) {
  FNav->fcad->setFocus();
  QMenuBar* bar = FNav->MainMenu1;
  switch (state) {
    case FocusState::Map: return FNav->fcad->hasFocus();
    case FocusState::OtherControl:
      FNav->Realtime->setFocus();
      return FNav->Realtime->hasFocus();
    case FocusState::MenuBarAfterClickedFile:
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(FNav->File1->menuAction()).center());
      break;
    case FocusState::MenuBarAfterAltDown:
      // The menu titles have no mnemonics: Alt alone gives the menu bar the
      // keyboard, and Down opens the first menu.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Alt);
      QTest::keyClick(bar, Qt::Key_Down);
      break;
  }
  if (!QTest::qWaitFor([] { return FNav->File1->isVisible(); }, kWaitLimitMs)) {
    ADD_FAILURE() << "the File menu did not open: " << Name(state);
    return false;
  }
  QTest::keyClick(FNav->File1, Qt::Key_Escape);
  if (!QTest::qWaitFor([] { return !FNav->File1->isVisible(); }, kWaitLimitMs)) {
    ADD_FAILURE() << "the File menu did not close: " << Name(state);
    return false;
  }
  // The menu bar keeps the keyboard, its File title highlighted.
  return bar->hasFocus();
}

// Records which actions Qt hands a shortcut to, and whether it found the key
// ambiguous, without running any command.
struct ShortcutRecorder : QObject {
  struct Delivery {
    QString action;
    bool ambiguous;
  };
  std::vector<Delivery> deliveries;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Shortcut) return false;
    deliveries.push_back({watched->objectName(), static_cast<QShortcutEvent*>(event)->isAmbiguous()});
    return true;
  }
};

}  // namespace

// Every key the menus show has one owner, the first item in menu order, and
// it answers in every focus state: with the map focused, with the menu bar
// holding the keyboard after a menu was opened and closed, and with another
// control focused.
TEST_F(CommandsTest, EveryMenuKeyReachesItsOneOwnerInEveryFocusState) {
  FNav->bSelectTracksClick();  // gives Delete to its menu item
  QMap<QString, QStringList> holders;  // key -> the actions holding it as a shortcut
  QStringList shownKeys;
  for (QAction* action : FNav->findChildren<QAction*>()) {
    for (const QKeySequence& keys : action->shortcuts()) holders[keys.toString()] << action->objectName();
    const QKeySequence shown = MenuShowingKeys::ShownKeys(action);
    if (!shown.isEmpty()) shownKeys << shown.toString();
  }
  for (auto it = holders.cbegin(); it != holders.cend(); ++it)
    EXPECT_EQ(it.value().size(), 1) << it.key().toStdString() << ": " << it.value().join(", ").toStdString();
  for (const QString& keys : shownKeys) EXPECT_TRUE(holders.contains(keys)) << keys.toStdString();
  const std::pair<const char*, QAction*> owners[] = {
      {"Ctrl+N", FNav->New1},         {"Ctrl+O", FNav->Open1},      {"Ctrl+S", FNav->Save1},
      {"Ctrl+W", FNav->SaveAs1},      {"Ctrl+I", FNav->Import1},    {"Ctrl+X", FNav->Export1},
      {"Ctrl+Q", FNav->Exit1},        {"Ctrl+Alt+E", FNav->Extents1}, {"Ctrl+Alt+D", FNav->Dynamic1},
      {"Ctrl+L", FNav->OpenLogFolder1}, {"Del", FNav->Deletetracksselected1}, {"F12", FNav->MarkEvent1},
      {"F10", FNav->Parameters1}};
  ASSERT_EQ(holders.size(), static_cast<qsizetype>(std::size(owners)));
  for (const auto& [keys, owner] : owners)
    EXPECT_EQ(holders.value(keys).join(", ").toStdString(), owner->objectName().toStdString()) << keys;

  FNav->activateWindow();
  if (!QTest::qWaitForWindowActive(FNav)) GTEST_SKIP() << "the window cannot be activated here";
  ShortcutRecorder recorder;
  for (QAction* action : FNav->findChildren<QAction*>()) action->installEventFilter(&recorder);
  for (FocusState state : {FocusState::Map, FocusState::MenuBarAfterClickedFile, FocusState::MenuBarAfterAltDown,
                           FocusState::OtherControl}) {
    for (const auto& [keys, owner] : owners) {
      SCOPED_TRACE(std::string(Name(state)) + ", " + keys);
      ASSERT_TRUE(EnterFocusState(state));
      recorder.deliveries.clear();
      const QKeyCombination key = QKeySequence(keys)[0];
      QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
      ASSERT_EQ(recorder.deliveries.size(), 1u);
      EXPECT_EQ(recorder.deliveries[0].action.toStdString(), owner->objectName().toStdString());
      EXPECT_FALSE(recorder.deliveries[0].ambiguous);
    }
  }
}

// The three keys that later items show as well open their File commands after
// the File menu was opened and closed, by mouse and by keyboard.
TEST_F(CommandsTest, CtrlOWAndIOpenTheirFileCommandsAfterTheFileMenuWasClosed) {
  FNav->activateWindow();
  if (!QTest::qWaitForWindowActive(FNav)) GTEST_SKIP() << "the window cannot be activated here";
  struct Case {
    Qt::Key key;
    DialogCall::Kind dialog;
    const char* filterStart;  // tells the layout dialogs from the import dialog
  };
  const Case cases[] = {{Qt::Key_O, DialogCall::kOpenDialog, "Vextrel"},
                        {Qt::Key_W, DialogCall::kSaveDialog, "Vextrel"},
                        {Qt::Key_I, DialogCall::kOpenDialog, "KML/KMZ"}};
  for (FocusState state : {FocusState::MenuBarAfterClickedFile, FocusState::MenuBarAfterAltDown}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(Name(state)) + ", Ctrl+" + QKeySequence(c.key).toString().toStdString());
      ASSERT_TRUE(EnterFocusState(state));
      Dialogs().Clear();
      QTest::keyClick(QApplication::focusWidget(), c.key, Qt::ControlModifier);
      ASSERT_EQ(Dialogs().Calls().size(), 1u);  // answered with Cancel
      EXPECT_EQ(Dialogs().Calls()[0].kind, c.dialog);
      EXPECT_TRUE(Dialogs().Calls()[0].file.filter.startsWith(c.filterStart))
          << Dialogs().Calls()[0].file.filter.toStdString();
    }
  }
}

// What a screen reader reads of a menu item: its caption as name, and the keys
// of the one item they open as its accelerator. An item showing an earlier
// item's keys has them beside its caption, and no accelerator of its own.
TEST_F(CommandsTest, MenuItemsAreNamedByCaptionWithTheShortcutApart) {
  for (QAction* menuAction : FNav->MainMenu1->actions()) {
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(menuAction->menu());
    ASSERT_NE(menu, nullptr) << menuAction->text().toStdString();
    for (int i = 0; i < menu->childCount(); ++i) {
      QAccessibleInterface* item = menu->child(i);
      if (item->role() == QAccessible::Separator) continue;
      const QString name = item->text(QAccessible::Name);
      SCOPED_TRACE(name.toStdString());
      EXPECT_FALSE(name.contains('\t'));
      EXPECT_FALSE(name.contains("Ctrl+"));
    }
  }
  struct Item {
    QMenu* menu;
    QAction* action;
    const char* name;
    const char* accelerator;
    const char* shownKeys;
  };
  const Item items[] = {{FNav->Zoom1, FNav->In1, "In", "", "Ctrl+I"},
                        {FNav->Zoom1, FNav->Out1, "Out", "", "Ctrl+O"},
                        {FNav->Zoom1, FNav->Window1, "Window", "", "Ctrl+W"},
                        {FNav->View1, FNav->Echogram1, "Echogram...", "", "Ctrl+O"},
                        {FNav->View1, FNav->OffsetsandValues1, "Offsets...", "", "Ctrl+O"},
                        {FNav->File1, FNav->Import1, "Import...", "Ctrl+I", ""},
                        {FNav->File1, FNav->Open1, "Open...", "Ctrl+O", ""}};
  for (const Item& expected : items) {
    SCOPED_TRACE(expected.name);
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(expected.menu);
    QAccessibleInterface* item = nullptr;
    for (int i = 0; i < menu->childCount() && item == nullptr; ++i) {
      if (menu->child(i)->text(QAccessible::Name) == expected.name) item = menu->child(i);
    }
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->role(), QAccessible::MenuItem);
    EXPECT_EQ(item->text(QAccessible::Accelerator).toStdString(), expected.accelerator);
    EXPECT_EQ(expected.action->shortcut(), QKeySequence(expected.accelerator));
    EXPECT_EQ(MenuShowingKeys::ShownKeys(expected.action), QKeySequence(expected.shownKeys));
  }
}

TEST_F(CommandsTest, MenusAndToolbarsInTheirDesignedOrder) {
  QStringList menus;
  for (QAction* action : FNav->MainMenu1->actions()) menus << action->text();
  EXPECT_EQ(menus, (QStringList{"File", "Zoom", "Tools", "Edit", "Window", "Help"}));
  const auto texts = [](QWidget* owner) {
    QStringList list;
    for (QAction* action : owner->actions()) list << (action->isSeparator() ? "-" : action->text());
    return list;
  };
  EXPECT_EQ(texts(FNav->File1), (QStringList{"New", "-", "Open...", "Save", "Save As...", "-", "Import...",
                                             "Export...", "-", "Exit"}));
  EXPECT_EQ(texts(FNav->Zoom1), (QStringList{"In", "Out", "Extents", "Window", "Dynamic"}));
  EXPECT_EQ(texts(FNav->Tools1), (QStringList{"Vessel Shape...", "-", "Open Log Folder", "-", "Latency Watch/Set",
                                              "-", "Translation Editor"}));
  EXPECT_EQ(texts(FNav->View1),
            (QStringList{"Navigation Settings...", "Realtime Window...", "Echogram...", "Offsets...", "-",
                         "Theme Selection...", "-", "Sound Velocity Profile...", "-", "Tavmor NTRIP Client...",
                         "-", "Generate Runline...", "-", "Device Settings..."}));
  EXPECT_EQ(texts(FNav->Help1), (QStringList{"Remote Support...", "About..."}));
  EXPECT_EQ(texts(FNav->Edit1), (QStringList{"Clear tracks unfixed", "Clear tracks fixed",
                                             "Clear shapes user added", "Delete tracks selected", "-",
                                             "Follow vessel", "Do not follow vessel", "-", "Mark Event"}));
  const auto buttons = [](QToolBar* bar) {
    QStringList list;
    for (QAction* action : bar->actions())
      if (QWidget* widget = bar->widgetForAction(action)) list << widget->objectName();
    return list;
  };
  EXPECT_EQ(buttons(FNav->tRealtime),
            (QStringList{"Realtime", "tbRunline", "ConnectIcon", "tbFixed", "tbFloat", "tbAuto",
                         "bSelectTracks", "bDelSelected", "bFollowVessel", "ToolButton13"}));
  EXPECT_EQ(buttons(FNav->tShape),
            (QStringList{"ToolButton7", "ToolButton12", "ToolButton21", "ToolButton23", "ToolButton27",
                         "ToolButton28", "ToolButton29", "ToolButton30", "ToolButton31"}));
  EXPECT_EQ(buttons(FNav->tDraw).first(), "bOpen");
  EXPECT_EQ(buttons(FNav->tDraw).last(), "bRestart");
}

TEST_F(CommandsTest, WindowCommandsShowTheirWindows) {
  const std::pair<QAction*, QWidget*> shown[] = {
      {FNav->Parameters1, FGPS},           {FNav->OffsetsandValues1, Offsets},
      {FNav->NavigationSettings1, Navset}, {FNav->VesselShape1, FShape},
      {FNav->SoundVelocityProfile1, fSVP}, {FNav->themeSelection1, fTheme},
      {FNav->LatencyWatchSet1, fLatency},  {FNav->mRealtimeWindow1, fRealtime}};
  for (const auto& [action, window] : shown) {
    window->hide();
    action->trigger();
    EXPECT_TRUE(window->isVisible()) << action->objectName().toStdString();
  }
  fRunline1->hide();
  FNav->tbRunline->click();
  EXPECT_TRUE(fRunline1->isVisible());

  // Generate Runline saves the layout first, then shows the window at its
  // stored place, one over the map that leaves the menu and tool bars free.
  fRunline1->hide();
  const QPoint stored = FNav->fcad->mapToGlobal(QPoint(40, 10));
  IniFile(Paths::IniPath()).WriteInteger("fRunline1", "Left", stored.x());
  IniFile(Paths::IniPath()).WriteInteger("fRunline1", "Top", stored.y());
  FNav->Generate1->trigger();
  EXPECT_TRUE(fRunline1->isVisible());
  EXPECT_NE(IniFile(Paths::IniPath()).ReadString("FILE", "Last File Saved", ""), "");
  EXPECT_EQ(fRunline1->pos(), stored);

  FNav->RemoteSupport1->trigger();
  EXPECT_EQ(Dialogs().Calls().back().kind, DialogCall::kStartProgram);
  EXPECT_EQ(Dialogs().Calls().back().text, "./Remotix.exe");
  FNav->OpenLogFolder1->trigger();
  EXPECT_EQ(Dialogs().Calls().back().kind, DialogCall::kOpenUrl);
}

TEST_F(CommandsTest, LayoutFolderPanelShowsAndOpensTheSessionFolder) {
  QLabel* panel = FNav->StatusPanels[3];
  const auto clickAt = [](QLabel* label) {
    FNav->StatusBarClick(label->geometry().center().x());
  };
  clickAt(panel);  // nothing loaded yet
  EXPECT_EQ(Dialogs().Count(DialogCall::kOpenUrl), 0);

  const std::string layout = Paths::Join({SessionLayoutDir, "2024-05-06 101530.vxn"});
  FNav->ShowLayoutFolder(layout);
  EXPECT_EQ(FNav->LastLayoutPath, layout);
  EXPECT_EQ(panel->text().toStdString(), SessionRootDir + "/");
  QTest::qWait(10);
  clickAt(FNav->StatusPanels[0]);
  EXPECT_EQ(Dialogs().Count(DialogCall::kOpenUrl), 0);
  clickAt(panel);
  ASSERT_EQ(Dialogs().Count(DialogCall::kOpenUrl), 1);
  EXPECT_EQ(Dialogs().Calls().back().text.toStdString(), SessionRootDir + "/");
  // Open shows the opened layout's folder.
  FNav->Save1Click();
  const std::string saved = IniFile(Paths::IniPath()).ReadString("FILE", "Last File Saved", "");
  Dialogs().QueueFile(QString::fromStdString(saved));
  FNav->Open1Click();
  EXPECT_EQ(FNav->LastLayoutPath, saved);
  BackInTheEventLoop();  // where the save's block of the user's input ends
  // Clicks reach the handler through the status bar, also those on the panel's text.
  QTest::mouseClick(FNav->sStatusBar, Qt::LeftButton, {}, panel->geometry().center());
  EXPECT_EQ(Dialogs().Count(DialogCall::kOpenUrl), 2);
  QTest::mouseClick(panel, Qt::LeftButton, {}, panel->rect().center());
  EXPECT_EQ(Dialogs().Count(DialogCall::kOpenUrl), 3);
}

TEST_F(CommandsTest, OneKeypadAndOneKeyboardPlacedAndRetargeted) {
  FNav->resize(1000, 700);
  QLineEdit first(FNav), second(FNav);
  FNav->ShowNumericKeypad(&first);
  TTavmorNumericKeypad* keypad = FNav->NumericKeypad.get();
  ASSERT_TRUE(keypad);
  EXPECT_EQ(keypad->parentWidget(), FNav);
  EXPECT_EQ(keypad->Target, &first);
  EXPECT_EQ(keypad->geometry(), QRect(1000 - 170 - 10, 700 - 200 - 10, 170, 200));
  EXPECT_TRUE(keypad->isVisible());
  FNav->resize(800, 600);
  EXPECT_EQ(keypad->pos(), QPoint(820, 490));  // not moved until the next call
  FNav->ShowNumericKeypad(&second);
  EXPECT_EQ(FNav->NumericKeypad.get(), keypad);
  EXPECT_EQ(keypad->Target, &second);
  EXPECT_EQ(keypad->pos(), QPoint(800 - 170 - 10, 600 - 200 - 10));

  FNav->resize(1001, 700);
  FNav->ShowSimpleKeyboard(&first);
  ASSERT_TRUE(FNav->SimpleKeyboard);
  EXPECT_EQ(FNav->SimpleKeyboard->pos(), QPoint((1001 - 420) / 2, 700 - 200 - 10));
  FNav->FreeNumericKeypad();
  FNav->FreeSimpleKeyboard();
  EXPECT_FALSE(FNav->NumericKeypad);
  EXPECT_FALSE(FNav->SimpleKeyboard);
}

TEST_F(CommandsTest, OffsetsEditsBringTheKeypadOrTheKeyboardAndTakeTheirKeys) {
  Offsets->show();
  const auto press = [](const std::vector<QToolButton*>& keys, const QString& caption) {
    for (QToolButton* key : keys)
      if (key->text() == caption) return key->click();
    ADD_FAILURE() << caption.toStdString();
  };
  Offsets->OffsetA->clear();
  QTest::mouseClick(Offsets->OffsetA, Qt::LeftButton);
  ASSERT_TRUE(FNav->NumericKeypad);
  EXPECT_EQ(FNav->NumericKeypad->Target, Offsets->OffsetA);
  EXPECT_TRUE(FNav->NumericKeypad->isVisible());
  press(FNav->NumericKeypad->Keys, "1");
  press(FNav->NumericKeypad->Keys, "2");
  EXPECT_EQ(Offsets->OffsetA->text(), "12");

  // Each number edit moves the one keypad to itself; a name edit takes the keyboard.
  for (QLineEdit* edit : {Offsets->OffsetB, Offsets->OffsetC, Offsets->SV, Offsets->TideHt}) {
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_EQ(FNav->NumericKeypad->Target, edit) << edit->objectName().toStdString();
  }
  EXPECT_FALSE(FNav->SimpleKeyboard);
  for (QLineEdit* edit : {Offsets->Location, Offsets->SurveyBoat, Offsets->Surveyor}) {
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_TRUE(FNav->SimpleKeyboard);
    EXPECT_EQ(FNav->SimpleKeyboard->Target, edit) << edit->objectName().toStdString();
  }
  EXPECT_EQ(FNav->NumericKeypad->Target, Offsets->TideHt);
  Offsets->Surveyor->setText("Şükrü ");
  press(FNav->SimpleKeyboard->CharKeys, "A");
  EXPECT_EQ(Offsets->Surveyor->text(), "Şükrü A");
  // The edits stay bound when the window is shown again.
  Offsets->hide();
  Offsets->show();
  Offsets->OffsetA->setText("7");
  QTest::mouseClick(Offsets->OffsetA, Qt::LeftButton);
  EXPECT_EQ(FNav->NumericKeypad->Target, Offsets->OffsetA);
  press(FNav->NumericKeypad->Keys, "Back");
  EXPECT_EQ(Offsets->OffsetA->text(), "");
}

// The keypad and the keyboard that the offsets window's edits bring up go
// with that window however it closes, "Realtime" included: left open they
// cover the map and type into a window that is gone. A panel typing into
// another window's edit stays.
TEST_F(CommandsTest, TheOffsetsWindowsKeypadAndKeyboardCloseWithIt) {
  const std::pair<const char*, std::function<void()>> closes[] = {
      {"Realtime", [] { QTest::mouseClick(Offsets->BitBtn1, Qt::LeftButton); }},
      {"Cancel", [] { QTest::mouseClick(Offsets->BitBtn3, Qt::LeftButton); }},
      {"Escape",
       [] {
         Offsets->activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(Offsets, kWaitLimitMs));
         QTest::keyClick(Offsets, Qt::Key_Escape);
       }},
      {"the title bar's close", [] { Offsets->windowHandle()->close(); }},
  };
  sondarix_test::WgsTmSettings();  // "Realtime" starts a survey, on a whole ellipsoid
  for (const auto& [name, close] : closes) {
    SCOPED_TRACE(name);
    Offsets->show();
    sondarix_test::SetTexts({{Offsets->OffsetA, "0.5"}, {Offsets->OffsetB, "2.8"}, {Offsets->OffsetC, "2.3"},
                             {Offsets->SV, "1500"}, {Offsets->TideHt, "0"}, {Offsets->Location, "Bay"},
                             {Offsets->SurveyBoat, "Boat"}, {Offsets->Surveyor, "Me"}});
    QTest::mouseClick(Offsets->OffsetA, Qt::LeftButton);
    QTest::mouseClick(Offsets->Location, Qt::LeftButton);
    ASSERT_TRUE(FNav->NumericKeypad && FNav->SimpleKeyboard);
    ASSERT_FALSE(FNav->NumericKeypad->isHidden());
    ASSERT_FALSE(FNav->SimpleKeyboard->isHidden());
    close();
    BackInTheEventLoop();  // where the save of "Realtime" ends its block of the user's input
    ASSERT_TRUE(Offsets->isHidden());
    EXPECT_TRUE(FNav->NumericKeypad->isHidden());
    EXPECT_TRUE(FNav->SimpleKeyboard->isHidden());
  }
  if (FNav->Nav.RealtimeRunning) FNav->RealtimeClick();

  QLineEdit elsewhere(FNav);
  Offsets->show();
  QTest::mouseClick(Offsets->Location, Qt::LeftButton);
  FNav->ShowNumericKeypad(&elsewhere);
  QTest::mouseClick(Offsets->BitBtn3, Qt::LeftButton);
  EXPECT_FALSE(FNav->NumericKeypad->isHidden());
  EXPECT_TRUE(FNav->SimpleKeyboard->isHidden());
}

namespace {

// Looks at the disk at the moment the new instance would start.
class RestartWatch : public ScriptedDialogs {
 public:
  std::string iniAtStart;
  bool StartProgram(const QString& program, const QStringList& arguments) override {
    iniAtStart = Sandbox::Read(Paths::IniPath());
    return ScriptedDialogs::StartProgram(program, arguments);
  }
};

}  // namespace

TEST(NavRestart, NewInstanceStartsAfterTheLastSettingsWriteOfTheOldOne) {
  Sandbox box;
  auto watch = std::make_shared<RestartWatch>();
  SetDialogProvider(watch);
  for (int restart = 1; restart <= 2; ++restart) {
    auto windows = std::make_unique<ProgramWindows>();
    FNav->show();
    FNav->fcad->WorldSet(100 * restart, 900, 700, 300);
    FNav->bRestartClick();
    EXPECT_FALSE(FNav->isVisible());
    // The windows still store their placements and settings as they go.
    EXPECT_EQ(watch->Count(DialogCall::kStartProgram), restart - 1);
    windows.reset();
    ASSERT_EQ(watch->Count(DialogCall::kStartProgram), restart);
    EXPECT_EQ(watch->Calls().back().text, QCoreApplication::applicationFilePath());
    EXPECT_TRUE(watch->Calls().back().arguments.isEmpty());
    // The new instance reads the settings file as the old one left it.
    EXPECT_EQ(watch->iniAtStart, Sandbox::Read(Paths::IniPath()));
    EXPECT_NE(watch->iniAtStart.find("PlanWorldLeft=" + std::to_string(100 * restart)), std::string::npos);
    EXPECT_NE(watch->iniAtStart.find("[FNav]"), std::string::npos);
    EXPECT_NE(watch->iniAtStart.find("[NAVIGATION_SETTINGS]"), std::string::npos);
  }
  // A plain close starts nothing.
  auto windows = std::make_unique<ProgramWindows>();
  FNav->show();
  FNav->close();
  windows.reset();
  EXPECT_EQ(watch->Count(DialogCall::kStartProgram), 2);
  SetDialogProvider(nullptr);
}

TEST(NavLayoutFolder, FirstShowingShowsTheReloadedLayoutsFolder) {
  Sandbox box;
  std::string saved;
  {
    ProgramWindows windows;
    FNav->show();
    FNav->Save1Click();
    saved = IniFile(Paths::IniPath()).ReadString("FILE", "Last File Saved", "");
    ASSERT_TRUE(Paths::FileExists(saved));
  }
  ProgramWindows windows;
  FNav->show();
  EXPECT_EQ(FNav->LastLayoutPath, saved);
  EXPECT_EQ(FNav->StatusPanels[3]->text().toStdString(), SessionRootDir + "/");
}
