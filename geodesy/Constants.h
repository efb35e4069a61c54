#pragma once
// Values every routine of the core shares.
#include <cmath>

namespace geodesy_detail {

// The double-precision pi widened to extended precision: results are compared
// digit for digit with the programs' earlier releases, which used this value.
inline constexpr long double kPi = 3.141592653589793;

// ConvertAngle's units "R" and "D" as plain numbers, for the steps that
// convert every point: value times pi divided by 180, value times 180
// divided by pi, in that order, as ConvertAngle computes them.
inline long double DegreesToRadians(long double degrees) { return degrees * kPi / 180; }
inline long double RadiansToDegrees(long double radians) { return radians * 180 / kPi; }

// First eccentricity squared, formed as e times e with e = sqrt(f (2 - f)).
inline long double EccentricitySquared(long double f) {
  const long double e = std::sqrt(f * (2 - f));
  return e * e;
}

}  // namespace geodesy_detail
