// While work blocks the user's input, the program's windows take no key and
// no click, but a box that comes up meanwhile takes its answer, and so does
// the block's own window; the block ends once the code that made it is back
// in its event loop; a window closed from its title bar closes once the block
// ends, and once the outermost has ended when blocks live inside one another.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTest>
#include <QWidget>

#include "platform/widgets/Dialogs.h"
#include "platform/widgets/UserInputBlock.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/EventLoop.h"
#include "tests/support/InputWindow.h"

namespace {

using box_answers::BoxAnswerer;
using box_answers::CloseFromTitleBar;

QAbstractButton* ButtonNamed(QMessageBox& box, const QString& text) {
  for (QAbstractButton* button : box.buttons())
    if (button->text() == text) return button;
  return nullptr;
}

class CountingWindow : public QWidget {
 public:
  int closes = 0;

 protected:
  void closeEvent(QCloseEvent* event) override {
    ++closes;
    QWidget::closeEvent(event);
  }
};

TEST(UserInputBlock, ABoxShownMeanwhileTakesItsAnswerWhileTheProgramsWindowsTakeNone) {
  SetDialogProvider(nullptr);
  InputWindow program;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&program.window, kWaitLimitMs));
  const struct {
    const char* answer;
    std::function<void(QMessageBox&)> give;
    int result;
  } cases[] = {
      {"Return", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, mrYes},
      {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, mrNo},
      {"click on No", [](QMessageBox& box) { QTest::mouseClick(ButtonNamed(box, "&No"), Qt::LeftButton); }, mrNo},
      {"title bar", [](QMessageBox& box) { CloseFromTitleBar(box); }, mrNo},
  };
  for (const auto& c : cases) {
    program.edit->clear();
    program.clicks = 0;
    {
      const UserInputBlock block;
      program.Use();
      // Also while the box is up, before it is answered.
      BoxAnswerer answerer([&](QMessageBox& box) {
        program.Use();
        c.give(box);
      });
      EXPECT_EQ(MessageDlg("Replace the profile?", TMsgDlgType::mtConfirmation, mbYesNo), c.result) << c.answer;
      EXPECT_EQ(answerer.lost, 0) << c.answer;
      EXPECT_EQ(answerer.texts, QStringList{"Replace the profile?"}) << c.answer;
      program.Use();
      EXPECT_TRUE(program.Untouched()) << c.answer;
    }
    // The code goes on past the block's scope without an event loop.
    program.Use();
    EXPECT_TRUE(program.Untouched()) << c.answer << ": the block ended before its code was through";
    BackInTheEventLoop();
    program.Use();
    EXPECT_TRUE(program.UsedOnce()) << c.answer;
  }
}

TEST(UserInputBlock, AWindowClosedFromItsTitleBarClosesOnceTheBlockEnds) {
  CountingWindow closedByUser, closedByProgramToo;
  closedByUser.show();
  closedByProgramToo.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&closedByUser, kWaitLimitMs));
  {
    const UserInputBlock block;
    CloseFromTitleBar(closedByUser);
    CloseFromTitleBar(closedByProgramToo);
    QCoreApplication::processEvents();
    EXPECT_FALSE(closedByUser.isHidden());
    EXPECT_EQ(closedByUser.closes, 0);
    // The program closes this one itself before the block ends.
    closedByProgramToo.close();
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return closedByUser.isHidden(); }, kWaitLimitMs));
  EXPECT_EQ(closedByUser.closes, 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(closedByProgramToo.closes, 1) << "closed once, not again when the block ended";
}

// A block inside another (a save's, and that of the save's progress window)
// acts with it as one: the inner block's own window takes what is typed and
// clicked into it, the other windows take nothing, and a close from a title
// bar waits for the outer block too. Carried out as the inner block ended, it
// would come while the outer work still runs.
TEST(UserInputBlock, BlocksInsideOneAnotherActAsOne) {
  InputWindow program, progress;
  CountingWindow closedByUser;
  closedByUser.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&closedByUser, kWaitLimitMs));
  {
    const UserInputBlock outer;
    {
      const UserInputBlock inner(&progress.window);
      program.Use();
      progress.Use();
      EXPECT_TRUE(program.Untouched());
      EXPECT_TRUE(progress.UsedOnce());
      CloseFromTitleBar(closedByUser);
    }
    BackInTheEventLoop();
    QCoreApplication::processEvents();
    EXPECT_FALSE(closedByUser.isHidden()) << "closed before the outer block ended";
    EXPECT_EQ(closedByUser.closes, 0);
    progress.Use();
    EXPECT_EQ(progress.clicks, 1) << "the inner block's window still took a click after that block ended";
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return closedByUser.isHidden(); }, kWaitLimitMs));
  EXPECT_EQ(closedByUser.closes, 1);
}

}  // namespace
