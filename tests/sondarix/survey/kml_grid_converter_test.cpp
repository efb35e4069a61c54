// The KML import's grid positions: a latitude beyond the poles, or a value
// that is not finite, is no position and is left unplaced (x 0, y untouched),
// on both projections, while the poles themselves and ordinary points are
// placed; and an import projects Lambert with a module nobody else sets up.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

#include "sondarix/formats/TTavmorKMZLoader.h"
#include "sondarix/survey/KmlGridConverter.h"
#include "sondarix/survey/projection/LambertConformalConic.h"
#include "tests/sondarix/survey/Ed50Settings.h"

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(KmlGridConverter, ALatitudeBeyondThePolesIsNoPosition) {
  struct Case {
    double latitude, longitude;
    bool placed;
  };
  const Case cases[] = {
      {41.0, 29.0, true},  {95.0, 29.0, false},   {-90.5, 29.0, false}, {1e308, 29.0, false},
      {kNan, 29.0, false}, {-kInf, 29.0, false},  {41.0, kNan, false},  {41.0, kInf, false},
  };
  for (const GridProjection projection : {GridProjection::TransverseMercator, GridProjection::Lambert}) {
    const KmlGridConverter grid(Ed50(), {}, projection);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.latitude << " " << c.longitude);
      double x = 0, y = -7;
      grid.Convert(c.latitude, c.longitude, &x, &y);
      if (c.placed) {
        EXPECT_TRUE(std::isfinite(x) && x != 0);
        EXPECT_TRUE(std::isfinite(y) && y != -7);
      } else {
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, -7);
      }
    }
  }
}

TEST(KmlGridConverter, AnImportedPointPastThePoleIsNotPlaced) {
  TTavmorKMZLoader loader;
  ASSERT_TRUE(loader.ParseKML(
      "<kml><Document>"
      "<Placemark><name>Buoy</name><Point><coordinates>29.0,41.0,0</coordinates></Point></Placemark>"
      "<Placemark><name>Far</name><Point><coordinates>29.0,95.0,0</coordinates></Point></Placemark>"
      "</Document></kml>"));
  const KmlGridConverter grid(Ed50(), {}, GridProjection::TransverseMercator);
  loader.OnConvertCoordinates = [&grid](double lat, double lon, double* x, double* y) {
    grid.Convert(lat, lon, x, y);
  };
  loader.ConvertAllCoordinates();
  const std::vector<TKMLPoint> points = loader.GetAllPoints();
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NE(points[0].X, 0);
  EXPECT_EQ(points[1].X, 0);
  EXPECT_EQ(points[1].Y, 0);
}

// The map timer sets up the program's Lambert module for the parameters the
// map read at the start of the run, while an import's workers project with
// the parameters of the settings window as they are now: none of the
// import's positions may come from the map's projection.
TEST(KmlGridConverter, AnImportProjectsLambertWithItsOwnParametersWhileTheMapProjects) {
  const KmlGridConverter grid(Ed50(), {}, GridProjection::Lambert);
  double alone = 0, aloneNorthing = 0;
  grid.Convert(41.0, 29.0, &alone, &aloneNorthing);
  std::atomic<bool> stop{false};
  std::thread map([&stop] {
    constexpr double kDegree = 3.141592653589793 / 180;
    double easting = 0, northing = 0;
    while (!stop) {
      LambertTwoParallelSetup(6378388, 0.00336700336700337, 36 * kDegree, 33 * kDegree, 35 * kDegree,
                              38 * kDegree, 500000, 0);
      LambertTwoParallelForward(41 * kDegree, 29 * kDegree, easting, northing);
    }
  });
  int others = 0;
  for (int i = 0; i < 20000; ++i) {
    double x = 0, y = 0;
    grid.Convert(41.0, 29.0, &x, &y);
    others += x != alone || y != aloneNorthing;
  }
  stop = true;
  map.join();
  EXPECT_EQ(others, 0) << "positions projected with the map's parameters";
}

}  // namespace
