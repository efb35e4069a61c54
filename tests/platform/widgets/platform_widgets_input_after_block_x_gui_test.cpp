// Keys the user types once a block of the user's input has ended reach the
// program, even when a long paint holds the window thread as the block ends
// (the map of a large import repainting): the keys come in then, together
// with the last of what was sent during the block, and only that is dropped.
// Sent through the X server with XTEST; the test runs itself again on Xvfb
// displays of its own, with openbox and without.
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <QApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

#include "platform/widgets/UserInputBlock.h"
#include "tests/support/EventLoop.h"
#include "tests/support/InnerTestRun.h"
#include "tests/support/WaitLimit.h"
#include "tests/support/XInput.h"

namespace {

// A part of the window whose next paint runs `during` and then takes as long
// as a map of millions of shapes does.
class SlowPaint : public QWidget {
 public:
  std::function<void()> during;
  bool painted = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!during) return;
    std::exchange(during, nullptr)();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    painted = true;
  }
};

// Counts the key presses the program reads from the server.
class KeyCount : public QAbstractNativeEventFilter {
 public:
  KeyCount() { qApp->installNativeEventFilter(this); }
  ~KeyCount() override { qApp->removeNativeEventFilter(this); }
  KeyCount(const KeyCount&) = delete;
  KeyCount& operator=(const KeyCount&) = delete;

  int presses = 0;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type == "xcb_generic_event_t" &&
        (static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f) == XCB_KEY_PRESS)
      ++presses;
    return false;
  }
};

void KeysAfterTheBlockArrive(bool windowManager) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* edit = new QLineEdit;
  auto* slow = new SlowPaint;
  slow->setMinimumSize(200, 100);
  layout->addWidget(edit);
  layout->addWidget(slow);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kWaitLimitMs));
  x_input::Activate(window, windowManager);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, kWaitLimitMs));
  edit->setFocus();
  const KeyCount keys;

  {
    const UserInputBlock block;
    // In the work's last instant: read, and dropped.
    x_input::ClickThenKeys(*edit, {"x"});
    // The work's result is drawn once the program is back in its event loop.
    slow->during = [edit] {
      // What the program sent the server so far (the block's message among
      // it, when the block has ended) is through before the keys are typed.
      xcb_connection_t* connection = x_input::Connection();
      std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
      x_input::ClickThenKeys(*edit, {"a", "b", "c"});
    };
    slow->update();
  }
  BackInTheEventLoop();
  ASSERT_TRUE(slow->painted) << "the paint did not come as the block ended";
  ASSERT_TRUE(QTest::qWaitFor([&] { return keys.presses == 4; }, kWaitLimitMs)) << "the keys did not reach the program";
  QTest::qWait(0);
  EXPECT_EQ(edit->text(), "abc");
}

class KeysAfterABlockUnderWindowManagerInner : public ::testing::Test {};
class KeysAfterABlockWithoutWindowManagerInner : public ::testing::Test {};

}  // namespace

// Under openbox, started by KeysAfterABlock.UnderAWindowManager below.
TEST_F(KeysAfterABlockUnderWindowManagerInner, ArriveThoughAPaintHoldsTheProgramAsTheBlockEnds) {
  if (!IsInnerTestRun()) GTEST_SKIP() << "runs on the test's own display";
  KeysAfterTheBlockArrive(true);
}

// On a display of its own without a window manager, started by
// KeysAfterABlock.WithoutAWindowManager below.
TEST_F(KeysAfterABlockWithoutWindowManagerInner, ArriveThoughAPaintHoldsTheProgramAsTheBlockEnds) {
  if (!IsInnerTestRun()) GTEST_SKIP() << "runs on the test's own display";
  KeysAfterTheBlockArrive(false);
}

TEST(KeysAfterABlock, UnderAWindowManager) {
  if (IsInnerTestRun()) GTEST_SKIP() << "the outer run";
  RunInnerTestsUnderWindowManager("KeysAfterABlockUnderWindowManagerInner.*", 1);
}

TEST(KeysAfterABlock, WithoutAWindowManager) {
  if (IsInnerTestRun()) GTEST_SKIP() << "the outer run";
  RunInnerTestsOnDisplay("KeysAfterABlockWithoutWindowManagerInner.*", 1, false);
}
