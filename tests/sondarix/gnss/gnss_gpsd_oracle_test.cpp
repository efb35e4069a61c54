// The component's decoded positions, speeds and courses against gpsd, an
// independent NMEA decoder, both reading the same simulated survey from their
// own pseudo-terminal (the simulator mirrors the GNSS stream). gpsd listens on
// 127.0.0.1 only and reports JSON; epochs compare where both decoders are
// meant to agree: fixes with a position, RMC with status A. NUL bytes are
// left out of the defects: this component drops them and decodes the
// sentence, gpsd discards such a sentence.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <cmath>
#include <map>
#include <string>

#include "GnssTestSupport.h"
#include "sondarix/gnss/NmeaSentence.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"

namespace {

using namespace gnsstest;

struct Fix {
  double lat = 0;
  double lon = 0;
  double alt = 0;
};
struct Motion {
  double speedKmh = 0;
  double course = 0;
};

// "2026-12-12T07:00:08.200Z" -> "070008.20", the GGA/RMC time field.
std::string TimeKey(const QString& iso) {
  const QString clock = iso.mid(11, 11);  // 07:00:08.20
  return (clock.mid(0, 2) + clock.mid(3, 2) + clock.mid(6, 5)).toStdString();
}

TEST(GnssGpsdOracle, PositionsSpeedsAndCoursesAgree) {
  const QString gpsd = QStandardPaths::findExecutable("gpsd", {"/usr/sbin", "/usr/bin", "/sbin"});
  if (gpsd.isEmpty()) {
    if (qEnvironmentVariable("CI") == "true") FAIL() << "gpsd is not installed";
    GTEST_SKIP() << "gpsd is not installed";
  }
  ScratchDir scratch;
  const std::string script = scratch.File("oracle.vxsim");
  {
    std::ofstream(script, std::ios::binary)
        << RunTool({"generate", "survey", "--duration", "24", "--rate", "5", "--defects", "checksum",
                    "nochecksum", "void", "empty", "split", "cr"});
  }
  Simulator sim({"--speed", "3", "--mirror", "--linger", "1"}, script);
  ASSERT_FALSE(sim.Port("gnss_mirror").empty());

  const int port = FreeLoopbackPort();
  QProcess daemon;
  daemon.setProcessChannelMode(QProcess::MergedChannels);
  // -b: never write to the device; -S: JSON port on the loopback interface.
  daemon.start(gpsd, {"-N", "-n", "-b", "-S", QString::number(port), "-F",
                      QString::fromStdString(scratch.File("gpsd.sock")),
                      QString::fromStdString(sim.Port("gnss_mirror"))});
  ASSERT_TRUE(daemon.waitForStarted(5000));

  QTcpSocket client;
  ASSERT_TRUE(RunUntil([&] {
    if (client.state() == QAbstractSocket::UnconnectedState) client.connectToHost("127.0.0.1", port);
    return client.state() == QAbstractSocket::ConnectedState;
  }, 10000)) << "gpsd did not listen";
  client.write("?WATCH={\"enable\":true,\"json\":true}\n");
  std::map<std::string, QJsonObject> reports;
  bool deviceActive = false;
  auto readReports = [&] {
    while (client.canReadLine()) {
      const QJsonObject object = QJsonDocument::fromJson(client.readLine()).object();
      const QString kind = object.value("class").toString();
      if (kind == "DEVICES" || kind == "DEVICE") deviceActive = true;
      if (kind == "TPV" && object.contains("time")) reports[TimeKey(object.value("time").toString())] = object;
    }
  };
  ASSERT_TRUE(RunUntil([&] {
    readReports();
    return deviceActive;
  }, 10000));

  scratch.MapPorts("COM3=" + sim.Port("gnss") + "\r\n");
  TTavmorSerialGPS gps;
  gps.Port = 3;
  std::map<std::string, Fix> fixes;
  std::map<std::string, Motion> motions;
  std::string pendingTime;
  std::string lastRmcTime;
  auto settleRmc = [&] {
    if (lastRmcTime.empty()) return;
    motions[lastRmcTime] = {gps.Speed(), static_cast<double>(gps.GetCourse())};
    lastRmcTime.clear();
  };
  gps.OnNewCommand = [&](const std::string& line) {
    settleRmc();  // the previous RMC line has been decoded by now
    const auto fields = SplitFields(line.substr(0, line.find('*')), ',');
    pendingTime.clear();
    if (line.size() > 6 && line.compare(3, 3, "GGA") == 0 && fields.size() > 6 && fields[6] != "0" &&
        !fields[6].empty()) {
      pendingTime = fields[1];
    }
    if (line.size() > 6 && line.compare(3, 3, "RMC") == 0 && fields.size() > 2 && fields[2] == "A") {
      lastRmcTime = fields[1];
    }
  };
  gps.OnPosition3DChange = [&](long double lat, long double lon, long double alt) {
    if (!pendingTime.empty()) {
      fixes[pendingTime] = {static_cast<double>(lat), static_cast<double>(lon), static_cast<double>(alt)};
    }
  };
  gps.Open();
  ASSERT_TRUE(gps.Connected()) << gps.OpenError();
  sim.Start();
  RunUntil([&] {
    readReports();
    return sim.Finished();
  }, 60000);
  EXPECT_EQ(sim.ExitCode(), 0) << "the simulator closed a device with bytes gpsd or the receiver had not read";
  RunFor(300);
  readReports();
  settleRmc();
  gps.Close();
  daemon.terminate();
  daemon.waitForFinished(5000);

  int positionsCompared = 0;
  int motionsCompared = 0;
  for (const auto& [time, report] : reports) {
    if (report.value("mode").toInt() < 2 || !report.contains("lat")) continue;
    const auto fix = fixes.find(time);
    if (fix != fixes.end()) {
      ++positionsCompared;
      // gpsd prints degrees with 9 decimals and heights with 3.
      EXPECT_NEAR(fix->second.lat, report.value("lat").toDouble(), 6e-10) << time;
      EXPECT_NEAR(fix->second.lon, report.value("lon").toDouble(), 6e-10) << time;
      EXPECT_NEAR(fix->second.alt, report.value("altMSL").toDouble(), 6e-4) << time;
    }
    const auto motion = motions.find(time);
    if (motion != motions.end() && report.contains("speed") && report.contains("track")) {
      ++motionsCompared;
      EXPECT_NEAR(motion->second.speedKmh / 3.6, report.value("speed").toDouble(), 6e-4) << time;
      EXPECT_NEAR(motion->second.course, report.value("track").toDouble(), 6e-5) << time;
    }
  }
  EXPECT_GE(positionsCompared, 40) << reports.size() << " gpsd reports, " << fixes.size() << " fixes";
  EXPECT_GE(motionsCompared, 40);
}

}  // namespace
