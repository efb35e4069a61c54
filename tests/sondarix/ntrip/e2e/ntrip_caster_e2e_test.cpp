// The NTRIP window and the GNSS receiver against RTKLIB's str2str as the
// caster on 127.0.0.1: the source table, corrections fed to the caster
// arriving byte for byte at the receiver's pseudo-terminal or at a separate
// output port, a refused login, a caster that dies and comes back, and the
// receiver's port closed and opened again.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <random>

#include "../../SondarixTestEnv.h"
#include "../../gnss/GnssTestSupport.h"
#include "../NtripTestSupport.h"
#include "../../gnss/RtcmTestSupport.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"
#include "sondarix/windows/TfRTCMParsing.h"
#include "sondarix/windows/TfrmNTRIPSettings.h"
#include "sondarix/ntrip/TTavmorNTRIPClient.h"

namespace {

using gnsstest::PtyPair;
using ntriptest::ConnectLoopback;
using gnsstest::FreeLoopbackPort;
using gnsstest::RunUntil;
using sondarix_test::Sandbox;

std::string RandomBytes(std::size_t count, unsigned seed) {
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
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start("str2str",
                   {"-in", QString("tcpsvr://:%1").arg(feedPort_), "-out",
                    QString("ntripc://user:pw@:%1/MNT:MNT;RTCM 3.2;1004(1),1006(10);2;GPS;SIM;TUR;"
                            "41.00;29.00;1;0;sim;none;B;N;0;")
                        .arg(casterPort_)});
    if (!process_.waitForStarted(5000)) return false;
    return RunUntil([&] {
      const int probe = ConnectLoopback(casterPort_);
      if (probe < 0) return false;
      ::close(probe);
      return true;
    }, 10000);
  }
  void Stop() {
    if (feed_ >= 0) ::close(feed_);
    feed_ = -1;
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(5000);
    }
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
  QProcess process_;
};

// Byte-for-byte equality, reported by size and first difference.
::testing::AssertionResult SameBytes(const std::string& got, const std::string& fed) {
  if (got == fed) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < got.size() && at < fed.size() && got[at] == fed[at]) ++at;
  return ::testing::AssertionFailure() << got.size() << " bytes arrived of " << fed.size()
                                       << " fed, first difference at byte " << at;
}

bool Logged(const TfrmNTRIPSettings& w, const std::string& text) {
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
      RunUntil([&] { return (arrived += pty.ReadAvailable()).size() >= std::min(bytes.size(), at + 1000); }, 5000);
    }
    RunUntil([&] { return (arrived += pty.ReadAvailable()).size() >= bytes.size(); }, 5000);
    return arrived;
  }

  Sandbox sandbox_;
  PtyPair receiverPty_;
  PtyPair outputPty_;
  Caster caster_;
  TTavmorSerialGPS receiver_;
  std::unique_ptr<TfrmNTRIPSettings> window_;
};

TEST_F(NtripCaster, FetchSourcesListsTheMountPoint) {
  window_->btnFetchSources->click();
  ASSERT_TRUE(RunUntil([&] { return Logged(*window_, "Found 1 mount points"); }));
  EXPECT_EQ(window_->boxMountpoint->currentText(), "MNT");
  EXPECT_EQ(window_->Client->MountPointNMEA(), (std::vector<std::string>{"1"}));
  EXPECT_TRUE(window_->btnFetchSources->isEnabled());
}

TEST_F(NtripCaster, CorrectionsReachTheReceiverThenTheOutputPort) {
  ConnectToMount();
  const std::string first = RandomBytes(6000, 1);
  EXPECT_TRUE(SameBytes(FeedAndCollect(first, receiverPty_), first));
  gnsstest::RunFor(300);  // the window thread's copies of those chunks are handled before the switch

  window_->boxOutputPort->setCurrentIndex(window_->boxOutputPort->findText("COM2"));
  window_->chkOutputPort->setChecked(true);
  ASSERT_TRUE(window_->OutputPortOpen());
  QProcess stty;
  stty.start("stty", {"-F", QString::fromStdString(outputPty_.path()), "-a"});
  stty.waitForFinished(5000);
  const QString settings = stty.readAllStandardOutput();
  EXPECT_TRUE(settings.contains("speed 115200 baud")) << settings.toStdString();
  EXPECT_TRUE(settings.contains(" cs8")) << settings.toStdString();
  EXPECT_TRUE(settings.contains("-parenb")) << settings.toStdString();
  EXPECT_TRUE(settings.contains("-cstopb")) << settings.toStdString();

  const std::string second = RandomBytes(6000, 2);
  EXPECT_TRUE(SameBytes(FeedAndCollect(second, outputPty_), second));
  EXPECT_EQ(receiverPty_.ReadAvailable(), "") << "the receiver gets nothing meanwhile";
}

TEST_F(NtripCaster, AWrongPasswordShowsThe401Text) {
  window_->edtPassword->setText("wrong");
  window_->boxMountpoint->addItem("MNT");
  window_->btnConnect->click();
  ASSERT_TRUE(RunUntil([&] { return Logged(*window_, "401 - Invalid username or password"); }));
  EXPECT_FALSE(Logged(*window_, "Connection closed"));
  window_->Client->Disconnect();
}

TEST_F(NtripCaster, ACasterThatComesBackIsReconnected) {
  ConnectToMount();
  EXPECT_TRUE(SameBytes(FeedAndCollect("before", receiverPty_), "before"));
  caster_.Stop();
  ASSERT_TRUE(RunUntil([&] { return Logged(*window_, "Reconnect attempt 1/10"); }, 15000));
  ASSERT_TRUE(caster_.Start());
  ASSERT_TRUE(RunUntil([&] { return window_->Client->Connected(); }, 20000));
  const std::string after = RandomBytes(3000, 3);
  EXPECT_TRUE(SameBytes(FeedAndCollect(after, receiverPty_), after));
}

TEST_F(NtripCaster, CorrectionsFollowTheReceiverThroughStopAndStart) {
  ConnectToMount();
  receiver_.Close();
  EXPECT_TRUE(caster_.Feed("while closed"));
  gnsstest::RunFor(300);
  receiver_.Open();
  ASSERT_TRUE(receiver_.Connected());
  receiverPty_.ReadAvailable();
  const std::string again = RandomBytes(2000, 4);
  EXPECT_TRUE(SameBytes(FeedAndCollect(again, receiverPty_), again));
}

}  // namespace

// str2str's frames of two stations (A, B, A) relayed by the caster: each
// change is one window line and one Events.log line; the report over the
// client's last 8192 bytes names what gpsdecode reads from the same bytes.
TEST_F(NtripCaster, BaseStationChangesAndTheReportOfTheRelayedStream) {
  ConnectToMount();
  const std::string stream = rtcmtest::Fixture("two_stations.rtcm3");
  ASSERT_FALSE(stream.empty());
  EXPECT_TRUE(SameBytes(FeedAndCollect(stream, receiverPty_), stream));
  const auto baseLines = [&] {
    std::vector<std::string> lines;
    for (const QString& line : window_->memoLog->toPlainText().split('\n'))
      if (line.mid(9).startsWith("Base #")) lines.push_back(line.mid(9).toStdString());
    return lines;
  };
  ASSERT_TRUE(RunUntil([&] { return baseLines().size() == 3; }));
  EXPECT_EQ(baseLines()[1].substr(0, 9), "Base #17:");
  std::string events;
  ReadWholeFile(EventsLogPath(), events);
  EXPECT_EQ(std::count(events.begin(), events.end(), '\n'), 3);

  window_->Button1->click();
  ASSERT_NE(fRTCMParsing, nullptr);
  const QStringList report = fRTCMParsing->MemoRTCM->toPlainText().split('\n');
  const std::string last = stream.substr(stream.size() - 8192);
  QProcess gpsdecode;
  gpsdecode.start("gpsdecode", {});
  ASSERT_TRUE(gpsdecode.waitForStarted(5000));
  gpsdecode.write(QByteArray::fromStdString(last));
  gpsdecode.closeWriteChannel();
  ASSERT_TRUE(gpsdecode.waitForFinished(10000));
  QJsonObject arp, descriptors;
  for (const QByteArray& line : gpsdecode.readAllStandardOutput().split('\n')) {
    const QJsonObject json = QJsonDocument::fromJson(line).object();
    if (json["type"].toInt() == 1006) arp = json;
    if (json["type"].toInt() == 1033) descriptors = json;
  }
  ASSERT_FALSE(arp.isEmpty());
  EXPECT_TRUE(report.contains(QString("Station ID: %1").arg(arp["station_id"].toInt())));
  EXPECT_TRUE(report.contains(QString("  X: %1 m").arg(arp["x"].toDouble(), 0, 'f', 4)));
  EXPECT_TRUE(report.contains("Receiver Type: " + descriptors["receiver"].toString()));
  EXPECT_TRUE(report.contains("Antenna Type: " + descriptors["desc"].toString()));
  fRTCMParsing->hide();
}
