#pragma once
// The one way bytes reach a receiver's serial port: the receiver's own
// commands on the window thread and, later, RTK corrections from the NTRIP
// worker thread. The receiver owns the sink, attaches it when its port opens
// and invalidates it under the lock before the port closes, so a writer on
// another thread never writes into a closed (or already reused) descriptor and
// two writers never interleave their bytes.
#include <cstddef>
#include <mutex>
#include <string_view>

class CorrectionSink {
 public:
  CorrectionSink() = default;
  CorrectionSink(const CorrectionSink&) = delete;
  CorrectionSink& operator=(const CorrectionSink&) = delete;

  // Writes all bytes, waiting at most 1000 ms in all while the output queue is
  // full (the port's write time-out). Returns the number of bytes written:
  // 0 when no port is attached, fewer than asked after a time-out or an error.
  std::size_t Write(std::string_view bytes);
  bool Valid() const;

  // Used by the receiver: `descriptor` is an open, non-blocking descriptor the
  // receiver keeps open until it calls Invalidate.
  void Attach(int descriptor);
  // Returns only after a write in progress has finished.
  void Invalidate();

 private:
  mutable std::mutex mutex_;
  int descriptor_ = -1;
};
