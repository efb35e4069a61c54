// Lambert conformal conic against PROJ (+proj=lcc through cct).
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/NumberText.h"
#include "sondarix/survey/projection/LambertConformalConic.h"
#include "tests/geodesy/OracleTool.h"

namespace {

constexpr double kPi = 3.141592653589793;

struct Setting {
  const char* proj;  // ellipsoid and projection text for PROJ
  double a, f, originLat, centralMeridian, parallel1, parallel2, k0, falseEasting, falseNorthing;
  bool twoParallels;
};

std::string Degrees(double v) { return FloatToStrF(static_cast<long double>(v), ffFixed, 18, 12); }

}  // namespace

TEST(SurveyLambertOracle, ForwardAndInverseMatchProj) {
  REQUIRE_ORACLE("cct");
  const double wgsF = 1 / 298.257223563;
  const double intlF = 1 / 297.0;
  const Setting settings[] = {
      {"+a=6378137 +rf=298.257223563", 6378137, wgsF, 40, 35, 40, 40, 0.9999, 500000, 200000, false},
      {"+a=6378388 +rf=297", 6378388, intlF, -33, 150, -33, -33, 1, 300000, 5000000, false},
      {"+a=6378137 +rf=298.257223563", 6378137, wgsF, 38, 35, 36, 42, 1, 500000, 0, true},
      {"+a=6378388 +rf=297", 6378388, intlF, 46.5, 3, 44, 49, 1, 700000, 6600000, true},
      {"+a=6378137 +rf=298.257223563", 6378137, wgsF, -30, -60, -25, -40, 1, 1000000, 8000000, true},
      // Equal parallels away from the origin latitude: the origin stays at the false origin.
      {"+a=6378137 +rf=298.257223563", 6378137, wgsF, 40, 10, 45, 45, 1, 100, 200, true},
  };
  std::mt19937_64 random(1772);
  std::uniform_real_distribution<double> offset(-12, 12);
  for (const Setting& s : settings) {
    LambertConformalConic lambert;
    std::string proj = "+proj=lcc " + std::string(s.proj) + " +lat_0=" + Degrees(s.originLat) +
                       " +lon_0=" + Degrees(s.centralMeridian) + " +x_0=" + FloatToStr(s.falseEasting) +
                       " +y_0=" + FloatToStr(s.falseNorthing);
    if (s.twoParallels) {
      lambert.TwoParallelSetup(s.a, s.f, s.originLat * kPi / 180, s.centralMeridian * kPi / 180,
                               s.parallel1 * kPi / 180, s.parallel2 * kPi / 180, s.falseEasting, s.falseNorthing);
      proj += " +lat_1=" + Degrees(s.parallel1) + " +lat_2=" + Degrees(s.parallel2);
    } else {
      lambert.OneParallelSetup(s.a, s.f, s.originLat * kPi / 180, s.centralMeridian * kPi / 180, s.falseEasting,
                               s.falseNorthing, s.k0);
      proj += " +lat_1=" + Degrees(s.originLat) + " +k_0=" + FloatToStr(s.k0);
    }
    SCOPED_TRACE(proj);
    std::vector<std::pair<double, double>> points;
    std::string input;
    for (int i = 0; i < 2000; ++i) {
      const double lat = s.originLat + offset(random), lon = s.centralMeridian + offset(random);
      points.emplace_back(lat, lon);
      input += Degrees(lon) + " " + Degrees(lat) + " 0 0\n";
    }
    const auto lines = oracle::Run("cct -d 6 " + proj, input);
    ASSERT_EQ(lines.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      const auto expected = oracle::Numbers(lines[i]);
      ASSERT_GE(expected.size(), 2u) << lines[i];
      const double lat = points[i].first * kPi / 180, lon = points[i].second * kPi / 180;
      double e = 0, n = 0;
      const int code = s.twoParallels ? lambert.TwoParallelForward(lat, lon, e, n)
                                      : lambert.OneParallelForward(lat, lon, e, n);
      ASSERT_EQ(code, 0);
      ASSERT_NEAR(e, expected[0], 1e-3) << lines[i];
      ASSERT_NEAR(n, expected[1], 1e-3) << lines[i];
      double latBack = 0, lonBack = 0;
      ASSERT_EQ(lambert.OneParallelInverse(expected[0], expected[1], latBack, lonBack), 0);
      ASSERT_NEAR(latBack, lat, 4.85e-10 + 2e-10) << lines[i];
      ASSERT_NEAR(lonBack, lon, 1e-9) << lines[i];
    }
  }
}
