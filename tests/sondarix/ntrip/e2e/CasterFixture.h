#pragma once
// The NTRIP window and the GNSS receiver on a pseudo-terminal, connected to
// RTKLIB's str2str as the caster on 127.0.0.1, for the caster tests.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../../SondarixTestEnv.h"
#include "../../gnss/GnssTestSupport.h"
#include "../ChildProcess.h"
#include "../LoopbackSockets.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"
#include "sondarix/ntrip/TTavmorNTRIPClient.h"
#include "sondarix/windows/TfrmNTRIPSettings.h"
#include "tests/support/WaitLimit.h"

namespace castertest {

using gnsstest::FreeLoopbackPort;
using gnsstest::PtyPair;
using gnsstest::RunUntil;
using ntriptest::ChildProcess;
using ntriptest::ConnectLoopback;
using sondarix_test::Sandbox;

inline std::string RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

// str2str relaying its TCP input to an NTRIP caster with one mount point.
class Caster {
 public:
  Caster() : feedPort_(FreeLoopbackPort()), casterPort_(FreeLoopbackPort()) {}
  ~Caster() { Stop(); }
  bool Start() {
    process_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        "str2str", "-in", "tcpsvr://:" + std::to_string(feedPort_), "-out",
        "ntripc://user:pw@:" + std::to_string(casterPort_) +
            "/MNT:MNT;RTCM 3.2;1004(1),1006(10);2;GPS;SIM;TUR;41.00;29.00;1;0;sim;none;B;N;0;"},
        SIGKILL);  // str2str may hang in its own shutdown on SIGTERM; the caster just dies
    if (!process_->Started()) return false;
    return RunUntil([&] {
      const int probe = ConnectLoopback(casterPort_);
      if (probe < 0) return false;
      ::close(probe);
      return true;
    }, kWaitLimitMs);
  }
  void Stop() {
    if (feed_ >= 0) ::close(feed_);
    feed_ = -1;
    process_.reset();
  }
  // Feeds bytes to the caster's input, which relays them to its clients.
  bool Feed(const std::string& bytes) {
    if (feed_ < 0) feed_ = ConnectLoopback(feedPort_);
    if (feed_ < 0) return false;
    return ::send(feed_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  int port() const { return casterPort_; }

 private:
  int feedPort_;
  int casterPort_;
  int feed_ = -1;
  std::unique_ptr<ChildProcess> process_;
};

// Byte-for-byte equality, reported by size and first difference.
inline ::testing::AssertionResult SameBytes(const std::string& got, const std::string& fed) {
  if (got == fed) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < got.size() && at < fed.size() && got[at] == fed[at]) ++at;
  return ::testing::AssertionFailure() << got.size() << " bytes arrived of " << fed.size()
                                       << " fed, first difference at byte " << at;
}

inline bool Logged(const TfrmNTRIPSettings& w, const std::string& text) {
  for (const QString& line : w.memoLog->toPlainText().split('\n'))
    if (line.toStdString().size() > 9 && line.toStdString().substr(9) == text) return true;
  return false;
}

class NtripCaster : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QStandardPaths::findExecutable("str2str").isEmpty()) {
      if (qEnvironmentVariable("CI") == "true") FAIL() << "str2str is not installed";
      GTEST_SKIP() << "str2str is not installed";
    }
    sandbox_.WriteIni("[SERIAL_DEVICES]\r\nCOM1=" + receiverPty_.path() + "\r\nCOM2=" +
                      outputPty_.path() + "\r\n");
    ASSERT_TRUE(caster_.Start());
    receiver_.Port = 1;
    receiver_.BaudRate = 115200;
    receiver_.Open();
    ASSERT_TRUE(receiver_.Connected());
    window_ = std::make_unique<TfrmNTRIPSettings>();
    window_->SetGPSPort(receiver_.Sink(), "COM1");
    window_->edtServer->setText("127.0.0.1");
    window_->edtPort->setText(QString::number(caster_.port()));
    window_->edtUsername->setText("user");
    window_->edtPassword->setText("pw");
  }
  void TearDown() override {
    window_.reset();
    receiver_.Close();
  }
  void ConnectToMount() {
    window_->boxMountpoint->clear();
    window_->boxMountpoint->addItem("MNT");
    window_->btnConnect->click();
    ASSERT_TRUE(RunUntil([&] { return window_->Client->Status() == nsConnected ||
                                      window_->Client->Status() == nsReceiving; }));
  }
  // Feeds `bytes` (in pieces) and collects what reaches `pty` until all is there.
  std::string FeedAndCollect(const std::string& bytes, const PtyPair& pty) {
    std::string arrived;
    for (std::size_t at = 0; at < bytes.size(); at += 1000) {
      EXPECT_TRUE(caster_.Feed(bytes.substr(at, 1000)));
      RunUntil([&] { return (arrived += pty.ReadAvailable()).size() >= std::min(bytes.size(), at + 1000); },
               kWaitLimitMs);
    }
    RunUntil([&] { return (arrived += pty.ReadAvailable()).size() >= bytes.size(); }, kWaitLimitMs);
    return arrived;
  }

  Sandbox sandbox_;
  PtyPair receiverPty_;
  PtyPair outputPty_;
  Caster caster_;
  TTavmorSerialGPS receiver_;
  std::unique_ptr<TfrmNTRIPSettings> window_;
};

}  // namespace castertest
