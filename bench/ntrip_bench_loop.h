#pragma once
// The window thread's side of the NTRIP client in the benchmarks: queued
// calls and the reconnect timer run in the loop that calls Pump.
#include <chrono>

#include "sondarix/ntrip/NtripEventLoop.h"
#include "sondarix/ntrip/TTavmorNTRIPClient.h"

class BenchLoop : public NtripEventLoop {
 public:
  // A `delayMs` above 0 replaces the client's reconnect delay.
  explicit BenchLoop(int delayMs = 0) : delayMs_(delayMs) {}
  void Wake() override {}
  void StartReconnectTimer(int ms) override {
    due_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs_ > 0 ? delayMs_ : ms);
    armed_ = true;
  }
  void StopReconnectTimer() override { armed_ = false; }
  void Pump(TTavmorNTRIPClient& client) {
    client.ProcessCalls();
    if (armed_ && std::chrono::steady_clock::now() >= due_) client.ReconnectTimer();
  }

 private:
  int delayMs_;
  bool armed_ = false;
  std::chrono::steady_clock::time_point due_;
};
