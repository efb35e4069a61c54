// The seven-parameter step and the datum pipelines against PROJ cct
// (coordinate-frame Helmert with the exact rotation matrix).
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geodesy/geodesy.h"
#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"
#include "tests/geodesy/OracleTool.h"

namespace {

struct Helmert {
  double ds, rx, ry, rz, tx, ty, tz;

  std::string Text() const {
    std::string text;
    for (double v : {ds, rx, ry, rz, tx, ty, tz}) text += " " + FloatToStr(v);
    return text;
  }
  std::string Proj() const {
    return "+proj=helmert +convention=coordinate_frame +exact +x=" + FloatToStr(tx) + " +y=" +
           FloatToStr(ty) + " +z=" + FloatToStr(tz) + " +rx=" + FloatToStr(rx) + " +ry=" +
           FloatToStr(ry) + " +rz=" + FloatToStr(rz) + " +s=" + FloatToStr(ds);
  }
};

Helmert RandomHelmert(std::mt19937_64& random) {
  std::uniform_real_distribution<double> scale(-25, 25), rotation(-60, 60), shift(-700, 700);
  return {scale(random), rotation(random), rotation(random), rotation(random),
          shift(random), shift(random), shift(random)};
}

struct Xyz {
  long double x = 0, y = 0, z = 0;
};

Xyz Scan3(const std::string& text, int* count = nullptr) {
  Xyz p;
  const int n = ScanTemplate(text, "%Lf %Lf %Lf", {&p.x, &p.y, &p.z});
  if (count != nullptr) *count = n;
  return p;
}

std::string Fixed(double v, int digits) { return FloatToStrF(static_cast<long double>(v), ffFixed, 18, digits); }

}  // namespace

TEST(GeodesyDatumOracle, SevenParameterStepMatchesCctBothWays) {
  REQUIRE_ORACLE("cct");
  std::mt19937_64 random(84);
  std::uniform_real_distribution<double> coordinate(-6400000, 6400000);
  for (int set = 0; set < 4; ++set) {
    const Helmert helmert = RandomHelmert(random);
    std::vector<std::string> points;
    std::string input;
    for (int i = 0; i < 1000; ++i) {
      points.push_back(Fixed(coordinate(random), 4) + " " + Fixed(coordinate(random), 4) + " " +
                       Fixed(coordinate(random), 4));
      input += points.back() + " 0\n";
    }
    for (const bool inverse : {false, true}) {
      SCOPED_TRACE(helmert.Proj() + (inverse ? " inverse" : ""));
      const auto lines = oracle::Run(std::string("cct -d 8 ") + (inverse ? "-I " : "") + helmert.Proj(), input);
      ASSERT_EQ(lines.size(), points.size());
      for (size_t i = 0; i < points.size(); ++i) {
        const auto expected = oracle::Numbers(lines[i]);
        ASSERT_GE(expected.size(), 3u) << lines[i];
        int count = 0;
        const Xyz ours = Scan3(SevenParameterTransform(inverse ? "Local" : "WGS", points[i] + helmert.Text()), &count);
        ASSERT_EQ(count, 3);
        ASSERT_NEAR(static_cast<double>(ours.x), expected[0], 1e-5) << points[i];
        ASSERT_NEAR(static_cast<double>(ours.y), expected[1], 1e-5) << points[i];
        ASSERT_NEAR(static_cast<double>(ours.z), expected[2], 1e-5) << points[i];
      }
    }
  }
}

TEST(GeodesyDatumOracle, DatumPipelinesMatchACctPipeline) {
  REQUIRE_ORACLE("cct");
  std::mt19937_64 random(1924);
  std::uniform_real_distribution<double> lat(-85, 85), lon(-180, 180), h(-100, 3000);
  struct Datum {
    const char* a;
    const char* f;
  };
  const Datum datums[] = {{"6378388", "0.00336700336700337"}, {"6377397.155", "0.00334277318217481"},
                          {"6378137", "0.00335281068118232"}};
  for (int pair = 0; pair < 3; ++pair) {
    const Datum d1 = datums[pair];
    const Datum d2 = datums[(pair + 1) % 3];
    const Helmert h1 = RandomHelmert(random);
    const Helmert h2 = RandomHelmert(random);
    const std::string params = std::string(d1.a) + " " + d1.f + h1.Text() + " " + d2.a + " " + d2.f + h2.Text();
    const std::string cart1 = std::string("+proj=cart +a=") + d1.a + " +f=" + d1.f;
    const std::string cart2 = std::string("+proj=cart +a=") + d2.a + " +f=" + d2.f;
    const std::string toEcef2 = "+proj=pipeline +step " + cart1 + " +step " + h1.Proj() + " +step +inv " + h2.Proj();
    const std::string toGeographic2 = toEcef2 + " +step +inv " + cart2;
    SCOPED_TRACE(params);

    std::vector<std::string> points;
    std::string input;
    for (int i = 0; i < 1000; ++i) {
      const double phi = lat(random), lambda = lon(random), height = h(random);
      points.push_back(Fixed(phi, 10) + " " + Fixed(lambda, 10) + " " + Fixed(height, 4));
      input += Fixed(lambda, 10) + " " + Fixed(phi, 10) + " " + Fixed(height, 4) + " 0\n";
    }
    const auto ecef = oracle::Run("cct -d 8 " + toEcef2, input);
    const auto geographic = oracle::Run("cct -d 12 " + toGeographic2, input);
    ASSERT_EQ(ecef.size(), points.size());
    ASSERT_EQ(geographic.size(), points.size());
    std::string ecefInput;
    for (size_t i = 0; i < points.size(); ++i) {
      const auto expectedXyz = oracle::Numbers(ecef[i]);
      const auto expectedBlh = oracle::Numbers(geographic[i]);
      ASSERT_GE(expectedXyz.size(), 3u);
      ASSERT_GE(expectedBlh.size(), 3u);
      int count = 0;
      const std::string xyzText = TransformGeographic("XYZ", points[i], params);
      const Xyz xyz = Scan3(xyzText, &count);
      ASSERT_EQ(count, 3);
      ASSERT_NEAR(static_cast<double>(xyz.x), expectedXyz[0], 1e-5) << points[i];
      ASSERT_NEAR(static_cast<double>(xyz.y), expectedXyz[1], 1e-5) << points[i];
      ASSERT_NEAR(static_cast<double>(xyz.z), expectedXyz[2], 1e-5) << points[i];
      const Xyz blh = Scan3(TransformGeographic("BLH", points[i], params), &count);
      ASSERT_EQ(count, 3);
      ASSERT_LE(std::fabs(static_cast<double>(blh.x) - expectedBlh[1]), 0.5e-8 + 1e-10) << points[i];
      ASSERT_LE(std::fabs(static_cast<double>(blh.y) - expectedBlh[0]), 0.5e-8 + 1e-10) << points[i];
      ASSERT_LE(std::fabs(static_cast<double>(blh.z) - expectedBlh[2]), 0.5e-3 + 1e-5) << points[i];
      // And back: datum-2 ECEF to datum-1 geographic is the starting point.
      const Xyz start = Scan3(TransformEcef("BLH", Fixed(expectedXyz[0], 6) + " " + Fixed(expectedXyz[1], 6) + " " +
                                                       Fixed(expectedXyz[2], 6), params),
                              &count);
      ASSERT_EQ(count, 3);
      long double phi = 0, lambda = 0, height = 0;
      ScanTemplate(points[i], "%Lf %Lf %Lf", {&phi, &lambda, &height});
      ASSERT_LE(std::fabs(static_cast<double>(start.x - phi)), 0.5e-8 + 1e-10) << points[i];
      ASSERT_LE(std::fabs(static_cast<double>(start.y - lambda)), 0.5e-8 + 1e-10) << points[i];
      ASSERT_LE(std::fabs(static_cast<double>(start.z - height)), 0.5e-3 + 1e-5) << points[i];
    }
  }
}
