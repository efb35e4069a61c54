#pragma once
// The survey program's own geodesy steps: it has no precision window (fixed
// decimals) and projects on its local ellipsoid, the second pair of
// EllipsoidPairParams. Everything else is the shared core (geodesy/geodesy.h).
#include <string>

#include "geodesy/geodesy.h"

// Latitude and longitude with 8 decimals, height with 2, TAB-joined; "" only
// at the exact double-precision north-pole latitude. At most 100 iterations.
std::string EcefToGeographicSurvey(long double x, long double y, long double z, long double a,
                                   long double f);

// GeographicToTm on the second ellipsoid of EllipsoidPairParams; "0" on failure.
std::string GeographicToTmSurvey(std::string point, std::string tm, std::string ellipsoids);

// Redfearn's series in double precision. Mode "PtScFac": point scale factor;
// "GrdConv": grid convergence in degrees (negative east of the central
// meridian in the northern hemisphere); any other mode: 0. The reference
// latitude and the false origin do not enter the result.
long double TmScaleAndConvergence(std::string mode, double a, double f, double lat, double lon,
                                  double centralMeridian, double referenceLatitude,
                                  double scaleFactor, double falseEasting, double falseNorthing);

// The survey program's binding of GeographicToGrid:
//   GeographicToGrid(point, datums, tm, ellipsoids, SurveyGridSteps())
// and of TransformGeographic:
//   TransformGeographic("BLH", coordinates, datums, EcefToGeographicSurvey)
const GridSteps& SurveyGridSteps();
