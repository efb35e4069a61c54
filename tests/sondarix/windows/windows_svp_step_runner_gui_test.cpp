// The profile window's worker: a step's result or its failure comes back on
// the window thread after the step; a runner that goes away stops its step
// and never calls back.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "sondarix/windows/SvpStepRunner.h"

namespace {

void RunUntilIdle(const SvpStepRunner& runner) {
  while (runner.Busy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace

TEST(SvpStepRunner, ResultAndFailureComeBackOnTheWindowThread) {
  SvpStepRunner runner;
  const std::thread::id windowThread = std::this_thread::get_id();
  std::thread::id workThread, doneThread;
  bool failed = true;
  runner.Start([&](const SvpStepRunner::Progress& progress) {
    workThread = std::this_thread::get_id();
    progress(0.5);
  },
               [&](std::exception_ptr failure) {
                 doneThread = std::this_thread::get_id();
                 failed = failure != nullptr;
               });
  EXPECT_TRUE(runner.Busy());  // the call back waits for the event loop
  RunUntilIdle(runner);
  EXPECT_NE(workThread, windowThread);
  EXPECT_EQ(doneThread, windowThread);
  EXPECT_FALSE(failed);
  EXPECT_EQ(runner.Fraction(), 0.5);

  std::string told;
  runner.Start([](const SvpStepRunner::Progress&) { throw std::runtime_error("disk gone"); },
               [&](std::exception_ptr failure) {
                 try {
                   std::rethrow_exception(failure);
                 } catch (const std::runtime_error& error) {
                   told = error.what();
                 }
               });
  RunUntilIdle(runner);
  EXPECT_EQ(told, "disk gone");
}

TEST(SvpStepRunner, GoingAwayStopsTheStepWithoutCallingBack) {
  std::atomic<bool> stopped{false};
  bool calledBack = false;
  {
    SvpStepRunner runner;
    runner.Start(
        [&](const SvpStepRunner::Progress& progress) {
          while (progress(0)) std::this_thread::yield();
          stopped = true;
        },
        [&](std::exception_ptr) { calledBack = true; });
  }
  QCoreApplication::processEvents();
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(calledBack);
}
