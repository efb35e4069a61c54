#pragma once
// Long work (reading a large drawing, a merge) on a worker thread while the
// window thread keeps its event loop: timers fire, serial ports are read, the
// windows repaint, and a progress window says what is being done.
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>

class QWidget;

// What the worker reports and what the window asks of it; shared between the
// two threads, so every member is atomic or guarded.
class WorkProgress {
 public:
  // The stage shown above the bar ("Reading Harbour.kml") and where the bar
  // stands within it, in thousandths; a negative value shows a busy bar, for
  // a stage that cannot tell how far it has come.
  void SetStage(const QString& stage);
  void SetPermille(int permille) { permille_.store(permille, std::memory_order_relaxed); }
  // count of total done; total 0 leaves the bar where it is.
  void SetFraction(long long done, long long total);
  bool CancelRequested() const { return cancel_.load(std::memory_order_relaxed); }

  QString Stage() const;
  int Permille() const { return permille_.load(std::memory_order_relaxed); }
  void RequestCancel() { cancel_.store(true, std::memory_order_relaxed); }

 private:
  mutable std::mutex mutex_;
  QString stage_;
  std::atomic<int> permille_{0};
  std::atomic<bool> cancel_{false};
};

// Runs work(progress) on a worker thread and returns when it has finished,
// processing the window thread's events meanwhile. A window-modal progress
// window over `parent` appears once the work has taken half a second, so
// short work shows nothing, and keeps the user from starting another command
// on that window meanwhile. With `cancellable` it has a Cancel button that
// sets progress.CancelRequested(); the work decides where it can stop.
// An exception thrown by the work is rethrown here, on the window thread.
void RunInBackground(QWidget* parent, const QString& title,
                     const std::function<void(WorkProgress&)>& work, bool cancellable = false);

// The same, then `windowSlice` on the window thread, once per turn of the
// event loop until it returns false, under the same progress window: for
// results that must reach widgets (filling the map) in pieces small enough
// not to hold up timers and receivers. Not called when the work threw.
void RunInBackgroundThenInSlices(QWidget* parent, const QString& title,
                                 const std::function<void(WorkProgress&)>& work,
                                 const std::function<bool(WorkProgress&)>& windowSlice, bool cancellable = false);
