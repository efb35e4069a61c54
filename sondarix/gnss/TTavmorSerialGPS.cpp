#include "sondarix/gnss/TTavmorSerialGPS.h"

#include <QTimer>
#include <algorithm>
#include <cctype>

#include "platform/NumberText.h"
#include "sondarix/gnss/SerialDeviceMap.h"
#include "sondarix/gnss/SerialPortLink.h"

namespace {
constexpr int kDefaultDelay = 50;
constexpr int kDefaultIdleInterval = 10000;
}  // namespace

TTavmorSerialGPS::TTavmorSerialGPS()
    : port_(std::make_unique<SerialPortLink>()),
      sink_(std::make_shared<CorrectionSink>()),
      pollTimer_(std::make_unique<QTimer>()),
      watchdogTimer_(std::make_unique<QTimer>()) {
  // The loop raises the component's events as the owner has assigned them at the time.
  loop_.Nmea().OnPosition3DChange = [this](long double latitude, long double longitude, long double altitude) {
    if (OnPosition3DChange) OnPosition3DChange(latitude, longitude, altitude);
  };
  loop_.Nmea().OnSpeedChange = [this](long double speed) {
    if (OnSpeedChange) OnSpeedChange(speed);
  };
  loop_.OnNewCommand = [this](const std::string& line) {
    if (OnNewCommand) OnNewCommand(line);
  };
  loop_.OnIdle = [this] {
    if (OnIdle) OnIdle();
  };
  loop_.OnLogError = [this](const std::string& message) {
    if (OnLogError) OnLogError(message);
  };
  pollTimer_->setInterval(kDefaultDelay);
  watchdogTimer_->setInterval(kDefaultIdleInterval);
  QObject::connect(pollTimer_.get(), &QTimer::timeout, pollTimer_.get(), [this] { PollTimer(); });
  QObject::connect(watchdogTimer_.get(), &QTimer::timeout, watchdogTimer_.get(),
                   [this] { IdleWatchdog(); });
  // A hung-up device wakes the port's read notice over and over: a poll tick
  // right after the notice has returned closes the port without waiting for
  // the poll interval.
  port_->OnError = [this] {
    if (port_->HungUp()) QTimer::singleShot(0, pollTimer_.get(), [this] { PollTimer(); });
  };
}

TTavmorSerialGPS::~TTavmorSerialGPS() {
  pollTimer_->stop();
  watchdogTimer_->stop();
  QObject::disconnect(pollTimer_.get(), nullptr, nullptr, nullptr);
  QObject::disconnect(watchdogTimer_.get(), nullptr, nullptr, nullptr);
  // Nothing is raised into an owner that is shutting down.
  OnConnect = nullptr;
  OnDisconnect = nullptr;
  OnIdle = nullptr;
  OnTimeout = nullptr;
  OnNewCommand = nullptr;
  OnSend = nullptr;
  OnPosition3DChange = nullptr;
  OnSpeedChange = nullptr;
  OnLogError = nullptr;
  Close();
}

void TTavmorSerialGPS::Open() {
  if (connected_) return;
  openError_.clear();
  const std::string device = SerialDevicePath(Port);
  SerialLineSettings settings;
  settings.baudRate = BaudRate;
  settings.dataBits = DataWidth + 4;
  settings.stopBits = StopBits;
  settings.parity = Parity;
  settings.dataTerminalReady = EnableDTR;
  settings.requestToSend = EnableRTS;
  std::string reason;
  if (!port_->Open(device, settings, reason)) {
    openError_ = PortName(Port) + " (" + device + "): " + reason;
    return;
  }
  sink_->Attach(port_->NativeHandle());
  connected_ = true;
  loop_.Start(NMEALog ? LogFileName : std::string());
  pollTimer_->setInterval(Delay < 1 ? kDefaultDelay : Delay);
  pollTimer_->start();
  watchdogTimer_->setInterval(IdleInterval < 1 ? kDefaultIdleInterval : IdleInterval);
  watchdogTimer_->start();
  if (OnConnect) OnConnect(Port);
}

void TTavmorSerialGPS::Close() {
  pollTimer_->stop();
  watchdogTimer_->stop();
  if (!connected_) return;
  // The NTRIP worker may be writing: the sink lets go of the descriptor
  // before the port closes it.
  sink_->Invalidate();
  port_->Close();
  loop_.Stop();
  connected_ = false;
  if (OnDisconnect) OnDisconnect(Port);
}

void TTavmorSerialGPS::Send(const std::string& text) {
  if (!connected_) return;
  sink_->Write(text);
  if (OnSend) OnSend(text);
}

int TTavmorSerialGPS::PortNumberFromName(const std::string& name) {
  std::string text = name;
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (text.rfind("COM", 0) == 0) text.erase(0, 3);
  const int number = StrToIntDef(text, 1);
  return std::clamp(number, 1, 20);
}

std::string TTavmorSerialGPS::PortName(int number) { return "COM" + IntToStr(number); }

int TTavmorSerialGPS::ValidBaudRate(int rate) {
  static const int kRates[] = {110,   300,   600,   1200,  2400,   4800,
                               14400, 19200, 38400, 57600, 115200, 230400};
  return std::find(std::begin(kRates), std::end(kRates), rate) != std::end(kRates) ? rate : 9600;
}

void TTavmorSerialGPS::PollTimer() {
  if (!connected_ || !port_->IsOpen()) return;
  FollowLogSettings();
  // Nothing more arrives from a device that hung up: once what came before
  // has been delivered, the port closes as Close closes it.
  if (loop_.Tick(*port_)) Close();
}

void TTavmorSerialGPS::ReceiveChunk(std::string_view bytes) {
  FollowLogSettings();
  loop_.Receive(bytes);
}

void TTavmorSerialGPS::IdleWatchdog() {
  if (connected_) loop_.Watch();
}

void TTavmorSerialGPS::FollowLogSettings() {
  loop_.LogLines = NMEALog;
  loop_.LogTime = LogTime;
}
