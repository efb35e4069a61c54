#pragma once
// The vessel symbol in grid coordinates: an arrow of five lines (centre to
// bow, centre to starboard, centre to port, bow to starboard, bow to port)
// and concentric circles. Headings are clockwise from grid north.
#include <array>
#include <vector>

struct GridPoint {
  double x, y;
};

struct VesselShapeValues {
  int circleCount = 0;
  double firstRadius = 0;
  double circleInterval = 0;
  double arrowBow = 0;
  double arrowSide = 0;
};

// The circles drawn at most, whatever count the shape window holds.
constexpr int kMaxVesselCircles = 100;

struct VesselSymbolGeometry {
  std::array<std::array<GridPoint, 2>, 5> lines;
  std::vector<double> radii;
};

VesselSymbolGeometry MakeVesselSymbol(double easting, double northing, double headingDegrees,
                                      const VesselShapeValues& shape);
