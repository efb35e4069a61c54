// What the main window takes from each GNSS line: heading, speed, validity,
// RTK antenna height and tide, offsets, map-timer start and GPS box colour.
#include <gtest/gtest.h>

#include "sondarix/survey/GnssLineHandler.h"

namespace {

struct Fixture {
  NavigationState state;
  GnssLineHandler handler{state};
  GnssLineOutcome Line(const std::string& line, int fixQuality = 0, bool mapRunning = true,
                       const OffsetTexts* offsets = nullptr) {
    return handler.HandleLine(line, mapRunning, offsets, fixQuality);
  }
};

}  // namespace

TEST(GnssLine, HeadingAndSpeedTable) {
  struct Case {
    const char* line;
    double heading;  // expected CurrentHeading (starting at 7)
    double speed;    // expected CurrentSpeedKnots (starting at 3)
  };
  const Case cases[] = {
      {"$HEHDT,274.07,T", 274.07, 3},
      {"$GPHDT,,T", 7, 3},  // heading field empty: kept
      {"$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K", 7, 5.5},
      {"$GPVTG,054.7,T,,M,005.5,N,010.2,K", 7, 0},  // scan stops before the speed: 0
      {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", 7, 22.4},
      {"$GPRMC,123519,A,4807.038,N,01131.000,E,,084.4,230394,003.1,W", 7, 0},
      {"$GPRMC,123519,A,4807.038,N,01131.000,E,-2.0,084.4,230394,003.1,W", 7, 3},  // negative ignored
      {"$GNVTG,1.0,T,2.0,M,4.25,N,7.9,K*00", 7, 4.25},  // any talker
      {"hello HDT 12", 7, 3},  // HDT anywhere, but "%*7s %lf" skips "hello" and fails on "HDT"
      {"$gphdt,274.07,T", 7, 3},  // lower case is no HDT sentence
  };
  for (const Case& c : cases) {
    Fixture f;
    f.state.CurrentHeading = 7;
    f.state.CurrentSpeedKnots = 3;
    f.Line(c.line);
    EXPECT_DOUBLE_EQ(f.state.CurrentHeading, c.heading) << c.line;
    EXPECT_DOUBLE_EQ(f.state.CurrentSpeedKnots, c.speed) << c.line;
  }
}

TEST(GnssLine, GgaValidityAndRtkTable) {
  struct Case {
    const char* line;
    bool noValid;
    double rtkAntenna;  // starting at -1
    double rtkTide;     // starting at -1, AntennaHeight 1.5
  };
  const Case cases[] = {
      {"$GPGGA,123519.00,4807.038,N,01131.000,E,4,08,0.9,545.4,M,46.9,M,,", false, 592.3, 590.8},
      {"$GPGGA,123519.00,4807.038,N,01131.000,E,4,08,0.9,545.4,M,,M,,", false, 545.4, 543.9},
      {"$GPGGA,123519.00,4807.038,N,01131.000,E,5,08,0.9,545.4,M,46.9,M,,", false, -1, -1},
      {"$GPGGA,123519.00,4807.038,N,01131.000,E,4,08,0.9,,M,46.9,M,,", false, -1, -1},
      {"$GPGGA,000000.00,4807.038,N,01131.000,E,4,08,0.9,545.4,M,46.9,M,,", true, 592.3, 590.8},
      {"$GPGGA,,,,,,0,00,99.99,,,,,,", true, -1, -1},
      {"$GNGGA,123519.00,,,,,1,00,99.99,,,,,,", true, -1, -1},  // empty latitude stops the scan
  };
  for (const Case& c : cases) {
    Fixture f;
    f.state.AntennaHeight = 1.5;
    f.state.RtkAntennaHeight = -1;
    f.state.RtkTide = -1;
    f.state.NavNoValidPosition = !c.noValid;
    f.Line(c.line);
    EXPECT_EQ(f.state.NavNoValidPosition, c.noValid) << c.line;
    EXPECT_NEAR(f.state.RtkAntennaHeight, c.rtkAntenna, 1e-9) << c.line;
    EXPECT_NEAR(f.state.RtkTide, c.rtkTide, 1e-9) << c.line;
  }
}

TEST(GnssLine, GgaHoldingHdtIsScannedWithBothTemplates) {
  Fixture f;
  f.Line("$GPGGA,123519.00,4807.038,N,01131.000,E,4,08,0.9,545.4,M,46.9,M,,HDT");
  EXPECT_FALSE(f.state.NavNoValidPosition);
  EXPECT_DOUBLE_EQ(f.state.CurrentHeading, 123519.0);  // "%*7s %lf" reads the time field
}

TEST(GnssLine, MapTimerStartsAtFirstLineAfterStartOnly) {
  Fixture f;
  EXPECT_FALSE(f.Line("anything", 0, false).startMapTimer);  // stopped: GpsStartTick is 0
  f.state.GpsStartTick = 1234;
  EXPECT_TRUE(f.Line("not NMEA at all", 0, false).startMapTimer);
  EXPECT_FALSE(f.Line("$GPHDT,1,T", 0, true).startMapTimer);  // already running
  EXPECT_TRUE(f.Line("$GPHDT,1,T", 0, false).startMapTimer);  // after a silence stopped it
}

TEST(GnssLine, BoxIsRecolouredOnlyWhenTheQualityChanges) {
  Fixture f;
  EXPECT_FALSE(f.Line("x", 0).gpsBoxColor);  // the first quality 0 changes nothing
  const struct {
    int quality;
    std::optional<TColor> colour;
  } steps[] = {{1, clRed}, {1, std::nullopt}, {2, clAqua}, {5, clYellow}, {4, clLime},
               {4, std::nullopt}, {6, clYellow}, {3, clYellow}, {0, clRed}};
  for (const auto& step : steps) EXPECT_EQ(f.Line("x", step.quality).gpsBoxColor, step.colour) << step.quality;
  EXPECT_EQ(f.handler.LastShownFixQuality(), 0);
}

TEST(GnssLine, OffsetsAreCopiedWhileTheWindowIsHidden) {
  Fixture f;
  const OffsetTexts offsets{"0.5", "1480", "2.25", "-0.3"};
  f.Line("x", 0, true, &offsets);
  EXPECT_DOUBLE_EQ(f.state.TransducerDraft, 0.5);
  EXPECT_DOUBLE_EQ(f.state.SoundVelocity, 1480);
  EXPECT_DOUBLE_EQ(f.state.AntennaHeight, 2.25);
  EXPECT_DOUBLE_EQ(f.state.ManualTide, -0.3);
  // Shown window: nullptr, nothing changes.
  f.Line("x", 0, true, nullptr);
  EXPECT_DOUBLE_EQ(f.state.TransducerDraft, 0.5);
}

TEST(GnssLine, NonNumberOffsetKeepsValueIsReportedOnceAndDecodingGoesOn) {
  Fixture f;
  f.state.AntennaHeight = 1.5;
  OffsetTexts offsets{"0.5", "abc", "", "0.1"};
  const auto first = f.Line("$GPGGA,123519.00,4807.038,N,01131.000,E,4,08,0.9,545.4,M,46.9,M,,", 0, true, &offsets);
  ASSERT_EQ(first.messages.size(), 2u);
  EXPECT_NE(first.messages[0].find("Sound Velocity 'abc' is not a valid floating point value"), std::string::npos);
  EXPECT_NE(first.messages[1].find("Antenna Height ''"), std::string::npos);
  EXPECT_DOUBLE_EQ(f.state.TransducerDraft, 0.5);
  EXPECT_DOUBLE_EQ(f.state.SoundVelocity, 0);   // previous value kept
  EXPECT_DOUBLE_EQ(f.state.AntennaHeight, 1.5);  // previous value kept
  EXPECT_DOUBLE_EQ(f.state.ManualTide, 0.1);
  // The GGA of the same line was still read.
  EXPECT_NEAR(f.state.RtkTide, 590.8, 1e-9);
  // Further lines with the same bad texts: no new report.
  EXPECT_TRUE(f.Line("x", 0, true, &offsets).messages.empty());
  // Fixed, then broken again: reported again.
  offsets.soundVelocity = "1500";
  EXPECT_TRUE(f.Line("x", 0, true, &offsets).messages.empty());
  EXPECT_DOUBLE_EQ(f.state.SoundVelocity, 1500);
  offsets.soundVelocity = "15OO";
  EXPECT_EQ(f.Line("x", 0, true, &offsets).messages.size(), 1u);
  EXPECT_DOUBLE_EQ(f.state.SoundVelocity, 1500);
}
