// Track laying, the vessel symbol and the map's status texts.
#include <gtest/gtest.h>

#include <cmath>

#include "sondarix/survey/MapStatusTexts.h"
#include "sondarix/survey/TrackRecorder.h"
#include "sondarix/survey/VesselSymbol.h"

TEST(NavTrack, SpacingRuleAndJumps) {
  TrackRecorder track;
  const double E = 500000, N = 4500000, T = 20;
  EXPECT_FALSE(track.Step(E, N, T));  // seeds only
  EXPECT_FALSE(track.Step(E + 19, N, T));
  const auto laid = track.Step(E + 20, N, T);
  ASSERT_TRUE(laid);
  EXPECT_EQ(laid->fromEasting, E + 20);
  EXPECT_EQ(laid->toEasting, E);
  EXPECT_TRUE(track.Step(E + 20 + 199, N, T));
  // A jump of ten spacings lays nothing but restarts the track there.
  EXPECT_FALSE(track.Step(E + 219 + 200, N, T));
  EXPECT_EQ(track.LastEasting(), E + 419);
  const auto resumed = track.Step(E + 419, N + 25, T);
  ASSERT_TRUE(resumed);
  EXPECT_EQ(resumed->toEasting, E + 419);
  EXPECT_EQ(resumed->toNorthing, N);
}

TEST(NavTrack, SeededAtTheOriginTheTrackStillStarts) {
  TrackRecorder track;
  EXPECT_FALSE(track.Step(0, 0, 20));
  EXPECT_FALSE(track.Step(100, 100, 20));
  EXPECT_TRUE(track.Step(130, 100, 20));
}

TEST(NavTrack, LayersByFixQuality) {
  const std::pair<int, const char*> cases[] = {{4, "track_fix"},   {5, "track_float"},
                                               {2, "track_float"}, {3, "track_float"},
                                               {0, "track_nofix"}, {1, "track_nofix"},
                                               {7, "track_nofix"}, {6, "track_nofix"}};
  for (const auto& [quality, layer] : cases)
    EXPECT_STREQ(TrackLayerName(TrackKindForFixQuality(quality)), layer) << quality;
}

TEST(NavVesselSymbol, HeadingNinetyAndCircles) {
  VesselShapeValues shape;
  shape.arrowBow = 10;
  shape.arrowSide = 4;
  shape.circleCount = 3;
  shape.firstRadius = 10;
  shape.circleInterval = 10;
  const VesselSymbolGeometry s = MakeVesselSymbol(100, 200, 90, shape);
  const auto near = [](GridPoint p, double x, double y) {
    return std::fabs(p.x - x) < 1e-9 && std::fabs(p.y - y) < 1e-9;
  };
  EXPECT_TRUE(near(s.lines[0][0], 100, 200));
  EXPECT_TRUE(near(s.lines[0][1], 110, 200));  // bow
  EXPECT_TRUE(near(s.lines[1][1], 100, 196));  // starboard
  EXPECT_TRUE(near(s.lines[2][1], 100, 204));  // port
  EXPECT_TRUE(near(s.lines[3][0], 110, 200) && near(s.lines[3][1], 100, 196));
  EXPECT_TRUE(near(s.lines[4][0], 110, 200) && near(s.lines[4][1], 100, 204));
  EXPECT_EQ(s.radii, (std::vector<double>{10, 20, 30}));
  shape.circleCount = -2;
  EXPECT_TRUE(MakeVesselSymbol(0, 1, 0, shape).radii.empty());
  // A count of 100000000 stored or typed would stall every map tick.
  shape.circleCount = 100000000;
  const std::vector<double> radii = MakeVesselSymbol(0, 1, 0, shape).radii;
  ASSERT_EQ(radii.size(), 100u);
  EXPECT_EQ(radii.back(), 10 + 99 * 10);
}

TEST(NavStatusTexts, FixNamesStatusLineAndPanels) {
  const std::pair<int, const char*> names[] = {{0, "No Fix"}, {1, "GPS"},       {2, "DGPS"},
                                               {3, "Fix:3"},  {4, "RTK Fix"},   {5, "RTK Float"},
                                               {6, "Fix:6"}};
  for (const auto& [quality, name] : names) EXPECT_EQ(FixName(quality), name);

  StatusLineValues v;
  v.fixQuality = 4;
  v.speedCaption = "5.26";
  v.satellites = 12;
  v.antennaHeight = 38.8;
  v.tideText = "0.45";
  v.echosounderEnabled = true;
  v.trueDepthHi = 12.346;
  EXPECT_EQ(StatusLine(v), "RTK Fix | Spd: 5.3 kn | SV: 12 | Ant: 38.80 m | Tide: 0.45 m | Depth: 12.35 m");
  v.trueDepthHi = 0;
  v.speedCaption = "fast";
  v.tideText = "-";
  EXPECT_EQ(StatusLine(v), "RTK Fix | Spd: 0.0 kn | SV: 12 | Ant: 38.80 m | Tide: - m");
  v.noValidPosition = true;
  EXPECT_EQ(StatusLine(v), "*** EMPTY GGA - NO POSITION ***");

  EXPECT_EQ(GeographicPanelText(-41.5, 29.25), "41\u00B030'0.000\"S, 29\u00B015'0.000\"E");
  EXPECT_EQ(GridPanelText(414521.125, -3.004), "E414521.13, N-3.00");
}
