// The map projection against PROJ cct: Transverse Mercator and Lambert
// conformal conic (one and two standard parallels) after the datum shift,
// to a millimetre within 3 degrees of the central meridian.
#include <gtest/gtest.h>

#include "sondarix/survey/MapProjection.h"
#include "tests/sondarix/survey/CctOracle.h"
#include "tests/sondarix/survey/Ed50Settings.h"

class NavProjectionOracle : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveCct()) {
      if (qEnvironmentVariable("CI") == "true") FAIL() << "PROJ cct is needed";
      GTEST_SKIP() << "PROJ cct not installed";
    }
    projection.Build(Ed50(), {}, GridProjection::TransverseMercator);
    projection.Build(Ed50(), {}, GridProjection::Lambert);
  }
  MapProjection projection;
  const std::vector<std::pair<double, double>> points{
      {41.0, 29.0}, {40.2, 27.1}, {42.9, 24.05}, {39.5, 29.95}, {41.7, 26.4}};
};

TEST_F(NavProjectionOracle, TransverseMercator) {
  const auto expected =
      Cct("+proj=tmerc +lon_0=27 +lat_0=0 +k=0.9996 +x_0=500000 +y_0=0 +ellps=intl", points, 0);
  ASSERT_EQ(expected.size(), points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    GridFix fix;
    ASSERT_TRUE(projection.ProjectTm(points[i].first, points[i].second, fix));
    EXPECT_NEAR(fix.easting, expected[i].first, 0.001) << i;
    EXPECT_NEAR(fix.northing, expected[i].second, 0.001) << i;
  }
}

TEST_F(NavProjectionOracle, LambertOneAndTwoParallels) {
  const auto two = Cct("+proj=lcc +lat_1=39 +lat_2=42 +lat_0=40 +lon_0=28 +x_0=1000000 +y_0=200000 +ellps=intl",
                       points, 50);
  const auto one = Cct("+proj=lcc +lat_1=40 +lat_0=40 +lon_0=28 +k_0=0.9999 +x_0=1000000 +y_0=200000 +ellps=intl",
                       points, 50);
  ASSERT_EQ(two.size(), points.size());
  ASSERT_EQ(one.size(), points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    GridFix fix;
    ASSERT_TRUE(projection.ProjectLambert(points[i].first, points[i].second, 50, false, fix));
    EXPECT_NEAR(fix.easting, two[i].first, 0.001) << i;
    EXPECT_NEAR(fix.northing, two[i].second, 0.001) << i;
    ASSERT_TRUE(projection.ProjectLambert(points[i].first, points[i].second, 50, true, fix));
    EXPECT_NEAR(fix.easting, one[i].first, 0.001) << i;
    EXPECT_NEAR(fix.northing, one[i].second, 0.001) << i;
    // East of the central meridian the convergence is negative, as in Transverse Mercator.
    if (points[i].second > 28.1) {
      EXPECT_LT(fix.convergence, 0) << i;
    }
  }
}
