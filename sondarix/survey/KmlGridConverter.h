#pragma once
// Grid positions for imported KML points through the map's own chain (the
// datum shift, then Transverse Mercator or Lambert as the settings select),
// so imported features line up with the vessel's track. An import's worker
// threads share one converter, and nothing of it with anyone else: it
// projects Lambert with a module of its own, never the map's.
#include "sondarix/survey/MapProjection.h"
#include "sondarix/survey/projection/LambertConformalConic.h"

class KmlGridConverter {
 public:
  // Reads the edits once; a text that is no number raises ConversionError
  // naming the edit by its caption.
  KmlGridConverter(const GeodeticEditTexts& edits, const GeodeticEditTexts& captions,
                   GridProjection projection);
  // (latitude, longitude) to *x easting, *y northing; a point that cannot be
  // placed, a latitude beyond +-90 degrees or a value that is not finite
  // included, gets x 0 and keeps y.
  void Convert(double latitude, double longitude, double* x, double* y) const;

 private:
  MapProjection projection_;
  GridProjection kind_;
  // Set up once; its forward step only reads it.
  LambertConformalConic lambert_;
};
