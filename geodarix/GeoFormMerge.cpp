// The merge page (position and depth logs into one sounding file) and the
// depth page (ODC records into the TM tab's geographic grid). The filters, the
// merge and the record conversion live in files/; these handlers run the
// dialogs, move text between the memos and that code, and show the outcome.
// The merge page's logs can be large: they are read and merged on a worker
// thread while the window shows the progress, and the memos view the lines
// they were read into, without copying them.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "geodarix/Globals.h"
#include "geodarix/TGeoForm.h"
#include "geodarix/TStatusBar.h"
#include "geodarix/TfProgressBar.h"
#include "geodarix/files/DepthTelegrams.h"
#include "geodarix/merge/LogFilter.h"
#include "geodarix/merge/SoundingMerge.h"
#include "geodarix/merge/TLogMemo.h"
#include "geodarix/files/TStringGrid.h"
#include "geodarix/files/TfSV.h"
#include "geodesy/geodesy.h"
#include "platform/AtomicFileWriter.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/NumberText.h"
#include "platform/TextFiles.h"
#include "platform/widgets/TabStops.h"

namespace {

template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

QToolButton* TextButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = Named(new QToolButton(parent), name);
  button->setText(caption);
  return button;
}

QComboBox* Choices(QWidget* parent, const char* name, const QStringList& items, const QString& text) {
  auto* box = Named(new QComboBox(parent), name);
  box->setEditable(true);
  box->addItems(items);
  box->setCurrentText(text);
  return box;
}

QStringList Numbered(const QString& pattern, int from) {
  QStringList items;
  for (int i = from; i <= 9; ++i) items << pattern.arg(i);
  return items;
}

std::string ToBytes(const QString& text) { return Utf8ToCp1254(text.toStdString()); }
QString FromBytes(const std::string& bytes) { return QString::fromStdString(Cp1254ToUtf8(bytes)); }

// The memo's lines as 8-bit text, as typed (a last empty line after the final
// line end is no line).
std::vector<std::string> MemoLines(const QPlainTextEdit* memo) {
  std::vector<std::string> lines;
  if (memo->document()->isEmpty()) return lines;
  const QString text = memo->toPlainText();
  for (const QString& line : text.split('\n')) lines.push_back(ToBytes(line));
  if (text.endsWith('\n')) lines.pop_back();
  return lines;
}

void SetMemoLines(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
  memo->setPlainText(FromBytes(JoinCrLf(lines)));
  memo->document()->setModified(false);
}

void SetCount(QLabel* label, const QString& caption, std::size_t lines) {
  label->setText(caption + QString::number(lines));
}

QString CannotWrite(const std::string& path, const std::string& error) {
  return "The file could not be written:\n" + QString::fromStdString(path) + "\n" + QString::fromStdString(error);
}

// Disables a button while it lives: held by every step of a command, it lets
// go on every way out, errors included.
class DisabledWhile {
 public:
  explicit DisabledWhile(QWidget* widget) : widget_(widget) { widget_->setEnabled(false); }
  ~DisabledWhile() { widget_->setEnabled(true); }
  DisabledWhile(const DisabledWhile&) = delete;
  DisabledWhile& operator=(const DisabledWhile&) = delete;

 private:
  QWidget* widget_;
};

}  // namespace

void TGeoForm::BuildMergePages() {
  dlg1 = LogDialogOptions();
  dlg2 = LogDialogOptions();

  // Page 8: merge of position and depth logs.
  auto* merge = new QGridLayout(SMTab);
  GGAFormat = Named(new QLineEdit("$GPGGA", SMTab), "GGAFormat");
  SpeedButton55 = TextButton(SMTab, "SpeedButton55", "NMEA GGA");
  GPSCount = Named(new QLabel("GPS Data Count: ", SMTab), "GPSCount");
  SensorFormatString = Choices(SMTab, "SensorFormatString",
                               {" 1 ", " 2 ", " 3 ", "SMT", "DPT", "DBT", "DBK", "DBS", "HDT"}, " 3 ");
  SpeedButton56 = TextButton(SMTab, "SpeedButton56", "NMEA SENSOR");
  SonarCount = Named(new QLabel("Sensor Data Count: ", SMTab), "SonarCount");
  FixKind = Choices(SMTab, "FixKind", QStringList{",,,,,"} + Numbered(",E,%1,", 1), ",,,,,");
  SpeedButton58 = TextButton(SMTab, "SpeedButton58", "Clean Fix :");
  GoodFixKind = Choices(SMTab, "GoodFixKind", Numbered(",E,%1,", 0), ",E,4,");
  SpeedButton59 = TextButton(SMTab, "SpeedButton59", "Keep Fix :");
  ZeroDepth = Choices(SMTab, "ZeroDepth", QStringList{"T,0,"} + Numbered("T,%1,0,", 1) + QStringList{""}, "T,0,");
  SpeedButton60 = TextButton(SMTab, "SpeedButton60", "Clean '0' depth");
  GPSMemo = Named(new TLogMemo(SMTab), "GPSMemo");
  SonarMemo = Named(new TLogMemo(SMTab), "SonarMemo");
  GPSIntervalEdit = Named(new QLineEdit("1000", SMTab), "GPSIntervalEdit");
  Tide = Named(new QLineEdit("0.00", SMTab), "Tide");
  Draft = Named(new QLineEdit("0.00", SMTab), "Draft");
  SV = Named(new QLineEdit("1500.00", SMTab), "SV");
  cSVP = Named(new QCheckBox("Use SVP", SMTab), "cSVP");
  bConvertUTM = Named(new QPushButton("Process", SMTab), "bConvertUTM");

  auto row = [](std::initializer_list<QWidget*> widgets) {
    auto* layout = new QHBoxLayout;
    for (QWidget* widget : widgets) layout->addWidget(widget);
    layout->addStretch();
    return layout;
  };
  merge->addLayout(row({GGAFormat, SpeedButton55, GPSCount}), 0, 0);
  merge->addLayout(row({SensorFormatString, SpeedButton56, SonarCount}), 0, 1);
  merge->addLayout(row({SpeedButton58, FixKind, SpeedButton59, GoodFixKind}), 1, 0);
  merge->addLayout(row({SpeedButton60, ZeroDepth}), 1, 1);
  merge->addWidget(GPSMemo, 2, 0);
  merge->addWidget(SonarMemo, 2, 1);
  merge->addLayout(row({new QLabel("Interval (ms)", SMTab), GPSIntervalEdit, new QLabel("Tide Ht.", SMTab), Tide,
                        new QLabel("Transducer draft", SMTab), Draft, new QLabel("SV (m/s)", SMTab), SV, cSVP,
                        bConvertUTM}),
                   3, 0, 1, 2);

  // Page 9: depth telegrams.
  auto* depth = new QVBoxLayout(HydroBox);
  ODCFormat = Named(new QLineEdit("M,A", HydroBox), "ODCFormat");
  SpeedButton61 = TextButton(HydroBox, "SpeedButton61", "Message");
  ODCCount = Named(new QLabel("Valid Data Count: ", HydroBox), "ODCCount");
  ODCTide = Named(new QLineEdit("0.00", HydroBox), "ODCTide");
  SpeedButtonHB = TextButton(HydroBox, "SpeedButtonHB", "Convert To (U)TM");
  ODCMemo = Named(new QPlainTextEdit(HydroBox), "ODCMemo");
  ODCMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  ODCMemo->setPlaceholderText("Valid ODC strings");
  KeepTabStopsFitting(ODCMemo);
  depth->addLayout(row({ODCFormat, SpeedButton61, ODCCount, new QLabel("Tide Ht.", HydroBox), ODCTide,
                        SpeedButtonHB}));
  depth->addWidget(ODCMemo, 1);

  connect(SpeedButton55, &QToolButton::clicked, this, &TGeoForm::SpeedButton55Click);
  connect(SpeedButton56, &QToolButton::clicked, this, &TGeoForm::SpeedButton56Click);
  connect(SpeedButton58, &QToolButton::clicked, this, &TGeoForm::SpeedButton58Click);
  connect(SpeedButton59, &QToolButton::clicked, this, &TGeoForm::SpeedButton59Click);
  connect(SpeedButton60, &QToolButton::clicked, this, &TGeoForm::SpeedButton60Click);
  connect(cSVP, &QCheckBox::clicked, this, &TGeoForm::cSVPClick);
  connect(bConvertUTM, &QPushButton::clicked, this, &TGeoForm::bConvertUTMClick);
  connect(SpeedButton61, &QToolButton::clicked, this, &TGeoForm::SpeedButton61Click);
  connect(SpeedButtonHB, &QToolButton::clicked, this, &TGeoForm::SpeedButtonHBClick);
}

QString TGeoForm::FilterLogFile(FileDialogOptions& dialog, const QString& search, QPlainTextEdit* memo,
                                QLabel* count, const QString& countCaption) {
  const FileDialogResult chosen = Dialogs().ExecuteOpenDialog(this, dialog);
  if (!chosen.Accepted()) return {};
  dialog.fileName = chosen.fileName;
  dialog.filterIndex = chosen.filterIndex;
  Status->SetPanelText(2, chosen.fileName);
  std::vector<std::string> lines;
  if (!ReadLogFile(chosen.fileName.toStdString(), lines)) return {};
  const std::vector<std::string> kept = LinesHolding(std::move(lines), ToBytes(search));
  SetMemoLines(memo, kept);
  SetCount(count, countCaption, kept.size());
  return chosen.fileName;
}

void TGeoForm::LoadLogMemo(FileDialogOptions& dialog, const QString& search, TLogMemo* memo, QLabel* count,
                           const QString& countCaption, std::function<void(const std::string& path)> read) {
  if (FileWorkRefused()) return;
  const FileDialogResult chosen = Dialogs().ExecuteOpenDialog(this, dialog);
  if (!chosen.Accepted()) return;
  dialog.fileName = chosen.fileName;
  dialog.filterIndex = chosen.filterIndex;
  Status->SetPanelText(2, chosen.fileName);
  const std::string path = chosen.fileName.toStdString();
  fileWork_->Start<std::optional<LogText>>(
      "Reading " + QFileInfo(chosen.fileName).fileName(), -1,
      [path, text = ToBytes(search)](WorkProgress& progress) -> std::optional<LogText> {
        LogText lines;
        const LogRead outcome = ReadLogText(path, text, lines, [&](std::size_t done, std::size_t total) {
          progress.SetFraction(static_cast<long long>(done), static_cast<long long>(total));
          return !progress.CancelRequested();
        });
        if (outcome != LogRead::kRead) return std::nullopt;
        return lines;
      },
      [memo, count, countCaption, read = std::move(read), path](std::optional<LogText>& lines) {
        // A file that cannot be read, or a cancelled reading, leaves the memo as it was.
        if (!lines) return;
        memo->SetLines(std::make_shared<const LogText>(std::move(*lines)));
        SetCount(count, countCaption, memo->Lines()->size());
        if (read) read(path);
      });
}

void TGeoForm::SpeedButton55Click() {
  LoadLogMemo(dlg1, GGAFormat->text(), GPSMemo, GPSCount, "GPS Data Count: ",
              [this](const std::string& path) { ggaLogPath_ = path; });
}

void TGeoForm::SpeedButton56Click() {
  LoadLogMemo(dlg2, SensorFormatString->currentText(), SonarMemo, SonarCount, "Sensor Data Count: ", {});
}

namespace {

// The clean and keep buttons: the filter on the memo's own lines. The memo
// still holds the loaded log, so its modified state stays.
void FilterMemo(TLogMemo* memo, QLabel* count, const QString& caption, const QString& search, bool keep) {
  const bool modified = memo->IsModified();
  memo->SetLines(std::make_shared<const LogText>(memo->Lines()->Holding(ToBytes(search), keep)));
  memo->SetModified(modified);
  SetCount(count, caption, memo->Lines()->size());
}

}  // namespace

void TGeoForm::SpeedButton58Click() {
  FilterMemo(GPSMemo, GPSCount, "GPS Data Count: ", FixKind->currentText(), false);
}

void TGeoForm::SpeedButton59Click() {
  FilterMemo(GPSMemo, GPSCount, "GPS Data Count: ", GoodFixKind->currentText(), true);
}

void TGeoForm::SpeedButton60Click() {
  FilterMemo(SonarMemo, SonarCount, "Sensor Data Count: ", ZeroDepth->currentText(), false);
}

void TGeoForm::cSVPClick() {
  SV->setEnabled(!cSVP->isChecked());
  if (cSVP->isChecked()) fSV->show();
}

struct TGeoForm::MergeRun {
  MergeOutcome outcome;
  bool stopped = false;
  std::string path;                        // beside the GGA log; empty: the user chooses the file
  std::unique_ptr<AtomicFileWriter> file;  // the records under a temporary name, for `path`
  std::string text;                        // the records, while the file is still to be chosen
};

void TGeoForm::bConvertUTMClick() {
  if (FileWorkRefused()) return;
  // Enabled again once the last step lets go of it, on every way out, a
  // setting that is not a number included.
  auto disabled = std::make_shared<DisabledWhile>(bConvertUTM);
  const std::shared_ptr<const LogText> sensor = SonarMemo->Lines();
  const std::shared_ptr<const LogText> gga = GPSMemo->Lines();
  if (sensor->empty() || gga->empty()) return;

  MergeSettings settings;
  settings.interval = ToBytes(GPSIntervalEdit->text());
  settings.tide = ToBytes(Tide->text());
  settings.draft = ToBytes(Draft->text());
  settings.soundVelocity = ToBytes(SV->text());
  settings.useSvp = cSVP->isChecked();
  settings.sensorKind = ToBytes(SensorFormatString->currentText());
  settings.degDecimals = CurrentPrecision().UDeg();
  settings.distDecimals = CurrentPrecision().UDist();
  settings.processedOn = DateTimeToStr(Now());
  // A setting that is not a number ends the command here, before any work.
  ReadMergeNumbers(settings);
  std::string path;
  if (!ggaLogPath_.empty() && !GPSMemo->IsModified()) path = MergedLogPath(ggaLogPath_);
  fileWork_->Start<MergeRun>(
      "Merging depth lines: " + QString::number(sensor->size()), 0,
      [gga, sensor, svp = MemoLines(fSV->mSVP), settings, path](WorkProgress& progress) {
        MergeRun run;
        run.path = path;
        // The records go straight into a temporary file beside the log; when
        // it cannot be made, the merge still counts them and saving fails.
        const auto merged = [&](int index) { progress.SetFraction(index, static_cast<long long>(sensor->size())); };
        if (!path.empty()) {
          run.file = std::make_unique<AtomicFileWriter>(path);
          // Each worker writes the records it made where they belong in the file.
          run.outcome = MergeSoundingLogsAt(
              *gga, *sensor, svp, settings,
              [&](std::size_t offset, std::string_view piece) {
                return !progress.CancelRequested() && (!run.file->IsOpen() || run.file->WriteAt(offset, piece));
              },
              merged);
        } else {
          run.outcome = MergeSoundingLogs(
              *gga, *sensor, svp, settings,
              [&](std::string_view piece) {
                if (progress.CancelRequested()) return false;
                run.text += piece;
                return true;
              },
              merged);
        }
        run.stopped = progress.CancelRequested();
        return run;
      },
      [this, disabled](MergeRun& run) { SaveMerge(run, disabled); });
}

void TGeoForm::SaveMerge(MergeRun& run, const std::shared_ptr<void>& hold) {
  if (run.stopped) return;
  if (!run.outcome.knownTelegram) {
    MessageDlg("The sensor search text \"" + SensorFormatString->currentText() +
                   "\" names no depth telegram (SMT, DPT or DBT).\nNothing was written.",
               TMsgDlgType::mtInformation, mbOK);
    return;
  }
  // A write refused while merging (a full disk) ended the merge, whatever
  // records it had made by then.
  if (run.file != nullptr && (!run.file->IsOpen() || !run.outcome.written)) {
    ShowMessage(CannotWrite(run.path, run.file->ErrorText()));
    return;
  }
  if (!run.outcome.oneTimeScale) {
    const QString lines =
        "sensor lines stamped from " + FromBytes(run.outcome.doubtFirst) + " to " + FromBytes(run.outcome.doubtLast);
    QString why;
    switch (run.outcome.doubtReason) {
      case DoubtReason::kDay:
        why = "The " + lines +
              " find GGA positions at their times of day on two different days, and times of day alone "
              "cannot tell which day is theirs.\n"
              "Merge that part of the sensor log on its own with the GGA lines of its day, or log with dates.";
        break;
      case DoubtReason::kClock:
        why = "The " + lines +
              " were stamped while the PC's clock was slewed or set again and again, and no one setting of the "
              "clock places them.\nMerge the sensor log without that part.";
        break;
      case DoubtReason::kStamps:
        why = "Beside the " + lines +
              ", a log holds more stamps in a row, each garbled its own way, than can be told from its own "
              "time.\nMend those stamps, or merge the sensor log without that part.";
        break;
      case DoubtReason::kSetAfterSensor:
        why = "The " + lines +
              " end before the GGA log's clock was set, and no setting of that clock shows in their stamps: "
              "stamped by the same PC, they pair with the fixes as stamped; stamped by another PC, with the fixes "
              "moved by that setting.\nIf one PC stamped both logs, merge with the GGA log cut where the sensor "
              "log ends.";
        break;
    }
    MessageDlg("The GGA log and the sensor log cannot be put on one time scale.\n" + why + "\nNothing was written.",
               TMsgDlgType::mtInformation, mbOK);
    return;
  }
  if (run.outcome.records == 0) {
    const long apart = run.outcome.datesApart;
    const QString dates =
        apart == 0 ? QString()
                   : QString("The sensor log's dates are %1 day%2 %3 of the GGA log's: their times meet only "
                             "that far apart. Check the date of either PC.\n")
                         .arg(std::labs(apart))
                         .arg(std::labs(apart) == 1 ? "" : "s")
                         .arg(apart > 0 ? "ahead" : "behind");
    MessageDlg("No depth telegram found a position between two GGA lines.\n" + dates + "Nothing was written.",
               TMsgDlgType::mtInformation, mbOK);
    return;
  }
  std::string path = run.path;
  if (path.empty()) {
    // Typed or pasted GGA lines have no log to sit beside.
    FileDialogOptions save = DialogOptions("Save Processed Sounding File", "CSV File [*.csv]|*.csv|All Files|*.*",
                                           QString(), "csv", "+SENSOR.log.csv");
    save.overwritePrompt = false;  // asked below, as for a file beside the log
    const FileDialogResult chosen = Dialogs().ExecuteSaveDialog(this, save);
    if (!chosen.Accepted()) return;
    path = chosen.fileName.toStdString();
  }
  const QString shown = QString::fromStdString(path);
  if (QFileInfo::exists(shown) &&
      MessageDlg(shown + "\nalready exists. Replace it?", TMsgDlgType::mtWarning, mbYesNo) != mrYes) {
    return;
  }
  // Putting the file on the disk takes a while for a large merge.
  auto records = std::make_shared<MergeRun>(std::move(run));
  fileWork_->Start<std::string>(
      "Saving " + QFileInfo(shown).fileName(), -1,
      [records, path](WorkProgress&) {
        if (records->file == nullptr) {
          records->file = std::make_unique<AtomicFileWriter>(path);
          records->file->Write(records->text);
        }
        return records->file->Commit() ? std::string() : records->file->ErrorText();
      },
      [this, path, shown, hold](std::string& error) {
        if (!error.empty()) {
          ShowMessage(CannotWrite(path, error));
          return;
        }
        Dialogs().ShowInFileManager(shown);
      });
}

void TGeoForm::SpeedButton61Click() {
  FilterLogFile(dlg1, ODCFormat->text(), ODCMemo, ODCCount, "GPS Data Count: ");
}

void TGeoForm::SpeedButtonHBClick() {
  TempMemo->clear();
  const long double tide = StrToFloat(ToBytes(ODCTide->text()));
  const std::vector<std::string> lines = OdcConversionLines(MemoLines(ODCMemo), tide);
  TempMemo->setPlainText(FromBytes(JoinCrLf(lines)));
  SetActivePageIndex(TabDatum->indexOf(TabUTM));
  LoadDegMinMemo(lines, *utmDMS->Model(), CurrentPrecision().UDeg(), CurrentPrecision().UDist());
}
