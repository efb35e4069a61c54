// Vincenty's inverse formula for the geodesic distance on the ellipsoid.
#include <cmath>
#include <limits>

#include "geodesy/Constants.h"
#include "geodesy/geodesy.h"

using geodesy_detail::kPi;

long double VincentyDistance(long double a, long double f, long double lat1, long double lon1,
                             long double lat2, long double lon2) {
  lat1 = lat1 * kPi / 180;
  lon1 = lon1 * kPi / 180;
  lat2 = lat2 * kPi / 180;
  lon2 = lon2 * kPi / 180;
  const long double b = a * (1 - f);
  const long double u1 = std::atan((1 - f) * std::tan(lat1));
  const long double u2 = std::atan((1 - f) * std::tan(lat2));
  const long double sinU1 = std::sin(u1), cosU1 = std::cos(u1);
  const long double sinU2 = std::sin(u2), cosU2 = std::cos(u2);
  const long double l = lon2 - lon1;

  long double lambda = l;
  long double previous = l + 1e-5L;
  int iterations = 0;
  long double sinSigma = 0, cosSigma = 0, sigma = 0, cos2Alpha = 0, cos2SigmaM = 0;
  while (std::fabs(lambda - previous) > 1e-12L && iterations < 100) {
    ++iterations;
    previous = lambda;
    const long double sinLambda = std::sin(lambda), cosLambda = std::cos(lambda);
    const long double q = cosU1 * sinU2 - sinU1 * cosU2 * cosLambda;
    sinSigma = std::sqrt((cosU2 * sinLambda) * (cosU2 * sinLambda) + q * q);
    cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
    sigma = std::atan2(sinSigma, cosSigma);
    const long double sinAlpha = sigma == 0 ? 0 : cosU1 * cosU2 * sinLambda / sinSigma;
    const long double cosAlpha = std::cos(std::asin(sinAlpha));
    cos2Alpha = cosAlpha * cosAlpha;
    // Along the equator cos2Alpha is 0 and the midpoint term vanishes.
    cos2SigmaM = cos2Alpha == 0 ? 0 : cosSigma - 2 * sinU1 * sinU2 / cos2Alpha;
    const long double c = f / 16 * cos2Alpha * (4 + f * (4 - 3 * cos2Alpha));
    lambda = l + (1 - c) * f * sinAlpha *
                     (sigma + c * sinSigma *
                                  (cos2SigmaM + c * cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)));
  }
  // Nearly antipodal points: the last iterate can be kilometres off.
  if (std::fabs(lambda - previous) > 1e-12L) return std::numeric_limits<long double>::quiet_NaN();

  const long double u2sq = cos2Alpha * (a * a - b * b) / (b * b);
  const long double bigA = 1 + u2sq / 16384 * (4096 + u2sq * (-768 + u2sq * (320 - 175 * u2sq)));
  const long double bigB = u2sq / 1024 * (256 + u2sq * (-128 + u2sq * (74 - 47 * u2sq)));
  const long double deltaSigma =
      bigB * sinSigma *
      (cos2SigmaM + bigB / 4 *
                        (cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM) -
                         bigB / 6 * cos2SigmaM * (-3 + 4 * sinSigma * sinSigma) *
                             (-3 + 4 * cos2SigmaM * cos2SigmaM)));
  return b * bigA * (sigma - deltaSigma);
}
