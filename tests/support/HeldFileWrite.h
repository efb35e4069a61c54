#pragma once
// Holds the first file write made off the window thread until Release(), so
// a test can look at the window while the work waits in it. A write on the
// window thread is noted: the work did not run beside the window.
#include <atomic>
#include <chrono>
#include <future>
#include <string_view>
#include <thread>

#include "platform/AtomicFileWriter.h"
#include "tests/support/WaitLimit.h"

class HeldFileWrite {
 public:
  HeldFileWrite() : released_(release_.get_future().share()) {
    SetAtomicWriteCheck([this](std::string_view) {
      if (std::this_thread::get_id() == windowThread_) {
        onWindowThread_ = true;
      } else if (first_.exchange(false)) {
        writing_.set_value();
        released_.wait();
      }
      return true;
    });
  }
  ~HeldFileWrite() {
    Release();
    SetAtomicWriteCheck({});
  }
  HeldFileWrite(const HeldFileWrite&) = delete;
  HeldFileWrite& operator=(const HeldFileWrite&) = delete;

  // Whether a worker reached its first write within the wait limit.
  bool WaitUntilHeld() {
    return writing_.get_future().wait_for(kWaitLimit) == std::future_status::ready;
  }
  void Release() {
    if (!releasedOnce_.exchange(true)) release_.set_value();
  }
  bool WroteOnWindowThread() const { return onWindowThread_; }

 private:
  const std::thread::id windowThread_ = std::this_thread::get_id();
  std::promise<void> writing_, release_;
  std::shared_future<void> released_;
  std::atomic<bool> first_{true}, onWindowThread_{false}, releasedOnce_{false};
};
