#include "platform/widgets/BackgroundWork.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <exception>
#include <thread>

void WorkProgress::SetStage(const QString& stage) {
  const std::lock_guard<std::mutex> lock(mutex_);
  stage_ = stage;
}

QString WorkProgress::Stage() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return stage_;
}

void WorkProgress::SetFraction(long long done, long long total) {
  if (total > 0) SetPermille(static_cast<int>(done * 1000 / total));
}

void RunInBackground(QWidget* parent, const QString& title,
                     const std::function<void(WorkProgress&)>& work, bool cancellable) {
  RunInBackgroundThenInSlices(parent, title, work, {}, cancellable);
}

void RunInBackgroundThenInSlices(QWidget* parent, const QString& title,
                                 const std::function<void(WorkProgress&)>& work,
                                 const std::function<bool(WorkProgress&)>& windowSlice, bool cancellable) {
  WorkProgress progress;
  QProgressDialog window(parent);
  window.setWindowTitle(title);
  window.setWindowModality(Qt::WindowModal);
  window.setRange(0, 1000);
  window.setAutoClose(false);
  window.setAutoReset(false);
  window.setMinimumDuration(500);
  if (cancellable) {
    QObject::connect(&window, &QProgressDialog::canceled, [&progress] { progress.RequestCancel(); });
  } else {
    window.setCancelButton(nullptr);
  }
  // The bar follows the worker at a pace the eye needs, not at every item;
  // an unchanged value is not set again, which would restart the window's
  // half-second wait before it shows.
  QTimer poll;
  poll.setInterval(100);
  QObject::connect(&poll, &QTimer::timeout, [&window, &progress] {
    const QString stage = progress.Stage();
    if (stage != window.labelText()) window.setLabelText(stage);
    const int permille = progress.Permille();
    if (permille < 0) {
      if (window.maximum() != 0) window.setRange(0, 0);
      return;
    }
    if (window.maximum() == 0) window.setRange(0, 1000);
    if (permille != window.value()) window.setValue(permille);
  });

  QEventLoop loop;
  std::exception_ptr failure;
  // The slices run from a zero timer: one per turn of the event loop.
  QTimer slices;
  slices.setInterval(0);
  QObject::connect(&slices, &QTimer::timeout, [&] {
    try {
      if (windowSlice(progress)) return;
    } catch (...) {
      failure = std::current_exception();
    }
    slices.stop();
    loop.quit();
  });
  // Posted, so it is delivered inside exec() even when the work ends before
  // the loop has started; it reads `failure` once the worker has set it.
  std::thread worker([&] {
    try {
      work(progress);
    } catch (...) {
      failure = std::current_exception();
    }
    QMetaObject::invokeMethod(
        &loop,
        [&] {
          if (windowSlice && !failure) {
            slices.start();
          } else {
            loop.quit();
          }
        },
        Qt::QueuedConnection);
  });
  // Shown after half a second whatever the bar says: a busy bar or a stage
  // that stands still gives the window no estimate of its own.
  QTimer::singleShot(500, &window, [&window] {
    if (!window.isVisible()) window.show();
  });
  poll.start();
  loop.exec();
  worker.join();
  poll.stop();
  if (failure) std::rethrow_exception(failure);
}
