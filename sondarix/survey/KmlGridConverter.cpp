#include "sondarix/survey/KmlGridConverter.h"

KmlGridConverter::KmlGridConverter(const GeodeticEditTexts& edits, const GeodeticEditTexts& captions,
                                   GridProjection projection, bool oneParallel)
    : kind_(projection), oneParallel_(oneParallel) {
  projection_.Build(edits, captions, projection);
}

void KmlGridConverter::Convert(double latitude, double longitude, double* x, double* y) const {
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
