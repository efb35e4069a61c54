#include "platform/ProgramSignals.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

#include <atomic>

namespace {

// The registered names, in a table the handler reads without a lock or an
// allocation: a slot is free, being written, or holds a name.
enum SlotState : int { kFree, kWriting, kHeld };
struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};
constexpr int kSlots = 64;
Slot slots[kSlots];
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots");

void RemoveTemporaryFiles(int signal) {
  const int saved = errno;
  for (Slot& slot : slots) {
    if (slot.state.load(std::memory_order_acquire) == kHeld) ::unlink(slot.path);
  }
  errno = saved;
  // The handler was for this once: the signal now ends the program as it
  // would have, with its own exit status.
  ::raise(signal);
}

void RemoveTemporaryFilesOn(int signal) {
  struct sigaction old {};
  if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = RemoveTemporaryFiles;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

void HandleProgramSignals() {
  std::signal(SIGXFSZ, SIG_IGN);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) RemoveTemporaryFilesOn(signal);
}

void TemporaryFileRegistration::Set(const std::string& path) {
  if (path.size() >= PATH_MAX) {
    Clear();
    return;
  }
  if (slot_ >= 0) {
    slots[slot_].state.store(kWriting, std::memory_order_release);
  } else {
    for (int i = 0; i < kSlots && slot_ < 0; ++i) {
      int free = kFree;
      if (slots[i].state.compare_exchange_strong(free, kWriting, std::memory_order_acq_rel)) slot_ = i;
    }
    if (slot_ < 0) return;
  }
  std::memcpy(slots[slot_].path, path.c_str(), path.size() + 1);
  slots[slot_].state.store(kHeld, std::memory_order_release);
}

void TemporaryFileRegistration::Clear() {
  if (slot_ < 0) return;
  slots[slot_].state.store(kFree, std::memory_order_release);
  slot_ = -1;
}
