// GeographicToEcef / EcefToGeographic against GeographicLib's CartConvert.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geodesy/geodesy.h"
#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"
#include "tests/geodesy/OracleTool.h"
#include "tests/geodesy/PrecisionFixture.h"

namespace {

struct Ellipsoid {
  const char* name;
  long double a;
  const char* inverseFlattening;
};

const Ellipsoid kEllipsoids[] = {
    {"WGS 84", 6378137, "298.257223563"},
    {"International 1924", 6378388, "297"},
    {"Bessel 1841", 6377397.155L, "299.1528128"},
    {"Clarke 1880", 6378249.145L, "293.465"},
};

struct Point {
  double lat, lon, h;
};

std::vector<Point> RandomPoints(unsigned seed, int count) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> lat(-89.99, 89.99), lon(-180, 180), h(-1000, 20000);
  std::vector<Point> points;
  for (int i = 0; i < count; ++i) points.push_back({lat(random), lon(random), h(random)});
  return points;
}

std::string Fixed(double v, int digits) { return FloatToStrF(static_cast<long double>(v), ffFixed, 18, digits); }

}  // namespace

TEST(GeodesyEcefOracle, GeographicToEcefMatchesCartConvert) {
  REQUIRE_ORACLE("CartConvert");
  for (const Ellipsoid& e : kEllipsoids) {
    SCOPED_TRACE(e.name);
    const long double f = 1 / StrToFloat(e.inverseFlattening);
    const auto points = RandomPoints(101, 2000);
    std::string input;
    for (const Point& p : points) input += Fixed(p.lat, 12) + " " + Fixed(p.lon, 12) + " " + Fixed(p.h, 6) + "\n";
    const auto lines = oracle::Run("CartConvert -p 9 -e " + FloatToStr(e.a) + " 1/" + e.inverseFlattening, input);
    ASSERT_EQ(lines.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      const auto expected = oracle::Numbers(lines[i]);
      ASSERT_EQ(expected.size(), 3u) << lines[i];
      long double lat = 0, lon = 0, h = 0;
      ScanTemplate(Fixed(points[i].lat, 12) + " " + Fixed(points[i].lon, 12) + " " + Fixed(points[i].h, 6),
                   "%Lf %Lf %Lf", {&lat, &lon, &h});
      long double x = 0, y = 0, z = 0;
      ASSERT_EQ(ScanTemplate(GeographicToEcef(lat, lon, h, e.a, f), "%Lf %Lf %Lf", {&x, &y, &z}), 3);
      ASSERT_NEAR(static_cast<double>(x), expected[0], 1e-5) << lines[i];
      ASSERT_NEAR(static_cast<double>(y), expected[1], 1e-5) << lines[i];
      ASSERT_NEAR(static_cast<double>(z), expected[2], 1e-5) << lines[i];
    }
  }
}

TEST(GeodesyEcefOracle, EcefToGeographicMatchesCartConvertReverse) {
  REQUIRE_ORACLE("CartConvert");
  for (const Ellipsoid& e : kEllipsoids) {
    SCOPED_TRACE(e.name);
    const long double f = 1 / StrToFloat(e.inverseFlattening);
    std::string geographic;
    for (const Point& p : RandomPoints(202, 2000))
      geographic += Fixed(p.lat, 12) + " " + Fixed(p.lon, 12) + " " + Fixed(p.h, 6) + "\n";
    const std::string ellipsoid = " -e " + FloatToStr(e.a) + " 1/" + e.inverseFlattening;
    // ECEF points near the surface, written to the micrometre.
    std::vector<std::string> ecefTexts;
    std::string ecefInput;
    for (const auto& line : oracle::Run("CartConvert -p 6" + ellipsoid, geographic)) {
      ecefTexts.push_back(line);
      ecefInput += line + "\n";
    }
    const auto lines = oracle::Run("CartConvert -r -p 9" + ellipsoid, ecefInput);
    ASSERT_EQ(lines.size(), ecefTexts.size());
    ASSERT_GT(lines.size(), 1000u);
    for (size_t i = 0; i < lines.size(); ++i) {
      const auto expected = oracle::Numbers(lines[i]);
      ASSERT_EQ(expected.size(), 3u) << lines[i];
      long double x = 0, y = 0, z = 0;
      ASSERT_EQ(ScanTemplate(ecefTexts[i], "%Lf %Lf %Lf", {&x, &y, &z}), 3);
      // Default decimals (8 and 3): equal after rounding, one unit at ties.
      long double lat = 0, lon = 0, h = 0;
      ASSERT_EQ(ScanTemplate(EcefToGeographic(x, y, z, e.a, f), "%Lf %Lf %Lf", {&lat, &lon, &h}), 3);
      ASSERT_LE(std::fabs(static_cast<double>(lat) - expected[0]), 0.5e-8 + 1e-11) << lines[i];
      ASSERT_LE(std::fabs(static_cast<double>(lon) - expected[1]), 0.5e-8 + 1e-11) << lines[i];
      ASSERT_LE(std::fabs(static_cast<double>(h) - expected[2]), 0.5e-3 + 1e-6) << lines[i];
      // Finer decimals: the computation itself within 1e-5 m.
      const FixedPrecision fine(7, 12, 6, 4);
      const ScopedPrecisionProvider scope(fine);
      ASSERT_EQ(ScanTemplate(EcefToGeographic(x, y, z, e.a, f), "%Lf %Lf %Lf", {&lat, &lon, &h}), 3);
      ASSERT_NEAR(static_cast<double>(lat), expected[0], 1e-10) << lines[i];
      ASSERT_NEAR(static_cast<double>(lon), expected[1], 1e-10) << lines[i];
      // Within a degree of a pole the height p / cos(lat) - N magnifies the
      // latitude left by the 1e-12 rad stopping rule (some 1e-14 rad) to tens
      // of micrometres; elsewhere it stays under 1e-5 m.
      const double heightTolerance = std::fabs(expected[0]) < 89 ? 1e-5 : 1e-4;
      ASSERT_NEAR(static_cast<double>(h), expected[2], heightTolerance) << lines[i];
    }
  }
}
