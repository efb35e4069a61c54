// Lambert conformal conic, one and two standard parallels.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "sondarix/survey/projection/LambertConformalConic.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kA = 6378137;
constexpr double kF = 0.0033528106647474805;

double Radians(double degrees) { return degrees * kPi / 180; }

}  // namespace

TEST(SurveyLambert, InitialState) {
  LambertConformalConic lambert;
  EXPECT_NEAR(lambert.Eccentricity(), 0.08181919084262188, 1e-15);
  EXPECT_NEAR(lambert.ConeConstant(), 0.70710678118655, 1e-14);
  EXPECT_NEAR(lambert.T0(), 0.41618115138974, 1e-14);
  EXPECT_NEAR(lambert.Rho0(), 6388838.2901212, 1e-6);
  EXPECT_NEAR(lambert.RhoOrigin(), 6388838.2901211, 1e-6);
  EXPECT_NEAR(lambert.EquivalentOriginLatitude(), 0.78669154042193, 1e-14);
  EXPECT_NEAR(lambert.EquivalentScaleFactor(), 0.99620424745181, 1e-14);
  EXPECT_NEAR(lambert.EquivalentFalseNorthing(), 8204.2214438468, 1e-6);
  const LambertTwoParallelParams two = lambert.TwoParallelParameters();
  EXPECT_EQ(two.phi1, 0.6981317007977318);
  EXPECT_EQ(two.phi2, 0.8726646259971648);
  // A forward call before any set-up converts with these values.
  double e = 0, n = 0;
  EXPECT_EQ(lambert.OneParallelForward(kPi / 4, 0, e, n), 0);
  EXPECT_NEAR(e, 0, 1e-9);
  EXPECT_NEAR(n, 0, 1e-6);
}

TEST(SurveyLambert, OriginMapsToTheFalseOrigin) {
  LambertConformalConic lambert;
  lambert.OneParallelSetup(kA, kF, Radians(40), Radians(35), 500000, 200000, 0.9999);
  double e = 0, n = 0;
  ASSERT_EQ(lambert.OneParallelForward(Radians(40), Radians(35), e, n), 0);
  EXPECT_EQ(e, 500000);
  EXPECT_EQ(n, 200000);
  lambert.TwoParallelSetup(kA, kF, Radians(38), Radians(35), Radians(36), Radians(42), 500000, 200000);
  ASSERT_EQ(lambert.TwoParallelForward(Radians(38), Radians(35), e, n), 0);
  EXPECT_NEAR(e, 500000, 1e-6);
  EXPECT_NEAR(n, 200000, 1e-6);
}

TEST(SurveyLambert, PolesAndRangeCodes) {
  LambertConformalConic lambert;
  lambert.OneParallelSetup(kA, kF, Radians(45), 0, 1000, 2000, 1);
  double e = -1, n = -1;
  ASSERT_EQ(lambert.OneParallelForward(kPi / 2, 0.3, e, n), 0);
  EXPECT_EQ(e, 1000);
  EXPECT_EQ(n, lambert.RhoOrigin() + 2000);
  e = n = -1;
  EXPECT_EQ(lambert.OneParallelForward(-kPi / 2, 0.3, e, n), 1);
  EXPECT_EQ(lambert.OneParallelForward(0.5, 7, e, n), 2);
  EXPECT_EQ(lambert.OneParallelForward(2, 0.5, e, n), 1);
  EXPECT_EQ(lambert.OneParallelForward(2, 7, e, n), 3);
  EXPECT_EQ(lambert.OneParallelForward(NAN, 0.5, e, n), 1);
  EXPECT_EQ(lambert.TwoParallelForward(2, 7, e, n), 3);
  EXPECT_EQ(e, -1);  // nothing written on failure
  EXPECT_EQ(n, -1);
  EXPECT_EQ(lambert.OneParallelInverse(1000 + 4.1e7, 0, e, n), 4);
  EXPECT_EQ(lambert.OneParallelInverse(1000, 2000 - 4.1e7, e, n), 8);
  EXPECT_EQ(lambert.OneParallelInverse(1000 - 4.1e7, 2000 + 4.1e7, e, n), 12);
}

TEST(SurveyLambert, RefusedSetupsKeepTheState) {
  LambertConformalConic lambert;
  const double n = lambert.OneParallelSetup(kA, kF, Radians(40), 0, 0, 0, 1);
  const LambertOneParallelParams before = lambert.OneParallelParameters();
  struct Refused {
    const char* why;
    double a, f, phi0, lambda0, k0;
  };
  for (const Refused r : {Refused{"origin latitude 0", kA, kF, 0, 0, 1},
                          Refused{"inverse flattening 200", kA, 1 / 200.0, 0.5, 0, 1},
                          Refused{"sphere", kA, 0, 0.5, 0, 1},
                          Refused{"scale factor 5", kA, kF, 0.5, 0, 5},
                          Refused{"a of 0", 0, kF, 0.5, 0, 1},
                          Refused{"beyond the latitude limit", kA, kF, 1.5707914786580855 + 1e-9, 0, 1},
                          Refused{"central meridian below -pi", kA, kF, 0.5, -3.2, 1},
                          Refused{"NaN flattening", kA, NAN, 0.5, 0, 1}}) {
    SCOPED_TRACE(r.why);
    EXPECT_EQ(lambert.OneParallelSetup(r.a, r.f, r.phi0, r.lambda0, 0, 0, r.k0), n);
    EXPECT_EQ(lambert.OneParallelParameters().phi0, before.phi0);
  }
  EXPECT_EQ(lambert.TwoParallelSetup(kA, kF, 0.7, 0, 0, 0, 0, 0), n);          // both parallels 0
  EXPECT_EQ(lambert.TwoParallelSetup(kA, kF, 0.7, 0, 0.6, -0.6, 0, 0), n);     // opposite parallels
  EXPECT_EQ(lambert.TwoParallelSetup(kA, 1 / 400.0, 0.7, 0, 0.6, 0.8, 0, 0), n);
  EXPECT_EQ(lambert.TwoParallelParameters().phi1, 0.6981317007977318);
}

TEST(SurveyLambert, CentralMeridianAbovePiIsStoredLessTwoPi) {
  LambertConformalConic lambert;
  lambert.OneParallelSetup(kA, kF, 0.7, 4, 0, 0, 1);
  EXPECT_DOUBLE_EQ(lambert.OneParallelParameters().lambda0, 4 - 2 * kPi);
}

TEST(SurveyLambert, EqualParallelsAreATangentCone) {
  LambertConformalConic one, two;
  one.OneParallelSetup(kA, kF, Radians(45), Radians(10), 100, 200, 1);
  const double n = two.TwoParallelSetup(kA, kF, Radians(45), Radians(10), Radians(45), Radians(45), 100, 200);
  EXPECT_DOUBLE_EQ(n, std::sin(Radians(45)));
  double e1 = 0, n1 = 0, e2 = 0, n2 = 0;
  ASSERT_EQ(one.OneParallelForward(Radians(47), Radians(12), e1, n1), 0);
  ASSERT_EQ(two.TwoParallelForward(Radians(47), Radians(12), e2, n2), 0);
  EXPECT_EQ(e1, e2);
  EXPECT_EQ(n1, n2);
  // With the origin on another parallel, the origin still maps to the false origin.
  two.TwoParallelSetup(kA, kF, Radians(40), Radians(10), Radians(45), Radians(45), 100, 200);
  ASSERT_EQ(two.TwoParallelForward(Radians(40), Radians(10), e2, n2), 0);
  EXPECT_NEAR(e2, 100, 1e-6);
  EXPECT_NEAR(n2, 200, 1e-6);
}

TEST(SurveyLambert, TwoParallelForwardIgnoresAOneParallelSetupInBetween) {
  LambertConformalConic lambert;
  lambert.TwoParallelSetup(kA, kF, Radians(38), Radians(35), Radians(36), Radians(42), 500000, 0);
  double e1 = 0, n1 = 0, e2 = 0, n2 = 0;
  ASSERT_EQ(lambert.TwoParallelForward(Radians(39), Radians(36), e1, n1), 0);
  lambert.OneParallelSetup(kA, kF, Radians(60), 0, 0, 0, 1);
  ASSERT_EQ(lambert.TwoParallelForward(Radians(39), Radians(36), e2, n2), 0);
  EXPECT_EQ(e1, e2);
  EXPECT_EQ(n1, n2);
}

TEST(SurveyLambert, InverseReturnsTheForwardInput) {
  std::mt19937_64 random(1772);
  std::uniform_real_distribution<double> lat(-30, 85), lon(-179, 179);
  for (const double origin : {40.0, -35.0, 70.0}) {
    LambertConformalConic lambert;
    lambert.OneParallelSetup(kA, kF, Radians(origin), Radians(20), 600000, 300000, 0.9998);
    // Points on the cone's side of the equator and a little beyond it; far
    // beyond, the grid leaves the inverse's 40000 km range.
    const double side = origin > 0 ? 1 : -1;
    for (int i = 0; i < 2000; ++i) {
      const double phi = side * Radians(lat(random)), lambda = Radians(lon(random));
      double e = 0, n = 0, phiBack = 0, lambdaBack = 0;
      ASSERT_EQ(lambert.OneParallelForward(phi, lambda, e, n), 0);
      ASSERT_EQ(lambert.OneParallelInverse(e, n, phiBack, lambdaBack), 0) << phi << " " << lambda;
      ASSERT_NEAR(phiBack, phi, 4.85e-10);
      ASSERT_NEAR(lambdaBack, lambda, 1e-9);
    }
  }
}

TEST(SurveyLambert, ConvergenceIsTheConeConstantTimesTheLongitudeDifference) {
  LambertConformalConic lambert;
  const double n = lambert.OneParallelSetup(kA, kF, Radians(40), Radians(30), 0, 0, 1);
  EXPECT_NEAR(n, std::sin(Radians(40)), 1e-12);  // one parallel: the cone touches there
  EXPECT_NEAR(LambertConvergenceDegrees(n, Radians(30), 32), -1.2856, 1e-4);  // east: negative
  EXPECT_NEAR(LambertConvergenceDegrees(n, Radians(30), 27), 1.9284, 1e-4);   // west: positive
  EXPECT_NEAR(LambertConvergenceDegrees(n, Radians(30), 30), 0, 1e-12);
}

TEST(SurveyLambert, ProgramModuleKeepsItsState) {
  const double n = LambertTwoParallelSetup(kA, kF, Radians(38), Radians(35), Radians(36), Radians(42), 500000, 0);
  EXPECT_GT(n, 0.6);
  const LambertTwoParallelParams two = LambertTwoParallelParameters();
  EXPECT_EQ(two.phi2, Radians(42));
  double e = 0, north = 0;
  ASSERT_EQ(LambertTwoParallelForward(Radians(38), Radians(35), e, north), 0);
  EXPECT_NEAR(e, 500000, 1e-6);
  EXPECT_NEAR(north, 0, 1e-6);
  double lat = 0, lon = 0;
  ASSERT_EQ(LambertOneParallelInverse(e, north, lat, lon), 0);
  EXPECT_NEAR(lat, Radians(38), 4.85e-10);
  EXPECT_EQ(LambertOneParallelSetup(kA, kF, 0, 0, 0, 0, 1), n);  // refused: the two-parallel cone stays
}
