// Leaving a number edit of the offsets window checks its number only when
// the focus goes to another control of that window: moving on from an empty
// offset tells the surveyor and puts the focus back, while another window
// taking the focus (the joystick window that the first start shows after the
// offsets window, the keypad, another program) tells nothing. Checked on the
// offscreen platform, and with the program's first start under a real window
// manager: the test runs itself again on an Xvfb display with openbox.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "../SondarixTestEnv.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/windows/TOffsets.h"
#include "sondarix/windows/TfJoystick.h"
#include "tests/support/InnerTestRun.h"
#include "tests/support/WaitLimit.h"

using sondarix_test::Sandbox;

namespace {

const QString kEmptyMessage = "'' is not a valid floating point value";

// Gives `edit` the focus in its active window, as a click does.
void Focus(QLineEdit* edit) {
  QWidget* window = edit->window();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window, kWaitLimitMs));
  edit->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == edit; }, kWaitLimitMs));
}

class OffsetsExit : public ::testing::Test {
 protected:
  void SetUp() override { offsets_.show(); }
  std::vector<QString>& Shown() { return box_.Dialogs().shown; }

  Sandbox box_;
  TOffsets offsets_;
};

TEST_F(OffsetsExit, MovingToTheNextEditChecksTheNumberLeft) {
  const struct {
    const char* text;
    bool told;
  } cases[] = {{"", true}, {"abc", true}, {"1.5", false}, {"1300", false}};
  QLineEdit* const edits[] = {offsets_.OffsetA, offsets_.OffsetB, offsets_.OffsetC, offsets_.SV,
                              offsets_.TideHt, offsets_.Location};
  for (const auto& c : cases) {
    for (int i = 0; i + 1 < static_cast<int>(std::size(edits)); ++i) {
      SCOPED_TRACE(std::string(c.text) + " in " + edits[i]->objectName().toStdString());
      Shown().clear();
      edits[i]->setText(c.text);
      Focus(edits[i]);
      QTest::keyClick(edits[i], Qt::Key_Tab);
      if (c.told) {
        EXPECT_EQ(Shown(), std::vector<QString>{"'" + QString(c.text) + "' is not a valid floating point value"});
        EXPECT_EQ(QApplication::focusWidget(), edits[i]);
      } else {
        EXPECT_TRUE(Shown().empty());
        EXPECT_EQ(QApplication::focusWidget(), edits[i + 1]);
      }
      edits[i]->setText("0");
    }
  }
}

TEST_F(OffsetsExit, AnotherWindowTakingTheFocusTellsNothing) {
  QWidget other;
  other.setWindowTitle("another window");
  other.resize(200, 100);
  for (QLineEdit* edit : {offsets_.OffsetA, offsets_.TideHt}) {
    SCOPED_TRACE(edit->objectName().toStdString());
    Focus(edit);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, kWaitLimitMs));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(offsets_.focusWidget(), edit);  // it has the focus again when its window comes back
    other.hide();
    edit->setText("0");  // so that moving on to the next case leaves a number
  }
}

// Under a window manager, started by OffsetsUnderWindowManager below.
TEST(OffsetsUnderWindowManagerInner, FirstStartTellsNothingAndTheNextEditChecks) {
  if (!IsInnerTestRun()) GTEST_SKIP() << "runs on the test's own display";
  Sandbox box;  // a fresh installation: no offsets stored
  ProgramWindows windows;
  // The first showing shows the offsets window, then the joystick window; the
  // window manager hands the focus on as it maps them.
  FNav->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Offsets, kWaitLimitMs));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(fJoystick, kWaitLimitMs));
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() != nullptr; }, kWaitLimitMs));
  QTest::qWait(500);
  EXPECT_TRUE(box.Dialogs().shown.empty());
  EXPECT_EQ(Offsets->OffsetA->text(), "");

  // The surveyor goes to the main window with the empty offset focused.
  Focus(Offsets->OffsetA);
  FNav->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(FNav, kWaitLimitMs));
  EXPECT_TRUE(box.Dialogs().shown.empty());

  Focus(Offsets->OffsetA);
  QTest::keyClick(Offsets->OffsetA, Qt::Key_Tab);
  EXPECT_EQ(box.Dialogs().shown, std::vector<QString>{kEmptyMessage});
  EXPECT_EQ(QApplication::focusWidget(), Offsets->OffsetA);
}

}  // namespace

TEST(OffsetsUnderWindowManager, FirstStartAndLeavingAnEdit) {
  if (IsInnerTestRun()) GTEST_SKIP() << "the outer run";
  RunInnerTestsUnderWindowManager("OffsetsUnderWindowManagerInner.*", 1);
}
