// Ellipsoidal Transverse Mercator by the series of the USGS working manual
// (Professional Paper 1395), with a user-set origin, scale and false origin.
#include <cmath>
#include <utility>

#include "geodesy/Constants.h"
#include "geodesy/PipelineSteps.h"
#include "geodesy/TransverseMercatorSeries.h"
#include "geodesy/geodesy.h"
#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"

using geodesy_detail::EccentricitySquared;
using geodesy_detail::MeridianDistance;
using geodesy_detail::TmSetting;

namespace {

bool ScanSetting(const std::string& tm, const std::string& ellipsoids,
                 std::string_view ellipsoidTemplate, TmSetting& s) {
  if (!geodesy_detail::ReadTmParams(tm, s)) return false;
  long double a = 0, f = 0;
  if (ScanTemplate(ellipsoids, ellipsoidTemplate, {&a, &f}) < 2) return false;
  geodesy_detail::SetTmEllipsoid(s, a, f);
  return true;
}

bool ReadSetting(const std::string& tm, const std::string& ellipsoids, TmSetting& s) {
  return geodesy_detail::ReadTmSetting(tm, ellipsoids, "%Lf%Lf", s);
}

}  // namespace

namespace geodesy_detail {

// Distance along the meridian from the equator to phi.
long double MeridianDistance(long double phi, long double a, long double e2) {
  const long double e4 = e2 * e2;
  const long double e6 = e4 * e2;
  const MultipleAngleSines sines = SinesOfMultiples(2 * phi);
  return a * ((1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256) * phi -
              (3 * e2 / 8 + 3 * e4 / 32 + 45 * e6 / 1024) * sines.s1 +
              (15 * e4 / 256 + 45 * e6 / 1024) * sines.s2 - (35 * e6 / 3072) * sines.s3);
}

// One reduction of the angle instead of one per multiple: the higher
// multiples come from the angle-sum formulas. Their terms are scaled by
// small powers of the eccentricity, so the few units in the last place the
// formulas may differ by stay far below the last place of the sums.
MultipleAngleSines SinesOfMultiples(long double x) {
  MultipleAngleSines out;
  out.s1 = std::sin(x);
  const long double c1 = std::cos(x);
  out.s2 = 2 * out.s1 * c1;
  const long double c2 = 1 - 2 * out.s1 * out.s1;
  out.s3 = out.s2 * c1 + c2 * out.s1;
  const long double c3 = c2 * c1 - out.s2 * out.s1;
  out.s4 = out.s3 * c1 + c3 * out.s1;
  return out;
}

bool ReadTmParams(const std::string& tm, TmSetting& s) {
  long double cm = 0, rl = 0;
  if (ScanTemplate(tm, "%Lf%Lf%Lf%Lf%Lf", {&cm, &rl, &s.k0, &s.falseEasting, &s.falseNorthing}) < 5)
    return false;
  s.centralMeridian = geodesy_detail::DegreesToRadians(cm);
  s.referenceLatitude = geodesy_detail::DegreesToRadians(rl);
  return true;
}

void SetTmEllipsoid(TmSetting& s, long double a, long double f) {
  s.a = a;
  s.e2 = EccentricitySquared(f);
  s.originArc = MeridianDistance(s.referenceLatitude, s.a, s.e2);
}

// Grids and files project every row with the same parameter texts, so each
// thread keeps the last setting it read.
bool ReadTmSetting(const std::string& tm, const std::string& ellipsoids,
                   std::string_view ellipsoidTemplate, TmSetting& s) {
  struct Last {
    std::string tm, ellipsoids, ellipsoidTemplate;
    bool valid = false;
    TmSetting setting;
  };
  thread_local Last last;
  thread_local bool filled = false;
  if (!filled || last.tm != tm || last.ellipsoids != ellipsoids ||
      last.ellipsoidTemplate != ellipsoidTemplate) {
    Last read;
    read.tm = tm;
    read.ellipsoids = ellipsoids;
    read.ellipsoidTemplate = ellipsoidTemplate;
    read.valid = ScanSetting(tm, ellipsoids, ellipsoidTemplate, read.setting);
    last = std::move(read);
    filled = true;
  }
  s = last.setting;
  return last.valid;
}

}  // namespace geodesy_detail


std::string geodesy_detail::GeographicToTmDegrees(long double lat, long double lon,
                                                  const std::string& tm,
                                                  const std::string& ellipsoids) {
  TmSetting s;
  if (!ReadSetting(tm, ellipsoids, s)) return IntegerText(0);
  return TmForwardText(lat, lon, s);
}

std::string GeographicToTm(std::string point, std::string tm, std::string ellipsoids) {
  long double lat = 0, lon = 0;
  if (ScanTemplate(point, "%Lf %Lf", {&lat, &lon}) < 2) return IntegerText(0);
  return geodesy_detail::GeographicToTmDegrees(lat, lon, tm, ellipsoids);
}

std::string geodesy_detail::TmForwardText(long double lat, long double lon, const TmSetting& s) {
  const auto [easting, northing] = TmForwardPoint(lat, lon, s);
  return FloatToStrJoined({easting, northing}, ' ');
}

std::array<long double, 2> geodesy_detail::TmForwardPoint(long double lat, long double lon, const TmSetting& s) {
  lat = geodesy_detail::DegreesToRadians(lat);
  lon = geodesy_detail::DegreesToRadians(lon);

  const long double e2 = s.e2;
  const long double ep2 = e2 / (1 - e2);
  const long double sinLat = std::sin(lat), cosLat = std::cos(lat), tanLat = std::tan(lat);
  const long double t = tanLat * tanLat;
  const long double c = e2 * cosLat * cosLat / (1 - e2);
  const long double aa = (lon - s.centralMeridian) * cosLat;
  const long double n = s.a / std::sqrt(1 - e2 * sinLat * sinLat);
  const long double a2 = aa * aa, a3 = a2 * aa, a4 = a3 * aa, a5 = a4 * aa, a6 = a5 * aa;

  const long double easting =
      s.falseEasting +
      s.k0 * n * (aa + (1 - t + c) * a3 / 6 + (5 - 18 * t + t * t + 72 * c - 58 * ep2) * a5 / 120);
  const long double northing =
      s.falseNorthing +
      s.k0 * (MeridianDistance(lat, s.a, e2) - s.originArc +
              n * tanLat *
                  (a2 / 2 + (5 - t + 9 * c + 4 * c * c) * a4 / 24 +
                   (61 - 58 * t + t * t + 600 * c - 330 * ep2) * a6 / 720));
  return {easting, northing};
}

std::string TmToGeographic(std::string gridPoint, std::string tm, std::string ellipsoids) {
  long double e = 0, nGrid = 0;
  if (ScanTemplate(gridPoint, "%Lf%Lf", {&e, &nGrid}) < 2) return IntegerText(0);
  std::array<long double, 2> degrees{};
  if (!geodesy_detail::TmToGeographicValues(e, nGrid, tm, ellipsoids, degrees)) return IntegerText(0);
  return FloatToStrJoined({degrees[0], degrees[1]}, ' ');
}

namespace {

struct TmInverse {
  long double lat, lon;  // radians
  // False far outside the zone the series holds in (more than about a radius
  // of the earth off the central meridian, or within a fraction of a degree
  // of a pole), where its large terms cancel and turn any last-place
  // difference of its inputs into different digits.
  bool settled;
};

// The inverse series. `fast`: the multiple-angle sines from one sine and
// cosine and w^1.5 as w sqrt(w), each within a unit or two in the last place
// of the library's own sin and pow.
TmInverse TmInverseRadians(long double e, long double nGrid, const TmSetting& s, bool fast) {
  const long double e2 = s.e2;
  const long double e4 = e2 * e2, e6 = e4 * e2;
  const long double ep2 = e2 / (1 - e2);
  const long double root = std::sqrt(1 - e2);
  const long double e1 = (1 - root) / (1 + root);
  const long double e1p2 = e1 * e1, e1p3 = e1p2 * e1, e1p4 = e1p3 * e1;

  const long double m =
      s.originArc + (nGrid - s.falseNorthing) / s.k0;
  const long double mu = m / (s.a * (1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256));
  geodesy_detail::MultipleAngleSines sines;
  if (fast) {
    sines = geodesy_detail::SinesOfMultiples(2 * mu);
  } else {
    sines = {std::sin(2 * mu), std::sin(4 * mu), std::sin(6 * mu), std::sin(8 * mu)};
  }
  const long double phi1 = mu + (3 * e1 / 2 - 27 * e1p3 / 32) * sines.s1 +
                           (21 * e1p2 / 16 - 55 * e1p4 / 32) * sines.s2 + (151 * e1p3 / 96) * sines.s3 +
                           (1097 * e1p4 / 512) * sines.s4;

  const long double sin1 = std::sin(phi1), cos1 = std::cos(phi1), tan1 = std::tan(phi1);
  const long double c1 = ep2 * cos1 * cos1;
  const long double t1 = tan1 * tan1;
  const long double w = 1 - e2 * sin1 * sin1;
  const long double n1 = s.a / std::sqrt(w);
  const long double r1 = s.a * (1 - e2) / (fast ? w * std::sqrt(w) : std::pow(w, 1.5L));
  const long double d = (e - s.falseEasting) / (n1 * s.k0);
  const long double d2 = d * d, d3 = d2 * d, d4 = d3 * d, d5 = d4 * d, d6 = d5 * d;

  const long double lat =
      phi1 - (n1 * tan1 / r1) *
                 (d2 / 2 - (5 + 3 * t1 + 10 * c1 - 4 * c1 * c1 - 9 * ep2) * d4 / 24 +
                  (61 + 90 * t1 + 298 * c1 + 45 * t1 * t1 - 252 * ep2 - 3 * c1 * c1) * d6 / 720);
  const long double lon =
      s.centralMeridian +
      (d - (1 + 2 * t1 + c1) * d3 / 6 +
       (5 - 2 * c1 + 28 * t1 - 3 * c1 * c1 + 8 * ep2 + 24 * t1 * t1) * d5 / 120) /
          cos1;
  return {lat, lon, std::fabs(d) <= 1 && t1 <= 1e4L};
}

}  // namespace

bool geodesy_detail::TmToGeographicValues(long double e, long double nGrid, const std::string& tm,
                                          const std::string& ellipsoids, std::array<long double, 2>& out) {
  TmSetting s;
  if (!ReadSetting(tm, ellipsoids, s)) return false;
  out = TmToGeographicPoint(e, nGrid, s);
  return true;
}

std::array<long double, 2> geodesy_detail::TmToGeographicPoint(long double e, long double nGrid,
                                                               const TmSetting& s) {
  TmInverse inverse = TmInverseRadians(e, nGrid, s, true);
  // Outside the zone the library's sin and pow keep the digits they always gave.
  if (!inverse.settled) inverse = TmInverseRadians(e, nGrid, s, false);
  return {RadiansToDegrees(inverse.lat), RadiansToDegrees(inverse.lon)};
}
