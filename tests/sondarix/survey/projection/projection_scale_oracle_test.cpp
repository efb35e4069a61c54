// Transverse Mercator scale factor and grid convergence (Redfearn's series)
// against TransverseMercatorProj's k and gamma; gamma has the opposite sign.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"
#include "sondarix/survey/projection/SurveyGeodesy.h"
#include "tests/geodesy/OracleTool.h"

TEST(SurveyScaleOracle, ScaleAndConvergenceMatchTheExactProjection) {
  REQUIRE_ORACLE("TransverseMercatorProj");
  std::mt19937_64 random(1947);
  std::uniform_real_distribution<double> lat(-80, 84), offset(-3, 3);
  struct Ellipsoid {
    double a;
    const char* inverseFlattening;
  };
  for (const Ellipsoid e : {Ellipsoid{6378137, "298.257223563"}, Ellipsoid{6378388, "297"}}) {
    const double f = 1 / static_cast<double>(StrToFloat(e.inverseFlattening));
    const double cm = 33, k0 = 0.9996;
    std::vector<std::pair<double, double>> points;
    std::string input;
    for (int i = 0; i < 2000; ++i) {
      points.emplace_back(lat(random), cm + offset(random));
      input += FloatToStrF(static_cast<long double>(points.back().first), ffFixed, 18, 10) + " " +
               FloatToStrF(static_cast<long double>(points.back().second), ffFixed, 18, 10) + "\n";
    }
    const auto lines = oracle::Run("TransverseMercatorProj -p 9 -e " + FloatToStr(e.a) + " 1/" +
                                       e.inverseFlattening + " -l 33 -k 0.9996",
                                   input);
    ASSERT_EQ(lines.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      const auto expected = oracle::Numbers(lines[i]);
      ASSERT_EQ(expected.size(), 4u) << lines[i];
      // Inputs as the oracle read them (10 decimals).
      long double phi = 0, lambda = 0;
      ScanTemplate(FloatToStrF(static_cast<long double>(points[i].first), ffFixed, 18, 10) + " " +
                       FloatToStrF(static_cast<long double>(points[i].second), ffFixed, 18, 10),
                   "%Lf %Lf", {&phi, &lambda});
      const double p = static_cast<double>(phi), l = static_cast<double>(lambda);
      const long double k = TmScaleAndConvergence("PtScFac", e.a, f, p, l, cm, 0, k0, 500000, 0);
      const long double gamma = TmScaleAndConvergence("GrdConv", e.a, f, p, l, cm, 0, k0, 500000, 0);
      ASSERT_NEAR(static_cast<double>(k), expected[3], 2e-9) << lines[i];
      ASSERT_NEAR(static_cast<double>(gamma), -expected[2], 1e-7) << lines[i];
    }
  }
}
