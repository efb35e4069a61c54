// The KML import's grid positions: a latitude beyond the poles, or a value
// that is not finite, is no position and is left unplaced (x 0, y untouched),
// on both projections, while the poles themselves and ordinary points are placed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sondarix/formats/TTavmorKMZLoader.h"
#include "sondarix/survey/KmlGridConverter.h"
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
    const KmlGridConverter grid(Ed50(), {}, projection, false);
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
  const KmlGridConverter grid(Ed50(), {}, GridProjection::TransverseMercator, false);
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

}  // namespace
