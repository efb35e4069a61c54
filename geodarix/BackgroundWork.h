#pragma once
// Long file work on a worker thread while the window stays alive: the
// progress window shows what is being done and how far it is, its Cancel
// button asks the work to stop, and the result comes back to the window
// thread. The work gets only what it was handed and WorkProgress; it never
// touches a widget.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class TfProgressBar;

// How far the work is, and whether the user asked it to stop; shared by the
// worker and the window thread, so everything in it is atomic.
class WorkProgress {
 public:
  // The measure of the whole work (0: unknown) and how much of it is done.
  void SetTotal(long long total) { total_.store(total, std::memory_order_relaxed); }
  void SetDone(long long done) { done_.store(done, std::memory_order_relaxed); }
  long long Total() const { return total_.load(std::memory_order_relaxed); }
  long long Done() const { return done_.load(std::memory_order_relaxed); }
  void Stop() { stop_.store(true); }
  bool Stopped() const { return stop_.load(); }

 private:
  std::atomic<long long> total_{0};
  std::atomic<long long> done_{0};
  std::atomic<bool> stop_{false};
};

class BackgroundWork : public QObject {
  Q_OBJECT

 public:
  explicit BackgroundWork(QObject* parent = nullptr);
  // Work still running is asked to stop and waited for; its result is dropped.
  ~BackgroundWork() override;
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  bool Running() const { return progress_ != nullptr; }

  // Runs `work` on a worker thread. Meanwhile the progress window (when there
  // is one) shows `what`, a bar from 0 to `total` (0: a busy bar until the
  // work sets its own total) and Cancel, and stays above the program's other
  // windows, which repaint but take no input. When the work has returned, on
  // the window thread, the progress window is hidden and `done` gets the
  // result; an exception from the work is thrown from there instead, on its
  // way to the error dialog. `done` may start the next work. One work at a
  // time: Start while Running does nothing.
  template <typename Result>
  void Start(const QString& what, long long total, std::function<Result(WorkProgress&)> work,
             std::function<void(Result&)> done) {
    auto result = std::make_shared<std::optional<Result>>();
    Launch(
        what, total, [work = std::move(work), result](WorkProgress& progress) { result->emplace(work(progress)); },
        [done = std::move(done), result] { done(**result); });
  }

 private:
  void Launch(const QString& what, long long total, std::function<void(WorkProgress&)> work,
              std::function<void()> done);
  void ShowProgress();
  void Finish();

  std::unique_ptr<WorkProgress> progress_;
  std::function<void()> done_;
  std::exception_ptr error_;
  QPointer<TfProgressBar> window_;
  QTimer timer_;
  std::thread thread_;
};
