// The NTRIP window and the GNSS receiver against RTKLIB's str2str as the
// caster on 127.0.0.1: the source table, corrections fed to the caster
// arriving byte for byte at the receiver's pseudo-terminal or at a separate
// output port, a refused login, a caster that dies and comes back, and the
// receiver's port closed and opened again.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>

#include "../../gnss/RtcmTestSupport.h"
#include "CasterFixture.h"
#include "sondarix/windows/TfRTCMParsing.h"
#include "tests/support/WaitLimit.h"

namespace {

using castertest::Logged;
using castertest::NtripCaster;
using castertest::RandomBytes;
using castertest::SameBytes;
using gnsstest::RunUntil;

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
  ASSERT_TRUE(RunUntil([&] { return Logged(*window_, "Reconnect attempt 1/10"); }, kWaitLimitMs));
  ASSERT_TRUE(caster_.Start());
  ASSERT_TRUE(RunUntil([&] { return window_->Client->Connected(); }, kWaitLimitMs));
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
