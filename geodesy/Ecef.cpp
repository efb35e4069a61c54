// Geographic <-> earth-centred, earth-fixed coordinates.
#include <cmath>

#include "geodesy/Constants.h"
#include "geodesy/EcefIteration.h"
#include "geodesy/PipelineSteps.h"
#include "geodesy/geodesy.h"
#include "platform/NumberText.h"

using geodesy_detail::EccentricitySquared;
using geodesy_detail::GeographicRadians;
using geodesy_detail::kPi;

geodesy_detail::EllipsoidShape geodesy_detail::ShapeOf(long double a, long double f) {
  return {a, f, EccentricitySquared(f)};
}

geodesy_detail::Ecef geodesy_detail::GeographicToEcefPoint(long double lat, long double lon,
                                                           long double h, long double a,
                                                           long double f) {
  return GeographicToEcefPoint(lat, lon, h, ShapeOf(a, f));
}

geodesy_detail::Ecef geodesy_detail::GeographicToEcefPoint(long double lat, long double lon, long double h,
                                                           const EllipsoidShape& shape) {
  const long double a = shape.a;
  const long double e2 = shape.e2;
  lat = geodesy_detail::DegreesToRadians(lat);
  lon = geodesy_detail::DegreesToRadians(lon);
  const long double sinLat = std::sin(lat);
  const long double cosLat = std::cos(lat);
  const long double n = a / std::sqrt(1 - e2 * sinLat * sinLat);
  const long double x = (n + h) * cosLat * std::cos(lon);
  const long double y = (n + h) * cosLat * std::sin(lon);
  const long double z = (n * (1 - e2) + h) * sinLat;
  return {x, y, z};
}

std::string GeographicToEcef(long double lat, long double lon, long double h, long double a,
                             long double f) {
  const auto [x, y, z] = geodesy_detail::GeographicToEcefPoint(lat, lon, h, a, f);
  return FloatToStrJoined({x, y, z}, '\t');
}

namespace geodesy_detail {

std::optional<GeographicRadians> EcefToGeographicRadians(long double x, long double y,
                                                         long double z, long double a,
                                                         long double f) {
  return EcefToGeographicRadians(x, y, z, ShapeOf(a, f));
}

std::optional<GeographicRadians> EcefToGeographicRadians(long double x, long double y, long double z,
                                                         const EllipsoidShape& shape) {
  const long double a = shape.a;
  const long double f = shape.f;
  const long double e2 = shape.e2;
  // p and the longitude do not change between iterations, and the radius of
  // curvature that ends one iteration starts the next: computed once each.
  const long double p = std::sqrt(x * x + y * y);
  const long double lambda = std::atan2(y, x);
  long double phi = 0;
  long double previous = 1e-9L;
  long double h = 0;
  long double n = a;  // a / sqrt(1 - e e sin^2(0))
  int iterations = 0;
  while (std::fabs(phi - previous) > 1e-12L && iterations < 100) {
    ++iterations;
    previous = phi;
    phi = std::atan((z / p) * (1 / (1 - e2 * n / (n + h))));
    const long double cosPhi = std::cos(phi);
    if (!(std::fabs(cosPhi) > 1e-10L)) {
      // On (or within a fraction of a millimetre of) the polar axis the
      // latitude is the pole itself; only the centre has no defined result.
      if (!(z > 0) && !(z < 0)) return std::nullopt;
      const long double b = a * (1 - f);
      return GeographicRadians{z > 0 ? kPi / 2 : -kPi / 2, lambda, std::fabs(z) - b};
    }
    const long double sinPhi = std::sin(phi);
    n = a / std::sqrt(1 - e2 * sinPhi * sinPhi);
    h = p / cosPhi - n;
  }
  return GeographicRadians{phi, lambda, h};
}

}  // namespace geodesy_detail

bool geodesy_detail::EcefToGeographicValues(long double x, long double y, long double z, long double a,
                                            long double f, std::array<long double, 3>& out) {
  return EcefToGeographicValues(x, y, z, ShapeOf(a, f), out);
}

bool geodesy_detail::EcefToGeographicValues(long double x, long double y, long double z, const EllipsoidShape& shape,
                                            std::array<long double, 3>& out, int numbers) {
  const auto point = EcefToGeographicRadians(x, y, z, shape);
  if (!point) return false;
  const int degreeDecimals = CurrentPrecision().UDeg();
  const int distanceDecimals = CurrentPrecision().UDist();
  return FloatToStrFReadBack(RadiansToDegrees(point->latitude), 20, degreeDecimals, out[0]) &&
         FloatToStrFReadBack(RadiansToDegrees(point->longitude), 20, degreeDecimals, out[1]) &&
         (numbers < 3 || FloatToStrFReadBack(point->height, 20, distanceDecimals, out[2]));
}

std::string EcefToGeographic(long double x, long double y, long double z, long double a,
                             long double f) {
  const auto point = geodesy_detail::EcefToGeographicRadians(x, y, z, a, f);
  if (!point) return "";
  const int degreeDecimals = CurrentPrecision().UDeg();
  const int distanceDecimals = CurrentPrecision().UDist();
  return FloatToStrF(geodesy_detail::RadiansToDegrees(point->latitude), ffFixed, 20, degreeDecimals) + "\t" +
         FloatToStrF(geodesy_detail::RadiansToDegrees(point->longitude), ffFixed, 20, degreeDecimals) + "\t" +
         FloatToStrF(point->height, ffFixed, 20, distanceDecimals);
}
