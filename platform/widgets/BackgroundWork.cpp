#include "platform/widgets/BackgroundWork.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <utility>

#include "platform/widgets/ProgressDialogDisplay.h"

BackgroundWork::BackgroundWork(std::unique_ptr<ProgressDisplay> display) : display_(std::move(display)) {
  poll_.setInterval(100);
  QObject::connect(&poll_, &QTimer::timeout, &workEnded_, [this] { display_->Update(*progress_); });
  slices_.setInterval(0);
  // Named, so a test can hold the window thread at a slice.
  slices_.setObjectName(QStringLiteral("windowSlices"));
  QObject::connect(&slices_, &QTimer::timeout, &workEnded_, [this] { NextSlice(); });
}

BackgroundWork::~BackgroundWork() {
  if (progress_ != nullptr) progress_->RequestCancel();
  if (worker_.joinable()) worker_.join();
  if (running_ && display_ != nullptr) display_->Hide();
}

void BackgroundWork::Start(const QString& stage, int permille, Work work, Finished finished,
                           WindowSlice windowSlice) {
  if (running_) return;
  // The previous worker has handed back, so it is done with its progress.
  if (worker_.joinable()) worker_.join();
  running_ = true;
  progress_ = std::make_unique<WorkProgress>(stage, permille);
  finished_ = std::move(finished);
  windowSlice_ = std::move(windowSlice);
  if (display_ != nullptr) {
    display_->Show(*progress_);
    poll_.start();
  }
  worker_ = std::thread([this, work = std::move(work), &progress = *progress_] {
    std::exception_ptr failure;
    try {
      work(progress);
    } catch (...) {
      failure = std::current_exception();
    }
    // The last thing the worker does: the window thread takes over from
    // here, and reads the failure only after joining the worker.
    failure_ = failure;
    workEnded_.Post();
  });
}

void BackgroundWork::WorkEnded() {
  worker_.join();
  const std::exception_ptr failure = std::exchange(failure_, nullptr);
  if (windowSlice_ && !failure) {
    slices_.start();
    return;
  }
  End(failure);
}

void BackgroundWork::NextSlice() {
  std::exception_ptr failure;
  try {
    if (windowSlice_(*progress_)) return;
  } catch (...) {
    failure = std::current_exception();
  }
  End(failure);
}

void BackgroundWork::End(std::exception_ptr failure) {
  slices_.stop();
  poll_.stop();
  if (display_ != nullptr) display_->Hide();
  running_ = false;
  windowSlice_ = nullptr;
  const Finished finished = std::exchange(finished_, nullptr);
  finished(failure);
}

void RunInBackground(QWidget* parent, const QString& title,
                     const std::function<void(WorkProgress&)>& work, bool cancellable) {
  RunInBackgroundThenInSlices(parent, title, work, {}, cancellable);
}

void RunInBackgroundThenInSlices(QWidget* parent, const QString& title,
                                 const std::function<void(WorkProgress&)>& work,
                                 const std::function<bool(WorkProgress&)>& windowSlice, bool cancellable) {
  QEventLoop loop;
  std::exception_ptr failure;
  BackgroundWork runner(std::make_unique<ProgressDialogDisplay>(parent, title, cancellable));
  // The hand-back is posted, so it is delivered inside exec() even when the
  // work ends before the loop has started.
  runner.Start(
      {}, 0, work,
      [&](std::exception_ptr ended) {
        failure = ended;
        loop.quit();
      },
      windowSlice);
  if (runner.Running()) loop.exec();
  if (failure) std::rethrow_exception(failure);
}

bool RepeatForAtMost(int milliseconds, const std::function<bool()>& step) {
  QElapsedTimer slice;
  slice.start();
  bool more = true;
  while (more && slice.elapsed() < milliseconds) more = step();
  return more;
}
