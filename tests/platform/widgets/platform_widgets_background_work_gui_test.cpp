// Work on a worker thread while the window thread goes on: timers fire during
// the work, the progress window appears only for long work, and what the work
// throws reaches the caller.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/widgets/BackgroundWork.h"

namespace {

using namespace std::chrono_literals;

// Waits for `flag` for at most ten seconds; false when it never came.
bool WaitFor(const std::atomic<bool>& flag) {
  for (int i = 0; i < 1000 && !flag.load(); ++i) std::this_thread::sleep_for(10ms);
  return flag.load();
}

QProgressDialog* ProgressWindow(QWidget& parent) { return parent.findChild<QProgressDialog*>(); }

TEST(RunInBackground, TheWindowThreadKeepsHandlingEventsWhileTheWorkRuns) {
  QWidget window;
  window.show();
  // The timer can only fire if the window thread's event loop runs while
  // the work waits for it; a blocked window thread would leave the flag unset.
  std::atomic<bool> timerFired{false};
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { timerFired = true; });
  timer.start(20);
  bool sawTimer = false;
  RunInBackground(&window, "Work", [&](WorkProgress& progress) {
    progress.SetStage("Waiting for the timer");
    sawTimer = WaitFor(timerFired);
  });
  EXPECT_TRUE(sawTimer);
  EXPECT_EQ(ProgressWindow(window), nullptr) << "the progress window lives only as long as the work";
}

TEST(RunInBackground, LongWorkShowsItsStageAndProgressShortWorkShowsNothing) {
  QWidget window;
  window.show();
  // Work of a fifth of a second: the window is never seen.
  bool shownDuringShortWork = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (QProgressDialog* shown = ProgressWindow(window); shown && shown->isVisible()) shownDuringShortWork = true;
  });
  watch.start(10);
  RunInBackground(&window, "Work", [&](WorkProgress&) { std::this_thread::sleep_for(200ms); });
  watch.stop();
  EXPECT_FALSE(shownDuringShortWork);

  // The window thread reports what it saw once the window has appeared.
  std::atomic<bool> seen{false};
  QString stage;
  int value = -1;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    QProgressDialog* shown = ProgressWindow(window);
    if (!shown || !shown->isVisible() || shown->value() != 500) return;
    stage = shown->labelText();
    value = shown->value();
    seen = true;
  });
  look.start(20);
  RunInBackground(&window, "Work", [&](WorkProgress& progress) {
    progress.SetStage("Reading Harbour.kml");
    progress.SetFraction(1, 2);
    WaitFor(seen);
  });
  ASSERT_TRUE(seen.load());
  EXPECT_EQ(stage, "Reading Harbour.kml");
  EXPECT_EQ(value, 500);
}

TEST(RunInBackground, CancelReachesWorkThatCanStop) {
  QWidget window;
  window.show();
  std::atomic<bool> cancelled{false};
  QTimer press;
  QObject::connect(&press, &QTimer::timeout, [&] {
    QProgressDialog* shown = ProgressWindow(window);
    if (!shown || !shown->isVisible()) return;
    if (QPushButton* cancel = shown->findChild<QPushButton*>()) cancel->click();
  });
  press.start(20);
  RunInBackground(
      &window, "Work",
      [&](WorkProgress& progress) {
        for (int i = 0; i < 1000 && !progress.CancelRequested(); ++i) std::this_thread::sleep_for(10ms);
        cancelled = progress.CancelRequested();
      },
      true);
  EXPECT_TRUE(cancelled.load());
}

TEST(RunInBackground, WindowSlicesRunOnTheWindowThreadWithEventsBetweenThem) {
  QWidget window;
  const auto windowThread = std::this_thread::get_id();
  int ticks = 0, slices = 0;
  std::vector<int> ticksSeenBySlice;
  bool allOnWindowThread = true;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(1);
  bool workDone = false;
  RunInBackgroundThenInSlices(
      &window, "Work", [&](WorkProgress&) { workDone = true; },
      [&](WorkProgress&) {
        allOnWindowThread = allOnWindowThread && std::this_thread::get_id() == windowThread;
        EXPECT_TRUE(workDone) << "the slices come after the work";
        ticksSeenBySlice.push_back(ticks);
        std::this_thread::sleep_for(5ms);
        return ++slices < 20;
      });
  EXPECT_EQ(slices, 20);
  EXPECT_TRUE(allOnWindowThread);
  EXPECT_GT(ticksSeenBySlice.back(), ticksSeenBySlice.front()) << "the timer fired between slices";
}

TEST(RunInBackground, WhatTheWorkOrASliceThrowsReachesTheCaller) {
  QWidget window;
  EXPECT_THROW(RunInBackground(&window, "Work", [](WorkProgress&) { throw std::runtime_error("disk error"); }),
               std::runtime_error);
  bool sliced = false;
  EXPECT_THROW(RunInBackgroundThenInSlices(
                   &window, "Work", [](WorkProgress&) { throw std::runtime_error("disk error"); },
                   [&](WorkProgress&) { return sliced = true, false; }),
               std::runtime_error);
  EXPECT_FALSE(sliced) << "no slice after failed work";
  EXPECT_THROW(RunInBackgroundThenInSlices(
                   &window, "Work", [](WorkProgress&) {},
                   [](WorkProgress&) -> bool { throw std::runtime_error("canvas full"); }),
               std::runtime_error);
}

}  // namespace
