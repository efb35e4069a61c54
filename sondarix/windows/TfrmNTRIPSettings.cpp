#include "sondarix/windows/TfrmNTRIPSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/Paths.h"
#include "platform/TextFiles.h"
#include "platform/ThreadWake.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/ReadableColors.h"
#include "platform/widgets/TabStops.h"
#include "platform/widgets/WindowShowing.h"
#include "sondarix/TFNav.h"
#include "sondarix/gnss/BaseStationLog.h"
#include "sondarix/gnss/RtcmReport.h"
#include "sondarix/gnss/SerialDeviceMap.h"
#include "sondarix/gnss/SerialPortLink.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"
#include "sondarix/windows/TfRTCMParsing.h"
#include "sondarix/ntrip/NtripEventLoop.h"
#include "sondarix/ntrip/TTavmorNTRIPClient.h"
#include "sondarix/survey/SessionPaths.h"

TfrmNTRIPSettings* frmNTRIPSettings = nullptr;

namespace {

constexpr const char* kSection = "NTRIP";
constexpr const char* kDefaultServer = "rtk2go.com";
constexpr const char* kGpsEntry = "This port (GPS)";
constexpr int kDefaultBaudEntry = 5;

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// The client's calls and reconnect timer on this window's event loop.
class WindowEventLoop : public NtripEventLoop {
 public:
  explicit WindowEventLoop(TfrmNTRIPSettings* window)
      : wake_([window] { if (window->Client) window->Client->ProcessCalls(); }) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, window, [window] {
      if (window->Client) window->Client->ReconnectTimer();
    });
  }
  void Wake() override { wake_.Post(); }
  void StartReconnectTimer(int milliseconds) override { timer_.start(milliseconds); }
  void StopReconnectTimer() override { timer_.stop(); }

 private:
  ThreadWake wake_;
  QTimer timer_;
};

// A caster port: 1..65535, else the NTRIP default.
int CasterPort(const std::string& text) {
  const int port = StrToIntDef(text, 2101);
  return port >= 1 && port <= 65535 ? port : 2101;
}

double NumberOrZero(const std::string& text) {
  double value = 0;
  return TryStrToFloat(text, value) && std::isfinite(value) ? value : 0;
}

// "###,###,###,##0": digits grouped by three with ','.
std::string GroupedThousands(long long value) {
  const std::string digits = IntToStr(value < 0 ? -value : value);
  std::string grouped = value < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace

TfrmNTRIPSettings::TfrmNTRIPSettings(QWidget* parent) : QDialog(parent) {
  setObjectName("frmNTRIPSettings");
  setWindowTitle("Tavmor NTRIP Client");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
  IniFileName = Paths::IniPath();
  ProfilesFileName = Paths::Join({Paths::ProgramDir(), "profiles.txt"});
  BuildControls();
  setFixedSize(320, 498);
  FormCreate();
}

TfrmNTRIPSettings::~TfrmNTRIPSettings() {
  try {
    SaveSettings();
  } catch (const IniFileError&) {
    // An unwritable INI must not stop the program from closing.
  }
  CloseOutputPort();
  if (Client) Client->Disconnect();
  Client.reset();
  if (ownReportWindow_ && fRTCMParsing == ownReportWindow_.get()) fRTCMParsing = nullptr;
}

void TfrmNTRIPSettings::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(3);
  auto named = [this](auto* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
  };
  auto* grid = new QGridLayout;
  int row = 0;
  auto label = [&](const char* caption) { return new QLabel(caption, this); };

  boxProfile = named(new QComboBox(this), "boxProfile");
  btnSaveProfile = named(new QPushButton("+", this), "btnSaveProfile");
  btnSaveProfile->setFixedWidth(28);
  grid->addWidget(label("Profile"), row, 0);
  auto* profileRow = new QHBoxLayout;
  profileRow->addWidget(boxProfile, 1);
  profileRow->addWidget(btnSaveProfile);
  grid->addLayout(profileRow, row++, 1);
  edtServer = named(new QLineEdit(kDefaultServer, this), "edtServer");
  grid->addWidget(label("Server Address"), row, 0);
  grid->addWidget(edtServer, row++, 1);
  edtPort = named(new QLineEdit("2101", this), "edtPort");
  grid->addWidget(label("Port"), row, 0);
  grid->addWidget(edtPort, row++, 1);
  edtUsername = named(new QLineEdit(this), "edtUsername");
  grid->addWidget(label("Username"), row, 0);
  grid->addWidget(edtUsername, row++, 1);
  edtPassword = named(new QLineEdit(this), "edtPassword");
  edtPassword->setEchoMode(QLineEdit::Password);
  edtPassword->setStyleSheet("lineedit-password-character: 42");  // '*', not the style's bullet
  grid->addWidget(label("Password"), row, 0);
  grid->addWidget(edtPassword, row++, 1);
  layout->addLayout(grid);

  auto* position = new QGroupBox("Output Position", this);
  auto* positionGrid = new QGridLayout(position);
  rbFromGPS = named(new QRadioButton("From GPS", position), "rbFromGPS");
  rbManual = named(new QRadioButton("Manual", position), "rbManual");
  rbFromGPS->setChecked(true);
  positionGrid->addWidget(rbFromGPS, 0, 0);
  positionGrid->addWidget(rbManual, 0, 1);
  edtLatitude = named(new QLineEdit("0.0", position), "edtLatitude");
  edtLongitude = named(new QLineEdit("0.0", position), "edtLongitude");
  edtLatitude->setEnabled(false);
  edtLongitude->setEnabled(false);
  positionGrid->addWidget(new QLabel("Latitude (deg)", position), 1, 0);
  positionGrid->addWidget(edtLatitude, 1, 1);
  positionGrid->addWidget(new QLabel("Longitude (deg)", position), 2, 0);
  positionGrid->addWidget(edtLongitude, 2, 1);
  layout->addWidget(position);

  auto* mountRow = new QGridLayout;
  boxMountpoint = named(new QComboBox(this), "boxMountpoint");
  btnFetchSources = named(new QPushButton("Fetch Sources", this), "btnFetchSources");
  mountRow->addWidget(label("Mountpoint"), 0, 0);
  mountRow->addWidget(boxMountpoint, 0, 1);
  mountRow->addWidget(btnFetchSources, 0, 2);
  chkOutputPort = named(new QCheckBox("Enable", this), "chkOutputPort");
  boxOutputPort = named(new QComboBox(this), "boxOutputPort");
  boxOutputBaud = named(new QComboBox(this), "boxOutputBaud");
  for (const char* baud : {"4800", "9600", "19200", "38400", "57600", "115200"})
    boxOutputBaud->addItem(baud);
  boxOutputBaud->setCurrentIndex(kDefaultBaudEntry);
  mountRow->addWidget(label("Output Port"), 1, 0);
  mountRow->addWidget(boxOutputPort, 1, 1);
  mountRow->addWidget(chkOutputPort, 1, 2);
  mountRow->addWidget(label("Baud"), 2, 0);
  mountRow->addWidget(boxOutputBaud, 2, 1);
  layout->addLayout(mountRow);

  auto* counters = new QGridLayout;
  lblBytesReceivedValue = named(new QLabel("0", this), "lblBytesReceivedValue");
  lblBytesSentValue = named(new QLabel("0", this), "lblBytesSentValue");
  for (QLabel* value : {lblBytesReceivedValue, lblBytesSentValue})
    SetCaptionColor(value, ToQColor(clGreen));
  counters->addWidget(label("Bytes Received"), 0, 0);
  counters->addWidget(lblBytesReceivedValue, 0, 1);
  counters->addWidget(label("Bytes Sent"), 1, 0);
  counters->addWidget(lblBytesSentValue, 1, 1);
  chkShowLog = named(new QCheckBox("Show Log", this), "chkShowLog");
  chkShowLog->setChecked(true);
  counters->addWidget(chkShowLog, 0, 2);
  layout->addLayout(counters);
  pbProgress = named(new QProgressBar(this), "pbProgress");
  pbProgress->setRange(0, 100);
  pbProgress->setValue(0);
  pbProgress->setTextVisible(false);
  layout->addWidget(pbProgress);
  memoLog = named(new QPlainTextEdit(this), "memoLog");
  memoLog->setReadOnly(true);
  memoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memoLog->setFont(QFont("Monospace", 8));
  memoLog->setMaximumBlockCount(100);
  KeepTabStopsFitting(memoLog);
  layout->addWidget(memoLog, 1);

  auto* buttons = new QHBoxLayout;
  btnConnect = named(new QPushButton("Connect", this), "btnConnect");
  Button1 = named(new QPushButton("RTCM Parsing", this), "Button1");
  btnClose = named(new QPushButton("Close", this), "btnClose");
  buttons->addWidget(btnConnect);
  buttons->addWidget(Button1);
  buttons->addWidget(btnClose);
  layout->addLayout(buttons);

  tmrUpdate = new QTimer(this);
  tmrUpdate->setObjectName("tmrUpdate");
  tmrUpdate->setInterval(500);

  connect(boxProfile, qOverload<int>(&QComboBox::activated), this, &TfrmNTRIPSettings::boxProfileChange);
  connect(btnSaveProfile, &QPushButton::clicked, this, &TfrmNTRIPSettings::btnSaveProfileClick);
  connect(rbFromGPS, &QRadioButton::clicked, this, &TfrmNTRIPSettings::rbFromGPSClick);
  connect(rbManual, &QRadioButton::clicked, this, &TfrmNTRIPSettings::rbManualClick);
  connect(btnFetchSources, &QPushButton::clicked, this, &TfrmNTRIPSettings::btnFetchSourcesClick);
  connect(chkShowLog, &QCheckBox::clicked, this, &TfrmNTRIPSettings::chkShowLogClick);
  connect(chkOutputPort, &QCheckBox::toggled, this, &TfrmNTRIPSettings::chkOutputPortClick);
  connect(btnConnect, &QPushButton::clicked, this, &TfrmNTRIPSettings::btnConnectClick);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::hide);
  connect(Button1, &QPushButton::clicked, this, &TfrmNTRIPSettings::Button1Click);
  connect(tmrUpdate, &QTimer::timeout, this, &TfrmNTRIPSettings::tmrUpdateTimer);
}

void TfrmNTRIPSettings::FormCreate() {
  ListOutputPorts();
  loop_ = std::make_unique<WindowEventLoop>(this);
  Client = std::make_unique<TTavmorNTRIPClient>(*loop_);
  Client->OnStatus = [this](int status, const std::string& text) { ClientStatus(status, text); };
  Client->OnData = [this](std::string_view bytes) { ClientData(bytes); };
  Client->OnSourceTable = [this](const std::vector<std::string>& list) { ClientSourceTable(list); };
  Client->OnLog = [this](const std::string& text) { ClientLog(text); };
  // Corrections of an automatic connection at start-up reach the receiver
  // too, as soon as its port opens; nothing is written while it is closed.
  if (FNav && FNav->ZGPS1) Client->SetSerialPortHandle(FNav->ZGPS1->Sink());
  LoadProfiles();
  LoadSettings();
  AddLog("Tavmor NTRIP Client initialized");
  LastDataTime = Now();
  tmrUpdate->start();
}

void TfrmNTRIPSettings::showEvent(QShowEvent* event) {
  if (IsShowing(event)) {
    if (FNav && FNav != parentWidget()) {
      const QRect main = FNav->frameGeometry();
      move(main.center() - rect().center());
    }
    FormShow();
  }
  QDialog::showEvent(event);
}

void TfrmNTRIPSettings::FormShow() { UpdatePositionControls(); }

void TfrmNTRIPSettings::SetGPSPort(std::shared_ptr<CorrectionSink> sink, const std::string& portName) {
  if (Client) {
    Client->SetSerialPortHandle(std::move(sink));
    AddLog("Serial port handle connected");
  }
  if (!portName.empty()) {
    GPSPortName = portName;
    boxOutputPort->setItemText(0, Q(portName + " This Port (GPS)"));
  }
}

void TfrmNTRIPSettings::SetVesselPosition(double latitude, double longitude, double altitude) {
  if (rbManual->isChecked()) return;
  edtLatitude->setText(Q(FloatToStrF(latitude, ffFixed, 15, 8)));
  edtLongitude->setText(Q(FloatToStrF(longitude, ffFixed, 15, 8)));
  if (Client) Client->UpdatePosition(latitude, longitude, altitude);
}

void TfrmNTRIPSettings::AddLog(const std::string& text) {
  memoLog->appendPlainText(Q(FormatDateTime("hh:nn:ss", Now()) + " " + text));
}

void TfrmNTRIPSettings::LoadSettings() {
  IniFile ini(IniFileName);
  edtServer->setText(Q(ini.ReadString(kSection, "Server", kDefaultServer)));
  edtPort->setText(Q(ini.ReadString(kSection, "Port", "2101")));
  edtUsername->setText(Q(ini.ReadString(kSection, "Username", "")));
  edtPassword->setText(Q(ini.ReadString(kSection, "Password", "")));
  const std::string mountPoint = ini.ReadString(kSection, "MountPoint", "");
  if (!mountPoint.empty()) {
    boxMountpoint->clear();
    boxMountpoint->addItem(Q(mountPoint));
    boxMountpoint->setCurrentIndex(0);
  }
  const bool manual = ini.ReadBool(kSection, "UseManualPosition", false);
  rbManual->setChecked(manual);
  rbFromGPS->setChecked(!manual);
  edtLatitude->setText(Q(ini.ReadString(kSection, "Latitude", "0.0")));
  edtLongitude->setText(Q(ini.ReadString(kSection, "Longitude", "0.0")));
  const int outputEntry = boxOutputPort->findText(Q(ini.ReadString(kSection, "OutputPort", "")));
  if (outputEntry >= 0) boxOutputPort->setCurrentIndex(outputEntry);
  boxOutputBaud->setCurrentIndex(ini.ReadInteger(kSection, "OutputBaud", kDefaultBaudEntry));
  AutoConnect = ini.ReadBool(kSection, "AutoConnect", false);
  // Ticking opens the port and saves, with AutoConnect already read.
  chkOutputPort->setChecked(ini.ReadBool(kSection, "OutputEnabled", false));
  UpdatePositionControls();
  if (AutoConnect && !boxMountpoint->currentText().isEmpty()) {
    AutoConnectPending = true;
    AddLog("Auto-connect enabled - will connect on startup");
  }
}

void TfrmNTRIPSettings::SaveSettings() {
  IniFile ini(IniFileName);
  ini.WriteString(kSection, "Server", S(edtServer->text()));
  ini.WriteString(kSection, "Port", S(edtPort->text()));
  ini.WriteString(kSection, "Username", S(edtUsername->text()));
  ini.WriteString(kSection, "Password", S(edtPassword->text()));
  ini.WriteString(kSection, "MountPoint", S(boxMountpoint->currentText()));
  ini.WriteBool(kSection, "UseManualPosition", rbManual->isChecked());
  ini.WriteString(kSection, "Latitude", S(edtLatitude->text()));
  ini.WriteString(kSection, "Longitude", S(edtLongitude->text()));
  ini.WriteString(kSection, "OutputPort", S(boxOutputPort->currentText()));
  ini.WriteInteger(kSection, "OutputBaud", boxOutputBaud->currentIndex());
  ini.WriteBool(kSection, "OutputEnabled", chkOutputPort->isChecked());
  ini.WriteBool(kSection, "AutoConnect", AutoConnect);
}

void TfrmNTRIPSettings::UpdatePositionControls() {
  const bool manual = rbManual->isChecked();
  for (QLineEdit* edit : {edtLatitude, edtLongitude}) {
    edit->setEnabled(manual);
    edit->setReadOnly(!manual);
    edit->setBackgroundRole(manual ? QPalette::Base : QPalette::Button);
  }
  if (Client) Client->UseManualPosition = manual;
}

void TfrmNTRIPSettings::rbFromGPSClick() { UpdatePositionControls(); }
void TfrmNTRIPSettings::rbManualClick() { UpdatePositionControls(); }
void TfrmNTRIPSettings::chkShowLogClick() { memoLog->setVisible(chkShowLog->isChecked()); }

void TfrmNTRIPSettings::btnConnectClick() {
  if (Client->Connected()) {
    AddLog("Disconnecting (manual)...");
    AutoConnect = false;
    SaveSettings();
    Client->AutoReconnect = false;
    Client->Disconnect();
    btnConnect->setText("Connect");
    return;
  }
  if (boxMountpoint->currentText().isEmpty()) {
    AddLog("Please select a mountpoint first");
    return;
  }
  SaveSettings();
  Client->Host = S(edtServer->text());
  Client->Port = CasterPort(S(edtPort->text()));
  Client->Username = S(edtUsername->text());
  Client->Password = S(edtPassword->text());
  Client->MountPoint = S(boxMountpoint->currentText());
  Client->UseManualPosition = rbManual->isChecked();
  const std::optional<NtripPosition> known = Client->Position();
  Client->SetPosition(NumberOrZero(S(edtLatitude->text())), NumberOrZero(S(edtLongitude->text())),
                      known ? known->altitude : 0);
  AddLog("Position: " + S(edtLatitude->text()) + ", " + S(edtLongitude->text()));
  AddLog("Connecting to " + S(edtServer->text()) + ":" + S(edtPort->text()) + "/" +
         S(boxMountpoint->currentText()));
  Client->AutoReconnect = true;
  Client->Connect();
  btnConnect->setText("Disconnect");
}

void TfrmNTRIPSettings::btnFetchSourcesClick() {
  Client->Host = S(edtServer->text());
  Client->Port = CasterPort(S(edtPort->text()));
  Client->Username = S(edtUsername->text());
  Client->Password = S(edtPassword->text());
  AddLog("Fetching source table...");
  btnFetchSources->setEnabled(false);
  Client->FetchSourceTable();
}

void TfrmNTRIPSettings::ClientStatus(int status, const std::string&) {
  // A new connection is a new stream: an unfinished frame of the last one
  // must not be completed with its bytes.
  if (status == nsConnecting) baseFramer_.Reset();
  if (status == nsDisconnected || status == nsError) {
    btnFetchSources->setEnabled(true);
    if (WasReceiving) {
      WasReceiving = false;
      if (!isVisible()) {
        show();
        AddLog("Connection lost - showing NTRIP settings");
      }
    }
  }
  if (status == nsReceiving) {
    WasReceiving = true;
    if (!AutoConnect) {
      AutoConnect = true;
      SaveSettings();
      AddLog("Auto-connect enabled for next startup");
    }
  }
  static const char* const kButton[] = {"Connect", "Connecting...", "Disconnect", "Disconnect", "Connect"};
  static const char* const kCaption[] = {"Disconnected", "Connecting...", "Connected", "Receiving Data",
                                         "Error"};
  if (status >= 0 && status <= 4) {
    btnConnect->setText(kButton[status]);
    setWindowTitle(QString("Tavmor NTRIP Client - ") + kCaption[status]);
  }
}

void TfrmNTRIPSettings::ClientData(std::string_view bytes) {
  LastDataTime = Now();
  if (OutputActive && OutputPortOpen()) WriteOutputPort(bytes);
  baseFramer_.Feed(bytes, [this](const Rtcm3Frame& frame) {
    const std::optional<BaseStation> station = BaseStationFromFrame(frame);
    if (station && IsNewBaseStation(RememberedBaseStation(), station->id, station->latitude, station->longitude))
      LogBaseStation(*station, true);
  });
}

BaseStation TfrmNTRIPSettings::RememberedBaseStation() const {
  return {BaseStationId, BaseStationLatitude, BaseStationLongitude, BaseStationHeight};
}

void TfrmNTRIPSettings::LogBaseStation(const BaseStation& station, bool withEvent) {
  AddLog(BaseStationWindowLine(station));
  if (withEvent) {
    const std::string path = EventsLogPath();
    if (!AppendBaseStationEvent(path, BaseStationEventLine(station, Now())))
      AddLog("Base station not written to " + path);
  }
  BaseStationId = station.id;
  BaseStationLatitude = station.latitude;
  BaseStationLongitude = station.longitude;
  BaseStationHeight = station.height;
}

void TfrmNTRIPSettings::Button1Click() {
  // One copy, taken under the client's lock; the worker goes on meanwhile.
  const std::string buffer = Client ? Client->ReceiveBuffer() : std::string();
  if (buffer.size() < 6) {
    AddLog("No RTCM data to parse");
    return;
  }
  if (!fRTCMParsing) {
    ownReportWindow_ = std::make_unique<TfRTCMParsing>();
    fRTCMParsing = ownReportWindow_.get();
  }
  fRTCMParsing->ClearLines();
  fRTCMParsing->show();
  const NtripPosition vessel = Client->Position().value_or(NtripPosition{});
  const TDateTime now = Now();
  const RtcmReport report = BuildRtcmReport(buffer, {vessel.latitude, vessel.longitude, vessel.altitude},
                                            Client->UseManualPosition, now, RtcmZoneLabel(now));
  for (const std::string& line : report.lines) fRTCMParsing->AddLine(line);
  if (report.base && (IsNewBaseStation(RememberedBaseStation(), report.base->id, report.base->latitude,
                                       report.base->longitude) ||
                      (BaseStationLatitude == 0 && BaseStationLongitude == 0)))
    LogBaseStation(*report.base, false);
}

void TfrmNTRIPSettings::ClientSourceTable(const std::vector<std::string>& list) {
  btnFetchSources->setEnabled(true);
  boxMountpoint->clear();
  for (const auto& name : list) boxMountpoint->addItem(Q(name));
  if (!list.empty()) boxMountpoint->setCurrentIndex(0);
  AddLog("Found " + IntToStr(static_cast<long long>(list.size())) + " mount points");
}

void TfrmNTRIPSettings::ClientLog(const std::string& text) { AddLog(text); }

void TfrmNTRIPSettings::tmrUpdateTimer() {
  if (!Client) return;
  if (AutoConnectPending) {
    AutoConnectPending = false;
    if (!Client->Connected()) {
      AddLog("Auto-reconnecting...");
      btnConnectClick();
    }
  }
  constexpr double kSilence = 30.0 / 86400.0;
  if (WasReceiving && Client->Connected() && Now() - LastDataTime > kSilence && !isVisible()) {
    show();
    AddLog("No data received for 30 seconds - showing NTRIP settings");
  }
  lblBytesReceivedValue->setText(Q(GroupedThousands(Client->BytesReceived())));
  lblBytesSentValue->setText(Q(GroupedThousands(Client->BytesSent())));
  pbProgress->setValue(static_cast<int>(Client->BytesReceived() % 5000 / 50));
}

void TfrmNTRIPSettings::LoadProfiles() {
  boxProfile->clear();
  boxProfile->addItem("<New Profile>");
  std::vector<std::string> lines;
  profiles_.clear();
  if (Paths::FileExists(ProfilesFileName) && LoadStringList(ProfilesFileName, lines))
    profiles_ = ListNtripProfiles(lines);
  for (const auto& entry : profiles_) boxProfile->addItem(Q(entry.name));
  boxProfile->setCurrentIndex(profiles_.empty() ? 0 : 1);
}

void TfrmNTRIPSettings::boxProfileChange(int index) {
  if (index < 1 || index > static_cast<int>(profiles_.size())) return;
  std::vector<std::string> lines;
  if (!LoadStringList(ProfilesFileName, lines)) return;
  const int line = profiles_[static_cast<std::size_t>(index - 1)].fileLine;
  if (line >= static_cast<int>(lines.size())) return;
  std::vector<std::string> fields;
  std::size_t start = 0;
  const std::string& text = lines[static_cast<std::size_t>(line)];
  for (std::size_t tab; (tab = text.find('\t', start)) != std::string::npos; start = tab + 1)
    fields.push_back(text.substr(start, tab - start));
  fields.push_back(text.substr(start));
  if (fields.size() >= 5) {
    edtServer->setText(Q(fields[1]));
    edtPort->setText(Q(fields[2]));
    edtUsername->setText(Q(fields[3]));
    edtPassword->setText(Q(fields[4]));
  }
  if (fields.size() >= 7) {
    edtLatitude->setText(Q(fields[5]));
    edtLongitude->setText(Q(fields[6]));
  }
}

void TfrmNTRIPSettings::btnSaveProfileClick() {
  const std::string name =
      NtripProfileName(S(edtServer->text()), S(edtPort->text()), S(edtUsername->text()));
  const bool saved = SaveNtripProfile(
      ProfilesFileName, {name, S(edtServer->text()), S(edtPort->text()), S(edtUsername->text()),
                         S(edtPassword->text()), S(edtLatitude->text()), S(edtLongitude->text())});
  AddLog(saved ? "Profile saved: " + name : "Error saving profile");
  LoadProfiles();
  const int entry = boxProfile->findText(Q(name));
  if (entry >= 0) boxProfile->setCurrentIndex(entry);
}

// --- Correction output port ---

int TfrmNTRIPSettings::OutputBaudRate(int index) {
  static const int kRates[] = {4800, 9600, 19200, 38400, 57600, 115200};
  return index >= 0 && index <= 5 ? kRates[index] : 115200;
}

void TfrmNTRIPSettings::ListOutputPorts() {
  boxOutputPort->clear();
  boxOutputPort->addItem(kGpsEntry);
  try {
    for (const std::string& key : IniFile(Paths::IniPath()).ReadSection("SERIAL_DEVICES"))
      boxOutputPort->addItem(Q(key));
  } catch (const IniFileError&) {
    // No readable INI: only the receiver's own port is offered.
  }
  boxOutputPort->setCurrentIndex(0);
}

void TfrmNTRIPSettings::chkOutputPortClick() {
  if (chkOutputPort->isChecked())
    OpenOutputPort();
  else
    CloseOutputPort();
  SaveSettings();
}

bool TfrmNTRIPSettings::OutputPortOpen() const { return outputPort_ && outputPort_->IsOpen(); }

void TfrmNTRIPSettings::OpenOutputPort() {
  if (OutputActive) CloseOutputPort();
  const int entry = boxOutputPort->currentIndex();
  if (entry < 0) {
    AddLog("No output port selected");
    chkOutputPort->setChecked(false);
    return;
  }
  if (entry == 0) {
    OutputActive = true;
    Client->SetForwardToSerial(true);
    AddLog("Output enabled: Using GPS input port");
    return;
  }
  Client->SetForwardToSerial(false);
  const std::string name = S(boxOutputPort->currentText());
  SerialLineSettings line;
  line.baudRate = OutputBaudRate(boxOutputBaud->currentIndex());
  line.dataBits = 8;
  line.parity = 0;
  line.stopBits = 1;
  line.dataTerminalReady = true;
  line.requestToSend = true;
  auto port = std::make_unique<SerialPortLink>();
  std::string reason;
  if (!port->Open(SerialDevicePath(TTavmorSerialGPS::PortNumberFromName(name)), line, reason,
                  SerialAccess::WriteOnly)) {
    AddLog(port->RefusedSettings() ? "Failed to configure output port" : "Failed to open output port: " + name);
    chkOutputPort->setChecked(false);
    return;
  }
  outputPort_ = std::move(port);
  outputQueue_.Attach(outputPort_->NativeHandle());
  outputWritable_ = new QSocketNotifier(outputPort_->NativeHandle(), QSocketNotifier::Write, this);
  outputWritable_->setEnabled(false);
  connect(outputWritable_, &QSocketNotifier::activated, this, [this] {
    outputQueue_.Flush();
    outputWritable_->setEnabled(outputQueue_.Pending() > 0);
  });
  OutputActive = true;
  AddLog("Output port opened: " + name + " @ " + S(boxOutputBaud->currentText()));
}

void TfrmNTRIPSettings::CloseOutputPort() {
  if (OutputPortOpen()) {
    delete outputWritable_;
    outputWritable_ = nullptr;
    outputQueue_.Detach();
    outputPort_.reset();
    AddLog("Output port closed");
  }
  OutputActive = false;
  if (Client) Client->SetForwardToSerial(true);
}

void TfrmNTRIPSettings::WriteOutputPort(std::string_view bytes) {
  if (!OutputActive || boxOutputPort->currentIndex() == 0 || !OutputPortOpen()) return;
  if (outputQueue_.Write(bytes))
    AddLog("Output port too slow - oldest correction bytes dropped");
  outputWritable_->setEnabled(outputQueue_.Pending() > 0);
}
