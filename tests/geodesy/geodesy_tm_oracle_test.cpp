// Transverse Mercator series against GeographicLib's exact TransverseMercatorProj,
// within 3 degrees of the central meridian, with the false origin applied.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geodesy/geodesy.h"
#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"
#include "tests/geodesy/OracleTool.h"

namespace {

struct Case {
  const char* a;
  const char* inverseFlattening;
  double centralMeridian, referenceLatitude, k0, falseEasting, falseNorthing;
  double southmost, northmost;
};

const Case kCases[] = {
    {"6378137", "298.257223563", 27, 0, 0.9996, 500000, 0, -80, 84},
    {"6378388", "297", 33, 0, 1, 500000, 0, -80, 84},
    // The meridian arc series (to e^6) is itself within about 0.95 mm of the
    // exact arc up to 84 degrees; a grid whose reference latitude lies in the
    // other hemisphere would add the two arc errors, so these stay on its side.
    {"6377397.155", "299.1528128", 9, 37.5, 0.9999, 250000, 4000000, 0, 84},
    // Clarke 1880 is flatter: there the arc series reaches 1.02 mm near 70 degrees.
    {"6378249.145", "293.465", -63, -20, 0.9996, 500000, 10000000, -65, 0},
};

std::string Fixed(double v, int digits) { return FloatToStrF(static_cast<long double>(v), ffFixed, 18, digits); }

}  // namespace

TEST(GeodesyTmOracle, ForwardAndInverseMatchTheExactProjection) {
  REQUIRE_ORACLE("TransverseMercatorProj");
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> offset(-3, 3);
  for (const Case& c : kCases) {
    std::uniform_real_distribution<double> lat(c.southmost, c.northmost);
    const std::string f = FloatToStr(1 / StrToFloat(c.inverseFlattening));
    const std::string ellipsoids = std::string(c.a) + " " + f + " 6378137 0.0033528106647474805";
    const std::string tm = FloatToStr(c.centralMeridian) + " " + FloatToStr(c.referenceLatitude) + " " +
                           FloatToStr(c.k0) + " " + FloatToStr(c.falseEasting) + " " + FloatToStr(c.falseNorthing);
    const std::string tool = "TransverseMercatorProj -p 6 -e " + std::string(c.a) + " 1/" + c.inverseFlattening +
                             " -l " + FloatToStr(c.centralMeridian) + " -k " + FloatToStr(c.k0);
    SCOPED_TRACE(tm + " / " + ellipsoids);

    std::vector<std::string> points;
    // The first line is the grid origin: its oracle northing is the
    // meridian arc that the reference latitude removes.
    std::string input = Fixed(c.referenceLatitude, 10) + " " + Fixed(c.centralMeridian, 10) + "\n";
    for (int i = 0; i < 2000; ++i) {
      points.push_back(Fixed(lat(random), 10) + " " + Fixed(c.centralMeridian + offset(random), 10));
      input += points.back() + "\n";
    }
    const auto lines = oracle::Run(tool, input);
    ASSERT_EQ(lines.size(), points.size() + 1);
    const double originNorthing = oracle::Numbers(lines[0]).at(1);
    std::string inverseInput;
    for (size_t i = 0; i < points.size(); ++i) {
      const auto expected = oracle::Numbers(lines[i + 1]);
      ASSERT_EQ(expected.size(), 4u) << lines[i + 1];
      const double easting = c.falseEasting + expected[0];
      const double northing = c.falseNorthing + expected[1] - originNorthing;
      long double e = 0, n = 0;
      ASSERT_EQ(ScanTemplate(GeographicToTm(points[i], tm, ellipsoids), "%Lf %Lf", {&e, &n}), 2);
      ASSERT_NEAR(static_cast<double>(e), easting, 1e-3) << points[i];
      ASSERT_NEAR(static_cast<double>(n), northing, 1e-3) << points[i];

      // Inverse: the oracle's grid point back to its latitude and longitude,
      // within a millimetre on the ground.
      long double phi = 0, lambda = 0;
      ASSERT_EQ(ScanTemplate(TmToGeographic(Fixed(easting, 6) + " " + Fixed(northing, 6), tm, ellipsoids),
                             "%Lf %Lf", {&phi, &lambda}),
                2);
      long double phi0 = 0, lambda0 = 0;
      ScanTemplate(points[i], "%Lf %Lf", {&phi0, &lambda0});
      const double metresPerDegree = 111320;
      ASSERT_LE(std::fabs(static_cast<double>(phi - phi0)) * metresPerDegree, 1e-3) << points[i];
      ASSERT_LE(std::fabs(static_cast<double>(lambda - lambda0)) * metresPerDegree *
                    std::cos(static_cast<double>(phi0) * M_PI / 180),
                1e-3)
          << points[i];
    }
  }
}
