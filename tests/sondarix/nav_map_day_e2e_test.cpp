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
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "SondarixTestEnv.h"
#include "platform/widgets/Themes.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/windows/TOffsets.h"
#include "sondarix/windows/TfRealtime.h"

using sondarix_test::Sandbox;
using sondarix_test::ShapesOnLayer;

namespace {

const QString kSource = VX_SOURCE_DIR;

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
  QTemporaryDir work;
  const QString script = work.filePath("day.vxsim");
  QProcess generate;
  generate.setStandardOutputFile(script);
  generate.start("python3", {kSource + "/tools/vxsim.py", "generate", "survey", "--duration",
                             QString::number(seconds), "--rate", "10", "--echo-format", "Tavmor SMT",
                             "--echo-rate", "5"});
  ASSERT_TRUE(generate.waitForFinished(60000));
  ASSERT_EQ(generate.exitCode(), 0);

  QProcess simulator;
  simulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  simulator.start("python3", {kSource + "/tools/vxsim.py", "run", script, "--wait-stdin", "--speed", "1",
                              "--linger", "0.3"});
  ASSERT_TRUE(simulator.waitForStarted(10000));
  while (!simulator.canReadLine() && simulator.waitForReadyRead(10000)) {
  }
  const QByteArray ports = simulator.readLine();
  const QString portsFile = work.filePath("ports.json");
  {
    QFile file(portsFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ports);
  }
  ASSERT_EQ(QProcess::execute("python3", {kSource + "/tools/demo_settings.py",
                                          QString::fromStdString(box.IniPath()), portsFile}),
            0);
  ASSERT_TRUE(ApplyTheme("Light"));

  auto windows = std::make_unique<ProgramWindows>();
  FNav->show();
  FNav->resize(1200, 800);
  Offsets->BitBtn1->click();  // "Realtime": saves the layout and starts acquisition
  ASSERT_EQ(FNav->Nav.RealtimeRunning, 1);

  simulator.write("go\n");
  simulator.waitForBytesWritten(1000);
  QElapsedTimer clock;
  clock.start();
  const auto surveyFor = [&](double until) {
    while (simulator.state() != QProcess::NotRunning && clock.elapsed() < until * 1000) QTest::qWait(20);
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
  ASSERT_EQ(simulator.state(), QProcess::NotRunning) << "the replay did not end";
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
