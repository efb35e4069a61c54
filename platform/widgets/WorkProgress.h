#pragma once
// What long work on a worker thread reports and what the window asks of it;
// shared between the two threads, so every member is atomic or guarded.
#include <QString>
#include <atomic>
#include <mutex>

class WorkProgress {
 public:
  // The work's first stage and bar, shown before it reports anything.
  explicit WorkProgress(const QString& stage = {}, int permille = 0) : stage_(stage), permille_(permille) {}

  // The stage shown with the bar ("Reading Harbour.kml") and where the bar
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
  std::atomic<int> permille_;
  std::atomic<bool> cancel_{false};
};
