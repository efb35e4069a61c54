// The main window's working layers, its layout commands New, Open, Save,
// Save As and Export, and the controls of the map, echosounder, event and layout features.
#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/widgets/Dialogs.h"
#include "sondarix/survey/AutoEvent.h"
#include "sondarix/NavWindowControls.h"
#include "sondarix/survey/SessionPaths.h"
#include "sondarix/TFNav.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"
#include "sondarix/windows/TfSVP.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

const char* const kLayoutFilter = "Vextrel [*.vxn]|*.vxn|All Files [*.*]|*.*";
const char* const kDxfFilter = "AutoCAD R12 DXF [*.dxf]|*.dxf|All Files [*.*]|*.*";

// The working layers in the order that fixes the ids of new layers.
const char* const kWorkingLayers[] = {"Tavmor Grid",      "track_fix",        "track_nofix",
                                      "track_float",      "tavmor_tempshape", "tavmor_usershape",
                                      "event_number",     "~~Tavmor Vessel"};

}  // namespace

void TFNav::BuildNavigationControls() {
  connect(New1, &QAction::triggered, this, &TFNav::New1Click);
  connect(Open1, &QAction::triggered, this, &TFNav::Open1Click);
  connect(Save1, &QAction::triggered, this, &TFNav::Save1Click);
  connect(SaveAs1, &QAction::triggered, this, &TFNav::SaveAs1Click);
  connect(Export1, &QAction::triggered, this, &TFNav::Export1Click);
  connect(Import1, &QAction::triggered, this, &TFNav::Import1Click);
  connect(MarkEvent1, &QAction::triggered, this, &TFNav::btEventAddClick);
  connect(Echogram1, &QAction::triggered, this, &TFNav::Echogram1Click);
  connect(mRealtimeWindow1, &QAction::triggered, this, &TFNav::mRealtimeWindow1Click);
  connect(btEventAdd, &QToolButton::clicked, this, &TFNav::btEventAddClick);
  connect(btEventReset, &QToolButton::clicked, this, &TFNav::btEventResetClick);
  connect(ConnectIcon, &QToolButton::clicked, this, &TFNav::ConnectIconClick);
  connect(tMap, &QTimer::timeout, this, &TFNav::tMapTimer);
  connect(tEchogram, &QTimer::timeout, this, &TFNav::tEchogramTimer);
  ZSENSOR->OnNewCommand = [this](const std::string& line) { ZSENSORNewCommand(line); };
  ZSENSOR->OnLogError = [this](const std::string& message) { ShowMessageLine(message); };
}

void TFNav::OpenWorkingLayers(TTavmorCanvas* canvas) {
  if (!canvas) return;
  for (const char* name : kWorkingLayers) {
    int32_t id = canvas->LayerFindByName(name);
    if (id == -1) id = canvas->LayerOpen(name);
    const std::string layer = name;
    if (layer == "Tavmor Grid") GridLayerId = id;
    if (layer == "tavmor_usershape") UserShapeLayerId = id;
    if (layer == "~~Tavmor Vessel") Nav.VesselLayerId = id;
  }
  // Opening a layer makes it current, and the canvas gives a polyline the
  // layer current at its first point, before the draw-begin handler runs: the
  // user's first shape would land on the vessel layer, which every map tick
  // empties.
  canvas->CurrentLayer = UserShapeLayerId;
}

void TFNav::New1Click() {
  if (RefusedDuringImport()) return;
  if (MessageDlg("Entire layout will be cleared! Continue?", TMsgDlgType::mtWarning, mbYesNo) != mrYes)
    return;
  fcad->CadClearShapes(-1);
  fcad->ClearDepthLabels();
  fcad->ClearEventLabels();
  AppendAutoEvent("New layout - cleared all shapes", EventsLogPath());
  OpenWorkingLayers(fcad);
  fcad->SetLayerAction(UserShapeLayerId, 15);
}

void TFNav::Open1Click() {
  if (RefusedDuringImport()) return;
  FileDialogOptions options;
  options.title = "Dialog Open";
  options.filter = kLayoutFilter;
  options.fileMustExist = true;
  const FileDialogResult chosen = Dialogs().ExecuteOpenDialog(this, options);
  if (!chosen.Accepted()) return;
  const std::string path = chosen.fileName.toStdString();
  const int result = fcad->CadLoad(chosen.fileName, -1, -1, 2);
  if (result == 0) {
    // Nothing was merged: say so instead of logging a layout that is not on the map.
    ShowMessage(Q("Layout could not be opened: " + path + "\n") + fcad->CadFileMessage);
    return;
  }
  if (result != 1)
    ShowMessage(Q("Layout was opened only partly: " + path + "\n") + fcad->CadFileMessage);
  ShowLayoutFolder(path);
  AppendAutoEvent("Opened file: " + path, EventsLogPath());
  Nav.VesselLayerId = fcad->LayerFindByName("~~Tavmor Vessel");
  if (Nav.VesselLayerId >= 0) fcad->CadClearShapes(Nav.VesselLayerId);
  GridLayerId = fcad->LayerFindByName("Tavmor Grid");
  if (GridLayerId >= 0) fcad->CadClearShapes(GridLayerId);
  fcad->SetLayerAction(UserShapeLayerId, 15);
  OpenWorkingLayers(fcad);
}

namespace {

// The grid layer and the vessel symbol are never part of a saved layout.
// They are found by name: an id from before a layout was loaded in place of
// the map may name another layer by now.
void ClearGridAndVessel(TTavmorCanvas& canvas) {
  canvas.CadClearShapesByLayerName("Tavmor Grid");
  canvas.CadClearShapesByLayerName("~~Tavmor Vessel");
}

}  // namespace

void TFNav::Save1Click() {
  if (RefusedDuringImport()) return;
  const std::string name =
      Paths::Join({SessionLayoutDir, TodayString() + " " + TimeString() + ".vxn"});
  ClearGridAndVessel(*fcad);
  if (!fcad->CadSave(Q(name), -1)) {
    // The previous layout and its INI entry stay the ones to reload.
    ShowMessage(Q("Layout could not be saved: " + name + "\n") + fcad->CadFileMessage);
    return;
  }
  AppendAutoEvent("Auto-saved: " + name, EventsLogPath());
  IniFile(Paths::IniPath()).WriteString("FILE", "Last File Saved       ", name);
  setWindowTitle(Q("Sondarix - " + name));
  if (!fSVP || !ControlChecked(fSVP, "cUseSVP", false)) return;
  // The same files the profile window writes and reloads.
  const std::string failed = fSVP->SaveDatedCopies(TodayString());
  if (!failed.empty()) ShowMessageLine("Sound velocity profile copy could not be written: " + failed);
}

void TFNav::SaveAs1Click() {
  if (RefusedDuringImport()) return;
  FileDialogOptions options;
  options.title = "Dialog Save";
  options.filter = kLayoutFilter;
  options.overwritePrompt = true;
  const FileDialogResult chosen = Dialogs().ExecuteSaveDialog(this, options);
  if (!chosen.Accepted()) return;
  const std::string path = chosen.fileName.toStdString();
  ClearGridAndVessel(*fcad);
  if (!fcad->CadSave(chosen.fileName, -1)) {
    ShowMessage(Q("Layout could not be saved: " + path + "\n") + fcad->CadFileMessage);
    return;
  }
  setWindowTitle(Q("Sondarix  <" + path + ">"));
  AppendAutoEvent("Saved As: " + path, EventsLogPath());
}

// The map as it stands, grid and vessel symbol included.
void TFNav::Export1Click() {
  if (RefusedDuringImport()) return;
  // DialogOptions asks before an existing file is replaced.
  const FileDialogResult chosen =
      Dialogs().ExecuteSaveDialog(this, DialogOptions("Dialog Save", kDxfFilter, {}, {}));
  if (!chosen.Accepted()) return;
  if (fcad->DXFSave(chosen.fileName) == 0)
    ShowMessage(QStringLiteral("DXF export failed: ") + chosen.fileName);
}
