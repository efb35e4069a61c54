#include "sondarix/windows/SvpStepRunner.h"

#include <cassert>
#include <utility>

SvpStepRunner::SvpStepRunner() : receiver_(std::make_unique<QObject>()) {}

SvpStepRunner::~SvpStepRunner() {
  stop_ = true;
  if (worker_.joinable()) worker_.join();
  // The receiver goes with its queued hand-back, so `done` cannot run now.
}

void SvpStepRunner::Start(std::function<void(const Progress& progress)> work, Done done) {
  assert(!busy_);
  if (worker_.joinable()) worker_.join();
  busy_ = true;
  stop_ = false;
  fraction_ = 0;
  failure_ = nullptr;
  done_ = std::move(done);
  worker_ = std::thread([this, work = std::move(work)] {
    const Progress progress = [this](double fraction) {
      fraction_ = fraction;
      return !stop_.load();
    };
    try {
      work(progress);
    } catch (...) {
      failure_ = std::current_exception();
    }
    if (!stop_) QMetaObject::invokeMethod(receiver_.get(), [this] { Finish(); }, Qt::QueuedConnection);
  });
}

void SvpStepRunner::Finish() {
  worker_.join();
  busy_ = false;
  const Done done = std::exchange(done_, nullptr);
  done(std::exchange(failure_, nullptr));
}
