// Vincenty inverse distance against GeographicLib's GeodSolve -i.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geodesy/geodesy.h"
#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"
#include "tests/geodesy/OracleTool.h"

TEST(GeodesyVincentyOracle, DistancesMatchGeodSolve) {
  REQUIRE_ORACLE("GeodSolve");
  struct Ellipsoid {
    long double a;
    const char* inverseFlattening;
  };
  std::mt19937_64 random(1975);
  std::uniform_real_distribution<double> lat(-85, 85), lon(-180, 180), span(-150, 150), small(-0.01, 0.01);
  for (const Ellipsoid e : {Ellipsoid{6378137, "298.257223563"}, Ellipsoid{6378388, "297"}}) {
    const long double f = 1 / StrToFloat(e.inverseFlattening);
    std::vector<std::array<long double, 4>> pairs;
    std::string input;
    for (int i = 0; i < 3000; ++i) {
      const double lat1 = lat(random), lon1 = lon(random);
      // Every third pair is short (arc-seconds to a kilometre), as the estimation measures.
      const bool shortPair = i % 3 == 0;
      const double lat2 = shortPair ? lat1 + small(random) : lat(random);
      const double lon2 = lon1 + (shortPair ? small(random) : span(random));
      std::string text = FloatToStrF(static_cast<long double>(lat1), ffFixed, 18, 10) + " " +
                         FloatToStrF(static_cast<long double>(lon1), ffFixed, 18, 10) + " " +
                         FloatToStrF(static_cast<long double>(lat2), ffFixed, 18, 10) + " " +
                         FloatToStrF(static_cast<long double>(lon2), ffFixed, 18, 10);
      std::array<long double, 4> values{};
      ScanTemplate(text, "%Lf %Lf %Lf %Lf", {&values[0], &values[1], &values[2], &values[3]});
      pairs.push_back(values);
      input += text + "\n";
    }
    const auto lines = oracle::Run("GeodSolve -i -p 9 -e " + FloatToStr(e.a) + " 1/" + e.inverseFlattening, input);
    ASSERT_EQ(lines.size(), pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
      const auto expected = oracle::Numbers(lines[i]);
      ASSERT_EQ(expected.size(), 3u) << lines[i];
      const auto& p = pairs[i];
      const long double distance = VincentyDistance(e.a, f, p[0], p[1], p[2], p[3]);
      ASSERT_FALSE(std::isnan(distance)) << lines[i];
      ASSERT_NEAR(static_cast<double>(distance), expected[2], 5e-4) << lines[i];
    }
  }
}
