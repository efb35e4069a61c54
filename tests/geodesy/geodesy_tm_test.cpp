// Transverse Mercator and the grid pipelines.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geodesy/geodesy.h"
#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"
#include "tests/geodesy/PrecisionFixture.h"
#include "tests/support/CommaDecimalLocale.h"

namespace {

const std::string kWgs84 = "6378137 0.0033528106647474805";
const std::string kEllipsoids = kWgs84 + " " + kWgs84;
const std::string kTm = "27 0 0.9996 500000 0";
const std::string kWgs84Zero = kWgs84 + " 0 0 0 0 0 0 0";
const std::string kBothWgs84 = kWgs84Zero + " " + kWgs84Zero;

struct Pair {
  long double first = 0, second = 0;
  int count = 0;
};

Pair Scan2(const std::string& text) {
  Pair p;
  p.count = ScanTemplate(text, "%Lf %Lf", {&p.first, &p.second});
  return p;
}

// Meridian arc by Simpson's rule on the radius of curvature: a computation that
// shares nothing with the series under test.
double MeridianArc(double latDegrees, double a, double f) {
  const double e2 = f * (2 - f);
  const double phi = latDegrees * M_PI / 180;
  const int steps = 20000;
  const double h = phi / steps;
  double sum = 0;
  for (int i = 0; i <= steps; ++i) {
    const double s = std::sin(i * h);
    const double rho = a * (1 - e2) / std::pow(1 - e2 * s * s, 1.5);
    sum += rho * (i == 0 || i == steps ? 1 : (i % 2 == 1 ? 4 : 2));
  }
  return sum * h / 3;
}

}  // namespace

TEST(GeodesyTm, CentralMeridianProjectsOntoTheMeridianArc) {
  const Pair grid = Scan2(GeographicToTm("41 27", kTm, kEllipsoids));
  ASSERT_EQ(grid.count, 2);
  EXPECT_EQ(grid.first, 500000);
  EXPECT_NEAR(static_cast<double>(grid.second), 0.9996 * MeridianArc(41, 6378137, 1 / 298.257223563),
              1e-3);
  const Pair east = Scan2(GeographicToTm("41 29", kTm, kEllipsoids));
  EXPECT_GT(east.first, 500000);
  EXPECT_GT(east.second, grid.second);
}

TEST(GeodesyTm, FalseOriginIsExact) {
  const std::string tm = "27 37 0.9996 500000 4000000";
  EXPECT_EQ(GeographicToTm("37 27", tm, kEllipsoids), "500000 4000000");
  EXPECT_EQ(TmToGeographic("500000 0", kTm, kEllipsoids), "0 27");
}

TEST(GeodesyTm, UsgsWorkedExampleClarke1866) {
  // Map Projections: A Working Manual, ellipsoidal Transverse Mercator example.
  const long double a = 6378206.4L, b = 6356583.8L;
  const std::string ellipsoid = "6378206.4 " + FloatToStr((a - b) / a) + " 0 0";
  const Pair grid = Scan2(GeographicToTm("40.5 -73.5", "-75 0 0.9996 0 0", ellipsoid));
  ASSERT_EQ(grid.count, 2);
  EXPECT_NEAR(static_cast<double>(grid.first), 127106.5, 0.1);
  EXPECT_NEAR(static_cast<double>(grid.second), 4484124.4, 0.1);
}

TEST(GeodesyTm, InverseReturnsTheProjectedPoint) {
  std::mt19937_64 random(1395);
  std::uniform_real_distribution<double> lat(-80, 80), dlon(-3, 3);
  for (int i = 0; i < 2000; ++i) {
    const double phi = lat(random), lambda = 27 + dlon(random);
    const std::string grid = GeographicToTm(FloatToStr(phi) + " " + FloatToStr(lambda),
                                            "27 0 0.9996 500000 0", kEllipsoids);
    const Pair back = Scan2(TmToGeographic(grid, "27 0 0.9996 500000 0", kEllipsoids));
    ASSERT_EQ(back.count, 2);
    ASSERT_NEAR(static_cast<double>(back.first), phi, 1e-8) << grid;
    ASSERT_NEAR(static_cast<double>(back.second), lambda, 1e-8) << grid;
  }
}

TEST(GeodesyTm, TextsWithoutTheirNumbersFail) {
  EXPECT_EQ(GeographicToTm("41", kTm, kEllipsoids), "0");
  EXPECT_EQ(GeographicToTm("41 27", "27 0 0.9996 500000", kEllipsoids), "0");
  EXPECT_EQ(GeographicToTm("41 27", kTm, "6378137"), "0");
  EXPECT_EQ(TmToGeographic("500000", kTm, kEllipsoids), "0");
  EXPECT_EQ(TmToGeographic("500000 0", "27 0 0.9996", kEllipsoids), "0");
}

TEST(GeodesyGrid, SameDatumEqualsTheProjectionOfTheUnroundedPoint) {
  const std::string point = "41.0123456789012 27.9876543210987";
  const std::string direct = GeographicToTm(point, kTm, kEllipsoids);
  EXPECT_EQ(GeographicToGrid(point, kBothWgs84, kTm, kEllipsoids), direct);
  // The precision window's degree decimals shape outputs only, never the grid.
  const FixedPrecision coarse(0, 0, 0, 0);
  const ScopedPrecisionProvider scope(coarse);
  EXPECT_EQ(GeographicToGrid(point, kBothWgs84, kTm, kEllipsoids), direct);
}

TEST(GeodesyGrid, GridBackToGeographicAcrossADatum) {
  const std::string local = "6378388 0.003367003367003367 -1.32 0.41 -0.23 1.12 -84.003 -102.315 -129.879";
  const std::string wgsToLocal = kWgs84Zero + " " + local;
  const std::string localToWgs = local + " " + kWgs84Zero;
  const std::string ellipsoids = "6378388 0.003367003367003367 " + kWgs84;
  const std::string grid = GeographicToGrid("41.5 28.25", wgsToLocal, kTm, ellipsoids);
  ASSERT_EQ(Scan2(grid).count, 2);
  const Pair back = Scan2(GridToGeographic(grid, localToWgs, kTm, ellipsoids));
  ASSERT_EQ(back.count, 2);
  EXPECT_NEAR(static_cast<double>(back.first), 41.5, 1e-8);
  EXPECT_NEAR(static_cast<double>(back.second), 28.25, 1e-8);
}

TEST(GeodesyGrid, FailuresPropagateAsZero) {
  EXPECT_EQ(GeographicToGrid("41 27", "", kTm, kEllipsoids), "0");
  EXPECT_EQ(GeographicToGrid("41", kBothWgs84, kTm, kEllipsoids), "0");
  EXPECT_EQ(GeographicToGrid("41 27", kBothWgs84, "27 0", kEllipsoids), "0");
  EXPECT_EQ(GridToGeographic("500000", kBothWgs84, kTm, kEllipsoids), "0");
  EXPECT_EQ(GridToGeographic("500000 4000000", kBothWgs84, "1 2", kEllipsoids), "0");
  EXPECT_EQ(GridToGeographic("500000 4000000", "1 2 3", kTm, kEllipsoids), "0");
}

TEST(GeodesyGrid, NoNumberDependsOnTheProcessLocale) {
  const std::string before = GeographicToGrid("41.5 28.25", kBothWgs84, kTm, kEllipsoids);
  const CommaDecimalLocale comma(LC_ALL);
  VX_REQUIRE_COMMA_DECIMAL_LOCALE(comma);
  ASSERT_EQ(std::strtod("1,5", nullptr), 1.5) << "the comma-decimal locale is not in force";
  const std::string after = GeographicToGrid("41.5 28.25", kBothWgs84, kTm, kEllipsoids);
  const std::string blh = TransformGeographic("BLH", "41.5 28.25 3.5", kBothWgs84);
  EXPECT_EQ(after, before);
  EXPECT_EQ(blh, "41.50000000\t28.25000000\t3.500");
}
