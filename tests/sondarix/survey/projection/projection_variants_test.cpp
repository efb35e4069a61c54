// The survey program's own geodesy steps and their binding into the pipelines.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geodesy/geodesy.h"
#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"
#include "sondarix/survey/projection/SurveyGeodesy.h"

namespace {

constexpr long double kA = 6378137;
constexpr long double kF = 0.0033528106647474805L;
// The texts the map timer builds: WGS 84 first, the local datum second.
const std::string kMapDatums =
    "6378137.0  0.0033528106647474  0.0  0.0  0.0  0.0  0.0  0.0  0.0 "
    "6378388 0.003367003367 -1.32 0.41 -0.23 1.12 -84.003 -102.315 -129.879";
const std::string kMapEllipsoids = "6378137.0 0.0033528106647474 6378388 0.003367003367";
const std::string kMapTm = "27 0 0.9996 500000 0";

// A provider that would show if the survey steps read the precision window.
class CoarsePrecision final : public PrecisionProvider {
 public:
  int UDist() const override { return 0; }
  int UDeg() const override { return 0; }
  int UMin() const override { return 0; }
  int USec() const override { return 0; }
};

}  // namespace

TEST(SurveyGeodesy, EcefStepWritesFixedDecimals) {
  const CoarsePrecision coarse;
  const ScopedPrecisionProvider scope(coarse);
  EXPECT_EQ(EcefToGeographicSurvey(6378137, 0, 0, kA, kF), "0.00000000\t0.00000000\t0.00");
  const std::string ecef = GeographicToEcef(41.123456789L, 29.987654321L, 12.345L, kA, kF);
  long double x = 0, y = 0, z = 0;
  ASSERT_EQ(ScanTemplate(ecef, "%Lf %Lf %Lf", {&x, &y, &z}), 3);
  EXPECT_EQ(EcefToGeographicSurvey(x, y, z, kA, kF), "41.12345679\t29.98765432\t12.35");
}

TEST(SurveyGeodesy, EcefStepAtThePolesAndOnNonNumbers) {
  const long double b = kA * (1 - kF);
  // Near either pole the step gives numbers.
  long double lat = 0, lon = 0, h = 0;
  EXPECT_EQ(ScanTemplate(EcefToGeographicSurvey(0.5L, 0, -b, kA, kF), "%Lf %Lf %Lf", {&lat, &lon, &h}), 3);
  EXPECT_NEAR(static_cast<double>(lat), -90, 1e-4);
  EXPECT_NEAR(static_cast<double>(h), 0, 0.01);
  EXPECT_EQ(ScanTemplate(EcefToGeographicSurvey(0.5L, 0, b, kA, kF), "%Lf %Lf %Lf", {&lat, &lon, &h}), 3);
  EXPECT_NEAR(static_cast<double>(lat), 90, 1e-4);
  // Exactly on the axis the iteration divides zero by zero: the text holds
  // no position for the map timer to take (and is not empty).
  const std::string onAxis = EcefToGeographicSurvey(0, 0, -b, kA, kF);
  EXPECT_FALSE(onAxis.empty());
  EXPECT_LT(ScanTemplate(onAxis, "%Lf %Lf %Lf", {&lat, &lon, &h}), 3);
  // A NaN settles nowhere: the step still returns (within its 100 iterations;
  // without the cap this call would never come back).
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const std::string text = EcefToGeographicSurvey(nan, 0, 0, kA, kF);
  EXPECT_LT(ScanTemplate(text, "%Lf %Lf %Lf", {&lat, &lon, &h}), 3);
  // Far off the surface it returns, too.
  EXPECT_FALSE(EcefToGeographicSurvey(1e-3L, 0, 4e7L, kA, kF).empty());
}

TEST(SurveyGeodesy, TmForwardProjectsOnTheSecondEllipsoid) {
  EXPECT_EQ(GeographicToTmSurvey("41.5 28.25", kMapTm, kMapEllipsoids),
            GeographicToTm("41.5 28.25", kMapTm, "6378388 0.003367003367"));
  EXPECT_NE(GeographicToTmSurvey("41.5 28.25", kMapTm, kMapEllipsoids),
            GeographicToTm("41.5 28.25", kMapTm, kMapEllipsoids));
  EXPECT_EQ(GeographicToTmSurvey("41.5 28.25", kMapTm, "6378137.0 0.0033528106647474"), "0");
  EXPECT_EQ(GeographicToTmSurvey("41.5", kMapTm, kMapEllipsoids), "0");
  EXPECT_EQ(GeographicToTmSurvey("41.5 28.25", "27 0 0.9996", kMapEllipsoids), "0");
}

TEST(SurveyGeodesy, ScaleAndConvergence) {
  const double f = 1 / 298.257223563;
  EXPECT_EQ(TmScaleAndConvergence("PtScFac", 6378137, f, 41, 27, 27, 0, 0.9996, 500000, 0), 0.9996);
  EXPECT_EQ(TmScaleAndConvergence("GrdConv", 6378137, f, 41, 27, 27, 0, 0.9996, 500000, 0), 0);
  EXPECT_NEAR(static_cast<double>(TmScaleAndConvergence("PtScFac", 6378137, f, 41, 30, 27, 0, 0.9996, 500000, 0)),
              1.00038366, 5e-9);
  EXPECT_NEAR(static_cast<double>(TmScaleAndConvergence("GrdConv", 6378137, f, 41, 30, 27, 0, 0.9996, 500000, 0)),
              -1.969214, 5e-7);
  // West of the central meridian the convergence turns positive; the false
  // origin and reference latitude do not enter.
  EXPECT_GT(TmScaleAndConvergence("GrdConv", 6378137, f, 41, 24, 27, 0, 0.9996, 500000, 0), 0);
  EXPECT_EQ(TmScaleAndConvergence("GrdConv", 6378137, f, 41, 30, 27, 10, 0.9996, 0, 123),
            TmScaleAndConvergence("GrdConv", 6378137, f, 41, 30, 27, 0, 0.9996, 500000, 0));
  EXPECT_EQ(TmScaleAndConvergence("grdconv", 6378137, f, 41, 30, 27, 0, 0.9996, 500000, 0), 0);
  EXPECT_EQ(TmScaleAndConvergence("", 6378137, f, 41, 30, 27, 0, 0.9996, 500000, 0), 0);
}

TEST(SurveyGeodesy, BoundIntoThePipelines) {
  // The datum step ends in the survey ECEF step: 8 and 2 decimals.
  const std::string local = TransformGeographic("BLH", "41.5 28.25 30", kMapDatums, EcefToGeographicSurvey);
  long double lat = 0, lon = 0, h = 0;
  ASSERT_EQ(ScanTemplate(local, "%Lf %Lf %Lf", {&lat, &lon, &h}), 3);
  EXPECT_EQ(local.substr(local.rfind('.')).size(), 3u);
  // The grid pipeline projects that 8-decimal position on the local ellipsoid.
  const std::string grid = GeographicToGrid("41.5 28.25", kMapDatums, kMapTm, kMapEllipsoids, SurveyGridSteps());
  const std::string local0 = TransformGeographic("BLH", "41.5 28.25 0", kMapDatums, EcefToGeographicSurvey);
  ASSERT_EQ(ScanTemplate(local0, "%Lf %Lf", {&lat, &lon}), 2);
  EXPECT_EQ(grid, GeographicToTmSurvey(FloatToStr(lat) + " " + FloatToStr(lon), kMapTm, kMapEllipsoids));
  // Failures come back as "0", which the map timer reads as one number.
  EXPECT_EQ(GeographicToGrid("41.5", kMapDatums, kMapTm, kMapEllipsoids, SurveyGridSteps()), "0");
  EXPECT_EQ(GeographicToGrid("41.5 28.25", kMapDatums, kMapTm, "6378137.0 0.0033528106647474", SurveyGridSteps()),
            "0");
}
