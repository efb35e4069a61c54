#pragma once
// A sandbox for Sondarix tests: a temporary program folder (<exe>.INI) and
// session root, a settable wall clock, and a dialog seam that records what
// would have been shown instead of blocking; a settable millisecond tick.
#include <QCheckBox>
#include <QLineEdit>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/Paths.h"
#include "platform/TextFiles.h"
#include "platform/widgets/Dialogs.h"
#include "sondarix/TFNav.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/windows/TFGPS.h"
#include "sondarix/windows/TfSVP.h"
#include "sondarix/survey/SessionPaths.h"

namespace sondarix_test {

class FakeTicks : public TickSource {
 public:
  uint32_t now = 1000;
  uint32_t GetTickCount() override { return now; }
};

// Puts a tick source in place for one test; the system tick comes back
// however the test ends, so a failed assertion leaves no fake behind.
class TickSourceScope {
 public:
  explicit TickSourceScope(std::shared_ptr<TickSource> source) { SetTickSource(std::move(source)); }
  ~TickSourceScope() { SetTickSource(nullptr); }
  TickSourceScope(const TickSourceScope&) = delete;
  TickSourceScope& operator=(const TickSourceScope&) = delete;
};

class SettableClock : public WallClock {
 public:
  TDateTime now = 0;
  TDateTime Now() override { return now; }
};

class RecordingDialogs : public DialogProvider {
 public:
  std::vector<QString> shown;
  std::vector<QString> opened;
  int MessageDlg(const QString& text, TMsgDlgType, TMsgDlgButtons) override {
    shown.push_back(text);
    return mrOk;
  }
  int MessageBox(const QString& text, const QString&, TMsgDlgButtons) override {
    shown.push_back(text);
    return mrOk;
  }
  void ShowMessage(const QString& text) override { shown.push_back(text); }
  QString OpenFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override {
    return {};
  }
  QString SaveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&,
                       const QString&) override {
    return {};
  }
  QString SelectDirectory(QWidget*, const QString&, const QString&) override { return {}; }
  bool OpenUrl(const QString& urlOrPath) override {
    opened.push_back(urlOrPath);
    return true;
  }
  bool StartProgram(const QString&, const QStringList&) override { return true; }
};

// Program folder <tmp>/program with sondarix.INI, session root <tmp>/VXN,
// clock at the given local date and time.
class Sandbox {
 public:
  explicit Sandbox(int year = 2024, int month = 5, int day = 6, int hour = 10, int minute = 15,
                   int second = 30, int millisecond = 123)
      : clock_(std::make_shared<SettableClock>()), dialogs_(std::make_shared<RecordingDialogs>()) {
    QDir(dir_.path()).mkpath("program");
    programDir_ = (dir_.path() + "/program").toStdString();
    root_ = (dir_.path() + "/VXN").toStdString();
    setenv("SONDARIX_PROGRAM_DIR", programDir_.c_str(), 1);
    setenv("VXN_ROOT", root_.c_str(), 1);
    Paths::Init(programDir_ + "/sondarix", "SONDARIX_PROGRAM_DIR");
    SetAt(year, month, day, hour, minute, second, millisecond);
    SetWallClock(clock_);
    SetDialogProvider(dialogs_);
    InitSessionPaths();
  }
  ~Sandbox() {
    SetWallClock(nullptr);
    SetDialogProvider(nullptr);
    unsetenv("SONDARIX_PROGRAM_DIR");
    unsetenv("VXN_ROOT");
  }
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  void SetAt(int year, int month, int day, int hour = 10, int minute = 15, int second = 30,
             int millisecond = 123) {
    clock_->now = EncodeDate(year, month, day) + EncodeTime(hour, minute, second, millisecond);
  }
  const std::string& ProgramDir() const { return programDir_; }
  const std::string& Root() const { return root_; }
  std::string IniPath() const { return Paths::IniPath(); }
  void WriteIni(const std::string& text) const { WriteFileAtomic(IniPath(), text); }
  static std::string Read(const std::string& path) {
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
  }
  RecordingDialogs& Dialogs() { return *dialogs_; }
  SettableClock& Clock() { return *clock_; }

 private:
  QTemporaryDir dir_;
  std::string programDir_;
  std::string root_;
  std::shared_ptr<SettableClock> clock_;
  std::shared_ptr<RecordingDialogs> dialogs_;
};

// The texts of the "Auto Event:" records of an events log, in order (the
// field after the time stamp).
inline std::vector<std::string> EventTexts(const std::string& log) {
  std::vector<std::string> texts;
  size_t pos = 0;
  while ((pos = log.find("\r\nAuto Event:\t", pos)) != std::string::npos) {
    pos += 14;
    const size_t tab = log.find('\t', pos);
    const size_t end = log.find("\r\n", tab);
    texts.push_back(log.substr(tab + 1, end == std::string::npos ? std::string::npos : end - tab - 1));
  }
  return texts;
}

// Types each text into its edit.
inline void SetTexts(std::initializer_list<std::pair<QLineEdit*, const char*>> edits) {
  for (const auto& [edit, text] : edits) edit->setText(text);
}

// WGS 84 as the local datum with TM zone 27 (central meridian 27, k0 0.9996,
// FE 500000), heading from the gyro.
inline void WgsTmSettings() {
  SetTexts({{FGPS->edSMA, "6378137"}, {FGPS->edIF, "0.0033528106647474"}, {FGPS->edPPM, "0"},
            {FGPS->edRX, "0"}, {FGPS->edRY, "0"}, {FGPS->edRZ, "0"}, {FGPS->edSX, "0"},
            {FGPS->edSY, "0"}, {FGPS->edSZ, "0"}, {FGPS->edCM, "27"}, {FGPS->edRL, "0"},
            {FGPS->edSF, "0.9996"}, {FGPS->edFE, "500000"}, {FGPS->edFN, "0"},
            {FGPS->eLCCSP1, "40"}, {FGPS->eLCCSP2, "42"}, {FGPS->eLCCCP, "40"},
            {FGPS->eLCCM, "27"}, {FGPS->eLCCSF, "1"}, {FGPS->eLCCFE, "500000"},
            {FGPS->eLCCFN, "0"}});
  FGPS->cbUseLCCProjection->setChecked(false);
  FGPS->GyroEnabled->setChecked(true);
}

// The number of shapes on the main window's canvas layer of that name.
inline int ShapesOnLayer(const char* name) {
  const int32_t layer = FNav->fcad->LayerFindByName(name);
  int count = 0;
  for (int32_t id = 1; id < 100000; ++id)
    if (FNav->fcad->FindShape(id) && FNav->fcad->GetShapeOnLayer(id) == layer) ++count;
  return count;
}

// The profile window's switch and column, as that window names them: the
// profile in use, one sound velocity a metre from 0 m down.
inline void UseProfile(const QStringList& velocities) {
  fSVP->mSVPColumn->setPlainText(velocities.join('\n'));
  fSVP->cUseSVP->setChecked(true);
}

}  // namespace sondarix_test
