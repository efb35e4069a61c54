#include "sondarix/ntrip/CallQueue.h"

CallQueue::CallQueue(std::function<void()> wake, std::size_t maxPostedBytes)
    : wake_(std::move(wake)), maxPostedBytes_(maxPostedBytes) {}

bool CallQueue::Invoke(Call call) {
  auto item = std::make_shared<Item>();
  item->call = std::move(call);
  item->waited = true;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) return false;
    items_.push_back(item);
  }
  changed_.notify_all();
  if (wake_) wake_();
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return item->done || closed_; });
  return item->done;
}

bool CallQueue::Post(Call call, std::size_t bytes) {
  bool dropped = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) return true;
    auto item = std::make_shared<Item>();
    item->call = std::move(call);
    item->bytes = bytes;
    items_.push_back(std::move(item));
    postedBytes_ += bytes;
    for (auto it = items_.begin(); postedBytes_ > maxPostedBytes_ && it != items_.end();) {
      if ((*it)->waited || *it == items_.back()) {
        ++it;
        continue;
      }
      postedBytes_ -= (*it)->bytes;
      it = items_.erase(it);
      dropped = true;
    }
  }
  changed_.notify_all();
  if (wake_) wake_();
  return !dropped;
}

void CallQueue::RunPending() {
  for (;;) {
    std::shared_ptr<Item> item;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (items_.empty()) return;
      item = items_.front();
      items_.pop_front();
      if (!item->waited) postedBytes_ -= item->bytes;
    }
    // The worker goes on even when the call throws (the window shows the error).
    struct Release {
      CallQueue& queue;
      Item& item;
      ~Release() {
        if (!item.waited) return;
        {
          std::lock_guard<std::mutex> lock(queue.mutex_);
          item.done = true;
        }
        queue.changed_.notify_all();
      }
    } release{*this, *item};
    item->call();
  }
}

void CallQueue::Close() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    items_.clear();
    postedBytes_ = 0;
  }
  changed_.notify_all();
}

bool CallQueue::Closed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return closed_;
}

void CallQueue::WaitForCalls(int milliseconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                    [&] { return !items_.empty() || closed_; });
}
