// A surveyor's day end to end, in the Light theme: a survey replayed by the
// device simulator through two pseudo-terminals, full screen and back while it
// runs, a polyline drawn with the mouse, Stop and File > Exit; the next start
// shows every track and shape again. Screenshots of each step go to
// <build>/screenshots/map_day_*.png. VX_MAP_DAY_SECONDS sets the survey's
// length (default 40 s).
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "DemoSimulator.h"
#include "SondarixTestEnv.h"
#include "platform/widgets/Themes.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/windows/TOffsets.h"
#include "sondarix/windows/TfRealtime.h"

using sondarix_test::Sandbox;
using sondarix_test::ShapesOnLayer;

namespace {

void SaveScreenshot(const QString& name) {
  const QString folder = QString(VX_BINARY_DIR) + "/screenshots";
  QDir().mkpath(folder);
  QTest::qWait(300);  // a map tick and a paint
  FNav->grab().save(folder + "/map_day_" + name + ".png");
}

struct MapCounts {
  int fix, floating, nofix, user;
  bool operator==(const MapCounts&) const = default;
  int Tracks() const { return fix + floating + nofix; }
};

std::ostream& operator<<(std::ostream& out, const MapCounts& c) {
  return out << "fix " << c.fix << ", float " << c.floating << ", nofix " << c.nofix << ", user " << c.user;
}

MapCounts Counts() {
  return {ShapesOnLayer("track_fix"), ShapesOnLayer("track_float"), ShapesOnLayer("track_nofix"),
          ShapesOnLayer("tavmor_usershape")};
}

void Click(Qt::MouseButton button, QPoint at) {
  QTest::mousePress(FNav->fcad, button, Qt::NoModifier, at);
  QTest::mouseRelease(FNav->fcad, button, Qt::NoModifier, at);
}

}  // namespace

TEST(MapDay, SurveyFullScreenDrawingExitAndRestartKeepEveryTrackAndShape) {
  const int seconds = qEnvironmentVariableIsSet("VX_MAP_DAY_SECONDS")
                          ? qEnvironmentVariableIntValue("VX_MAP_DAY_SECONDS")
                          : 40;
  Sandbox box;
  sondarix_test::DemoSimulator simulator(box.IniPath(), {"--duration", QString::number(seconds), "--rate", "10",
                                                         "--echo-format", "Tavmor SMT", "--echo-rate", "5"});
  ASSERT_TRUE(simulator.Ready()) << simulator.error;
  ASSERT_TRUE(ApplyTheme("Light"));

  auto windows = std::make_unique<ProgramWindows>();
  FNav->show();
  FNav->resize(1200, 800);
  Offsets->BitBtn1->click();  // "Realtime": saves the layout and starts acquisition
  ASSERT_EQ(FNav->Nav.RealtimeRunning, 1);

  simulator.Go();
  QElapsedTimer clock;
  clock.start();
  const auto surveyFor = [&](double until) {
    while (simulator.Running() && clock.elapsed() < until * 1000) QTest::qWait(20);
  };

  // A third of the way: full screen, a look, and back.
  surveyFor(seconds / 3.0);
  SaveScreenshot("1_survey");
  const MapCounts beforeFullScreen = Counts();
  EXPECT_GT(beforeFullScreen.Tracks(), 0);
  fRealtime->btHide->click();
  ASSERT_EQ(fRealtime->HideImageIndex(), 1);
  SaveScreenshot("2_full_screen");
  fRealtime->btHide->click();
  ASSERT_EQ(fRealtime->HideImageIndex(), 0);
  EXPECT_FALSE(Offsets->isVisible());
  SaveScreenshot("3_back");
  const MapCounts afterFullScreen = Counts();
  EXPECT_GE(afterFullScreen.Tracks(), beforeFullScreen.Tracks());  // nothing reloaded over the map

  // Two thirds: a polyline drawn with the mouse while the map follows the vessel.
  surveyFor(2 * seconds / 3.0);
  FNav->ToolButton23->click();
  for (const QPoint point : {QPoint(200, 150), QPoint(400, 250), QPoint(600, 180), QPoint(700, 400)})
    Click(Qt::LeftButton, point);
  Click(Qt::RightButton, QPoint(700, 400));
  EXPECT_EQ(ShapesOnLayer("tavmor_usershape"), 1);
  SaveScreenshot("4_polyline");

  surveyFor(seconds + 30);
  ASSERT_FALSE(simulator.Running()) << "the replay did not end";
  EXPECT_EQ(simulator.ExitCode(), 0) << "the simulator closed a device with bytes the program had not read";
  QSignalSpy mapTicks(FNav->tMap, &QTimer::timeout);
  mapTicks.wait(2000);
  EXPECT_EQ(ShapesOnLayer("tavmor_usershape"), 1);  // the map ticks have left it alone
  FNav->Realtime->click();  // Stop
  ASSERT_EQ(FNav->Nav.RealtimeRunning, 0);
  FNav->fcad->WorldExtents();
  SaveScreenshot("5_stopped");
  const MapCounts atExit = Counts();
  EXPECT_GT(atExit.Tracks(), afterFullScreen.Tracks());
  EXPECT_EQ(atExit.user, 1);

  FNav->Exit1->trigger();
  windows.reset();

  windows = std::make_unique<ProgramWindows>();
  FNav->show();
  FNav->resize(1200, 800);
  EXPECT_EQ(Counts(), atExit);
  FNav->fcad->WorldExtents();
  SaveScreenshot("6_after_restart");
  EXPECT_TRUE(box.Dialogs().shown.empty()) << box.Dialogs().shown.front().toStdString();
  windows.reset();
}
