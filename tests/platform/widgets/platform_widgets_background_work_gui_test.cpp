// Work on a worker thread while the window thread goes on: timers fire during
// the work, the progress window appears only for long work, the user's input
// is dropped from its showing until the caller is through, what the work
// throws reaches the caller, the result comes back on the window thread, and
// a runner that goes away stops its work and never calls back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/widgets/BackgroundWork.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/InlineProgressDisplay.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/InputWindow.h"
#include "tests/support/WaitLimit.h"

namespace {

using namespace std::chrono_literals;

// Waits for `flag` for at most the wait limit; false when it never came.
bool WaitFor(const std::atomic<bool>& flag) {
  return PollUntil([&] { return flag.load(); });
}

QProgressDialog* ProgressWindow(QWidget& parent) { return parent.findChild<QProgressDialog*>(); }

// Tells when it closes.
class ClosingWindow : public QWidget {
 public:
  std::function<void()> closing;

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (closing) closing();
    QWidget::closeEvent(event);
  }
};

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
        PollUntil([&] { return progress.CancelRequested(); });
        cancelled = progress.CancelRequested();
      },
      true);
  EXPECT_TRUE(cancelled.load());
}

// Work without a Cancel button goes on whatever the user presses: its window
// stays on screen until it ends, so the caller's window never looks idle
// while the work still runs.
TEST(RunInBackground, WorkThatCannotStopKeepsItsWindowThroughEscapeAndClose) {
  QWidget window;
  window.show();
  std::atomic<bool> release{false};
  int attempts = 0;
  bool hiddenWhileRunning = false;
  QTimer press;
  QObject::connect(&press, &QTimer::timeout, [&] {
    QProgressDialog* shown = ProgressWindow(window);
    if (release || !shown) return;
    if (!shown->isVisible()) {
      // Not yet shown, or hidden by the last attempt.
      if (attempts > 0) hiddenWhileRunning = release = true;
      return;
    }
    if (attempts == 3) {
      release = true;
      return;
    }
    ++attempts;
    QTest::keyClick(shown, Qt::Key_Escape);
    shown->close();
  });
  press.start(20);
  RunInBackground(&window, "Import", [&](WorkProgress& progress) {
    progress.SetStage("Reading Harbour.kml");
    WaitFor(release);
  });
  press.stop();
  EXPECT_EQ(attempts, 3);
  EXPECT_FALSE(hiddenWhileRunning) << "Escape or the close button hid the window of work that goes on";
  EXPECT_EQ(ProgressWindow(window), nullptr) << "the window goes when the work ends";
}

// While the progress window shows, the caller's window takes no key and no
// click, as under a modal window, and the progress window's Cancel takes its
// answer. A close from the caller's title bar meanwhile closes that window
// once the work is through, not while it runs.
TEST(RunInBackground, WhileItsWindowShowsOnlyTheProgressWindowTakesInput) {
  const struct {
    const char* answer;
    std::function<void(QProgressDialog&)> cancel;
  } cases[] = {
      {"Escape", [](QProgressDialog& shown) { QTest::keyClick(&shown, Qt::Key_Escape); }},
      {"click on Cancel",
       [](QProgressDialog& shown) { QTest::mouseClick(shown.findChild<QPushButton*>(), Qt::LeftButton); }},
  };
  for (const auto& c : cases) {
    ClosingWindow window;
    auto* edit = new QLineEdit(&window);
    auto* button = new QPushButton("Save", &window);
    button->move(0, 40);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kWaitLimitMs)) << c.answer;
    std::atomic<bool> running{true}, cancelled{false};
    bool closedWhileRunning = false;
    window.closing = [&] { closedWhileRunning = running.load(); };
    bool tried = false;
    QTimer hand;
    QObject::connect(&hand, &QTimer::timeout, [&] {
      // The keys go to the active window, which the progress window becomes as it shows.
      QProgressDialog* shown = ProgressWindow(window);
      if (tried || !shown || !shown->isVisible() || QApplication::activeWindow() != shown) return;
      tried = true;
      QTest::keyClicks(edit, "abc");
      QTest::mouseClick(button, Qt::LeftButton);
      box_answers::CloseFromTitleBar(window);
      c.cancel(*shown);
    });
    hand.start(20);
    RunInBackground(
        &window, "Work",
        [&](WorkProgress& progress) {
          cancelled = PollUntil([&] { return progress.CancelRequested(); });
          running = false;
        },
        true);
    hand.stop();
    EXPECT_TRUE(tried) << c.answer;
    EXPECT_TRUE(cancelled) << c.answer << ": the progress window did not take its answer";
    EXPECT_EQ(edit->text(), "") << c.answer;
    EXPECT_EQ(clicks, 0) << c.answer;
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isHidden(); }, kWaitLimitMs)) << c.answer << ": not closed";
    EXPECT_FALSE(closedWhileRunning) << c.answer << ": closed while the work ran";
  }
}

// Runs `command` as the program runs a command: from its event loop, which
// goes on after it and handles what the command left queued before it stops.
void RunAsACommand(const std::function<void()>& command) {
  QEventLoop loop;
  QTimer::singleShot(0, &loop, [&] {
    command();
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
  });
  loop.exec();
}

// What the user typed and clicked while the progress window showed is
// dropped, not handed to the program's window after the work: neither what
// waited in the queue as the last slice ended, nor what came while the caller
// went on with the work's result, without an event loop, nor what came while
// a box of the caller's waited for its answer after that. The box takes its
// answer, and once the caller is through the window takes input again.
TEST(RunInBackground, WhatTheUserDidUntilTheCallerIsThroughIsDropped) {
  enum class Queued { kInTheLastSlice, kInTheCallersTail };
  const struct {
    const char* when;
    Queued queued;
  } cases[] = {{"in the last slice", Queued::kInTheLastSlice}, {"in the caller's tail", Queued::kInTheCallersTail}};
  for (const auto& c : cases) {
    SetDialogProvider(nullptr);
    InputWindow program;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&program.window, kWaitLimitMs)) << c.when;
    std::atomic<bool> shown{false};
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
      if (QProgressDialog* progress = ProgressWindow(program.window); progress && progress->isVisible()) shown = true;
    });
    look.start(20);
    int slices = 0, answer = 0;
    box_answers::BoxAnswerer answerer([&](QMessageBox& box) {
      program.Use();
      QTest::keyClick(&box, Qt::Key_Return);
    });
    RunAsACommand([&] {
      RunInBackgroundThenInSlices(
          &program.window, "Import", [&](WorkProgress&) { WaitFor(shown); },
          [&](WorkProgress&) {
            if (++slices < 3) return true;
            if (c.queued == Queued::kInTheLastSlice) program.QueueUse();
            return false;
          });
      if (c.queued == Queued::kInTheCallersTail) program.QueueUse();
      answer = MessageDlg("Imported with warnings. Show them?", TMsgDlgType::mtConfirmation, mbYesNo);
    });
    look.stop();
    EXPECT_TRUE(shown) << c.when;
    EXPECT_EQ(answer, mrYes) << c.when << ": the box did not take its answer";
    EXPECT_EQ(answerer.lost, 0) << c.when;
    EXPECT_TRUE(program.Untouched()) << c.when << ": input reached the window after the work";
    program.Use();
    EXPECT_TRUE(program.UsedOnce()) << c.when << ": the window takes no input once the caller is through";
  }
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

void RunUntilIdle(const BackgroundWork& runner) {
  while (runner.Running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

TEST(BackgroundWork, ResultAndFailureComeBackOnTheWindowThread) {
  BackgroundWork runner;
  const std::thread::id windowThread = std::this_thread::get_id();
  std::thread::id workThread, doneThread;
  int result = 0;
  runner.Start<int>(
      "Counting", 0,
      [&](WorkProgress&) {
        workThread = std::this_thread::get_id();
        return 42;
      },
      [&](int& counted) {
        doneThread = std::this_thread::get_id();
        result = counted;
      });
  EXPECT_TRUE(runner.Running()) << "the hand-back waits for the event loop";
  RunUntilIdle(runner);
  EXPECT_NE(workThread, windowThread);
  EXPECT_EQ(doneThread, windowThread);
  EXPECT_EQ(result, 42);

  std::string told;
  runner.Start(
      "Reading", 0, [](WorkProgress&) { throw std::runtime_error("disk gone"); },
      [&](std::exception_ptr failure) {
        EXPECT_EQ(std::this_thread::get_id(), windowThread);
        try {
          std::rethrow_exception(failure);
        } catch (const std::runtime_error& error) {
          told = error.what();
        }
      });
  RunUntilIdle(runner);
  EXPECT_EQ(told, "disk gone");
}

TEST(BackgroundWork, WhatIsHandedBackMayStartTheNextWork) {
  BackgroundWork runner;
  std::vector<std::string> order;
  runner.Start(
      "First", 0, [&](WorkProgress&) { order.push_back("first work"); },
      [&](std::exception_ptr) {
        order.push_back("first handed back");
        EXPECT_FALSE(runner.Running());
        runner.Start(
            "Second", 0, [&](WorkProgress&) { order.push_back("second work"); },
            [&](std::exception_ptr) { order.push_back("second handed back"); });
      });
  RunUntilIdle(runner);
  EXPECT_EQ(order, (std::vector<std::string>{"first work", "first handed back", "second work", "second handed back"}));
}

// A window with the label and the bar of a step shown inside it.
class InlineBar : public ::testing::Test {
 protected:
  InlineBar() {
    bar->setRange(0, 1000);
    window.show();
  }
  std::unique_ptr<ProgressDisplay> Display() { return std::make_unique<InlineProgressDisplay>(*stage, *bar); }

  QWidget window;
  QLabel* stage = new QLabel(&window);
  QProgressBar* bar = new QProgressBar(&window);
};

TEST_F(InlineBar, GoingAwayStopsTheWorkWithoutCallingBackAndHidesTheBar) {
  std::atomic<bool> started{false}, stopped{false};
  bool calledBack = false;
  {
    BackgroundWork runner(Display());
    runner.Start(
        "Extracting sound velocities...", 0,
        [&](WorkProgress& progress) {
          progress.SetPermille(250);
          started = true;
          while (!progress.CancelRequested()) std::this_thread::yield();
          stopped = true;
        },
        [&](std::exception_ptr) { calledBack = true; });
    EXPECT_TRUE(stage->isVisible());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(stage->text(), "Extracting sound velocities...");
    ASSERT_TRUE(WaitFor(started));
  }
  QCoreApplication::processEvents();
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(calledBack);
  EXPECT_FALSE(stage->isVisible());
  EXPECT_FALSE(bar->isVisible());
}

TEST_F(InlineBar, TheBarFollowsTheWorkAndHidesBeforeTheHandBack) {
  BackgroundWork runner(Display());
  std::atomic<bool> seen{false};
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    if (bar->value() == 500) seen = true;
  });
  look.start(20);
  bool hiddenAtHandBack = false;
  runner.Start(
      "Averaging per metre...", 0,
      [&](WorkProgress& progress) {
        progress.SetFraction(1, 2);
        WaitFor(seen);
      },
      [&](std::exception_ptr) { hiddenAtHandBack = !stage->isVisible() && !bar->isVisible(); });
  RunUntilIdle(runner);
  EXPECT_TRUE(seen.load());
  EXPECT_TRUE(hiddenAtHandBack);
}

}  // namespace
