// Fixed-decimal ECEF step, local-ellipsoid TM forward and TM scale/convergence.
#include "sondarix/survey/projection/SurveyGeodesy.h"

#include <cmath>

#include "geodesy/PipelineSteps.h"
#include "geodesy/TransverseMercatorSeries.h"
#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"

namespace {

struct SurveyGeographic {
  long double latitude, longitude, height;  // radians, radians, metres
};

// The iteration behind EcefToGeographicSurvey; none at the exact
// double-precision north-pole latitude.
std::optional<SurveyGeographic> EcefToGeographicSurveyRadians(long double x, long double y, long double z,
                                                              long double a, long double f) {
  const long double e = std::sqrt(f * (2 - f));
  const long double e2 = e * e;
  const long double northPole = 1.5707963267948966;  // the double value, widened
  long double phi = 0;
  long double previous = 1e-9L;
  long double h = 0;
  long double lambda = 0;
  int iterations = 0;
  // What does not change from one step to the next is worked out once: the
  // distance from the axis, the longitude, and the sine of the latitude the
  // previous step ended with (the sine of 0 before the first).
  const long double p = std::sqrt(x * x + y * y);
  const long double longitude = std::atan2(y, x);
  long double sinPrevious = 0;
  // Until the latitude settles; the cap keeps a NaN or a point far off the
  // ellipsoid from hanging the map timer.
  while (!(std::fabs(phi - previous) <= 1e-12L) && iterations < 100) {
    ++iterations;
    previous = phi;
    const long double n = a / std::sqrt(1 - e2 * sinPrevious * sinPrevious);
    phi = std::atan((z / p) * (1 / (1 - e2 * n / (n + h))));
    lambda = longitude;
    if (phi == northPole) return std::nullopt;
    const long double sinPhi = std::sin(phi);
    h = p / std::cos(phi) - a / std::sqrt(1 - e2 * sinPhi * sinPhi);
    sinPrevious = sinPhi;
  }
  return SurveyGeographic{phi, lambda, h};
}

// GeographicToTmSurvey reads its ellipsoid from the second pair.
constexpr const char* kSurveyEllipsoid = "%*20s %*20s %Lf%Lf";

}  // namespace

std::string EcefToGeographicSurvey(long double x, long double y, long double z, long double a,
                                   long double f) {
  const auto point = EcefToGeographicSurveyRadians(x, y, z, a, f);
  if (!point) return "";
  return FloatToStrF(ConvertAngle(point->latitude, "D"), ffFixed, 20, 8) + "\t" +
         FloatToStrF(ConvertAngle(point->longitude, "D"), ffFixed, 20, 8) + "\t" +
         FloatToStrF(point->height, ffFixed, 20, 2);
}

std::string GeographicToTmSurvey(std::string point, std::string tm, std::string ellipsoids) {
  long double lat = 0, lon = 0;
  if (ScanTemplate(point, "%Lf %Lf", {&lat, &lon}) < 2) return IntegerText(0);
  geodesy_detail::TmSetting setting;
  if (!ReadSurveyTmSetting(tm, ellipsoids, setting)) return IntegerText(0);
  return geodesy_detail::TmForwardText(lat, lon, setting);
}

bool ReadSurveyTmSetting(const std::string& tm, const std::string& ellipsoids,
                         geodesy_detail::TmSetting& setting) {
  // The second ellipsoid of the pair: the survey program's local one.
  return geodesy_detail::ReadTmSetting(tm, ellipsoids, kSurveyEllipsoid, setting);
}

bool SurveyGeographicToGridValues(double latitude, double longitude, const std::string& datums,
                                  const geodesy_detail::TmSetting& tm, double& easting, double& northing) {
  // The point text's numbers ("%lf"), then the datum step's ECEF as its
  // final step reads it back.
  double lat = 0, lon = 0;
  if (!FloatToStrReadBack(latitude, lat) || !FloatToStrReadBack(longitude, lon)) return false;
  const auto shifted = geodesy_detail::ShiftToEcef(lat, lon, 0, datums);
  if (!shifted) return false;
  geodesy_detail::Ecef ecef;
  if (!geodesy_detail::ReadBackEcef(shifted->ecef, ecef)) return false;
  const auto local = EcefToGeographicSurveyRadians(ecef[0], ecef[1], ecef[2], shifted->a, shifted->f);
  if (!local) return false;
  // The datum step's fixed decimals ("%Lf"), the projection's point text
  // ("%Lf"), and the projection's result ("%lf").
  long double localLat = 0, localLon = 0;
  if (!FloatToStrFReadBack(ConvertAngle(local->latitude, "D"), 20, 8, localLat) ||
      !FloatToStrFReadBack(ConvertAngle(local->longitude, "D"), 20, 8, localLon) ||
      !FloatToStrReadBack(localLat, localLat) || !FloatToStrReadBack(localLon, localLon))
    return false;
  const std::array<long double, 2> grid = geodesy_detail::TmForwardPoint(localLat, localLon, tm);
  return FloatToStrReadBack(grid[0], easting) && FloatToStrReadBack(grid[1], northing);
}

long double TmScaleAndConvergence(std::string mode, double a, double f, double lat, double lon,
                                  double centralMeridian, double /*referenceLatitude*/,
                                  double scaleFactor, double /*falseEasting*/,
                                  double /*falseNorthing*/) {
  const double pi = 3.141592653589793;
  lat = lat * pi / 180;
  lon = lon * pi / 180;
  const double cm = centralMeridian * pi / 180;
  const double e = std::sqrt((2 - f) * f);
  const double sinLat = std::sin(lat), cosLat = std::cos(lat);
  const double w1 = 1 - e * e * sinLat * sinLat;
  const double rho = a * (1 - e * e) / std::pow(w1, 1.5);
  const double nu = a / std::pow(w1, 0.5);
  const double psi = nu / rho;
  const double t = std::tan(lat);
  const double w = lon - cm;

  const double t2 = t * t, t4 = t2 * t2;
  const double psi2 = psi * psi, psi3 = psi2 * psi, psi4 = psi3 * psi;
  const double cos2 = cosLat * cosLat, cos4 = cos2 * cos2, cos6 = cos4 * cos2;
  const double w2 = w * w, w3 = w2 * w, w4 = w3 * w, w5 = w4 * w, w6 = w5 * w, w7 = w6 * w;

  const double gamma =
      -w * sinLat - (w3 / 3) * sinLat * cos2 * (2 * psi2 - psi) -
      (w5 / 15) * sinLat * cos4 *
          (psi4 * (11 - 24 * t2) - psi3 * (11 - 36 * t2) + 2 * psi2 * (1 - 7 * t2) + psi * t2) -
      (w7 / 315) * sinLat * cos6 * (17 - 26 * t2 + 2 * t4);
  const double k0 = scaleFactor;
  const double k = k0 + k0 * (w2 / 2) * psi * cos2 +
                   k0 * (w4 / 24) * cos4 * (4 * psi3 * (1 - 6 * t2) + psi2 * (1 + 24 * t2) - 4 * psi * t2) +
                   k0 * (w6 / 720) * cos6 * (61 - 148 * t2 + 16 * t4);

  if (mode == "PtScFac") return k;
  if (mode == "GrdConv") return gamma * 180 / pi;
  return 0;
}

const GridSteps& SurveyGridSteps() {
  static const GridSteps steps{EcefToGeographicSurvey, GeographicToTmSurvey};
  return steps;
}
