#pragma once
// Lambert conformal conic on the ellipsoid (USGS Professional Paper 1395 form),
// with one standard parallel (origin parallel and scale factor) or two. The
// two-parallel projection is realised by deriving and installing the
// equivalent one-parallel projection. Double precision; angles in radians.
//
// Forward/inverse error codes are bit sets: 1 latitude, 2 longitude (forward),
// 4 easting, 8 northing (inverse); outputs are written only when 0 is returned.
// A refused set-up leaves the state as it was and returns its cone constant.
// The grid convergence at a point is n times (longitude - lambda0).

struct LambertOneParallelParams {
  double a, f, phi0, lambda0, falseEasting, falseNorthing, k0;
};

struct LambertTwoParallelParams {
  double a, f, phi0, lambda0, phi1, phi2, falseEasting, falseNorthing;
};

// One projection module: the one-parallel state in force and the stored
// two-parallel definition. Starts in the documented initial state
// (WGS 84, origin 45 degrees, parallels 40 and 50 degrees).
class LambertConformalConic {
 public:
  LambertConformalConic();

  double OneParallelSetup(double a, double f, double phi0, double lambda0, double falseEasting,
                          double falseNorthing, double k0);
  int OneParallelForward(double lat, double lon, double& easting, double& northing) const;
  int OneParallelInverse(double easting, double northing, double& lat, double& lon) const;
  double TwoParallelSetup(double a, double f, double phi0, double lambda0, double phi1,
                          double phi2, double falseEasting, double falseNorthing);
  int TwoParallelForward(double lat, double lon, double& easting, double& northing);

  LambertOneParallelParams OneParallelParameters() const { return one_.params; }
  LambertTwoParallelParams TwoParallelParameters() const { return two_.params; }

  // Derived values, shown for checks and reports.
  double ConeConstant() const { return one_.n; }
  double Eccentricity() const { return one_.e; }
  double T0() const { return one_.t0; }
  double Rho0() const { return one_.rho0; }
  double RhoOrigin() const { return one_.rhoOrigin; }
  double EquivalentOriginLatitude() const { return two_.lat0; }
  double EquivalentScaleFactor() const { return two_.k0; }
  double EquivalentFalseNorthing() const { return two_.falseNorthing; }

 private:
  struct OneParallelState {
    LambertOneParallelParams params;
    double e, halfE, n, t0, rho0, rhoOrigin;
  };
  struct TwoParallelState {
    LambertTwoParallelParams params;
    double e, halfE, n, lat0, k0, falseNorthing;
  };

  static bool AcceptedEllipsoid(double a, double f);
  static TwoParallelState DeriveTwoParallel(const LambertTwoParallelParams& params);
  void InstallOneParallel(const LambertOneParallelParams& params);

  OneParallelState one_;
  TwoParallelState two_;
};

// The program's one projection module, for the map timer (window thread).
double LambertOneParallelSetup(double a, double f, double phi0, double lambda0,
                               double falseEasting, double falseNorthing, double k0);
int LambertOneParallelForward(double lat, double lon, double& easting, double& northing);
int LambertOneParallelInverse(double easting, double northing, double& lat, double& lon);
double LambertTwoParallelSetup(double a, double f, double phi0, double lambda0, double phi1,
                               double phi2, double falseEasting, double falseNorthing);
int LambertTwoParallelForward(double lat, double lon, double& easting, double& northing);
LambertOneParallelParams LambertOneParallelParameters();
LambertTwoParallelParams LambertTwoParallelParameters();
// The grid convergence in degrees at `longitude` (degrees) on a cone with
// constant `coneConstant` and central meridian `lambda0` (radians): negative
// east of the central meridian in the northern hemisphere, as in Transverse
// Mercator.
double LambertConvergenceDegrees(double coneConstant, double lambda0, double longitude);
