// A close of the main window that the window system delivers while a save
// or a drawing import shows its progress window: the window manager's close
// (the title bar's button), Alt+F4 under openbox, and WM_DELETE_WINDOW sent
// straight to the window without a window manager. The program ends once the
// work is through, as after a close that came before the progress showed:
// closing saves the layout once more, the next start reloads that layout,
// and it holds the imported drawing whole. The receivers are open, as during
// a survey. The test runs itself again on Xvfb displays of its own, with
// openbox and without, where the close travels through the X server.
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QProcess>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ImportTest.h"
#include "SondarixTestEnv.h"
#include "XServerWork.h"
#include "gnss/GnssTestSupport.h"
#include "platform/AtomicFileWriter.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"
#include "sondarix/survey/SessionPaths.h"
#include "tests/support/InnerTestRun.h"
#include "tests/support/WaitLimit.h"
#include "tests/support/XInput.h"

using sondarix_test::Sandbox;
using x_input::Atom;
using x_input::Connection;
using x_input::Root;
using x_input::XWindow;
using x_server_work::HeldDrawing;
using x_server_work::ShownProgress;
using x_server_work::StartSurvey;

namespace {

void SendClientMessage(xcb_window_t destination, uint32_t eventMask, xcb_window_t window, xcb_atom_t type,
                       std::initializer_list<uint32_t> data) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = type;
  std::copy(data.begin(), data.end(), message.data.data32);
  xcb_send_event(Connection(), 0, destination, eventMask, reinterpret_cast<const char*>(&message));
  xcb_flush(Connection());
}

// The window manager's client windows from bottom to top.
std::vector<xcb_window_t> StackedClients() {
  const xcb_get_property_cookie_t cookie =
      xcb_get_property(Connection(), 0, Root(), Atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 0, 4096);
  const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(Connection(), cookie, nullptr), &std::free);
  if (!reply) return {};
  const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
  return {windows, windows + xcb_get_property_value_length(reply.get()) / sizeof(xcb_window_t)};
}

// `upper` is stacked above `lower` by the window manager.
bool StackedAbove(const QWidget& upper, const QWidget& lower) {
  const std::vector<xcb_window_t> stack = StackedClients();
  const auto top = std::find(stack.begin(), stack.end(), XWindow(upper));
  const auto bottom = std::find(stack.begin(), stack.end(), XWindow(lower));
  return top != stack.end() && bottom != stack.end() && top > bottom;
}

// Sees every WM_DELETE_WINDOW for `window` as the program reads it from the
// X server, before the toolkit handles it.
class DeleteRequestWatch : public QAbstractNativeEventFilter {
 public:
  DeleteRequestWatch(xcb_window_t window, std::function<void()> arrived)
      : window_(window), protocols_(Atom("WM_PROTOCOLS")), delete_(Atom("WM_DELETE_WINDOW")),
        arrived_(std::move(arrived)) {
    qApp->installNativeEventFilter(this);
  }
  ~DeleteRequestWatch() override { qApp->removeNativeEventFilter(this); }
  DeleteRequestWatch(const DeleteRequestWatch&) = delete;
  DeleteRequestWatch& operator=(const DeleteRequestWatch&) = delete;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->window == window_ && client->type == protocols_ && client->data.data32[0] == delete_) arrived_();
    return false;
  }

 private:
  const xcb_window_t window_;
  const xcb_atom_t protocols_, delete_;
  const std::function<void()> arrived_;
};

// --- The work and the close ---

enum class Work { kSave, kExitsSave, kClosingSave, kImport };
enum class Close { kTitleBar, kAltF4, kDeleteWindow };

struct Case {
  const char* name;
  Work work;
  Close close;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

constexpr int kShapes = 20000;  // on the map before the work
constexpr int kPoints = 20000;  // in the imported drawing

std::vector<std::string> AutoSaves(const std::vector<std::string>& events) {
  std::vector<std::string> saves;
  for (const std::string& text : events)
    if (text.rfind("Auto-saved: ", 0) == 0) saves.push_back(text.substr(12));
  return saves;
}

// One surveyor's run: the program starts with a map and its receivers open,
// the work starts, and the close comes while its progress window shows.
void CloseWhileTheProgressShows(const Case& c) {
  Sandbox box(2024, 5, 6, 10, 15, 30, 123);
  ScopedScriptedDialogs dialogs;
  gnsstest::PtyPair gnss, sounder;
  std::unique_ptr<ProgramWindows> windows = StartSurvey(gnss, sounder);
  ASSERT_TRUE(windows) << "the survey did not start";
  for (int i = 0; i < kShapes; ++i) {
    const double x = 500000 + (i % 400) * 2.0, y = 4500000 + (i / 400) * 5.0;
    if (i % 2) FNav->fcad->DrawPoint(x, y, FNav->UserShapeLayerId);
    else FNav->fcad->DrawLine(x, y, x + 1, y + 1, FNav->UserShapeLayerId);
  }
  const size_t eventsBefore = sondarix_test::EventTexts(Sandbox::Read(EventsLogPath())).size();

  // The close reaching the program: the save being held goes on, and what
  // is saved from then on carries the next second in its name.
  std::atomic<bool> closeArrived{false};
  const DeleteRequestWatch watch(XWindow(*FNav), [&] {
    if (closeArrived.exchange(true)) return;
    box.SetAt(2024, 5, 6, 10, 15, 31);
  });
  const std::string drawing = box.Root() + "/Soundings.xyz";
  std::unique_ptr<HeldDrawing> held;
  if (c.work == Work::kImport) {
    held = std::make_unique<HeldDrawing>(drawing, sondarix_test::LargeXyz(kPoints), closeArrived);
    ASSERT_TRUE(held->Ready());
  }
  // The save the close comes into waits for it before writing its file.
  const int heldSave = c.work == Work::kImport ? 0 : c.work == Work::kClosingSave ? 2 : 1;
  std::atomic<int> saves{0};
  SetAtomicWriteCheck([&](std::string_view bytes) {
    if (bytes == "VXN1" && ++saves == heldSave) PollUntil([&] { return closeArrived.load(); });
    return true;
  });

  // The user's hand, once the progress of the work the close is meant for shows.
  enum class Step { kWaiting, kActivating, kSent } step = Step::kWaiting;
  bool progressInFront = false;
  QTimer hand;
  QObject::connect(&hand, &QTimer::timeout, [&] {
    QProgressDialog* progress = ShownProgress();
    if (step == Step::kWaiting && progress && saves.load() >= heldSave) {
      if (c.close == Close::kAltF4) {
        // The surveyor brings the main window to the front first.
        QProcess::execute("xdotool", {"windowactivate", QString::number(XWindow(*FNav))});
        step = Step::kActivating;
        return;
      }
      if (c.close == Close::kTitleBar) {
        progressInFront = StackedAbove(*progress, *FNav);
        SendClientMessage(Root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                          XWindow(*FNav), Atom("_NET_CLOSE_WINDOW"), {XCB_CURRENT_TIME, 2});
      } else {
        progressInFront = true;  // no window manager stacks the windows
        SendClientMessage(XWindow(*FNav), XCB_EVENT_MASK_NO_EVENT, XWindow(*FNav), Atom("WM_PROTOCOLS"),
                          {Atom("WM_DELETE_WINDOW"), XCB_CURRENT_TIME});
      }
      step = Step::kSent;
    } else if (step == Step::kActivating && progress && QApplication::activeWindow() == FNav) {
      progressInFront = StackedAbove(*progress, *FNav);
      QProcess::execute("xdotool", {"key", "alt+F4"});
      step = Step::kSent;
    }
  });
  hand.start(20);
  switch (c.work) {
    case Work::kSave: FNav->Save1->trigger(); break;
    case Work::kExitsSave:
    case Work::kClosingSave: FNav->Exit1->trigger(); break;
    case Work::kImport:
      dialogs->QueueFile(QString::fromStdString(drawing));
      FNav->Import1->trigger();
      break;
  }
  EXPECT_TRUE(closeArrived) << "the close never reached the program during the work";
  EXPECT_TRUE(progressInFront) << "the progress window was not in front of the main window";
  const bool ended = QTest::qWaitFor([] { return FNav->isHidden(); }, kWaitLimitMs);
  EXPECT_TRUE(ended) << "the program did not end after the work";
  hand.stop();
  SetAtomicWriteCheck(nullptr);
  if (!ended) FNav->close();
  held.reset();

  // Closing closed the receivers and saved the layout the next start reloads.
  EXPECT_FALSE(FNav->ZGPS1->Connected() || FNav->ZSENSOR->Connected());
  EXPECT_EQ(dialogs->MessageCount(), 0) << "the program reported a problem";
  const std::vector<std::string> all = sondarix_test::EventTexts(Sandbox::Read(EventsLogPath()));
  const std::vector<std::string> events(all.begin() + static_cast<long>(eventsBefore), all.end());
  const std::string before = Paths::Join({SessionLayoutDir, "2024-05-06 101530.vxn"});
  const std::string after = Paths::Join({SessionLayoutDir, "2024-05-06 101531.vxn"});
  // The work's own save, then closing's; a close carried out inside a save
  // would log them the other way round.
  const std::vector<std::string> expected = c.work == Work::kImport        ? std::vector<std::string>{after}
                                            : c.work == Work::kClosingSave ? std::vector<std::string>{before, before}
                                                                           : std::vector<std::string>{before, after};
  EXPECT_EQ(AutoSaves(events), expected);
  EXPECT_EQ(IniFile(Paths::IniPath()).ReadString("FILE", "Last File Saved", ""), expected.back());
  if (c.work != Work::kImport) return;
  const std::string imported =
      "Imported XYZ: " + drawing + " (" + std::to_string(kPoints) + " points) to layer: Soundings";
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), imported) << "the import was not logged before the closing save";

  // The next start shows the whole drawing.
  windows.reset();
  windows = std::make_unique<ProgramWindows>();
  FNav->show();
  const sondarix_test::DrawnPoints drawn = sondarix_test::PointsOnLayer("Soundings");
  EXPECT_EQ(drawn.points, kPoints);
  EXPECT_EQ(drawn.heights, kPoints);
}

class CloseDuringWorkUnderWindowManagerInner : public ::testing::TestWithParam<Case> {};
class CloseDuringWorkWithoutWindowManagerInner : public ::testing::TestWithParam<Case> {};

const Case kUnderWindowManager[] = {
    {"TitleBarDuringSave", Work::kSave, Close::kTitleBar},
    {"TitleBarDuringExitsSave", Work::kExitsSave, Close::kTitleBar},
    {"TitleBarDuringTheSaveOfClosing", Work::kClosingSave, Close::kTitleBar},
    {"TitleBarDuringImport", Work::kImport, Close::kTitleBar},
    {"AltF4DuringSave", Work::kSave, Close::kAltF4},
    {"AltF4DuringImport", Work::kImport, Close::kAltF4},
};
const Case kWithoutWindowManager[] = {
    {"DeleteWindowDuringSave", Work::kSave, Close::kDeleteWindow},
    {"DeleteWindowDuringImport", Work::kImport, Close::kDeleteWindow},
};

std::string CaseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

}  // namespace

// Under openbox, started by CloseDuringWork.UnderAWindowManager below.
TEST_P(CloseDuringWorkUnderWindowManagerInner, TheCloseIsCarriedOutOnceTheWorkEnds) {
  if (!IsInnerTestRun()) GTEST_SKIP() << "runs on the test's own display";
  CloseWhileTheProgressShows(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Cases, CloseDuringWorkUnderWindowManagerInner, ::testing::ValuesIn(kUnderWindowManager),
                         CaseName);

// On a display of its own without a window manager, started by
// CloseDuringWork.WithoutAWindowManager below.
TEST_P(CloseDuringWorkWithoutWindowManagerInner, TheCloseIsCarriedOutOnceTheWorkEnds) {
  if (!IsInnerTestRun()) GTEST_SKIP() << "runs on the test's own display";
  CloseWhileTheProgressShows(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Cases, CloseDuringWorkWithoutWindowManagerInner,
                         ::testing::ValuesIn(kWithoutWindowManager), CaseName);

TEST(CloseDuringWork, UnderAWindowManager) {
  if (IsInnerTestRun()) GTEST_SKIP() << "the outer run";
  RunInnerTestsUnderWindowManager("*/CloseDuringWorkUnderWindowManagerInner.*",
                                  static_cast<int>(std::size(kUnderWindowManager)));
}

TEST(CloseDuringWork, WithoutAWindowManager) {
  if (IsInnerTestRun()) GTEST_SKIP() << "the outer run";
  RunInnerTestsOnDisplay("*/CloseDuringWorkWithoutWindowManagerInner.*",
                         static_cast<int>(std::size(kWithoutWindowManager)), false);
}
