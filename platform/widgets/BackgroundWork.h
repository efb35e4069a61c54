#pragma once
// Long work (reading a large drawing, a merge, a profile step) on a worker
// thread while the window thread keeps its event loop: timers fire, serial
// ports are read, the windows repaint, and the window's progress display
// says what is being done. The work gets only what it was handed and its
// WorkProgress; it never touches a widget.
#include <QString>
#include <QTimer>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "platform/ThreadWake.h"
#include "platform/widgets/ProgressDisplay.h"
#include "platform/widgets/WorkProgress.h"

class QWidget;

// Runs one work at a time for a window and hands its end back on the window
// thread.
class BackgroundWork {
 public:
  // Without a display the work runs unseen.
  explicit BackgroundWork(std::unique_ptr<ProgressDisplay> display = nullptr);
  // Work still running is asked to stop and waited for; nothing is handed back.
  ~BackgroundWork();
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  using Work = std::function<void(WorkProgress& progress)>;
  // Runs on the window thread once per turn of the event loop until it
  // returns false: for results that must reach widgets in pieces small enough
  // not to hold up timers and receivers.
  using WindowSlice = std::function<bool(WorkProgress& progress)>;
  // Given the exception that left the work or a slice, null when they ended normally.
  using Finished = std::function<void(std::exception_ptr failure)>;

  // Runs `work` on a worker thread, starting from `stage` and `permille`
  // (negative: a busy bar), then `windowSlice` (when given and the work did
  // not throw), then `finished` on the window thread, once the display is
  // hidden and Running() is false, so `finished` may start the next work.
  // Start while Running does nothing.
  void Start(const QString& stage, int permille, Work work, Finished finished, WindowSlice windowSlice = {});

  // The same for work with a result: `done` gets it on the window thread; an
  // exception from the work is thrown from there instead, on its way to the
  // error dialog.
  template <typename Result>
  void Start(const QString& stage, int permille, std::function<Result(WorkProgress&)> work,
             std::function<void(Result&)> done) {
    auto result = std::make_shared<std::optional<Result>>();
    Start(
        stage, permille, [work = std::move(work), result](WorkProgress& progress) { result->emplace(work(progress)); },
        [done = std::move(done), result](std::exception_ptr failure) {
          if (failure) std::rethrow_exception(failure);
          done(**result);
        });
  }

  // Window thread: a work was started and has not been handed back yet.
  bool Running() const { return running_; }

 private:
  void WorkEnded();
  void NextSlice();
  void End(std::exception_ptr failure);

  std::unique_ptr<ProgressDisplay> display_;
  std::unique_ptr<WorkProgress> progress_;  // the last work's; read by the display until it hides
  Finished finished_;
  WindowSlice windowSlice_;
  bool running_ = false;
  QTimer poll_;    // the display's pace
  QTimer slices_;  // zero interval: one slice per turn of the event loop
  std::thread worker_;
  std::exception_ptr failure_;  // written by the worker, read once it is joined
  // Takes the worker's hand-back on the window thread; the hand-back dies
  // with it when the runner goes first.
  ThreadWake workEnded_{[this] { WorkEnded(); }};
};

// Runs work(progress) on a worker thread and returns when it has finished,
// processing the window thread's events meanwhile. A progress window in front
// of `parent` appears once the work has taken half a second, so short work
// shows nothing. From its showing until the caller is back in the event loop
// it was called from, the user's input reaches no other window of the
// program and is dropped, so no command starts inside the work or the
// caller's use of its result, nor after them on what was typed meanwhile; a
// window closed from its title bar closes once the caller is through. With
// `cancellable` it has a Cancel button that sets progress.CancelRequested();
// the work decides where it can stop.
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

// What a window slice does most of the time: `step` again and again until it
// says nothing remains or `milliseconds` have passed, so a slice is short
// enough for the timers yet long enough that the window is not repainted for
// every few items. Returns whether anything remains.
bool RepeatForAtMost(int milliseconds, const std::function<bool()>& step);
