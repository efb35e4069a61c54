// End to end: a large drawing is imported (File > Import of a KML of tens of
// megabytes) while the device simulator feeds the GNSS receiver and the
// echosounder through two pseudo-terminals with both raw logs on. The survey
// loses nothing: each raw log holds every line its port was sent, in order;
// every echosounder telegram with a depth has its sounding record; and while
// the import was running the map timer kept ticking with the vessel moving,
// and the receivers kept logging and recording. Commands that would change
// the map meanwhile wait for the import: Exit and closing the window end the
// program only once the drawing is on the map, so the layout they save holds it.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProgressDialog>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "ImportTest.h"
#include "SondarixTestEnv.h"
#include "platform/IniFile.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"
#include "sondarix/windows/TOffsets.h"
#include "tests/sondarix/gnss/GnssTestSupport.h"

using sondarix_test::Sandbox;

namespace {

// Long enough that the import, started once the first records are written,
// ends while the survey still runs on a busy machine; should it not, the
// survey still ran during most of it.
constexpr int kSurveySeconds = 45;
// About 200 MB of KML.
constexpr long kPlacemarks = 600000;

const char* const kIni =
    "[GPS1 COMUNICATION SETTINGS]\r\nPort No        =COM1\r\nBaud Rate      =115200\r\n"
    "Data Width     =8\r\nStop Bits      =1\r\nParity         =None\r\nPriority       =Normal\r\n"
    "Delay          =20\r\nNMEA LOG       =True\r\nLog Time       =False\r\nEnable DTR     =False\r\n"
    "Enable RTS     =False\r\n"
    "[SENSOR COMUNICATION SETTINGS]\r\nPort No         =COM2\r\nBaud Rate      =115200\r\n"
    "Data Width     =8\r\nStop Bits      =1\r\nParity         =None\r\nPriority       =Normal\r\n"
    "Delay          =20\r\nNMEA LOG       =True\r\nLog Time       =False\r\nEnable DTR     =False\r\n"
    "Enable RTS     =False\r\nSensor Enabled     =1\r\ncSBESMessage=Tavmor SMT\r\neSBESFormat=%*8s,%lf,%lf\r\n"
    "[GEODETIC_PARAMETERS]\r\nSemiMajorAxis=6378388\r\nInverseFlattening=0.00336700336700337\r\n"
    "X_Rotation=0\r\nY_Rotation=0\r\nZ_Rotation=0\r\nX_Shift=-87\r\nY_Shift=-98\r\nZ_Shift=-121\r\n"
    "Scale_PPM=0\r\nCentral_Meridian=27\r\nReference_Latitude=0\r\nScale_Factor=0.9996\r\n"
    "False_Easting=500000\r\nFalse_Northing=0\r\nUse Projection=1\r\nUse DTP=1\r\nName of Datum=ED50\r\n"
    "[ECHOSOUNDER_OFFSETS]\r\nOffset A=0.5\r\nOffset B=2.8\r\nOffset C=2.3\r\nSV=1500\r\n"
    "Tide Height=0.45\r\nSurveyor=Deniz\r\nSurveyBoat=Tavmor 1\r\nSurveyLocation=Marmara\r\n";

std::vector<std::string> Fields(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  std::string field;
  while (std::getline(in, field, separator)) fields.push_back(field);
  return fields;
}

// The rows of a CSV record file after its header line.
std::vector<std::vector<std::string>> CsvRows(const std::string& path) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(Sandbox::Read(path));
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) rows.push_back(Fields(line, ','));
  }
  return rows;
}

struct Telegram {
  double time;
  double depth;
};

// The echosounder telegrams with a depth, in the order the script sends them.
std::vector<Telegram> Soundings(const std::string& script) {
  std::vector<Telegram> soundings;
  std::istringstream in(Sandbox::Read(script));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string time, channel, kind, payload;
    if (!(fields >> time >> channel >> kind >> payload) || channel != "echo") continue;
    const std::vector<std::string> parts = Fields(payload, ',');  // $SDSMT,D,<depth>,<battery>
    if (parts.size() >= 3 && std::stod(parts[2]) > 0) soundings.push_back({std::stod(time), std::stod(parts[2])});
  }
  return soundings;
}

std::string ExpectedLog(const std::string& script, const char* channel) {
  return gnsstest::RunTool({"expect-log", QString::fromStdString(script), "--channel", channel});
}

long long FileSize(const std::string& path) { return QFileInfo(QString::fromStdString(path)).size(); }

// A replay of a survey of `seconds`, ten fixes and ten soundings a second.
std::string WriteSurveyScript(const QTemporaryDir& work, int seconds) {
  const std::string script = work.filePath("survey.vxsim").toStdString();
  std::ofstream(script, std::ios::binary) << gnsstest::RunTool(
      {"generate", "survey", "--duration", QString::number(seconds), "--rate", "10", "--echo-format",
       "Tavmor SMT", "--echo-rate", "10", "--seed", "33"});
  return script;
}

// The settings, with the GNSS receiver and the echosounder on the simulator's ports.
void WriteSettings(const Sandbox& box, const gnsstest::Simulator& simulator) {
  const std::string gnssPort = simulator.Port("gnss");
  const std::string echoPort = simulator.Port("echo");
  ASSERT_FALSE(gnssPort.empty()) << "python3 with tools/vxsim.py is needed";
  ASSERT_FALSE(echoPort.empty());
  box.WriteIni(std::string(kIni) + "[SERIAL_DEVICES]\r\nCOM1=" + gnssPort + "\r\nCOM2=" + echoPort + "\r\n");
}

// The surveyor confirms the offsets, which starts acquisition on the
// simulator's ports; returns once the replay runs and `records` soundings
// have been recorded.
void StartRecording(gnsstest::Simulator& simulator, size_t records) {
  FNav->show();
  FNav->OpenWorkingLayers(FNav->fcad);
  ASSERT_TRUE(Offsets->isVisible());
  Offsets->BitBtn1Click();
  ASSERT_EQ(FNav->Nav.RealtimeRunning, 1);
  ASSERT_TRUE(FNav->ZGPS1->Connected());
  ASSERT_TRUE(FNav->ZSENSOR->Connected());
  simulator.Start();
  // The vessel is on the grid and soundings are being written.
  gnsstest::RunUntil([&] { return CsvRows(CoordinatesCsvPath).size() >= records || simulator.Finished(); }, kWaitLimitMs);
  ASSERT_GE(CsvRows(CoordinatesCsvPath).size(), records) << "no soundings recorded";
}

// What the window thread saw at one map tick.
struct TickSample {
  double easting, northing;
  long long gnssLog, echoLog, records;
};

}  // namespace

TEST(NavImportDuringSurvey, SurveyLosesNothingWhileALargeDrawingIsImported) {
  Sandbox box(2024, 5, 6, 10, 15, 30, 123);
  ScopedScriptedDialogs dialogs;
  QTemporaryDir work;
  const std::string kml = work.filePath("Harbour.kml").toStdString();
  sondarix_test::WriteLargeKml(kml, kPlacemarks);

  const std::string script = WriteSurveyScript(work, kSurveySeconds);
  // The devices stay open until the survey is stopped.
  gnsstest::Simulator simulator({"--speed", "1", "--wait-stdin-end"}, script);
  ASSERT_NO_FATAL_FAILURE(WriteSettings(box, simulator));

  ProgramWindows windows;
  // The import starts once the survey is recording.
  ASSERT_NO_FATAL_FAILURE(StartRecording(simulator, 3));
  const std::string gnssLog = Paths::Join({SessionLogDir, "2024-05-06 VXB_GNSS_V3.log"});
  const std::string echoLog = Paths::Join({SessionLogDir, "2024-05-06 VXB_SBES_V3.log"});
  const std::string coordinates = CoordinatesCsvPath;
  const std::string xyz = Paths::Join({SessionXyzDir, "2024-05-06 Simple XYZ.csv"});

  // Every map tick while File > Import runs: the window thread only gets to
  // them while the import's work goes on elsewhere.
  bool importing = false;
  std::vector<TickSample> duringImport;
  const auto sample = [&] {
    return TickSample{FNav->Nav.GridEasting, FNav->Nav.GridNorthing, FileSize(gnssLog), FileSize(echoLog),
                      FileSize(coordinates)};
  };
  const QMetaObject::Connection onTick = QObject::connect(FNav->tMap, &QTimer::timeout, [&] {
    if (importing) duringImport.push_back(sample());
  });
  const TickSample before = sample();
  const int messagesBefore = dialogs->MessageCount();
  dialogs->QueueFile(QString::fromStdString(kml));
  importing = true;
  FNav->Import1Click();
  importing = false;
  QObject::disconnect(onTick);
  EXPECT_EQ(dialogs->MessageCount(), messagesBefore) << "the import reported a problem";
  // The whole drawing is on its layer.
  const sondarix_test::DrawnPlacemarks drawn = sondarix_test::PlacemarksOnLayer("Harbour");
  EXPECT_EQ(drawn.lines, kPlacemarks);
  EXPECT_EQ(drawn.names, kPlacemarks);
  const std::vector<std::string> events = sondarix_test::EventTexts(Sandbox::Read(EventsLogPath()));
  EXPECT_NE(std::find(events.begin(), events.end(), "Imported KML/KMZ: " + kml + " to layer: Harbour"), events.end());

  // The receivers have taken every byte once both raw logs hold all that was
  // sent (a generous limit: the window thread may still be catching up after
  // the import); then the survey stops and the devices may close.
  const std::string expectedGnss = ExpectedLog(script, "gnss");
  const std::string expectedEcho = ExpectedLog(script, "echo");
  ASSERT_FALSE(expectedGnss.empty());
  ASSERT_FALSE(expectedEcho.empty());
  gnsstest::RunUntil([&] {
    return FileSize(gnssLog) >= static_cast<long long>(expectedGnss.size()) &&
           FileSize(echoLog) >= static_cast<long long>(expectedEcho.size());
  }, 150000);
  FNav->Realtime->click();
  ASSERT_EQ(FNav->Nav.RealtimeRunning, 0);
  EXPECT_EQ(simulator.Close(), 0) << "the simulator closed a device with bytes the program had not read";

  // Raw logs: every line each port was sent, in order, none lost, none joined.
  EXPECT_EQ(gnsstest::LogDifference(Sandbox::Read(gnssLog), expectedGnss), "") << "GNSS raw log";
  EXPECT_EQ(gnsstest::LogDifference(Sandbox::Read(echoLog), expectedEcho), "") << "echosounder raw log";

  // Records: one for every telegram with a depth from the first recorded on
  // (those before the first grid position have none), in order; the Simple
  // XYZ rows pair with them. Depths rise through the first half of the
  // survey, so the first record's depth names its telegram.
  const std::vector<Telegram> soundings = Soundings(script);
  const std::vector<std::vector<std::string>> records = CsvRows(coordinates);
  const std::vector<std::vector<std::string>> points = CsvRows(xyz);
  ASSERT_FALSE(records.empty());
  ASSERT_GE(records[0].size(), 10u);
  const auto first = std::find_if(soundings.begin(), soundings.end(),
                                  [&](const Telegram& t) { return t.depth == std::stod(records[0][9]); });
  ASSERT_NE(first, soundings.end()) << "record 1 is no telegram sent";
  const size_t unrecorded = static_cast<size_t>(first - soundings.begin());
  const size_t expectedRecords = soundings.size() - unrecorded;
  for (size_t i = 0; i < std::min(records.size(), expectedRecords); ++i) {
    ASSERT_GE(records[i].size(), 10u);
    ASSERT_EQ(std::stod(records[i][9]), soundings[unrecorded + i].depth)
        << "record " << i + 1 << " is not the telegram sent at " << soundings[unrecorded + i].time << " s";
  }
  EXPECT_EQ(records.size(), expectedRecords)
      << (records.size() < expectedRecords
              ? "the telegrams sent from " + std::to_string(soundings[unrecorded + records.size()].time) +
                    " s on have no record"
              : "more records than telegrams");
  ASSERT_EQ(points.size(), records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    ASSERT_GE(points[i].size(), 2u);
    EXPECT_EQ(std::make_pair(points[i][0], points[i][1]), std::make_pair(records[i][3], records[i][4])) << i;
  }

  // While the import ran, the map timer ticked with the vessel moving, and
  // the receivers went on logging and recording.
  EXPECT_GE(duringImport.size(), 2u) << "the map timer stood still during the import";
  std::set<std::pair<double, double>> positions;
  for (const TickSample& tick : duringImport) positions.insert({tick.easting, tick.northing});
  EXPECT_GE(positions.size(), 2u) << "the vessel did not move on the map during the import";
  const TickSample last = duringImport.empty() ? before : duringImport.back();
  EXPECT_GT(last.gnssLog, before.gnssLog) << "no GNSS line logged during the import";
  EXPECT_GT(last.echoLog, before.echoLog) << "no echosounder line logged during the import";
  EXPECT_GT(last.records, before.records) << "no sounding recorded during the import";
}

// A surveyor who Escapes the progress window of a large import, then asks for
// another import, Exit and closing the window: the progress window stays, the
// import is refused, and the program ends once the drawing is on the map and
// logged, saving it. The layout named for the next start, Events.log and the
// next start itself agree that the whole drawing was imported.
TEST(NavImportDuringSurvey, ExitAndClosingDuringAnImportWaitForItAndSaveTheDrawing) {
  // The survey's drawing: its import outlasts the half second before its
  // window shows by seconds on a quiet machine too (a tenth of it did not).
  constexpr long kDrawing = kPlacemarks;
  Sandbox box(2024, 5, 6, 10, 15, 30, 123);
  ScopedScriptedDialogs dialogs;
  QTemporaryDir work;
  const std::string kml = work.filePath("Harbour.kml").toStdString();
  sondarix_test::WriteLargeKml(kml, kDrawing);
  const std::string quay = work.filePath("Quay.kml").toStdString();
  std::ofstream(quay, std::ios::binary) << sondarix_test::kQuayKml;
  // Acquisition runs from the first sounding to the program's end.
  gnsstest::Simulator simulator({"--speed", "1", "--linger", "0.3"}, WriteSurveyScript(work, 20));
  ASSERT_NO_FATAL_FAILURE(WriteSettings(box, simulator));
  auto windows = std::make_unique<ProgramWindows>();
  ASSERT_NO_FATAL_FAILURE(StartRecording(simulator, 1));
  const size_t eventsBefore = sondarix_test::EventTexts(Sandbox::Read(EventsLogPath())).size();
  const auto savesSince = [](size_t first) {
    const std::vector<std::string> events = sondarix_test::EventTexts(Sandbox::Read(EventsLogPath()));
    return std::count_if(events.begin() + static_cast<long>(first), events.end(),
                         [](const std::string& text) { return text.rfind("Auto-saved: ", 0) == 0; });
  };

  bool tried = false, keptAfterEscape = false, importRefused = false, waited = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* progress = FNav->findChild<QProgressDialog*>();
    if (tried || !progress || !progress->isVisible()) return;
    tried = true;
    QTest::keyClick(progress, Qt::Key_Escape);
    progress->close();
    keptAfterEscape = progress->isVisible();
    const size_t calls = dialogs->Calls().size();
    dialogs->QueueFile(QString::fromStdString(quay));
    FNav->Import1Click();
    importRefused = dialogs->Calls().size() == calls + 1 &&
                    dialogs->Calls().back().text.toStdString() == sondarix_test::RefusalDuringImport("Harbour.kml");
    FNav->Exit1Click();
    FNav->close();
    waited = FNav->isVisible() && progress->isVisible() && savesSince(eventsBefore) == 0;
  });
  watch.start(20);
  dialogs->QueueFile(QString::fromStdString(kml));
  FNav->Import1Click();
  watch.stop();
  ASSERT_TRUE(tried) << "the import ended before its progress window showed";
  EXPECT_TRUE(keptAfterEscape) << "Escape or the close button hid the progress of the running import";
  EXPECT_TRUE(importRefused) << "a second import was not refused with the message";
  EXPECT_TRUE(waited) << "Exit or closing did not wait for the import";
  ASSERT_TRUE(gnsstest::RunUntil([] { return !FNav->isVisible(); })) << "the program did not end after the import";

  // Events.log: the import, then the saves of Exit and of closing; the
  // refused import nowhere.
  const std::vector<std::string> all = sondarix_test::EventTexts(Sandbox::Read(EventsLogPath()));
  const std::vector<std::string> events(all.begin() + static_cast<long>(eventsBefore), all.end());
  const std::string imported = "Imported KML/KMZ: " + kml + " to layer: Harbour";
  const auto import = std::find(events.begin(), events.end(), imported);
  ASSERT_NE(import, events.end());
  const auto firstSave = std::find_if(events.begin(), events.end(),
                                      [](const std::string& text) { return text.rfind("Auto-saved: ", 0) == 0; });
  EXPECT_LT(import, firstSave) << "a layout was saved before the import had ended";
  ASSERT_NE(firstSave, events.end()) << "nothing was saved at the end";
  EXPECT_EQ(std::count_if(events.begin(), events.end(),
                          [](const std::string& text) { return text.find("Quay") != std::string::npos; }),
            0);
  // The layout the next start reloads is the last one saved.
  std::string lastSaved;
  for (const std::string& text : events)
    if (text.rfind("Auto-saved: ", 0) == 0) lastSaved = text.substr(12);
  EXPECT_EQ(IniFile(Paths::IniPath()).ReadString("FILE", "Last File Saved", ""), lastSaved);

  // The next start shows the whole drawing.
  windows.reset();
  windows = std::make_unique<ProgramWindows>();
  FNav->show();
  const sondarix_test::DrawnPlacemarks reloaded = sondarix_test::PlacemarksOnLayer("Harbour");
  EXPECT_EQ(reloaded.lines, kDrawing);
  EXPECT_EQ(reloaded.names, kDrawing);
  EXPECT_EQ(FNav->fcad->LayerFindByName("Quay"), -1);
}
