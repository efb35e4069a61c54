// What the user does in the last moments of a drawing import, sent through
// the X server while the progress window has shown: a click on the tool
// bar's "Exit", which would end the program at once, and Ctrl+N, which would
// ask to clear the map. They come while the import's last slice of the map
// holds the window thread, or while the import's command goes on after the
// work, writing its Events.log line, and the program reads them from the
// server. Nothing comes of them: the import ends and is logged with its
// drawing whole, the program keeps running, and nothing is asked. Once the
// import is through, Ctrl+N reaches its command again. The receivers are
// open, as during a survey. The same for Ctrl+N pressed while a map is
// exported to DXF: the file is written whole and nothing is asked. The test
// runs itself again on Xvfb displays of its own, with openbox and without.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ImportTest.h"
#include "SondarixTestEnv.h"
#include "XServerWork.h"
#include "gnss/GnssTestSupport.h"
#include "platform/AtomicFileWriter.h"
#include "platform/Clock.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/survey/SessionPaths.h"
#include "tests/support/EventLoop.h"
#include "tests/support/InnerTestRun.h"
#include "tests/support/WaitLimit.h"
#include "tests/support/XInput.h"

using sondarix_test::Sandbox;
using x_input::ClickThenKeys;
using x_input::InputWatch;
using x_input::XWindow;
using x_server_work::HeldDrawing;
using x_server_work::ShownProgress;
using x_server_work::StartSurvey;

namespace {

// Counts the window slices of the import's runner, and calls `first` as the
// first of them is about to run: what happens there holds the window thread
// at the slice.
class SliceWatch : public QObject {
 public:
  explicit SliceWatch(std::function<void()> first) : first_(std::move(first)) { qApp->installEventFilter(this); }
  ~SliceWatch() override { qApp->removeEventFilter(this); }
  SliceWatch(const SliceWatch&) = delete;
  SliceWatch& operator=(const SliceWatch&) = delete;

  int slices = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Timer && watched->objectName() == "windowSlices" && ++slices == 1) first_();
    return false;
  }

 private:
  const std::function<void()> first_;
};

// The program's clock, which calls `reached` the first time the window
// thread asks it the time at the event-loop level of the command, once
// armed: after its slices, the command asks it first for its Events.log line.
class TailClock : public WallClock {
 public:
  explicit TailClock(TDateTime now) : now_(now) {}
  void Arm(int commandLevel, std::function<void()> reached) {
    commandLevel_ = commandLevel;
    reached_ = std::move(reached);
    armed_ = true;
  }
  TDateTime Now() override {
    if (armed_ && QThread::currentThread() == qApp->thread() &&
        QThread::currentThread()->loopLevel() == commandLevel_) {
      armed_ = false;
      reached_();
    }
    return now_;
  }

 private:
  const TDateTime now_;
  std::atomic<bool> armed_{false};
  int commandLevel_ = 0;
  std::function<void()> reached_;
};

// The surveyor's hand, on the window thread held: a click on the tool bar's
// Exit, then Ctrl+N.
void ClickExitAndPressCtrlN() { ClickThenKeys(*FNav->bExit, {"ctrl+n"}); }

enum class Moment { kLastSlice, kCommandsTail };

struct Case {
  const char* name;
  Moment moment;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Few enough to go on the map in one slice, so the first slice is the last.
constexpr int kPoints = 1000;

void InputAtTheEndOfAnImport(const Case& c, bool windowManager) {
  Sandbox box(2024, 5, 6, 10, 15, 30, 123);
  const auto clock = std::make_shared<TailClock>(Now());
  SetWallClock(clock);
  ScopedScriptedDialogs dialogs;
  gnsstest::PtyPair gnss, sounder;
  std::unique_ptr<ProgramWindows> windows = StartSurvey(gnss, sounder);
  ASSERT_TRUE(windows) << "the survey did not start";
  const size_t eventsBefore = sondarix_test::EventTexts(Sandbox::Read(EventsLogPath())).size();
  const InputWatch input(XWindow(*FNav));

  const std::string drawing = box.Root() + "/Soundings.xyz";
  std::atomic<bool> release{false};
  HeldDrawing held(drawing, sondarix_test::LargeXyz(kPoints), release);
  ASSERT_TRUE(held.Ready());
  const auto activate = [windowManager] { x_input::Activate(*FNav, windowManager); };

  // Once the progress shows, the surveyor brings the main window to the
  // front, and the drawing's second half comes.
  enum class Step { kWaiting, kActivating, kReleased } step = Step::kWaiting;
  QTimer hand;
  QObject::connect(&hand, &QTimer::timeout, [&] {
    if (step == Step::kWaiting && ShownProgress()) {
      activate();
      step = Step::kActivating;
    } else if (step == Step::kActivating && ShownProgress() && QApplication::activeWindow() == FNav) {
      release = true;
      step = Step::kReleased;
    }
  });
  hand.start(20);
  const int commandLevel = QThread::currentThread()->loopLevel();
  bool sent = false;
  const auto send = [&] {
    ClickExitAndPressCtrlN();
    sent = true;
  };
  const SliceWatch slices([&] {
    if (c.moment == Moment::kLastSlice) {
      EXPECT_TRUE(ShownProgress()) << "the progress window has gone before the last slice";
      send();
    } else {
      clock->Arm(commandLevel, send);
    }
  });
  dialogs->QueueFile(QString::fromStdString(drawing));
  FNav->Import1->trigger();
  hand.stop();
  ASSERT_TRUE(sent) << "the import ended before the input was sent";
  EXPECT_EQ(slices.slices, 1) << "the input did not come in the last slice";
  // The command has returned to the event loop, which ends its block of the
  // user's input: not before the program has read all the server sent it.
  BackInTheEventLoop();

  // The program read the click and the keys from the server, and nothing came of them.
  EXPECT_TRUE(input.clicked && input.ctrlKey) << "the click or the keys had not reached the program";
  EXPECT_TRUE(FNav->isVisible());
  EXPECT_EQ(dialogs->MessageCount(), 0) << "a command asked: " << dialogs->Calls().back().text.toStdString();
  const std::vector<std::string> all = sondarix_test::EventTexts(Sandbox::Read(EventsLogPath()));
  const std::vector<std::string> events(all.begin() + static_cast<long>(eventsBefore), all.end());
  const std::string imported =
      "Imported XYZ: " + drawing + " (" + std::to_string(kPoints) + " points) to layer: Soundings";
  EXPECT_NE(std::find(events.begin(), events.end(), imported), events.end()) << "the import was not logged";
  for (const std::string& event : events)
    EXPECT_TRUE(event.rfind("New layout", 0) != 0 && event.rfind("Auto-saved", 0) != 0) << event;
  const sondarix_test::DrawnPoints drawn = sondarix_test::PointsOnLayer("Soundings");
  EXPECT_EQ(drawn.points, kPoints);
  EXPECT_EQ(drawn.heights, kPoints);

  // Once the import is through, the keys reach their command again.
  activate();
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == FNav; }, kWaitLimitMs));
  QProcess::execute("xdotool", {"key", "ctrl+n"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs->MessageCount() == 1; }, kWaitLimitMs));
  ASSERT_EQ(dialogs->Calls().back().kind, DialogCall::kMessageDlg);
  EXPECT_EQ(dialogs->Calls().back().text, "Entire layout will be cleared! Continue?");
}

// Ctrl+N, pressed as the export writes its first piece of the file.
void CtrlNDuringAnExport(bool windowManager) {
  Sandbox box(2024, 5, 6, 10, 15, 30, 123);
  ScopedScriptedDialogs dialogs;
  gnsstest::PtyPair gnss, sounder;
  std::unique_ptr<ProgramWindows> windows = StartSurvey(gnss, sounder);
  ASSERT_TRUE(windows) << "the survey did not start";
  constexpr int kExported = 50000;
  TTavmorCanvas& canvas = *FNav->fcad;
  const int32_t layer = canvas.LayerOpen("Soundings");
  for (int i = 0; i < kExported; ++i) canvas.DrawPoint(500000 + i, 4500000 + i, layer);
  x_input::Activate(*FNav, windowManager);
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == FNav; }, kWaitLimitMs));
  const InputWatch input(XWindow(*FNav));

  std::atomic<bool> sent{false};
  SetAtomicWriteCheck([&sent](std::string_view) {
    if (!sent.exchange(true)) {
      EXPECT_EQ(std::system("xdotool key ctrl+n"), 0);
    }
    return true;
  });
  const std::string path = box.Root() + "/Map.dxf";
  dialogs->QueueFile(QString::fromStdString(path));
  FNav->Export1->trigger();
  SetAtomicWriteCheck({});
  ASSERT_TRUE(sent) << "the export wrote nothing";
  BackInTheEventLoop();

  // The program read the keys from the server, and nothing came of them.
  EXPECT_TRUE(QTest::qWaitFor([&] { return input.ctrlKey; }, kWaitLimitMs)) << "the keys had not reached the program";
  EXPECT_EQ(dialogs->MessageCount(), 0) << "a command asked: " << dialogs->Calls().back().text.toStdString();
  const std::string dxf = Sandbox::Read(path);
  const std::string end = "\r\n0\r\nEOF\r\n";
  ASSERT_GE(dxf.size(), end.size());
  EXPECT_EQ(dxf.substr(dxf.size() - end.size()), end);
  size_t points = 0;
  const std::string point = "\r\nPOINT\r\n8\r\nSoundings\r\n";
  for (size_t at = dxf.find(point); at != std::string::npos; at = dxf.find(point, at + 1)) ++points;
  EXPECT_EQ(points, static_cast<size_t>(kExported));

  // Once the export is through, the keys reach their command again.
  QProcess::execute("xdotool", {"key", "ctrl+n"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs->MessageCount() == 1; }, kWaitLimitMs));
  ASSERT_EQ(dialogs->Calls().back().kind, DialogCall::kMessageDlg);
  EXPECT_EQ(dialogs->Calls().back().text, "Entire layout will be cleared! Continue?");
}

const Case kCases[] = {
    {"InTheLastSlice", Moment::kLastSlice},
    {"WhileTheCommandGoesOn", Moment::kCommandsTail},
};

std::string CaseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

class InputAtWorkEndUnderWindowManagerInner : public ::testing::TestWithParam<Case> {};
class InputAtWorkEndWithoutWindowManagerInner : public ::testing::TestWithParam<Case> {};

}  // namespace

// Under openbox, started by InputAtWorkEnd.UnderAWindowManager below.
TEST_P(InputAtWorkEndUnderWindowManagerInner, NothingComesOfIt) {
  if (!IsInnerTestRun()) GTEST_SKIP() << "runs on the test's own display";
  InputAtTheEndOfAnImport(GetParam(), true);
}
INSTANTIATE_TEST_SUITE_P(Cases, InputAtWorkEndUnderWindowManagerInner, ::testing::ValuesIn(kCases), CaseName);

TEST(ExportUnderWindowManagerInner, CtrlNMeanwhileComesToNothing) {
  if (!IsInnerTestRun()) GTEST_SKIP() << "runs on the test's own display";
  CtrlNDuringAnExport(true);
}

// On a display of its own without a window manager, started by
// InputAtWorkEnd.WithoutAWindowManager below.
TEST_P(InputAtWorkEndWithoutWindowManagerInner, NothingComesOfIt) {
  if (!IsInnerTestRun()) GTEST_SKIP() << "runs on the test's own display";
  InputAtTheEndOfAnImport(GetParam(), false);
}
INSTANTIATE_TEST_SUITE_P(Cases, InputAtWorkEndWithoutWindowManagerInner, ::testing::ValuesIn(kCases), CaseName);

TEST(ExportWithoutWindowManagerInner, CtrlNMeanwhileComesToNothing) {
  if (!IsInnerTestRun()) GTEST_SKIP() << "runs on the test's own display";
  CtrlNDuringAnExport(false);
}

TEST(InputAtWorkEnd, UnderAWindowManager) {
  if (IsInnerTestRun()) GTEST_SKIP() << "the outer run";
  RunInnerTestsUnderWindowManager("*/InputAtWorkEndUnderWindowManagerInner.*:ExportUnderWindowManagerInner.*",
                                  static_cast<int>(std::size(kCases)) + 1);
}

TEST(InputAtWorkEnd, WithoutAWindowManager) {
  if (IsInnerTestRun()) GTEST_SKIP() << "the outer run";
  RunInnerTestsOnDisplay("*/InputAtWorkEndWithoutWindowManagerInner.*:ExportWithoutWindowManagerInner.*",
                         static_cast<int>(std::size(kCases)) + 1, false);
}
