#pragma once
// What the NTRIP client needs of the window thread's event loop: a way for
// the worker to ask for its queued calls to be run, and the reconnect timer.
class NtripEventLoop {
 public:
  virtual ~NtripEventLoop() = default;
  // Any thread: the window thread calls the client's ProcessCalls soon.
  virtual void Wake() = 0;
  // Window thread: one tick of the client's ReconnectTimer after `milliseconds`.
  virtual void StartReconnectTimer(int milliseconds) = 0;
  virtual void StopReconnectTimer() = 0;
};
