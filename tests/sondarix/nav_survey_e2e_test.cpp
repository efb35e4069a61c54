// End to end: the device simulator replays a survey into Sondarix (all its
// windows, offscreen) through two pseudo-terminals: GNSS at 10 Hz with fix
// qualities 0, 1, 2, 5 and 4, a stationary period and a jump, and the
// echosounder in each of the eight formats in turn. The sounding records are
// compared with files computed independently from the simulator's truth by
// PROJ cct; the tracks, Events.log and Offsets.log are checked too.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "SondarixTestEnv.h"
#include "platform/NumberText.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/canvas/model/Shapes.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"
#include "sondarix/gnss/EchosounderFormats.h"
#include "sondarix/windows/TFGPS.h"
#include "sondarix/windows/TOffsets.h"
#include "sondarix/windows/TfRealtime.h"
#include "sondarix/windows/TfWaterfal.h"
#include "tests/sondarix/gnss/GnssTestSupport.h"

using sondarix_test::Sandbox;

namespace {

const std::string kSource = VX_SOURCE_DIR;
const QString kSurveyTool = QString::fromStdString(kSource + "/tests/fixtures/nav_survey.py");

const char* const kIni =
    "[GPS1 COMUNICATION SETTINGS]\r\nPort No        =COM1\r\nBaud Rate      =115200\r\n"
    "Data Width     =8\r\nStop Bits      =1\r\nParity         =None\r\nPriority       =Normal\r\n"
    "Delay          =20\r\nNMEA LOG       =False\r\nLog Time       =False\r\nEnable DTR     =False\r\n"
    "Enable RTS     =False\r\n"
    "[SENSOR COMUNICATION SETTINGS]\r\nPort No         =COM2\r\nBaud Rate      =115200\r\n"
    "Data Width     =8\r\nStop Bits      =1\r\nParity         =None\r\nPriority       =Normal\r\n"
    "Delay          =20\r\nNMEA LOG       =False\r\nLog Time       =False\r\nEnable DTR     =False\r\n"
    "Enable RTS     =False\r\nSensor Enabled     =1\r\ncSBESMessage=Tavmor SMT\r\neSBESFormat=%*8s,%lf,%lf\r\n"
    "[GYRO]\r\nGyro Enabled     =1\r\n"
    "[GEODETIC_PARAMETERS]\r\nSemiMajorAxis=6378388\r\nInverseFlattening=0.00336700336700337\r\n"
    "X_Rotation=0\r\nY_Rotation=0\r\nZ_Rotation=0\r\nX_Shift=-87\r\nY_Shift=-98\r\nZ_Shift=-121\r\n"
    "Scale_PPM=0\r\nCentral_Meridian=27\r\nReference_Latitude=0\r\nScale_Factor=0.9996\r\n"
    "False_Easting=500000\r\nFalse_Northing=0\r\nUse Projection=1\r\nUse DTP=1\r\nName of Datum=ED50\r\n"
    "eLCCSP1=40\r\neLCCSP2=42\r\neLCCCP=41\r\neLCCM=27\r\neLCCSF=1\r\neLCCFE=500000\r\neLCCFN=0\r\n"
    "[ECHOSOUNDER_OFFSETS]\r\nOffset A=0.5\r\nOffset B=2.8\r\nOffset C=2.3\r\nSV=1500\r\n"
    "Tide Height=0.45\r\nSurveyor=Deniz\r\nSurveyBoat=Tavmor 1\r\nSurveyLocation=Hali\xE7\r\n";

std::string ReadFile(const std::string& path) { return Sandbox::Read(path); }

void SaveScreenshot(QWidget* window, const QString& name) {
  const QString folder = QString(VX_BINARY_DIR) + "/screenshots";
  QDir().mkpath(folder);
  window->grab().save(folder + "/" + name + ".png");
}

bool HaveTool(const char* name) { return !QStandardPaths::findExecutable(name).isEmpty(); }

struct Segment {
  double x1, y1, x2, y2;
  double Length() const { return std::hypot(x2 - x1, y2 - y1); }
};

std::vector<Segment> TrackSegments(TTavmorCanvas& canvas, const char* layerName) {
  const int32_t layer = canvas.LayerFindByName(layerName);
  std::vector<Segment> segments;
  for (int32_t id = 1; id < 200000; ++id) {
    if (!canvas.FindShape(id) || canvas.GetShapeOnLayer(id) != layer) continue;
    if (const auto* line = dynamic_cast<const TKLine*>(canvas.FindShape(id)))
      segments.push_back({line->X1, line->Y1, line->X2, line->Y2});
  }
  return segments;
}

}  // namespace

TEST(NavSurvey, ReplayedSurveyMatchesTheIndependentRecords) {
  const bool ci = qEnvironmentVariable("CI") == "true";
  if (!HaveTool("cct")) {
    if (ci) FAIL() << "PROJ cct is needed";
    GTEST_SKIP() << "PROJ cct not installed";
  }
  Sandbox box(2024, 5, 6, 10, 15, 30, 123);
  QTemporaryDir work;
  const QString script = work.filePath("nav_survey.vxsim");
  const QString truth = work.filePath("nav_survey_truth.json");
  ASSERT_EQ(QProcess::execute("python3", {kSurveyTool, "script", script, truth}), 0);

  gnsstest::Simulator simulator({"--speed", "1", "--linger", "0.3"}, script.toStdString());
  const std::string gnssPort = simulator.Port("gnss");
  const std::string echoPort = simulator.Port("echo");
  ASSERT_FALSE(gnssPort.empty());
  box.WriteIni(std::string(kIni) + "[SERIAL_DEVICES]\r\nCOM1=" + gnssPort + "\r\nCOM2=" + echoPort + "\r\n");

  ProgramWindows windows;
  FNav->show();
  FNav->OpenWorkingLayers(FNav->fcad);
  // An event before any fix: at the grid origin with the initial heading.
  FNav->btEventAddClick();

  // The surveyor confirms the offsets; that saves the layout and starts acquisition.
  ASSERT_TRUE(Offsets->isVisible());
  Offsets->time->setText("2024-05-06 101530123");
  SaveScreenshot(Offsets, "nav_offsets_window");
  Offsets->BitBtn1Click();
  ASSERT_EQ(FNav->Nav.RealtimeRunning, 1);
  ASSERT_TRUE(FNav->ZGPS1->Connected());
  ASSERT_TRUE(FNav->ZSENSOR->Connected());

  const QJsonObject plan = QJsonDocument::fromJson([&] {
                             QFile file(truth);
                             file.open(QIODevice::ReadOnly);
                             return file.readAll();
                           }()).object();
  const QJsonArray formats = plan.value("formats").toArray();
  const auto selectFormat = [&](int block) {
    const std::string name = formats[block].toString().toStdString();
    FGPS->cSBESMessage->setCurrentText(QString::fromStdString(name));
    const EchosounderFormat* format = FindEchosounderFormat(name);
    FGPS->eSBESFormat->setText(name == "OTHER" ? plan.value("other_template").toString()
                                               : QString::fromUtf8(format->defaultTemplate.data(),
                                                                   static_cast<int>(format->defaultTemplate.size())));
  };
  selectFormat(0);
  // The format changes in the pause after a block, once the program has taken
  // the block's last telegram: the echosounder lines it has handled are the
  // marker, not the clock.
  std::vector<int> blockEnds;
  for (const QJsonValue echo : plan.value("echoes").toArray()) {
    const QString format = echo.toObject().value("format").toString();
    if (blockEnds.empty() || format != formats[static_cast<int>(blockEnds.size()) - 1].toString())
      blockEnds.push_back(blockEnds.empty() ? 0 : blockEnds.back());
    ++blockEnds.back();
  }
  ASSERT_EQ(static_cast<int>(blockEnds.size()), formats.size());
  int echoLines = 0;
  const auto echoHandler = FNav->ZSENSOR->OnNewCommand;
  FNav->ZSENSOR->OnNewCommand = [&echoLines, echoHandler](const std::string& line) {
    echoHandler(line);
    ++echoLines;
  };

  simulator.Start();
  QElapsedTimer clock;
  clock.start();
  int block = 0;
  bool mapShot = false, echogramShot = false;
  while (!simulator.Finished() && clock.elapsed() < 90000) {
    QTest::qWait(10);
    const double t = clock.elapsed() / 1000.0;
    if (block + 1 < formats.size() && echoLines >= blockEnds[static_cast<std::size_t>(block)]) selectFormat(++block);
    if (!echogramShot && t > 8 && fWaterfal->isVisible()) {
      SaveScreenshot(fWaterfal, "nav_echogram_replay");
      echogramShot = true;
    }
    if (!mapShot && t > 30) {
      FNav->resize(1200, 800);
      // The whole track: 170 m east, the jump of 400 m north.
      FNav->fcad->WorldSet(FNav->Nav.GridEasting - 300, FNav->Nav.GridNorthing + 60,
                           FNav->Nav.GridEasting + 60, FNav->Nav.GridNorthing - 560);
      FNav->Nav.MapFollowsVessel = false;
      QTest::qWait(300);
      SaveScreenshot(FNav, "nav_map_replay");
      mapShot = true;
    }
  }
  ASSERT_TRUE(simulator.Finished()) << "the replay did not end";
  EXPECT_EQ(simulator.ExitCode(), 0) << "the simulator closed a device with bytes the program had not read";
  // The simulator's devices hung up once the program had read them dry: each
  // receiver closes its port once it has delivered every byte read before.
  QElapsedTimer closing;
  closing.start();
  while ((FNav->ZGPS1->Connected() || FNav->ZSENSOR->Connected()) && closing.elapsed() < 5000) QTest::qWait(10);
  ASSERT_FALSE(FNav->ZGPS1->Connected());
  ASSERT_FALSE(FNav->ZSENSOR->Connected());
  EXPECT_FALSE(FNav->tMap->isActive());
  const double lastEasting = FNav->Nav.GridEasting;
  const double lastNorthing = FNav->Nav.GridNorthing;
  const double lastHeading = FNav->Nav.VesselHeading;
  FNav->Realtime->click();
  ASSERT_EQ(FNav->Nav.RealtimeRunning, 0);
  FNav->btEventAddClick();

  // Records against the independent computation.
  const std::string coordinates = CoordinatesCsvPath;
  const std::string xyz = Paths::Join({SessionXyzDir, "2024-05-06 Simple XYZ.csv"});
  const QString expected = work.filePath("expected");
  QProcess checker;
  checker.setProcessChannelMode(QProcess::MergedChannels);
  checker.start("python3", {kSurveyTool, "check", truth, QString::fromStdString(coordinates),
                            QString::fromStdString(xyz), expected});
  ASSERT_TRUE(checker.waitForFinished(60000));
  EXPECT_EQ(checker.exitCode(), 0) << checker.readAll().toStdString();
  EXPECT_EQ(ReadFile(coordinates), ReadFile((expected + "/Coordinates.csv").toStdString()));
  EXPECT_EQ(ReadFile(xyz), ReadFile((expected + "/Simple XYZ.csv").toStdString()));

  // Tracks: every segment on a layer of its fix quality, at least one spacing
  // long and shorter than ten (the jump is never bridged).
  TTavmorCanvas& canvas = *FNav->fcad;
  size_t total = 0;
  for (const char* layer : {"track_fix", "track_float", "track_nofix"}) {
    const std::vector<Segment> segments = TrackSegments(canvas, layer);
    EXPECT_FALSE(segments.empty()) << layer;
    for (const Segment& s : segments) {
      EXPECT_GE(s.Length(), 20.0) << layer;
      EXPECT_LT(s.Length(), 200.0) << layer;
    }
    total += segments.size();
  }
  // At 6 m/s from the first fix at 12 m: 84 m before the stop, 24 m after it,
  // then 60 m after the jump: eight points of 20 m.
  EXPECT_GE(total, 7u);
  EXPECT_LE(total, 9u);
  const std::vector<Segment> fixed = TrackSegments(canvas, "track_fix");
  ASSERT_FALSE(fixed.empty());
  double lowest = fixed.front().y1;
  for (const Segment& s : fixed) lowest = std::min({lowest, s.y1, s.y2});
  EXPECT_TRUE(std::any_of(fixed.begin(), fixed.end(), [&](const Segment& s) {
    return s.y1 - lowest > 350 && s.y2 - lowest > 350;
  })) << "the track goes on after the jump";

  // Events.log byte for byte: the event before Start, the layout saved by the
  // confirmation, the receiver and acquisition entries, the event after Stop.
  const std::string layout = Paths::Join({SessionLayoutDir, "2024-05-06 101530.vxn"});
  const std::string stamp = "2024-05-06 101530123";
  const auto entry = [&](const std::string& text) { return "\r\nAuto Event:\t" + stamp + "\t" + text; };
  const std::string expectedEvents =
      "\r\nEvent No:1,Date & Time:" + stamp + ",Easting:0.00,Northing:0.00,True Depth:---,True Depth:---,Heading:0.00" +
      entry("Auto-saved: " + layout) + entry("Connected to GPS on COM1") + entry("Realtime STARTED") +
      entry("Disconnected from GPS on COM1") + entry("Realtime STOPPED") +
      "\r\nEvent No:2,Date & Time:" + stamp + ",Easting:" + FloatToStrF(lastEasting, ffFixed, 18, 2) +
      ",Northing:" + FloatToStrF(lastNorthing, ffFixed, 18, 2) + ",True Depth:" +
      fRealtime->lDepthHi->text().toStdString() + ",True Depth:" + fRealtime->lDepthLo->text().toStdString() +
      ",Heading:" + FloatToStrF(lastHeading, ffFixed, 18, 2);
  EXPECT_EQ(ReadFile(EventsLogPath()), expectedEvents);
  // The last fix east of the central meridian: the heading carries a negative convergence.
  EXPECT_LT(lastHeading, 91.5);
  EXPECT_GT(lastHeading, 89.5);

  EXPECT_EQ(ReadFile(Paths::Join({SessionLogDir, "2024-05-06 Offsets.log"})),
            "\r\n\r\nSondarix - offsets essential for post processing\r\n"
            "Time..............................\t=2024-05-06 101530123\r\n"
            "Survey Location...................\t=Hali\xE7\r\n"
            "Survey Boat.......................\t=Tavmor 1\r\n"
            "Transducer Draft (A)..............\t=0.5\r\n"
            "Transducer - Antenna Offset (B)...\t=2.8\r\n"
            "Antenna Height Above Water (C)....\t=2.3\r\n"
            "Sound Velocity....................\t=1500\r\n"
            "Tide Height.......................\t=0.45\r\n"
            "Surveyor..........................\t=Deniz");
}
