// A device that hangs up while the receiver reads it (an adapter pulled out,
// the simulator closing its pseudo-terminal): the lines received before it
// are delivered, the port closes as Close closes it, once, the window thread
// does not spin on the dead descriptor, the correction writer is cut off
// before the descriptor goes, and a later Open opens again.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "GnssTestSupport.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"
#include "tests/support/WaitLimit.h"

namespace {

using namespace gnsstest;

const std::string kGga =
    WithChecksum("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
const std::string kVtg = WithChecksum("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K");

double ProcessCpuSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Runs the event loop for `ms` (it sleeps whenever nothing is due) and
// returns the CPU time the process used meanwhile.
double CpuWhileRunning(int ms) {
  const double before = ProcessCpuSeconds();
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
  return ProcessCpuSeconds() - before;
}

// An idle event loop costs next to nothing; a loop woken by the dead
// descriptor over and over costs most of the second.
constexpr double kIdleCpuLimit = 0.25;

class ReceiverHangUp : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.ok());
    scratch.MapPorts("COM3=" + pty.path() + "\r\n");
    gps.Port = 3;
    gps.OnConnect = [this](int port) { log.push_back("connect " + std::to_string(port)); };
    gps.OnDisconnect = [this](int port) { log.push_back("disconnect " + std::to_string(port)); };
    gps.OnNewCommand = [this](const std::string& line) { lines.push_back(line); };
  }

  ScratchDir scratch;
  PtyPair pty;
  TTavmorSerialGPS gps;
  std::vector<std::string> log;
  std::vector<std::string> lines;
};

TEST_F(ReceiverHangUp, LinesBeforeItAreDeliveredThePortClosesOnceAndOpensAgain) {
  const struct {
    const char* name;
    int pollInterval;
    // Lines the poll timer has delivered before the hang-up, or lines still
    // in the port's buffer, taken by the port but not yet by a poll tick.
    bool deliveredBefore;
  } cases[] = {{"delivered by the poll timer", 10, true}, {"waiting in the port's buffer", 60000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PtyPair device;
    ASSERT_TRUE(device.ok());
    scratch.MapPorts("COM3=" + device.path() + "\r\n");
    log.clear();
    lines.clear();
    gps.Delay = c.pollInterval;
    gps.Open();
    ASSERT_TRUE(gps.Connected()) << gps.OpenError();
    const std::string bytes = kGga + "\r\n" + kVtg + "\r\n$GPGGA,12";
    device.Write(bytes);
    if (c.deliveredBefore) {
      ASSERT_TRUE(RunUntil([&] { return lines.size() == 2; }));
    } else {
      ASSERT_TRUE(device.WaitQueued(bytes.size()));
      ASSERT_TRUE(RunUntil([&] { return device.Queued() == 0; }));
      ASSERT_TRUE(lines.empty());
    }
    auto sink = gps.Sink();
    ASSERT_TRUE(sink->Valid());

    device.CloseDevice();
    const double cpu = CpuWhileRunning(1000);
    EXPECT_FALSE(gps.Connected());
    EXPECT_EQ(lines, (std::vector<std::string>{kGga, kVtg}));  // the unfinished line goes with the port
    EXPECT_EQ(log, (std::vector<std::string>{"connect 3", "disconnect 3"}));
    EXPECT_FALSE(sink->Valid());
    EXPECT_EQ(gps.GetLatitude(), 0);  // closed as Close closes
    EXPECT_EQ(gps.Speed(), 0);
    EXPECT_LT(cpu, kIdleCpuLimit);
    gps.Close();  // already closed: nothing more is raised
    EXPECT_EQ(log.size(), 2u);
  }

  // The device comes back.
  scratch.MapPorts("COM3=" + pty.path() + "\r\n");
  gps.Delay = 10;
  gps.Open();
  ASSERT_TRUE(gps.Connected()) << gps.OpenError();
  EXPECT_TRUE(gps.Sink()->Valid());
  pty.Write(kGga + "\r\n");
  ASSERT_TRUE(RunUntil([&] { return lines.size() == 3; }));
  EXPECT_EQ(lines.back(), kGga);
  EXPECT_EQ(log.back(), "connect 3");
}

TEST_F(ReceiverHangUp, APollTickAloneNoticesIt) {
  gps.Open();
  ASSERT_TRUE(gps.Connected());
  pty.CloseDevice();
  gps.PollTimer();  // no event loop has run since
  EXPECT_FALSE(gps.Connected());
  EXPECT_EQ(log, (std::vector<std::string>{"connect 3", "disconnect 3"}));
  RunFor(100);  // notices of the port queued before it closed change nothing
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(ReceiverHangUp, CorrectionWriterIsCutOffBeforeTheDescriptorCloses) {
  gps.Open();
  ASSERT_TRUE(gps.Connected());
  auto sink = gps.Sink();
  std::atomic<bool> stop{false};
  // As the NTRIP worker does: corrections into the receiver's port, holding
  // its share of the sink.
  std::thread writer([sink, &stop] {
    while (!stop) {
      sink->Write("RTCM");
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  pty.CloseDevice();
  const bool closed = RunUntil([&] { return !gps.Connected(); }, kWaitLimitMs);
  // The port's descriptor number is free again: a file opened now may get it,
  // and no correction may land in that file.
  const std::string other = scratch.File("other");
  const int reused = ::open(other.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  stop = true;
  writer.join();
  ASSERT_GE(reused, 0);
  struct stat info{};
  ::fstat(reused, &info);
  ::close(reused);
  ASSERT_TRUE(closed);
  EXPECT_FALSE(sink->Valid());
  EXPECT_EQ(sink->Write("late"), 0u);
  EXPECT_EQ(info.st_size, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"connect 3", "disconnect 3"}));
}

}  // namespace
