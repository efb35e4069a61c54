// End to end: the device simulator replays the recorded survey into Sondarix
// (all its windows, offscreen) through a pseudo-terminal; the session's raw
// GNSS log, Events.log, Geodesy.txt and the decoded positions are checked.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTabWidget>
#include <cmath>
#include <sstream>

#include "SondarixTestEnv.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"
#include "sondarix/windows/TFGPS.h"
#include "sondarix/windows/TfRealtime.h"
#include "tests/sondarix/gnss/GnssTestSupport.h"

using sondarix_test::EventTexts;
using sondarix_test::Sandbox;

namespace {

const std::string kSource = VX_SOURCE_DIR;
const std::string kFixture = kSource + "/tests/fixtures/survey_short.vxsim";
constexpr double kSpeed = 2;  // replay twice as fast as recorded

const char* const kIni =
    "[GPS1 COMUNICATION SETTINGS]\r\nPort No        =COM1\r\nBaud Rate      =115200\r\n"
    "Data Width     =8\r\nStop Bits      =1\r\nParity         =None\r\nPriority       =Normal\r\n"
    "Delay          =20\r\nNMEA LOG       =True\r\nLog Time       =False\r\nEnable DTR     =False\r\n"
    "Enable RTS     =False\r\n"
    "[SENSOR COMUNICATION SETTINGS]\r\nSensor Enabled     =0\r\n"
    "[GEODETIC_PARAMETERS]\r\nSemiMajorAxis=6378388\r\nInverseFlattening=0.00336700336700337\r\n"
    "X_Rotation=0\r\nY_Rotation=0\r\nZ_Rotation=0\r\nX_Shift=-87\r\nY_Shift=-98\r\nZ_Shift=-121\r\n"
    "Scale_PPM=0\r\nCentral_Meridian=30\r\nReference_Latitude=0\r\nScale_Factor=1\r\n"
    "False_Easting=500000\r\nFalse_Northing=0\r\nUse Projection=1\r\nUse DTP=1\r\nName of Datum=ED50\r\n";

struct TruthFix {
  double lat, lon;
};

std::vector<TruthFix> ReadTruth() {
  std::vector<TruthFix> fixes;
  std::istringstream in(Sandbox::Read(kSource + "/tests/fixtures/survey_short_truth.csv"));
  std::string row;
  std::getline(in, row);  // header
  while (std::getline(in, row)) {
    std::istringstream fields(row);
    std::string utc, lat, lon;
    std::getline(fields, utc, ',');
    std::getline(fields, lat, ',');
    std::getline(fields, lon, ',');
    fixes.push_back({std::stod(lat), std::stod(lon)});
  }
  return fixes;
}

void SaveScreenshot(QWidget* window, const QString& name) {
  const QString folder = QString(VX_BINARY_DIR) + "/screenshots";
  QDir().mkpath(folder);
  window->grab().save(folder + "/" + name + ".png");
}

}  // namespace

TEST(Replay, RecordedSurveyThroughTheSimulator) {
  Sandbox box(2024, 5, 6, 10, 15, 30, 123);

  // The echosounder is off here: nobody reads the fixture's telegrams.
  gnsstest::Simulator simulator({"--speed", QString::number(kSpeed), "--linger", "0.1", "--no-reader", "echo"},
                                kFixture);
  const std::string gnssPort = simulator.Port("gnss");
  ASSERT_FALSE(gnssPort.empty()) << "python3 with tools/vxsim.py is needed";
  box.WriteIni(std::string(kIni) + "[SERIAL_DEVICES]\r\nCOM1=" + gnssPort + "\r\n");

  ProgramWindows windows;
  FNav->show();
  // The recorded silence lasts 22 s, 11 s at this speed: a watchdog of 1.5 s
  // must see it (a silence of two intervals always does), while the 0.1 s
  // after the last line, until Stop, stays shorter than one interval.
  FNav->ZGPS1->IdleInterval = 1500;
  std::vector<TruthFix> decoded;
  const auto store = FNav->ZGPS1->OnPosition3DChange;
  FNav->ZGPS1->OnPosition3DChange = [&](long double lat, long double lon, long double alt) {
    decoded.push_back({static_cast<double>(lat), static_cast<double>(lon)});
    store(lat, lon, alt);
  };

  FNav->Realtime->click();
  ASSERT_TRUE(FNav->ZGPS1->Connected());
  simulator.Start();

  // The port monitor echoes the lines while the settings window is visible.
  FGPS->show();
  FGPS->PageControl1->setCurrentWidget(FGPS->TabSheet1);
  QElapsedTimer clock;
  clock.start();
  bool shot = false;
  while (!simulator.Finished() && clock.elapsed() < 120000) {
    QTest::qWait(20);
    if (!shot && FNav->Nav.CurrentLatitude != 0) {
      SaveScreenshot(FNav, "sondarix_main_window_replay");
      SaveScreenshot(fRealtime, "sondarix_realtime_replay");
      SaveScreenshot(FGPS, "sondarix_port_monitor_replay");
      shot = true;
    }
  }
  EXPECT_GT(FGPS->MemoGPS->blockCount(), 1);
  ASSERT_TRUE(simulator.Finished()) << "the replay did not end";
  EXPECT_EQ(simulator.ExitCode(), 0) << "the simulator closed the GNSS device with bytes the program had not read";
  FNav->Realtime->click();

  // Raw log: the non-empty lines as received (bad checksums included, NUL bytes removed) with CR LF.
  const std::string expectedLog = gnsstest::RunTool({"expect-log", QString::fromStdString(kFixture), "--channel", "gnss"});
  ASSERT_FALSE(expectedLog.empty());
  EXPECT_EQ(Sandbox::Read(Paths::Join({SessionLogDir, "2024-05-06 VXB_GNSS_V3.log"})), expectedLog);

  EXPECT_EQ(EventTexts(Sandbox::Read(EventsLogPath())),
            (std::vector<std::string>{"Connected to GPS on COM1", "Realtime STARTED", "GPS is idle!",
                                      "Disconnected from GPS on COM1", "Realtime STOPPED"}));

  EXPECT_EQ(Sandbox::Read(Paths::Join({SessionLogDir, "2024-05-06 Geodesy.txt"})),
            Sandbox::Read(kSource + "/tests/fixtures/sondarix_replay_geodesy.txt"));

  // Every decoded position is one of the simulator's true fixes, and nearly all fixes arrived.
  const std::vector<TruthFix> truth = ReadTruth();
  ASSERT_FALSE(decoded.empty());
  for (const TruthFix& fix : decoded) {
    if (fix.lat == 0 && fix.lon == 0) continue;  // the idle reset
    const bool known = std::any_of(truth.begin(), truth.end(), [&](const TruthFix& t) {
      return std::fabs(t.lat - fix.lat) < 1e-8 && std::fabs(t.lon - fix.lon) < 1e-8;
    });
    EXPECT_TRUE(known) << fix.lat << " " << fix.lon;
  }
  EXPECT_GE(decoded.size() * 10, truth.size() * 8);
  EXPECT_NEAR(decoded.back().lat, truth.back().lat, 1e-8);
  EXPECT_NEAR(decoded.back().lon, truth.back().lon, 1e-8);
}

// Every settings page as the surveyor sees it (artefacts for a look, no pixels asserted).
TEST(Replay, SettingsPagesScreenshots) {
  Sandbox box;
  box.WriteIni(kIni);
  ProgramWindows windows;
  FNav->show();
  FGPS->show();
  for (int i = 0; i < FGPS->PageControl1->count(); ++i) {
    FGPS->PageControl1->setCurrentIndex(i);
    QTest::qWait(20);
    SaveScreenshot(FGPS, QString("sondarix_settings_page_%1").arg(i + 1));
  }
  EXPECT_EQ(FGPS->PageControl1->count(), 5);
}
