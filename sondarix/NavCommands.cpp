// The main window's menus and toolbars, and the commands that act on the map
// (drawing tools, zoom, clearing, polygon selection, measuring, the full-screen
// toggle) or open other windows (window commands, remote support, exit and
// restart, the layout-folder panel, the on-screen keypad and keyboard).
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cstdlib>

#include "platform/NumberText.h"
#include "platform/widgets/Dialogs.h"
#include "sondarix/FormPosition.h"
#include "sondarix/MenuShowingKeys.h"
#include "sondarix/ScreenshotWriter.h"
#include "sondarix/ShrinkingStatusPanel.h"
#include "sondarix/TFNav.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/windows/TFGPS.h"
#include "sondarix/windows/TFShape.h"
#include "sondarix/windows/TNavset.h"
#include "sondarix/windows/TOffsets.h"
#include "sondarix/windows/TTavmorKeyboard.h"
#include "sondarix/windows/TfLatency.h"
#include "sondarix/windows/TfRealtime.h"
#include "sondarix/windows/TfRunline1.h"
#include "sondarix/windows/TfSVP.h"
#include "sondarix/windows/TfTheme.h"
#include "sondarix/windows/TfWaterfal.h"
#include "sondarix/survey/AutoEvent.h"
#include "sondarix/survey/LayoutFolder.h"
#include "sondarix/survey/MapMeasure.h"
#include "sondarix/survey/SessionPaths.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QAction* Item(QMenu* menu, QAction*& field, const char* name, const char* caption,
              const QKeySequence& keys = {}) {
  field = menu->addAction(caption);
  field->setObjectName(name);
  field->setShortcut(keys);
  return field;
}

// A shortcut that an earlier menu item owns: the later item only shows it,
// and is reached with the mouse.
QAction* ItemShowingKeys(QMenu* menu, QAction*& field, const char* name, const char* caption,
                         const char* keys) {
  Item(menu, field, name, caption);
  MenuShowingKeys::ShowKeys(field, QKeySequence(keys));
  return field;
}

QMenu* Menu(QMenuBar* bar, QMenu*& field, const char* name, const char* caption) {
  field = new MenuShowingKeys(caption, bar);
  field->setObjectName(name);
  bar->addMenu(field);
  return field;
}

QToolButton* Button(QToolBar* bar, QToolButton*& field, const char* name, const char* caption) {
  field = new QToolButton(bar);
  field->setObjectName(name);
  field->setText(caption);
  bar->addWidget(field);
  return field;
}

QToolBar* Bar(QMainWindow* window, QToolBar*& field, const char* name, Qt::ToolBarArea area) {
  field = new QToolBar(window);
  field->setObjectName(name);
  field->setMovable(false);
  window->addToolBar(area, field);
  return field;
}

}  // namespace

// --- Menus and toolbars ---

void TFNav::BuildMenus() {
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName("MainMenu1");
  setMenuBar(MainMenu1);

  // Ctrl+I, Ctrl+O and Ctrl+W belong to the File items; the Zoom and Window
  // items that show them as well are reached with the mouse.
  Menu(MainMenu1, File1, "File1", "File");
  Item(File1, New1, "New1", "New", QKeySequence("Ctrl+N"));
  File1->addSeparator();
  Item(File1, Open1, "Open1", "Open...", QKeySequence("Ctrl+O"));
  Item(File1, Save1, "Save1", "Save", QKeySequence("Ctrl+S"));
  Item(File1, SaveAs1, "SaveAs1", "Save As...", QKeySequence("Ctrl+W"));
  File1->addSeparator();
  Item(File1, Import1, "Import1", "Import...", QKeySequence("Ctrl+I"));
  Item(File1, Export1, "Export1", "Export...", QKeySequence("Ctrl+X"));
  File1->addSeparator();
  Item(File1, Exit1, "Exit1", "Exit", QKeySequence("Ctrl+Q"));

  Menu(MainMenu1, Zoom1, "Zoom1", "Zoom");
  ItemShowingKeys(Zoom1, In1, "In1", "In", "Ctrl+I");
  ItemShowingKeys(Zoom1, Out1, "Out1", "Out", "Ctrl+O");
  Item(Zoom1, Extents1, "Extents1", "Extents", QKeySequence("Ctrl+Alt+E"));
  ItemShowingKeys(Zoom1, Window1, "Window1", "Window", "Ctrl+W");
  Item(Zoom1, Dynamic1, "Dynamic1", "Dynamic", QKeySequence("Ctrl+Alt+D"));

  Menu(MainMenu1, Tools1, "Tools1", "Tools");
  Item(Tools1, VesselShape1, "VesselShape1", "Vessel Shape...");
  Tools1->addSeparator();
  Item(Tools1, OpenLogFolder1, "OpenLogFolder1", "Open Log Folder", QKeySequence("Ctrl+L"));
  Tools1->addSeparator();
  Item(Tools1, LatencyWatchSet1, "LatencyWatchSet1", "Latency Watch/Set");
  Tools1->addSeparator();
  Item(Tools1, TranslationEditor1, "TranslationEditor1", "Translation Editor");

  Menu(MainMenu1, Edit1, "Edit1", "Edit");
  Item(Edit1, Cleartracksunfixed1, "Cleartracksunfixed1", "Clear tracks unfixed");
  Item(Edit1, Cleartracksfixed1, "Cleartracksfixed1", "Clear tracks fixed");
  Item(Edit1, Clearshapesuseradded1, "Clearshapesuseradded1", "Clear shapes user added");
  // Gets its Delete shortcut from the first Select Track on.
  Item(Edit1, Deletetracksselected1, "Deletetracksselected1", "Delete tracks selected");
  Edit1->addSeparator();
  Item(Edit1, Followvessel1, "Followvessel1", "Follow vessel");
  Item(Edit1, Donotfollowvessel1, "Donotfollowvessel1", "Do not follow vessel");
  Edit1->addSeparator();
  Item(Edit1, MarkEvent1, "MarkEvent1", "Mark Event", QKeySequence(Qt::Key_F12));

  Menu(MainMenu1, View1, "View1", "Window");
  Item(View1, NavigationSettings1, "NavigationSettings1", "Navigation Settings...");
  Item(View1, mRealtimeWindow1, "mRealtimeWindow1", "Realtime Window...");
  ItemShowingKeys(View1, Echogram1, "Echogram1", "Echogram...", "Ctrl+O");
  ItemShowingKeys(View1, OffsetsandValues1, "OffsetsandValues1", "Offsets...", "Ctrl+O");
  View1->addSeparator();
  Item(View1, themeSelection1, "themeSelection1", "Theme Selection...");
  View1->addSeparator();
  Item(View1, SoundVelocityProfile1, "SoundVelocityProfile1", "Sound Velocity Profile...");
  View1->addSeparator();
  Item(View1, TavmorNTRIPClient1, "TavmorNTRIPClient1", "Tavmor NTRIP Client...");
  View1->addSeparator();
  Item(View1, Generate1, "Generate1", "Generate Runline...");
  View1->addSeparator();
  Item(View1, Parameters1, "Parameters1", "Device Settings...", QKeySequence(Qt::Key_F10));

  Menu(MainMenu1, Help1, "Help1", "Help");
  Item(Help1, RemoteSupport1, "RemoteSupport1", "Remote Support...");
  Item(Help1, About1, "About1", "About...");
}

void TFNav::BuildToolbars() {
  Bar(this, tRealtime, "tRealtime", Qt::TopToolBarArea);
  tRealtime->setAutoFillBackground(true);
  Button(tRealtime, Realtime, "Realtime", "Start")->setCheckable(true);
  Button(tRealtime, tbRunline, "tbRunline", "Runline");
  Button(tRealtime, ConnectIcon, "ConnectIcon", "Settings");
  Button(tRealtime, tbFixed, "tbFixed", "Fixed");
  Button(tRealtime, tbFloat, "tbFloat", "Float");
  Button(tRealtime, tbAuto, "tbAuto", "Auto");
  Button(tRealtime, bSelectTracks, "bSelectTracks", "Select Track");
  Button(tRealtime, bDelSelected, "bDelSelected", "Delete Slected");
  Button(tRealtime, bFollowVessel, "bFollowVessel", "Follow");
  Button(tRealtime, ToolButton13, "ToolButton13", "No follow");

  addToolBarBreak(Qt::TopToolBarArea);
  Bar(this, tDraw, "tDraw", Qt::TopToolBarArea);
  Button(tDraw, bOpen, "bOpen", "Open");
  Button(tDraw, bSave, "bSave", "Save");
  Button(tDraw, Zoomin, "Zoomin", "Zoom In");
  Button(tDraw, Zoomout, "Zoomout", "Zoom Out");
  Button(tDraw, Zoomextents, "Zoomextents", "Extents");
  Button(tDraw, Zoomwindow, "Zoomwindow", "Window");
  Button(tDraw, Zoomdynamic, "Zoomdynamic", "Dynamic");
  Button(tDraw, Zoompan, "Zoompan", "Pan");
  Button(tDraw, bMouseSelect, "bMouseSelect", "Select Shapes");
  Button(tDraw, ToolButton11, "ToolButton11", "Clear User Shapes");
  Button(tDraw, btEventAdd, "btEventAdd", "Add Event");
  Button(tDraw, btEventReset, "btEventReset", "Reset Event");
  Button(tDraw, bExit, "bExit", "Exit");
  Button(tDraw, bRestart, "bRestart", "Restart");

  Bar(this, tShape, "tShape", Qt::LeftToolBarArea);
  Button(tShape, ToolButton7, "ToolButton7", "Point");
  Button(tShape, ToolButton12, "ToolButton12", "Line");
  Button(tShape, ToolButton21, "ToolButton21", "Rectangle");
  Button(tShape, ToolButton23, "ToolButton23", "Polyline");
  Button(tShape, ToolButton27, "ToolButton27", "Ellipse");
  Button(tShape, ToolButton28, "ToolButton28", "Polygon");
  Button(tShape, ToolButton29, "ToolButton29", "Spline");
  Button(tShape, ToolButton30, "ToolButton30", "Arc");
  Button(tShape, ToolButton31, "ToolButton31", "Circle");
}

void TFNav::BindCommands() {
  const auto click = [this](QToolButton* button, void (TFNav::*handler)()) {
    connect(button, &QToolButton::clicked, this, handler);
  };
  const auto trigger = [this](QAction* action, void (TFNav::*handler)()) {
    connect(action, &QAction::triggered, this, handler);
  };
  click(ToolButton7, &TFNav::ToolButton10Click);
  click(ToolButton12, &TFNav::ToolButton9Click);
  click(ToolButton21, &TFNav::ToolButton16Click);
  click(ToolButton23, &TFNav::ToolButton14Click);
  click(ToolButton27, &TFNav::ToolButton19Click);
  click(ToolButton28, &TFNav::ToolButton15Click);
  click(ToolButton29, &TFNav::ToolButton17Click);
  click(ToolButton30, &TFNav::ToolButton20Click);
  click(ToolButton31, &TFNav::ToolButton18Click);
  click(Zoomin, &TFNav::ZoominClick);
  click(Zoomout, &TFNav::ZoomoutClick);
  click(Zoomextents, &TFNav::ZoomextentsClick);
  click(Zoomwindow, &TFNav::ZoomwindowClick);
  click(Zoomdynamic, &TFNav::ZoomdynamicClick);
  trigger(In1, &TFNav::ZoominClick);
  trigger(Out1, &TFNav::ZoomoutClick);
  trigger(Extents1, &TFNav::ZoomextentsClick);
  trigger(Window1, &TFNav::ZoomwindowClick);
  trigger(Dynamic1, &TFNav::ZoomdynamicClick);
  click(tbFixed, &TFNav::tbFixedClick);
  trigger(Cleartracksfixed1, &TFNav::tbFixedClick);
  click(tbFloat, &TFNav::tbFloatClick);
  trigger(Cleartracksunfixed1, &TFNav::tbFloatClick);
  click(tbAuto, &TFNav::tbAutoClick);
  click(ToolButton11, &TFNav::ToolButton11Click);
  trigger(Clearshapesuseradded1, &TFNav::ToolButton11Click);
  click(bFollowVessel, &TFNav::bFollowVesselClick);
  trigger(Followvessel1, &TFNav::bFollowVesselClick);
  click(ToolButton13, &TFNav::ToolButton13Click);
  trigger(Donotfollowvessel1, &TFNav::ToolButton13Click);
  click(bMouseSelect, &TFNav::bMouseSelectClick);
  click(bSelectTracks, &TFNav::bSelectTracksClick);
  click(bDelSelected, &TFNav::bDelSelectedClick);
  trigger(Deletetracksselected1, &TFNav::bDelSelectedClick);
  click(bOpen, &TFNav::Open1Click);
  click(bSave, &TFNav::Save1Click);

  trigger(Parameters1, &TFNav::Parameters1Click);
  trigger(OffsetsandValues1, &TFNav::OffsetsandValues1Click);
  trigger(NavigationSettings1, &TFNav::NavigationSettings1Click);
  trigger(VesselShape1, &TFNav::VesselShape1Click);
  trigger(SoundVelocityProfile1, &TFNav::SoundVelocityProfile1Click);
  trigger(TavmorNTRIPClient1, &TFNav::TavmorNTRIPClient1Click);
  trigger(themeSelection1, &TFNav::themeSelection1Click);
  trigger(LatencyWatchSet1, &TFNav::LatencyWatchSet1Click);
  click(tbRunline, &TFNav::tbRunlineClick);
  trigger(Generate1, &TFNav::Generate1Click);
  trigger(OpenLogFolder1, &TFNav::OpenLogFolder1Click);
  trigger(RemoteSupport1, &TFNav::RemoteSupport1Click);
  click(bExit, &TFNav::bExitClick);
  click(bRestart, &TFNav::bRestartClick);

  fcad->OnDrawBegin = [this](QObject*, short type, double x, double y) { fcadDrawBegin(type, x, y); };
  fcad->OnDrawEnd = [this](QObject*, short type, double x, double y) { fcadDrawEnd(type, x, y); };
  fcad->OnWorldMouseDown = [this](QObject*, short button, short shift, short action, double x, double y) {
    fcadWorldMouseDown(button, shift, action, x, y);
  };
  fcad->OnWorldMouseMove = [this](QObject*, short shift, double x, double y, double magnitude,
                                  double angle) { fcadWorldMouseMove(shift, x, y, magnitude, angle); };
  fcad->OnShapeNumberSelected = [this](QObject*, short type, int32_t id) { fcadShapeNumberSelected(type, id); };
  fcad->OnDblClick = [this](QObject*) { fcadDblClick(); };

  // Key preview (the window sees each key before the control that has the
  // focus) and the status bar's clicks.
  qApp->installEventFilter(this);

  Screenshots = std::make_unique<ScreenshotWriter>();
  Screenshots->OnWritten = [this](const ScreenshotWriter::Result& result) {
    ScreenshotWritten(result.path, result.written);
  };
  connect(tScreenshot, &QTimer::timeout, this, &TFNav::tScreenshotTimer);
}

bool TFNav::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    // Each key once: at its first delivery, to the focused control of this window.
    QWidget* focus = QApplication::focusWidget();
    const bool first = focus ? watched == focus : watched == this;
    if (first && isActiveWindow() && static_cast<QWidget*>(watched)->window() == this) {
      int key = static_cast<QKeyEvent*>(event)->key();
      FormKeyDown(key);
      return key == 0;
    }
  } else if (watched == sStatusBar && event->type() == QEvent::MouseButtonRelease) {
    StatusBarClick(static_cast<QMouseEvent*>(event)->position().toPoint().x());
  } else if (watched == sStatusBar && event->type() == QEvent::MouseButtonDblClick) {
    ToggleLanguage();
  }
  return QMainWindow::eventFilter(watched, event);
}

// --- Drawing tools and zoom ---

void TFNav::ToolButton10Click() { fcad->DrawAction = 17; }
void TFNav::ToolButton9Click() { fcad->DrawAction = 3; }
void TFNav::ToolButton16Click() { fcad->DrawAction = 1; }
void TFNav::ToolButton14Click() { fcad->DrawAction = 5; }
void TFNav::ToolButton19Click() { fcad->DrawAction = 4; }
void TFNav::ToolButton15Click() { fcad->DrawAction = 6; }
void TFNav::ToolButton17Click() { fcad->DrawAction = 8; }
void TFNav::ToolButton20Click() { fcad->DrawAction = 10; }
void TFNav::ToolButton18Click() { fcad->DrawAction = 19; }

void TFNav::ZoominClick() {
  fcad->WorldZoom(0, 0.2, (fcad->WorldLeft + fcad->WorldRight) / 2, (fcad->WorldTop + fcad->WorldBottom) / 2);
}

void TFNav::ZoomoutClick() {
  fcad->WorldZoom(0, -0.2, (fcad->WorldLeft + fcad->WorldRight) / 2, (fcad->WorldTop + fcad->WorldBottom) / 2);
}

void TFNav::ZoomextentsClick() { fcad->WorldExtents(); }
void TFNav::ZoomwindowClick() { fcad->DrawAction = -3; }
void TFNav::ZoomdynamicClick() { fcad->DrawAction = -4; }

// --- Clearing ---

void TFNav::ClearTrackLayer(const char* question, const char* layer, const char* logText) {
  if (RefusedDuringImport()) return;
  if (MessageDlg(question, TMsgDlgType::mtWarning, mbYesNo) != mrYes) return;
  fcad->CadClearShapes(fcad->LayerFindByName(layer));
  fcad->Update();
  AppendAutoEvent(logText, EventsLogPath());
}

// Each question names the points of the layer it clears.
void TFNav::tbFixedClick() {
  ClearTrackLayer("Fixed (RTK) tracking points to be cleared. Continue?", "track_fix",
                  "Cleared Fixed/Float/DGPS tracklines");
}

void TFNav::tbFloatClick() {
  ClearTrackLayer("Float/DGPS tracking points to be cleared. Continue?", "track_float",
                  "Cleared Autonomous tracklines");
}

void TFNav::tbAutoClick() {
  ClearTrackLayer("Autonomous tracking points to be cleared. Continue?", "track_nofix",
                  "Cleared NoFix tracklines");
}

void TFNav::ToolButton11Click() {
  if (RefusedDuringImport()) return;
  if (MessageDlg("User added shapes to be deleted! Continue?", TMsgDlgType::mtWarning, mbYesNo) != mrYes)
    return;
  fcad->CadClearShapes(UserShapeLayerId);
}

void TFNav::bFollowVesselClick() { Nav.MapFollowsVessel = true; }
void TFNav::ToolButton13Click() { Nav.MapFollowsVessel = false; }

// --- Polygon selection ---

void TFNav::SetStatusPanel(int index, const std::string& text, bool fitWidth) {
  QLabel* panel = StatusPanels[static_cast<size_t>(index)];
  panel->setText(Q(text));
  if (!fitWidth) return;
  const int width = panel->fontMetrics().horizontalAdvance(panel->text()) + 20;
  if (auto* shrinking = dynamic_cast<ShrinkingStatusPanel*>(panel)) {
    shrinking->SetWidth(width);
  } else {
    panel->setMinimumWidth(0);
    panel->setFixedWidth(width);
  }
}

void TFNav::StartPolygonSelection(const char* prompt) {
  int32_t layer = fcad->LayerFindByName("Tavmor_SelectPoly");
  if (layer == -1)
    layer = fcad->LayerOpen("Tavmor_SelectPoly");
  else
    fcad->CadClearShapes(layer);
  fcad->CurrentLayer = layer;
  fcad->DrawAction = 6;
  fcad->KeepDrawAction = false;
  SetStatusPanel(0, prompt, true);
  selectionTextHeld_ = true;
}

void TFNav::bMouseSelectClick() {
  SelectTracksMode = false;
  SelectShapesMode = true;
  StartPolygonSelection("Draw polygon to select shapes (right-click to finish)");
}

void TFNav::bSelectTracksClick() {
  Deletetracksselected1->setShortcut(QKeySequence(Qt::Key_Delete));
  SelectTracksMode = true;
  StartPolygonSelection("Draw polygon to select tracks (right-click to finish)");
}

bool TFNav::SelectionTextShowing() {
  // The prompt stays while a selection is armed, the result while its shapes
  // are still selected; then the map timer has panel 0 again.
  if (selectionTextHeld_ && !SelectTracksMode && !SelectShapesMode && fcad->SelectedShapeCount() == 0)
    selectionTextHeld_ = false;
  return selectionTextHeld_;
}

void TFNav::bDelSelectedClick() {
  if (!fcad || fcad->SelectedShapeCount() == 0) return;
  if (RefusedDuringImport()) return;
  fcad->CadClearSelectedShapes();
  fcad->update();
}

void TFNav::FinishPolygonSelection(bool tracks) {
  struct DrawingStateReset {
    TTavmorCanvas* canvas;
    ~DrawingStateReset() { canvas->ClearDrawingState(); }
  } reset{fcad};

  std::vector<QPointF> polygon;
  for (const QPointF& point : fcad->GetLastPolylinePoints())
    polygon.emplace_back(static_cast<float>(point.x()), static_cast<float>(point.y()));
  const int32_t selectLayer = fcad->LayerFindByName("Tavmor_SelectPoly");
  if (selectLayer >= 0) fcad->CadClearShapes(selectLayer);

  // Only what the map shows is selected: Delete must never remove shapes of a
  // hidden layer that the surveyor cannot see.
  bool selected = false;
  if (tracks) {
    std::vector<int32_t> layers;
    for (const char* name : {"track_fix", "track_nofix", "track_float"}) {
      const int32_t layer = fcad->LayerFindByName(name);
      if (layer >= 0 && fcad->GetLayerVisible(layer)) layers.push_back(layer);
    }
    if (!layers.empty() && polygon.size() >= 3) {
      fcad->SelectShapesInPolygon(polygon, layers);
      selected = true;
    }
  } else if (polygon.size() >= 3) {
    fcad->SelectAllShapesInPolygon(polygon);
    const std::vector<char> visible = fcad->VisibleLayerTable();
    for (const int32_t id : fcad->GetShapeSelectNumbers())
      if (const TKShape* shape = fcad->FindShape(id); shape && !fcad->OnVisibleLayer(*shape, visible))
        fcad->ShapeDeselect(id);
    selected = true;
  }
  if (selected) {
    fcad->update();
    const int count = fcad->SelectedShapeCount();
    const char* what = tracks ? " track(s) selected. Press Delete to remove." : " shape(s) selected. Press Delete to remove.";
    SetStatusPanel(0, count >= 1 ? IntToStr(count) + what : std::string(), true);
    selectionTextHeld_ = count >= 1;
  }
  fcad->DrawAction = 0;
}

// --- Canvas events ---

void TFNav::fcadDrawBegin(short, double, double) {
  fcad->CurrentLayer = UserShapeLayerId;
  tMap->stop();
}

void TFNav::fcadDrawEnd(short shapeType, double, double) {
  fcad->KeepDrawAction = false;
  tMap->start();
  if (SelectTracksMode && shapeType == 6) {
    SelectTracksMode = false;
    FinishPolygonSelection(true);
  } else if (SelectShapesMode && shapeType == 6) {
    SelectShapesMode = false;
    FinishPolygonSelection(false);
  } else if (fRunline1 && fRunline1->isVisible() && (shapeType == 3 || shapeType == 5 || shapeType == 6)) {
    const std::vector<QPointF> points = fcad->GetLastPolylinePoints();
    if (points.size() >= 2) fRunline1->SetRoute(points);
  }
}

void TFNav::fcadWorldMouseDown(short button, short, short, double x, double y) {
  if (button == 2) {
    if (DistanceMeasureOn) {
      DistanceMeasureOn = false;
      fcad->EndDistanceMeasure();
      DistanceMeasureStartX = 0;
      DistanceMeasureStartY = 0;
    } else {
      DistanceMeasureOn = true;
      DistanceMeasureStartX = x;
      DistanceMeasureStartY = y;
      fcad->StartDistanceMeasure(x, y);
    }
    return;
  }
  SetStatusPanel(2, "Clicked: E" + FloatToStrF(x, ffFixed, 12, 2) + ", N" + FloatToStrF(y, ffFixed, 12, 2), true);
}

void TFNav::fcadWorldMouseMove(short, double x, double y, double, double) {
  // A start exactly on a zero coordinate counts as no start.
  if (!DistanceMeasureOn || DistanceMeasureStartX == 0 || DistanceMeasureStartY == 0) return;
  constexpr double kPi = 3.141592653589793;
  const double distance = PlanarDistance(DistanceMeasureStartX, DistanceMeasureStartY, x, y);
  const double bearing = GridBearing(DistanceMeasureStartY, DistanceMeasureStartX, y, x) * 180 / kPi;
  fcad->UpdateDistanceMeasure(x, y, distance, bearing);
}

void TFNav::fcadShapeNumberSelected(short, int32_t) {}

void TFNav::fcadDblClick() {
  const QPoint at = fcad->mapFromGlobal(QCursor::pos());
  if (!fcad->IsPointInGGAOverlay(at.x(), at.y())) return;
  if (!fRealtime) return;
  if (fRealtime->HideImageIndex() == 1) {
    // Back to the normal view; the real-time window itself stays hidden.
    tRealtime->show();
    tDraw->show();
    pRealtime->show();
    if (Navset) Navset->show();
    SetFullScreenFrame(false);
    fRealtime->SetHideImageIndex(0);
    if (Nav.SensorDataSeen && fWaterfal) fWaterfal->show();
    tShape->show();
  } else {
    fRealtime->btHide->click();
  }
}

void TFNav::FormKeyDown(int& key) {
  switch (key) {
    case Qt::Key_Escape:
      if (fRealtime && fRealtime->HideImageIndex() == 1) fRealtime->btHide->click();
      if (SelectTracksMode || SelectShapesMode) {
        SelectTracksMode = false;
        SelectShapesMode = false;
        fcad->ClearSelection();
        fcad->Update();
        SetStatusPanel(0, "", false);
        selectionTextHeld_ = false;
        // The armed selection made its polygon layer current; a shape drawn
        // next belongs to the user's layer.
        fcad->CurrentLayer = UserShapeLayerId;
      }
      break;
    case Qt::Key_F2:
      fcad->ToggleDepthSpeedDisplayMode();
      break;
    case Qt::Key_F3:
      fcad->ToggleGGAOverlayPosition();
      break;
    case Qt::Key_Delete:
      bDelSelectedClick();
      key = 0;
      break;
    default:
      break;
  }
}

// --- Window commands ---

void TFNav::Parameters1Click() {
  if (FGPS) FGPS->show();
}

void TFNav::OffsetsandValues1Click() {
  if (Offsets) Offsets->show();
}

void TFNav::NavigationSettings1Click() {
  if (Navset) Navset->show();
}

void TFNav::VesselShape1Click() {
  if (FShape) FShape->show();
}

void TFNav::SoundVelocityProfile1Click() {
  if (fSVP) fSVP->show();
}

void TFNav::themeSelection1Click() {
  if (fTheme) fTheme->show();
}

void TFNav::LatencyWatchSet1Click() {
  if (fLatency) fLatency->show();
}

void TFNav::tbRunlineClick() {
  if (fRunline1) fRunline1->show();
}

void TFNav::Generate1Click() {
  Save1->trigger();
  if (!fRunline1) return;
  RestoreFormPosition(fRunline1, 0);
  fRunline1->show();
}

void TFNav::OpenLogFolder1Click() {
  if (fRealtime) fRealtime->btOpenLogFolder->click();
}

void TFNav::RemoteSupport1Click() { Dialogs().StartProgram("./Remotix.exe", {}); }

void TFNav::bExitClick() {
  // Ends at once: no close path, nothing stored, no destructor waits for the
  // NTRIP worker.
  std::_Exit(255);
}

void TFNav::bRestartClick() {
  RestartRequested = true;
  close();
}

// --- Status bar and on-screen input ---

void TFNav::ShowLayoutFolder(const std::string& path) {
  LastLayoutPath = path;
  SetStatusPanel(3, LayoutFolderText(path), true);
}

void TFNav::StatusBarClick(int x) {
  const QRect panel = StatusPanels[3]->geometry();
  if (x < panel.left() || x > panel.right() || LastLayoutPath.empty()) return;
  const std::string shown = LayoutFolderText(LastLayoutPath);
  if (!shown.empty()) Dialogs().OpenUrl(Q(shown));
}

void TFNav::ShowNumericKeypad(QWidget* edit) {
  if (!NumericKeypad) NumericKeypad = std::make_unique<TTavmorNumericKeypad>(this);
  NumericKeypad->Target = edit;
  NumericKeypad->move(width() - NumericKeypad->width() - 10, height() - NumericKeypad->height() - 10);
  NumericKeypad->show();
  NumericKeypad->raise();
}

void TFNav::ShowSimpleKeyboard(QWidget* edit) {
  if (!SimpleKeyboard) SimpleKeyboard = std::make_unique<TTavmorSimpleKeyboard>(this);
  SimpleKeyboard->Target = edit;
  SimpleKeyboard->move((width() - SimpleKeyboard->width()) / 2, height() - SimpleKeyboard->height() - 10);
  SimpleKeyboard->show();
  SimpleKeyboard->raise();
}

void TFNav::HideOnScreenInputOf(const QWidget* window) {
  for (TTavmorKeyPanel* panel : {static_cast<TTavmorKeyPanel*>(NumericKeypad.get()),
                                 static_cast<TTavmorKeyPanel*>(SimpleKeyboard.get())}) {
    if (panel && panel->Target && panel->Target->window() == window) panel->hide();
  }
}

void TFNav::FreeNumericKeypad() { NumericKeypad.reset(); }
void TFNav::FreeSimpleKeyboard() { SimpleKeyboard.reset(); }
