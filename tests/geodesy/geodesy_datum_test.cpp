// Datum pipelines through WGS 84.
#include <gtest/gtest.h>

#include "geodesy/geodesy.h"
#include "platform/TemplateScanner.h"

namespace {

const std::string kWgs84Zero = "6378137 0.0033528106647474805 0 0 0 0 0 0 0";
const std::string kBothWgs84 = kWgs84Zero + " " + kWgs84Zero;
// WGS 84 as datum 1, an International 1924 datum with a full parameter set as datum 2.
const std::string kWgsToLocal =
    kWgs84Zero + "  6378388 0.003367003367003367 -1.32 0.41 -0.23 1.12 -84.003 -102.315 -129.879";

int Count(const std::string& text) {
  long double a = 0, b = 0, c = 0;
  return ScanTemplate(text, "%Lf %Lf %Lf", {&a, &b, &c});
}

}  // namespace

TEST(GeodesyDatum, SameDatumReturnsThePointWithOutputDecimals) {
  EXPECT_EQ(TransformGeographic("BLH", "41 29 100", kBothWgs84),
            "41.00000000\t29.00000000\t100.000");
  EXPECT_EQ(TransformGeographic("XYZ", "41 29 100", kBothWgs84),
            GeographicToEcef(41, 29, 100, 6378137, 0.0033528106647474805L));
}

TEST(GeodesyDatum, ForwardThenBackReturnsTheStart) {
  const std::string xyz = TransformGeographic("XYZ", "41.0123456 29.0654321 37.5", kWgsToLocal);
  ASSERT_EQ(Count(xyz), 3);
  EXPECT_EQ(TransformEcef("BLH", xyz, kWgsToLocal), "41.01234560\t29.06543210\t37.500");
  const std::string local = TransformGeographic("BLH", "41.0123456 29.0654321 37.5", kWgsToLocal);
  ASSERT_EQ(Count(local), 3);
  EXPECT_NE(local, "41.01234560\t29.06543210\t37.500");
}

TEST(GeodesyDatum, TextsWithoutTheirNumbersFail) {
  const std::string seventeen = kBothWgs84.substr(0, kBothWgs84.rfind(' '));
  EXPECT_EQ(TransformGeographic("BLH", "41 29 0", seventeen), "0");
  EXPECT_EQ(TransformGeographic("BLH", "41 29 0", ""), "0");
  EXPECT_EQ(TransformEcef("BLH", "4208830 2334850 4171267", seventeen), "0");
  EXPECT_EQ(TransformGeographic("BLH", "41 29", kBothWgs84), "0");
  EXPECT_EQ(TransformEcef("BLH", "4208830 2334850", kBothWgs84), "0");
}

TEST(GeodesyDatum, EcefCoordinatesMustBeExactlyThreeNumbers) {
  const std::string good = TransformEcef("XYZ", "4208830 2334850 4171267", kWgsToLocal);
  EXPECT_EQ(Count(good), 3);
  // A fourth number would otherwise shift every parameter by one place.
  EXPECT_EQ(TransformEcef("XYZ", "4208830 2334850 4171267 5", kWgsToLocal), "0");
  EXPECT_EQ(TransformEcef("BLH", "4208830 2334850 4171267 junk", kWgsToLocal), "0");
  EXPECT_EQ(TransformEcef("BLH", "", kWgsToLocal), "0");
}

TEST(GeodesyDatum, ModeIsCaseSensitive) {
  EXPECT_EQ(TransformGeographic("xyz", "41 29 100", kBothWgs84),
            "41.00000000\t29.00000000\t100.000");
  EXPECT_EQ(TransformEcef("xyz", GeographicToEcef(41, 29, 100, 6378137, 0.0033528106647474805L),
                          kBothWgs84),
            "41.00000000\t29.00000000\t100.000");
}

TEST(GeodesyDatum, APoleResultIsTheEmptyTextNoLonger) {
  // Datum step onto the polar axis: the pole itself comes back.
  EXPECT_EQ(TransformGeographic("BLH", "90 0 0", kBothWgs84), "90.00000000\t0.00000000\t0.000");
}
