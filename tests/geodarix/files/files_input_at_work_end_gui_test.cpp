// A click that the user gives while Geodarix takes in the result of a file
// work (its progress window just gone, the message about the file still to
// come), sent through the X server: the program reads it, and it comes to
// nothing; the button clicked takes its next click again. The boxes that the
// result brings up take what the user types, their popups included: the
// name of the converted file typed into the save dialog that follows a large
// file's question, with the name box's completer list up under it. The test
// runs itself again on Xvfb displays of its own, with openbox and without.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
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

  // On the datum tab, a file too large for a grid: the question, "Yes", then
  // the output's name typed into the save dialog and Return; the conversion
  // runs to its message. Every dialog is the program's own, and every answer
  // goes through the X server.
  void TypeTheOutputNameAfterTheQuestion(bool windowManager) {
    Start();
    const char* const zero[7] = {"0", "0", "0", "0", "0", "0", "0"};
    DefineDatums("WGS84", "ED50", zero);
    Select(form().Datum3, true);
    Select(form().Datum4, true);
    form().TabDatum->setCurrentWidget(form().TabDatumTr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form(), kWaitLimitMs));
    SetDialogProvider(nullptr);
    // One line more than a grid takes.
    constexpr int kLines = 500001;
    std::string bytes;
    bytes.reserve(kLines * 24);
    char line[64];
    for (int i = 1; i <= kLines; ++i) {
      std::snprintf(line, sizeof line, "P%d 41.5 29.25 10\n", i);
      bytes += line;
    }
    const QString input = QString::fromStdString(Write("big.txt", bytes));
    const QString output = QString::fromStdString(Path("converted.txt"));

    // The user's hand on whichever of the program's windows is in front.
    const auto type = [](const QString& text) {
      QProcess::execute("xdotool", {"type", "--delay", "30", text});
      QProcess::execute("xdotool", {"key", "Return"});
    };
    const auto front = [windowManager](QWidget* window) {
      if (window == nullptr || !window->isVisible()) return false;
      if (QApplication::activeWindow() == window) return true;
      x_input::Activate(*window, windowManager);
      return false;
    };
    const auto shown = [](const QString& title) -> QWidget* {
      for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == title) return window;
      return nullptr;
    };
    enum class Step { kOpen, kOpenTyped, kQuestion, kSave, kSaveTyped, kMessage, kDone } step = Step::kOpen;
    QString message;
    int returns = 0;
    // A Return that only closed the name box's completer list closes the
    // dialog next; true once the dialog has gone.
    const auto gone = [&](const QString& title) {
      QWidget* dialog = shown(title);
      if (dialog == nullptr) {
        returns = 0;
        return true;
      }
      if (QApplication::activePopupWidget() == nullptr && returns < 3 && front(dialog)) {
        ++returns;
        QProcess::execute("xdotool", {"key", "Return"});
      }
      return false;
    };
    QElapsedTimer waited;
    waited.start();
    QTimer hand;
    QObject::connect(&hand, &QTimer::timeout, [&] {
      // A dialog that takes no answer is taken away once the wait limit has
      // passed, so that the test fails instead of hanging in it.
      if (waited.elapsed() > kWaitLimitMs) {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
        return;
      }
      switch (step) {
        case Step::kOpen:
          if (front(shown("Open Geographic Coordinate File"))) {
            type(input);
            step = Step::kOpenTyped;
          }
          return;
        case Step::kOpenTyped:
          if (gone("Open Geographic Coordinate File")) step = Step::kQuestion;
          return;
        case Step::kQuestion:
          if (front(shown("Large File Detected"))) {
            QProcess::execute("xdotool", {"key", "Return"});
            step = Step::kSave;
          }
          return;
        case Step::kSave:
          if (front(shown("Save Output Geographic File"))) {
            type(output);
            step = Step::kSaveTyped;
          }
          return;
        case Step::kSaveTyped:
          if (gone("Save Output Geographic File")) step = Step::kMessage;
          return;
        case Step::kMessage:
          for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (box == nullptr || !box->isVisible() || !front(box)) continue;
            message = box->text();
            QProcess::execute("xdotool", {"key", "Return"});
            step = Step::kDone;
          }
          return;
        case Step::kDone:
          return;
      }
    });
    hand.start(50);
    form().sGeoFileOpen1->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return step == Step::kDone && !form().FileWorkRunning(); }, kWaitLimitMs))
        << "stopped at step " << static_cast<int>(step);
    hand.stop();
    EXPECT_EQ(message.toStdString(), ("Conversion complete.\n500001 points converted.\nOutput: " + output).toStdString());
    QFile converted(output);
    ASSERT_TRUE(converted.open(QIODevice::ReadOnly));
    EXPECT_EQ(converted.readAll().count('\n'), kLines);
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

TEST_F(InputAtWorkEndUnderWindowManagerInner, TheOutputsNameIsTypedAfterALargeFilesQuestion) {
  if (!IsInnerTestRun()) GTEST_SKIP() << "runs on the test's own display";
  TypeTheOutputNameAfterTheQuestion(true);
}

// On a display of its own without a window manager, started by
// FilesInputAtWorkEnd.WithoutAWindowManager below.
TEST_F(InputAtWorkEndWithoutWindowManagerInner, AClickWhileTheResultIsTakenInComesToNothing) {
  if (!IsInnerTestRun()) GTEST_SKIP() << "runs on the test's own display";
  ClickWhileTheResultIsTakenIn();
}

TEST_F(InputAtWorkEndWithoutWindowManagerInner, TheOutputsNameIsTypedAfterALargeFilesQuestion) {
  if (!IsInnerTestRun()) GTEST_SKIP() << "runs on the test's own display";
  TypeTheOutputNameAfterTheQuestion(false);
}

TEST(FilesInputAtWorkEnd, UnderAWindowManager) {
  if (IsInnerTestRun()) GTEST_SKIP() << "the outer run";
  RunInnerTestsUnderWindowManager("InputAtWorkEndUnderWindowManagerInner.*", 2);
}

TEST(FilesInputAtWorkEnd, WithoutAWindowManager) {
  if (IsInnerTestRun()) GTEST_SKIP() << "the outer run";
  RunInnerTestsOnDisplay("InputAtWorkEndWithoutWindowManagerInner.*", 2, false);
}
