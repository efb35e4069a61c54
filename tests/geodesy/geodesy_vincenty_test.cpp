// Vincenty inverse distance.
#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/geodesy.h"

namespace {
constexpr long double kA = 6378137;
constexpr long double kF = 1 / 298.257223563L;
}  // namespace

TEST(GeodesyVincenty, KnownDistances) {
  EXPECT_EQ(VincentyDistance(kA, kF, 41, 29, 41, 29), 0);
  EXPECT_NEAR(static_cast<double>(VincentyDistance(kA, kF, 41, 29, 41 + 1 / 3600.0L, 29)), 30.848,
              5e-4);
  EXPECT_NEAR(static_cast<double>(VincentyDistance(kA, kF, 41, 29, 41, 29 + 1 / 3600.0L)), 23.371,
              5e-4);
  // Along the equator, more than a quarter circle: the equatorial arc.
  EXPECT_NEAR(static_cast<double>(VincentyDistance(kA, kF, 0, 0, 0, 120)),
              static_cast<double>(kA * 2 * 3.141592653589793L / 3), 1e-5);
}

TEST(GeodesyVincenty, UnsettledIterationIsNaNNotAWrongDistance) {
  EXPECT_TRUE(std::isnan(VincentyDistance(kA, kF, 0, 0, 0.5, 179.7)));
  EXPECT_FALSE(std::isnan(VincentyDistance(kA, kF, 0, 0, 0.5, 170)));
}
