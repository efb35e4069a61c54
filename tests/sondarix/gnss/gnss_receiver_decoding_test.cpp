// The receiver component between its line splitter and its decoder: every
// line reaches the owner before its position, a wrong checksum stops a line
// from both, and an owner that fails loses no line and no decoding.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "GnssTestSupport.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"

namespace {

using gnsstest::WithChecksum;

// The component fed with lines as a poll tick would read them.
class GnssReceiverDecoding : public ::testing::Test {
 protected:
  GnssReceiverDecoding() {
    gps.OnNewCommand = [this](const std::string& line) { events.push_back("line " + line); };
    gps.OnPosition3DChange = [this](long double, long double, long double) {
      ++positions;
      events.push_back("position");
    };
    gps.OnSpeedChange = [this](long double) {
      ++speeds;
      events.push_back("speed");
    };
  }
  void Feed(const std::string& line) { gps.ReceiveChunk(line + "\r\n"); }

  TTavmorSerialGPS gps;
  std::vector<std::string> events;
  int positions = 0;
  int speeds = 0;
};

const char* const kGga = "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";

TEST_F(GnssReceiverDecoding, GgaGivesPositionOnceAndLineFirst) {
  Feed(WithChecksum(kGga));
  EXPECT_NEAR(static_cast<double>(gps.GetLatitude()), 48.1173, 1e-9);
  EXPECT_NEAR(static_cast<double>(gps.GetLongitude()), 11.516666666666667, 1e-9);
  EXPECT_DOUBLE_EQ(static_cast<double>(gps.GetAltitude()), 545.4);
  EXPECT_EQ(gps.GetFixQuality(), 1);
  EXPECT_EQ(gps.GetSatellites(), 8);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], "line " + WithChecksum(kGga));
  EXPECT_EQ(events[1], "position");
  Feed(WithChecksum(kGga));
  EXPECT_EQ(positions, 1);
}


TEST_F(GnssReceiverDecoding, TalkerAndChecksumVariants) {
  struct Case {
    std::string line;
    bool decoded;
    bool delivered;
  };
  const std::string gn = std::string(kGga).replace(0, 2, "GN");
  const std::string good = WithChecksum(kGga);
  std::string bad = good;
  bad.replace(bad.size() - 2, 2, bad.substr(bad.size() - 2) == "00" ? "01" : "00");
  const Case cases[] = {
      {WithChecksum(gn), true, true},
      {"$" + std::string(kGga), true, true},  // no checksum: accepted
      {bad, false, false},                     // wrong checksum: raw log only
  };
  for (const auto& c : cases) {
    TTavmorSerialGPS fresh;
    int lines = 0;
    fresh.OnNewCommand = [&](const std::string&) { ++lines; };
    fresh.ReceiveChunk(c.line + "\r\n");
    EXPECT_EQ(fresh.GetFixQuality() == 1, c.decoded) << c.line;
    EXPECT_EQ(lines == 1, c.delivered) << c.line;
  }
}


TEST_F(GnssReceiverDecoding, AVoidFixStillReachesTheOwner) {
  Feed(WithChecksum("GPRMC,123520,V,4807.038,N,01131.000,E,099.9,123.4,230394,003.1,W"));
  EXPECT_EQ(speeds, 0);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events.back().rfind("line $GPRMC,123520,V", 0), 0u);
}

TEST_F(GnssReceiverDecoding, NoiseWithWrongChecksumNeverBecomesAPosition) {
  Feed(WithChecksum(kGga));
  std::string noisy = WithChecksum(kGga);
  noisy.replace(noisy.find("4807.038"), 8, "4817.038");  // one digit hit by noise
  Feed(noisy);
  EXPECT_NEAR(static_cast<double>(gps.GetLatitude()), 48.1173, 1e-9);
  EXPECT_EQ(positions, 1);
  EXPECT_EQ(events.size(), 2u);
}


TEST_F(GnssReceiverDecoding, AnOwnerFailureNeitherSkipsDecodingNorLosesLines) {
  int calls = 0;
  gps.OnNewCommand = [&](const std::string&) {
    if (++calls == 1) throw std::runtime_error("owner failed");
  };
  const std::string second = WithChecksum("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K");
  EXPECT_THROW(gps.ReceiveChunk(WithChecksum(kGga) + "\r\n" + second + "\r\n"), std::runtime_error);
  EXPECT_EQ(positions, 1);  // the failing line was still decoded
  EXPECT_EQ(gps.Speed(), 0);
  gps.ReceiveChunk("");  // the next tick delivers the line left waiting
  EXPECT_EQ(calls, 2);
  EXPECT_DOUBLE_EQ(gps.Speed(), 10.2);
}

}  // namespace
