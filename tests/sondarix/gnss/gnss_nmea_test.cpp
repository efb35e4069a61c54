// NMEA decoding: fields, checksums, angles and the GGA/RMC/VTG decoder with
// the events it raises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GnssTestSupport.h"
#include "sondarix/gnss/NmeaSentence.h"
#include "sondarix/gnss/NmeaDecoder.h"

namespace {

using gnsstest::WithChecksum;

TEST(GnssNmeaText, SplitFieldsKeepsEmptyFields) {
  EXPECT_EQ(SplitFields("$GPGGA,,1,", ','), (std::vector<std::string>{"$GPGGA", "", "1", ""}));
  EXPECT_EQ(SplitFields("", ','), (std::vector<std::string>{""}));
}

struct ChecksumCase {
  const char* line;
  NmeaChecksum expected;
};

TEST(GnssNmeaText, ChecksumVerdicts) {
  const ChecksumCase cases[] = {
      {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47", NmeaChecksum::Valid},
      {"$SDDPT,12.3,0.5*62", NmeaChecksum::Valid},
      {"$SDDBT,40.4,f,12.3,M,6.7,F*07", NmeaChecksum::Valid},
      {"$sddpt,12.3,0.5*62", NmeaChecksum::Invalid},                // case changes the sum
      {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*4a", NmeaChecksum::Invalid},
      {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*48", NmeaChecksum::Invalid},
      {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*4", NmeaChecksum::Invalid},
      {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*", NmeaChecksum::Invalid},
      {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47X", NmeaChecksum::Invalid},
      {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*G7", NmeaChecksum::Invalid},
      {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", NmeaChecksum::Absent},
      {"xx$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47", NmeaChecksum::Valid},
      {"$$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47", NmeaChecksum::Invalid},
      // A sentence cut short and glued to the next one, whose checksum is right.
      {"$GPGGA,123519,4807.0$SDDPT,12.3,0.5*62", NmeaChecksum::Invalid},
      {"$SDSMT,D,12.34,12.6", NmeaChecksum::Absent},
      {"DEPTH=12.3*5", NmeaChecksum::Absent},  // no '$': not an NMEA sentence
      {"$GPZDA,070000.00,12,12,2026,00,00*67\r$PVXST,0,OK,12.6*5A", NmeaChecksum::Invalid},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckNmeaChecksum(c.line), c.expected) << c.line;
  EXPECT_EQ(NmeaChecksumText("SDDPT,12.3,0.5"), "62");
}

struct AngleCase {
  const char* value;
  const char* hemisphere;
  long double expected;
};

TEST(GnssNmeaText, NmeaToDegrees) {
  const AngleCase cases[] = {
      {"4807.038", "N", 48.0L + 7.038L / 60},
      {"4807.038", "S", -(48.0L + 7.038L / 60)},
      {"01131.000", "E", 11.0L + 31.0L / 60},
      {"01131.000", "W", -(11.0L + 31.0L / 60)},
      // An empty hemisphere must not change how many degree digits are read.
      {"01131.000", "", 11.0L + 31.0L / 60},
      {"4807.038", "", 48.0L + 7.038L / 60},
      {"17959.9999999", "W", -(179.0L + 59.9999999L / 60)},
      {"0000.0000", "N", 0},
      {"", "N", 0},
      {"4807", "N", 0},       // no decimal point
      {".5", "N", 0},         // point at position 1
      {"1.5", "N", 0},        // point at position 2
      {"48x7.038", "N", 48},  // minutes that are no number give 0
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(static_cast<double>(NMEAToDegrees(c.value, c.hemisphere)),
                static_cast<double>(c.expected), 1e-12)
        << c.value << " " << c.hemisphere;
  }
}

// The decoder fed with lines as the receiver hands them on.
class GnssDecoding : public ::testing::Test {
 protected:
  GnssDecoding() {
    nmea.OnPosition3DChange = [this](long double, long double, long double) { ++positions; };
    nmea.OnSpeedChange = [this](long double kmh) {
      ++speeds;
      lastSpeed = static_cast<double>(kmh);
    };
  }
  void Feed(const std::string& line) { nmea.Decode(line); }

  NmeaDecoder nmea;
  int positions = 0;
  int speeds = 0;
  double lastSpeed = 0;
};

const char* const kGga = "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";

TEST_F(GnssDecoding, GgaFieldRules) {
  Feed(WithChecksum(kGga));
  // Empty position: 0/0 and an event; empty quality and satellites keep theirs.
  Feed(WithChecksum("GPGGA,123520,,,,,,,0.9,545.4,M,46.9,M,,"));
  EXPECT_EQ(positions, 2);
  EXPECT_EQ(nmea.Latitude(), 0);
  EXPECT_EQ(nmea.Longitude(), 0);
  EXPECT_EQ(nmea.FixQuality(), 1);
  EXPECT_EQ(nmea.Satellites(), 8);
  // Empty altitude keeps the stored altitude.
  Feed(WithChecksum("GPGGA,123521,4807.038,N,01131.000,E,4,12,0.9,,M,46.9,M,,"));
  EXPECT_DOUBLE_EQ(static_cast<double>(nmea.Altitude()), 545.4);
  EXPECT_EQ(nmea.FixQuality(), 4);
  EXPECT_EQ(nmea.Satellites(), 12);
  // Nine fields: nothing changes.
  Feed(WithChecksum("GPGGA,123522,4900.000,N,01200.000,E,2,05,0.9"));
  EXPECT_EQ(nmea.FixQuality(), 4);
  EXPECT_EQ(positions, 3);
}


TEST_F(GnssDecoding, LongitudeWithEmptyHemisphereKeepsThreeDegreeDigits) {
  Feed(WithChecksum("GPGGA,123519,4807.038,N,01131.000,,1,08,0.9,545.4,M,46.9,M,,"));
  EXPECT_NEAR(static_cast<double>(nmea.Longitude()), 11.516666666666667, 1e-9);
}


TEST_F(GnssDecoding, RmcAndVtgSpeedAndCourse) {
  Feed(WithChecksum("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"));
  EXPECT_NEAR(lastSpeed, 41.4848, 1e-9);
  EXPECT_NEAR(static_cast<double>(nmea.Course()), 84.4, 1e-12);
  EXPECT_EQ(speeds, 1);
  // Exactly 8 fields: speed only.
  Feed(WithChecksum("GPRMC,123520,A,4807.038,N,01131.000,E,010.0"));
  EXPECT_NEAR(nmea.Speed(), 18.52, 1e-9);
  EXPECT_NEAR(static_cast<double>(nmea.Course()), 84.4, 1e-12);
  Feed(WithChecksum("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"));
  EXPECT_NEAR(static_cast<double>(nmea.Course()), 54.7, 1e-12);
  EXPECT_DOUBLE_EQ(nmea.Speed(), 10.2);
  EXPECT_EQ(speeds, 3);
  // The same speed again raises nothing.
  Feed(WithChecksum("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"));
  EXPECT_EQ(speeds, 3);
  // An empty VTG course keeps the course.
  Feed(WithChecksum("GPVTG,,T,,M,006.0,N,011.1,K"));
  EXPECT_NEAR(static_cast<double>(nmea.Course()), 54.7, 1e-12);
  EXPECT_DOUBLE_EQ(nmea.Speed(), 11.1);
}


TEST_F(GnssDecoding, VoidRmcChangesNeitherSpeedNorCourse) {
  Feed(WithChecksum("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"));
  Feed(WithChecksum("GPRMC,123520,V,4807.038,N,01131.000,E,099.9,123.4,230394,003.1,W"));
  EXPECT_NEAR(lastSpeed, 41.4848, 1e-9);
  EXPECT_NEAR(static_cast<double>(nmea.Course()), 84.4, 1e-12);
  EXPECT_EQ(speeds, 1);
}


TEST_F(GnssDecoding, OtherSentencesLeaveDecodedValuesAlone) {
  Feed(WithChecksum(kGga));
  Feed(WithChecksum("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"));
  for (const char* body : {"GPZDA,123520.00,12,12,2026,00,00", "GPGSA,A,3,04,05,,,,,,,,,,,1.8,0.9,1.5",
                           "HEHDT,274.07,T", "PVXST,1,OK,12.6", "GPGGA"}) {
    Feed(WithChecksum(body));
  }
  Feed("$GPGG");
  EXPECT_NEAR(static_cast<double>(nmea.Latitude()), 48.1173, 1e-9);
  EXPECT_NEAR(static_cast<double>(nmea.Course()), 84.4, 1e-12);
  EXPECT_NEAR(nmea.Speed(), 41.4848, 1e-9);
  EXPECT_EQ(nmea.FixQuality(), 1);
  EXPECT_EQ(positions, 1);
  EXPECT_EQ(speeds, 1);
}

}  // namespace
