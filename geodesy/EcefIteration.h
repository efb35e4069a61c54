#pragma once
// The fixed-point iteration from ECEF to latitude, longitude and height that
// EcefToGeographic formats; the grid pipeline uses the unrounded values.
#include <optional>

namespace geodesy_detail {

struct GeographicRadians {
  long double latitude;
  long double longitude;
  long double height;
};

// Empty only at the centre of the ellipsoid (and for non-numbers); on the
// polar axis the latitude is +-pi/2 and the height |Z| - b.
std::optional<GeographicRadians> EcefToGeographicRadians(long double x, long double y,
                                                         long double z, long double a,
                                                         long double f);
struct EllipsoidShape;
std::optional<GeographicRadians> EcefToGeographicRadians(long double x, long double y, long double z,
                                                         const EllipsoidShape& shape);

}  // namespace geodesy_detail
