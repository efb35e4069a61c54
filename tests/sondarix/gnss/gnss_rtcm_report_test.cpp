// The RTCM report's text, byte for byte, for its edge cases.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "RtcmTestSupport.h"
#include "platform/DateTime.h"
#include "sondarix/gnss/RtcmReport.h"

namespace {

using namespace rtcmtest;
using Lines = std::vector<std::string>;

const TDateTime kAt = EncodeDate(2024, 7, 6) + EncodeTime(10, 15, 30, 0);

RtcmReport Report(const std::string& buffer, RtcmVessel vessel = {}, bool manual = false) {
  return BuildRtcmReport(buffer, vessel, manual, kAt, "GMT+03:00");
}

Lines Header(std::size_t size) {
  return {"Sondarix - RTCM Message Parser v1.0", "2024-07-06 10:15:30 GMT+03:00",
          "Buffer size: " + std::to_string(size) + " bytes", std::string(48, '='), ""};
}

Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Line by line, so a difference names its line.
void ExpectLines(const Lines& got, const Lines& expected) {
  for (std::size_t i = 0; i < std::min(got.size(), expected.size()); ++i) EXPECT_EQ(got[i], expected[i]) << "line " << i;
  EXPECT_EQ(got.size(), expected.size());
}

std::string Descriptor1008(const std::string& type, int serialCount, const std::string& serial) {
  Bits b;
  b.Put(1008, 12).Put(77, 12).Put(type.size(), 8).Text(type).Put(0, 8).Put(static_cast<uint64_t>(serialCount), 8).Text(serial);
  return Frame(b.Bytes());
}

std::string Descriptor1033(int antennaCount, const std::string& antenna, int setup, const std::string& rest) {
  Bits b;
  b.Put(1033, 12).Put(88, 12).Put(static_cast<uint64_t>(antennaCount), 8).Text(antenna).Put(static_cast<uint64_t>(setup), 8).Text(rest);
  return Frame(b.Bytes());
}

std::string Counted(const std::string& text) { return std::string(1, static_cast<char>(text.size())) + text; }

TEST(RtcmReport, OnlyNonRtcmBytes) {
  const std::string buffer = "no frames at all, just text\r\n";
  const RtcmReport r = Report(buffer);
  ExpectLines(r.lines, Join({Header(buffer.size()),
                           {"ANTENNA REFERENCE POINT (ARP)", std::string(29, '-'), "", "RTCM MESSAGES RECEIVED",
                            std::string(22, '-'), "", std::string(48, '='), "Total: 0 RTCM messages parsed"}}));
  EXPECT_FALSE(r.base);
}

TEST(RtcmReport, FullStationWithVesselAndMessages) {
  Arp a;
  a.number = 1006;
  a.id = 2003;
  a.itrf = 14;
  a.gps = false;
  a.glonass = true;
  a.galileo = true;
  a.height = 1.2345;
  ToEcef(41, 29, 100, a.x, a.y, a.z);
  std::string buffer = Frame(ArpPayload(a));
  for (int i = 0; i < 150; ++i) buffer += OtherFrame(1077);
  buffer += OtherFrame(1004) + OtherFrame(1012) + OtherFrame(1094) + OtherFrame(1124) + OtherFrame(1114) +
            OtherFrame(1104) + OtherFrame(1134) + OtherFrame(2000);
  buffer += Descriptor1033(5, "ANT01", 4, Counted("SER1") + Counted("RX") + Counted("1.0") + Counted("RS9"));
  const RtcmReport r = Report(buffer, {41.008992, 29.0, 12.34}, true);
  const Lines expected = Join(
      {Header(buffer.size()),
       {"ANTENNA REFERENCE POINT (ARP)", std::string(29, '-'), "Station ID: 88", "ITRF Realization: 2014",
        "Station Systems: GLONASS Galileo", "Reference Station: Physical (not virtual)", "", "ECEF Coordinates:",
        "  X: 4216249.9107 m", "  Y: 2337105.4887 m", "  Z: 4162488.8066 m", "",
        "Geographic Coordinates (WGS84):", "  Latitude:  41.00000000 deg", "  Longitude: 29.00000000 deg",
        "  Altitude:  100.000 m", "", "Antenna Height (ARP to marker): 1.2345 m", "", "ANTENNA DESCRIPTOR",
        std::string(18, '-'), "Antenna Type: ANT01", "Antenna Serial: SER1", "Setup ID: 4", "",
        "RECEIVER & ANTENNA DESCRIPTORS", std::string(30, '-'), "Receiver Type: RX", "Receiver Firmware: 1.0",
        "Receiver Serial: RS9", "", "SIGNALS AVAILABLE", std::string(17, '-'), "GPS: L1 L2 L5", "GLONASS: G1 G2",
        "Galileo: E1 E5", "BeiDou: B1 B2", "QZSS", "SBAS", "NavIC/IRNSS", "", "VESSEL POSITION (sent to VRS)",
        std::string(29, '-'), "  Latitude:  41.00899200 deg", "  Longitude: 29.00000000 deg", "  Altitude:  12.3 m",
        "  Manual Position: Yes", "  GGA Lat: 4100.5395 N", "  GGA Lon: 02900.0000 E", "",
        "DISTANCE TO BASE STATION", std::string(24, '-'), "", "Distance to Base: 999.9 m",
        "Bearing to Base: 180.0 deg", "", "RTCM MESSAGES RECEIVED", std::string(22, '-'),
        "  1004 - GPS L1/L2 Extended Observations (x1)", "  1006 - Station ARP with Height (x1)",
        "  1012 - GLONASS L1/L2 Extended Observations (x1)", "  1033 - Receiver & Antenna Descriptors (x1)",
        "  1077 - GPS MSM7 (Full GPS) (x150)", "  1094 - Galileo MSM4 (x1)", "  1104 - SBAS MSM4 (x1)",
        "  1114 - QZSS MSM4 (x1)", "  1124 - BeiDou MSM4 (x1)", "  1134 - NavIC MSM4 (x1)", "  2000 - Unknown (x1)",
        "", std::string(48, '='), "Total: 160 RTCM messages parsed"}});
  ExpectLines(r.lines, expected);
  ASSERT_TRUE(r.base);
  EXPECT_EQ(r.base->id, 88);
}

TEST(RtcmReport, DistanceBoundaries) {
  // Due north of the vessel on the sphere: distance s is d(lat) * 6371000.
  const double baseLat = 40, baseLon = 30;
  const std::string buffer = StationFrame(5, baseLat, baseLon, 10);
  const auto distanceLines = [&](double metres) {
    const Lines lines = Report(buffer, {baseLat - metres / 6371000.0 * 180 / 3.141592653589793, baseLon, 0}).lines;
    Lines tail;
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].rfind("Distance to Base", 0) == 0) tail.assign(lines.begin() + static_cast<long>(i), lines.begin() + static_cast<long>(i) + 4);
    return tail;
  };
  EXPECT_EQ(distanceLines(999.9)[0], "Distance to Base: 999.9 m");
  EXPECT_EQ(distanceLines(1000.01)[0], "Distance to Base: 1.00 km");
  EXPECT_EQ(distanceLines(19999.9), (Lines{"Distance to Base: 20.00 km", "Bearing to Base: 0.0 deg", "",
                                           "RTCM MESSAGES RECEIVED"}));
  EXPECT_EQ(distanceLines(20001)[3], "NOTE: Distance > 20 km - Consider using closer base station");
  EXPECT_EQ(distanceLines(35001)[3], "WARNING: Distance > 35 km - RTK accuracy may be degraded!");

  const Lines noFix = Report(buffer).lines;
  EXPECT_NE(std::find(noFix.begin(), noFix.end(), "(Vessel position not available - cannot calculate distance)"),
            noFix.end());
  const Lines south = Report(buffer, {-12.5, -0.75, 3}).lines;
  EXPECT_NE(std::find(south.begin(), south.end(), "  GGA Lat: 1230.0000 S"), south.end());
  EXPECT_NE(std::find(south.begin(), south.end(), "  GGA Lon: 00045.0000 W"), south.end());
}

TEST(RtcmReport, StationEdgeCases) {
  Arp virtualStation;
  virtualStation.nonPhysical = true;
  ToEcef(40, 30, 10, virtualStation.x, virtualStation.y, virtualStation.z);
  const Lines vrs = Report(Frame(ArpPayload(virtualStation))).lines;
  EXPECT_EQ(std::find(vrs.begin(), vrs.end(), "Reference Station: Physical (not virtual)"), vrs.end());

  // Outside the radius window: a warning before the station section, X/Y/Z
  // not shown, no vessel section, no base.
  Arp far;
  far.x = 7000000;
  const std::string outside = Frame(ArpPayload(far)) + OtherFrame(1004) + Frame(ArpPayload(far));
  const RtcmReport r = Report(outside);
  ExpectLines(r.lines, Join({Header(outside.size()),
                           {"  WARNING: ECEF magnitude invalid - parsing may be incorrect!",
                            "  WARNING: ECEF magnitude invalid - parsing may be incorrect!",
                            "ANTENNA REFERENCE POINT (ARP)", std::string(29, '-'), "Station ID: 2003",
                            "Station Systems: GPS", "Reference Station: Physical (not virtual)", "",
                            "SIGNALS AVAILABLE", std::string(17, '-'), "GPS: L1 L2", "", "RTCM MESSAGES RECEIVED",
                            std::string(22, '-'), "  1004 - GPS L1/L2 Extended Observations (x1)",
                            "  1005 - Station ARP (Antenna Reference Point) (x2)", "", std::string(48, '='),
                            "Total: 3 RTCM messages parsed"}}));
  EXPECT_FALSE(r.base);

  // A short 1005 is counted, not decoded; a last frame ending at the last byte counts.
  const std::string shortArp = Frame(ArpPayload(far).substr(0, 18));
  const Lines shortLines = Report(shortArp).lines;
  EXPECT_EQ(shortLines[9], std::string(22, '-'));
  EXPECT_EQ(shortLines[10], "  1005 - Station ARP (Antenna Reference Point) (x1)");
}

TEST(RtcmReport, DescriptorCounters) {
  struct Case {
    const char* name;
    std::string frame;
    Lines descriptor;
  };
  const std::vector<Case> cases = {
      {"1008 serial counter 0", Descriptor1008("ANT", 0, "SN"), {"Antenna Type: ANT"}},
      {"1008 serial counter 32", Descriptor1008("ANT", 32, std::string(32, 'S')), {"Antenna Type: ANT"}},
      {"1008 with serial", Descriptor1008("ANT", 2, "SN"), {"Antenna Type: ANT", "Antenna Serial: SN"}},
      {"1033 antenna counter 0 reads the setup ID next", Descriptor1033(0, "", 7, Counted("SER")),
       {"Antenna Serial: SER", "Setup ID: 7"}},
      {"1033 antenna counter 32", Descriptor1033(32, "", 0, Counted("SER")), {"Antenna Serial: SER"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Lines lines = Report(c.frame).lines;
    const auto start = std::find(lines.begin(), lines.end(), "ANTENNA DESCRIPTOR");
    ASSERT_NE(start, lines.end());
    const Lines got(start + 2, start + 2 + static_cast<long>(c.descriptor.size()));
    EXPECT_EQ(got, c.descriptor);
  }
}

TEST(RtcmReport, DamagedFrameIsCountedAsACrcError) {
  std::string damaged = StationFrame(9, 40, 30, 10);
  damaged[12] = static_cast<char>(damaged[12] ^ 0x01);
  const Lines lines = Report(damaged + OtherFrame(1004)).lines;
  EXPECT_EQ(lines[lines.size() - 2], "Total: 1 RTCM messages parsed");
  EXPECT_EQ(lines.back(), "CRC errors: 1");
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "Station ID: 9"), lines.end());
}

// The client keeps the last 8192 bytes received, so its buffer starts and
// ends anywhere inside frames: a clean stream cut anywhere shows no damage.
TEST(RtcmReport, CleanStreamCutAnywhereShowsNoCrcErrors) {
  const std::string stream = Fixture("station_a.rtcm3");
  ASSERT_GT(stream.size(), 8193u);
  std::vector<std::size_t> flagged;
  for (std::size_t at = 0; at + 8192 <= stream.size(); ++at) {
    const Lines lines = Report(stream.substr(at, 8192)).lines;
    if (lines.back().rfind("Total: ", 0) != 0) flagged.push_back(at);
  }
  EXPECT_TRUE(flagged.empty()) << flagged.size() << " windows show CRC errors, the first at offset " << flagged[0];
  // After 8193 bytes the buffer has lost the first frame's preamble.
  EXPECT_EQ(Report(stream.substr(1, 8192)).lines.back(), "Total: 77 RTCM messages parsed");
}

TEST(RtcmReport, ZoneLabelFollowsDaylightSaving) {
  struct Zone {
    const char* tz;
    TDateTime at;
    const char* label;
  };
  const std::vector<Zone> zones = {
      {"Europe/Istanbul", EncodeDate(2024, 1, 15) + 0.5, "GMT+03:00"},
      {"Europe/Istanbul", EncodeDate(2024, 7, 15) + 0.5, "GMT+03:00"},
      {"Europe/Berlin", EncodeDate(2024, 1, 15) + 0.5, "GMT+01:00"},
      {"Europe/Berlin", EncodeDate(2024, 7, 15) + 0.5, "GMT+02:00"},
      {"America/New_York", EncodeDate(2024, 1, 15) + 0.5, "GMT-05:00"},
      {"Asia/Kolkata", EncodeDate(2024, 7, 15) + 0.5, "GMT+05:30"},
  };
  const char* old = std::getenv("TZ");
  const std::string saved = old != nullptr ? old : "";
  for (const auto& z : zones) {
    setenv("TZ", z.tz, 1);
    tzset();
    EXPECT_EQ(RtcmZoneLabel(z.at), z.label) << z.tz;
  }
  if (old != nullptr) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
}

}  // namespace
