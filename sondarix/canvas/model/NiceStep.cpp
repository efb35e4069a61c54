#include "sondarix/canvas/model/NiceStep.h"

#include <cmath>
#include <initializer_list>

double NiceStep(double length, int n) {
  if (!(length > 0) || n <= 0) return 1;
  const double x = length / n;
  const double p = std::pow(10.0, std::floor(std::log10(x)));
  const double f = x / p;
  if (f < 1.5) return p;
  if (f < 3.5) return p * 2;
  if (f < 7.5) return p * 5;
  return p * 10;
}

double ScaleBarLength(double pixelSize, int maxPixels) {
  if (!(pixelSize > 0) || !std::isfinite(pixelSize) || maxPixels <= 0) return 0;
  const double target = pixelSize * maxPixels;
  if (!std::isfinite(target)) return 0;
  const double p = std::pow(10.0, std::floor(std::log10(target)));
  // A relative tolerance keeps exact fits (300 world units on 150 px) in.
  for (double m : {10.0, 5.0, 2.0, 1.0})
    if (m * p <= target * (1 + 1e-12)) return m * p;
  return p / 2;
}
