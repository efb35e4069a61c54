// A click that the user gives while Geodarix takes in the result of a file
// work (its progress window just gone, the message about the file still to
// come), sent through the X server: the program reads it, and it comes to
// nothing; the button clicked takes its next click again. The test runs
// itself again on Xvfb displays of its own, with openbox and without.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>
#include <utility>

#include "geodarix/TGeoForm.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "tests/geodarix/geodarix_windows_fixture.h"
#include "tests/support/EventLoop.h"
#include "tests/support/InnerTestRun.h"
#include "tests/support/WaitLimit.h"
#include "tests/support/XInput.h"

namespace {

// Scripted dialogs that let the user's hand act as a message comes up, before
// it is answered.
class HandAtMessage : public ScriptedDialogs {
 public:
  std::function<void()> hand;

  void ShowMessage(const QString& text) override {
    if (hand) std::exchange(hand, nullptr)();
    ScriptedDialogs::ShowMessage(text);
  }
};

class InputAtWorkEndInner : public GeodarixWindowsTest {
 protected:
  void SetUp() override {
    dialogs_ = messages_;
    GeodarixWindowsTest::SetUp();
  }

  // Opening a file that holds no KML: the work reads it and hands back, and
  // its hand-back says so in a message, as the user clicks "Open KML/KMZ"
  // again.
  void ClickWhileTheResultIsTakenIn() {
    Start();
    form().TabDatum->setCurrentWidget(form().tKMZTools);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form(), kWaitLimitMs));
    QToolButton* open = form().bKMZOpen;
    ASSERT_TRUE(QTest::qWaitFor([&] { return open->isVisible(); }, kWaitLimitMs));
    const x_input::InputWatch input(x_input::XWindow(form()));
    messages_->QueueFile(QString::fromStdString(Write("notes.txt", "no placemarks here")));
    messages_->hand = [open] { x_input::ClickThenKeys(*open); };
    open->click();
    SettleFileWork();
    BackInTheEventLoop();
    EXPECT_FALSE(messages_->hand) << "the work's hand-back showed no message";
    EXPECT_EQ(messages_->Calls().back().text, "No KML content found in the file.");
    EXPECT_TRUE(input.clicked) << "the click had not reached the program";
    EXPECT_EQ(messages_->Count(DialogCall::kOpenDialog), 1) << "the click started the command again";

    // Afterwards the button takes its click (a cancelled dialog, this time).
    x_input::ClickThenKeys(*open);
    EXPECT_TRUE(QTest::qWaitFor([&] { return messages_->Count(DialogCall::kOpenDialog) == 2; }, kWaitLimitMs));
  }

  const std::shared_ptr<HandAtMessage> messages_ = std::make_shared<HandAtMessage>();
};

using InputAtWorkEndUnderWindowManagerInner = InputAtWorkEndInner;
using InputAtWorkEndWithoutWindowManagerInner = InputAtWorkEndInner;

}  // namespace

// Under openbox, started by FilesInputAtWorkEnd.UnderAWindowManager below.
TEST_F(InputAtWorkEndUnderWindowManagerInner, AClickWhileTheResultIsTakenInComesToNothing) {
  if (!IsInnerTestRun()) GTEST_SKIP() << "runs on the test's own display";
  ClickWhileTheResultIsTakenIn();
}

// On a display of its own without a window manager, started by
// FilesInputAtWorkEnd.WithoutAWindowManager below.
TEST_F(InputAtWorkEndWithoutWindowManagerInner, AClickWhileTheResultIsTakenInComesToNothing) {
  if (!IsInnerTestRun()) GTEST_SKIP() << "runs on the test's own display";
  ClickWhileTheResultIsTakenIn();
}

TEST(FilesInputAtWorkEnd, UnderAWindowManager) {
  if (IsInnerTestRun()) GTEST_SKIP() << "the outer run";
  RunInnerTestsUnderWindowManager("InputAtWorkEndUnderWindowManagerInner.*", 1);
}

TEST(FilesInputAtWorkEnd, WithoutAWindowManager) {
  if (IsInnerTestRun()) GTEST_SKIP() << "the outer run";
  RunInnerTestsOnDisplay("InputAtWorkEndWithoutWindowManagerInner.*", 1, false);
}
