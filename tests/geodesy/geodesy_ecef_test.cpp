// Geographic <-> ECEF, the output precision and the seven-parameter step.
#include <gtest/gtest.h>

#include "geodesy/geodesy.h"
#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"
#include "tests/geodesy/PrecisionFixture.h"

namespace {

constexpr long double kA = 6378137;
constexpr long double kF = 1 / 298.257223563L;

struct Triple {
  long double x = 0, y = 0, z = 0;
  int count = 0;
};

Triple Scan3(const std::string& text) {
  Triple t;
  t.count = ScanTemplate(text, "%Lf %Lf %Lf", {&t.x, &t.y, &t.z});
  return t;
}

}  // namespace

TEST(GeodesyEcef, EquatorPointsAndTheirTexts) {
  EXPECT_EQ(GeographicToEcef(0, 0, 0, kA, kF), "6378137\t0\t0");
  EXPECT_EQ(EcefToGeographic(6378137, 0, 0, kA, kF), "0.00000000\t0.00000000\t0.000");
}

TEST(GeodesyEcef, LongitudeQuadrantsSurviveTheRoundTrip) {
  struct Case {
    long double lon;
    const char* expectedLongitude;
  };
  for (const Case c : {Case{120, "120.00000000"}, Case{-120, "-120.00000000"},
                       Case{-90, "-90.00000000"}, Case{180, "180.00000000"}}) {
    const Triple ecef = Scan3(GeographicToEcef(30, c.lon, 50, kA, kF));
    ASSERT_EQ(ecef.count, 3);
    const std::string back = EcefToGeographic(ecef.x, ecef.y, ecef.z, kA, kF);
    EXPECT_EQ(back, std::string("30.00000000\t") + c.expectedLongitude + "\t50.000");
  }
  // X = 0 and Y < 0 is longitude -90.
  EXPECT_EQ(Scan3(EcefToGeographic(0, -6378137, 0, kA, kF)).y, -90);
}

TEST(GeodesyEcef, PolarAxisGivesThePoleInsteadOfNothing) {
  const long double b = kA * (1 - kF);
  const Triple north = Scan3(EcefToGeographic(0, 0, b + 100, kA, kF));
  ASSERT_EQ(north.count, 3);
  EXPECT_EQ(north.x, 90);
  EXPECT_EQ(north.y, 0);
  EXPECT_NEAR(static_cast<double>(north.z), 100, 1e-3);
  const Triple south = Scan3(EcefToGeographic(0, 0, -(b - 20), kA, kF));
  EXPECT_EQ(south.x, -90);
  EXPECT_NEAR(static_cast<double>(south.z), -20, 1e-3);
  // The centre of the ellipsoid has no latitude.
  EXPECT_EQ(EcefToGeographic(0, 0, 0, kA, kF), "");
}

TEST(GeodesyEcef, OutputDecimalsComeFromTheProviderOnEveryCall) {
  {
    const FixedPrecision precision(1, 3, 6, 4);
    const ScopedPrecisionProvider scope(precision);
    EXPECT_EQ(EcefToGeographic(6378137, 0, 0, kA, kF), "0.000\t0.000\t0.0");
  }
  EXPECT_EQ(EcefToGeographic(6378137, 0, 0, kA, kF), "0.00000000\t0.00000000\t0.000");
  const NonIntegerPrecision broken;
  const ScopedPrecisionProvider scope(broken);
  EXPECT_THROW(EcefToGeographic(6378137, 0, 0, kA, kF), ConversionError);
  EXPECT_THROW(FormatDms(1, "DMS"), ConversionError);
  EXPECT_EQ(GeographicToEcef(0, 0, 0, kA, kF), "6378137\t0\t0");  // general form reads no decimals
}

TEST(GeodesyEcef, TextPrecisionReadsItsTextsOnEveryCall) {
  std::string dist = "2", deg = "4", min = "1", sec = "0";
  const TextPrecision window([&] { return dist; }, [&] { return deg; }, [&] { return min; },
                             [&] { return sec; });
  const ScopedPrecisionProvider scope(window);
  EXPECT_EQ(EcefToGeographic(6378137, 0, 0, kA, kF), "0.0000\t0.0000\t0.00");
  EXPECT_EQ(FormatDms(41.5L, "DMS"), "41  30  0");
  EXPECT_EQ(FormatDms(41.5L, "DM"), "41  30.0");
  deg = " 1 ";
  EXPECT_EQ(EcefToGeographic(6378137, 0, 0, kA, kF), "0.0\t0.0\t0.00");
  for (const char* bad : {"", "1.5", "x", "3 4"}) {
    SCOPED_TRACE(bad);
    deg = bad;
    EXPECT_THROW(EcefToGeographic(6378137, 0, 0, kA, kF), ConversionError);
  }
  deg = "8";
  sec = "";
  EXPECT_THROW(FormatDms(41.5L, "DMS"), ConversionError);
  EXPECT_EQ(FormatDms(41.5L, "DM"), "41  30.0");  // the minutes form reads UMin only
}

TEST(GeodesyEcef, InstallingNullRestoresTheDefault) {
  const FixedPrecision precision(0, 0, 0, 0);
  InstallPrecisionProvider(&precision);
  EXPECT_EQ(CurrentPrecision().UDeg(), 0);
  InstallPrecisionProvider(nullptr);
  EXPECT_EQ(CurrentPrecision().UDist(), 3);
  EXPECT_EQ(CurrentPrecision().UDeg(), 8);
  EXPECT_EQ(CurrentPrecision().UMin(), 6);
  EXPECT_EQ(CurrentPrecision().USec(), 4);
}

TEST(GeodesySevenParameter, ZeroParametersReturnThePointInBothModes) {
  const std::string point = "4208830.12 2334850.23 4171267.34";
  EXPECT_EQ(SevenParameterTransform("WGS", point + " 0 0 0 0 0 0 0"),
            "4208830.12\t2334850.23\t4171267.34");
  EXPECT_EQ(SevenParameterTransform("Local", point + " 0 0 0 0 0 0 0"),
            "4208830.12\t2334850.23\t4171267.34");
}

TEST(GeodesySevenParameter, LocalUndoesWgs) {
  const std::string params = " 1.5 0.3 -0.2 0.8 -84.1 -102.3 -129.8";
  const std::string start = "4208830.12\t2334850.23\t4171267.34";
  const std::string there = SevenParameterTransform("WGS", start + params);
  const Triple moved = Scan3(there);
  ASSERT_EQ(moved.count, 3);
  EXPECT_GT(std::abs(static_cast<double>(moved.x) - 4208830.12), 50);
  const Triple back = Scan3(SevenParameterTransform("Local", there + params));
  EXPECT_NEAR(static_cast<double>(back.x), 4208830.12, 1e-7);
  EXPECT_NEAR(static_cast<double>(back.y), 2334850.23, 1e-7);
  EXPECT_NEAR(static_cast<double>(back.z), 4171267.34, 1e-7);
  // "wgs" is not the mode "WGS": it runs the reverse direction.
  EXPECT_EQ(SevenParameterTransform("wgs", there + params),
            SevenParameterTransform("Local", there + params));
}

TEST(GeodesySevenParameter, ShortTextsFail) {
  EXPECT_EQ(SevenParameterTransform("WGS", "1 2 3 0 0 0 0 0 0"), "0");
  EXPECT_EQ(SevenParameterTransform("WGS", ""), "0");
  EXPECT_EQ(SevenParameterTransform("Local", "1 2 3 0 0 x 0 0 0 0"), "0");
  // A scale difference of -1e6 ppm makes the matrix singular: a failed step, not NaN.
  EXPECT_EQ(SevenParameterTransform("Local", "1 2 3 -1000000 0 0 0 0 0 0"), "0");
}
