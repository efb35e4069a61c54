#pragma once
// The NTRIP window: the one NTRIP client of the program, its caster settings
// ([NTRIP] of the program INI) and profiles (profiles.txt beside the
// program), source-table fetch, connect and disconnect, the log, the
// automatic connection at start, the byte counters, the position reported to
// the caster, and where the corrections go: into the GNSS receiver's own port
// (written by the client's worker) or into a separate output port that this
// window opens and writes on the window thread.
#include <QDialog>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DateTime.h"
#include "sondarix/gnss/Rtcm3Framer.h"
#include "sondarix/gnss/StationArp.h"
#include "sondarix/ntrip/NtripProfiles.h"
#include "sondarix/ntrip/OutputPortQueue.h"

class CorrectionSink;
class NtripEventLoop;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSocketNotifier;
class QTimer;
class SerialPortLink;
class TTavmorNTRIPClient;
class TfRTCMParsing;

class TfrmNTRIPSettings : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmNTRIPSettings(QWidget* parent = nullptr);
  ~TfrmNTRIPSettings() override;

  // --- Controls ---
  QComboBox* boxProfile = nullptr;
  QPushButton* btnSaveProfile = nullptr;
  QLineEdit* edtServer = nullptr;
  QLineEdit* edtPort = nullptr;
  QLineEdit* edtUsername = nullptr;
  QLineEdit* edtPassword = nullptr;
  QRadioButton* rbFromGPS = nullptr;
  QRadioButton* rbManual = nullptr;
  QLineEdit* edtLatitude = nullptr;
  QLineEdit* edtLongitude = nullptr;
  QComboBox* boxMountpoint = nullptr;
  QPushButton* btnFetchSources = nullptr;
  QCheckBox* chkShowLog = nullptr;
  QProgressBar* pbProgress = nullptr;
  QPlainTextEdit* memoLog = nullptr;
  QCheckBox* chkOutputPort = nullptr;
  QComboBox* boxOutputPort = nullptr;
  QComboBox* boxOutputBaud = nullptr;
  QPushButton* btnConnect = nullptr;
  QPushButton* btnClose = nullptr;
  QPushButton* Button1 = nullptr;  // "RTCM Parsing"
  QLabel* lblBytesReceivedValue = nullptr;
  QLabel* lblBytesSentValue = nullptr;
  QTimer* tmrUpdate = nullptr;

  // --- State ---
  std::unique_ptr<TTavmorNTRIPClient> Client;
  std::string IniFileName;
  std::string ProfilesFileName;
  bool OutputActive = false;
  std::string GPSPortName;
  bool AutoConnectPending = false;
  bool WasReceiving = false;
  bool AutoConnect = false;
  TDateTime LastDataTime = 0;
  // The base station logged last (all 0 before any).
  int BaseStationId = 0;
  double BaseStationLatitude = 0;
  double BaseStationLongitude = 0;
  double BaseStationHeight = 0;

  // --- Called by the main window, the map timer and the offsets window ---
  // The receiver's port (its sink) and logical name ("COM3").
  void SetGPSPort(std::shared_ptr<CorrectionSink> sink, const std::string& portName);
  void SetVesselPosition(double latitude, double longitude, double altitude);
  void AddLog(const std::string& text);

  // --- Handlers ---
  void FormCreate();
  void FormShow();
  void LoadSettings();
  void SaveSettings();
  void UpdatePositionControls();
  void btnConnectClick();
  void btnFetchSourcesClick();
  void btnSaveProfileClick();
  void boxProfileChange(int index);
  void rbFromGPSClick();
  void rbManualClick();
  void chkShowLogClick();
  void tmrUpdateTimer();
  void Button1Click();
  void LoadProfiles();
  void ClientStatus(int status, const std::string& text);
  void ClientData(std::string_view bytes);
  void ClientSourceTable(const std::vector<std::string>& list);
  void ClientLog(const std::string& text);

  // --- Correction output port ---
  void ListOutputPorts();
  void chkOutputPortClick();
  void OpenOutputPort();
  void CloseOutputPort();
  void WriteOutputPort(std::string_view bytes);
  bool OutputPortOpen() const;
  // The baud rate of an entry of boxOutputBaud; 115200 outside 0..5.
  static int OutputBaudRate(int index);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  BaseStation RememberedBaseStation() const;
  // The window line, and the Events.log line when `withEvent`; then the
  // station is the remembered one.
  void LogBaseStation(const BaseStation& station, bool withEvent);
  Rtcm3Framer baseFramer_;  // the stream's frames across chunks
  std::unique_ptr<TfRTCMParsing> ownReportWindow_;  // only when the program made none
  std::vector<NtripProfileEntry> profiles_;
  std::unique_ptr<NtripEventLoop> loop_;
  std::unique_ptr<SerialPortLink> outputPort_;
  OutputPortQueue outputQueue_;
  QSocketNotifier* outputWritable_ = nullptr;
};

extern TfrmNTRIPSettings* frmNTRIPSettings;
