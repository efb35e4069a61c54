#pragma once
// The worker thread's road to the window thread. The worker either hands a
// call over and waits until the window thread has run it (status, source
// table, log lines), or posts one and goes on (data chunks, so a window thread
// that is busy never delays the corrections). Posted calls are bounded: past
// `maxPostedBytes` the oldest posted call is dropped. Closing the queue drops
// what waits and releases a waiting worker at once; every call owns its data,
// so nothing the worker owns is touched after it went on.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class CallQueue {
 public:
  using Call = std::function<void()>;

  // `wake` is called from the worker's thread after a call was queued; it
  // must make the window thread call RunPending soon.
  CallQueue(std::function<void()> wake, std::size_t maxPostedBytes);

  // Worker: queues `call` and waits until it has run (true) or the queue was
  // closed (false, the call may never run).
  bool Invoke(Call call);
  // Worker: queues `call` without waiting. Returns false when older posted
  // calls had to be dropped to make room.
  bool Post(Call call, std::size_t bytes);

  // Window thread: runs the calls queued so far, one at a time and in order
  // (a call that runs a nested event loop lets later calls run inside it).
  void RunPending();
  // Any thread: drops every queued call and releases the waiting worker; later
  // calls are refused.
  void Close();
  bool Closed() const;
  // Waits until a call is queued, the queue is closed, or `milliseconds` passed.
  void WaitForCalls(int milliseconds);

 private:
  struct Item {
    Call call;
    std::size_t bytes = 0;
    bool waited = false;  // the worker waits for it
    bool done = false;
  };
  std::function<void()> wake_;
  const std::size_t maxPostedBytes_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::shared_ptr<Item>> items_;
  std::size_t postedBytes_ = 0;
  bool closed_ = false;
};
