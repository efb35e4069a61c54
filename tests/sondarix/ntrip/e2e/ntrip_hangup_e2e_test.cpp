// The receiver's device hangs up again and again while str2str keeps feeding
// corrections, and comes back each time; the port is handed to the NTRIP
// window at every opening, as the main window's NTRIP command does. The
// worker writes into the port and hands chunks, status and log lines to the
// window thread all the while. The thread sanitizer build runs this test: no
// program of its own is started through QProcess here (see ChildProcess.h).
#include <gtest/gtest.h>

#include "CasterFixture.h"
#include "tests/support/WaitLimit.h"

namespace {

using castertest::NtripCaster;
using castertest::RandomBytes;
using castertest::SameBytes;
using gnsstest::PtyPair;
using gnsstest::RunUntil;

TEST_F(NtripCaster, CorrectionsGoOnThroughRepeatedHangUps) {
  ConnectToMount();
  receiver_.Close();
  receiver_.Delay = 10;
  long long fed = 0;
  const auto feed = [&](const std::string& bytes) {
    EXPECT_TRUE(caster_.Feed(bytes));
    fed += static_cast<long long>(bytes.size());
  };
  constexpr int kCycles = 19;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    SCOPED_TRACE(cycle);
    PtyPair device;
    ASSERT_TRUE(device.ok());
    sandbox_.WriteIni("[SERIAL_DEVICES]\r\nCOM1=" + device.path() + "\r\n");
    receiver_.Open();
    ASSERT_TRUE(receiver_.Connected()) << receiver_.OpenError();
    window_->SetGPSPort(receiver_.Sink(), "COM1");
    const std::string bytes = RandomBytes(500, 100 + cycle);
    EXPECT_TRUE(SameBytes(FeedAndCollect(bytes, device), bytes));
    fed += static_cast<long long>(bytes.size());
    // Corrections keep coming while the device goes away.
    feed(RandomBytes(2000, 200 + cycle));
    device.CloseDevice();
    feed(RandomBytes(2000, 300 + cycle));
    ASSERT_TRUE(RunUntil([&] { return !receiver_.Connected(); }, kWaitLimitMs));
    // What was fed around the hang-up has passed before the next device opens.
    ASSERT_TRUE(RunUntil([&] { return window_->Client->BytesReceived() == fed; }));
  }
  EXPECT_TRUE(window_->Client->Connected());
}

}  // namespace
