#include "sondarix/ntrip/TTavmorNTRIPClient.h"

#include <cmath>

#include "platform/NumberText.h"
#include "sondarix/gnss/CorrectionSink.h"
#include "sondarix/ntrip/CallQueue.h"
#include "sondarix/ntrip/SourceTable.h"
#include "sondarix/ntrip/TNTRIPWorkerThread.h"

namespace {
// Chunks waiting for a busy window thread: about 100 s of a 10 KB/s stream.
constexpr std::size_t kMaxQueuedData = 1024 * 1024;
}  // namespace

TTavmorNTRIPClient::TTavmorNTRIPClient(NtripEventLoop& loop) : loop_(loop) {}

TTavmorNTRIPClient::~TTavmorNTRIPClient() { Disconnect(); }

void TTavmorNTRIPClient::Connect() {
  if (connected_ || worker_) {
    loop_.StopReconnectTimer();
    ReleaseWorker();
    connected_ = false;
    status_ = nsDisconnected;
    RaiseLog("Disconnected");
  }
  if (Host.empty()) {
    RaiseLog("Error: Caster address is empty");
    return;
  }
  bytesReceived_ = 0;
  bytesSent_ = 0;
  loop_.StopReconnectTimer();
  RaiseLog("Connecting to " + Host + ":" + IntToStr(Port));
  NtripWorkerSettings settings{Host, Port, Username, Password, MountPoint, GGAInterval, Options};
  calls_ = std::make_shared<CallQueue>([&loop = loop_] { loop.Wake(); }, kMaxQueuedData);
  worker_ = std::make_unique<TNTRIPWorkerThread>(*this, std::move(settings), calls_);
  worker_->Start();
}

void TTavmorNTRIPClient::Disconnect() {
  AutoReconnect = false;
  loop_.StopReconnectTimer();
  ReleaseWorker();
  connected_ = false;
  status_ = nsDisconnected;
  RaiseLog("Disconnected");
}

void TTavmorNTRIPClient::ReleaseWorker() {
  if (!worker_) return;
  // Stop releases a worker that waits for the window thread, so joining
  // cannot wait for a call that only this thread could run.
  worker_->Stop();
  worker_.reset();
}

void TTavmorNTRIPClient::FetchSourceTable() {
  MountPoint.clear();
  AutoReconnect = false;
  Connect();
}

void TTavmorNTRIPClient::SetSerialPortHandle(std::shared_ptr<CorrectionSink> sink) {
  {
    std::lock_guard<std::mutex> lock(shared_);
    sink_ = std::move(sink);
  }
  RaiseLog("Serial port handle set");
}

void TTavmorNTRIPClient::UpdatePosition(double latitude, double longitude, double altitude) {
  if (!UseManualPosition) SetPosition(latitude, longitude, altitude);
}

void TTavmorNTRIPClient::SetPosition(double latitude, double longitude, double altitude) {
  // A receiver without a fix (or gone silent) reports 0/0; a VRS caster would
  // build its base there.
  if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::fabs(latitude) > 90 ||
      std::fabs(longitude) > 180 || (latitude == 0 && longitude == 0))
    return;
  std::lock_guard<std::mutex> lock(shared_);
  position_ = NtripPosition{latitude, longitude, std::isfinite(altitude) ? altitude : 0};
}

std::optional<NtripPosition> TTavmorNTRIPClient::Position() const {
  std::lock_guard<std::mutex> lock(shared_);
  return position_;
}

std::string TTavmorNTRIPClient::ReceiveBuffer() const {
  std::lock_guard<std::mutex> lock(shared_);
  return receiveBuffer_;
}

void TTavmorNTRIPClient::AppendReceived(std::string_view bytes) {
  std::lock_guard<std::mutex> lock(shared_);
  receiveBuffer_.append(bytes);
  if (receiveBuffer_.size() > kReceiveBufferSize)
    receiveBuffer_.erase(0, receiveBuffer_.size() - kReceiveBufferSize);
}

std::shared_ptr<CorrectionSink> TTavmorNTRIPClient::Sink() const {
  std::lock_guard<std::mutex> lock(shared_);
  return sink_;
}

void TTavmorNTRIPClient::ProcessCalls() {
  // A handler may disconnect, which replaces calls_: run on the queue in hand.
  if (const std::shared_ptr<CallQueue> calls = calls_) calls->RunPending();
}

void TTavmorNTRIPClient::ReconnectTimer() {
  loop_.StopReconnectTimer();
  if (AutoReconnect && reconnectAttempts_ < MaxReconnectAttempts) {
    const int attempt = ++reconnectAttempts_;
    RaiseLog("Reconnect attempt " + IntToStr(attempt) + "/" + IntToStr(MaxReconnectAttempts));
    Connect();
  } else if (reconnectAttempts_ >= MaxReconnectAttempts) {
    RaiseLog("Max reconnect attempts reached");
  }
}

void TTavmorNTRIPClient::RaiseStatus(int status, const std::string& text, bool endsAttempt) {
  if (OnStatus) OnStatus(status, text);
  RaiseLog(text);
  if ((status == nsDisconnected || endsAttempt) && AutoReconnect &&
      reconnectAttempts_ < MaxReconnectAttempts)
    loop_.StartReconnectTimer(kReconnectDelayMs);
}

void TTavmorNTRIPClient::RaiseData(std::string_view bytes) {
  if (OnData) OnData(bytes);
}

void TTavmorNTRIPClient::ParseSourceTable(const std::string& text) {
  SourceTableEntries entries = ParseSourceTableText(text);
  mountPoints_ = std::move(entries.mountPoints);
  mountPointNmea_ = std::move(entries.nmea);
  RaiseLog("Source table parsed: " + IntToStr(static_cast<long long>(mountPoints_.size())) +
           " mount points");
  if (OnSourceTable) OnSourceTable(mountPoints_);
}

void TTavmorNTRIPClient::RaiseLog(const std::string& text) {
  if (OnLog) OnLog(text);
}
