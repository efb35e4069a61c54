#include "sondarix/windows/TFGPS.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalBlocker>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/Paths.h"
#include "platform/widgets/ErrorBridge.h"
#include "platform/widgets/TabStops.h"
#include "platform/widgets/WindowShowing.h"
#include "sondarix/survey/AutoEvent.h"
#include "sondarix/survey/SessionPaths.h"
#include "sondarix/NavWindowControls.h"
#include "sondarix/TFNav.h"
#include "sondarix/canvas/DisplaySettings.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/gnss/PortSettingsCopy.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"
#include "sondarix/gnss/EchosounderFormats.h"
#include "sondarix/gnss/PortBoxEntries.h"
#include "sondarix/windows/TColorBox.h"
#include "sondarix/windows/TfRealtime.h"

TFGPS* FGPS = nullptr;

namespace {

const char* const kGpsSection = "GPS1 COMUNICATION SETTINGS";
const char* const kSensorSection = "SENSOR COMUNICATION SETTINGS";
const char* const kGeodeticSection = "GEODETIC_PARAMETERS";
const char* const kLockSection = "LOCK SETTINGS";

// Keys of the eleven port boxes in box order. Keys are written padded; the
// INI file matches them without regard to the blanks, so the bare names read
// the same entries. The echosounder's port key has one blank more.
const std::array<const char*, 11> kGpsKeysRead{
    "Port No", "Baud Rate", "Data Width", "Stop Bits", "Parity", "Priority",
    "Delay          ", "NMEA LOG       ", "Log Time       ", "Enable DTR     ",
    "Enable RTS     "};
const std::array<const char*, 11> kGpsKeysWritten{
    "Port No        ", "Baud Rate      ", "Data Width     ", "Stop Bits      ",
    "Parity         ", "Priority       ", "Delay          ", "NMEA LOG       ",
    "Log Time       ", "Enable DTR     ", "Enable RTS     "};
const std::array<const char*, 11> kSensorKeys{
    "Port No         ", "Baud Rate      ", "Data Width     ", "Stop Bits      ",
    "Parity         ", "Priority       ", "Delay          ", "NMEA LOG       ",
    "Log Time       ", "Enable DTR     ", "Enable RTS     "};
const char* const kSensorEnabledKey = "Sensor Enabled     ";
const char* const kGyroEnabledKey = "Gyro Enabled     ";
// The template that reads both values of the default format "Tavmor SMT".
const char* const kDefaultTemplate = "%*8s,%lf,%lf";

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }
std::string Text(const QComboBox* box) { return box->currentText().toStdString(); }
QString Q(const std::string& text) { return QString::fromStdString(text); }

double NumberOr(const QLineEdit* edit, double fallback) {
  double value = 0;
  return TryStrToFloat(Text(edit), value) ? value : fallback;
}

QComboBox* PortBox(QWidget* owner, const char* name, const std::vector<std::string>& entries,
                   const char* initial) {
  auto* box = new QComboBox(owner);
  box->setObjectName(name);
  box->setEditable(true);
  for (const std::string& entry : entries) box->addItem(Q(entry));
  box->setCurrentText(initial);
  return box;
}

QLineEdit* Edit(QWidget* owner, const char* name, const char* text = "") {
  auto* edit = new QLineEdit(text, owner);
  edit->setObjectName(name);
  return edit;
}

QCheckBox* Check(QWidget* owner, const char* name, const char* caption, bool checked) {
  auto* box = new QCheckBox(caption, owner);
  box->setObjectName(name);
  box->setChecked(checked);
  return box;
}

TColorBox* Colors(QWidget* owner, const char* name, TColor initial) {
  auto* box = new TColorBox(owner);
  box->setObjectName(name);
  box->SetSelected(initial);
  return box;
}

QString MonitorStyle(TColor background) {
  return QString("QPlainTextEdit { background: %1; color: lime; }").arg(ToQColor(background).name());
}

QPlainTextEdit* Monitor(QWidget* owner, const char* name, const char* firstLine) {
  auto* memo = new QPlainTextEdit(owner);
  memo->setObjectName(name);
  memo->setReadOnly(true);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont font("Arial Narrow");
  font.setBold(true);
  memo->setFont(font);
  memo->setStyleSheet(MonitorStyle(clBlack));
  memo->setPlainText(firstLine);
  KeepTabStopsFitting(memo);
  return memo;
}

// The eleven port boxes of one group in a grid beside their labels.
void LayOutPortBoxes(QGroupBox* group, const std::array<QComboBox*, 11>& boxes, int first, int last) {
  static const std::array<const char*, 11> labels{
      "Port No: ", "Baud Rate", "Data Width", "Stop Bits", "Parity", "Priority",
      "Delay", "NMEA Log", "Log Time", "Enable DTR", "Enable RTS"};
  auto* form = new QFormLayout(group);
  for (int i = first; i <= last; ++i) form->addRow(labels[static_cast<size_t>(i)], boxes[static_cast<size_t>(i)]);
}

struct GeodeticEdit {
  const char* key;
  QLineEdit* TFGPS::*edit;
};

const std::array<GeodeticEdit, 14> kGeodeticLeft{{
    {"SemiMajorAxis", &TFGPS::edSMA},       {"InverseFlattening", &TFGPS::edIF},
    {"X_Rotation", &TFGPS::edRX},           {"Y_Rotation", &TFGPS::edRY},
    {"Z_Rotation", &TFGPS::edRZ},           {"X_Shift", &TFGPS::edSX},
    {"Y_Shift", &TFGPS::edSY},              {"Z_Shift", &TFGPS::edSZ},
    {"Scale_PPM", &TFGPS::edPPM},           {"Central_Meridian", &TFGPS::edCM},
    {"Reference_Latitude", &TFGPS::edRL},   {"Scale_Factor", &TFGPS::edSF},
    {"False_Easting", &TFGPS::edFE},        {"False_Northing", &TFGPS::edFN},
}};
const std::array<GeodeticEdit, 7> kLambertEdits{{
    {"eLCCSP1", &TFGPS::eLCCSP1}, {"eLCCSP2", &TFGPS::eLCCSP2}, {"eLCCSF", &TFGPS::eLCCSF},
    {"eLCCCP", &TFGPS::eLCCCP},   {"eLCCM", &TFGPS::eLCCM},     {"eLCCFE", &TFGPS::eLCCFE},
    {"eLCCFN", &TFGPS::eLCCFN},
}};

}  // namespace

TFGPS::TFGPS(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint) {
  setObjectName("FGPS");
  setWindowTitle("Settings");
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  BuildGpsPage();
  BuildSensorPage();
  BuildParametersPage();
  BuildGlobalPage();
  BuildMonitorPage();
  LockStateCheck1 = Check(this, "LockStateCheck1", "SAVE && LOCK SETTINGS", false);
  BitBtn2 = new QPushButton("Close", this);
  BitBtn2->setObjectName("BitBtn2");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(LockStateCheck1);
  bottom->addStretch();
  bottom->addWidget(BitBtn2);
  layout->addLayout(bottom);

  adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  connect(BitBtn2, &QPushButton::clicked, this, &TFGPS::BitBtn2Click);
  connect(LockStateCheck1, &QCheckBox::toggled, this, &TFGPS::LockStateCheck1Click);
  connect(GPSSet, &QPushButton::clicked, this, &TFGPS::GPSSetClick);
  connect(SensorSet, &QPushButton::clicked, this, &TFGPS::SensorSetClick);
  connect(cSBESMessage, &QComboBox::currentTextChanged, this, &TFGPS::cSBESMessageChange);
  connect(cbUseTMProjection, &QCheckBox::toggled, this, &TFGPS::cbUseTMProjectionClick);
  connect(cbUseLCCProjection, &QCheckBox::toggled, this, &TFGPS::cbUseLCCProjectionClick);
  connect(cLambert1, &QCheckBox::toggled, this, &TFGPS::cLambert1Click);
  connect(MemoGPS, &QPlainTextEdit::textChanged, this, &TFGPS::MemoGPSChange);
  connect(MemoSensor, &QPlainTextEdit::textChanged, this, &TFGPS::MemoSensorChange);
  for (QPlainTextEdit* memo : {MemoGPS, MemoSensor}) memo->viewport()->installEventFilter(this);
  connect(cbGridVisible, &QCheckBox::toggled, this, &TFGPS::cbGridVisibleClick);
  connect(cbGridColor, &QComboBox::currentIndexChanged, this, &TFGPS::cbGridColorChange);
  connect(cbAutoGrid, &QCheckBox::toggled, this, &TFGPS::cbAutoGridClick);
  connect(cbShowDepthLabels, &QCheckBox::toggled, this, &TFGPS::cbShowDepthLabelsClick);
  connect(edEventLabelFontSize, &QLineEdit::textChanged, this, &TFGPS::edEventLabelFontSizeChange);
  connect(cbEventLabelColor, &QComboBox::currentIndexChanged, this, &TFGPS::cbEventLabelColorChange);
  connect(edOverlayFontSize, &QLineEdit::textChanged, this, &TFGPS::edOverlayFontSizeChange);
  connect(cbOverlayDepthColor, &QComboBox::currentIndexChanged, this, &TFGPS::cbOverlayDepthColorChange);
  connect(cbOverlaySpeedColor, &QComboBox::currentIndexChanged, this, &TFGPS::cbOverlaySpeedColorChange);
  connect(eScreenshotInterval, &QLineEdit::textChanged, this, &TFGPS::eScreenshotIntervalChange);

  FormCreate();
}

void TFGPS::BuildGpsPage() {
  GPSTabSheet = new QWidget;
  GPSTabSheet->setObjectName("GPSTabSheet");
  PageControl1->addTab(GPSTabSheet, "GPS Settings");
  Port = PortBox(GPSTabSheet, "Port", PortEntries(), "COM1");
  BaudRate = PortBox(GPSTabSheet, "BaudRate", BaudRateEntries(), "9600");
  DataWidth = PortBox(GPSTabSheet, "DataWidth", DataWidthEntries(), "8");
  StopBits = PortBox(GPSTabSheet, "StopBits", StopBitsEntries(), "1");
  Parity = PortBox(GPSTabSheet, "Parity", ParityEntries(), "None");
  Priority = PortBox(GPSTabSheet, "Priority", PriorityEntries(), "Normal");
  Delay = PortBox(GPSTabSheet, "Delay", DelayEntries(), "5");
  NMEALog = PortBox(GPSTabSheet, "NMEALog", BooleanEntries(), "False");
  LogTime = PortBox(GPSTabSheet, "LogTime", BooleanEntries(), "False");
  EnableDTR = PortBox(GPSTabSheet, "EnableDTR", BooleanEntries(), "True");
  EnableRTS = PortBox(GPSTabSheet, "EnableRTS", BooleanEntries(), "True");
  GPSSet = new QPushButton("GPS Set", GPSTabSheet);
  GPSSet->setObjectName("GPSSet");
  GyroEnabled = Check(GPSTabSheet, "GyroEnabled", "Enable Gyro", false);

  auto* portGroup = new QGroupBox("GPS Port Settings", GPSTabSheet);
  LayOutPortBoxes(portGroup, GpsBoxes(), 0, 6);
  auto* optional = new QGroupBox("Optional Settings", GPSTabSheet);
  LayOutPortBoxes(optional, GpsBoxes(), 7, 10);
  auto* layout = new QGridLayout(GPSTabSheet);
  layout->addWidget(portGroup, 0, 0, 2, 1);
  layout->addWidget(optional, 0, 1);
  auto* side = new QVBoxLayout;
  side->addWidget(GPSSet);
  side->addWidget(GyroEnabled);
  side->addStretch();
  layout->addLayout(side, 1, 1);
}

void TFGPS::BuildSensorPage() {
  SensorTabSheet = new QWidget;
  SensorTabSheet->setObjectName("SensorTabSheet");
  PageControl1->addTab(SensorTabSheet, "Sensor (SBES) Settings");
  SPort = PortBox(SensorTabSheet, "SPort", PortEntries(), "COM1");
  SBaudRate = PortBox(SensorTabSheet, "SBaudRate", BaudRateEntries(), "9600");
  SDataWidth = PortBox(SensorTabSheet, "SDataWidth", DataWidthEntries(), "8");
  SStopBits = PortBox(SensorTabSheet, "SStopBits", StopBitsEntries(), "1");
  SParity = PortBox(SensorTabSheet, "SParity", ParityEntries(), "None");
  SPriority = PortBox(SensorTabSheet, "SPriority", PriorityEntries(), "Normal");
  SDelay = PortBox(SensorTabSheet, "SDelay", DelayEntries(), "5");
  SNMEALog = PortBox(SensorTabSheet, "SNMEALog", BooleanEntries(), "False");
  SLogTime = PortBox(SensorTabSheet, "SLogTime", BooleanEntries(), "False");
  SEnableDTR = PortBox(SensorTabSheet, "SEnableDTR", BooleanEntries(), "True");
  SEnableRTS = PortBox(SensorTabSheet, "SEnableRTS", BooleanEntries(), "True");
  SensorSet = new QPushButton("SBES Set", SensorTabSheet);
  SensorSet->setObjectName("SensorSet");
  SensorEnabled = Check(SensorTabSheet, "SensorEnabled", "Sensor Enabled", false);
  cSBESMessage = new QComboBox(SensorTabSheet);
  cSBESMessage->setObjectName("cSBESMessage");
  cSBESMessage->setEditable(true);
  for (const EchosounderFormat& format : EchosounderFormats())
    cSBESMessage->addItem(QString::fromLatin1(format.name.data(), static_cast<int>(format.name.size())));
  cSBESMessage->setCurrentText("Tavmor SMT");
  eSBESFormat = Edit(SensorTabSheet, "eSBESFormat");

  auto* portGroup = new QGroupBox("NMEA Sensor Port Settings", SensorTabSheet);
  LayOutPortBoxes(portGroup, SensorBoxes(), 0, 6);
  auto* optional = new QGroupBox("Optional Settings", SensorTabSheet);
  LayOutPortBoxes(optional, SensorBoxes(), 7, 10);
  auto* message = new QGroupBox("SBESMessage", SensorTabSheet);
  auto* messageLayout = new QVBoxLayout(message);
  messageLayout->addWidget(cSBESMessage);
  messageLayout->addWidget(eSBESFormat);
  auto* layout = new QGridLayout(SensorTabSheet);
  layout->addWidget(portGroup, 0, 0, 3, 1);
  layout->addWidget(optional, 0, 1);
  layout->addWidget(message, 1, 1);
  auto* side = new QVBoxLayout;
  side->addWidget(SensorSet);
  side->addWidget(SensorEnabled);
  side->addStretch();
  layout->addLayout(side, 2, 1);
}

void TFGPS::BuildParametersPage() {
  ParametersTabSheet = new QWidget;
  ParametersTabSheet->setObjectName("ParametersTabSheet");
  PageControl1->addTab(ParametersTabSheet, "Godetic Parameters");
  QWidget* page = ParametersTabSheet;

  auto* ellipsoid = new QGroupBox("Ellipsoid", page);
  auto* ellipsoidForm = new QFormLayout(ellipsoid);
  ellipsoidForm->addRow("Semi Major Axis", edSMA = Edit(page, "edSMA"));
  ellipsoidForm->addRow("Flattening", edIF = Edit(page, "edIF"));

  auto* datum = new QGroupBox("Transformation Parameters from WGS-84", page);
  auto* datumForm = new QFormLayout(datum);
  datumForm->addRow("X Rotation", edRX = Edit(page, "edRX"));
  datumForm->addRow("Y Rotation", edRY = Edit(page, "edRY"));
  datumForm->addRow("Z Rotation", edRZ = Edit(page, "edRZ"));
  datumForm->addRow("Scale Factor", edPPM = Edit(page, "edPPM"));
  datumForm->addRow("X Shift", edSX = Edit(page, "edSX"));
  datumForm->addRow("Y Shift", edSY = Edit(page, "edSY"));
  datumForm->addRow("Z Shift", edSZ = Edit(page, "edSZ"));
  cbUseDTP = Check(page, "cbUseDTP", "Use DTP", true);
  cbUseDTP->setEnabled(false);
  datumForm->addRow(cbUseDTP);
  datumForm->addRow("Name of Datum", edNameOfDatum = Edit(page, "edNameOfDatum"));

  auto* tm = new QGroupBox("TM Parameters", page);
  auto* tmForm = new QFormLayout(tm);
  tmForm->addRow("Central Meridian", edCM = Edit(page, "edCM"));
  tmForm->addRow("Reference Latitude", edRL = Edit(page, "edRL"));
  tmForm->addRow("Scale Factor", edSF = Edit(page, "edSF"));
  tmForm->addRow("False Easting", edFE = Edit(page, "edFE"));
  tmForm->addRow("False Northing", edFN = Edit(page, "edFN"));
  tmForm->addRow(cbUseTMProjection = Check(page, "cbUseTMProjection", "Use Projection", true));

  auto* lcc = new QGroupBox("LCC Parameters", page);
  auto* lccForm = new QFormLayout(lcc);
  lccForm->addRow("Standard Parallel 1", eLCCSP1 = Edit(page, "eLCCSP1"));
  lccForm->addRow("Standard Parallel 2", eLCCSP2 = Edit(page, "eLCCSP2"));
  lccForm->addRow("Central Parallel", eLCCCP = Edit(page, "eLCCCP"));
  lccForm->addRow("Central Meridian", eLCCM = Edit(page, "eLCCM"));
  lccForm->addRow("Scale Factor", eLCCSF = Edit(page, "eLCCSF"));
  lccForm->addRow("False Easting", eLCCFE = Edit(page, "eLCCFE"));
  lccForm->addRow("False Norhing", eLCCFN = Edit(page, "eLCCFN"));
  lccForm->addRow(cbUseLCCProjection = Check(page, "cbUseLCCProjection", "Use Projection", false));
  lccForm->addRow(cLambert1 = Check(page, "cLambert1", "Use Lambert 1", false));

  auto* layout = new QGridLayout(page);
  layout->addWidget(ellipsoid, 0, 0);
  layout->addWidget(datum, 1, 0, 2, 1);
  layout->addWidget(tm, 0, 1, 2, 1);
  layout->addWidget(lcc, 0, 2, 3, 1);
}

void TFGPS::BuildGlobalPage() {
  tGlobalSetting = new QWidget;
  tGlobalSetting->setObjectName("tGlobalSetting");
  PageControl1->addTab(tGlobalSetting, "Global Setting");
  QWidget* page = tGlobalSetting;

  auto* grid = new QGroupBox("Grid Settings", page);
  auto* gridForm = new QFormLayout(grid);
  gridForm->addRow(cbGridVisible = Check(page, "cbGridVisible", "Show Grid", true));
  gridForm->addRow(cbAutoGrid = Check(page, "cbAutoGrid", "Auto Scale", false));
  gridForm->addRow("Grid Spacing X", edGridSpacingX = Edit(page, "edGridSpacingX", "100"));
  gridForm->addRow("Grid Spacing Y", edGridSpacingY = Edit(page, "edGridSpacingY", "100"));
  gridForm->addRow("Grid Color", cbGridColor = Colors(page, "cbGridColor", clSilver));

  auto* depth = new QGroupBox("Depth Labels", page);
  auto* depthForm = new QFormLayout(depth);
  depthForm->addRow(cbShowDepthLabels = Check(page, "cbShowDepthLabels", "Show Depth Labels", true));
  depthForm->addRow("Label Spacing (m)", edDepthLabelSpacing = Edit(page, "edDepthLabelSpacing", "10"));
  depthForm->addRow("Font Name", edDepthLabelFontName = Edit(page, "edDepthLabelFontName", "Arial"));
  depthForm->addRow("Font Size", edDepthLabelFontSize = Edit(page, "edDepthLabelFontSize", "12"));
  depthForm->addRow("Text Color", cbTextColor = Colors(page, "cbTextColor", clBlack));

  auto* events = new QGroupBox("Event Labels", page);
  auto* eventForm = new QFormLayout(events);
  eventForm->addRow("Font Size", edEventLabelFontSize = Edit(page, "edEventLabelFontSize", "24"));
  eventForm->addRow("Text Color", cbEventLabelColor = Colors(page, "cbEventLabelColor", clRed));

  auto* overlay = new QGroupBox("Depth/Speed Overlay", page);
  auto* overlayForm = new QFormLayout(overlay);
  overlayForm->addRow("Font Size", edOverlayFontSize = Edit(page, "edOverlayFontSize", "40"));
  overlayForm->addRow("Depth Color", cbOverlayDepthColor = Colors(page, "cbOverlayDepthColor", clNavy));
  overlayForm->addRow("Speed Color", cbOverlaySpeedColor = Colors(page, "cbOverlaySpeedColor", clBlack));

  auto* screenshot = new QGroupBox("Screenshot", page);
  auto* screenshotForm = new QFormLayout(screenshot);
  screenshotForm->addRow("Inteval (second)", eScreenshotInterval = Edit(page, "eScreenshotInterval", "60"));

  auto* layout = new QGridLayout(page);
  layout->addWidget(grid, 0, 0);
  layout->addWidget(depth, 0, 1);
  layout->addWidget(events, 1, 0);
  layout->addWidget(overlay, 1, 1);
  layout->addWidget(screenshot, 2, 0);
}

void TFGPS::BuildMonitorPage() {
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName("TabSheet1");
  PageControl1->addTab(TabSheet1, "I/O Port Monitor");
  MemoGPS = Monitor(TabSheet1, "MemoGPS", "NMEA POSITION DATA");
  MemoSensor = Monitor(TabSheet1, "MemoSensor", "NMEA SENSOR DATA");
  auto* layout = new QHBoxLayout(TabSheet1);
  layout->addWidget(MemoGPS);
  layout->addWidget(MemoSensor);
}

std::array<QComboBox*, 11> TFGPS::GpsBoxes() const {
  return {Port, BaudRate, DataWidth, StopBits, Parity, Priority,
          Delay, NMEALog, LogTime, EnableDTR, EnableRTS};
}

std::array<QComboBox*, 11> TFGPS::SensorBoxes() const {
  return {SPort, SBaudRate, SDataWidth, SStopBits, SParity, SPriority,
          SDelay, SNMEALog, SLogTime, SEnableDTR, SEnableRTS};
}

void TFGPS::FormCreate() {
  if (DisplaySettings.DepthLabelFontName.isEmpty()) DisplaySettings.DepthLabelFontName = "Arial";
  const IniFile ini(Paths::IniPath());
  const auto gps = GpsBoxes();
  const auto sensor = SensorBoxes();
  for (size_t i = 0; i < gps.size(); ++i)
    gps[i]->setCurrentText(Q(ini.ReadString(kGpsSection, kGpsKeysRead[i], "")));
  for (size_t i = 0; i < sensor.size(); ++i)
    sensor[i]->setCurrentText(Q(ini.ReadString(kSensorSection, kSensorKeys[i], "")));
  SensorEnabled->setChecked(ini.ReadBool(kSensorSection, kSensorEnabledKey, true));
  {
    // Loading the saved format must not replace the saved template.
    const QSignalBlocker quiet(cSBESMessage);
    cSBESMessage->setCurrentText(Q(ini.ReadString(kSensorSection, "cSBESMessage", "Tavmor SMT")));
  }
  eSBESFormat->setText(Q(ini.ReadString(kSensorSection, "eSBESFormat", kDefaultTemplate)));
  GyroEnabled->setChecked(ini.ReadBool("GYRO", kGyroEnabledKey, true));

  for (const GeodeticEdit& field : kGeodeticLeft)
    (this->*field.edit)->setText(Q(ini.ReadString(kGeodeticSection, field.key, Text(this->*field.edit))));
  cbUseTMProjection->setChecked(ini.ReadBool(kGeodeticSection, "Use Projection", cbUseTMProjection->isChecked()));
  cbUseDTP->setChecked(ini.ReadBool(kGeodeticSection, "Use DTP", cbUseDTP->isChecked()));
  edNameOfDatum->setText(Q(ini.ReadString(kGeodeticSection, "Name of Datum", Text(edNameOfDatum))));
  for (const GeodeticEdit& field : kLambertEdits)
    (this->*field.edit)->setText(Q(ini.ReadString(kGeodeticSection, field.key, Text(this->*field.edit))));
  cbUseLCCProjection->setChecked(
      ini.ReadBool(kGeodeticSection, "cbUseLCCProjection", cbUseLCCProjection->isChecked()));
  cLambert1->setChecked(ini.ReadBool(kGeodeticSection, "cLambert1", cLambert1->isChecked()));

  LockStateCheck1->setText("SAVE && LOCK SETTINGS");
  const std::string locked = ini.ReadString(kLockSection, "Settings Locked (true/false)", "");
  if (locked == "true") SetSettingPagesEnabled(false);
  if (locked == "false") SetSettingPagesEnabled(true);

  LoadDisplaySettings(ini);
  // Locked in the file: the lock handler writes the settings back. A file that
  // cannot be written is reported, and the program still starts with them.
  try {
    LockStateCheck1->setChecked(ini.ReadBool(kLockSection, "Lock Settings", false));
  } catch (const IniFileError& error) {
    VxApplication::ShowException(error);
  }
}

void TFGPS::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!IsShowing(event)) return;
  const IniFile ini(Paths::IniPath());
  const bool locked =
      ini.ReadBool(kLockSection, "Settings Locked (true/false)", LockStateCheck1->isChecked());
  LockStateCheck1->setChecked(locked);
  tGlobalSetting->setEnabled(!locked);
  HandGridToCanvas();
}

void TFGPS::closeEvent(QCloseEvent* event) {
  MemoSensor->clear();
  MemoGPS->clear();
  event->accept();
}

void TFGPS::BitBtn2Click() { close(); }

void TFGPS::SetSettingPagesEnabled(bool enabled) {
  for (QWidget* page : {GPSTabSheet, SensorTabSheet, ParametersTabSheet, tGlobalSetting})
    page->setEnabled(enabled);
}

void TFGPS::LockStateCheck1Click() {
  if (LockStateCheck1->isChecked()) {
    // An ellipsoid the map cannot work with is not saved: the box stays
    // unticked and says why once the event loop is back (the lock may be
    // ticked while the window is being made). Empty boxes are saved: a fresh
    // install's page is empty, and Start refuses them.
    try {
      CheckLocalEllipsoid(GeodeticEdits(*this), GeodeticEdits(*this, true), EmptyEllipsoidBoxes::Pass);
    } catch (const ConversionError& error) {
      const QSignalBlocker unticking(LockStateCheck1);
      LockStateCheck1->setChecked(false);
      VxApplication::ShowExceptionLater(error);
      return;
    }
  }
  IniFile ini(Paths::IniPath());
  ini.WriteBool(kLockSection, "Lock Settings", LockStateCheck1->isChecked());
  if (!LockStateCheck1->isChecked()) {
    SetSettingPagesEnabled(true);
    return;
  }
  const auto gps = GpsBoxes();
  const auto sensor = SensorBoxes();
  for (size_t i = 0; i < gps.size(); ++i) ini.WriteString(kGpsSection, kGpsKeysWritten[i], Text(gps[i]));
  for (size_t i = 0; i < sensor.size(); ++i) ini.WriteString(kSensorSection, kSensorKeys[i], Text(sensor[i]));
  ini.WriteBool(kSensorSection, kSensorEnabledKey, SensorEnabled->isChecked());
  ini.WriteString(kSensorSection, "cSBESMessage", Text(cSBESMessage));
  ini.WriteString(kSensorSection, "eSBESFormat", Text(eSBESFormat));
  ini.WriteBool("GYRO", kGyroEnabledKey, GyroEnabled->isChecked());

  for (const GeodeticEdit& field : kGeodeticLeft)
    ini.WriteString(kGeodeticSection, field.key, Text(this->*field.edit));
  ini.WriteBool(kGeodeticSection, "Use Projection", cbUseTMProjection->isChecked());
  ini.WriteBool(kGeodeticSection, "Use DTP", cbUseDTP->isChecked());
  ini.WriteString(kGeodeticSection, "Name of Datum", Text(edNameOfDatum));
  for (const GeodeticEdit& field : kLambertEdits)
    ini.WriteString(kGeodeticSection, field.key, Text(this->*field.edit));
  ini.WriteBool(kGeodeticSection, "cbUseLCCProjection", cbUseLCCProjection->isChecked());
  ini.WriteBool(kGeodeticSection, "cLambert1", cLambert1->isChecked());

  WriteSettingsSummary();
  SaveDisplaySettings(ini);
  SetSettingPagesEnabled(false);
}

void TFGPS::WriteSettingsSummary() {
  const std::string path = EventsLogPath();
  const auto yesNo = [](bool value) { return std::string(value ? "Yes" : "No"); };
  AppendAutoEvent("=== SETTINGS SAVED ===", path);
  AppendAutoEvent("GPS: Port=" + Text(Port) + ", Baud=" + Text(BaudRate), path);
  AppendAutoEvent("Sensor: Port=" + Text(SPort) + ", Baud=" + Text(SBaudRate) +
                      ", Enabled=" + yesNo(SensorEnabled->isChecked()),
                  path);
  AppendAutoEvent("Datum: " + Text(edNameOfDatum) + ", DTP=" + yesNo(cbUseDTP->isChecked()), path);
  AppendAutoEvent("TM: CM=" + Text(edCM) + ", RefLat=" + Text(edRL) + ", SF=" + Text(edSF) +
                      ", FE=" + Text(edFE) + ", FN=" + Text(edFN),
                  path);
  AppendAutoEvent(std::string("LCC: ") + (cbUseLCCProjection->isChecked() ? "Enabled" : "Disabled") +
                      ", SP1=" + Text(eLCCSP1) + ", SP2=" + Text(eLCCSP2),
                  path);
  AppendAutoEvent(std::string(22, '='), path);
}

// --- Port monitor ---

void TFGPS::MemoGPSChange() {
  if (MemoGPS->blockCount() > 100) MemoGPS->clear();
}

void TFGPS::MemoSensorChange() {
  if (MemoSensor->blockCount() > 100) MemoSensor->clear();
}

void TFGPS::MemoGPSMouseDown() {
  if (FNav) FNav->ShowRawSentences = false;
}

void TFGPS::MemoGPSMouseUp() {
  if (FNav) FNav->ShowRawSentences = true;
}

bool TFGPS::eventFilter(QObject* watched, QEvent* event) {
  if (watched == MemoGPS->viewport() || watched == MemoSensor->viewport()) {
    if (event->type() == QEvent::MouseButtonPress) MemoGPSMouseDown();
    if (event->type() == QEvent::MouseButtonRelease) MemoGPSMouseUp();
  }
  return QWidget::eventFilter(watched, event);
}

// --- Projection boxes: exactly one of TM and LCC is ticked ---

void TFGPS::cbUseTMProjectionClick() { cbUseLCCProjection->setChecked(!cbUseTMProjection->isChecked()); }

void TFGPS::cbUseLCCProjectionClick() { cbUseTMProjection->setChecked(!cbUseLCCProjection->isChecked()); }

void TFGPS::cLambert1Click() {
  eLCCSP1->setEnabled(!cLambert1->isChecked());
  eLCCSP2->setEnabled(!cLambert1->isChecked());
}

// --- Port settings into the receivers ---

void TFGPS::ApplyPortBoxes(const std::array<QComboBox*, 11>& boxes, TTavmorSerialGPS& receiver,
                           const std::string& logName, const char* buttonCaption) {
  PortSettingsBoxes texts;
  texts.port = Text(boxes[0]);
  texts.baudRate = Text(boxes[1]);
  texts.dataWidthIndex = EntryPosition(DataWidthEntries(), Text(boxes[2]));
  texts.stopBitsIndex = EntryPosition(StopBitsEntries(), Text(boxes[3]));
  texts.priorityIndex = EntryPosition(PriorityEntries(), Text(boxes[5]));
  texts.delay = Text(boxes[6]);
  texts.nmeaLog = Text(boxes[7]);
  texts.logTime = Text(boxes[8]);
  texts.enableDTR = Text(boxes[9]);
  texts.enableRTS = Text(boxes[10]);
  const PortSettingsCopyResult result =
      CopyPortSettings(texts, Paths::Join({SessionLogDir, TodayString() + logName}), receiver);
  // The copy stops at a text that does not convert and the port then opens
  // with partly old settings: say which box stopped it.
  if (!result.complete && FNav)
    FNav->ShowMessageLine(std::string(buttonCaption) + " stopped at " + result.failedBox + ": " +
                          result.reason + "; the settings after it were not applied");
}

void TFGPS::GPSSetClick() {
  if (FNav) ApplyPortBoxes(GpsBoxes(), *FNav->ZGPS1, " VXB_GNSS_V3.log", "GPS Set");
}

void TFGPS::SensorSetClick() {
  if (FNav) ApplyPortBoxes(SensorBoxes(), *FNav->ZSENSOR, " VXB_SBES_V3.log", "SBES Set");
}

// --- Echosounder format ---

void TFGPS::cSBESMessageChange() {
  const EchosounderFormat* format = FindEchosounderFormat(Text(cSBESMessage));
  if (!format) return;
  eSBESFormat->setText(QString::fromLatin1(format->defaultTemplate.data(),
                                           static_cast<int>(format->defaultTemplate.size())));
  SyncLowFrequencyFrame();
}

void TFGPS::SyncLowFrequencyFrame() {
  const EchosounderFormat* format = FindEchosounderFormat(Text(cSBESMessage));
  if (!format || !fRealtime) return;
  if (format->frame == LowFrequencyFrame::Show) fRealtime->ShowLowFrequencyFrame();
  if (format->frame == LowFrequencyFrame::Hide) fRealtime->HideLowFrequencyFrame();
}

// --- Display settings ---

void TFGPS::LoadDisplaySettings(const IniFile& ini) {
  cbGridVisible->setChecked(ini.ReadBool("GRID_SETTINGS", "GridVisible", true));
  cbAutoGrid->setChecked(ini.ReadBool("GRID_SETTINGS", "AutoGrid", false));
  edGridSpacingX->setText(Q(ini.ReadString("GRID_SETTINGS", "GridSpacingX", "100")));
  edGridSpacingY->setText(Q(ini.ReadString("GRID_SETTINGS", "GridSpacingY", "100")));
  cbGridColor->SetSelected(ini.ReadInteger("GRID_SETTINGS", "GridColor", clSilver));
  cbShowDepthLabels->setChecked(ini.ReadBool("DEPTH_LABEL_SETTINGS", "ShowDepthLabels", true));
  edDepthLabelSpacing->setText(Q(ini.ReadString("DEPTH_LABEL_SETTINGS", "LabelSpacing", "10")));
  edDepthLabelFontName->setText(Q(ini.ReadString("DEPTH_LABEL_SETTINGS", "FontName", "Arial")));
  edDepthLabelFontSize->setText(Q(ini.ReadString("DEPTH_LABEL_SETTINGS", "FontSize", "12")));
  cbTextColor->SetSelected(ini.ReadInteger("DEPTH_LABEL_SETTINGS", "TextColor", clBlack));
  edEventLabelFontSize->setText(Q(ini.ReadString("EVENT_LABEL_SETTINGS", "FontSize", "24")));
  cbEventLabelColor->SetSelected(ini.ReadInteger("EVENT_LABEL_SETTINGS", "TextColor", clRed));
  edOverlayFontSize->setText(Q(ini.ReadString("OVERLAY_SETTINGS", "FontSize", "40")));
  cbOverlayDepthColor->SetSelected(ini.ReadInteger("OVERLAY_SETTINGS", "DepthColor", clNavy));
  cbOverlaySpeedColor->SetSelected(ini.ReadInteger("OVERLAY_SETTINGS", "SpeedColor", clBlack));
  CopyDisplayControlsToSettings();
  edGridSpacingX->setEnabled(!DisplaySettings.AutoGrid);
  edGridSpacingY->setEnabled(!DisplaySettings.AutoGrid);
  HandGridToCanvas();
}

void TFGPS::SaveDisplaySettings(IniFile& ini) {
  ini.WriteBool("GRID_SETTINGS", "GridVisible", cbGridVisible->isChecked());
  ini.WriteBool("GRID_SETTINGS", "AutoGrid", cbAutoGrid->isChecked());
  ini.WriteString("GRID_SETTINGS", "GridSpacingX", Text(edGridSpacingX));
  ini.WriteString("GRID_SETTINGS", "GridSpacingY", Text(edGridSpacingY));
  ini.WriteInteger("GRID_SETTINGS", "GridColor", cbGridColor->Selected());
  ini.WriteBool("DEPTH_LABEL_SETTINGS", "ShowDepthLabels", cbShowDepthLabels->isChecked());
  ini.WriteString("DEPTH_LABEL_SETTINGS", "LabelSpacing", Text(edDepthLabelSpacing));
  ini.WriteString("DEPTH_LABEL_SETTINGS", "FontName", Text(edDepthLabelFontName));
  ini.WriteString("DEPTH_LABEL_SETTINGS", "FontSize", Text(edDepthLabelFontSize));
  ini.WriteInteger("DEPTH_LABEL_SETTINGS", "TextColor", cbTextColor->Selected());
  ini.WriteString("EVENT_LABEL_SETTINGS", "FontSize", Text(edEventLabelFontSize));
  ini.WriteInteger("EVENT_LABEL_SETTINGS", "TextColor", cbEventLabelColor->Selected());
  ini.WriteString("OVERLAY_SETTINGS", "FontSize", Text(edOverlayFontSize));
  ini.WriteInteger("OVERLAY_SETTINGS", "DepthColor", cbOverlayDepthColor->Selected());
  ini.WriteInteger("OVERLAY_SETTINGS", "SpeedColor", cbOverlaySpeedColor->Selected());
  ini.WriteInteger("SCREENSHOT", "Interval", StrToIntDef(Text(eScreenshotInterval), 60));
  CopyDisplayControlsToSettings();
  HandGridToCanvas();
  RepaintCanvas();
}

void TFGPS::CopyDisplayControlsToSettings() {
  TDisplaySettings& s = DisplaySettings;
  s.OverlayFontSize = StrToIntDef(Text(edOverlayFontSize), 40);
  s.OverlayDepthColor = cbOverlayDepthColor->Selected();
  s.OverlaySpeedColor = cbOverlaySpeedColor->Selected();
  s.GridVisible = cbGridVisible->isChecked();
  s.AutoGrid = cbAutoGrid->isChecked();
  s.GridSpacingX = NumberOr(edGridSpacingX, 100);
  s.GridSpacingY = NumberOr(edGridSpacingY, 100);
  s.GridColor = cbGridColor->Selected();
  s.ShowDepthLabels = cbShowDepthLabels->isChecked();
  s.DepthLabelSpacing = NumberOr(edDepthLabelSpacing, 10);
  s.DepthLabelFontName = edDepthLabelFontName->text();
  s.DepthLabelFontSize = StrToIntDef(Text(edDepthLabelFontSize), 12);
  s.DepthLabelColor = cbTextColor->Selected();
  s.EventLabelFontSize = StrToIntDef(Text(edEventLabelFontSize), 24);
  s.EventLabelColor = cbEventLabelColor->Selected();
}

void TFGPS::HandGridToCanvas() {
  if (!FNav || !FNav->fcad) return;
  TTavmorCanvas& canvas = *FNav->fcad;
  canvas.ShowGrid = DisplaySettings.GridVisible;
  canvas.GridStepX = DisplaySettings.AutoGrid ? 0 : DisplaySettings.GridSpacingX;
  canvas.GridStepY = DisplaySettings.AutoGrid ? 0 : DisplaySettings.GridSpacingY;
  canvas.GridColor = DisplaySettings.GridColor;
}

void TFGPS::RepaintCanvas() {
  if (FNav && FNav->fcad) FNav->fcad->update();
}

void TFGPS::cbGridVisibleClick() {
  if (!FNav || !FNav->fcad) return;
  FNav->fcad->ShowGrid = cbGridVisible->isChecked();
  FNav->fcad->GridColor = cbGridColor->Selected();
  DisplaySettings.GridVisible = cbGridVisible->isChecked();
  RepaintCanvas();
}

void TFGPS::cbGridColorChange() {
  if (!FNav || !FNav->fcad) return;
  FNav->fcad->GridColor = cbGridColor->Selected();
  DisplaySettings.GridColor = cbGridColor->Selected();
  RepaintCanvas();
}

void TFGPS::cbAutoGridClick() {
  const bool automatic = cbAutoGrid->isChecked();
  DisplaySettings.AutoGrid = automatic;
  edGridSpacingX->setEnabled(!automatic);
  edGridSpacingY->setEnabled(!automatic);
  if (FNav && FNav->fcad) {
    FNav->fcad->GridStepX = automatic ? 0 : NumberOr(edGridSpacingX, 100);
    FNav->fcad->GridStepY = automatic ? 0 : NumberOr(edGridSpacingY, 100);
  }
  RepaintCanvas();
}

void TFGPS::cbShowDepthLabelsClick() { DisplaySettings.ShowDepthLabels = cbShowDepthLabels->isChecked(); }

void TFGPS::edEventLabelFontSizeChange() {
  DisplaySettings.EventLabelFontSize = StrToIntDef(Text(edEventLabelFontSize), 24);
  RepaintCanvas();
}

void TFGPS::cbEventLabelColorChange() {
  DisplaySettings.EventLabelColor = cbEventLabelColor->Selected();
  RepaintCanvas();
}

void TFGPS::edOverlayFontSizeChange() {
  DisplaySettings.OverlayFontSize = StrToIntDef(Text(edOverlayFontSize), 40);
  RepaintCanvas();
}

void TFGPS::cbOverlayDepthColorChange() {
  DisplaySettings.OverlayDepthColor = cbOverlayDepthColor->Selected();
  RepaintCanvas();
}

void TFGPS::cbOverlaySpeedColorChange() {
  DisplaySettings.OverlaySpeedColor = cbOverlaySpeedColor->Selected();
  RepaintCanvas();
}

void TFGPS::eScreenshotIntervalChange() {
  if (!FNav || !FNav->tScreenshot) return;
  const int seconds = StrToIntDef(Text(eScreenshotInterval), 60);
  FNav->tScreenshot->setInterval(seconds * 1000);
  if (seconds > 0)
    FNav->tScreenshot->start();
  else
    FNav->tScreenshot->stop();
}

void TFGPS::SetMemoGPSColor(int color) { MemoGPS->setStyleSheet(MonitorStyle(color)); }
