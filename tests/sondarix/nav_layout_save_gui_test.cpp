// Saving a large map from the main window (Save, Save As, and Exit, which
// saves twice): the window's event loop goes on, the window says that the map
// is being saved, the file holds the bytes the writer has always written, a
// command given meanwhile does not run inside the save, and a box that comes
// up meanwhile takes its answer. A close from the title bar during a save is
// delivered through the X server in nav_close_during_work_gui_test.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "ProgramWindowsTest.h"
#include "formats/LayoutTestSupport.h"
#include "gnss/GnssTestSupport.h"
#include "platform/AtomicFileWriter.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "sondarix/formats/LayoutWriter.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"
#include "sondarix/survey/DepthCorrection.h"
#include "sondarix/survey/SessionPaths.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/EventLoop.h"
#include "tests/support/WaitLimit.h"

using box_answers::BoxAnswerer;
using sondarix_test::Sandbox;

namespace {

// A survey-like map of `n` shapes on the user layer: points, track lines,
// a polyline and a text in every ten.
void FillLargeMap(TTavmorCanvas& canvas, int32_t layer, int n) {
  for (int i = 0; i < n; ++i) {
    const double x = 500000 + (i % 4000) * 0.5, y = 4500000 + (i / 4000) * 25.0;
    switch (i % 10) {
      case 0: canvas.DrawPolyline({{x, y}, {x + 3, y + 1}, {x + 6, y}}, layer, false); break;
      case 5: canvas.TextAdd(layer, QStringLiteral("12.3"), x, y, 0); break;
      case 1: case 3: case 7: case 9: canvas.DrawLine(x - 0.5, y, x, y, layer); break;
      default: canvas.DrawPoint(x, y, layer); break;
    }
  }
}

// What the writer wrote when it built the whole text and then compressed it in one pass.
std::string WholeTextFile(const CanvasModel& canvas) {
  return "VXN1" + layout_test::OnePassZlib(BuildLayoutText(canvas, Now()));
}

// Holds every layout file's first write (its magic) until the window thread
// has seen the progress window of that save, so that each save lasts past the
// half second after which its progress shows, and no longer than that takes.
// A save that holds the window thread itself is released after the wait
// limit, unseen, and counted.
class SaveHold {
 public:
  SaveHold() {
    SetAtomicWriteCheck([this](std::string_view bytes) {
      if (bytes != "VXN1") return true;
      std::unique_lock lock(mutex_);
      const int save = ++held_;
      if (!released_.wait_for(lock, kWaitLimit, [&] { return seen_ >= save; })) ++unseen_;
      return true;
    });
  }
  ~SaveHold() { SetAtomicWriteCheck(nullptr); }
  SaveHold(const SaveHold&) = delete;
  SaveHold& operator=(const SaveHold&) = delete;

  // Window thread: the progress window of the save being held is on screen.
  void Seen() {
    {
      const std::lock_guard lock(mutex_);
      seen_ = held_;
    }
    released_.notify_all();
  }
  int Saves() {
    const std::lock_guard lock(mutex_);
    return held_;
  }
  bool Holding() {
    const std::lock_guard lock(mutex_);
    return held_ > seen_;
  }
  // Saves released by the wait limit: the window thread never saw their progress.
  int Unseen() {
    const std::lock_guard lock(mutex_);
    return unseen_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  int held_ = 0, seen_ = 0, unseen_ = 0;
};

// Counts the paints of a widget.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// What the window did while the saves ran: a timer asks every 20 ms for the
// map to be painted, as the map timer does, and looks for progress windows.
// A save is let go once that timer has been served this many times with the
// save's progress on screen: how many ticks a save lasts then depends on
// what the window thread does, not on how fast the machine paints.
constexpr int kTicksWithProgress = 5;
struct WindowDuringSaves {
  int ticks = 0;
  int paints = 0;
  std::set<std::string> progressTexts;
};

// `duringSave` runs on the window thread once while a save is held.
WindowDuringSaves WatchWindow(SaveHold& hold, const std::function<void()>& command,
                              const std::function<void()>& duringSave = {}) {
  WindowDuringSaves seen;
  PaintCounter counter;
  FNav->fcad->installEventFilter(&counter);
  QTimer watch;
  int ticksWithProgress = 0;  // of the save being held
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!hold.Holding()) {
      ticksWithProgress = 0;
      return;
    }
    if (++seen.ticks == 1 && duringSave) duringSave();
    FNav->fcad->update();
    bool shown = false;
    for (QProgressDialog* progress : FNav->fcad->findChildren<QProgressDialog*>()) {
      if (!progress->isVisible()) continue;
      seen.progressTexts.insert((progress->windowTitle() + ": " + progress->labelText()).toStdString());
      shown = true;
    }
    if (shown && ++ticksWithProgress >= kTicksWithProgress) hold.Seen();
  });
  watch.start(20);
  command();
  seen.paints = counter.paints;
  FNav->fcad->removeEventFilter(&counter);
  return seen;
}

struct LayoutSaveTest : sondarix_test::ProgramWindowsTest {
  void SetUp() override { StartWithMap(300000); }
  void StartWithMap(int shapes) {
    StartWindows();
    // Pending events of the start are delivered before any command, as in the running program.
    QCoreApplication::processEvents();
    FillLargeMap(*FNav->fcad, FNav->UserShapeLayerId, shapes);
  }
};

// Saves that the surveyor's boxes and title bar come into, with both
// receivers open, as during a survey. SaveHold makes each save last until
// its progress shows, so the map need not be large.
struct InterruptedSaveTest : LayoutSaveTest {
  void SetUp() override {
    StartWithMap(20000);
    IniFile ini(Paths::IniPath());
    ini.WriteString("SERIAL_DEVICES", "COM3", gnss.path());
    ini.WriteString("SERIAL_DEVICES", "COM4", sounder.path());
    FNav->ZGPS1->Port = 3;
    FNav->ZSENSOR->Port = 4;
  }
  void OpenPorts() {
    FNav->ZGPS1->Open();
    FNav->ZSENSOR->Open();
    ASSERT_TRUE(FNav->ZGPS1->Connected());
    ASSERT_TRUE(FNav->ZSENSOR->Connected());
  }
  bool PortsOpen() { return FNav->ZGPS1->Connected() || FNav->ZSENSOR->Connected(); }
  static bool ProgressShown() {
    for (QProgressDialog* progress : FNav->fcad->findChildren<QProgressDialog*>())
      if (progress->isVisible()) return true;
    return false;
  }
  static std::string LastFileSaved() { return IniFile(Paths::IniPath()).ReadString("FILE", "Last File Saved", ""); }

  gnsstest::PtyPair gnss, sounder;
  const std::string autoSaved = Paths::Join({SessionLayoutDir, "2024-05-06 101530.vxn"});
};

}  // namespace

TEST_F(LayoutSaveTest, ALongSaveShowsItsProgressWhileTheWindowGoesOn) {
  const std::string autoSaved = Paths::Join({SessionLayoutDir, "2024-05-06 101530.vxn"});
  const std::string chosen = Paths::Join({SessionRootDir, "chosen.vxn"});
  const struct {
    const char* command;
    std::function<void()> run;
    std::string file;
    int saves;
  } commands[] = {
      {"File > Save", [] { FNav->Save1->trigger(); }, autoSaved, 1},
      {"File > Save As", [&] {
         Dialogs().QueueFile(QString::fromStdString(chosen));
         FNav->SaveAs1->trigger();
       }, chosen, 1},
      // Exit saves, then closing the window saves again.
      {"File > Exit", [] { FNav->Exit1->trigger(); }, autoSaved, 2},
  };
  for (const auto& command : commands) {
    QFile::remove(QString::fromStdString(command.file));
    SaveHold hold;
    const WindowDuringSaves seen = WatchWindow(hold, command.run);
    const std::string name = QFileInfo(QString::fromStdString(command.file)).fileName().toStdString();
    EXPECT_EQ(seen.progressTexts, std::set<std::string>{"Save: Saving " + name}) << command.command;
    EXPECT_FALSE(hold.Holding()) << command.command;
    // Each save outlasted the half second before its progress shows, while
    // the timer was served and the map painted, and none held the window
    // thread until the wait limit let it go.
    EXPECT_EQ(hold.Unseen(), 0) << command.command;
    EXPECT_GE(seen.ticks, command.saves * kTicksWithProgress) << command.command;
    EXPECT_GT(seen.paints, 0) << command.command;
    EXPECT_EQ(Sandbox::Read(command.file), WholeTextFile(*FNav->fcad)) << command.command;
  }
  EXPECT_FALSE(FNav->isVisible());
  EXPECT_EQ(IniFile(Paths::IniPath()).ReadString("FILE", "Last File Saved", ""), autoSaved);
}

TEST_F(LayoutSaveTest, CommandsGivenDuringASaveDoNotRunInsideIt) {
  const auto autoSaves = [] {
    const std::string events = Sandbox::Read(EventsLogPath());
    int saves = 0;
    for (auto at = events.find("\tAuto-saved: "); at != std::string::npos; at = events.find("\tAuto-saved: ", at + 1))
      ++saves;
    return saves;
  };
  FNav->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(FNav, kWaitLimitMs));
  {
    SaveHold hold;
    // Ctrl+S and a click on the toolbar's Save while the save runs, before its progress shows.
    WatchWindow(hold, [] { FNav->Save1->trigger(); }, [] {
      QTest::keyClick(FNav, Qt::Key_S, Qt::ControlModifier);
      QTest::mouseClick(FNav->bSave, Qt::LeftButton);
    });
    EXPECT_EQ(hold.Saves(), 1);
  }
  EXPECT_EQ(autoSaves(), 1);
  // Afterwards the commands are the user's again (the main window is active
  // again once the progress window is gone).
  FNav->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(FNav, kWaitLimitMs));
  QTest::keyClick(FNav, Qt::Key_S, Qt::ControlModifier);
  BackInTheEventLoop();  // between the two, as for the user
  QTest::mouseClick(FNav->bSave, Qt::LeftButton);
  EXPECT_EQ(autoSaves(), 3);
}

// An error of a timer (the sounder's depth beyond the profile) comes up
// during the save: its box takes a Return once the save's work is through and
// its progress window gone, and the save then ends as always.
TEST_F(InterruptedSaveTest, AnErrorBoxRaisedDuringASaveTakesItsAnswerAndTheSaveEnds) {
  const ProfileDepthError depthError(152.4, 121);
  QTimer alarm;
  alarm.setSingleShot(true);
  QObject::connect(&alarm, &QTimer::timeout, [&] { throw depthError; });
  // The real error box.
  dialogs.reset();
  const struct {
    const char* command;
    std::function<void()> run;
    int saves;
    bool exits;
  } commands[] = {
      {"File > Save", [] { FNav->Save1->trigger(); }, 1, false},
      // Exit saves, then closing the window closes the ports and saves again.
      {"File > Exit", [] { FNav->Exit1->trigger(); }, 2, true},
  };
  for (const auto& command : commands) {
    QFile::remove(QString::fromStdString(autoSaved));
    QFile::remove(QString::fromStdString(EventsLogPath()));
    IniFile(Paths::IniPath()).WriteString("FILE", "Last File Saved", "");
    OpenPorts();
    SaveHold hold;
    BoxAnswerer answerer([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
    answerer.AnswerWhen([&] { return hold.Saves() >= 1 && !hold.Holding() && !ProgressShown(); });
    WatchWindow(hold, command.run, [&] { alarm.start(0); });
    EXPECT_EQ(answerer.texts, QStringList{QString::fromUtf8(depthError.what())}) << command.command;
    EXPECT_EQ(answerer.unready, 0) << command.command << ": the progress window outstayed the save's work";
    EXPECT_EQ(answerer.lost, 0) << command.command << ": the box did not take the Return";
    EXPECT_EQ(hold.Saves(), command.saves) << command.command;
    EXPECT_EQ(LastFileSaved(), autoSaved) << command.command;
    EXPECT_NE(Sandbox::Read(EventsLogPath()).find("\tAuto-saved: " + autoSaved), std::string::npos) << command.command;
    EXPECT_EQ(Sandbox::Read(autoSaved), WholeTextFile(*FNav->fcad)) << command.command;
    EXPECT_EQ(FNav->isVisible(), !command.exits) << command.command;
    EXPECT_EQ(PortsOpen(), !command.exits) << command.command;
    FNav->ZGPS1->Close();
    FNav->ZSENSOR->Close();
  }
}
