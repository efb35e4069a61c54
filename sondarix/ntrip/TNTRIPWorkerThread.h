#pragma once
// One caster connection on a thread of its own: the request, the reply
// header, then either the source table or the correction stream with its
// GGA uploads. Every wait (name resolution, connect, send, receive) runs in
// slices of at most 100 ms that look at the stop flag, and Stop shuts the
// socket down under the worker, so a Stop ends the thread within one slice.
// The worker closes its own socket; nobody else ever touches the descriptor
// after that, so a reused descriptor number is never shut down or written.
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "sondarix/ntrip/NtripWorkerSettings.h"

class CallQueue;
class TTavmorNTRIPClient;
struct NtripPosition;

class TNTRIPWorkerThread {
 public:
  // The client outlives the worker (it joins the thread before it goes).
  TNTRIPWorkerThread(TTavmorNTRIPClient& client, NtripWorkerSettings settings,
                     std::shared_ptr<CallQueue> calls);
  ~TNTRIPWorkerThread();  // stops and joins
  TNTRIPWorkerThread(const TNTRIPWorkerThread&) = delete;
  TNTRIPWorkerThread& operator=(const TNTRIPWorkerThread&) = delete;

  void Start();
  // Any thread: stop flag, socket shut down, the window-thread calls released.
  void Stop();
  bool Finished() const { return finished_; }

  // The request sent to the caster, byte for byte.
  static std::string BuildRequest(const NtripWorkerSettings& settings);

  static constexpr std::size_t kChunkSize = 4095;
  static constexpr std::size_t kMaxSourceTable = 16 * 1024 * 1024;
  static constexpr int kSliceMs = 100;

 private:
  enum class Outcome { Done, Failed, Stopped };
  using Clock = std::chrono::steady_clock;

  void Execute();
  Outcome Resolve(sockaddr_in& address);
  Outcome ConnectSocket(const sockaddr_in& address);
  // Sends all bytes (fewer after a time-out, a failure or Stop); returns the count sent.
  std::size_t SendAll(std::string_view bytes);
  void ReceiveLoop();
  void CloseSocket();

  void SetStatus(int status, const std::string& text, bool endsAttempt = false);
  void Log(const std::string& text);
  void HandleData(std::string_view bytes);
  // Sends a GGA when one is due and there is a position to report.
  void CheckGGA();
  bool Stopping() const { return stopRequested_; }

  TTavmorNTRIPClient& client_;
  const NtripWorkerSettings settings_;
  std::shared_ptr<CallQueue> calls_;
  std::thread thread_;
  std::atomic<bool> stopRequested_{false};
  std::atomic<bool> finished_{false};
  std::mutex socketMutex_;  // the descriptor number, for Stop's shutdown
  int socket_ = -1;

  // Worker thread only.
  bool ggaSent_ = false;
  Clock::time_point lastGGA_;
  bool droppingData_ = false;
};
