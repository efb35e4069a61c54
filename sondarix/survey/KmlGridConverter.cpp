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
  GridFix fix;
  const bool converted = kind_ == GridProjection::Lambert
                             ? projection_.ProjectLambert(latitude, longitude, 0, oneParallel_, fix)
                             : projection_.ProjectTm(latitude, longitude, fix);
  if (!converted || !fix.positionWritten) {
    *x = 0;
    return;
  }
  *x = fix.easting;
  *y = fix.northing;
}
