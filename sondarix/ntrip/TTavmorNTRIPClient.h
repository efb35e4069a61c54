#pragma once
// The NTRIP client: caster settings, the position reported to the caster,
// counters and the last received bytes. It runs one worker thread at a time
// (TNTRIPWorkerThread) that does all network work, forwards received bytes
// into the GNSS receiver's port through its CorrectionSink, reconnects after
// a lost stream and lists a source table's mount points. Every public call
// and every event happens on the window thread; the worker reaches that
// thread only through the call queue, which the owner's event loop drains
// by calling ProcessCalls when woken.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sondarix/ntrip/NtripEventLoop.h"
#include "sondarix/ntrip/NtripWorkerSettings.h"

class CallQueue;
class CorrectionSink;
class TNTRIPWorkerThread;

enum TNTRIPStatus { nsDisconnected = 0, nsConnecting = 1, nsConnected = 2, nsReceiving = 3, nsError = 4 };

struct NtripPosition {
  double latitude = 0;   // signed decimal degrees
  double longitude = 0;
  double altitude = 0;   // metres
};

class TTavmorNTRIPClient {
 public:
  // `loop` must outlive the client.
  explicit TTavmorNTRIPClient(NtripEventLoop& loop);
  ~TTavmorNTRIPClient();
  TTavmorNTRIPClient(const TTavmorNTRIPClient&) = delete;
  TTavmorNTRIPClient& operator=(const TTavmorNTRIPClient&) = delete;

  // Settings, written on the window thread; each worker takes a copy at Connect.
  std::string Host;
  int Port = 2101;
  std::string Username;  // Basic authorisation is sent when not empty
  std::string Password;
  std::string MountPoint;  // empty asks for the source table
  int GGAInterval = 10;    // seconds between GGA uploads after the first; below 1 only the first
  NtripConnectionOptions Options;
  bool UseManualPosition = false;  // while set, UpdatePosition changes nothing
  bool AutoReconnect = true;
  int MaxReconnectAttempts = 10;

  // Events, raised on the window thread only when assigned.
  std::function<void(int status, const std::string& text)> OnStatus;
  std::function<void(std::string_view bytes)> OnData;  // the bytes are valid during the call
  std::function<void(const std::vector<std::string>& mountPoints)> OnSourceTable;
  std::function<void(const std::string& text)> OnLog;

  void Connect();
  void Disconnect();
  void FetchSourceTable();
  // The receiver's port that received bytes are written into (empty: none).
  void SetSerialPortHandle(std::shared_ptr<CorrectionSink> sink);
  // Stores the position unless UseManualPosition is set.
  void UpdatePosition(double latitude, double longitude, double altitude);
  // Stores the position whatever UseManualPosition says. 0/0 and non-finite
  // values are no position: the last real one stays the one uploaded.
  void SetPosition(double latitude, double longitude, double altitude);
  // The position a GGA upload reports; none before there is one.
  std::optional<NtripPosition> Position() const;

  // Shared with the worker.
  int Status() const { return status_; }
  bool Connected() const { return connected_; }
  long long BytesReceived() const { return bytesReceived_; }
  long long BytesSent() const { return bytesSent_; }
  int ReconnectAttempts() const { return reconnectAttempts_; }
  bool ForwardToSerial() const { return forwardToSerial_; }
  void SetForwardToSerial(bool forward) { forwardToSerial_ = forward; }
  std::string ReceiveBuffer() const;  // the last 8192 received bytes
  bool WorkerExists() const { return worker_ != nullptr; }

  // From the last source table, window thread only.
  const std::vector<std::string>& MountPoints() const { return mountPoints_; }
  const std::vector<std::string>& MountPointNMEA() const { return mountPointNmea_; }

  // Window thread: runs what the worker queued (status, data, table, log lines).
  void ProcessCalls();
  // Window thread: the reconnect timer's tick.
  void ReconnectTimer();

  static constexpr std::size_t kReceiveBufferSize = 8192;
  static constexpr int kReconnectDelayMs = 5000;

 private:
  friend class TNTRIPWorkerThread;

  // Called on the window thread for the worker. `endsAttempt` marks a status
  // that ends a connection before its request went out.
  void RaiseStatus(int status, const std::string& text, bool endsAttempt);
  void RaiseData(std::string_view bytes);
  void ParseSourceTable(const std::string& text);
  void RaiseLog(const std::string& text);

  // Worker side of the shared state.
  void AppendReceived(std::string_view bytes);
  std::shared_ptr<CorrectionSink> Sink() const;

  void ReleaseWorker();

  NtripEventLoop& loop_;
  std::unique_ptr<TNTRIPWorkerThread> worker_;
  std::shared_ptr<CallQueue> calls_;

  std::atomic<int> status_{nsDisconnected};
  std::atomic<bool> connected_{false};
  std::atomic<long long> bytesReceived_{0};
  std::atomic<long long> bytesSent_{0};
  std::atomic<int> reconnectAttempts_{0};
  std::atomic<bool> forwardToSerial_{true};

  mutable std::mutex shared_;  // guards the three below
  std::string receiveBuffer_;
  std::optional<NtripPosition> position_;
  std::shared_ptr<CorrectionSink> sink_;

  std::vector<std::string> mountPoints_;
  std::vector<std::string> mountPointNmea_;
};
