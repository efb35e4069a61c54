#pragma once
// Runs the profile window's long steps (reading a probe file, extraction,
// averaging) on a thread of their own, one at a time, so that the window
// keeps repainting and, during a survey, the receivers and the map timer keep
// running. The step works on data nobody else changes while it runs (a list
// it was handed, a result it alone fills) and hands its result back on the
// window thread.
#include <QObject>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <thread>

class SvpStepRunner {
 public:
  SvpStepRunner();
  // Tells a running step to stop and waits for it; its `done` never runs.
  ~SvpStepRunner();
  SvpStepRunner(const SvpStepRunner&) = delete;
  SvpStepRunner& operator=(const SvpStepRunner&) = delete;

  // `work` runs on the worker thread with a progress function that it calls
  // with the fraction done and that returns false once the step must stop.
  // Then `done` runs on the window thread, given the exception that left
  // `work` (null when it ended normally).
  using Progress = std::function<bool(double fractionDone)>;
  using Done = std::function<void(std::exception_ptr failure)>;
  void Start(std::function<void(const Progress& progress)> work, Done done);

  // Window thread: a step was started and its `done` has not run yet.
  bool Busy() const { return busy_; }
  // The fraction the running step last reported, 0 to 1.
  double Fraction() const { return fraction_.load(); }

 private:
  void Finish();

  std::unique_ptr<QObject> receiver_;  // lives on the window thread; takes the hand-back
  std::thread worker_;
  std::atomic<bool> stop_{false};
  std::atomic<double> fraction_{0};
  std::exception_ptr failure_;  // written by the worker before its hand-back, read after it
  Done done_;
  bool busy_ = false;
};
