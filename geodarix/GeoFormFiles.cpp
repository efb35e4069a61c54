// The file buttons of the conversion panels: open a coordinate file into a
// grid (or, when it is too large for one, preview it and convert it straight
// into a new file), save a grid as a text file (the projected TM panel also a thinned
// copy of its points), renumber a grid's points, and copy and paste the
// single-point edits through the clipboard window. The file formats and
// readers live in files/; these handlers run the dialogs and show the outcome.
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>
#include <memory>
#include <system_error>

#include "geodarix/ControlPlace.h"
#include "geodarix/DatumBoxes.h"
#include "geodarix/FieldError.h"
#include "geodarix/Globals.h"
#include "geodarix/PrecisionSnapshot.h"
#include "geodarix/TClickableEdit.h"
#include "geodarix/TGeoForm.h"
#include "geodarix/TextButton.h"
#include "geodarix/TStatusBar.h"
#include "geodarix/Tfc.h"
#include "geodarix/estimation/DatumWindow.h"
#include "geodarix/estimation/GridTransformation.h"
#include "geodarix/files/CoordinateFileConverter.h"
#include "geodarix/files/CoordinateLineReader.h"
#include "geodarix/files/CoordinatePoint.h"
#include "geodarix/files/CoordinateReaders.h"
#include "geodarix/files/GridHelpers.h"
#include "geodarix/files/GridText.h"
#include "geodarix/files/PointThinning.h"
#include "geodarix/files/TStringGrid.h"
#include "geodesy/geodesy.h"
#include "platform/NumberText.h"
#include "platform/TextFiles.h"

namespace {

// Larger files are not loaded into a grid.
constexpr long kGridLineLimit = 500000;

const char* const kOpenGeographic = "Open Geographic Coordinate File";
const char* const kOpenUtm = "Open UTM Coordinate File";
const char* const kOpenEcef = "Open ECEF Coordinate File";
const char* const kSaveUtm = "Save Output UTM File";
const char* const kSaveGeographic = "Save Output Geographic File";
const char* const kSaveEcef = "Save Output ECEF File";
const char* const kSaveCoordinate = "Save Output Coordinate File";
const char* const kNoParameters = "Please first calculate the transformation parameters.";

// The rows of a preview: the header and five points.
constexpr int kPreviewPoints = 5;

QString CannotSave(const std::string& path) {
  return "Error: The file could not be saved:\n" + QString::fromStdString(path);
}

QToolButton* NewFileButton(QWidget* parent, QToolButton*& field, const char* name, QStyle::StandardPixmap pixmap,
                           const QString& hint) {
  field = new QToolButton(parent);
  field->setObjectName(name);
  field->setIcon(parent->style()->standardIcon(pixmap));
  field->setToolTip(hint);
  return field;
}

// A new row of widgets at the bottom of a grid group (grid above, rows below).
void AddGridRow(QGroupBox* group, std::initializer_list<QWidget*> widgets) {
  auto* row = new QHBoxLayout;
  for (QWidget* widget : widgets) row->addWidget(widget);
  row->addStretch();
  static_cast<QVBoxLayout*>(group->layout())->addLayout(row);
}

// A new row of widgets at the bottom of a single-point group (a grid of fields).
void AddPointRow(QGroupBox* group, std::initializer_list<QWidget*> widgets) {
  auto* row = new QHBoxLayout;
  for (QWidget* widget : widgets) row->addWidget(widget);
  row->addStretch();
  auto* layout = static_cast<QGridLayout*>(group->layout());
  layout->addLayout(row, layout->rowCount(), 0, 1, layout->columnCount());
}

// Copy: the panel's three edits into the clipboard slots; a panel with two
// edits puts a blank into slot 3.
void CopyPoint(QLineEdit* first, QLineEdit* second, QLineEdit* third) {
  if (fc == nullptr) return;
  fc->Edit1->setText(first->text());
  fc->Edit2->setText(second->text());
  fc->Edit3->setText(third != nullptr ? third->text() : QString(" "));
}

// Paste: only when all three slots hold text (a blank counts); a panel with
// two edits takes slots 1 and 2.
void PastePoint(QLineEdit* first, QLineEdit* second, QLineEdit* third) {
  if (fc == nullptr) return;
  if (fc->Edit1->text().isEmpty() || fc->Edit2->text().isEmpty() || fc->Edit3->text().isEmpty()) return;
  first->setText(fc->Edit1->text());
  second->setText(fc->Edit2->text());
  if (third != nullptr) third->setText(fc->Edit3->text());
}

}  // namespace

void TGeoForm::BuildFileButtons() {
  OpenDialog1 = DialogOptions("OPEN ASCII FILE", "Text files [*.txt]|*.txt|All files [*.*]|*.*", {}, "*.txt");
  SDtxt = DialogOptions("SAVE AS ASCII FILE", kGridTextFilter, {}, "*.txt");
  SDtxt.overwritePrompt = true;

  struct GridRow {
    QGroupBox* group;
    QToolButton*& open;
    const char* openName;
    QToolButton*& save;
    const char* saveName;
    QToolButton*& renumber;
    const char* renumberName;
  };
  const GridRow rows[] = {
      {Grecef01, sGeoFileOpen3, "sGeoFileOpen3", Save1, "Save1", SpeedButton67, "SpeedButton67"},
      {Grecef02, bECEFFileOpen, "bECEFFileOpen", Save2, "Save2", SpeedButton68, "SpeedButton68"},
      {Grdatum01, sGeoFileOpen1, "sGeoFileOpen1", Save3, "Save3", SpeedButton69, "SpeedButton69"},
      {Grdatum02, sGeoFileOpen2, "sGeoFileOpen2", Save4, "Save4", SpeedButton70, "SpeedButton70"},
      {Grutm01, sGeoFileOpen, "sGeoFileOpen", Save5, "Save5", SpeedButton71, "SpeedButton71"},
      {Grutm02, sUTMFileOpen, "sUTMFileOpen", Save6, "Save6", SpeedButton80, "SpeedButton80"},
      {Grxyz01, bECEFFileOpen1, "bECEFFileOpen1", Save7, "Save7", SpeedButton74, "SpeedButton74"},
      {Grxyz02, bECEFFileOpen2, "bECEFFileOpen2", Save8, "Save8", SpeedButton73, "SpeedButton73"},
      {Graffine01, sUTMFileOpen1, "sUTMFileOpen1", Save9, "Save9", SpeedButton75, "SpeedButton75"},
      {Graffine02, sUTMFileOpen2, "sUTMFileOpen2", Save10, "Save10", SpeedButton77, "SpeedButton77"},
      {Grsimilarity01, sUTMFileOpen3, "sUTMFileOpen3", Save11, "Save11", SpeedButton76, "SpeedButton76"},
      {Grsimilarity02, sUTMFileOpen4, "sUTMFileOpen4", Save12, "Save12", SpeedButton78, "SpeedButton78"},
  };
  // A right click in a grid group offers to purge every conversion grid.
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  PurgeAllConversionTables1 = PopupMenu1->addAction("Purge All Conversion Tables");
  PurgeAllConversionTables1->setObjectName("PurgeAllConversionTables1");
  RegenerateCells1 = PopupMenu1->addAction("Regenerate Cells");
  RegenerateCells1->setObjectName("RegenerateCells1");
  RegenerateCells1->setVisible(false);
  connect(PurgeAllConversionTables1, &QAction::triggered, this, &TGeoForm::PurgeAllConversionTables1Click);
  connect(RegenerateCells1, &QAction::triggered, this, &TGeoForm::RegenerateCells1Click);

  for (const GridRow& row : rows) {
    row.group->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(row.group, &QWidget::customContextMenuRequested, this,
            [this, group = row.group](const QPoint& at) { PopupMenu1->popup(group->mapToGlobal(at)); });
    NewFileButton(row.group, row.open, row.openName, QStyle::SP_DialogOpenButton, "Open coordinate file");
    NewFileButton(row.group, row.save, row.saveName, QStyle::SP_DialogSaveButton, "Save as ASCII file");
    NewTextButton(row.group, row.renumber, row.renumberName, "1..n", "Renumerate point IDs");
    if (row.group == Grutm02) {
      cSpacing = new QCheckBox("Save with spacing", row.group);
      cSpacing->setObjectName("cSpacing");
      eSpacing = new QLineEdit("0", row.group);
      eSpacing->setObjectName("eSpacing");
      eSpacing->setMaximumWidth(60);
      AddGridRow(row.group, {row.open, row.save, row.renumber, cSpacing, eSpacing});
    } else {
      AddGridRow(row.group, {row.open, row.save, row.renumber});
    }
  }

  struct PointRow {
    QGroupBox* group;
    QToolButton*& copy;
    const char* copyName;
    QToolButton*& paste;
    const char* pasteName;
  };
  const PointRow points[] = {
      {GroupBox10, SpeedButton38, "SpeedButton38", SpeedButton37, "SpeedButton37"},
      {GroupBox12, SpeedButton40, "SpeedButton40", SpeedButton39, "SpeedButton39"},
      {GroupBox14, SpeedButton42, "SpeedButton42", SpeedButton41, "SpeedButton41"},
      {GroupBox17, SpeedButton44, "SpeedButton44", SpeedButton43, "SpeedButton43"},
      {GroupBox21, SpeedButton24, "SpeedButton24", SpeedButton25, "SpeedButton25"},
      {GroupBox20, SpeedButton36, "SpeedButton36", SpeedButton35, "SpeedButton35"},
      {GroupBox33, SpeedButton46, "SpeedButton46", SpeedButton45, "SpeedButton45"},
      {GroupBox32, SpeedButton48, "SpeedButton48", SpeedButton47, "SpeedButton47"},
  };
  for (const PointRow& row : points) {
    NewTextButton(row.group, row.copy, row.copyName, "Copy", "Copy to the clipboard window");
    NewTextButton(row.group, row.paste, row.pasteName, "Paste", "Paste from the clipboard window");
    AddPointRow(row.group, {row.copy, row.paste});
  }

  const std::pair<QToolButton*, void (TGeoForm::*)()> handlers[] = {
      {Save1, &TGeoForm::Save1Click},
      {Save2, &TGeoForm::Save2Click},
      {Save3, &TGeoForm::Save3Click},
      {Save4, &TGeoForm::Save4Click},
      {Save5, &TGeoForm::Save5Click},
      {Save6, &TGeoForm::Save6Click},
      {Save7, &TGeoForm::Save7Click},
      {Save8, &TGeoForm::Save8Click},
      {Save9, &TGeoForm::Save9Click},
      {Save10, &TGeoForm::Save10Click},
      {Save11, &TGeoForm::Save11Click},
      {Save12, &TGeoForm::Save12Click},
      {sGeoFileOpen, &TGeoForm::sGeoFileOpenClick},
      {sUTMFileOpen, &TGeoForm::sUTMFileOpenClick},
      {sGeoFileOpen1, &TGeoForm::sGeoFileOpen1Click},
      {sGeoFileOpen2, &TGeoForm::sGeoFileOpen2Click},
      {sGeoFileOpen3, &TGeoForm::sGeoFileOpen3Click},
      {bECEFFileOpen, &TGeoForm::bECEFFileOpenClick},
      {bECEFFileOpen1, &TGeoForm::bECEFFileOpen1Click},
      {bECEFFileOpen2, &TGeoForm::bECEFFileOpen2Click},
      {sUTMFileOpen1, &TGeoForm::sUTMFileOpen1Click},
      {sUTMFileOpen2, &TGeoForm::sUTMFileOpen2Click},
      {sUTMFileOpen3, &TGeoForm::sUTMFileOpen3Click},
      {sUTMFileOpen4, &TGeoForm::sUTMFileOpen4Click},
      {SpeedButton67, &TGeoForm::SpeedButton67Click},
      {SpeedButton68, &TGeoForm::SpeedButton68Click},
      {SpeedButton69, &TGeoForm::SpeedButton69Click},
      {SpeedButton70, &TGeoForm::SpeedButton70Click},
      {SpeedButton71, &TGeoForm::SpeedButton71Click},
      {SpeedButton80, &TGeoForm::SpeedButton72Click},
      {SpeedButton74, &TGeoForm::SpeedButton74Click},
      {SpeedButton73, &TGeoForm::SpeedButton73Click},
      {SpeedButton75, &TGeoForm::SpeedButton75Click},
      {SpeedButton77, &TGeoForm::SpeedButton77Click},
      {SpeedButton76, &TGeoForm::SpeedButton76Click},
      {SpeedButton78, &TGeoForm::SpeedButton78Click},
      {SpeedButton24, &TGeoForm::SpeedButton24Click},
      {SpeedButton25, &TGeoForm::SpeedButton25Click},
      {SpeedButton35, &TGeoForm::SpeedButton35Click},
      {SpeedButton36, &TGeoForm::SpeedButton36Click},
      {SpeedButton37, &TGeoForm::SpeedButton37Click},
      {SpeedButton38, &TGeoForm::SpeedButton38Click},
      {SpeedButton39, &TGeoForm::SpeedButton39Click},
      {SpeedButton40, &TGeoForm::SpeedButton40Click},
      {SpeedButton41, &TGeoForm::SpeedButton41Click},
      {SpeedButton42, &TGeoForm::SpeedButton42Click},
      {SpeedButton43, &TGeoForm::SpeedButton43Click},
      {SpeedButton44, &TGeoForm::SpeedButton44Click},
      {SpeedButton45, &TGeoForm::SpeedButton45Click},
      {SpeedButton46, &TGeoForm::SpeedButton46Click},
      {SpeedButton47, &TGeoForm::SpeedButton47Click},
      {SpeedButton48, &TGeoForm::SpeedButton48Click}};
  for (const auto& [button, handler] : handlers) connect(button, &QToolButton::clicked, this, handler);
}

QString TGeoForm::ExecuteOpenDialog1(const QString& title) {
  OpenDialog1.title = title;
  const FileDialogResult chosen = Dialogs().ExecuteOpenDialog(this, OpenDialog1);
  if (!chosen.Accepted()) return {};
  OpenDialog1.fileName = chosen.fileName;
  OpenDialog1.filterIndex = chosen.filterIndex;
  return chosen.fileName;
}

// ---- open and convert -------------------------------------------------------------------

// The parameters a conversion needs, or the message why it cannot run.
using PrepareConversion = std::function<bool(FileConversionJob& job)>;

struct TGeoForm::CoordinateFileButton {
  const char* openTitle;
  CoordinateKind kind;  // what the files hold: the reader of those that fit a grid
  FileConversion conversion;
  const char* question;
  const char* saveTitle;
  PrepareConversion prepare;
};

namespace {

// The datum parameter texts, checked before anything is asked or written:
// a box that names no datum would give meaningless points.
bool PrepareGeodetic(FileConversionJob& job, const QLineEdit* box1, const QLineEdit* box2,
                     const std::optional<TmBoxes>& tm = std::nullopt) {
  try {
    job.params = BuildConversionParams(box1, box2, tm);
  } catch (const FieldError& error) {
    ShowMessage(QString::fromStdString(error.what()));
    return false;
  }
  if (!job.params.datums.empty()) return true;
  const auto namesDatum = [](const QLineEdit* box) {
    return box->text() == fd->TargetDatumName->text() || box->text() == fd->SourceDatumName->text();
  };
  const QLineEdit* unnamed = namesDatum(box1) ? box2 : box1;
  ShowMessage(QString("The datum box %1 shows no datum (\"%2\").\nClick it to select a datum, then convert the file.")
                  .arg(ControlPlace(unnamed), unnamed->text()));
  return false;
}

// The planar parameters from the labels, checked before the output exists.
template <typename MakeMap>
bool PreparePlanar(FileConversionJob& job, MakeMap makeMap) {
  try {
    job.planar = makeMap();
  } catch (const ParameterTextError&) {
    ShowMessage(kNoParameters);
    return false;
  } catch (const SingularParametersError& error) {
    ShowMessage(QString::fromStdString(error.what()));
    return false;
  }
  return true;
}

// The main window's commands stay disabled while a conversion runs on the
// worker thread and the window repaints, so no other command can start and
// share the progress window.
class CommandsDisabled {
 public:
  explicit CommandsDisabled(QMainWindow* window) {
    std::vector<QWidget*> parts = {window->menuBar(), window->centralWidget()};
    for (QToolBar* bar : window->findChildren<QToolBar*>()) parts.push_back(bar);
    for (QWidget* part : parts) {
      if (part == nullptr || !part->isEnabled()) continue;
      part->setEnabled(false);
      disabled_.emplace_back(part);
    }
  }
  ~CommandsDisabled() {
    for (const QPointer<QWidget>& part : disabled_)
      if (part) part->setEnabled(true);
  }
  CommandsDisabled(const CommandsDisabled&) = delete;
  CommandsDisabled& operator=(const CommandsDisabled&) = delete;

 private:
  std::vector<QPointer<QWidget>> disabled_;  // those this guard disabled
};

// Fills rows 1 .. 5 of the grid with the first points of the file that fit the conversion's layouts.
void ShowPreview(CoordinateLineReader& file, StringGridModel& model, FileConversion conversion) {
  model.SetRowCount(kPreviewPoints + 1);
  const int dist = CurrentPrecision().UDist();
  const int deg = CurrentPrecision().UDeg();
  const CoordinateLayouts layouts = InputLayouts(conversion);
  std::string line;
  CoordinatePoint point;
  std::string cells[3];
  int row = 1;
  CoordinateLineReader::Line kind;
  while (row <= kPreviewPoints && (kind = file.Next(line)) != CoordinateLineReader::Line::kEnd) {
    if (kind == CoordinateLineReader::Line::kTooLong) continue;
    BlankSeparators(line);
    if (!ReadCoordinatePoint(line, layouts, point)) continue;
    model.SetCell(0, row, Cp1254ToUtf8(point.name));
    PointCells(point, dist, deg, cells);
    for (int k = 0; k < 3; ++k) model.SetCell(k + 1, row, std::move(cells[k]));
    ++row;
  }
}

FileDecimals CurrentDecimals() {
  const PrecisionProvider& precision = CurrentPrecision();
  return {precision.UDist(), precision.UDeg(), precision.UMin(), precision.USec()};
}

}  // namespace

struct TGeoForm::CoordinateFileOpening {
  enum Outcome { kNotOpened, kNotCounted, kEmpty, kPreview, kRead };
  Outcome outcome = kNotOpened;
  bool stopped = false;
  long lines = 0;
  std::string readError;  // kNotCounted, or a load that was not read: the path and the system's text
  CoordinateFileLoad load = CoordinateFileLoad::kLoaded;
};

void TGeoForm::OpenCoordinateFile(TStringGrid* grid, const CoordinateFileButton& button) {
  if (FileWorkRefused()) return;
  const QString chosen = ExecuteOpenDialog1(button.openTitle);
  if (chosen.isEmpty()) return;
  const std::string path = chosen.toStdString();
  const QString name = QFileInfo(chosen).fileName();
  // The file is counted and read into a grid of the work's own, which the
  // window makes, takes whole and frees, so a grid of any size costs the
  // window no time; Cancel leaves the grid as it was.
  auto cells = ClearedGridCopy(*grid->Model());
  fileWork_->Start<CoordinateFileOpening>(
      "Counting the lines of " + name, 0,
      [path, name, cells, kind = button.kind, conversion = button.conversion,
       precision = PrecisionSnapshot(CurrentPrecision())](WorkProgress& progress) {
        const ScopedPrecisionProvider decimals(precision);
        CoordinateFileOpening opening;
        CoordinateLineReader file(path);
        if (!file.IsOpen()) return opening;
        std::error_code unknownSize;
        const auto size = static_cast<long long>(std::filesystem::file_size(path, unknownSize));
        opening.lines = file.CountLines([&](int64_t bytes) {
          if (!unknownSize) progress.SetFraction(bytes, size);
          return !progress.CancelRequested();
        });
        if ((opening.stopped = progress.CancelRequested())) return opening;
        if (file.Failed()) {
          opening.outcome = CoordinateFileOpening::kNotCounted;
          opening.readError = file.ErrorText();
          return opening;
        }
        if (opening.lines == 0) {
          opening.outcome = CoordinateFileOpening::kEmpty;
          return opening;
        }
        if (opening.lines > kGridLineLimit) {
          ShowPreview(file, *cells, conversion);
          opening.outcome = CoordinateFileOpening::kPreview;
          return opening;
        }
        progress.SetStage("Reading " + name);
        progress.SetPermille(0);
        opening.load = LoadCoordinateFile(kind, path, *cells, &opening.readError,
                                          [&progress](long read, long lines) { progress.SetFraction(read, lines); });
        opening.outcome = CoordinateFileOpening::kRead;
        opening.stopped = progress.CancelRequested();
        return opening;
      },
      [this, target = QPointer<TStringGrid>(grid), cells, chosen, button](CoordinateFileOpening& opening) {
        // A grid made anew meanwhile is not the one the file was chosen for.
        if (opening.stopped || target == nullptr) return;
        switch (opening.outcome) {
          case CoordinateFileOpening::kNotOpened: ShowMessage("Cannot open input file"); return;
          case CoordinateFileOpening::kNotCounted: ShowMessage(QString::fromStdString(opening.readError)); return;
          case CoordinateFileOpening::kEmpty: ShowMessage("Input file is empty"); return;
          case CoordinateFileOpening::kPreview: break;
          case CoordinateFileOpening::kRead: break;
        }
        // The grid takes the work's rows whole; its old rows go with the work's grid.
        target->Model()->SwapCells(*cells);
        if (opening.outcome == CoordinateFileOpening::kPreview) {
          ConvertLargeCoordinateFile(chosen, opening.lines, button);
          return;
        }
        if (opening.load == CoordinateFileLoad::kNotRead) {
          ShowMessage(QString::fromStdString(opening.readError));
          return;
        }
        if (opening.load == CoordinateFileLoad::kLooksNotGeographic)
          MessageDlg(kNotGeographicWarning, TMsgDlgType::mtInformation, mbOK);
        Status->SetPanelText(2, QString("%1 (%2 lines)").arg(chosen).arg(opening.lines));
      });
}

void TGeoForm::ConvertLargeCoordinateFile(const QString& chosen, long lines, const CoordinateFileButton& button) {
  Status->SetPanelText(2, QString("%1 (%2 lines - PREVIEW ONLY)").arg(chosen).arg(lines));
  Status->repaint();
  const QString question =
      QString("File has %1 lines.\nFirst 5 lines shown for preview.\n\n%2").arg(lines).arg(button.question);
  if (Dialogs().QuestionBox(question, "Large File Detected") != mrYes) return;

  FileConversionJob job;
  job.conversion = button.conversion;
  if (!button.prepare(job)) return;
  SDtxt.title = button.saveTitle;
  const FileDialogResult saved = Dialogs().ExecuteSaveDialog(this, SDtxt);
  if (!saved.Accepted()) return;
  SDtxt.fileName = saved.fileName;
  SDtxt.filterIndex = saved.filterIndex;
  job.inputPath = chosen.toStdString();
  job.outputPath = saved.fileName.toStdString();
  job.decimals = CurrentDecimals();
  job.separator = DelimiterChar(DelimiterFromFilterIndex(saved.filterIndex));
  job.threads = 0;
  job.progressStep = lines / 100 + 1;

  const bool tmTab = job.conversion == FileConversion::kGeographicToGrid ||
                     job.conversion == FileConversion::kGridToGeographic;
  // No other command may start while the conversion runs, and the window's
  // commands look so; they come back once the last step lets go of this.
  auto disabled = std::make_shared<CommandsDisabled>(this);
  fileWork_->Start<FileConversionResult>(
      "Converting " + QFileInfo(chosen).fileName(), 0,
      [job = std::move(job), lines](WorkProgress& progress) mutable {
        job.stopRequested = [&progress] { return progress.CancelRequested(); };
        return ConvertCoordinateFile(job, [&progress, lines](int64_t read) { progress.SetFraction(read, lines); });
      },
      [this, tmTab, output = saved.fileName, disabled](FileConversionResult& result) {
        switch (result.status) {
          case FileConversionStatus::kCancelled: return;  // the old output stays, no part of the new one is left
          case FileConversionStatus::kCannotOpenInput: ShowMessage("Cannot open input file"); return;
          case FileConversionStatus::kCannotReadInput: ShowMessage(QString::fromStdString(result.readError)); return;
          case FileConversionStatus::kCannotCreateOutput: ShowMessage("Cannot create output file"); return;
          case FileConversionStatus::kCannotWriteOutput: ShowMessage(QString::fromStdString(result.writeError)); return;
          case FileConversionStatus::kConverted: break;
        }
        if (tmTab) {
          Status->SetPanelText(2, "Converted: " + output);
          Status->repaint();
          return;
        }
        ShowMessage(QString("Conversion complete.\n%1 points converted.\nOutput: %2")
                        .arg(result.pointsWritten)
                        .arg(output));
      });
}

void TGeoForm::sGeoFileOpenClick() {
  OpenCoordinateFile(utmDMS, {kOpenGeographic, CoordinateKind::kGeographic, FileConversion::kGeographicToGrid,
                              "Convert directly to UTM file?", kSaveUtm, [this](FileConversionJob& job) {
                                return PrepareGeodetic(job, Datum5, Datum6, TmBoxes{Datum6, Datum5});
                              }});
}

void TGeoForm::sUTMFileOpenClick() {
  OpenCoordinateFile(utmEN, {kOpenUtm, CoordinateKind::kGrid, FileConversion::kGridToGeographic,
                             "Convert directly to Geographic file?", kSaveGeographic, [this](FileConversionJob& job) {
                               return PrepareGeodetic(job, Datum6, Datum5, TmBoxes{Datum6, Datum5});
                             }});
}

void TGeoForm::sGeoFileOpen1Click() {
  OpenCoordinateFile(datumTrGrid1, {kOpenGeographic, CoordinateKind::kGeographic, FileConversion::kGeographicToGeographic,
                                    "Convert directly to Geographic file (forward datum transformation)?",
                                    kSaveGeographic,
                                    [this](FileConversionJob& job) { return PrepareGeodetic(job, Datum3, Datum4); }});
}

void TGeoForm::sGeoFileOpen2Click() {
  OpenCoordinateFile(datumTrGrid2, {kOpenGeographic, CoordinateKind::kGeographic, FileConversion::kGeographicToGeographic,
                                    "Convert directly to Geographic file (reverse datum transformation)?",
                                    kSaveGeographic,
                                    [this](FileConversionJob& job) { return PrepareGeodetic(job, Datum4, Datum3); }});
}

void TGeoForm::sGeoFileOpen3Click() {
  OpenCoordinateFile(ecefDMSgrd, {kOpenGeographic, CoordinateKind::kGeographic, FileConversion::kGeographicToEcef,
                                  "Convert directly to ECEF file?", kSaveEcef,
                                  [this](FileConversionJob& job) { return PrepareGeodetic(job, Datum1, Datum2); }});
}

void TGeoForm::bECEFFileOpenClick() {
  OpenCoordinateFile(ecefECEFgrd, {kOpenEcef, CoordinateKind::kEcef, FileConversion::kEcefToGeographic,
                                   "Convert directly to Geographic file?", kSaveGeographic,
                                   [this](FileConversionJob& job) { return PrepareGeodetic(job, Datum1, Datum2); }});
}

void TGeoForm::bECEFFileOpen1Click() {
  OpenCoordinateFile(grdEcef2, {kOpenEcef, CoordinateKind::kEcef, FileConversion::kEcefToEcef,
                                "Convert directly to ECEF file (forward transformation)?", kSaveEcef,
                                [this](FileConversionJob& job) { return PrepareGeodetic(job, Datum8, Datum7); }});
}

void TGeoForm::bECEFFileOpen2Click() {
  OpenCoordinateFile(grdEcef3, {kOpenEcef, CoordinateKind::kEcef, FileConversion::kEcefToEcef,
                                "Convert directly to ECEF file (reverse transformation)?", kSaveEcef,
                                [this](FileConversionJob& job) { return PrepareGeodetic(job, Datum7, Datum8); }});
}

void TGeoForm::sUTMFileOpen1Click() {
  OpenCoordinateFile(affInput, {kOpenUtm, CoordinateKind::kGrid, FileConversion::kPlanar,
                                "Convert directly using affine transformation (forward)?", kSaveCoordinate,
                                [this](FileConversionJob& job) {
                                  return PreparePlanar(job, [this] { return PlanarFileMap::Affine(ShownAffineParameters(), kForward); });
                                }});
}

void TGeoForm::sUTMFileOpen2Click() {
  OpenCoordinateFile(affOutput, {kOpenUtm, CoordinateKind::kGrid, FileConversion::kPlanar,
                                 "Convert directly using affine transformation (reverse)?", kSaveCoordinate,
                                 [this](FileConversionJob& job) {
                                   return PreparePlanar(job, [this] { return PlanarFileMap::Affine(ShownAffineParameters(), kInverse); });
                                 }});
}

void TGeoForm::sUTMFileOpen3Click() {
  OpenCoordinateFile(SimilSourGrd, {kOpenUtm, CoordinateKind::kGrid, FileConversion::kPlanar,
                                    "Convert directly using similarity transformation (forward)?", kSaveCoordinate,
                                    [this](FileConversionJob& job) {
                                      return PreparePlanar(
                                          job, [this] { return PlanarFileMap::Similarity(ShownSimilarityParameters(), kForward); });
                                    }});
}

void TGeoForm::sUTMFileOpen4Click() {
  OpenCoordinateFile(SimilTargGrd, {kOpenUtm, CoordinateKind::kGrid, FileConversion::kPlanar,
                                    "Convert directly using similarity transformation (reverse)?", kSaveCoordinate,
                                    [this](FileConversionJob& job) {
                                      return PreparePlanar(
                                          job, [this] { return PlanarFileMap::Similarity(ShownSimilarityParameters(), kInverse); });
                                    }});
}

// ---- save ------------------------------------------------------------------------------

std::optional<std::string> TGeoForm::SaveGridAs(TStringGrid* grid) {
  const FileDialogResult chosen = Dialogs().ExecuteSaveDialog(this, SDtxt);
  if (!chosen.Accepted()) return std::nullopt;
  SDtxt.fileName = chosen.fileName;
  SDtxt.filterIndex = chosen.filterIndex;
  const std::string path = chosen.fileName.toStdString();
  if (!SaveGridText(*grid->Model(), path, DelimiterFromFilterIndex(chosen.filterIndex))) {
    ShowMessage(CannotSave(path));
    return std::nullopt;
  }
  return path;
}

void TGeoForm::Save1Click() { SaveGridAs(ecefDMSgrd); }
void TGeoForm::Save2Click() { SaveGridAs(ecefECEFgrd); }
void TGeoForm::Save3Click() { SaveGridAs(datumTrGrid1); }
void TGeoForm::Save4Click() { SaveGridAs(datumTrGrid2); }
void TGeoForm::Save5Click() { SaveGridAs(utmDMS); }

void TGeoForm::Save6Click() {
  const std::optional<std::string> saved = SaveGridAs(utmEN);
  if (!saved || !cSpacing->isChecked()) return;
  // A spacing that is not a number ends the handler with the conversion error.
  const auto spacing = static_cast<double>(StrToFloat(eSpacing->text().toStdString()));
  std::vector<std::string> lines;
  Thinning outcome = Thinning::kNoPoints;
  auto showLines = [&] {
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    TempMemo->setPlainText(QString::fromStdString(text));
  };
  try {
    outcome = ThinPointsBySpacing(spacing, *utmEN->Model(), *saved, lines);
  } catch (...) {
    showLines();  // the lines collected before the coordinate that is not a number
    throw;
  }
  showLines();
  const std::string thinned = ThinnedFilePath(*saved, spacing);
  switch (outcome) {
    case Thinning::kNoPoints: break;
    case Thinning::kBadSpacing: ShowMessage("Spacing must be greater than 0"); break;
    case Thinning::kNotWritten: ShowMessage(CannotSave(thinned)); break;
    case Thinning::kSaved:
      MessageDlg(QString("Saved %1 points (reduced from %2) to:\n%3")
                     .arg(lines.size())
                     .arg(utmEN->RowCount() - 1)
                     .arg(QString::fromStdString(thinned)),
                 TMsgDlgType::mtInformation, mbOK);
      break;
  }
}

void TGeoForm::Save7Click() { SaveGridAs(grdEcef2); }
void TGeoForm::Save8Click() { SaveGridAs(grdEcef3); }
void TGeoForm::Save9Click() { SaveGridAs(affInput); }
void TGeoForm::Save10Click() { SaveGridAs(affOutput); }
void TGeoForm::Save11Click() { SaveGridAs(SimilSourGrd); }
void TGeoForm::Save12Click() { SaveGridAs(SimilTargGrd); }

// ---- renumber --------------------------------------------------------------------------

void TGeoForm::RenumberPoints(TStringGrid* grid) {
  if (MessageDlg("Do you really want to renumarate the point numbers?", TMsgDlgType::mtWarning, mbYesNo) == mrYes)
    RenumberGridRows(*grid->Model());
}

void TGeoForm::SpeedButton67Click() { RenumberPoints(ecefDMSgrd); }
void TGeoForm::SpeedButton68Click() { RenumberPoints(ecefECEFgrd); }
void TGeoForm::SpeedButton69Click() { RenumberPoints(datumTrGrid1); }
void TGeoForm::SpeedButton70Click() { RenumberPoints(datumTrGrid2); }
void TGeoForm::SpeedButton71Click() { RenumberPoints(utmDMS); }
void TGeoForm::SpeedButton72Click() { RenumberPoints(utmEN); }
void TGeoForm::SpeedButton73Click() { RenumberPoints(grdEcef3); }
void TGeoForm::SpeedButton74Click() { RenumberPoints(grdEcef2); }
void TGeoForm::SpeedButton75Click() { RenumberPoints(affInput); }
void TGeoForm::SpeedButton76Click() { RenumberPoints(SimilSourGrd); }
void TGeoForm::SpeedButton77Click() { RenumberPoints(affOutput); }
void TGeoForm::SpeedButton78Click() { RenumberPoints(SimilTargGrd); }

// ---- copy and paste --------------------------------------------------------------------

void TGeoForm::SpeedButton38Click() { CopyPoint(North, East, Height); }
void TGeoForm::SpeedButton37Click() { PastePoint(North, East, Height); }
void TGeoForm::SpeedButton40Click() { CopyPoint(ECEFX, ECEFY, ECEFZ); }
void TGeoForm::SpeedButton39Click() { PastePoint(ECEFX, ECEFY, ECEFZ); }
void TGeoForm::SpeedButton42Click() { CopyPoint(North1, East1, Height1); }
void TGeoForm::SpeedButton41Click() { PastePoint(North1, East1, Height1); }
void TGeoForm::SpeedButton44Click() { CopyPoint(North2, East2, Height2); }
void TGeoForm::SpeedButton43Click() { PastePoint(North2, East2, Height2); }
void TGeoForm::SpeedButton24Click() { CopyPoint(North3, East3, Height3); }
void TGeoForm::SpeedButton25Click() { PastePoint(North3, East3, Height3); }
void TGeoForm::SpeedButton36Click() { CopyPoint(Easting, Northing, nullptr); }
void TGeoForm::SpeedButton35Click() { PastePoint(Easting, Northing, nullptr); }
void TGeoForm::SpeedButton46Click() { CopyPoint(ecefx2, ecefy2, ecefz2); }
void TGeoForm::SpeedButton45Click() { PastePoint(ecefx2, ecefy2, ecefz2); }
void TGeoForm::SpeedButton48Click() { CopyPoint(ecefx3, ecefy3, ecefz3); }
void TGeoForm::SpeedButton47Click() { PastePoint(ecefx3, ecefy3, ecefz3); }
