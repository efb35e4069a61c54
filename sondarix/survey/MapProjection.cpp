#include "sondarix/survey/MapProjection.h"

#include <algorithm>
#include <iterator>

#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"
#include "sondarix/geodesy/LambertConformalConic.h"
#include "sondarix/geodesy/SurveyGeodesy.h"

namespace {
constexpr double kPi = 3.141592653589793;
}

void MapProjection::Build(const GeodeticEditTexts& e) {
  std::string datums = "6378137.0  0.0033528106647474  0.0  0.0  0.0  0.0  0.0  0.0  0.0 ";
  datums += e.semiMajorAxis + " " + e.flattening + " " + e.scalePpm + " " + e.rotationX + " " +
            e.rotationY + " " + e.rotationZ + " " + e.shiftX + " " + e.shiftY + " " + e.shiftZ;
  const std::string ellipsoids = "6378137.0 0.0033528106647474 " + e.semiMajorAxis + " " + e.flattening;
  const std::string tm = e.centralMeridian + " " + e.referenceLatitude + " " + e.scaleFactor + " " +
                         e.falseEasting + " " + e.falseNorthing;
  long double tmValues[7];
  const std::string* tmTexts[7] = {&e.semiMajorAxis, &e.flattening, &e.centralMeridian,
                                   &e.referenceLatitude, &e.scaleFactor, &e.falseEasting,
                                   &e.falseNorthing};
  for (int i = 0; i < 7; ++i) tmValues[i] = StrToFloat(*tmTexts[i]);
  double lccValues[7];
  const std::string* lccTexts[7] = {&e.lccParallel1, &e.lccParallel2, &e.lccOrigin, &e.lccMeridian,
                                    &e.lccScaleFactor, &e.lccFalseEasting, &e.lccFalseNorthing};
  for (int i = 0; i < 7; ++i) {
    lccValues[i] = static_cast<double>(StrToFloat(*lccTexts[i]));
    if (i < 4) lccValues[i] *= kPi / 180;
  }
  datumPairParams_ = datums;
  ellipsoidPairParams_ = ellipsoids;
  tmParams_ = tm;
  std::copy(std::begin(tmValues), std::end(tmValues), tm_);
  std::copy(std::begin(lccValues), std::end(lccValues), lcc_);
  built_ = true;
}

bool MapProjection::ProjectTm(double latitude, double longitude, GridFix& fix) const {
  const double convergence = static_cast<double>(TmScaleAndConvergence(
      "GrdConv", static_cast<double>(tm_[0]), static_cast<double>(tm_[1]), latitude, longitude,
      static_cast<double>(tm_[2]), static_cast<double>(tm_[3]), static_cast<double>(tm_[4]),
      static_cast<double>(tm_[5]), static_cast<double>(tm_[6])));
  const std::string grid = GeographicToGrid(FloatToStr(latitude) + " " + FloatToStr(longitude),
                                            datumPairParams_, tmParams_, ellipsoidPairParams_,
                                            SurveyGridSteps());
  double easting = 0, northing = 0;
  fix.convergence = convergence;
  // A failed conversion ("0") keeps the whole previous position.
  if (ScanTemplate(grid, "%lf %lf", {&easting, &northing}) < 2) return false;
  fix.easting = easting;
  fix.northing = northing;
  return true;
}

bool MapProjection::ProjectLambert(double latitude, double longitude, double altitude,
                                   bool oneParallel, GridFix& fix) const {
  const std::string local = TransformGeographic(
      "BLH", FloatToStr(latitude) + " " + FloatToStr(longitude) + " " + FloatToStr(altitude),
      datumPairParams_, EcefToGeographicSurvey);
  double lat = 0, lon = 0, height = 0;
  if (ScanTemplate(local, "%lf %lf %lf", {&lat, &lon, &height}) < 3) return false;
  const double a = static_cast<double>(tm_[0]);
  const double f = static_cast<double>(tm_[1]);
  double n = 0;
  double easting = 0, northing = 0;
  int status = 0;
  if (oneParallel) {
    n = LambertOneParallelSetup(a, f, lcc_[2], lcc_[3], lcc_[5], lcc_[6], lcc_[4]);
    status = LambertOneParallelForward(lat * kPi / 180, lon * kPi / 180, easting, northing);
  } else {
    n = LambertTwoParallelSetup(a, f, lcc_[2], lcc_[3], lcc_[0], lcc_[1], lcc_[5], lcc_[6]);
    status = LambertTwoParallelForward(lat * kPi / 180, lon * kPi / 180, easting, northing);
  }
  fix.convergence = LambertConvergenceDegrees(n, lcc_[3], lon);
  if (status == 0) {
    fix.easting = easting;
    fix.northing = northing;
  }
  return true;
}
