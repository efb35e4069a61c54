#include "geodarix/estimation/HelmertEstimation.h"

#include <cmath>
#include <limits>

#include "geodarix/estimation/ReportText.h"
#include "geodarix/estimation/ReportWriter.h"
#include "geodarix/files/StringGridModel.h"
#include "geodesy/geodesy.h"
#include "platform/TemplateScanner.h"

namespace {

constexpr long double kPi = 3.141592653589793;

// Design rows of one point at zero rotation and scale s: the partial
// derivatives of s R p + t with respect to s, rx, ry, rz, tx, ty, tz.
void HelmertDesignRows(const HelmertControlPoint& p, long double s, long double rows[3][kHelmertUnknowns]) {
  const long double X = p.local[0], Y = p.local[1], Z = p.local[2];
  const long double r0[kHelmertUnknowns] = {X, 0, -(s * Z), s * Y, 1, 0, 0};
  const long double r1[kHelmertUnknowns] = {Y, s * Z, 0, -(s * X), 0, 1, 0};
  const long double r2[kHelmertUnknowns] = {Z, -(s * Y), s * X, 0, 0, 0, 1};
  for (int k = 0; k < kHelmertUnknowns; ++k) {
    rows[0][k] = r0[k];
    rows[1][k] = r1[k];
    rows[2][k] = r2[k];
  }
}

NormalEquations HelmertNormalEquations(const std::vector<HelmertControlPoint>& points, long double s) {
  NormalEquations normal(kHelmertUnknowns);
  long double rows[3][kHelmertUnknowns];
  for (const HelmertControlPoint& p : points) {
    HelmertDesignRows(p, s, rows);
    for (int k = 0; k < 3; ++k) normal.AddObservation(rows[k], p.wgs[k]);
  }
  return normal;
}

long double ArcSeconds(long double radians) { return radians * 180 / kPi * 3600; }

struct Geographic {
  std::string text;  // latitude TAB longitude TAB height, as the core formats it
  long double lat = std::numeric_limits<long double>::quiet_NaN();
  long double lon = std::numeric_limits<long double>::quiet_NaN();
  long double h = std::numeric_limits<long double>::quiet_NaN();
};

// The residuals use the numbers read back from the texts, so they match what
// the report prints.
Geographic ToGeographic(const long double* xyz, const ReportEllipsoid& e) {
  Geographic g;
  g.text = EcefToGeographic(xyz[0], xyz[1], xyz[2], e.a, e.f);
  long double lat = 0, lon = 0, h = 0;
  if (ScanTemplate(g.text, "%Lf %Lf %Lf", {&lat, &lon, &h}) == 3) {
    g.lat = lat;
    g.lon = lon;
    g.h = h;
  }
  return g;
}

}  // namespace

std::vector<HelmertControlPoint> ReadHelmertControlPoints(const StringGridModel& grid) {
  std::vector<HelmertControlPoint> points;
  points.reserve(static_cast<size_t>(grid.RowCount() > 1 ? grid.RowCount() - 1 : 0));
  for (int row = 1; row < grid.RowCount(); ++row) {
    HelmertControlPoint p;
    for (int k = 0; k < 3; ++k) p.wgs[k] = CellNumber(grid, 1 + k, row);
    for (int k = 0; k < 3; ++k) p.local[k] = CellNumber(grid, 4 + k, row);
    points.push_back(p);
  }
  return points;
}

HelmertFit FitHelmert(const std::vector<HelmertControlPoint>& points) {
  // Pass 1 at scale 1; pass 2 scales the rotation columns by the pass-1
  // scale. No further iteration: stored parameters rely on this solution.
  const UnknownVector pass1 = HelmertNormalEquations(points, 1).Solve();
  const long double s = pass1[0];
  NormalEquations normal = HelmertNormalEquations(points, s);
  HelmertFit fit;
  fit.x = normal.Solve();

  const size_t m = points.size() * 3;
  fit.adjusted.reserve(m);
  fit.residuals.reserve(m);
  fit.sigma.reserve(m);
  long double vtv = 0;
  long double rows[3][kHelmertUnknowns];
  for (const HelmertControlPoint& p : points) {
    HelmertDesignRows(p, s, rows);
    for (int k = 0; k < 3; ++k) {
      const long double v = RowTimesVector(rows[k], fit.x, kHelmertUnknowns) - p.wgs[k];
      fit.residuals.push_back(v);
      fit.adjusted.push_back(p.wgs[k] + v);
      fit.sigma.push_back(CofactorDiagonal(rows[k], normal.Inverse(), kHelmertUnknowns));
      vtv += v * v;
    }
  }
  const long double s02 = vtv / static_cast<long double>(m - kHelmertUnknowns);
  for (long double& q : fit.sigma) q = std::sqrt(s02 * q);
  return fit;
}

HelmertParameterTexts HelmertBoxTexts(const HelmertFit& fit) {
  const int dist = DistanceDecimals();
  const int sec = SecondsDecimals();
  const long double ppm = (fit.x[0] - 1) * 1000000;
  return {FixedText(-ppm, dist),
          FixedText(-ArcSeconds(fit.x[1]), sec),
          FixedText(-ArcSeconds(fit.x[2]), sec),
          FixedText(-ArcSeconds(fit.x[3]), sec),
          FixedText(-fit.x[4], dist),
          FixedText(-fit.x[5], dist),
          FixedText(-fit.x[6], dist)};
}

std::string HelmertReport(const StringGridModel& controlPoints, const std::vector<HelmertControlPoint>& points,
                          const HelmertFit& fit, const HelmertParameterTexts& boxes, const ReportEllipsoid& ellipsoid) {
  ReportWriter report;
  report.Reserve(400 * points.size() + 1024);
  report.Line("INVERSE 3-D HELMERT SOLUTION WITH LEAST SQUARE CALCULATION REPORT");
  report.Line();
  report.Line("INITIAL CONTROL POINTS IN CARTESIAN COORDINATE SYSTEM");
  for (int row = 0; row < controlPoints.RowCount(); ++row) report.Line(GridRowLine(controlPoints, row));
  const size_t n = points.size();
  auto name = [&](size_t i) -> const std::string& { return controlPoints.Cell(0, static_cast<int>(i) + 1); };

  auto triples = [&](const char* heading, const std::vector<long double>& values, bool trailingTab) {
    report.Line();
    report.Line(heading);
    const int decimals = DistanceDecimals();
    for (size_t i = 0; i < n; ++i) {
      report.Begin().Add(name(i));
      for (int k = 0; k < 3; ++k) report.Add("\t").Add(FixedText(values[3 * i + k], decimals));
      if (trailingTab) report.Add("\t");
    }
  };
  triples("ADJUSTED WGS-84 ECEF COORDINATES", fit.adjusted, false);
  triples("STANDARD DEVIATIONS OF ADJUSTED ECEF COORDINATES", fit.sigma, false);
  triples("RESIDUALS OF WGS-84 CARTESIAN COORDINATES", fit.residuals, true);

  std::vector<Geographic> adjusted, observed;
  adjusted.reserve(n);
  observed.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    adjusted.push_back(ToGeographic(&fit.adjusted[3 * i], ellipsoid));
    observed.push_back(ToGeographic(points[i].wgs, ellipsoid));
  }
  report.Line();
  report.Line("ADJUSTED WGS-84 ELLIPSOIDAL COORDINATES (DECIMAL DEGREES & METERS)");
  for (size_t i = 0; i < n; ++i) report.Begin().Add(name(i)).Add("\t").Add(adjusted[i].text);
  report.Line();
  report.Line("INITIAL WGS-84 ELLIPSOIDAL COORDINATES (DECIMAL DEGREES & METERS)");
  for (size_t i = 0; i < n; ++i) report.Begin().Add(name(i)).Add("\t").Add(observed[i].text);

  report.Line();
  report.Line("RESIDUALS OF ELLIPSOIDAL COORDINATES (METERS)");
  const int decimals = DistanceDecimals();
  const long double arcSecond = 1.0L / 3600;
  for (size_t i = 0; i < n; ++i) {
    const Geographic& adj = adjusted[i];
    const Geographic& obs = observed[i];
    const long double dLat = obs.lat - adj.lat;
    const long double dLon = obs.lon - adj.lon;
    const long double dH = obs.h - adj.h;
    const long double latM = (obs.lat + adj.lat) / 2;
    const long double lonM = (obs.lon + adj.lon) / 2;
    const long double north = VincentyDistance(ellipsoid.a, ellipsoid.f, latM, lonM, latM + arcSecond, lonM);
    const long double east = VincentyDistance(ellipsoid.a, ellipsoid.f, latM, lonM, latM, lonM + arcSecond);
    report.Begin()
        .Add(name(i))
        .Add("\t")
        .Add(FixedText(-dLat * 3600 * north, decimals))
        .Add("\t")
        .Add(FixedText(-dLon * 3600 * east, decimals))
        .Add("\t")
        .Add(FixedText(-dH, decimals));
  }

  report.Line();
  report.Line("ESTIMATED TRANSFORMATION PARAMETERS");
  report.Begin().Add("Scale Diff:\t").Add(boxes.scale).Add(" ppm");
  report.Begin().Add("X Rotation:\t").Add(boxes.rx).Add(" ''");
  report.Begin().Add("Y Rotation:\t").Add(boxes.ry).Add(" ''");
  report.Begin().Add("Z Rotation:\t").Add(boxes.rz).Add(" ''");
  report.Begin().Add("X Shifting:\t").Add(boxes.dx).Add(" m");
  report.Begin().Add("Y Shifting:\t").Add(boxes.dy).Add(" m");
  report.Begin().Add("Z Shifting:\t").Add(boxes.dz).Add(" m");
  report.Line("PLEASE TEST THE PARAMETERS BEFORE USE");
  return report.Take();
}
