// The receiver's read loop without windows or timers, so that it also runs
// under the address and undefined-behaviour sanitizers: a tick drains all that
// waits in pieces, lines cut across ticks, handlers that throw or start a
// nested tick, the raw log, the silence watch, and a pseudo-terminal as the
// port, also one that hangs up while corrections are written into it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "GnssTestSupport.h"
#include "sondarix/gnss/CorrectionSink.h"
#include "sondarix/gnss/DescriptorHungUp.h"
#include "sondarix/gnss/ReceiverReadLoop.h"

namespace {

using gnsstest::WithChecksum;

// Bytes handed out as a port hands them out. `arriving` comes in while the
// loop reads: after the first read it waits too.
class ScriptedSource : public ByteSource {
 public:
  std::string waiting;
  std::string arriving;
  std::vector<std::size_t> reads;
  std::size_t Available() override { return waiting.size(); }
  std::string Read(std::size_t maxBytes) override {
    std::string piece = waiting.substr(0, maxBytes);
    waiting.erase(0, piece.size());
    waiting += arriving;
    arriving.clear();
    reads.push_back(piece.size());
    return piece;
  }
};

// The port side of a pseudo-terminal, read without waiting.
class TerminalSource : public ByteSource {
 public:
  explicit TerminalSource(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {}
  ~TerminalSource() override {
    if (fd_ >= 0) ::close(fd_);
  }
  TerminalSource(const TerminalSource&) = delete;
  TerminalSource& operator=(const TerminalSource&) = delete;
  bool ok() const { return fd_ >= 0; }
  std::size_t Available() override {
    int queued = 0;
    return ::ioctl(fd_, FIONREAD, &queued) == 0 && queued > 0 ? static_cast<std::size_t>(queued) : 0;
  }
  std::string Read(std::size_t maxBytes) override {
    std::string bytes(maxBytes, '\0');
    const ssize_t n = ::read(fd_, bytes.data(), maxBytes);
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return bytes;
  }
  bool HungUp() override { return DescriptorHungUp(fd_); }
  int descriptor() const { return fd_; }
  void Close() {
    ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

std::string Gga(int second) {
  return WithChecksum("GPGGA,1015" + std::to_string(10 + second % 50) +
                      ".00,4100.0000,N,02900.0000,E,4,12,0.8,35.2,M,36.1,M,1.0,0000");
}

struct Loop {
  ReceiverReadLoop loop;
  std::vector<std::string> lines;
  Loop() {
    loop.OnNewCommand = [this](const std::string& line) { lines.push_back(line); };
  }
};

TEST(ReceiverReadLoop, ATickDrainsWhatWaitsInPiecesAndLeavesWhatArrivesMeanwhile) {
  Loop l;
  ScriptedSource port;
  std::vector<std::string> sent;
  for (int i = 0; i < 80; ++i) {
    sent.push_back(Gga(i));
    port.waiting += sent.back() + "\r\n";
  }
  const std::size_t first = port.waiting.size();
  const std::string zda = WithChecksum("GPZDA,101600.00,06,05,2024,,");
  port.arriving = zda + "\r\n";
  l.loop.Tick(port);
  EXPECT_EQ(l.lines, sent);
  std::size_t read = 0;
  for (std::size_t piece : port.reads) {
    EXPECT_LE(piece, ReceiverReadLoop::kMaxReadPiece);
    read += piece;
  }
  EXPECT_EQ(read, first) << "bytes that came in during the tick were read by it";
  EXPECT_EQ(l.loop.Nmea().FixQuality(), 4);
  l.loop.Tick(port);
  ASSERT_EQ(l.lines.size(), sent.size() + 1);
  EXPECT_EQ(l.lines.back(), zda);
}

TEST(ReceiverReadLoop, ALineCutAcrossTicksIsDeliveredOnceAtItsEnd) {
  const std::string line = Gga(1);
  for (std::size_t cut = 1; cut < line.size() + 2; ++cut) {
    Loop l;
    ScriptedSource port;
    const std::string bytes = line + "\r\n";
    port.waiting = bytes.substr(0, cut);
    l.loop.Tick(port);
    EXPECT_TRUE(l.lines.empty()) << "cut at " << cut;
    port.waiting = bytes.substr(cut);
    l.loop.Tick(port);
    EXPECT_EQ(l.lines, std::vector<std::string>{line}) << "cut at " << cut;
    EXPECT_TRUE(l.loop.Pending().empty());
  }
}

TEST(ReceiverReadLoop, AFailingHandlerLeavesTheLinesAfterItForTheNextTick) {
  Loop l;
  ScriptedSource port;
  l.loop.OnNewCommand = [&](const std::string& line) {
    l.lines.push_back(line);
    if (l.lines.size() == 1) throw std::runtime_error("owner failed");
  };
  port.waiting = Gga(1) + "\r\n" + Gga(2) + "\r\n" + Gga(3) + "\r\n";
  EXPECT_THROW(l.loop.Tick(port), std::runtime_error);
  EXPECT_EQ(l.lines.size(), 1u);
  EXPECT_EQ(l.loop.Nmea().FixQuality(), 4) << "the failed line was decoded all the same";
  l.loop.Tick(port);  // nothing new waits: the lines left behind go out
  EXPECT_EQ(l.lines, (std::vector<std::string>{Gga(1), Gga(2), Gga(3)}));
}

TEST(ReceiverReadLoop, ANestedTickFromAHandlerWaits) {
  Loop l;
  ScriptedSource port;
  l.loop.OnNewCommand = [&](const std::string& line) {
    l.lines.push_back(line);
    if (l.lines.size() == 1) {
      port.waiting += Gga(3) + "\r\n";
      l.loop.Tick(port);  // a modal message's event loop
    }
  };
  port.waiting = Gga(1) + "\r\n" + Gga(2) + "\r\n";
  l.loop.Tick(port);
  EXPECT_EQ(l.lines, (std::vector<std::string>{Gga(1), Gga(2)}));
  l.loop.Tick(port);
  EXPECT_EQ(l.lines, (std::vector<std::string>{Gga(1), Gga(2), Gga(3)}));
}

TEST(ReceiverReadLoop, OneIdleEventPerSilence) {
  Loop l;
  int idles = 0;
  l.loop.OnIdle = [&] { ++idles; };
  l.loop.Start("");
  l.loop.Receive(Gga(1) + "\r\n");
  const struct {
    bool data;
    int idles;
  } ticks[] = {{false, 0}, {false, 1}, {false, 1}, {true, 1}, {false, 2}, {false, 2}};
  for (const auto& t : ticks) {
    if (t.data) l.loop.Receive(Gga(2) + "\r\n");
    l.loop.Watch();
    EXPECT_EQ(idles, t.idles);
  }
  EXPECT_EQ(l.loop.Nmea().FixQuality(), 0) << "a silence forgets the last fix";
}

TEST(ReceiverReadLoop, RawLogFollowsItsSettingsLineByLine) {
  const gnsstest::ScratchDir scratch;
  const std::string path = scratch.File("raw.log");
  Loop l;
  std::vector<std::string> errors;
  l.loop.OnLogError = [&](const std::string& message) { errors.push_back(message); };
  l.loop.Start(path);
  l.loop.LogLines = true;
  const std::string damaged = "$GPGGA,1*00";
  l.loop.Receive(Gga(1) + "\r\n" + damaged + "\r\n");
  l.loop.LogLines = false;
  l.loop.Receive(Gga(2) + "\r\n");
  l.loop.Stop();
  EXPECT_EQ(gnsstest::ReadFile(path), Gga(1) + "\r\n" + damaged + "\r\n");
  EXPECT_EQ(l.lines, (std::vector<std::string>{Gga(1), Gga(2)})) << "a damaged sentence is only logged";
  EXPECT_TRUE(errors.empty());

  l.loop.Start(scratch.File("no folder/raw.log"));
  l.loop.Start(scratch.File("no folder/raw.log"));
  EXPECT_EQ(errors, (std::vector<std::string>(2, "Raw log could not be opened: " + scratch.File("no folder/raw.log") +
                                                   ": No such file or directory")));
}

TEST(ReceiverReadLoop, ReadsAPseudoTerminalToTheLastLine) {
  gnsstest::PtyPair device;
  ASSERT_TRUE(device.ok());
  TerminalSource port(device.path());
  ASSERT_TRUE(port.ok());
  Loop l;
  std::string stream;
  std::vector<std::string> sent;
  for (int i = 0; i < 400; ++i) {
    sent.push_back(Gga(i));
    stream += sent.back() + "\r\n";
  }
  // The terminal queues a few kilobytes: the device writes what it takes,
  // the loop ticks, until the device has written everything.
  std::size_t written = 0;
  for (int ticks = 0; l.lines.size() < sent.size() && ticks < 100000; ++ticks) {
    if (written < stream.size()) {
      const ssize_t n = ::write(device.master(), stream.data() + written, stream.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
    }
    l.loop.Tick(port);
  }
  EXPECT_EQ(written, stream.size());
  EXPECT_EQ(l.lines, sent);
}

// The device hangs up while a line a failing handler left behind waits and
// a correction writer (the NTRIP worker) writes into the same descriptor: the
// tick delivers that line and reports the hang-up; the receiver then cuts
// the writer off and closes the descriptor, and no correction lands in what
// reuses the descriptor's number.
TEST(ReceiverReadLoop, AHangUpIsReportedAfterTheLinesReceivedBefore) {
  gnsstest::ScratchDir scratch;
  gnsstest::PtyPair device;
  ASSERT_TRUE(device.ok());
  TerminalSource port(device.path());
  ASSERT_TRUE(port.ok());
  Loop l;
  l.loop.OnNewCommand = [&](const std::string& line) {
    l.lines.push_back(line);
    if (l.lines.size() == 1) throw std::runtime_error("owner failed");
  };
  CorrectionSink sink;
  sink.Attach(port.descriptor());
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    while (!stop) {
      sink.Write("RTCM");
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });

  EXPECT_FALSE(l.loop.Tick(port));
  const std::string bytes = Gga(1) + "\r\n" + Gga(2) + "\r\n$GPGGA,1";
  device.Write(bytes);
  ASSERT_TRUE(device.WaitQueued(bytes.size()));
  EXPECT_THROW(l.loop.Tick(port), std::runtime_error);
  device.CloseDevice();
  EXPECT_TRUE(l.loop.Tick(port));
  EXPECT_EQ(l.lines, (std::vector<std::string>{Gga(1), Gga(2)}));
  EXPECT_EQ(l.loop.Pending(), "$GPGGA,1");

  sink.Invalidate();
  port.Close();
  const std::string other = scratch.File("other");
  const int reused = ::open(other.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  stop = true;
  writer.join();
  ASSERT_GE(reused, 0);
  struct stat info {};
  ::fstat(reused, &info);
  ::close(reused);
  EXPECT_EQ(info.st_size, 0);
  EXPECT_EQ(sink.Write("late"), 0u);
}

}  // namespace
