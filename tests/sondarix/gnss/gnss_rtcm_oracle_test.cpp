// The RTCM report and station conversion against tools nobody here wrote:
// gpsdecode (station, descriptors, ECEF of str2str's frames), convbin (the
// RINEX header of the same frames), CartConvert (ECEF to WGS 84) and
// GeodSolve on a sphere (distance and bearing to the base).
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "RtcmTestSupport.h"
#include "platform/NumberText.h"
#include "sondarix/gnss/RtcmReport.h"
#include "sondarix/gnss/StationArp.h"
#include "tests/geodesy/OracleTool.h"

namespace {

using namespace rtcmtest;
using Lines = std::vector<std::string>;

std::string LineAfter(const Lines& lines, const std::string& prefix) {
  for (const auto& line : lines)
    if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
  return "<missing " + prefix + ">";
}

std::string FixturePath(const std::string& name) {
  return std::string(VX_SOURCE_DIR) + "/tests/fixtures/rtcm/" + name;
}

TEST(RtcmOracle, StationAndDescriptorsMatchGpsdecodeAndConvbin) {
  REQUIRE_ORACLE("gpsdecode");
  REQUIRE_ORACLE("convbin");
  for (const char* name : {"station_a.rtcm3", "station_b.rtcm3"}) {
    SCOPED_TRACE(name);
    const Lines report = BuildRtcmReport(Fixture(name), {}, false, 45000, "GMT+00:00").lines;
    QJsonObject arp, receiver;
    for (const auto& line : oracle::Run("gpsdecode", Fixture(name))) {
      const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
      if (json["type"].toInt() == 1005) arp = json;
      if (json["type"].toInt() == 1033) receiver = json;
    }
    ASSERT_FALSE(arp.isEmpty());
    ASSERT_FALSE(receiver.isEmpty());
    EXPECT_EQ(LineAfter(report, "Station ID: "), std::to_string(arp["station_id"].toInt()));
    EXPECT_EQ(LineAfter(report, "  X: "), FloatToStrF(arp["x"].toDouble(), ffFixed, 15, 4) + " m");
    EXPECT_EQ(LineAfter(report, "  Y: "), FloatToStrF(arp["y"].toDouble(), ffFixed, 15, 4) + " m");
    EXPECT_EQ(LineAfter(report, "  Z: "), FloatToStrF(arp["z"].toDouble(), ffFixed, 15, 4) + " m");
    EXPECT_EQ(LineAfter(report, "Antenna Type: "), receiver["desc"].toString().toStdString());
    EXPECT_EQ(LineAfter(report, "Antenna Serial: "), receiver["serial"].toString().toStdString());
    if (receiver["setup_id"].toInt() > 0) {
      EXPECT_EQ(LineAfter(report, "Setup ID: "), std::to_string(receiver["setup_id"].toInt()));
    }
    EXPECT_EQ(LineAfter(report, "Receiver Type: "), receiver["receiver"].toString().toStdString());
    EXPECT_EQ(LineAfter(report, "Receiver Firmware: "), receiver["firmware"].toString().toStdString());

    // convbin's RINEX header: marker name (station), receiver and antenna lines.
    const Lines header = oracle::Run(
        "sh -c 'f=$(mktemp) && convbin -r rtcm3 -tr 2024/01/01 0:0:0 -o $f " + FixturePath(name) +
            " >/dev/null 2>&1; sed -n \"1,/END OF HEADER/p\" $f; rm -f $f'",
        "");
    std::string marker, rec, ant;
    for (const auto& line : header) {
      if (line.size() < 61) continue;
      const std::string label = line.substr(60);
      if (label.rfind("MARKER NAME", 0) == 0) marker = line.substr(0, 60);
      if (label.rfind("REC # / TYPE / VERS", 0) == 0) rec = line.substr(0, 60);
      if (label.rfind("ANT # / TYPE", 0) == 0) ant = line.substr(0, 60);
    }
    const auto trimmed = [](std::string text) {
      text.erase(text.find_last_not_of(' ') + 1);
      return text;
    };
    EXPECT_EQ(StrToInt(trimmed(marker)), StrToInt(LineAfter(report, "Station ID: ")));
    ASSERT_EQ(rec.size(), 60u);
    EXPECT_EQ(trimmed(rec.substr(0, 20)), LineAfter(report, "Receiver Serial: "));
    EXPECT_EQ(trimmed(rec.substr(20, 20)), LineAfter(report, "Receiver Type: "));
    EXPECT_EQ(trimmed(rec.substr(40, 20)), LineAfter(report, "Receiver Firmware: "));
    ASSERT_EQ(ant.size(), 60u);
    EXPECT_EQ(trimmed(ant.substr(0, 20)), LineAfter(report, "Antenna Serial: "));
    EXPECT_EQ(trimmed(ant.substr(20, 20)), trimmed(LineAfter(report, "Antenna Type: ")));
  }
}

// Windows of the client's 8192 bytes over clean streams, cut anywhere inside
// frames: the report counts the frames that gpsdecode decodes from the whole
// stream and that lie wholly in the window, and finds no damage.
TEST(RtcmOracle, BufferWindowsCountTheWholeFramesGpsdecodeDecodes) {
  REQUIRE_ORACLE("gpsdecode");
  for (const char* name : {"station_a.rtcm3", "station_b.rtcm3"}) {
    SCOPED_TRACE(name);
    const std::string stream = Fixture(name);
    // gpsdecode reads the whole file as one frame after the other: where each ends.
    std::vector<std::size_t> ends;
    for (const auto& line : oracle::Run("gpsdecode", stream)) {
      const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
      if (json["class"].toString() == "RTCM3")
        ends.push_back((ends.empty() ? 0 : ends.back()) + static_cast<std::size_t>(json["length"].toInt()) + 6);
    }
    ASSERT_FALSE(ends.empty());
    ASSERT_EQ(ends.back(), stream.size()) << "the fixture is not frames back to back";
    for (std::size_t at = 0; at + 8192 <= stream.size(); at += 7) {
      std::size_t whole = 0;
      for (std::size_t i = 0; i < ends.size(); ++i) {
        const std::size_t begin = i == 0 ? 0 : ends[i - 1];
        if (begin >= at && ends[i] <= at + 8192) ++whole;
      }
      const Lines report = BuildRtcmReport(stream.substr(at, 8192), {}, false, 45000, "GMT+00:00").lines;
      ASSERT_EQ(report.back(), "Total: " + std::to_string(whole) + " RTCM messages parsed") << "window at " << at;
    }
  }
}

TEST(RtcmOracle, StationPositionsMatchCartConvert) {
  REQUIRE_ORACLE("CartConvert");
  // The published frame, then bases near both poles and elsewhere.
  const StationArp published = DecodeStationArp(PublishedFrame().substr(3, 19));
  std::vector<std::array<double, 3>> ecef = {{published.x, published.y, published.z}};
  const Lines forward = oracle::Run("CartConvert -p 9", "89.99 30 50\n-89.99 -150 12.3456\n41.0123 29.0234 114.56\n-33.9 151.2 -20\n0 0 0\n");
  for (const auto& line : forward) {
    const auto v = oracle::Numbers(line);
    ASSERT_EQ(v.size(), 3u);
    ecef.push_back({v[0], v[1], v[2]});
  }
  // Both sides get the same 0.1 mm coordinates a frame carries.
  std::string input;
  for (auto& p : ecef) {
    for (double& v : p) v = static_cast<double>(StrToFloat(FloatToStrF(v, ffFixed, 18, 4)));
    input += FloatToStrF(p[0], ffFixed, 18, 4) + " " + FloatToStrF(p[1], ffFixed, 18, 4) + " " +
             FloatToStrF(p[2], ffFixed, 18, 4) + "\n";
  }
  const Lines reverse = oracle::Run("CartConvert -r -p 12", input);
  ASSERT_EQ(reverse.size(), ecef.size());
  for (std::size_t i = 0; i < ecef.size(); ++i) {
    SCOPED_TRACE(reverse[i]);
    const auto expected = oracle::Numbers(reverse[i]);
    const Wgs84Position got = StationEcefToWgs84(ecef[i][0], ecef[i][1], ecef[i][2]);
    EXPECT_NEAR(got.latitude, expected[0], 1e-8);
    EXPECT_NEAR(got.longitude, expected[1], 1e-8);
    EXPECT_NEAR(got.height, expected[2], 0.001);
  }
}

TEST(RtcmOracle, DistanceAndBearingMatchGeodSolveOnTheSphere) {
  REQUIRE_ORACLE("GeodSolve");
  const double baseLat = 41.0123, baseLon = 29.0234;
  const std::string buffer = StationFrame(7, baseLat, baseLon, 30);
  const Wgs84Position station = [&] {
    const StationArp arp = DecodeStationArp(buffer.substr(3, 19));
    return StationEcefToWgs84(arp.x, arp.y, arp.z);
  }();
  struct Case {
    double metres;
    double azimuth;  // from the vessel towards the base
  };
  const std::vector<Case> cases = {{999.9, 37}, {1000, 200}, {20000, 91}, {20001, 315}, {35001, 180}};
  std::string input;
  std::vector<std::pair<double, double>> vessels;
  for (const auto& c : cases) {
    // The vessel lies `metres` from the base, in the reverse direction.
    const Lines direct = oracle::Run("GeodSolve -e 6371000 0 -p 12",
                                     FloatToStr(station.latitude) + " " + FloatToStr(station.longitude) + " " +
                                         FloatToStr(c.azimuth + 180) + " " + FloatToStr(c.metres) + "\n");
    const auto v = oracle::Numbers(direct.at(0));
    vessels.emplace_back(v[0], v[1]);
    input += FloatToStr(v[0]) + " " + FloatToStr(v[1]) + " " + FloatToStr(station.latitude) + " " +
             FloatToStr(station.longitude) + "\n";
  }
  const Lines inverse = oracle::Run("GeodSolve -e 6371000 0 -i -p 12", input);
  ASSERT_EQ(inverse.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(inverse[i]);
    const auto v = oracle::Numbers(inverse[i]);  // azi1 azi2 s12
    const Lines report = BuildRtcmReport(buffer, {vessels[i].first, vessels[i].second, 0}, false, 45000, "GMT+00:00").lines;
    const std::string distance = LineAfter(report, "Distance to Base: ");
    const bool km = distance.substr(distance.size() - 3) == " km";
    // Exactly 1000 m may come out a hair either side of the switch to km.
    if (v[2] < 999.99) {
      EXPECT_FALSE(km);
    }
    if (v[2] > 1000.01) {
      EXPECT_TRUE(km);
    }
    const double shown = oracle::Numbers(distance).at(0);
    if (km) {
      EXPECT_NEAR(shown * 1000, v[2], 5.0 + 0.1);  // two decimals of a kilometre
    } else {
      EXPECT_NEAR(shown, v[2], 0.1);
    }
    const double bearing = std::fmod(v[0] + 360, 360);
    EXPECT_NEAR(oracle::Numbers(LineAfter(report, "Bearing to Base: ")).at(0), bearing, 0.1);
  }
}

}  // namespace
