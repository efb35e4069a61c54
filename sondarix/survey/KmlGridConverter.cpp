#include "sondarix/survey/KmlGridConverter.h"

#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;
}

KmlGridConverter::KmlGridConverter(const GeodeticEditTexts& edits, const GeodeticEditTexts& captions,
                                   GridProjection projection)
    : kind_(projection) {
  projection_.Build(edits, captions, projection);
  if (projection != GridProjection::TransverseMercator)
    projection_.SetUpLambert(lambert_, projection == GridProjection::LambertOneParallel);
}

void KmlGridConverter::Convert(double latitude, double longitude, double* x, double* y) const {
  // Beyond the poles (or not finite) a latitude is no position: projected, it
  // would land far off the map and widen the zoom to it.
  if (!(std::fabs(latitude) <= 90) || !std::isfinite(longitude)) {
    *x = 0;
    return;
  }
  if (kind_ == GridProjection::TransverseMercator) {
    // Imported points need no grid convergence: the position alone.
    double easting = 0, northing = 0;
    if (!projection_.GridPositionTm(latitude, longitude, easting, northing)) {
      *x = 0;
      return;
    }
    *x = easting;
    *y = northing;
    return;
  }
  // The two-parallel set-up installed its equivalent one-parallel projection.
  double localLatitude = 0, localLongitude = 0, easting = 0, northing = 0;
  if (!projection_.LocalGeographic(latitude, longitude, 0, localLatitude, localLongitude) ||
      lambert_.OneParallelForward(localLatitude * kPi / 180, localLongitude * kPi / 180, easting, northing) != 0) {
    *x = 0;
    return;
  }
  *x = easting;
  *y = northing;
}
