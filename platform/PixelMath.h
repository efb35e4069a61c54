#pragma once
// World-to-pixel arithmetic shared by the map canvas and the drawing preview:
// painting, overlays and hit areas.
#include <cmath>
#include <cstdint>

// Pixel coordinates never leave this range; anything beyond is far off-screen.
// It leaves room in an int for the sums drawing makes of a few such values
// (a centre plus a radius, a spline's mirrored end neighbours).
constexpr int kPixelLimit = 1 << 28;

// Truncation toward zero that saturates instead of overflowing: out-of-range
// values clamp to +-kPixelLimit and NaN goes far off-screen to -kPixelLimit.
inline int TruncPixel(double v) {
  if (!(v > -kPixelLimit)) return -kPixelLimit;  // also NaN
  if (v >= kPixelLimit) return kPixelLimit;
  return static_cast<int>(v);
}
