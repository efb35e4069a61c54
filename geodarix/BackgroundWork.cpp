#include "geodarix/BackgroundWork.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <limits>
#include <utility>

#include "geodarix/Globals.h"
#include "geodarix/TfProgressBar.h"

namespace {

// The bar counts in ints; larger measures are scaled down.
int BarValue(long long value, long long total) {
  constexpr long long kMax = std::numeric_limits<int>::max();
  return static_cast<int>(total > kMax ? value / (total / kMax + 1) : value);
}

}  // namespace

BackgroundWork::BackgroundWork(QObject* parent) : QObject(parent) {
  timer_.setInterval(100);
  connect(&timer_, &QTimer::timeout, this, &BackgroundWork::ShowProgress);
}

BackgroundWork::~BackgroundWork() {
  if (progress_ != nullptr) progress_->Stop();
  if (thread_.joinable()) thread_.join();
  // Finish never comes: the queued call dies with this object.
  if (window_ != nullptr && progress_ != nullptr) {
    window_->hide();
    window_->setWindowModality(Qt::NonModal);
  }
}

void BackgroundWork::Launch(const QString& what, long long total, std::function<void(WorkProgress&)> work,
                            std::function<void()> done) {
  if (Running()) return;
  progress_ = std::make_unique<WorkProgress>();
  progress_->SetTotal(total);
  done_ = std::move(done);
  error_ = nullptr;
  window_ = fProgressBar;
  if (window_ != nullptr) {
    window_->lWhat->setText(what);
    window_->lWhat->show();
    window_->bCancel->setEnabled(true);
    window_->bCancel->show();
    connect(window_->bCancel, &QPushButton::clicked, this, [this] {
      if (progress_ != nullptr) progress_->Stop();
      window_->bCancel->setEnabled(false);
    });
    // Escape or closing the window cancels too.
    connect(window_, &QDialog::rejected, this, [this] {
      if (progress_ != nullptr) progress_->Stop();
    });
    window_->progbar->setRange(0, 0);
    window_->setWindowModality(Qt::ApplicationModal);
    ShowProgress();
    window_->show();
  }
  timer_.start();
  WorkProgress* progress = progress_.get();
  thread_ = std::thread([this, progress, work = std::move(work)] {
    try {
      work(*progress);
    } catch (...) {
      error_ = std::current_exception();
    }
    // The last thing the worker does: the window thread takes over from here.
    QMetaObject::invokeMethod(this, &BackgroundWork::Finish, Qt::QueuedConnection);
  });
}

void BackgroundWork::ShowProgress() {
  if (window_ == nullptr || progress_ == nullptr) return;
  const long long total = progress_->Total();
  if (total <= 0) {
    window_->progbar->setRange(0, 0);
    return;
  }
  window_->progbar->setRange(0, BarValue(total, total));
  window_->progbar->setValue(BarValue(std::min(progress_->Done(), total), total));
}

void BackgroundWork::Finish() {
  thread_.join();
  timer_.stop();
  if (window_ != nullptr) {
    disconnect(window_->bCancel, nullptr, this, nullptr);
    disconnect(window_, nullptr, this, nullptr);
    window_->hide();
    window_->setWindowModality(Qt::NonModal);
    window_->lWhat->hide();
    window_->bCancel->hide();
    window_->progbar->setRange(0, 100);
    window_->progbar->setValue(0);
  }
  // Not running any more before `done`, which may start the next work.
  progress_.reset();
  const std::function<void()> done = std::move(done_);
  done_ = nullptr;
  if (const std::exception_ptr error = std::exchange(error_, nullptr)) std::rethrow_exception(error);
  done();
}
