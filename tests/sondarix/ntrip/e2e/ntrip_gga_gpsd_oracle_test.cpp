// The GGA uploads a caster records, decoded by gpsd (an independent NMEA
// decoder reading them from a pseudo-terminal): they carry the position the
// client was given, and go out every GGAInterval seconds while data flows.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "../../gnss/GnssTestSupport.h"
#include "../NtripTestSupport.h"
#include "tests/support/WaitLimit.h"

namespace {

using namespace ntriptest;

TEST(NtripGgaGpsdOracle, UploadsDecodeToThePositionSentAtTheInterval) {
  const QString gpsd = QStandardPaths::findExecutable("gpsd", {"/usr/sbin", "/usr/bin", "/sbin"});
  if (gpsd.isEmpty()) {
    if (qEnvironmentVariable("CI") == "true") FAIL() << "gpsd is not installed";
    GTEST_SKIP() << "gpsd is not installed";
  }
  constexpr double kLatitude = -41.123456789;
  constexpr double kLongitude = 29.987654321;

  std::mutex mutex;
  std::vector<std::pair<Clock::time_point, std::string>> uploads;
  ScriptedCaster caster({[&](CasterConnection& c) {
    c.ReadRequest();
    c.Send("ICY 200 OK\r\n");
    const auto end = Clock::now() + std::chrono::milliseconds(4600);
    while (Clock::now() < end) {
      c.Send(std::string(100, '\xd3'));  // data every 200 ms
      const std::string line = c.ReadLine(200);
      if (!line.empty()) {
        std::lock_guard<std::mutex> lock(mutex);
        uploads.emplace_back(Clock::now(), line);
      }
    }
    c.WaitClosed(kWaitLimitMs);
  }});
  ManualLoop loop;
  TTavmorNTRIPClient client(loop);
  PointAt(client, caster.port(), "MNT");
  client.GGAInterval = 1;
  client.UpdatePosition(kLatitude, kLongitude, 42.25);
  client.Connect();
  PumpFor(client, 5000);
  client.Disconnect();

  std::vector<std::pair<Clock::time_point, std::string>> recorded;
  {
    std::lock_guard<std::mutex> lock(mutex);
    recorded = uploads;
  }
  ASSERT_GE(recorded.size(), 4u);
  // Never sooner than the interval (less the caster's 200 ms read); a busy
  // machine may only make an upload later, so no upper bound is asserted.
  for (std::size_t i = 1; i < recorded.size(); ++i) {
    const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(recorded[i].first - recorded[i - 1].first);
    EXPECT_GE(gap.count(), 800) << i;
  }

  gnsstest::PtyPair device;
  const int port = gnsstest::FreeLoopbackPort();
  QTemporaryDir dir;
  QProcess daemon;
  daemon.setProcessChannelMode(QProcess::MergedChannels);
  daemon.start(gpsd, {"-N", "-n", "-b", "-S", QString::number(port), "-F", dir.filePath("gpsd.sock"),
                      QString::fromStdString(device.path())});
  ASSERT_TRUE(daemon.waitForStarted(5000));
  QTcpSocket watch;
  ASSERT_TRUE(gnsstest::RunUntil([&] {
    if (watch.state() == QAbstractSocket::UnconnectedState) watch.connectToHost("127.0.0.1", port);
    return watch.state() == QAbstractSocket::ConnectedState;
  }, kWaitLimitMs));
  watch.write("?WATCH={\"enable\":true,\"json\":true}\n");
  std::vector<QJsonObject> fixes;
  bool deviceActive = false;
  auto read = [&] {
    while (watch.canReadLine()) {
      const QJsonObject object = QJsonDocument::fromJson(watch.readLine()).object();
      const QString kind = object.value("class").toString();
      if (kind == "DEVICES" || kind == "DEVICE") deviceActive = true;
      if (kind == "TPV" && object.contains("lat")) fixes.push_back(object);
    }
  };
  ASSERT_TRUE(gnsstest::RunUntil([&] { read(); return deviceActive; }, kWaitLimitMs));
  for (const auto& [when, line] : recorded) {
    device.Write(line + "\r\n");
    gnsstest::RunFor(150);
  }
  gnsstest::RunUntil([&] { read(); return fixes.size() >= recorded.size(); }, kWaitLimitMs);
  daemon.terminate();
  daemon.waitForFinished(5000);

  ASSERT_GE(fixes.size(), recorded.size() - 1);
  for (const QJsonObject& fix : fixes) {
    // Four decimals of a minute: within 0.00005' = 8.3e-7 degrees.
    EXPECT_NEAR(fix.value("lat").toDouble(), kLatitude, 9e-7);
    EXPECT_NEAR(fix.value("lon").toDouble(), kLongitude, 9e-7);
    EXPECT_NEAR(fix.value("altMSL").toDouble(), 42.3, 1e-9);
  }
}

}  // namespace
