// Test entry point for widget tests: offscreen unless the caller chose a
// platform (xvfb-run screenshots set QT_QPA_PLATFORM=xcb). The application
// object is the programs' own, so handler exceptions take the same path.
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>

#include "tests/support/EventLoop.h"
#include "tests/support/PrivateConfigHome.h"

#include "platform/widgets/ErrorBridge.h"

#if defined(__SANITIZE_THREAD__)
#include <QRunnable>
#include <QThreadPool>

// Qt is not built with the thread sanitizer, and its global thread pool (on
// which QtGui converts and scales large images) hands tasks, queue pages and
// results over through futex locks the sanitizer cannot see: every such
// hand-over would be reported, and no suppression can tell the pool's
// threads from the program's. Under the sanitizer the pool runs each task on
// the thread that starts it, which Qt's image code, starting its parts and
// then waiting for all of them, gives the same pictures with. These
// definitions take the place of QtCore's for the calls from Qt's other
// libraries; the program's own threads are std::thread and stay checked.
void QThreadPool::start(std::function<void()> functionToRun, int) { functionToRun(); }
void QThreadPool::start(QRunnable* runnable, int) {
  runnable->run();
  if (runnable->autoDelete()) delete runnable;
}
#endif

// Each test runs as a command of the program would: once it is through, the
// event loop it stands for turns before the next one begins.
class EventLoopBetweenTests : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { BackInTheEventLoop(); }
};

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const PrivateConfigHome configHome;
  VxApplication app(argc, argv);
  setlocale(LC_NUMERIC, "C");
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new EventLoopBetweenTests);
  return RUN_ALL_TESTS();
}
