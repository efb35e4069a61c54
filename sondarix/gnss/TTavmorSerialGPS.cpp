#include "sondarix/gnss/TTavmorSerialGPS.h"

#include <QTimer>
#include <algorithm>
#include <cctype>
#include <exception>

#include "platform/NumberText.h"
#include "sondarix/gnss/NmeaSentence.h"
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
  nmea_.OnPosition3DChange = [this](long double latitude, long double longitude, long double altitude) {
    if (OnPosition3DChange) OnPosition3DChange(latitude, longitude, altitude);
  };
  nmea_.OnSpeedChange = [this](long double speed) {
    if (OnSpeedChange) OnSpeedChange(speed);
  };
  pollTimer_->setInterval(kDefaultDelay);
  watchdogTimer_->setInterval(kDefaultIdleInterval);
  QObject::connect(pollTimer_.get(), &QTimer::timeout, pollTimer_.get(), [this] { PollTimer(); });
  QObject::connect(watchdogTimer_.get(), &QTimer::timeout, watchdogTimer_.get(),
                   [this] { IdleWatchdog(); });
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
  lines_.Clear();
  dataSeen_ = false;
  logErrorReported_ = false;
  if (NMEALog && !LogFileName.empty() && !log_.Open(LogFileName))
    ReportLogError("Raw log could not be opened: ");
  pollTimer_->setInterval(Delay < 1 ? kDefaultDelay : Delay);
  pollTimer_->start();
  watchdogTimer_->setInterval(IdleInterval < 1 ? kDefaultIdleInterval : IdleInterval);
  watchdogTimer_->start();
  idleSignalled_ = false;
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
  log_.Close();
  connected_ = false;
  nmea_.Reset();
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
  // A handler that runs a nested event loop (a modal message) must not see
  // later lines before the line it is handling has been decoded.
  if (delivering_ || !connected_ || !port_->IsOpen()) return;
  // Everything that has arrived is read, piece by piece, so that at any baud
  // rate and poll interval no line waits for a later tick: a backlog would age
  // every position and depth recorded. Bytes arriving meanwhile wait for the
  // next tick, so a flood cannot hold the window thread.
  std::size_t waiting = port_->Available();
  if (waiting == 0) {
    // Lines left behind by a handler that failed are delivered now.
    if (lines_.Pending().find('\n') != std::string::npos) SplitLines();
    return;
  }
  while (waiting > 0) {
    const std::string piece = port_->Read(std::min(waiting, kMaxReadPiece));
    if (piece.empty()) return;  // the port closed or failed meanwhile
    waiting -= piece.size();
    ReceiveChunk(piece);
  }
}

void TTavmorSerialGPS::ReceiveChunk(std::string_view bytes) {
  lines_.Append(bytes);
  dataSeen_ = true;
  idleSignalled_ = false;
  SplitLines();
}

void TTavmorSerialGPS::IdleWatchdog() {
  if (!connected_) return;
  if (dataSeen_) {
    dataSeen_ = false;
    idleSignalled_ = false;
  } else if (!idleSignalled_) {
    idleSignalled_ = true;
    // Values from before the silence are not the receiver's present state,
    // and a receiver that resumes where it stopped must raise its events again.
    nmea_.Reset();
    if (OnIdle) OnIdle();
  }
}

void TTavmorSerialGPS::SplitLines() {
  struct DeliveringFlag {
    bool& flag;
    explicit DeliveringFlag(bool& f) : flag(f) { flag = true; }
    ~DeliveringFlag() { flag = false; }
  } guard(delivering_);
  std::string line;
  // One line at a time: when a handler throws, the lines after it stay in
  // the buffer for the next tick.
  while (lines_.NextLine(line)) HandleLine(line);
}

void TTavmorSerialGPS::HandleLine(const std::string& line) {
  WriteLogLine(line);
  // Line noise must not become positions: a sentence whose checksum is wrong
  // is kept in the raw log and goes nowhere else.
  if (CheckNmeaChecksum(line) == NmeaChecksum::Invalid) return;
  std::exception_ptr ownerFailure;
  if (OnNewCommand) {
    try {
      OnNewCommand(line);
    } catch (...) {
      // The owner's failure is reported after the component's own decoding,
      // which must not depend on the owner's handler.
      ownerFailure = std::current_exception();
    }
  }
  if (line[0] == '$') nmea_.Decode(line);
  if (ownerFailure) std::rethrow_exception(ownerFailure);
}

void TTavmorSerialGPS::WriteLogLine(const std::string& line) {
  if (NMEALog && log_.IsOpen() && !log_.WriteLine(line, LogTime))
    ReportLogError("Raw log could not be written: ");
}

void TTavmorSerialGPS::ReportLogError(const std::string& what) {
  if (logErrorReported_) return;
  logErrorReported_ = true;
  if (OnLogError) OnLogError(what + log_.Error());
}
