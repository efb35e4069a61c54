// The KMZ DXF tools page and the "KMZ" buttons of the geographic grids:
// placemarks of a KML/KMZ file into grdKMZ and on to a DXF drawing, a DXF
// drawing into the preview and on to KML/KMZ, the preview's painting and
// mouse, and the KMZ export of a point grid. Formats live in files/; these
// handlers run the dialogs, build the parameter texts and report.
#include <QAbstractItemView>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "exchange/DxfPairStream.h"
#include "exchange/KmzArchive.h"
#include "geodarix/DatumBoxes.h"
#include "geodarix/FieldError.h"
#include "geodarix/Globals.h"
#include "geodarix/PointConversion.h"
#include "geodarix/PrecisionSnapshot.h"
#include "geodarix/TClickableEdit.h"
#include "geodarix/TGeoForm.h"
#include "geodarix/TPaintBox.h"
#include "geodarix/TStatusBar.h"
#include "geodarix/TextButton.h"
#include "geodarix/TfTMParameters.h"
#include "geodarix/TmParams.h"
#include "geodarix/estimation/DatumWindow.h"
#include "geodarix/files/BomText.h"
#include "geodarix/files/CadPreview.h"
#include "geodarix/files/DrawingKml.h"
#include "geodarix/files/DxfPairReader.h"
#include "geodarix/files/PlacemarkCsv.h"
#include "geodarix/files/PlacemarkFile.h"
#include "geodarix/files/PlacemarkScan.h"
#include "geodarix/files/PointKml.h"
#include "geodarix/files/SimpleDxf.h"
#include "geodarix/files/StringGridModel.h"
#include "geodarix/files/TStringGrid.h"
#include "geodesy/geodesy.h"
#include "platform/Clock.h"
#include "platform/NumberText.h"
#include "platform/TextFiles.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/WorkProgress.h"

struct TGeoForm::KmzToolParams {
  std::string datums;
  std::string tm;
  std::string ellipsoids;
};

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

std::string FileNameOf(const std::string& path) { return QFileInfo(Q(path)).fileName().toStdString(); }

std::string LowerExtension(const std::string& path) {
  const QString suffix = QFileInfo(Q(path)).suffix();
  return suffix.isEmpty() ? std::string() : "." + suffix.toLower().toStdString();
}

// True when the file does not exist yet or the user agrees to replace it.
bool MayReplace(const std::string& path) {
  if (!QFileInfo::exists(Q(path))) return true;
  return MessageDlg("The file already exists:\n" + Q(path) + "\nDo you want to replace it?", TMsgDlgType::mtWarning,
                    mbYesNo) == mrYes;
}

void WriteOrThrow(const std::string& path, std::string_view bytes) {
  if (!WriteFileAtomic(path, bytes)) throw std::runtime_error("The file could not be written: " + path);
}

// The first two numbers of a core result, or nothing.
std::optional<std::pair<double, double>> TwoNumbers(const std::string& result) {
  long double values[2];
  if (ScanResultNumbers(result, values, 2) < 2) return std::nullopt;
  return std::pair{static_cast<double>(values[0]), static_cast<double>(values[1])};
}

void SetPlacemarkColumnWidths(TStringGrid* grid) {
  const int widths[6] = {60, 100, 60, 100, 100, 70};
  for (int col = 0; col < 6; ++col) grid->setColumnWidth(col, widths[col]);
}

// Puts a button at the end of a grid group's button row (before its stretch).
void AddToGridRow(QGroupBox* group, QToolButton* button) {
  auto* layout = static_cast<QVBoxLayout*>(group->layout());
  auto* row = static_cast<QHBoxLayout*>(layout->itemAt(layout->count() - 1)->layout());
  row->insertWidget(row->count() - 1, button);
}

}  // namespace

void TGeoForm::BuildKmzTools() {
  SaveKMZFile = DialogOptions("Save KMZ File", "Google KMZ File [*.kmz]|*.kmz|Google KMZ File [*.kml]|*.kml", {},
                              "*.kmz");
  SaveKMZFile.overwritePrompt = true;
  OpenKMZFile = DialogOptions("Open KMZ File",
                              "Google KMZ [*.kmz]|*.kmz|Google KMZ [*.kml]|*.kml|All files [*.*]|*.*", {}, {});

  AddToGridRow(Grdatum01, NewTextButton(Grdatum01, SpeedButton64, "SpeedButton64", "KMZ", "Export as KMZ"));
  AddToGridRow(Grdatum02, NewTextButton(Grdatum02, SpeedButton72, "SpeedButton72", "KMZ", "Export as KMZ"));
  AddToGridRow(Grutm01, NewTextButton(Grutm01, SpeedButton79, "SpeedButton79", "KMZ", "Export as KMZ"));

  auto* kmzRow = new QHBoxLayout;
  kmzRow->addWidget(NewTextButton(Panel1, bKMZOpen, "bKMZOpen", "Open KML/KMZ", "Open a KML or KMZ file"));
  kmzRow->addStretch();
  kmzRow->addWidget(NewTextButton(Panel1, bKMZtoDXF, "bKMZtoDXF", "Export DXF", "Write the placemarks as DXF"));
  static_cast<QVBoxLayout*>(Panel1->layout())->insertLayout(0, kmzRow);
  auto* dxfRow = new QHBoxLayout;
  dxfRow->addWidget(NewTextButton(gDXFView, bDXFtoKMZ, "bDXFtoKMZ", "Export KML/KMZ", "Write the drawing as KML"));
  dxfRow->addStretch();
  dxfRow->addWidget(NewTextButton(gDXFView, bDXFOpen, "bDXFOpen", "Open DXF", "Open a DXF drawing"));
  static_cast<QVBoxLayout*>(gDXFView->layout())->insertLayout(0, dxfRow);
  pbCAD->setMinimumSize(100, 100);
  grdKMZ->SetEditable(false);
  grdKMZ->setSelectionBehavior(QAbstractItemView::SelectRows);
  SetPlacemarkColumnWidths(grdKMZ);

  const std::pair<QToolButton*, void (TGeoForm::*)()> buttons[] = {
      {SpeedButton64, &TGeoForm::SpeedButton64Click}, {SpeedButton72, &TGeoForm::SpeedButton72KMZClick},
      {SpeedButton79, &TGeoForm::SpeedButton79Click}, {bKMZOpen, &TGeoForm::bKMZOpenClick},
      {bKMZtoDXF, &TGeoForm::bKMZtoDXFClick},         {bDXFOpen, &TGeoForm::bDXFOpenClick},
      {bDXFtoKMZ, &TGeoForm::bDXFtoKMZClick}};
  for (const auto& [button, handler] : buttons) connect(button, &QToolButton::clicked, this, handler);
  connect(eDatum7, &TClickableEdit::Click, this, &TGeoForm::eDatum7Click);
  connect(pbCAD, &TPaintBox::Paint, this, &TGeoForm::pbCADPaint);
  connect(pbCAD, &TPaintBox::MouseDown, this, &TGeoForm::pbCADMouseDown);
  connect(pbCAD, &TPaintBox::MouseMove, this, &TGeoForm::pbCADMouseMove);
  connect(pbCAD, &TPaintBox::MouseUp, this, &TGeoForm::pbCADMouseUp);
  connect(pbCAD, &TPaintBox::Wheel, this, &TGeoForm::FormMouseWheel);
}

// ---- KMZ export of point grids -------------------------------------------------------------

void GridToKmz(TStringGrid* grid, const QString& baseFileName) {
  const std::vector<KmlPoint> points = UsableKmlPoints(*grid->Model());
  if (points.empty()) return;
  const std::string base = baseFileName.toStdString();
  const std::string archive = ReplaceFileExtension(base, ".vxg.kmz");
  const std::string document = ReplaceFileExtension(base, ".vxg.kml");
  if (!MayReplace(archive)) return;
  // The document goes straight into the archive: no unpacked file to clash with.
  WriteOrThrow(archive, BuildKmzArchive(FileNameOf(document), BuildPointKml(FileNameOf(archive), points)));
  ShowMessage("KMZ file created: " + QFileInfo(Q(archive)).absoluteFilePath());
  Dialogs().OpenUrl(Q(archive));
}

void TGeoForm::ExportGridKmz(TStringGrid* grid) {
  QString base = OpenDialog1.fileName;
  if (base.isEmpty()) {
    const FileDialogResult chosen = Dialogs().ExecuteSaveDialog(this, SaveKMZFile);
    if (!chosen.Accepted()) return;
    base = chosen.fileName;
  }
  GridToKmz(grid, base);
}

void TGeoForm::SpeedButton64Click() { ExportGridKmz(datumTrGrid1); }
void TGeoForm::SpeedButton79Click() { ExportGridKmz(utmDMS); }
void TGeoForm::SpeedButton72KMZClick() { ExportGridKmz(datumTrGrid2); }

// ---- datum box and parameters ----------------------------------------------------------------

void TGeoForm::eDatum7Click() {
  ToggleDatumName(eDatum7, fd->TargetDatumName, fd->SourceDatumName);
  ColorDatumName(eDatum7, fd->TargetDatumName, fd->SourceDatumName);
}

std::optional<TGeoForm::KmzToolParams> TGeoForm::BuildKmzToolParams(bool sourceFirst) {
  // A box naming neither datum would give empty parameter texts and files
  // of meaningless or no coordinates.
  if (eDatum7->text() != fd->TargetDatumName->text() && eDatum7->text() != fd->SourceDatumName->text()) {
    ShowMessage("The datum box names neither datum of the datum window.\nClick it to select the datum first.");
    return std::nullopt;
  }
  try {
    KmzToolParams params;
    params.tm = BuildTmParams(fTMParameters->CM, fTMParameters->RL, fTMParameters->SF, fTMParameters->FE,
                              fTMParameters->FN);
    // The box names both datums of the pair, so the order matters only when
    // both datums carry its name: the DXF export then takes (A, B), the KML
    // export (B, A).
    if (sourceFirst) {
      params.ellipsoids = BuildEllipsoidPairParams(fd->SourceDatumName, fd->TargetDatumName, eDatum7, eDatum7,
                                                   fd->LOCa, fd->LOCf_1, fd->WGSa, fd->WGSf_1);
      params.datums = BuildDatumPairParams(fd->SourceDatumName, fd->TargetDatumName, eDatum7, eDatum7,
                                           fd->DatumBEdits(), fd->DatumAEdits());
    } else {
      params.ellipsoids = BuildEllipsoidPairParams(fd->TargetDatumName, fd->SourceDatumName, eDatum7, eDatum7,
                                                   fd->WGSa, fd->WGSf_1, fd->LOCa, fd->LOCf_1);
      params.datums = BuildDatumPairParams(fd->TargetDatumName, fd->SourceDatumName, eDatum7, eDatum7,
                                           fd->DatumAEdits(), fd->DatumBEdits());
    }
    return params;
  } catch (const FieldError& error) {
    ShowMessage(QString::fromStdString(error.what()));
    return std::nullopt;
  }
}

// ---- KML/KMZ import and placemark DXF export ---------------------------------------------------
//
// The files are read, scanned, projected and written on the worker thread,
// under the progress window; the grid, the preview and the messages are
// filled on the window thread once the work has handed back. Cancel stops
// the work between its steps, or between two tuples while it projects,
// before anything is written, and leaves the page as it was.

namespace {

// Ends work that was asked to stop, between two tuples or two steps.
struct WorkStopped {};

void StopIfAsked(const WorkProgress& progress) {
  if (progress.CancelRequested()) throw WorkStopped{};
}

// A projection through the core on the worker thread, with the decimals the
// precision window showed when the command started; moves the bar.
template <typename Convert>
auto CountedConversion(WorkProgress& progress, size_t total, Convert convert) {
  return [&progress, total, convert, done = size_t{0}](double a, double b) mutable {
    StopIfAsked(progress);
    progress.SetFraction(static_cast<long long>(++done), static_cast<long long>(total));
    return convert(a, b);
  };
}

}  // namespace

struct TGeoForm::KmzReading {
  bool stopped = false;
  KmlTextRead read = KmlTextRead::kNoText;
  bool scanFailed = false;  // the scan or the CSV file failed
  bool filled = false;  // the work's grid holds the placemark table; not when no placemark gave a row
  int points = 0;
  int lines = 0;
  int polygons = 0;
  bool csvWritten = false;
};

void TGeoForm::bKMZOpenClick() {
  if (FileWorkRefused()) return;
  const FileDialogResult chosen = Dialogs().ExecuteOpenDialog(this, OpenKMZFile);
  if (!chosen.Accepted()) return;
  const std::string path = chosen.fileName.toStdString();
  const QString name = QFileInfo(chosen.fileName).fileName();
  // The work fills a grid of its own, which the window makes, takes and frees.
  auto grid = std::make_shared<StringGridModel>(6, 2);
  fileWork_->Start<KmzReading>(
      "Reading " + name, -1,
      [path, name, grid](WorkProgress& progress) {
        KmzReading reading;
        std::string kml;
        reading.read = ReadKmlText(path, kml, [&progress](size_t done, size_t total) {
          progress.SetFraction(static_cast<long long>(done), static_cast<long long>(total));
          return !progress.CancelRequested();
        });
        if (reading.read != KmlTextRead::kRead) return reading;
        try {
          StopIfAsked(progress);
          progress.SetStage("Reading the placemarks of " + name);
          progress.SetPermille(0);
          const PlacemarkIndex index = FindPlacemarks(kml, [&progress, size = kml.size()](size_t done) {
            progress.SetFraction(static_cast<long long>(done), static_cast<long long>(size));
            return !progress.CancelRequested();
          });
          StopIfAsked(progress);
          // An empty table written over the grid and into the CSV would look like a result.
          if (index.rows == 0) return reading;
          reading.points = index.points;
          reading.lines = index.lines;
          reading.polygons = index.polygons;
          progress.SetStage("Filling the grid with the placemarks of " + name);
          progress.SetPermille(-1);
          if (!FillPlacemarkGrid(*grid, index, [&progress] { return !progress.CancelRequested(); }))
            throw WorkStopped{};
          reading.filled = true;
          StopIfAsked(progress);
          progress.SetStage("Writing " + name + ".csv");
          const std::string csv = PlacemarkCsvText(*grid);
          StopIfAsked(progress);
          WriteOrThrow(path + ".csv", csv);
          reading.csvWritten = true;
        } catch (const WorkStopped&) {
          reading.stopped = true;
        } catch (const std::exception&) {
          reading.scanFailed = true;
        }
        return reading;
      },
      [this, path, shown = chosen.fileName, name, grid](KmzReading& reading) {
        if (reading.stopped) return;
        switch (reading.read) {
          case KmlTextRead::kTooLarge:
            ShowMessage("The KML document in this archive is larger than 512 MB and was not read:\n" + shown);
            return;
          case KmlTextRead::kNoText:
            ShowMessage("No KML content found in the file.");
            return;
          case KmlTextRead::kStopped:
            return;
          case KmlTextRead::kRead:
            break;
        }
        if (reading.scanFailed && !reading.filled) {
          ShowMessage("Error parsing KML content.");
          return;
        }
        if (!reading.filled) {
          ShowMessage("No placemark with coordinates found in the file:\n" + shown);
          return;
        }
        // The grid takes the filled table whole; the old rows go with the work's grid.
        grdKMZ->Model()->SwapCells(*grid);
        SetPlacemarkColumnWidths(grdKMZ);
        gKMZView->setTitle(QString("KMZ View - %1 (%2 points, %3 lines, %4 polygons)")
                               .arg(name)
                               .arg(reading.points)
                               .arg(reading.lines)
                               .arg(reading.polygons));
        Status->SetPanelText(2, shown);
        kmzSourcePath_ = path;
        if (!reading.csvWritten) ShowMessage("Error parsing KML content.");
      });
}

struct TGeoForm::KmzDrawing {
  bool stopped = false;
  SimpleDxf dxf;
  CadGeometryLists drawn;
};

void TGeoForm::bKMZtoDXFClick() {
  if (FileWorkRefused()) return;
  std::vector<PlacemarkRow> rows;
  bool anyFeature = false;
  for (int row = 1; row < grdKMZ->RowCount(); ++row) {
    PlacemarkRow placemark{grdKMZ->Cell(0, row), grdKMZ->Cell(1, row), grdKMZ->Cell(2, row),
                           grdKMZ->Cell(3, row), grdKMZ->Cell(4, row), grdKMZ->Cell(5, row)};
    const QString type = Q(placemark.type).trimmed();
    anyFeature = anyFeature || type == "POINT" || type == "LINE" || type == "POLYGON";
    rows.push_back(std::move(placemark));
  }
  if (!anyFeature) {
    ShowMessage("No points, lines or polygons found in the loaded data.");
    return;
  }
  if (kmzSourcePath_.empty()) {
    ShowMessage("No source file loaded.");
    return;
  }
  const std::optional<KmzToolParams> params = BuildKmzToolParams(false);
  if (!params) return;
  const std::string dxfPath = kmzSourcePath_ + ".dxf";
  const QString tm = QString("UTM: CM=%1, RL=%2, SF=%3, FE=%4, FN=%5")
                         .arg(fTMParameters->CM->text(), fTMParameters->RL->text(), fTMParameters->SF->text(),
                              fTMParameters->FE->text(), fTMParameters->FN->text());
  fileWork_->Start<KmzDrawing>(
      "Projecting the placemarks", 0,
      [rows = std::move(rows), params = *params, precision = PrecisionSnapshot(CurrentPrecision()),
       dxfPath](WorkProgress& progress) {
        const ScopedPrecisionProvider decimals(precision);
        KmzDrawing drawing;
        try {
          drawing.dxf = BuildSimpleDxf(
              rows, CountedConversion(progress, rows.size(), [&params](double lat, double lon) {
                return TwoNumbers(GeographicToGrid(FloatToStr(lat) + " " + FloatToStr(lon), params.datums, params.tm,
                                                   params.ellipsoids));
              }),
              drawing.drawn);
          StopIfAsked(progress);
        } catch (const WorkStopped&) {
          drawing.stopped = true;
          return drawing;
        }
        progress.SetStage("Writing " + QFileInfo(Q(dxfPath)).fileName());
        progress.SetPermille(-1);
        WriteOrThrow(dxfPath, drawing.dxf.text);
        return drawing;
      },
      [this, dxfPath, tm](KmzDrawing& drawing) {
        if (drawing.stopped) return;
        ShowMessage(QString("DXF file created: %1\n%2 points, %3 lines, %4 polygons converted.\n%5")
                        .arg(Q(dxfPath))
                        .arg(drawing.dxf.points)
                        .arg(drawing.dxf.lines)
                        .arg(drawing.dxf.polygons)
                        .arg(tm));
        Status->SetPanelText(2, Q(dxfPath));
        cadSourcePath_ = dxfPath;
        Dialogs().ShowInFileManager(Q(dxfPath));
        Cad.ReplaceVertices(std::move(drawing.drawn));
        pbCAD->update();
      });
}

// ---- DXF import and KML export of drawings -------------------------------------------------------

struct TGeoForm::DxfReading {
  bool stopped = false;
  bool readable = false;
  std::optional<std::string> streamError;  // the DXF pairs were broken
  CadGeometryLists drawing;
  size_t vertices = 0;
};

void TGeoForm::bDXFOpenClick() {
  if (FileWorkRefused()) return;
  const FileDialogResult chosen = Dialogs().ExecuteOpenDialog(
      this, DialogOptions("Open DXF File", "DXF Files (*.dxf)|*.dxf|All Files (*.*)|*.*", {}, {}));
  if (!chosen.Accepted()) return;
  const std::string path = chosen.fileName.toStdString();
  const QString name = QFileInfo(chosen.fileName).fileName();
  fileWork_->Start<DxfReading>(
      "Reading " + name, -1,
      [path, name](WorkProgress& progress) {
        DxfReading reading;
        std::string bytes;
        if (!ReadWholeFile(path, bytes)) return reading;
        reading.readable = true;
        if ((reading.stopped = progress.CancelRequested())) return reading;
        progress.SetStage("Reading the entities of " + name);
        try {
          reading.vertices = ReadDxfEntities(DecodeBomText(std::move(bytes), EightBitText::kCp1254), reading.drawing);
        } catch (const DxfStreamError& error) {
          reading.streamError = error.what();
        }
        reading.stopped = progress.CancelRequested();
        return reading;
      },
      [this, path, shown = chosen.fileName](DxfReading& reading) {
        if (reading.stopped) return;
        if (!reading.readable) {
          ShowMessage("Failed to load DXF file: " + shown);
          return;
        }
        if (reading.streamError) {
          ShowMessage("Failed to load DXF file: " + shown + "\n" + QString::fromUtf8(*reading.streamError));
          return;
        }
        Cad.ReplaceVertices(std::move(reading.drawing));
        ResetCadView();
        Status->SetPanelText(2, shown);
        cadSourcePath_ = path;
        ShowMessage(QString("Loaded %1 vertices from DXF file.").arg(reading.vertices));
      });
}

struct TGeoForm::KmlWriting {
  bool stopped = false;
  DrawingKml kml;
};

void TGeoForm::bDXFtoKMZClick() {
  if (FileWorkRefused()) return;
  if (Cad.Count() == 0) {
    ShowMessage("No DXF data loaded. Please open a DXF file first.");
    return;
  }
  FileDialogOptions options = DialogOptions("Save as KML/KMZ", "KML Files (*.kml)|*.kml|KMZ Files (*.kmz)|*.kmz", {},
                                            {}, Q(ReplaceFileExtension(cadSourcePath_.empty() ? "output" : cadSourcePath_, ".kml")));
  // The replacement question comes below, for the file actually written.
  options.overwritePrompt = false;
  const FileDialogResult chosen = Dialogs().ExecuteSaveDialog(this, options);
  if (!chosen.Accepted()) return;
  const std::string path = chosen.fileName.toStdString();
  const bool kmz = LowerExtension(path) == ".kmz";
  const std::optional<KmzToolParams> params = BuildKmzToolParams(true);
  if (!params) return;
  if (!MayReplace(path)) return;
  // The worker reads its own copy: the preview keeps painting the model meanwhile.
  auto model = std::make_shared<const CadGeometryLists>(Cad);
  fileWork_->Start<KmlWriting>(
      "Converting the drawing's vertices", 0,
      [model, path, kmz, params = *params, precision = PrecisionSnapshot(CurrentPrecision())](WorkProgress& progress) {
        const ScopedPrecisionProvider decimals(precision);
        KmlWriting writing;
        try {
          writing.kml = BuildDrawingKml(*model, FileNameOf(path),
                                        CountedConversion(progress, model->Count(), [&params](double x, double y) {
                                          return TwoNumbers(GridToGeographic(FloatToStr(x) + " " + FloatToStr(y),
                                                                             params.datums, params.tm,
                                                                             params.ellipsoids));
                                        }));
          StopIfAsked(progress);
        } catch (const WorkStopped&) {
          writing.stopped = true;
          return writing;
        }
        progress.SetStage("Writing " + QFileInfo(Q(path)).fileName());
        progress.SetPermille(-1);
        if (kmz)
          WriteOrThrow(path, BuildKmzArchive(FileNameOf(ReplaceFileExtension(path, ".kml")), writing.kml.text));
        else
          WriteOrThrow(path, writing.kml.text);
        return writing;
      },
      [shown = chosen.fileName](KmlWriting& writing) {
        if (writing.stopped) return;
        ShowMessage(QString("KML file saved: %1\n%2 points, %3 lines, %4 polygons exported.")
                        .arg(shown)
                        .arg(writing.kml.points)
                        .arg(writing.kml.lines)
                        .arg(writing.kml.polygons));
        Dialogs().ShowInFileManager(shown);
      });
}

// ---- drawing preview ----------------------------------------------------------------------------

void TGeoForm::pbCADPaint(QPainter& canvas) {
  const int width = pbCAD->width();
  const int height = pbCAD->height();
  canvas.fillRect(0, 0, width, height, Qt::white);
  DrawCadGrid(Cad, canvas, width, height);
  DrawCadEntities(Cad, canvas, width, height);
}

void TGeoForm::ResetCadView() {
  Cad.ResetView();
  pbCAD->update();
}

void TGeoForm::FormMouseWheel(int wheelDelta, QPoint mousePosition, bool& handled) {
  if (!pbCAD->rect().contains(pbCAD->mapFromGlobal(mousePosition))) return;
  ZoomCadView(Cad, wheelDelta);
  pbCAD->update();
  handled = true;
}

void TGeoForm::pbCADMouseDown(Qt::MouseButton button, int x, int y) {
  if (button != Qt::MiddleButton) return;
  if (PressCadMiddle(Cad, x, y, GetTickCount()))
    pbCAD->setCursor(Qt::SizeAllCursor);
  else
    ResetCadView();
}

void TGeoForm::pbCADMouseMove(int x, int y) {
  if (!Cad.CadPanning) return;
  DragCadView(Cad, x, y, pbCAD->width(), pbCAD->height());
  pbCAD->update();
}

void TGeoForm::pbCADMouseUp(Qt::MouseButton button, int, int) {
  if (button != Qt::MiddleButton) return;
  Cad.CadPanning = false;
  pbCAD->unsetCursor();
}
