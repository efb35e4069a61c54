// The map projection against PROJ cct: Transverse Mercator and Lambert
// conformal conic (one and two standard parallels) after the datum shift,
// to a millimetre within 3 degrees of the central meridian.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "sondarix/survey/MapProjection.h"
#include "tests/sondarix/survey/Ed50Settings.h"

namespace {

const char* const kShift =
    "+proj=pipeline +step +proj=cart +ellps=WGS84 "
    "+step +inv +proj=helmert +x=-87 +y=-98 +z=-121 +convention=coordinate_frame +exact "
    "+step +inv +proj=cart +ellps=intl ";

// Easting and northing of each (latitude, longitude) through cct.
// The Transverse Mercator step projects the latitude and longitude alone
// (height 0); the Lambert step shifts the position with its height.
std::vector<std::pair<double, double>> Cct(const std::string& projection,
                                           const std::vector<std::pair<double, double>>& points,
                                           double height) {
  QProcess cct;
  cct.start("cct", QStringList{"-d", "6"} +
                       QString::fromStdString(std::string(kShift) + "+step " + projection)
                           .split(' ', Qt::SkipEmptyParts));
  for (const auto& [lat, lon] : points)
    cct.write(QString("%1 %2 %3\n").arg(lon, 0, 'f', 12).arg(lat, 0, 'f', 12).arg(height).toUtf8());
  cct.closeWriteChannel();
  cct.waitForFinished(30000);
  std::vector<std::pair<double, double>> out;
  for (const QByteArray& line : cct.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> parts = line.simplified().split(' ');
    if (parts.size() >= 2) out.push_back({parts[0].toDouble(), parts[1].toDouble()});
  }
  return out;
}

bool HaveCct() { return !QStandardPaths::findExecutable("cct").isEmpty(); }

}  // namespace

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
