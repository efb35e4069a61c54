#include "platform/OrderedPieces.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// What the workers and the taking thread share, all of it under `mutex`.
struct Shared {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::optional<std::string>> made;
  std::size_t next = 0;   // the next piece a worker starts
  std::size_t taken = 0;  // pieces handed on
  bool stop = false;
  std::exception_ptr error;
};

void Work(Shared& shared, std::size_t ahead, const std::function<std::string(std::size_t)>& make) {
  for (;;) {
    std::size_t index = 0;
    {
      std::unique_lock lock(shared.mutex);
      shared.changed.wait(lock, [&] {
        return shared.stop || shared.next >= shared.made.size() || shared.next < shared.taken + ahead;
      });
      if (shared.stop || shared.next >= shared.made.size()) return;
      index = shared.next++;
    }
    try {
      std::string piece = make(index);
      const std::lock_guard lock(shared.mutex);
      shared.made[index] = std::move(piece);
    } catch (...) {
      const std::lock_guard lock(shared.mutex);
      if (!shared.error) shared.error = std::current_exception();
      shared.stop = true;
    }
    shared.changed.notify_all();
  }
}

}  // namespace

bool MakePiecesInOrder(std::size_t count, unsigned threads, const std::function<std::string(std::size_t)>& make,
                       const std::function<bool(std::size_t, std::string&)>& take) {
  if (threads <= 1 || count <= 1) {
    for (std::size_t i = 0; i < count; ++i) {
      std::string piece = make(i);
      if (!take(i, piece)) return false;
    }
    return true;
  }
  Shared shared;
  shared.made.resize(count);
  const std::size_t ahead = 2 * static_cast<std::size_t>(threads);
  bool taking = true;
  {
    std::vector<std::jthread> workers;
    for (unsigned t = 0; t < threads; ++t) workers.emplace_back([&] { Work(shared, ahead, make); });
    for (std::size_t i = 0; i < count && taking; ++i) {
      std::string piece;
      {
        std::unique_lock lock(shared.mutex);
        shared.changed.wait(lock, [&] { return shared.made[i].has_value() || shared.stop; });
        if (!shared.made[i]) break;
        piece = std::move(*shared.made[i]);
        shared.made[i].reset();
      }
      taking = take(i, piece);
      {
        const std::lock_guard lock(shared.mutex);
        ++shared.taken;
      }
      shared.changed.notify_all();
    }
    {
      const std::lock_guard lock(shared.mutex);
      shared.stop = true;
    }
    shared.changed.notify_all();
  }
  if (shared.error) std::rethrow_exception(shared.error);
  return taking;
}

void ForEachPiece(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work) {
  MakePiecesInOrder(
      count, threads,
      [&](std::size_t i) {
        work(i);
        return std::string();
      },
      [](std::size_t, std::string&) { return true; });
}
