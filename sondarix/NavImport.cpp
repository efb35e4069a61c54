// File > Import...: KML/KMZ placemarks, text points with heights and DXF
// drawings onto the map, each on a layer named after its file.
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/NumberText.h"
#include "platform/widgets/BackgroundWork.h"
#include "platform/widgets/Dialogs.h"
#include "sondarix/NavWindowControls.h"
#include "sondarix/TFNav.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/formats/ImportDrawing.h"
#include "sondarix/formats/KmlPlacemarkDrawing.h"
#include "sondarix/formats/TTavmorKMZLoader.h"
#include "sondarix/formats/TextPointDrawing.h"
#include "sondarix/survey/AutoEvent.h"
#include "sondarix/survey/SessionPaths.h"
#include "sondarix/windows/TFGPS.h"

namespace {

const char* const kImportFilter =
    "KML/KMZ Files [*.kml;*.kmz]|*.kml;*.kmz|XYZ Files [*.xyz;*.txt;*.csv]|*.xyz;*.txt;*.csv|"
    "AutoCAD 2018 DXF [*.dxf]|*.dxf|All Files [*.*]|*.*";

QString Q(const std::string& text) { return QString::fromStdString(text); }

std::string LowerExtension(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return extension;
}

// The file's last-write time; 0 when it cannot be read.
int64_t FileTime(const std::string& path) {
  std::error_code error;
  const auto time = std::filesystem::last_write_time(path, error);
  return error ? 0 : static_cast<int64_t>(time.time_since_epoch().count());
}

// The import's own converter, from the settings window's parameters of the
// projection in use read once: its worker threads share it with nobody. None,
// with the reason shown, when a parameter is missing or no number.
std::optional<KmlGridConverter> ImportGrid(const TFGPS* settings) {
  if (!settings || settings->edSMA->text().isEmpty() ||
      (settings->cbUseLCCProjection->isChecked() ? settings->eLCCM : settings->edCM)->text().isEmpty()) {
    ShowMessage("Please configure datum parameters in GPS Settings before importing KML/KMZ files.");
    return std::nullopt;
  }
  try {
    return KmlGridConverter(GeodeticEdits(*settings), GeodeticEdits(*settings, true), ChosenProjection(*settings));
  } catch (const ConversionError& error) {
    ShowMessage(QString::fromUtf8(error.what()));
    return std::nullopt;
  }
}

}  // namespace

void TFNav::Import1Click() {
  if (RefusedDuringImport()) return;
  FileDialogOptions options;
  options.filter = kImportFilter;
  const FileDialogResult chosen = Dialogs().ExecuteOpenDialog(this, options);
  if (chosen.Accepted()) {
    const std::string path = chosen.fileName.toStdString();
    // From here until the import has ended, the commands that would change
    // the map's layers or files are refused, and Exit and closing wait: the
    // import's work and its slices fill a layer of the map meanwhile.
    struct Running {
      TFNav& window;
      ~Running() {
        window.importRunning_.clear();
        // Once this command has returned, with the drawing on the map and logged.
        if (window.afterImport_) QTimer::singleShot(0, &window, std::exchange(window.afterImport_, nullptr));
      }
    } running{*this};
    importRunning_ = path;
    const std::filesystem::path file(path);
    const std::string kind = LowerExtension(file);
    const std::string layerName = file.stem().string();
    const bool textPoints = kind == ".xyz" || kind == ".txt" || kind == ".csv";
    const bool kml = kind == ".kml" || kind == ".kmz";
    const int64_t fileTime = textPoints ? FileTime(path) : 0;
    if (textPoints) {
      // Unchanged and still on the map: reading it again would only redraw it.
      const auto known = ImportedFileTimes.find(path);
      if (known != ImportedFileTimes.end() && known->second.time == fileTime) {
        const int32_t existing = fcad->LayerFindByName(Q(layerName));
        if (existing >= 0 && fcad->GetShapeOnLayer(known->second.firstShapeId) == existing) {
          ShowMessage("File unchanged since last import. Skipping.");
          return;
        }
      }
    }
    // A refused KML import leaves every layer as it was.
    std::optional<KmlGridConverter> grid;
    if (kml && !(grid = ImportGrid(FGPS))) return;
    int32_t layer = fcad->LayerFindByName(Q(layerName));
    if (layer < 0) layer = fcad->LayerOpen(Q(layerName));
    else fcad->CadClearShapes(layer);
    fcad->SetLayerAction(layer, 15);

    if (kml) {
      ImportKml(path, layer, layerName, *grid);
    } else if (textPoints) {
      ImportTextPoints(path, layer, layerName, fileTime);
    } else {
      ImportDxf(path);
    }
  }
  OpenWorkingLayers(fcad);
}

bool TFNav::RefusedDuringImport() {
  if (importRunning_.empty()) return false;
  ShowMessage(Q(std::filesystem::path(importRunning_).filename().string() +
                " is still being imported. Please wait until the import has finished."));
  return true;
}

bool TFNav::PutOffUntilImportEnds(std::function<void()> command) {
  if (importRunning_.empty()) return false;
  afterImport_ = std::move(command);
  return true;
}

void TFNav::ImportKml(const std::string& path, int32_t layer, const std::string& layerName,
                      const KmlGridConverter& grid) {
  // Reading and projecting a large drawing takes seconds: they run on worker
  // threads while the map timer and the receivers go on, every point placed
  // on the grid as it is parsed; the canvas is filled here, on the window
  // thread, a slice of shapes per turn of the event loop.
  TTavmorKMZLoader loader;
  loader.OnConvertCoordinates = [&grid](double latitude, double longitude, double* x, double* y) {
    grid.Convert(latitude, longitude, x, y);
  };
  loader.Threads = 0;
  const CanvasModel::NewShapeLook look = fcad->LookOfNewShapes(layer);
  bool loaded = false;
  std::optional<KmlPlacemarkDrawing> drawing;
  QElapsedTimer sinceShown;  // since the drawing was last shown on the map
  const QString fileName = QString::fromStdString(std::filesystem::path(path).filename().string());
  RunInBackgroundThenInSlices(
      this, "Import",
      [&](WorkProgress& progress) {
        progress.SetStage("Reading " + fileName);
        progress.SetPermille(0);
        loader.OnProgress = [&progress](long long done, long long total) { progress.SetFraction(done, total); };
        loaded = loader.LoadFile(path);
        if (!loaded) return;
        // The points are freed as the shapes take their own copies.
        drawing.emplace(std::move(loader.Placemarks), look, loader.Threads);
        progress.SetStage("Drawing " + fileName);
        progress.SetPermille(0);
      },
      [&](WorkProgress& progress) {
        if (!drawing) return false;
        // The shapes are made: a slice only hands them to the map, up to a
        // twentieth of a second of them, so the timers keep their pace.
        const bool more = RepeatForAtMost(50, [&] { return drawing->DrawSome(*fcad, 4096); });
        progress.SetFraction(static_cast<long long>(drawing->Drawn()), static_cast<long long>(drawing->Total()));
        // The map shows the drawing growing twice a second: painting it after
        // every slice would cost more than the slices themselves.
        if (!sinceShown.isValid() || sinceShown.elapsed() >= 500) {
          if (sinceShown.isValid()) fcad->update();
          sinceShown.start();
        }
        return more;
      });
  if (!loaded) {
    ShowMessage(Q("Failed to load KML/KMZ file: " + loader.LastError));
    return;
  }
  AppendAutoEvent("Imported KML/KMZ: " + path + " to layer: " + layerName, EventsLogPath());
  ShowLayoutFolder(path);
  fcad->WorldExtents();
}

void TFNav::ImportTextPoints(const std::string& path, int32_t layer, const std::string& layerName,
                             int64_t fileTime) {
  // As for KML: a million lines are read on a worker thread, and the points
  // go on the map here a slice per turn of the event loop.
  std::optional<TextPointDrawing> drawing;
  const QString fileName = QString::fromStdString(std::filesystem::path(path).filename().string());
  RunInBackgroundThenInSlices(
      this, "Import",
      [&](WorkProgress& progress) {
        progress.SetStage("Reading " + fileName);
        progress.SetPermille(0);
        std::optional<TextPointRead> read = ReadTextPointFile(
            path, [&progress](long long done, long long total) { progress.SetFraction(done, total); });
        if (!read) return;
        drawing.emplace(std::move(*read));
        progress.SetStage("Drawing " + fileName);
        progress.SetPermille(0);
      },
      [&](WorkProgress& progress) {
        if (!drawing) return false;
        const bool more = RepeatForAtMost(100, [&] { return drawing->DrawSome(*fcad, layer, 1000); });
        progress.SetFraction(static_cast<long long>(drawing->Drawn()), static_cast<long long>(drawing->Total()));
        return more;
      });
  if (!drawing) {
    ShowMessage(Q("Failed to open XYZ file: " + path));
    return;
  }
  const TextPointImport& drawn = drawing->Result();
  ImportedFileTimes[path] = {fileTime, drawn.firstShapeId};
  // Lines that gave no point are counted, never dropped without a word.
  const std::string skipped =
      drawn.skipped > 0 ? "; " + IntToStr(drawn.skipped) + " lines could not be read and were skipped" : "";
  AppendAutoEvent("Imported XYZ: " + path + " (" + IntToStr(drawn.points) + " points) to layer: " + layerName +
                      skipped,
                  EventsLogPath());
  ShowLayoutFolder(path);
  fcad->WorldExtents();
  if (drawn.skipped > 0)
    ShowMessage(Q("Imported " + IntToStr(drawn.points) + " points from " + path + skipped + "."));
}

void TFNav::ImportDxf(const std::string& path) {
  const int result = fcad->DXFLoadReplace(Q(path));
  ShowLayoutFolder(path);
  if (result != 0) {
    AppendAutoEvent("Imported DXF: " + path, EventsLogPath());
    return;
  }
  // The reader has already said why when it could tell; the log keeps the reason too.
  const std::string reason =
      fcad->CadFileMessage.isEmpty() ? "no shape was read" : fcad->CadFileMessage.toStdString();
  AppendAutoEvent("Import failed: " + path + " (" + reason + ")", EventsLogPath());
  if (fcad->CadFileMessage.isEmpty()) ShowMessage(Q("DXF import failed: " + path));
}
