#pragma once
// The settings window: the live store of the acquisition settings. Other
// windows read its controls whenever they need a setting. It loads them from
// <exe>.INI at creation and writes them back only when the lock box
// "SAVE && LOCK SETTINGS" is ticked, which also logs a summary to Events.log
// and makes the setting pages read-only.
#include <QWidget>
#include <array>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class IniFile;
class TColorBox;
class TTavmorSerialGPS;
struct PortSettingsBoxes;

class TFGPS : public QWidget {
  Q_OBJECT

 public:
  explicit TFGPS(QWidget* parent = nullptr);

  // --- Pages, lock and close ---
  QTabWidget* PageControl1 = nullptr;
  QWidget* GPSTabSheet = nullptr;
  QWidget* SensorTabSheet = nullptr;
  QWidget* ParametersTabSheet = nullptr;
  QWidget* tGlobalSetting = nullptr;
  QWidget* TabSheet1 = nullptr;  // I/O port monitor
  QCheckBox* LockStateCheck1 = nullptr;
  QPushButton* BitBtn2 = nullptr;

  // --- GNSS port ---
  QComboBox* Port = nullptr;
  QComboBox* BaudRate = nullptr;
  QComboBox* DataWidth = nullptr;
  QComboBox* StopBits = nullptr;
  QComboBox* Parity = nullptr;
  QComboBox* Priority = nullptr;
  QComboBox* Delay = nullptr;
  QComboBox* NMEALog = nullptr;
  QComboBox* LogTime = nullptr;
  QComboBox* EnableDTR = nullptr;
  QComboBox* EnableRTS = nullptr;
  QPushButton* GPSSet = nullptr;
  QCheckBox* GyroEnabled = nullptr;

  // --- Echosounder port and telegram format ---
  QComboBox* SPort = nullptr;
  QComboBox* SBaudRate = nullptr;
  QComboBox* SDataWidth = nullptr;
  QComboBox* SStopBits = nullptr;
  QComboBox* SParity = nullptr;
  QComboBox* SPriority = nullptr;
  QComboBox* SDelay = nullptr;
  QComboBox* SNMEALog = nullptr;
  QComboBox* SLogTime = nullptr;
  QComboBox* SEnableDTR = nullptr;
  QComboBox* SEnableRTS = nullptr;
  QPushButton* SensorSet = nullptr;
  QCheckBox* SensorEnabled = nullptr;
  QComboBox* cSBESMessage = nullptr;
  QLineEdit* eSBESFormat = nullptr;

  // --- Geodetic parameters (kept as typed) ---
  QLineEdit* edSMA = nullptr;
  QLineEdit* edIF = nullptr;
  QLineEdit* edRX = nullptr;
  QLineEdit* edRY = nullptr;
  QLineEdit* edRZ = nullptr;
  QLineEdit* edPPM = nullptr;
  QLineEdit* edSX = nullptr;
  QLineEdit* edSY = nullptr;
  QLineEdit* edSZ = nullptr;
  QCheckBox* cbUseDTP = nullptr;
  QLineEdit* edNameOfDatum = nullptr;
  QLineEdit* edCM = nullptr;
  QLineEdit* edRL = nullptr;
  QLineEdit* edSF = nullptr;
  QLineEdit* edFE = nullptr;
  QLineEdit* edFN = nullptr;
  QCheckBox* cbUseTMProjection = nullptr;
  QLineEdit* eLCCSP1 = nullptr;
  QLineEdit* eLCCSP2 = nullptr;
  QLineEdit* eLCCCP = nullptr;
  QLineEdit* eLCCM = nullptr;
  QLineEdit* eLCCSF = nullptr;
  QLineEdit* eLCCFE = nullptr;
  QLineEdit* eLCCFN = nullptr;
  QCheckBox* cbUseLCCProjection = nullptr;
  QCheckBox* cLambert1 = nullptr;

  // --- Global setting: grid, labels, overlay, screenshots ---
  QCheckBox* cbGridVisible = nullptr;
  QCheckBox* cbAutoGrid = nullptr;
  QLineEdit* edGridSpacingX = nullptr;
  QLineEdit* edGridSpacingY = nullptr;
  TColorBox* cbGridColor = nullptr;
  QCheckBox* cbShowDepthLabels = nullptr;
  QLineEdit* edDepthLabelSpacing = nullptr;
  QLineEdit* edDepthLabelFontName = nullptr;
  QLineEdit* edDepthLabelFontSize = nullptr;
  TColorBox* cbTextColor = nullptr;
  QLineEdit* edEventLabelFontSize = nullptr;
  TColorBox* cbEventLabelColor = nullptr;
  QLineEdit* edOverlayFontSize = nullptr;
  TColorBox* cbOverlayDepthColor = nullptr;
  TColorBox* cbOverlaySpeedColor = nullptr;
  QLineEdit* eScreenshotInterval = nullptr;

  // --- I/O port monitor ---
  QPlainTextEdit* MemoGPS = nullptr;
  QPlainTextEdit* MemoSensor = nullptr;

  // --- Handlers ---
  void FormCreate();
  void BitBtn2Click();
  void LockStateCheck1Click();
  void MemoGPSChange();
  void MemoSensorChange();
  void MemoGPSMouseDown();
  void MemoGPSMouseUp();
  void cbUseTMProjectionClick();
  void cbUseLCCProjectionClick();
  void cLambert1Click();
  void GPSSetClick();
  void SensorSetClick();
  void cSBESMessageChange();
  // Shows or hides the real-time window's low-frequency frame for the chosen
  // format, leaving the template as it is (the start-up pass).
  void SyncLowFrequencyFrame();
  void cbGridVisibleClick();
  void cbGridColorChange();
  void cbAutoGridClick();
  void cbShowDepthLabelsClick();
  void edEventLabelFontSizeChange();
  void cbEventLabelColorChange();
  void edOverlayFontSizeChange();
  void cbOverlayDepthColorChange();
  void cbOverlaySpeedColorChange();
  void eScreenshotIntervalChange();

  // The port monitor's background (the main window colours it by receiver state).
  void SetMemoGPSColor(int color);

 protected:
  void showEvent(QShowEvent* event) override;    // FormShow
  void closeEvent(QCloseEvent* event) override;  // FormCloseQuery
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildGpsPage();
  void BuildSensorPage();
  void BuildParametersPage();
  void BuildGlobalPage();
  void BuildMonitorPage();
  std::array<QComboBox*, 11> GpsBoxes() const;
  std::array<QComboBox*, 11> SensorBoxes() const;
  void SetSettingPagesEnabled(bool enabled);
  void LoadDisplaySettings(const IniFile& ini);
  void SaveDisplaySettings(IniFile& ini);
  void CopyDisplayControlsToSettings();
  void HandGridToCanvas();
  void RepaintCanvas();
  void WriteSettingsSummary();
  void ApplyPortBoxes(const std::array<QComboBox*, 11>& boxes, TTavmorSerialGPS& receiver,
                      const std::string& logName, const char* buttonCaption);
};

extern TFGPS* FGPS;
