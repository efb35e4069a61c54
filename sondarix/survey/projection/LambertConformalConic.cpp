#include "sondarix/survey/projection/LambertConformalConic.h"

#include <cmath>
#include <mutex>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kLatitudeLimit = 1.5707914786580854;  // 89 59 59
constexpr double kInverseRange = 40000000;             // metres either side of the false origin

// m(phi) and t(phi) of the working manual, s = e sin(phi).
double M(double phi, double e) {
  const double s = e * std::sin(phi);
  return std::cos(phi) / std::sqrt(1 - s * s);
}

double T(double phi, double e, double halfE) {
  const double s = e * std::sin(phi);
  return std::tan(kPi / 4 - phi / 2) / std::pow((1 - s) / (1 + s), halfE);
}

bool WithinLatitudeLimit(double phi) { return phi >= -kLatitudeLimit && phi <= kLatitudeLimit; }

bool AcceptedCentralMeridian(double lambda0) { return lambda0 >= -kPi && lambda0 <= 2 * kPi; }

double NormalisedCentralMeridian(double lambda0) {
  return lambda0 > kPi ? lambda0 - 2 * kPi : lambda0;
}

// Checks written as "inside the range" so that a NaN is refused too.
int ForwardRangeCode(double lat, double lon) {
  int code = 0;
  if (!(lat >= -kPi / 2 && lat <= kPi / 2)) code |= 1;
  if (!(lon >= -kPi && lon <= 2 * kPi)) code |= 2;
  return code;
}

}  // namespace

LambertConformalConic::LambertConformalConic() {
  const double a = 6378137;
  const double f = 0.0033528106647474805;
  InstallOneParallel({a, f, kPi / 4, 0, 0, 0, 1});
  two_ = DeriveTwoParallel({a, f, kPi / 4, 0, 40 * kPi / 180, 50 * kPi / 180, 0, 0});
}

bool LambertConformalConic::AcceptedEllipsoid(double a, double f) {
  const double inverseFlattening = 1 / f;
  return a > 0 && inverseFlattening >= 250 && inverseFlattening <= 350;
}

void LambertConformalConic::InstallOneParallel(const LambertOneParallelParams& p) {
  one_.params = p;
  one_.params.lambda0 = NormalisedCentralMeridian(p.lambda0);
  one_.e = std::sqrt(2 * p.f - p.f * p.f);
  one_.halfE = one_.e / 2;
  one_.n = std::sin(p.phi0);
  one_.t0 = T(p.phi0, one_.e, one_.halfE);
  one_.rho0 = p.a * p.k0 * M(p.phi0, one_.e) / one_.n;
  one_.rhoOrigin = one_.rho0;
}

double LambertConformalConic::OneParallelSetup(double a, double f, double phi0, double lambda0,
                                               double falseEasting, double falseNorthing,
                                               double k0) {
  const bool accepted = AcceptedEllipsoid(a, f) && WithinLatitudeLimit(phi0) && phi0 != 0 &&
                        AcceptedCentralMeridian(lambda0) && k0 >= 0.3 && k0 <= 3.0;
  if (accepted) InstallOneParallel({a, f, phi0, lambda0, falseEasting, falseNorthing, k0});
  return one_.n;
}

int LambertConformalConic::OneParallelForward(double lat, double lon, double& easting,
                                              double& northing) const {
  if (const int code = ForwardRangeCode(lat, lon)) return code;
  double rho = 0;
  if (std::fabs(std::fabs(lat) - kPi / 2) > 1e-10) {
    rho = one_.rho0 * std::pow(T(lat, one_.e, one_.halfE) / one_.t0, one_.n);
  } else if (lat * one_.n <= 0) {
    return 1;  // the pole beyond the cone's apex
  }
  double dlambda = lon - one_.params.lambda0;
  if (dlambda > kPi) dlambda -= 2 * kPi;
  if (dlambda < -kPi) dlambda += 2 * kPi;
  const double theta = one_.n * dlambda;
  easting = rho * std::sin(theta) + one_.params.falseEasting;
  northing = one_.rhoOrigin - rho * std::cos(theta) + one_.params.falseNorthing;
  return 0;
}

int LambertConformalConic::OneParallelInverse(double easting, double northing, double& lat,
                                              double& lon) const {
  const LambertOneParallelParams& p = one_.params;
  int code = 0;
  if (!(easting >= p.falseEasting - kInverseRange && easting <= p.falseEasting + kInverseRange))
    code |= 4;
  if (!(northing >= p.falseNorthing - kInverseRange && northing <= p.falseNorthing + kInverseRange))
    code |= 8;
  if (code != 0) return code;

  double dx = easting - p.falseEasting;
  double dy = one_.rhoOrigin - (northing - p.falseNorthing);
  double rho = std::sqrt(dx * dx + dy * dy);
  if (one_.n < 0) {
    rho = -rho;
    dx = -dx;
    dy = -dy;
  }
  if (rho == 0) {
    lat = one_.n > 0 ? kPi / 2 : -kPi / 2;
    lon = p.lambda0;
    return 0;
  }
  const double theta = std::atan2(dx, dy);
  const double t = one_.t0 * std::pow(rho / one_.rho0, 1 / one_.n);
  double phi = kPi / 2 - 2 * std::atan(t);
  double previous = 0;
  int iterations = 0;
  while (std::fabs(phi - previous) > 4.85e-10 && iterations < 30) {
    ++iterations;
    previous = phi;
    const double s = one_.e * std::sin(phi);
    phi = kPi / 2 - 2 * std::atan(t * std::pow((1 - s) / (1 + s), one_.halfE));
  }
  // Failure only when the last iteration still moved by more than the tolerance.
  if (!(std::fabs(phi - previous) <= 4.85e-10)) return 8;

  double latitude = phi;
  double longitude = theta / one_.n + p.lambda0;
  if (std::fabs(latitude) < 2e-7) latitude = 0;
  if (latitude > kPi / 2) latitude = kPi / 2;
  if (latitude < -kPi / 2) latitude = -kPi / 2;
  if (longitude > kPi) longitude = longitude - kPi < 3.5e-6 ? kPi : longitude - 2 * kPi;
  if (longitude < -kPi) longitude = -kPi - longitude < 3.5e-6 ? -kPi : longitude + 2 * kPi;
  if (std::fabs(longitude) < 2e-7) longitude = 0;
  if (longitude > kPi) longitude = kPi;
  if (longitude < -kPi) longitude = -kPi;
  lat = latitude;
  lon = longitude;
  return 0;
}

LambertConformalConic::TwoParallelState LambertConformalConic::DeriveTwoParallel(
    const LambertTwoParallelParams& params) {
  TwoParallelState s;
  s.params = params;
  s.params.lambda0 = NormalisedCentralMeridian(params.lambda0);
  const double a = params.a, f = params.f;
  s.e = std::sqrt(2 * f - f * f);
  s.halfE = s.e / 2;
  const double t0 = T(params.phi0, s.e, s.halfE);
  if (std::fabs(params.phi1 - params.phi2) > 1e-10) {
    const double m1 = M(params.phi1, s.e), t1 = T(params.phi1, s.e, s.halfE);
    const double m2 = M(params.phi2, s.e), t2 = T(params.phi2, s.e, s.halfE);
    s.n = std::log(m1 / m2) / std::log(t1 / t2);
    s.lat0 = std::asin(s.n);
    const double tLat0 = T(s.lat0, s.e, s.halfE);
    s.k0 = (m1 / M(s.lat0, s.e)) * std::pow(tLat0 / t1, s.n);
    const double aF = a * m2 / (s.n * std::pow(t2, s.n));
    s.falseNorthing = aF * std::pow(t0, s.n) - aF * std::pow(tLat0, s.n) + params.falseNorthing;
  } else {
    // Equal parallels: a tangent cone on that parallel. The false northing still
    // belongs to the origin latitude, so shift it by the radius difference
    // between the origin and the parallel (nothing when they coincide).
    const double m1 = M(params.phi1, s.e), t1 = T(params.phi1, s.e, s.halfE);
    s.n = std::sin(params.phi1);
    s.lat0 = params.phi1;
    s.k0 = 1;
    const double aF = a * m1 / (s.n * std::pow(t1, s.n));
    s.falseNorthing = aF * std::pow(t0, s.n) - aF * std::pow(t1, s.n) + params.falseNorthing;
  }
  return s;
}

double LambertConformalConic::TwoParallelSetup(double a, double f, double phi0, double lambda0,
                                               double phi1, double phi2, double falseEasting,
                                               double falseNorthing) {
  const bool accepted = AcceptedEllipsoid(a, f) && WithinLatitudeLimit(phi0) &&
                        WithinLatitudeLimit(phi1) && WithinLatitudeLimit(phi2) &&
                        !(phi1 == 0 && phi2 == 0) && phi1 != -phi2 &&
                        AcceptedCentralMeridian(lambda0);
  if (!accepted) return one_.n;
  two_ = DeriveTwoParallel({a, f, phi0, lambda0, phi1, phi2, falseEasting, falseNorthing});
  OneParallelSetup(a, f, two_.lat0, two_.params.lambda0, falseEasting, two_.falseNorthing,
                   two_.k0);
  return two_.n;
}

int LambertConformalConic::TwoParallelForward(double lat, double lon, double& easting,
                                              double& northing) {
  if (const int code = ForwardRangeCode(lat, lon)) return code;
  // Re-installed on every call, so a one-parallel set-up made in between does
  // not leak into the two-parallel projection.
  const LambertTwoParallelParams& p = two_.params;
  OneParallelSetup(p.a, p.f, two_.lat0, p.lambda0, p.falseEasting, two_.falseNorthing, two_.k0);
  return OneParallelForward(lat, lon, easting, northing);
}

namespace {

// One module per program, used from the window thread; the lock only keeps a
// stray call from another thread from tearing the state.
std::mutex programLambertLock;
LambertConformalConic& ProgramLambert() {
  static LambertConformalConic lambert;
  return lambert;
}

}  // namespace

double LambertOneParallelSetup(double a, double f, double phi0, double lambda0,
                               double falseEasting, double falseNorthing, double k0) {
  const std::lock_guard<std::mutex> guard(programLambertLock);
  return ProgramLambert().OneParallelSetup(a, f, phi0, lambda0, falseEasting, falseNorthing, k0);
}

int LambertOneParallelForward(double lat, double lon, double& easting, double& northing) {
  const std::lock_guard<std::mutex> guard(programLambertLock);
  return ProgramLambert().OneParallelForward(lat, lon, easting, northing);
}

int LambertOneParallelInverse(double easting, double northing, double& lat, double& lon) {
  const std::lock_guard<std::mutex> guard(programLambertLock);
  return ProgramLambert().OneParallelInverse(easting, northing, lat, lon);
}

double LambertTwoParallelSetup(double a, double f, double phi0, double lambda0, double phi1,
                               double phi2, double falseEasting, double falseNorthing) {
  const std::lock_guard<std::mutex> guard(programLambertLock);
  return ProgramLambert().TwoParallelSetup(a, f, phi0, lambda0, phi1, phi2, falseEasting,
                                           falseNorthing);
}

int LambertTwoParallelForward(double lat, double lon, double& easting, double& northing) {
  const std::lock_guard<std::mutex> guard(programLambertLock);
  return ProgramLambert().TwoParallelForward(lat, lon, easting, northing);
}

LambertOneParallelParams LambertOneParallelParameters() {
  const std::lock_guard<std::mutex> guard(programLambertLock);
  return ProgramLambert().OneParallelParameters();
}

LambertTwoParallelParams LambertTwoParallelParameters() {
  const std::lock_guard<std::mutex> guard(programLambertLock);
  return ProgramLambert().TwoParallelParameters();
}

double LambertConvergenceDegrees(double coneConstant, double lambda0, double longitude) {
  return -coneConstant * (longitude - lambda0 * 180 / kPi);
}
