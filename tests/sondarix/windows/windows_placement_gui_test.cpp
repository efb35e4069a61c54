// A window's stored Left and Top are its outer corner, the frame's: stored
// and restored that way on the offscreen platform (whose windows have a thin
// frame), on a screen layout with no screen at the top-left corner, and at
// the program's first start under a real window manager, whose title bars
// must come out on the screen.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "../SondarixTestEnv.h"
#include "platform/IniFile.h"
#include "platform/TextFiles.h"
#include "sondarix/FormPosition.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/windows/TNavset.h"
#include "sondarix/windows/TOffsets.h"
#include "tests/support/InnerTestRun.h"
#include "tests/support/WaitLimit.h"

using sondarix_test::Sandbox;

namespace {

QPoint Corner(const QWidget& window) { return window.frameGeometry().topLeft(); }

// Waits until the window system has framed the window and put its corner at `corner`.
::testing::AssertionResult FramedAt(const QWidget& window, QPoint corner) {
  if (QTest::qWaitFor([&] { return window.frameGeometry() != window.geometry() && Corner(window) == corner; }, kWaitLimitMs))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "frame at (" << Corner(window).x() << ", " << Corner(window).y()
                                       << "), client area at (" << window.geometry().x() << ", "
                                       << window.geometry().y() << ")";
}

TEST(Placement, RoundTripKeepsTheFrameCorner) {
  Sandbox box;
  QWidget form;
  form.setObjectName("Probe");
  form.resize(200, 100);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, kWaitLimitMs));
  form.move(30, 40);
  ASSERT_TRUE(FramedAt(form, {30, 40}));
  SaveFormPosition(&form);
  const IniFile ini(box.IniPath());
  EXPECT_EQ(ini.ReadInteger("Probe", "Left", -1), 30);
  EXPECT_EQ(ini.ReadInteger("Probe", "Top", -1), 40);
  EXPECT_EQ(ini.ReadInteger("Probe", "Width", -1), 200);
  EXPECT_EQ(ini.ReadInteger("Probe", "Height", -1), 100);

  form.hide();
  form.move(300, 200);
  form.show();
  RestoreFormPosition(&form, 1);
  EXPECT_TRUE(FramedAt(form, {30, 40}));
  EXPECT_EQ(form.size(), QSize(200, 100));
}

// Run by TitleBarOffEveryScreen below on two screens: the primary one at
// (0, 200), 1000 x 600, and another at (1000, 0), 800 x 600.
TEST(PlacementOnTwoScreensInner, TitleBarOffEveryScreenIsBroughtOntoOne) {
  if (!IsInnerTestRun()) GTEST_SKIP() << "runs on its own screen layout";
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 200, 1000, 600));
  const struct {
    const char* stored;
    QPoint corner;
  } cases[] = {
      {"", {0, 200}},                          // the first start's 0, 0 lies above the primary screen
      {"Left=500\r\nTop=50\r\n", {500, 200}},    // above it, and left of the other
      {"Left=100\r\nTop=300\r\n", {100, 300}},   // on the primary screen
      {"Left=790\r\nTop=100\r\n", {790, 100}},   // the title bar reaches onto the other screen
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Sandbox box;
    box.WriteIni(std::string("[Probe]\r\n") + c.stored);
    QWidget form;
    form.setObjectName("Probe");
    form.resize(300, 100);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, kWaitLimitMs));
    RestoreFormPosition(&form, 0);
    EXPECT_TRUE(FramedAt(form, c.corner));
  }
}

TEST(Placement, TitleBarOffEveryScreen) {
  if (IsInnerTestRun()) GTEST_SKIP() << "the outer run";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string layout = dir.filePath("screens.json").toStdString();
  WriteFileAtomic(layout,
                  R"({"screens": [)"
                  R"({"name": "left", "x": 0, "y": 200, "width": 1000, "height": 600, "logicalDpi": 96,)"
                  R"( "logicalBaseDpi": 96, "dpr": 1},)"
                  R"({"name": "right", "x": 1000, "y": 0, "width": 800, "height": 600, "logicalDpi": 96,)"
                  R"( "logicalBaseDpi": 96, "dpr": 1}]})");
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + QString::fromStdString(layout));
  RunInnerTests("PlacementOnTwoScreensInner.*", environment, 1);
}

// Run by FirstStartUnderWindowManager below, on its own display under openbox.
TEST(PlacementUnderWindowManagerInner, TitleBarsOnScreenAndPlacesKept) {
  if (!IsInnerTestRun()) GTEST_SKIP() << "runs on the test's own display";
  Sandbox box;  // a fresh installation: no placement stored
  ProgramWindows windows;
  FNav->show();
  // The two windows that the first start shows with the main window, where
  // the program placed them (clear of the main window's bars): framed there,
  // not one title bar lower or higher.
  for (QWidget* window : {static_cast<QWidget*>(Offsets), static_cast<QWidget*>(Navset)}) {
    SCOPED_TRACE(window->objectName().toStdString());
    const QPoint placed = Corner(*window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, kWaitLimitMs));
    EXPECT_TRUE(FramedAt(*window, placed));
  }

  // Moved by the surveyor, cancelled, shown again: the same place, not one
  // title bar lower each time.
  Offsets->move(200, 150);
  ASSERT_TRUE(FramedAt(*Offsets, {200, 150}));
  for (int showing = 0; showing < 2; ++showing) {
    Offsets->BitBtn3Click();
    const IniFile ini(box.IniPath());
    EXPECT_EQ(ini.ReadInteger("Offsets", "Left", -1), 200);
    EXPECT_EQ(ini.ReadInteger("Offsets", "Top", -1), 150);
    Offsets->show();
    EXPECT_TRUE(FramedAt(*Offsets, {200, 150}));
  }
}

TEST(Placement, FirstStartUnderWindowManager) {
  if (IsInnerTestRun()) GTEST_SKIP() << "the outer run";
  RunInnerTestsUnderWindowManager("PlacementUnderWindowManagerInner.*", 1);
}

}  // namespace
