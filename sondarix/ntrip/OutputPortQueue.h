#pragma once
// Correction bytes on their way into a separate output port, written from
// the window thread without ever blocking it: what the port does not take at
// once waits here, up to a bound; past it the oldest chunks are dropped.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

class OutputPortQueue {
 public:
  explicit OutputPortQueue(std::size_t maxBytes = 64 * 1024) : maxBytes_(maxBytes) {}

  // `descriptor` is open and non-blocking; the owner keeps it open until Detach.
  void Attach(int descriptor);
  void Detach();  // drops what waits
  // Queues the chunk and writes what the port takes now. True when this
  // chunk began an overflow (older bytes dropped after the queue was last empty).
  bool Write(std::string_view bytes);
  // Writes what the port takes now.
  void Flush();
  std::size_t Pending() const { return pendingBytes_; }

 private:
  std::size_t maxBytes_;
  int descriptor_ = -1;
  std::deque<std::string> chunks_;
  std::size_t offset_ = 0;  // bytes of the first chunk already written
  std::size_t pendingBytes_ = 0;
  bool overflowing_ = false;
};
