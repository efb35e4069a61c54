#include "sondarix/survey/VesselSymbol.h"

#include <algorithm>
#include <cmath>

VesselSymbolGeometry MakeVesselSymbol(double easting, double northing, double headingDegrees,
                                      const VesselShapeValues& shape) {
  constexpr double kPi = 3.141592653589793;
  const double h = headingDegrees * kPi / 180;
  const GridPoint centre{easting, northing};
  const GridPoint bow{easting + std::sin(h) * shape.arrowBow, northing + std::cos(h) * shape.arrowBow};
  const GridPoint starboard{easting + std::sin(h + kPi / 2) * shape.arrowSide,
                            northing + std::cos(h + kPi / 2) * shape.arrowSide};
  const GridPoint port{easting + std::sin(h - kPi / 2) * shape.arrowSide,
                       northing + std::cos(h - kPi / 2) * shape.arrowSide};
  VesselSymbolGeometry symbol;
  symbol.lines = {{{centre, bow}, {centre, starboard}, {centre, port}, {bow, starboard}, {bow, port}}};
  // A negative count typed in the shape window draws no circle; a huge one
  // would stall every map tick, so at most kMaxVesselCircles are drawn.
  const int count = std::min(shape.circleCount, kMaxVesselCircles);
  for (int i = 0; i < count; ++i)
    symbol.radii.push_back(i * shape.circleInterval + shape.firstRadius);
  return symbol;
}
