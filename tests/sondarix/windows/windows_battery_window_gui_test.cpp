// The battery window shows its whole title on a caption of its own, inside a
// single border and without the window manager's frame and buttons; dragging
// the caption moves the window, with a window manager and without one; and
// the window comes up where it was at the last exit, unless that covers the
// main window's tool bars.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "../SondarixTestEnv.h"
#include "platform/IniFile.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/windows/CaptionStrip.h"
#include "sondarix/windows/TNavset.h"
#include "sondarix/windows/TfJoystick.h"
#include "tests/support/InnerTestRun.h"
#include "tests/support/WaitLimit.h"

using sondarix_test::Sandbox;

namespace {

// The window as the program makes and shows it, kept shown: without a
// settings window its timer would hide it.
struct ShownBattery {
  Sandbox box;
  TfJoystick window;
  CaptionStrip* caption = nullptr;

  ShownBattery() {
    window.Timer1->stop();
    window.ShowInItsPlace();
    caption = window.findChild<CaptionStrip*>();
  }
};

void ExpectWholeTitleAndBatteryPanel(const ShownBattery& battery) {
  ASSERT_NE(battery.caption, nullptr);
  EXPECT_FALSE(battery.caption->isHidden());
  EXPECT_EQ(battery.caption->text(), "Battery");
  EXPECT_LE(battery.caption->fontMetrics().horizontalAdvance("Battery"), battery.caption->contentsRect().width());
  EXPECT_EQ(battery.window.pBattery->size(), QSize(131, 42));
}

bool Xdotool(const QStringList& arguments) { return QProcess::execute("xdotool", arguments) == 0; }

}  // namespace

// Positions in failure messages.
void PrintTo(const QPoint& point, std::ostream* out) { *out << "(" << point.x() << ", " << point.y() << ")"; }

namespace {

// Where the X server has the window, whatever the program has been told.
QPoint ServerPosition(WId window) {
  QProcess xwininfo;
  xwininfo.start("xwininfo", {"-id", QString::number(window)});
  xwininfo.waitForFinished(kWaitLimitMs);
  const QString text = QString::fromUtf8(xwininfo.readAllStandardOutput());
  const auto number = [&](const char* label) {
    const qsizetype at = text.indexOf(label);
    return at < 0 ? -1 : text.mid(at + qstrlen(label)).section('\n', 0, 0).trimmed().toInt();
  };
  return {number("Absolute upper-left X:"), number("Absolute upper-left Y:")};
}

// The extents of the frame the window manager drew around the window, as
// xprop tells them ("... = left, right, top, bottom"); without " = " before
// the window manager has framed the window.
QString FrameExtents(WId window) {
  QProcess xprop;
  xprop.start("xprop", {"-id", QString::number(window), "_NET_FRAME_EXTENTS"});
  xprop.waitForFinished(kWaitLimitMs);
  return QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
}

bool Managed(WId window) { return FrameExtents(window).contains(" = "); }

// Counts the presses that reach a widget.
struct PressCounter : QObject {
  int count = 0;
  explicit PressCounter(QWidget* widget) { widget->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) ++count;
    return false;
  }
};

}  // namespace

TEST(BatteryWindow, CaptionShowsTheTitleAndMovesTheWindowWithoutAWindowManager) {
  ShownBattery battery;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&battery.window, kWaitLimitMs));
  ExpectWholeTitleAndBatteryPanel(battery);

  // A language switch retitles the window: the caption follows.
  battery.window.setWindowTitle("Pil");
  EXPECT_EQ(battery.caption->text(), "Pil");
  battery.window.setWindowTitle("Battery");

  const QPoint before = battery.window.pos();
  QTest::mousePress(battery.caption, Qt::LeftButton, {}, {10, 5});
  QTest::mouseMove(battery.caption, {60, 25});
  QTest::mouseRelease(battery.caption, Qt::LeftButton, {}, {60, 25});
  EXPECT_EQ(battery.window.pos(), before + QPoint(50, 20));
}

// Dragged aside by its caption, the battery window comes up there at the
// next start.
TEST(BatteryWindow, KeepsTheDraggedPlaceAtTheNextStart) {
  Sandbox box;
  QPoint dragged;
  {
    ProgramWindows windows;
    FNav->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fJoystick, kWaitLimitMs));
    auto* caption = fJoystick->findChild<CaptionStrip*>();
    ASSERT_NE(caption, nullptr);
    const QPoint before = fJoystick->frameGeometry().topLeft();
    QTest::mousePress(caption, Qt::LeftButton, {}, {10, 5});
    QTest::mouseMove(caption, {210, 125});
    QTest::mouseRelease(caption, Qt::LeftButton, {}, {210, 125});
    dragged = fJoystick->frameGeometry().topLeft();
    ASSERT_EQ(dragged, before + QPoint(200, 120));
    FNav->close();
  }
  ProgramWindows windows;
  FNav->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(fJoystick, kWaitLimitMs));
  EXPECT_EQ(fJoystick->frameGeometry().topLeft(), dragged);
}

// Run by UnderWindowManager below, on its own display under openbox.
TEST(BatteryWindowUnderWindowManagerInner, NoFrameOfTheWindowManagerAndTheCaptionMovesIt) {
  if (!IsInnerTestRun()) GTEST_SKIP() << "runs on the test's own display";
  ShownBattery battery;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&battery.window, kWaitLimitMs));
  ExpectWholeTitleAndBatteryPanel(battery);
  battery.window.move(300, 200);

  // The window manager says how wide a frame it drew once it manages the
  // window: none, so no title bar and none of its buttons.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Managed(battery.window.winId()); }));
  const QString extents = FrameExtents(battery.window.winId());
  EXPECT_TRUE(extents.endsWith("= 0, 0, 0, 0")) << extents.toStdString();

  // Dragged by its caption as a user drags a title bar: the window manager
  // follows the pointer once the program has handed the press to it.
  PressCounter presses(battery.caption);
  const QPoint before = battery.window.pos();
  const QPoint grab = battery.caption->mapToGlobal(QPoint(10, battery.caption->height() / 2));
  ASSERT_TRUE(Xdotool({"mousemove", "--sync", QString::number(grab.x()), QString::number(grab.y()), "mousedown", "1"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return presses.count > 0; }, kWaitLimitMs));
  // The window manager moves the window on the server as the pointer moves,
  // and tells the program where it is once the button is released. The
  // pointer is moved again to the same place until the window has followed:
  // a motion before the window manager has taken the move is not followed.
  for (int step = 1; step <= 4; ++step) {
    const QPoint offset = QPoint(20, 10) * step;
    const QPoint to = grab + offset;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return Xdotool({"mousemove", "--sync", QString::number(to.x() - 1), QString::number(to.y()), "mousemove",
                          "--sync", QString::number(to.x()), QString::number(to.y())}) &&
                 ServerPosition(battery.window.winId()) == before + offset;
        },
        kWaitLimitMs))
        << "step " << step;
  }
  ASSERT_TRUE(Xdotool({"mouseup", "1"}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return battery.window.pos() == before + QPoint(80, 40); }, kWaitLimitMs))
      << battery.window.pos().x() << ", " << battery.window.pos().y();
}

// Run by UnderWindowManager below. The program is started, the surveyor puts
// the navigation settings aside and ends the program with Alt+F4, and starts
// it again: the battery window, never touched, comes up where it was, not
// wherever the window manager finds room among the windows on screen before
// the main window.
TEST(BatteryWindowUnderWindowManagerInner, KeepsItsPlaceFromOneStartToTheNext) {
  if (!IsInnerTestRun()) GTEST_SKIP() << "runs on the test's own display";
  Sandbox box;
  const auto started = [] {
    FNav->show();
    return QTest::qWaitForWindowExposed(FNav, kWaitLimitMs) && QTest::qWaitForWindowExposed(fJoystick, kWaitLimitMs) &&
           QTest::qWaitFor([] { return Managed(fJoystick->winId()); }, kWaitLimitMs);
  };
  QPoint where;
  {
    ProgramWindows windows;
    ASSERT_TRUE(started());
    where = ServerPosition(fJoystick->winId());
    const QPoint aside(900, 250);
    ASSERT_TRUE(Xdotool({"windowmove", "--sync", QString::number(Navset->winId()), QString::number(aside.x()),
                         QString::number(aside.y())}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Navset->frameGeometry().topLeft() == aside; }, kWaitLimitMs));
    ASSERT_TRUE(Xdotool({"windowactivate", "--sync", QString::number(FNav->winId())}));
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == FNav; }, kWaitLimitMs));
    ASSERT_TRUE(Xdotool({"key", "alt+F4"}));
    ASSERT_TRUE(QTest::qWaitFor([] { return FNav->isHidden(); }, kWaitLimitMs));
    EXPECT_EQ(ServerPosition(fJoystick->winId()), where);  // never touched
  }
  ProgramWindows windows;
  ASSERT_TRUE(started());
  EXPECT_EQ(ServerPosition(fJoystick->winId()), where);
}

// Run by UnderWindowManager below. An earlier version stored the battery
// window's place over the main window's tool bars, where it hid "Follow" and
// the clear buttons at every start: such a place counts as none. The window
// comes up clear of the menu and the tool bars, and the exit stores that
// place. The main window is wider than it is made: its bars reach the far end.
TEST(BatteryWindowUnderWindowManagerInner, AStoredPlaceOverTheToolBarsCountsAsNone) {
  if (!IsInnerTestRun()) GTEST_SKIP() << "runs on the test's own display";
  for (const QPoint stored : {QPoint(532, 28), QPoint(1100, 60), QPoint(5, 300)}) {
    SCOPED_TRACE(std::to_string(stored.x()) + ", " + std::to_string(stored.y()));
    Sandbox box;
    box.WriteIni("[FNav]\r\nWindowState=0\r\nLeft=0\r\nTop=0\r\nWidth=1250\r\nHeight=700\r\n"
                 "[fJoystick]\r\nWindowState=0\r\nLeft=" + std::to_string(stored.x()) + "\r\nTop=" +
                 std::to_string(stored.y()) + "\r\nWidth=133\r\nHeight=64\r\n");
    ProgramWindows windows;
    FNav->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FNav, kWaitLimitMs));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fJoystick, kWaitLimitMs));
    ASSERT_TRUE(QTest::qWaitFor([] { return Managed(fJoystick->winId()) && Managed(FNav->winId()); }, kWaitLimitMs));
    // The main window as the server has it, framed by the window manager.
    ASSERT_TRUE(QTest::qWaitFor([] { return ServerPosition(FNav->winId()) == FNav->mapToGlobal(QPoint(0, 0)); },
                                kWaitLimitMs));
    const QRect battery(ServerPosition(fJoystick->winId()), fJoystick->frameGeometry().size());
    EXPECT_NE(battery.topLeft(), stored);
    for (const QWidget* bar : std::initializer_list<const QWidget*>{FNav->MainMenu1, FNav->tRealtime, FNav->tDraw,
                                                                   FNav->tShape}) {
      const QRect onScreen(bar->mapToGlobal(QPoint(0, 0)), bar->size());
      EXPECT_FALSE(onScreen.intersects(battery)) << bar->objectName().toStdString();
    }
    FNav->close();
    const IniFile ini(box.IniPath());
    EXPECT_EQ(QPoint(ini.ReadInteger("fJoystick", "Left", -1), ini.ReadInteger("fJoystick", "Top", -1)),
              battery.topLeft());
  }
}

TEST(BatteryWindow, UnderWindowManager) {
  if (IsInnerTestRun()) GTEST_SKIP() << "the outer run";
  RunInnerTestsUnderWindowManager("BatteryWindowUnderWindowManagerInner.*", 3);
}
