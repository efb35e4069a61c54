// A surveyor's own receiver and echosounder, set up as the README's short path
// says: tools/receiver_settings.py maps COM3 and COM4 to two pseudo-terminals
// (the device simulator standing in for USB serial adapters) and writes the
// port and geodetic settings. Started on that file, Sondarix shows them saved
// and locked; the offsets window's "Realtime" opens both ports, the vessel
// appears, every record's grid position is where PROJ's cs2cs puts its
// latitude and longitude, and the raw logs hold what the devices sent.
// Without an echosounder, Start opens the receiver alone and says nothing of
// the sounder. The tool writes both port pages whole, with or without an
// echosounder, and keeps the values of a file that Sondarix wrote; it changes
// only the keys it sets, and the file keeps its other lines, mode, owner and
// link; a file it cannot read stays as it was.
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

QStringList ToolArguments(const std::string& ini, const QStringList& options) {
  return QStringList{QString::fromStdString(gnsstest::SourceDir() + "/tools/receiver_settings.py"),
                     QString::fromStdString(ini)} +
         options;
}

int RunReceiverSettings(const std::string& ini, const QStringList& options) {
  return QProcess::execute("python3", ToolArguments(ini, options));
}

struct ToolRun {
  int exitCode = -1;
  std::string out, err;
};

// The tool run with its output and error output kept; `childSetUp` runs in
// the child before the tool starts.
ToolRun RunReceiverSettingsQuietly(const std::string& ini, const QStringList& options,
                                   const std::function<void()>& childSetUp = {}) {
  QProcess process;
  if (childSetUp) process.setChildProcessModifier(childSetUp);
  process.start("python3", ToolArguments(ini, options));
  if (!process.waitForFinished(kWaitLimitMs)) process.kill();
  process.waitForFinished(kWaitLimitMs);
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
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

namespace {

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string WithLineFeeds(std::string text) {
  for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
  return text;
}

struct stat StatOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info;
}

bool IsLink(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

// A settings file as a surveyor keeps it: the tool changes only the keys it
// sets. The file keeps every other line byte for byte with its line ends
// (comments, blank lines, bytes the code page leaves undefined), its mode and
// owner (it may hold the NTRIP password) and a link to it; a byte-order mark
// before the first section goes, so that Sondarix finds that section; a value
// Sondarix reads as empty is missing. Each file is made from one the tool
// wrote, so that only the receiver's port, set here to another, changes.
TEST(ReceiverSettings, OnlyTheKeysItSetsChangeAndTheFileKeepsTheRest) {
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  const auto path = [&](const char* name) { return work.filePath(name).toStdString(); };
  const QStringList options = {"--gnss", "COM3=/dev/ttyUSB0", "--tm", "27 0 0.9996 500000 0"};
  ASSERT_EQ(RunReceiverSettingsQuietly(path("whole.INI"), options).exitCode, 0);
  const std::string whole = Sandbox::Read(path("whole.INI"));
  ASSERT_NE(whole.find("Port No=COM3\r\n"), std::string::npos);
  const auto otherPort = [](const std::string& text) { return Replaced(text, "Port No=COM3", "Port No=COM5"); };
  const std::string byHand = "; kept by hand\r\n\r\n" + whole + "\r\n[NTRIP]\r\nPassword=s\x81\x9D\xDE\r\n";
  const std::string offsets = "[ECHOSOUNDER_OFFSETS]\r\nSurveyor=Ali\r\n\r\n";
  const std::string password = whole + "\r\n[NTRIP]\r\nPassword=secret\r\n";
  const bool root = ::geteuid() == 0;
  ASSERT_TRUE(QDir(work.path()).mkdir("sub"));

  struct Case {
    const char* name;
    const char* run;    // the name given to the tool
    const char* file;   // the file written
    const char* linked; // what `run`, a link, holds; nullptr: no link
    std::string before, after;  // before: nothing for a file not made yet
    mode_t mode = 0;            // the file's mode before, and after; 0: as made
  };
  const Case cases[] = {
      {"comments, blank lines and bytes outside the code page", "hand.INI", "hand.INI", nullptr, otherPort(byHand),
       byHand},
      {"lines ending in a line feed", "lf.INI", "lf.INI", nullptr, WithLineFeeds(otherPort(byHand)),
       WithLineFeeds(byHand)},
      {"a byte-order mark before the first section", "mark.INI", "mark.INI", nullptr,
       "\xEF\xBB\xBF" + offsets + otherPort(whole), offsets + whole},
      {"an empty baud rate", "empty.INI", "empty.INI", nullptr, Replaced(whole, "Baud Rate=9600", "Baud Rate=\"\""),
       whole},
      {"mode 600 and another owner", "private.INI", "private.INI", nullptr, otherPort(password), password, 0600},
      {"a link to the file", "link.INI", "sub/real.INI", "sub/real.INI", otherPort(password), password},
      {"a link to a file not made yet", "new.INI", "sub/new.INI", "sub/new.INI", "", whole},
      {"a folder not made yet", "build/sondarix/sondarix.INI", "build/sondarix/sondarix.INI", nullptr, "", whole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string run = path(c.run), file = path(c.file);
    if (!c.before.empty()) ASSERT_TRUE(std::ofstream(file, std::ios::binary) << c.before);
    if (c.mode != 0) {
      ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
      if (root) ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    }
    if (c.linked != nullptr) ASSERT_EQ(::symlink(c.linked, run.c_str()), 0);
    struct stat old {};
    if (!c.before.empty()) old = StatOf(file);

    const ToolRun tool = RunReceiverSettingsQuietly(run, options);
    EXPECT_EQ(tool.exitCode, 0) << tool.err;
    EXPECT_EQ(tool.err, "");
    EXPECT_EQ(Sandbox::Read(file), c.after);
    EXPECT_EQ(IsLink(run), c.linked != nullptr);
    if (c.mode != 0) {
      const struct stat now = StatOf(file);
      EXPECT_EQ(now.st_mode & 07777, c.mode);
      EXPECT_EQ(now.st_uid, old.st_uid);
      EXPECT_EQ(now.st_gid, old.st_gid);
    }
    IniFile ini(run);
    EXPECT_EQ(ini.ReadString("GPS1 COMUNICATION SETTINGS", "Port No", ""), "COM3");
    EXPECT_EQ(ini.ReadString("GPS1 COMUNICATION SETTINGS", "Baud Rate", ""), "9600");
    if (c.after.rfind(offsets, 0) == 0) EXPECT_EQ(ini.ReadString("ECHOSOUNDER_OFFSETS", "Surveyor", ""), "Ali");
  }
  for (QDirIterator files(work.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); files.hasNext();)
    EXPECT_FALSE(files.next().endsWith(".tmp")) << files.filePath().toStdString();
}

// A settings file the tool cannot read is left as it was: one line names it
// and the system's reason, and the exit status is 1.
TEST(ReceiverSettings, AFileItCannotReadIsLeftAloneWithOneLine) {
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  const std::string folder = work.filePath("folder.INI").toStdString(), loop = work.filePath("loop.INI").toStdString();
  ASSERT_TRUE(QDir(work.path()).mkdir("folder.INI"));
  ASSERT_EQ(::symlink("loop.INI", loop.c_str()), 0);
  for (const auto& [ini, reason] : {std::pair{folder, EISDIR}, std::pair{loop, ELOOP}}) {
    SCOPED_TRACE(ini);
    const ToolRun tool = RunReceiverSettingsQuietly(ini, {"--gnss", "COM3=/dev/ttyUSB0", "--tm", "27 0 0.9996 500000 0"});
    EXPECT_EQ(tool.exitCode, 1);
    EXPECT_EQ(tool.err, "receiver_settings.py: cannot read " + ini + ": " + std::strerror(reason) + "\n");
  }
  EXPECT_TRUE(QDir(QString::fromStdString(folder)).isEmpty());
  EXPECT_TRUE(IsLink(loop));
  EXPECT_EQ(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).size(),
            2);
}

// Only what Sondarix reads the same way is taken: a number of the projection
// that Start would refuse ("False Easting: '500_000' is not a valid floating
// point value.", after the tool had locked the page), a baud rate that opens
// at another rate, a port in other digits, or the echosounder on the
// receiver's port under another spelling (Sondarix reads COM03 as COM3) are
// refused in one line with status 2, and no file is made.
TEST(ReceiverSettings, WhatSondarixWouldRefuseOrReadOtherwiseIsRefusedInOneLine) {
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  const std::string ini = work.filePath("sondarix.INI").toStdString();
  const auto withTm = [](const QString& tm) {
    return QStringList{"--gnss", "COM3=/dev/ttyUSB0", "--tm", "27 0 0.9996 " + tm + " 0"};
  };
  const auto notANumber = [](const std::string& value) {
    return "argument --tm: '" + value + "' is not a number Sondarix reads: digits with a point, as in \"27 0 0.9996 "
           "500000 0\"";
  };
  const std::string rates = "one of 110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200, 230400";
  struct Case {
    QStringList options;
    std::string refusal;
  };
  const Case cases[] = {
      {withTm("nan"), notANumber("nan")},
      {withTm("inf"), notANumber("inf")},
      {withTm("500_000"), notANumber("500_000")},
      {withTm("0x7A120"), notANumber("0x7A120")},
      {withTm("500000,5"), notANumber("500000,5")},
      {withTm("1e400"), "argument --tm: '1e400' is too large a number"},
      {withTm("500000") + QStringList{"--baud", "11520"},
       "argument --baud: '11520' is not a baud rate Sondarix opens: " + rates},
      {withTm("500000") + QStringList{"--baud", "-5"}, "argument --baud: '-5' is not a baud rate Sondarix opens: " + rates},
      {withTm("500000") + QStringList{"--echo", "COM4=/dev/ttyUSB1", "--echo-baud", "56000"},
       "argument --echo-baud: '56000' is not a baud rate Sondarix opens: " + rates},
      {withTm("500000") + QStringList{"--echo", "COM03=/dev/ttyUSB1"},
       "the receiver and the echosounder need ports of their own"},
      {{"--gnss", "COM\u0663=/dev/ttyUSB0", "--tm", "27 0 0.9996 500000 0"},
       "argument --gnss: expected COMn=DEVICE, e.g. COM3=/dev/ttyUSB0: 'COM\u0663=/dev/ttyUSB0'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.join(' ').toStdString());
    const ToolRun tool = RunReceiverSettingsQuietly(ini, c.options);
    EXPECT_EQ(tool.exitCode, 2);
    EXPECT_EQ(tool.err, "receiver_settings.py: " + c.refusal + "\n");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(ini)));
  }
}

// What Sondarix reads is taken and written so that it reads it as given: the
// number forms Start takes, each rate Sondarix opens, and a port with leading
// zeros under the name Sondarix gives it, so that [SERIAL_DEVICES] maps the
// port Sondarix opens.
TEST(ReceiverSettings, WhatSondarixReadsIsWrittenAsItReadsIt) {
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  const std::string ini = work.filePath("sondarix.INI").toStdString();
  const ToolRun tool = RunReceiverSettingsQuietly(
      ini, {"--gnss", "com03=/dev/ttyUSB0", "--baud", "230400", "--echo", "COM004=/dev/ttyUSB1", "--echo-baud", "110",
            "--tm", "+27 -0 .9996 5e5 0."});
  ASSERT_EQ(tool.exitCode, 0) << tool.err;
  IniFile file(ini);
  const struct {
    const char *section, *key, *value;
  } written[] = {
      {"SERIAL_DEVICES", "COM3", "/dev/ttyUSB0"},
      {"SERIAL_DEVICES", "COM4", "/dev/ttyUSB1"},
      {"GPS1 COMUNICATION SETTINGS", "Port No", "COM3"},
      {"GPS1 COMUNICATION SETTINGS", "Baud Rate", "230400"},
      {"SENSOR COMUNICATION SETTINGS", "Port No", "COM4"},
      {"SENSOR COMUNICATION SETTINGS", "Baud Rate", "110"},
      {"GEODETIC_PARAMETERS", "Central_Meridian", "+27"},
      {"GEODETIC_PARAMETERS", "Reference_Latitude", "-0"},
      {"GEODETIC_PARAMETERS", "Scale_Factor", ".9996"},
      {"GEODETIC_PARAMETERS", "False_Easting", "5e5"},
      {"GEODETIC_PARAMETERS", "False_Northing", "0."},
  };
  for (const auto& w : written) EXPECT_EQ(file.ReadString(w.section, w.key, "(none)"), w.value) << w.key;
  EXPECT_EQ(file.ReadSection("SERIAL_DEVICES"), (std::vector<std::string>{"COM3", "COM4"}));
}

// A settings file its user may not write (mode 444, its owner running the
// tool) is left as it was, as a shell's redirection leaves it: one line gives
// the system's reason and the exit status is 1, whatever the folder allows.
// Root's run of the tool meets the permissions too.
TEST(ReceiverSettings, AFileItsUserMayNotWriteIsLeftAlone) {
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  const auto path = [&](const char* name) { return work.filePath(name).toStdString(); };
  const QStringList options = {"--gnss", "COM4=/dev/ttyUSB1", "--tm", "27 0 0.9996 500000 0"};
  ASSERT_EQ(RunReceiverSettingsQuietly(path("made.INI"), options).exitCode, 0);
  const std::string before = Sandbox::Read(path("made.INI"));
  struct Case {
    const char* run;   // the name given to the tool
    const char* file;  // the file it would write
    mode_t mode;
    bool written;
  };
  const Case cases[] = {
      {"read-only.INI", "read-only.INI", 0444, false},
      {"link.INI", "linked read-only.INI", 0444, false},
      {"writable.INI", "writable.INI", 0644, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    const std::string run = path(c.run), file = path(c.file);
    ASSERT_TRUE(std::ofstream(file, std::ios::binary) << before);
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    if (run != file) {
      ASSERT_EQ(::symlink(c.file, run.c_str()), 0);
    }

    const ToolRun tool = RunReceiverSettingsQuietly(
        run, {"--gnss", "COM3=/dev/ttyUSB0", "--tm", "27 0 0.9996 500000 0"}, EnforcePermissionsInPrograms);
    EXPECT_EQ(tool.exitCode, c.written ? 0 : 1);
    EXPECT_EQ(tool.err, c.written ? "" : "receiver_settings.py: cannot write " + run + ": " + std::strerror(EACCES) + "\n");
    EXPECT_EQ(Sandbox::Read(file) == before, !c.written);
    EXPECT_EQ(StatOf(file).st_mode & 07777, c.mode);
    EXPECT_EQ(IsLink(run), run != file);
  }
  for (QDirIterator files(work.path(), QDir::Files | QDir::Hidden); files.hasNext();)
    EXPECT_FALSE(files.next().endsWith(".tmp")) << files.filePath().toStdString();
}
