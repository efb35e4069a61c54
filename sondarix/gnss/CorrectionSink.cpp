#include "sondarix/gnss/CorrectionSink.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {
constexpr auto kWriteTimeout = std::chrono::milliseconds(1000);
}

std::size_t CorrectionSink::Write(std::string_view bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (descriptor_ < 0) return 0;
  const auto deadline = std::chrono::steady_clock::now() + kWriteTimeout;
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(descriptor_, bytes.data() + written, bytes.size() - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd waiting{descriptor_, POLLOUT, 0};
      if (::poll(&waiting, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
      continue;
    }
    break;
  }
  return written;
}

bool CorrectionSink::Valid() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return descriptor_ >= 0;
}

void CorrectionSink::Attach(int descriptor) {
  std::lock_guard<std::mutex> lock(mutex_);
  descriptor_ = descriptor;
}

void CorrectionSink::Invalidate() {
  std::lock_guard<std::mutex> lock(mutex_);
  descriptor_ = -1;
}
