#include "sondarix/survey/KmlGridConverter.h"

#include <cmath>

KmlGridConverter::KmlGridConverter(const GeodeticEditTexts& edits, const GeodeticEditTexts& captions,
                                   GridProjection projection, bool oneParallel)
    : kind_(projection), oneParallel_(oneParallel) {
  projection_.Build(edits, captions, projection);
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
  GridFix fix;
  if (!projection_.ProjectLambert(latitude, longitude, 0, oneParallel_, fix) || !fix.positionWritten) {
    *x = 0;
    return;
  }
  *x = fix.easting;
  *y = fix.northing;
}
