#include "sondarix/ntrip/OutputPortQueue.h"

#include <unistd.h>

#include <cerrno>

void OutputPortQueue::Attach(int descriptor) {
  Detach();
  descriptor_ = descriptor;
}

void OutputPortQueue::Detach() {
  descriptor_ = -1;
  chunks_.clear();
  offset_ = 0;
  pendingBytes_ = 0;
  overflowing_ = false;
}

bool OutputPortQueue::Write(std::string_view bytes) {
  if (descriptor_ < 0 || bytes.empty()) return false;
  chunks_.emplace_back(bytes);
  pendingBytes_ += bytes.size();
  bool began = false;
  // A chunk the port has begun to take is finished first: a frame cut in the
  // middle would reach the receiver as a broken one.
  const std::size_t keepFirst = offset_ > 0 ? 1 : 0;
  while (pendingBytes_ > maxBytes_ && chunks_.size() > keepFirst + 1) {
    const auto oldest = chunks_.begin() + static_cast<std::ptrdiff_t>(keepFirst);
    pendingBytes_ -= oldest->size();
    chunks_.erase(oldest);
    began = began || !overflowing_;
    overflowing_ = true;
  }
  Flush();
  return began;
}

void OutputPortQueue::Flush() {
  while (descriptor_ >= 0 && !chunks_.empty()) {
    const std::string& chunk = chunks_.front();
    const ssize_t n = ::write(descriptor_, chunk.data() + offset_, chunk.size() - offset_);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the port's queue is full (or failed): try again later
    offset_ += static_cast<std::size_t>(n);
    pendingBytes_ -= static_cast<std::size_t>(n);
    if (offset_ == chunk.size()) {
      chunks_.pop_front();
      offset_ = 0;
    }
  }
  if (chunks_.empty()) overflowing_ = false;
}
