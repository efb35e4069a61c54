#pragma once
// Shared pieces of the NTRIP core tests: an event loop the test thread pumps
// by hand, and a scripted caster on 127.0.0.1 that runs one handler per
// accepted connection.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sondarix/ntrip/NtripEventLoop.h"
#include "sondarix/ntrip/TTavmorNTRIPClient.h"
#include "tests/sondarix/ntrip/LoopbackSockets.h"
#include "tests/support/WaitLimit.h"

namespace ntriptest {

using Clock = std::chrono::steady_clock;

// The reconnect timer does not run by itself: tests fire it.
class ManualLoop : public NtripEventLoop {
 public:
  void Wake() override { ++wakes; }
  void StartReconnectTimer(int milliseconds) override {
    timerMs = milliseconds;
    timerArmed = true;
  }
  void StopReconnectTimer() override { timerArmed = false; }
  std::atomic<int> wakes{0};
  bool timerArmed = false;
  int timerMs = 0;
};

// Runs the client's queued calls until `done` holds or `limitMs` passed (a
// guard against hangs, not a timing assertion).
inline bool PumpUntil(TTavmorNTRIPClient& client, const std::function<bool()>& done,
                      int limitMs = kWaitLimitMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
  while (Clock::now() < end) {
    client.ProcessCalls();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  client.ProcessCalls();
  return done();
}

inline void PumpFor(TTavmorNTRIPClient& client, int ms) {
  PumpUntil(client, [] { return false; }, ms);
}

// A client whose events are recorded.
struct Recorder {
  std::vector<std::pair<int, std::string>> statuses;
  std::vector<std::string> log;
  std::string data;
  std::vector<std::vector<std::string>> tables;
  void Attach(TTavmorNTRIPClient& client) {
    client.OnStatus = [this](int status, const std::string& text) { statuses.emplace_back(status, text); };
    client.OnLog = [this](const std::string& text) { log.push_back(text); };
    client.OnData = [this](std::string_view bytes) { data.append(bytes); };
    client.OnSourceTable = [this](const std::vector<std::string>& list) { tables.push_back(list); };
  }
  bool Logged(const std::string& text) const {
    for (const auto& line : log)
      if (line == text) return true;
    return false;
  }
  bool HasStatus(int status, const std::string& text) const {
    for (const auto& [s, t] : statuses)
      if (s == status && t == text) return true;
    return false;
  }
};

// One accepted connection of the scripted caster.
class CasterConnection {
 public:
  explicit CasterConnection(int fd) : fd_(fd) {}
  // Reads until the request's empty line; returns the request.
  std::string ReadRequest(int limitMs = kWaitLimitMs) {
    while (received_.find("\r\n\r\n") == std::string::npos && Receive(limitMs)) {
    }
    const std::size_t end = received_.find("\r\n\r\n");
    if (end == std::string::npos) return received_;
    std::string request = received_.substr(0, end + 4);
    received_.erase(0, end + 4);
    return request;
  }
  // Reads one CR LF ended line the client sent (a GGA); empty after `limitMs`.
  std::string ReadLine(int limitMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
    while (received_.find("\r\n") == std::string::npos && Clock::now() < end) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      if (!Receive(static_cast<int>(std::max<long long>(1, left.count())))) break;
    }
    const std::size_t lineEnd = received_.find("\r\n");
    if (lineEnd == std::string::npos) return {};
    std::string line = received_.substr(0, lineEnd);
    received_.erase(0, lineEnd + 2);
    return line;
  }
  void Send(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }
  // Waits until the client closed its end (or `limitMs` passed).
  bool WaitClosed(int limitMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
    while (Clock::now() < end) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) > 0) {
        char buffer[512];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) return true;
        received_.append(buffer, static_cast<std::size_t>(n));
      }
    }
    return false;
  }

 private:
  bool Receive(int limitMs) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, limitMs) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    received_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  int fd_;
  std::string received_;
};

// Listens on a free loopback port; every accepted connection runs the next
// handler (the last one repeats), then is closed.
class ScriptedCaster {
 public:
  using Handler = std::function<void(CasterConnection&)>;
  explicit ScriptedCaster(std::vector<Handler> handlers, int backlog = 8)
      : handlers_(std::move(handlers)) {
    listener_ = ListenLoopback(0, backlog, port_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~ScriptedCaster() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }
  int port() const { return port_; }
  int accepted() const { return accepted_; }
  std::vector<std::string> Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  void Record(const std::string& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(request);
  }
  std::atomic<bool> stop_{false};

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      const std::size_t index = std::min<std::size_t>(accepted_, handlers_.size() - 1);
      ++accepted_;
      CasterConnection connection(fd);
      handlers_[index](connection);
      ::close(fd);
    }
  }
  std::vector<Handler> handlers_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<int> accepted_{0};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

// Settings for the scripted caster at `port`.
inline void PointAt(TTavmorNTRIPClient& client, int port, const std::string& mountPoint) {
  client.Host = "127.0.0.1";
  client.Port = port;
  client.MountPoint = mountPoint;
  client.Username = "user";
  client.Password = "pw";
}

}  // namespace ntriptest
