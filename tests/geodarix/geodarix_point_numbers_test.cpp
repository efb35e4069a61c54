// The file converter's numeric chain gives the very texts of the text chain:
// TM forward, back from TM and the datum shift, with datums that shift,
// rotate and scale, at every pair of decimals the precision window allows,
// on points spread over a zone, near the poles and the central meridian,
// and at values where the fixed texts round to zero.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "geodarix/PointConversion.h"
#include "geodesy/geodesy.h"
#include "platform/NumberText.h"
#include "tests/geodesy/PrecisionFixture.h"

namespace {

const ConversionParams kParams = {
    "6378137 0.0033528106647474805 0 0 0 0 0 0 0 6378388 0.003367003367003367 -1.32 0.41 -0.23 1.12 -84.003 "
    "-102.315 -129.879",
    "27 0 0.9996 500000 0", "6378388 0.003367003367003367 6378137 0.0033528106647474805"};
const ConversionParams kReverse = {
    "6378388 0.003367003367003367 -1.32 0.41 -0.23 1.12 -84.003 -102.315 -129.879 6378137 "
    "0.0033528106647474805 0 0 0 0 0 0 0",
    kParams.tm, kParams.ellipsoids};

std::string Fixed(double value, int decimals) { return FloatToStrF(value, ffFixed, 18, decimals); }

// The text chain's result for `values`, as the file converter builds its input text.
std::string ThroughText(CoreCall call, const double* values, const ConversionParams& params, int dist, int deg) {
  const int inputs = call == CoreCall::GeographicToGeographic ? 3 : 2;
  std::string input;
  for (int k = 0; k < inputs; ++k) {
    if (k > 0) input += ' ';
    input += Fixed(values[k], TakesGeographic(call) && k < 2 ? deg : dist);
  }
  std::string out[3];
  if (!ConvertPointInto(call, input, params, dist, deg, out)) return "<refused>";
  return out[0] + " " + out[1] + " " + out[2];
}

std::string ThroughNumbers(CoreCall call, const double* values, const ConversionParams& params, int dist, int deg) {
  std::string out[3];
  const std::optional<bool> converted = ConvertPointNumbers(call, values, params, dist, deg, out);
  if (!converted.has_value()) return "<no numeric chain>";
  if (!*converted) return "<refused>";
  return out[0] + " " + out[1] + " " + out[2];
}

TEST(GeodarixPointNumbers, SameTextsAsTheTextChain) {
  std::mt19937_64 random(20261212);
  std::uniform_real_distribution<double> lat(-89.9, 89.9), lon(-180, 180), zoneLat(30, 50), zoneLon(21, 33),
      height(-100, 3000);
  struct Point {
    double lat, lon, h;
  };
  std::vector<Point> points = {{90, 27, 0},       {-90, 27, 0},         {0, 27, 0},          {41.5, 27, 1e-9},
                               {0, 0, 0},         {-1e-12, 1e-12, -4e-5}, {89.9999999999, 45, 10}, {41, 29.25, 1e6}};
  for (int i = 0; i < 1500; ++i) points.push_back({zoneLat(random), zoneLon(random), height(random)});
  for (int i = 0; i < 300; ++i) points.push_back({lat(random), lon(random), height(random)});
  const std::pair<int, int> decimals[] = {{4, 10}, {3, 8}, {0, 0}, {2, 5}, {6, 14}, {12, 18}};
  for (const auto& [dist, deg] : decimals) {
    const FixedPrecision precision(dist, deg, 6, 4);
    const ScopedPrecisionProvider scoped(precision);
    for (const Point& p : points) {
      SCOPED_TRACE(testing::Message() << p.lat << " " << p.lon << " " << p.h << " decimals " << dist << "," << deg);
      const double geographic[3] = {p.lat, p.lon, p.h};
      EXPECT_EQ(ThroughNumbers(CoreCall::GeographicToGeographic, geographic, kParams, dist, deg),
                ThroughText(CoreCall::GeographicToGeographic, geographic, kParams, dist, deg));
      EXPECT_EQ(ThroughNumbers(CoreCall::GeographicToGrid, geographic, kParams, dist, deg),
                ThroughText(CoreCall::GeographicToGrid, geographic, kParams, dist, deg));
      // Back from the grid point the forward chain gives (and from a few far off).
      std::string grid[3];
      if (ConvertPointInto(CoreCall::GeographicToGrid, Fixed(p.lat, deg) + " " + Fixed(p.lon, deg), kParams, dist,
                           deg, grid)) {
        const double en[2] = {std::stod(grid[0]), std::stod(grid[1])};
        EXPECT_EQ(ThroughNumbers(CoreCall::GridToGeographic, en, kReverse, dist, deg),
                  ThroughText(CoreCall::GridToGeographic, en, kReverse, dist, deg));
      }
      const double far[2] = {p.lon * 1e5, p.lat * 1e5};
      EXPECT_EQ(ThroughNumbers(CoreCall::GridToGeographic, far, kReverse, dist, deg),
                ThroughText(CoreCall::GridToGeographic, far, kReverse, dist, deg));
    }
  }
}

TEST(GeodarixPointNumbers, OtherCallsKeepTheTextChain) {
  const double values[3] = {41, 29, 10};
  std::string out[3];
  for (CoreCall call : {CoreCall::GeographicToEcef, CoreCall::EcefToGeographic, CoreCall::EcefToEcef})
    EXPECT_FALSE(ConvertPointNumbers(call, values, kParams, 3, 8, out).has_value());
}

}  // namespace
