// A first start, with no window places stored, as the demo makes it: the
// windows that come up with the main window (the offsets, the navigation
// settings, the battery), and the echogram that the survey brings, leave the
// main window's menu bar and tool bars free, so that File and "Stop" can be
// reached without moving a window first. Seen through the X server under
// openbox, on screens of two sizes.
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "DemoSimulator.h"
#include "SondarixTestEnv.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/windows/TNavset.h"
#include "sondarix/windows/TOffsets.h"
#include "sondarix/windows/TfJoystick.h"
#include "sondarix/windows/TfWaterfal.h"
#include "tests/support/InnerTestRun.h"
#include "tests/support/WaitLimit.h"
#include "tests/support/XInput.h"

using sondarix_test::Sandbox;
using x_input::Atom;
using x_input::Connection;
using x_input::Root;
using x_input::XWindow;

namespace {

template <typename Reply>
using XReply = std::unique_ptr<Reply, decltype(&std::free)>;

// Where the X server has the top left of the window's client area.
QPoint ServerCorner(const QWidget& window) {
  const XReply<xcb_translate_coordinates_reply_t> reply(
      xcb_translate_coordinates_reply(Connection(), xcb_translate_coordinates(Connection(), XWindow(window), Root(), 0, 0),
                                      nullptr),
      &std::free);
  return reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint();
}

// The window's frame as the X server has it: its client area grown by the
// frame the window manager drew around it (none for a window without a title
// bar); nothing until the window manager has framed the window.
std::optional<QRect> ServerFrame(const QWidget& window) {
  const XReply<xcb_get_property_reply_t> extents(
      xcb_get_property_reply(Connection(),
                             xcb_get_property(Connection(), 0, XWindow(window), Atom("_NET_FRAME_EXTENTS"),
                                              XCB_ATOM_CARDINAL, 0, 4),
                             nullptr),
      &std::free);
  const XReply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(Connection(), xcb_get_geometry(Connection(), XWindow(window)), nullptr), &std::free);
  if (!extents || !geometry || xcb_get_property_value_length(extents.get()) != 4 * sizeof(uint32_t))
    return std::nullopt;
  const auto* e = static_cast<const uint32_t*>(xcb_get_property_value(extents.get()));
  const int left = static_cast<int>(e[0]), right = static_cast<int>(e[1]);
  const int top = static_cast<int>(e[2]), bottom = static_cast<int>(e[3]);
  return QRect(ServerCorner(window) - QPoint(left, top),
               QSize(geometry->width + left + right, geometry->height + top + bottom));
}

std::string Text(const QRect& r) {
  std::ostringstream out;
  out << r.width() << "x" << r.height() << "+" << r.x() << "+" << r.y();
  return out.str();
}

// The program's windows on the screen besides the main window.
std::vector<const QWidget*> OtherWindowsShown() {
  std::vector<const QWidget*> windows;
  for (const QWidget* window : QApplication::topLevelWidgets())
    if (window != FNav && window->isVisible() && window->windowType() != Qt::Popup &&
        window->windowType() != Qt::ToolTip)
      windows.push_back(window);
  return windows;
}

// Every window shown is framed by the window manager and lies on the X
// server where the program has asked it to be: no move is still on its way.
bool Settled() {
  std::vector<const QWidget*> windows = OtherWindowsShown();
  windows.push_back(FNav);
  for (const QWidget* window : windows)
    if (ServerFrame(*window) != window->frameGeometry()) return false;
  return true;
}

// What covers the main window's bars, or lies with its title bar above the
// screen, as the X server has the windows.
std::string WhatCoversTheBars() {
  const QPoint client = ServerCorner(*FNav);
  std::string wrong;
  for (const QWidget* window : OtherWindowsShown()) {
    const QRect frame = ServerFrame(*window).value_or(QRect());
    if (frame.top() < 0) wrong += window->objectName().toStdString() + " " + Text(frame) + " is above the screen; ";
    for (const QWidget* bar : std::initializer_list<const QWidget*>{FNav->MainMenu1, FNav->tRealtime, FNav->tDraw,
                                                                   FNav->tShape}) {
      const QRect onScreen(client + bar->mapTo(FNav, QPoint(0, 0)), bar->size());
      if (!bar->isHidden() && onScreen.intersects(frame))
        wrong += window->objectName().toStdString() + " " + Text(frame) + " covers " +
                 bar->objectName().toStdString() + " " + Text(onScreen) + "; ";
    }
  }
  return wrong;
}

void ExpectTheBarsFree(const char* when) {
  ASSERT_TRUE(QTest::qWaitFor(Settled, kWaitLimitMs)) << when << ": the windows did not settle";
  const std::string wrong = WhatCoversTheBars();
  EXPECT_TRUE(wrong.empty()) << when << ": " << wrong;
}

}  // namespace

// Run by the tests below, on a display of their own under openbox.
TEST(FirstStartUnderWindowManagerInner, NoWindowCoversTheMenusOrTheToolBars) {
  if (!IsInnerTestRun()) GTEST_SKIP() << "runs on the test's own display";
  Sandbox box;
  sondarix_test::DemoSimulator simulator(box.IniPath(), sondarix_test::kShortDemoSurvey);
  ASSERT_TRUE(simulator.Ready()) << simulator.error;
  ProgramWindows windows;
  FNav->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(FNav, kWaitLimitMs));
  for (QWidget* window : std::initializer_list<QWidget*>{Offsets, Navset, fJoystick})
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, kWaitLimitMs)) << window->objectName().toStdString();
  ExpectTheBarsFree("at start-up");

  // "Realtime" clicked as a newcomer clicks it; the echosounder's first
  // telegram brings the echogram.
  x_input::ClickThenKeys(*Offsets->BitBtn1);
  ASSERT_TRUE(QTest::qWaitFor([] { return FNav->Nav.RealtimeRunning == 1; }, kWaitLimitMs));
  simulator.Go();
  ASSERT_TRUE(QTest::qWaitFor([] { return fWaterfal->isVisible(); }, kWaitLimitMs));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(fWaterfal, kWaitLimitMs));
  ExpectTheBarsFree("after Realtime");
  FNav->Realtime->click();
}

TEST(FirstStart, LeavesTheBarsFreeOnALargeScreen) {
  if (IsInnerTestRun()) GTEST_SKIP() << "the outer run";
  RunInnerTestsOnDisplay("FirstStartUnderWindowManagerInner.*", 1, true, "1600x1000");
}

TEST(FirstStart, LeavesTheBarsFreeOnASmallScreen) {
  if (IsInnerTestRun()) GTEST_SKIP() << "the outer run";
  RunInnerTestsOnDisplay("FirstStartUnderWindowManagerInner.*", 1, true, "1280x800");
}
