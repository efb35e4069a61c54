#pragma once
// Inverse three-dimensional Helmert estimation: the seven parameters that take
// local ECEF coordinates to WGS 84 (WGS 84 = s R local + t, R = R3(rz) R2(ry)
// R1(rx)), linearised at zero rotation and solved in two passes, the second
// with the scale of the first. The boxes and the report show the negated
// unknowns, to first order the parameters of WGS 84 to local.
#include <string>
#include <vector>

#include "geodarix/estimation/NormalEquations.h"

class StringGridModel;

constexpr int kHelmertUnknowns = 7;

struct HelmertControlPoint {
  long double wgs[3];    // WGS 84 ECEF X, Y, Z (the observations)
  long double local[3];  // local ECEF X, Y, Z
};

struct HelmertFit {
  UnknownVector x{};                  // s (factor), rx, ry, rz (radians), tx, ty, tz (metres)
  std::vector<long double> adjusted;  // X, Y, Z per point: l + v
  std::vector<long double> residuals; // v = A x - l (adjusted minus observed)
  std::vector<long double> sigma;     // standard deviation of each adjusted coordinate
};

// Rows 1 .. RowCount-1: name, Xwgs, Ywgs, Zwgs, Xloc, Yloc, Zloc by column position.
// Throws ConversionError for a cell that is not a number.
std::vector<HelmertControlPoint> ReadHelmertControlPoints(const StringGridModel& grid);

// Throws SingularNormalMatrix when the points do not determine the seven
// parameters (fewer than three distinct points, all points on one line).
HelmertFit FitHelmert(const std::vector<HelmertControlPoint>& points);

// The seven result texts in box order. Scale difference (ppm) and shifts carry
// the distance decimals, rotations (arc-seconds) the seconds decimals.
struct HelmertParameterTexts {
  std::string scale, rx, ry, rz, dx, dy, dz;
};

// The negated unknowns, as the result boxes and the report show them.
HelmertParameterTexts HelmertBoxTexts(const HelmertFit& fit);

// The WGS 84 ellipsoid of the report's ellipsoidal sections.
struct ReportEllipsoid {
  long double a;  // semi-major axis, metres
  long double f;  // flattening
};

// The calculation report, its lines separated by line feeds; `boxes` are the
// texts already written into the result boxes, so each parameter line shows them.
std::string HelmertReport(const StringGridModel& controlPoints,
                                       const std::vector<HelmertControlPoint>& points, const HelmertFit& fit,
                                       const HelmertParameterTexts& boxes, const ReportEllipsoid& ellipsoid);
