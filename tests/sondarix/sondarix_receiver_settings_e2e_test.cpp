// A surveyor's own receiver and echosounder, set up as the README's short path
// says: tools/receiver_settings.py maps COM3 and COM4 to two pseudo-terminals
// (the device simulator standing in for USB serial adapters) and writes the
// port and geodetic settings. Started on that file, Sondarix shows them saved
// and locked; the offsets window's "Realtime" opens both ports, the vessel
// appears, every record's grid position is where PROJ's cs2cs puts its
// latitude and longitude, and the raw logs hold what the devices sent.
// Without an echosounder, Start opens the receiver alone and says nothing of
// the sounder. The tool writes both port pages whole, with or without an
// echosounder, and keeps the values of a file that Sondarix wrote. What the
// tool does to the file alone is tested in
// sondarix_receiver_settings_file_e2e_test.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <array>
#include <fstream>
#include <functional>
#include <sstream>
#include <string_view>

#include "SondarixTestEnv.h"
#include "platform/IniFile.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"
#include "sondarix/survey/SessionPaths.h"
#include "sondarix/windows/TFGPS.h"
#include "sondarix/windows/TFMsg.h"
#include "sondarix/windows/TOffsets.h"
#include "tests/geodesy/OracleTool.h"
#include "tests/sondarix/gnss/GnssTestSupport.h"
#include "tests/support/PermissionsEnforced.h"
#include "tests/support/WaitLimit.h"
#include "tests/sondarix/ReceiverSettingsTool.h"

using receiver_settings_test::RunReceiverSettings;
using sondarix_test::Sandbox;
using sondarix_test::SetTexts;
using sondarix_test::ShapesOnLayer;

namespace {

struct Record {
  std::string latitude, longitude;  // as written, for cs2cs
  double easting = 0, northing = 0;
};

// The records of the session's coordinates file (after its header).
std::vector<Record> Records(const std::string& csv) {
  std::vector<Record> records;
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::vector<std::string> cells(5);
    for (std::string& cell : cells) std::getline(fields, cell, ',');
    const std::vector<double> grid = oracle::Numbers(cells[3] + " " + cells[4]);
    if (grid.size() == 2) records.push_back({cells[1], cells[2], grid[0], grid[1]});
  }
  return records;
}

// The eleven boxes of a port page, in the order of their rows.
using PortTexts = std::array<const char*, 11>;
std::array<QComboBox*, 11> GpsBoxes() {
  return {FGPS->Port,     FGPS->BaudRate, FGPS->DataWidth, FGPS->StopBits,  FGPS->Parity,   FGPS->Priority,
          FGPS->Delay,    FGPS->NMEALog,  FGPS->LogTime,   FGPS->EnableDTR, FGPS->EnableRTS};
}
std::array<QComboBox*, 11> SensorBoxes() {
  return {FGPS->SPort,  FGPS->SBaudRate, FGPS->SDataWidth, FGPS->SStopBits,  FGPS->SParity,   FGPS->SPriority,
          FGPS->SDelay, FGPS->SNMEALog,  FGPS->SLogTime,   FGPS->SEnableDTR, FGPS->SEnableRTS};
}

void ExpectTexts(const std::array<QComboBox*, 11>& boxes, const PortTexts& texts) {
  for (size_t i = 0; i < boxes.size(); ++i)
    EXPECT_EQ(boxes[i]->currentText().toStdString(), texts[i]) << boxes[i]->objectName().toStdString();
}

// The offsets typed into the offsets window and confirmed with its
// "Realtime", which starts the survey.
void ConfirmOffsetsAndStart() {
  SetTexts({{Offsets->OffsetA, "0.5"}, {Offsets->OffsetB, "2.8"}, {Offsets->OffsetC, "2.3"}, {Offsets->SV, "1500"},
            {Offsets->TideHt, "0"}, {Offsets->Location, "Harbour"}, {Offsets->SurveyBoat, "Boat"},
            {Offsets->Surveyor, "Surveyor"}});
  Offsets->BitBtn1->click();
}

}  // namespace

// Both port pages are whole after the tool, the page of a switched-off
// echosounder included: "SBES Set" (pressed by the user, or by Start once the
// echosounder is switched on) sets every member of the echosounder's
// component, where an empty baud box would stop it at the baud rate. Values a
// file that Sondarix wrote holds are kept; the README's recommendations fill
// only what a file does not have.
TEST(ReceiverSettings, BothPortPagesAreWholeAndKeepTheFilesValues) {
  const char* const tm = "27 0 0.9996 500000 0";
  struct Case {
    const char* name;
    std::function<void()> written;  // the settings file before the tool
    QStringList options;
    PortTexts gps, sensor;
    bool sensorEnabled;
  };
  const auto fill = [](const std::array<QComboBox*, 11>& boxes, const PortTexts& texts) {
    for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->setCurrentText(texts[i]);
  };
  const Case cases[] = {
      {"no file, no echosounder", [] {}, {"--gnss", "COM3=/dev/ttyUSB0", "--tm", tm},
       {"COM3", "9600", "8", "1", "None", "Normal", "10", "True", "False", "True", "True"},
       {"COM1", "9600", "8", "1", "None", "Normal", "10", "True", "False", "True", "True"},
       false},
      {"no file, the receiver on COM1, no echosounder", [] {}, {"--gnss", "COM1=/dev/ttyUSB0", "--tm", tm},
       {"COM1", "9600", "8", "1", "None", "Normal", "10", "True", "False", "True", "True"},
       {"COM2", "9600", "8", "1", "None", "Normal", "10", "True", "False", "True", "True"},
       false},
      {"a file Sondarix wrote, and an echosounder",
       [&] {
         // The surveyor's own choices, saved and locked in the settings window.
         ProgramWindows windows;
         fill(GpsBoxes(), {"COM5", "4800", "7", "2", "Even", "Higher", "100", "False", "True", "False", "True"});
         fill(SensorBoxes(), {"COM6", "19200", "8", "1", "None", "Normal", "200", "False", "False", "True", "False"});
         FGPS->LockStateCheck1->setChecked(true);
       },
       {"--gnss", "COM3=/dev/ttyUSB0", "--baud", "115200", "--echo", "COM4=/dev/ttyUSB1", "--tm", tm},
       {"COM3", "115200", "7", "2", "Even", "Higher", "100", "True", "True", "False", "True"},
       {"COM4", "19200", "8", "1", "None", "Normal", "200", "True", "False", "True", "False"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    c.written();
    ASSERT_EQ(RunReceiverSettings(box.IniPath(), c.options), 0);

    ProgramWindows windows;
    EXPECT_TRUE(FGPS->LockStateCheck1->isChecked());
    ExpectTexts(GpsBoxes(), c.gps);
    ExpectTexts(SensorBoxes(), c.sensor);
    EXPECT_EQ(FGPS->SensorEnabled->isChecked(), c.sensorEnabled);

    // Pressed once more after a component starting from other values: each
    // member takes its box's value.
    TTavmorSerialGPS& sounder = *FNav->ZSENSOR;
    sounder.BaudRate = 1;
    sounder.Delay = 1;
    sounder.LogFileName.clear();
    sounder.EnableRTS = !(std::string(c.sensor[10]) == "True");
    FGPS->SensorSetClick();
    EXPECT_EQ(sounder.BaudRate, TTavmorSerialGPS::ValidBaudRate(std::stoi(c.sensor[1])));
    EXPECT_EQ(sounder.Delay, std::stoi(c.sensor[6]));
    EXPECT_EQ(sounder.EnableRTS, std::string(c.sensor[10]) == "True");
    EXPECT_FALSE(sounder.LogFileName.empty());
    EXPECT_TRUE(box.Dialogs().shown.empty()) << box.Dialogs().shown.front().toStdString();
  }
}

TEST(ReceiverSettings, TheWrittenFileGivesTheVesselWhereCs2csPutsItAndRawLogs) {
  REQUIRE_ORACLE("cs2cs");
  Sandbox box;
  QTemporaryDir work;
  const std::string script = work.filePath("survey.vxsim").toStdString();
  const std::string survey = gnsstest::RunTool(
      {"generate", "survey", "--duration", "20", "--rate", "5", "--echo-format", "Tavmor SMT", "--echo-rate", "5"});
  ASSERT_FALSE(survey.empty());
  ASSERT_TRUE(std::ofstream(script, std::ios::binary) << survey);
  gnsstest::Simulator simulator({"--speed", "1", "--linger", "0.3"}, script);
  const std::string gnss = simulator.Port("gnss"), echo = simulator.Port("echo");
  ASSERT_FALSE(gnss.empty());

  // The command as the README gives it, with the simulator's devices for the adapters'.
  ASSERT_EQ(RunReceiverSettings(box.IniPath(), {"--gnss", QString::fromStdString("COM3=" + gnss), "--baud", "115200",
                                                 "--echo", QString::fromStdString("COM4=" + echo), "--tm",
                                                 "27 0 0.9996 500000 0"}),
            0);

  ProgramWindows windows;
  FNav->show();
  EXPECT_TRUE(FGPS->LockStateCheck1->isChecked());
  EXPECT_EQ(FGPS->Port->currentText().toStdString(), "COM3");
  EXPECT_EQ(FGPS->SPort->currentText().toStdString(), "COM4");
  EXPECT_EQ(FGPS->NMEALog->currentText().toStdString(), "True");
  EXPECT_EQ(FGPS->edIF->text().toStdString(), "0.0033528106647474");

  ASSERT_TRUE(Offsets->isVisible());
  ConfirmOffsetsAndStart();
  ASSERT_EQ(FNav->Nav.RealtimeRunning, 1);

  simulator.Start();
  ASSERT_TRUE(gnsstest::RunUntil([&] { return simulator.Finished(); })) << "the replay did not end";
  EXPECT_EQ(simulator.ExitCode(), 0) << "the simulator closed a device with bytes the program had not read";
  EXPECT_GT(ShapesOnLayer("~~Tavmor Vessel"), 0);
  FNav->Realtime->click();  // "Stop" closes the ports and their raw logs
  EXPECT_TRUE(box.Dialogs().shown.empty()) << box.Dialogs().shown.front().toStdString();

  const auto events = sondarix_test::EventTexts(Sandbox::Read(SessionLogDir + "/" + TodayString() + " Events.log"));
  EXPECT_NE(std::find(events.begin(), events.end(), "Connected to GPS on COM3"), events.end());
  for (const auto& [channel, name] : {std::pair{"gnss", " VXB_GNSS_V3.log"}, std::pair{"echo", " VXB_SBES_V3.log"}}) {
    const std::string expected = gnsstest::RunTool({"expect-log", QString::fromStdString(script), "--channel", channel});
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(gnsstest::LogDifference(Sandbox::Read(SessionLogDir + "/" + TodayString() + name), expected), "")
        << channel;
  }

  const std::vector<Record> records = Records(Sandbox::Read(CoordinatesCsvPath));
  ASSERT_GE(records.size(), 40u);  // five telegrams a second for most of 20 s
  std::string input;
  for (const Record& record : records) input += record.longitude + " " + record.latitude + "\n";
  const std::vector<std::string> utm =
      oracle::Run("cs2cs -f %.4f +proj=longlat +datum=WGS84 +to +proj=utm +zone=35 +datum=WGS84", input);
  ASSERT_EQ(utm.size(), records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    const std::vector<double> expected = oracle::Numbers(utm[i]);
    ASSERT_GE(expected.size(), 2u) << utm[i];
    // To the centimetre the file gives.
    EXPECT_NEAR(records[i].easting, expected[0], 0.01) << "record " << i + 1;
    EXPECT_NEAR(records[i].northing, expected[1], 0.01) << "record " << i + 1;
  }
}

// Without an echosounder the command is run without --echo: the sounder is
// switched off, and its page may hold no port settings at all (a file written
// by hand, say). Start opens the receiver's port and leaves the sounder
// alone: it is neither set up nor opened, and nothing comes up to say so.
TEST(ReceiverSettings, WithoutAnEchosounderStartShowsNoError) {
  for (const bool sounderPortKeys : {true, false}) {
    SCOPED_TRACE(sounderPortKeys ? "the sounder's page as the command writes it" : "no port settings for the sounder");
    Sandbox box;
    gnsstest::PtyPair gnss;
    ASSERT_TRUE(gnss.ok());
    ASSERT_EQ(RunReceiverSettings(box.IniPath(), {"--gnss", QString::fromStdString("COM3=" + gnss.path()), "--baud",
                                                   "115200", "--tm", "27 0 0.9996 500000 0"}),
              0);
    if (!sounderPortKeys) {
      IniFile ini(box.IniPath());
      for (const std::string& key : ini.ReadSection("SENSOR COMUNICATION SETTINGS"))
        if (key.rfind("Sensor Enabled", 0) != 0 && key != "cSBESMessage" && key != "eSBESFormat")
          ini.DeleteKey("SENSOR COMUNICATION SETTINGS", key);
    }

    ProgramWindows windows;
    FNav->show();
    ASSERT_FALSE(FGPS->SensorEnabled->isChecked());
    ConfirmOffsetsAndStart();
    ASSERT_EQ(FNav->Nav.RealtimeRunning, 1);
    EXPECT_TRUE(FNav->ZGPS1->Connected());
    EXPECT_FALSE(FNav->ZSENSOR->Connected());
    EXPECT_TRUE(FMsg->isHidden());
    EXPECT_EQ(FMsg->Msg->toPlainText().toStdString(), "Connected to GPS on COM3");
    EXPECT_TRUE(box.Dialogs().shown.empty()) << box.Dialogs().shown.front().toStdString();
    const auto events = sondarix_test::EventTexts(Sandbox::Read(EventsLogPath()));
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()),
              (std::vector<std::string>{"Connected to GPS on COM3", "Realtime STARTED"}));
    for (const std::string& event : events) EXPECT_EQ(event.find("SBES"), std::string::npos) << event;
    FNav->Realtime->click();  // "Stop"
  }
}
