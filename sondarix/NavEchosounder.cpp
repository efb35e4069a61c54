// The echosounder's telegrams: depth correction, the shallow-water alarm and
// the session's sounding records.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/NumberText.h"
#include "platform/Paths.h"
#include "platform/TemplateScanner.h"
#include "platform/TextFiles.h"
#include "platform/widgets/Colors.h"
#include "sondarix/survey/DepthCorrection.h"
#include "sondarix/NavWindowControls.h"
#include "sondarix/survey/SessionPaths.h"
#include "sondarix/survey/SoundingRecords.h"
#include "sondarix/TFNav.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"
#include "sondarix/gnss/EchosounderFormats.h"
#include "sondarix/windows/TFGPS.h"
#include "sondarix/windows/TNavset.h"
#include "sondarix/windows/TOffsets.h"
#include "sondarix/windows/TfJoystick.h"
#include "sondarix/windows/TfRealtime.h"
#include "sondarix/windows/TfSVP.h"
#include "sondarix/windows/TfWaterfal.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

bool ShowsLowFrequency(const std::string& format) {
  return format == "Tavmor XDR LO" || format == "Tavmor XDR H/L";
}

}  // namespace

void TFNav::ZSENSORNewCommand(const std::string& line) {
  try {
    EchosounderLine(line);
    sensorErrorShown_.clear();
  } catch (const ConversionError& error) {
    // At tens of telegrams a second the same error would bury the surveyor in
    // dialogs; depths beyond the profile are one error whatever the depth.
    const std::string key = dynamic_cast<const ProfileDepthError*>(&error) ? "beyond the profile" : error.what();
    if (sensorErrorShown_ == key) return;
    sensorErrorShown_ = key;
    throw;
  }
}

void TFNav::EchosounderLine(const std::string& line) {
  Nav.LastSensorTick = GetTickCount();
  Nav.SensorTimeoutShown = false;
  const std::string formatName = FGPS ? FGPS->cSBESMessage->currentText().toStdString() : "";
  if (!Nav.SensorDataSeen) {
    if (fWaterfal) fWaterfal->show();
    if (fRealtime) {
      fRealtime->DepthFrameHi->show();
      if (ShowsLowFrequency(formatName)) fRealtime->DepthFrameLo->show();
    }
    Nav.SensorDataSeen = true;
  }
  if (FGPS && FGPS->isVisible() && ShowRawSentences)
    FGPS->MemoSensor->appendPlainText(Q(Cp1254ToUtf8(line)));
  if (fRealtime) {
    fRealtime->SetGroupColor(fRealtime->DepthFrameHi, clLime);
    fRealtime->SetGroupColor(fRealtime->DepthFrameLo, clLime);
  }
  DepthAlarm = static_cast<double>(StrToFloat(ControlText(Navset, "edDepthAlert1", "0")));

  const std::string templ = FGPS ? FGPS->eSBESFormat->text().toStdString() : "";
  const double draft = static_cast<double>(
      Offsets ? StrToFloatField(ControlCaption(Offsets->OffsetA), Offsets->OffsetA->text().toStdString())
              : 0.0L);
  const bool useProfile = ControlChecked(fSVP, "cUseSVP", false);

  const EchosounderFormat* format = FindEchosounderFormat(formatName);
  if (!format) return;
  for (std::string_view token : format->tokens)
    if (line.find(token) == std::string::npos) return;

  double values[2] = {0, 0};
  const int count = ScanTemplate(line, templ, {&values[0], &values[1]});
  const bool parsed = count == format->valueCount;
  double rawHi = 0, rawLo = 0;
  if (formatName == "Tavmor XDR LO") {
    rawLo = values[0];
  } else {
    rawHi = values[0];
    if (formatName == "Tavmor XDR H/L") rawLo = values[1];
  }
  const auto showNoDepth = [this] {
    Nav.TrueDepthHi = 0;
    Nav.TrueDepthLo = 0;
    if (fRealtime) {
      fRealtime->lDepthHi->setText("--.-");
      fRealtime->lDepthLo->setText("--.-");
    }
  };
  if (!parsed) {
    // A telegram that did not read is no sounding: no record, no depth.
    showNoDepth();
    return;
  }
  if (formatName == "Tavmor SMT") SetControlText(fJoystick, "pBattery", Q(FloatToStrF(values[1], ffFixed, 15, 2)));

  const std::vector<std::string> profile = useProfile ? ControlLines(fSVP, "mSVPColumn") : std::vector<std::string>{};
  CorrectedDepths depths;
  try {
    depths = CorrectDepths(rawHi, rawLo, draft, Nav.SoundVelocity, useProfile ? &profile : nullptr);
  } catch (const ProfileDepthError&) {
    // No depth rather than the last one: the display must not show a depth
    // the echosounder no longer measures.
    showNoDepth();
    throw;
  }
  if (!(depths.velocityUsed > 0)) {
    // Without a sound velocity every depth would read as the draft: the
    // program has no depth, so it shows none and records none.
    showNoDepth();
    if (!soundVelocityReported_)
      ShowMessageLine("Sound velocity is " + FloatToStr(depths.velocityUsed) +
                      " m/s: confirm the offsets window (Realtime) to record depths.");
    soundVelocityReported_ = true;
    return;
  }
  Nav.TrueDepthHi = depths.trueHi;
  Nav.TrueDepthLo = depths.trueLo;
  if (fRealtime) {
    fRealtime->lDepthHi->setText(Q(FloatToStrF(Nav.TrueDepthHi, ffFixed, 15, 2)));
    fRealtime->lDepthLo->setText(Q(FloatToStrF(Nav.TrueDepthLo, ffFixed, 15, 2)));
  }
  DepthUpdated = true;

  if (Realtime->isChecked()) {
    const TColor wanted = Nav.TrueDepthHi <= DepthAlarm ? TColor(255) : ControlColor(Navset, "fcadColor", clWhite);
    if (fcad->BackColor != wanted) fcad->SetBackColor(wanted);
    fcad->update();
  }

  // Before the run's first grid position a record would pair the position
  // with easting and northing 0.00, a point at the grid origin.
  if (rawHi == 0 || !Nav.GridPositionSinceStart) return;
  SoundingRecord record;
  record.dateTime = DateTimeToStr(Now());
  record.latitude = Nav.CurrentLatitude;
  record.longitude = Nav.CurrentLongitude;
  const QPointF grid = NewestFixOnGrid();
  record.easting = grid.x();
  record.northing = grid.y();
  record.trueHi = depths.trueHi;
  record.trueLo = depths.trueLo;
  record.rawHi = rawHi;
  record.rawLo = rawLo;
  record.formatName = formatName;
  record.soundVelocity = depths.velocityUsed;
  // The column holds the offsets copy taken while the offsets window is
  // hidden, not the edit the correction above read.
  record.draft = Nav.TransducerDraft;
  record.fixQuality = ZGPS1->GetFixQuality();
  record.rtkAntennaHeight = Nav.RtkAntennaHeight;
  record.manualTide = Nav.ManualTide;
  record.rtkTide = Nav.RtkTide;

  // Folders removed during the run (a cleaned-up disk, a pulled stick) come back.
  const std::string xyzPath = Paths::Join({SessionXyzDir, SessionDate + " Simple XYZ.csv"});
  if (!Paths::DirectoryExists(SessionLogDir) || !Paths::DirectoryExists(SessionXyzDir))
    CreateStartDateFolders();
  const std::string written =
      AppendCsvRecordWithFallback(CoordinatesCsvPath, kCoordinatesCsvHeader, CoordinatesCsvLine(record));
  const bool xyzWritten = !written.empty() && AppendCsvRecord(xyzPath, kSimpleXyzHeader, SimpleXyzLine(record));
  if (written.empty() || !xyzWritten) {
    if (!recordFailureShown_)
      ShowMessageLine("Sounding record could not be written: " +
                      (written.empty() ? CoordinatesCsvPath : xyzPath));
    recordFailureShown_ = true;
  } else {
    recordFailureShown_ = false;
  }
}
