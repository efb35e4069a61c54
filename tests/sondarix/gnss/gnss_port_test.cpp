// The receiver component on real pseudo-terminals: opening through the INI's
// port map, polling from its timer, sending, closing, the raw log byte for
// byte, the silence watchdog and a replay of the recorded survey fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "GnssTestSupport.h"
#include "sondarix/gnss/NmeaSentence.h"
#include "sondarix/gnss/SerialDeviceMap.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"

namespace {

using namespace gnsstest;
using namespace std::string_literals;

const std::string kGga =
    WithChecksum("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");

class GnssPort : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.ok());
    scratch.MapPorts("COM3=" + pty.path() + "\r\nCOM4=/nonexistent/serial\r\n");
    gps.Port = 3;
    gps.OnConnect = [this](int port) { log.push_back("connect " + std::to_string(port)); };
    gps.OnDisconnect = [this](int port) { log.push_back("disconnect " + std::to_string(port)); };
    gps.OnIdle = [this] { log.push_back("idle"); };
    gps.OnNewCommand = [this](const std::string& line) { lines.push_back(line); };
    gps.OnSend = [this](const std::string& text) { log.push_back("send " + text); };
    gps.OnPosition3DChange = [this](long double, long double, long double) { ++positions; };
    gps.OnSpeedChange = [this](long double) { ++speeds; };
  }

  auto IdleCount() const { return std::count(log.begin(), log.end(), "idle"); }

  ScratchDir scratch;
  PtyPair pty;
  TTavmorSerialGPS gps;
  std::vector<std::string> log;
  std::vector<std::string> lines;
  int positions = 0;
  int speeds = 0;
};

TEST_F(GnssPort, DeviceMapResolvesLogicalNames) {
  EXPECT_EQ(SerialDevicePath(3), pty.path());
  EXPECT_EQ(SerialDevicePath(5), "/dev/ttyS4");
  EXPECT_EQ(SerialDevicePath(1, scratch.File("missing.INI")), "/dev/ttyS0");
}

TEST_F(GnssPort, OpenPollSendClose) {
  gps.Delay = 10;
  gps.EnableDTR = true;  // a pseudo-terminal refuses modem lines: no failure
  gps.EnableRTS = true;
  gps.BaudRate = 115200;
  gps.Open();
  ASSERT_TRUE(gps.Connected()) << gps.OpenError();
  EXPECT_TRUE(gps.OpenError().empty());
  EXPECT_EQ(log, std::vector<std::string>{"connect 3"});
  gps.Open();  // open while open: nothing
  EXPECT_EQ(log.size(), 1u);

  pty.Write(kGga.substr(0, 20));
  ASSERT_TRUE(RunUntil([&] { return gps.LineBuffer().size() == 20; }));  // read, but no line yet
  EXPECT_TRUE(lines.empty());
  pty.Write(kGga.substr(20) + "\r\n$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K\r\n");
  ASSERT_TRUE(RunUntil([&] { return lines.size() == 2; }));
  EXPECT_EQ(lines[0], kGga);
  EXPECT_EQ(positions, 1);
  EXPECT_EQ(speeds, 1);

  gps.Send("$PVXCMD,1\r\n");
  EXPECT_EQ(log.back(), "send $PVXCMD,1\r\n");
  std::string echoed;
  ASSERT_TRUE(RunUntil([&] {
    echoed += pty.ReadAvailable();
    return echoed.size() >= 11;
  }));
  EXPECT_EQ(echoed, "$PVXCMD,1\r\n");

  gps.Close();
  EXPECT_FALSE(gps.Connected());
  EXPECT_EQ(log.back(), "disconnect 3");
  EXPECT_EQ(gps.GetLatitude(), 0);
  EXPECT_EQ(gps.Speed(), 0);
  EXPECT_EQ(gps.GetCourse(), 0);
  EXPECT_EQ(gps.GetFixQuality(), 0);
  EXPECT_EQ(gps.GetSatellites(), 0);
  const auto count = log.size();
  gps.Close();  // close while closed: nothing
  gps.Send("ignored");
  EXPECT_EQ(log.size(), count);
}

TEST_F(GnssPort, PortsThatCannotOpenStayClosedWithAReason) {
  struct Case {
    const char* name;
    int port;
    int dataWidth;
    int stopBits;
    const char* reason;
  };
  const Case cases[] = {
      {"missing device", 4, 4, 1, "COM4 (/nonexistent/serial)"},
      {"four data bits", 3, 0, 1, "4 data bits"},
      {"one and a half stop bits", 3, 4, 2, "1.5 stop bits"},
  };
  for (const auto& c : cases) {
    TTavmorSerialGPS other;
    bool connected = false;
    other.OnConnect = [&](int) { connected = true; };
    other.Port = c.port;
    other.DataWidth = c.dataWidth;
    other.StopBits = c.stopBits;
    other.Open();
    EXPECT_FALSE(other.Connected()) << c.name;
    EXPECT_FALSE(connected) << c.name;
    EXPECT_NE(other.OpenError().find(c.reason), std::string::npos) << c.name << ": " << other.OpenError();
    EXPECT_FALSE(other.Sink()->Valid()) << c.name;
  }
}

TEST_F(GnssPort, RawLogHoldsEveryLineAsReceivedWithCrLf) {
  const std::string path = scratch.File("2026-12-12 VXB_GNSS_V3.log");
  std::ofstream(path, std::ios::binary) << "earlier\r\n";
  gps.NMEALog = true;
  gps.LogFileName = path;
  gps.Open();
  ASSERT_TRUE(gps.Connected());
  std::string bad = kGga;
  bad.replace(bad.size() - 2, 2, "00");
  gps.ReceiveChunk("  " + kGga + "\r\n\r\n" + bad + "\r\nA\rB\n\x80\xfe noise\t\n$GP"s);
  gps.ReceiveChunk("ZDA,1\0,2\r\n"s);
  gps.Close();
  EXPECT_EQ(ReadFile(path), "earlier\r\n" + kGga + "\r\n" + bad + "\r\nA\rB\r\n\x80\xfe noise\r\n$GPZDA,1,2\r\n");
  EXPECT_EQ(lines.size(), 4u);  // the bad sentence went to the log only
}

TEST_F(GnssPort, RawLogWithTimeStampAndLogSwitchedOffWhileOpen) {
  const std::string path = scratch.File("stamped.log");
  gps.NMEALog = true;
  gps.LogTime = true;
  gps.LogFileName = path;
  gps.Open();
  ASSERT_TRUE(gps.Connected());
  gps.ReceiveChunk(kGga + "\r\n");
  gps.NMEALog = false;
  gps.ReceiveChunk("not logged\r\n");
  gps.Close();
  const std::regex stamped(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} )" +
                           std::regex_replace(kGga, std::regex(R"([$*.])"), R"(\$&)") + "\r\n");
  EXPECT_TRUE(std::regex_match(ReadFile(path), stamped)) << ReadFile(path);
}

TEST_F(GnssPort, LogThatCannotBeOpenedMeansNoLogAndOneMessage) {
  std::vector<std::string> errors;
  gps.OnLogError = [&](const std::string& message) { errors.push_back(message); };
  gps.NMEALog = true;
  gps.LogFileName = scratch.File("no/such/folder/x.log");
  gps.Open();
  EXPECT_TRUE(gps.Connected());
  gps.ReceiveChunk(kGga + "\r\n" + kGga + "\r\n");
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_EQ(errors, std::vector<std::string>{"Raw log could not be opened: " + gps.LogFileName +
                                             ": No such file or directory"});
}

TEST_F(GnssPort, LogWriteFailureIsReportedOncePerOpeningAndReceivingGoesOn) {
  std::vector<std::string> errors;
  gps.OnLogError = [&](const std::string& message) { errors.push_back(message); };
  gps.NMEALog = true;
  gps.LogFileName = "/dev/full";  // every write fails: a full disk
  for (int opening = 1; opening <= 2; ++opening) {
    gps.Open();
    ASSERT_TRUE(gps.Connected());
    gps.ReceiveChunk(kGga + "\r\n$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K\r\n");
    gps.ReceiveChunk(kGga + "\r\n");
    gps.Close();
    EXPECT_EQ(lines.size(), 3u * opening);
    EXPECT_EQ(speeds, opening);
    ASSERT_EQ(errors.size(), static_cast<std::size_t>(opening));
    EXPECT_EQ(errors.back(), "Raw log could not be written: /dev/full: No space left on device");
  }
}

TEST_F(GnssPort, IdleOncePerSilenceAndPositionRaisedAgainAfterIt) {
  gps.Open();
  ASSERT_TRUE(gps.Connected());
  gps.ReceiveChunk(kGga + "\r\n");
  EXPECT_EQ(positions, 1);
  gps.IdleWatchdog();  // data seen in this interval
  gps.IdleWatchdog();  // a whole interval of silence
  gps.IdleWatchdog();
  EXPECT_EQ(IdleCount(), 1);
  EXPECT_EQ(gps.GetLatitude(), 0);
  // The receiver resumes at the same place: the owner hears of it again.
  gps.ReceiveChunk(kGga + "\r\n");
  EXPECT_EQ(positions, 2);
  gps.IdleWatchdog();
  gps.IdleWatchdog();
  EXPECT_EQ(IdleCount(), 2);
  gps.Close();
  gps.IdleWatchdog();
  EXPECT_EQ(IdleCount(), 2);
}

TEST_F(GnssPort, TimersPollAndWatchAtTheirIntervals) {
  gps.Delay = 0;          // below 1: the 50 ms default
  gps.IdleInterval = 100;
  gps.Open();
  ASSERT_TRUE(gps.Connected());
  pty.Write(kGga + "\r\n");
  ASSERT_TRUE(RunUntil([&] { return lines.size() == 1; }));
  ASSERT_TRUE(RunUntil([&] { return IdleCount() == 1; }));
  RunFor(400);  // the silence goes on: no second idle
  EXPECT_EQ(IdleCount(), 1);
  pty.Write(kGga + "\r\n");
  ASSERT_TRUE(RunUntil([&] { return lines.size() == 2; }));
  EXPECT_EQ(positions, 2);
  EXPECT_TRUE(RunUntil([&] { return IdleCount() == 2; }));
}

TEST_F(GnssPort, OneTickReadsAllThatWaitsInPieces) {
  gps.Open();
  ASSERT_TRUE(gps.Connected());
  // About three pieces' worth: 230400 baud for 130 ms, or 115200 baud with a
  // 260 ms poll. Every line must come out in this tick, not one piece a tick.
  std::string burst;
  std::size_t count = 0;
  for (; burst.size() < 3 * TTavmorSerialGPS::kMaxReadPiece; ++count) burst += kGga + "\r\n";
  burst += "$GPGGA,12";
  pty.Write(burst);
  ASSERT_TRUE(pty.WaitQueued(burst.size()));  // no event loop, so no timer tick
  gps.PollTimer();
  EXPECT_EQ(lines.size(), count);
  EXPECT_EQ(gps.LineBuffer(), "$GPGGA,12");
  gps.PollTimer();  // nothing waits: nothing changes
  EXPECT_EQ(lines.size(), count);
}

TEST_F(GnssPort, SinkIsInvalidatedWhenThePortCloses) {
  gps.Open();
  ASSERT_TRUE(gps.Connected());
  auto sink = gps.Sink();
  EXPECT_EQ(sink->Write("RTCM"), 4u);
  gps.Close();
  EXPECT_FALSE(sink->Valid());
  EXPECT_EQ(sink->Write("late"), 0u);
  std::string got;
  RunUntil([&] {
    got += pty.ReadAvailable();
    return got.size() >= 4;
  }, 2000);
  EXPECT_EQ(got, "RTCM");
}

// The recorded survey replayed by the simulator into two components, as the
// main window uses them: the raw logs equal the non-empty input lines with
// CR LF (NUL bytes removed, bad-checksum lines kept), and what the receiver
// sends back reaches the simulator's record.
TEST(GnssSimulatorReplay, SurveyFixtureThroughPseudoTerminals) {
  ScratchDir scratch;
  const std::string fixture = SourceDir() + "/tests/fixtures/survey_short.vxsim";
  const std::string record = scratch.File("record.vxsim");
  Simulator sim({"--speed", "0", "--record", QString::fromStdString(record), "--wait-stdin-end"},
                fixture);
  ASSERT_FALSE(sim.Port("gnss").empty());
  scratch.MapPorts("COM3=" + sim.Port("gnss") + "\r\nCOM4=" + sim.Port("echo") + "\r\n");

  TTavmorSerialGPS gnss;
  TTavmorSerialGPS echo;
  gnss.Port = 3;
  echo.Port = 4;
  gnss.NMEALog = echo.NMEALog = true;
  gnss.LogFileName = scratch.File("gnss.log");
  echo.LogFileName = scratch.File("echo.log");
  std::vector<std::string> gnssLines;
  std::vector<std::string> echoLines;
  echo.OnNewCommand = [&](const std::string& line) { echoLines.push_back(line); };
  int positions = 0;
  std::string ggaTime;
  std::map<std::string, std::vector<double>> decoded;  // GGA time -> lat, lon, alt
  gnss.OnNewCommand = [&](const std::string& line) {
    gnssLines.push_back(line);
    const auto fields = SplitFields(line, ',');
    ggaTime = line.rfind("GGA") == 3 && fields.size() > 1 ? fields[1] : "";
  };
  gnss.OnPosition3DChange = [&](long double lat, long double lon, long double alt) {
    ++positions;
    if (!ggaTime.empty()) {
      decoded[ggaTime] = {static_cast<double>(lat), static_cast<double>(lon), static_cast<double>(alt)};
    }
  };
  gnss.Open();
  echo.Open();
  ASSERT_TRUE(gnss.Connected()) << gnss.OpenError();
  ASSERT_TRUE(echo.Connected()) << echo.OpenError();
  gnss.Send("$PVXCMD,UP*00\r\n");
  sim.Start();

  const std::string expectedGnss = RunTool({"expect-log", QString::fromStdString(fixture)});
  const std::string expectedEcho =
      RunTool({"expect-log", QString::fromStdString(fixture), "--channel", "echo"});
  ASSERT_FALSE(expectedGnss.empty());
  ASSERT_TRUE(RunUntil([&] {
    return ReadFile(gnss.LogFileName).size() >= expectedGnss.size() &&
           ReadFile(echo.LogFileName).size() >= expectedEcho.size();
  }, 60000));
  gnss.Close();
  echo.Close();
  EXPECT_TRUE(ReadFile(gnss.LogFileName) == expectedGnss);
  EXPECT_TRUE(ReadFile(echo.LogFileName) == expectedEcho);

  // Every logged line reached the owner except the sentences with a bad checksum.
  std::size_t logged = 0;
  std::size_t badChecksum = 0;
  for (std::size_t at = 0; at < expectedGnss.size();) {
    const std::size_t end = expectedGnss.find("\r\n", at);
    const std::string line = expectedGnss.substr(at, end - at);
    ++logged;
    if (CheckNmeaChecksum(line) == NmeaChecksum::Invalid) ++badChecksum;
    at = end + 2;
  }
  EXPECT_GT(badChecksum, 0u);
  EXPECT_EQ(gnssLines.size(), logged - badChecksum);
  EXPECT_GT(positions, 10);
  EXPECT_EQ(echoLines.size(), 115u);

  // Decoded positions against the simulator's truth (sentences carry minutes
  // with 7 decimals and heights with 3).
  std::istringstream truth(ReadFile(SourceDir() + "/tests/fixtures/survey_short_truth.csv"));
  std::string row;
  std::getline(truth, row);
  int compared = 0;
  while (std::getline(truth, row)) {
    const auto cells = SplitFields(row, ',');
    const auto found = decoded.find(cells[0]);
    if (found == decoded.end()) continue;
    ++compared;
    EXPECT_NEAR(found->second[0], std::stod(cells[1]), 1e-9) << row;
    EXPECT_NEAR(found->second[1], std::stod(cells[2]), 1e-9) << row;
    EXPECT_NEAR(found->second[2], std::stod(cells[3]), 5e-4) << row;
  }
  // Every fix but the damaged ones (bad checksum, split-off first half) was compared.
  EXPECT_GE(compared, 90);

  // Hold the simulator until the record has what was sent.
  bool sent = false;
  RunUntil([&] {
    sent = ReadFile(record).find("$PVXCMD,UP*00\\r\\n") != std::string::npos;
    return sent;
  }, 5000);
  EXPECT_TRUE(sent) << ReadFile(record);
  EXPECT_EQ(sim.Close(), 0) << "the simulator closed a device with bytes the receivers had not read";
}

// Closing a pseudo-terminal throws away what its reader has not taken, so the
// simulator closes a device only once it has been read dry: a reader slower
// than the replay still gets every byte, and one that stops short is named
// (exit status 3) once the limit has passed.
TEST(GnssSimulatorReplay, ClosesADeviceOnlyOnceItsReaderHasReadItDry) {
  ScratchDir scratch;
  const std::string script = scratch.File("lines.vxsim");
  std::string sent;
  {
    std::ofstream out(script, std::ios::binary);
    for (int i = 0; i < 100; ++i) {
      const std::string line = WithChecksum("GPTXT,01,01,02,line " + std::to_string(i));
      out << "0.000 gnss L " << line << "\n";
      sent += line + "\r\n";
    }
  }
  struct Case {
    const char* name;
    std::size_t takes;  // bytes the reader takes before it stops reading
    QStringList options;
    int exitCode;
  };
  const Case cases[] = {
      {"slow reader", sent.size(), {}, 0},
      {"reader that stops", 1000, {"--drain-limit", "0.5"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Simulator sim(QStringList{"--speed", "0", "--linger", "0"} + c.options, script);
    ASSERT_FALSE(sim.Port("gnss").empty());
    const int fd = ::open(sim.Port("gnss").c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    termios raw{};
    ::tcgetattr(fd, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(fd, TCSANOW, &raw);
    sim.Start();
    // A small piece at a time with a pause between: far slower than the replay.
    std::string got;
    bool hungUp = false;
    RunUntil([&] {
      if (got.size() >= c.takes || hungUp) return true;
      char buffer[64];
      const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, c.takes - got.size()));
      if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
      hungUp = n == 0 || (n < 0 && errno != EAGAIN);
      if (!hungUp) ::usleep(10000);
      return hungUp;
    }, 60000);
    EXPECT_FALSE(hungUp) << "the device closed after " << got.size() << " of " << c.takes << " bytes";
    EXPECT_TRUE(got == sent.substr(0, c.takes));
    EXPECT_TRUE(RunUntil([&] { return sim.Finished(); }, kWaitLimitMs)) << "the simulator did not end";
    EXPECT_EQ(sim.ExitCode(), c.exitCode);
    ::close(fd);
  }
}

}  // namespace
