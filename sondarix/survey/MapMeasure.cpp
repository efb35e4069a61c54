#include "sondarix/survey/MapMeasure.h"

#include <cmath>

double PlanarDistance(double x1, double y1, double x2, double y2) {
  return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

double GridBearing(double north1, double east1, double north2, double east2) {
  constexpr double kPi = 3.141592653589793;
  constexpr double kTwoPi = 6.283185307179586;
  double dN = north2 - north1;
  if (dN == 0) dN = 1e-16;
  const double q = (east2 - east1) / dN;
  const double a = std::atan(q);
  if (dN < 0) return a + kPi;
  if (q < 0) return a + kTwoPi;
  return a;
}
