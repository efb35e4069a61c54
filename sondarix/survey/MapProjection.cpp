#include "sondarix/survey/MapProjection.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"
#include "sondarix/survey/projection/LambertConformalConic.h"
#include "sondarix/survey/projection/SurveyGeodesy.h"

namespace {
constexpr double kPi = 3.141592653589793;
// The semi-major axes of the Earth ellipsoids in use lie well inside this.
constexpr long double kSmallestSemiMajorAxis = 6350000;
constexpr long double kLargestSemiMajorAxis = 6400000;
}  // namespace

namespace {

using Field = std::string GeodeticEditTexts::*;

// A box the map reads, and what it takes.
struct Box {
  Field field;
  const char* takes;
};

// In the order of the page.
const Box kDatumBoxes[] = {
    {&GeodeticEditTexts::rotationX, "the rotation in arc-seconds"},
    {&GeodeticEditTexts::rotationY, "the rotation in arc-seconds"},
    {&GeodeticEditTexts::rotationZ, "the rotation in arc-seconds"},
    {&GeodeticEditTexts::scalePpm, "the scale difference in parts per million"},
    {&GeodeticEditTexts::shiftX, "the shift in metres"},
    {&GeodeticEditTexts::shiftY, "the shift in metres"},
    {&GeodeticEditTexts::shiftZ, "the shift in metres"},
};
const Box kTmBoxes[] = {
    {&GeodeticEditTexts::centralMeridian, "the longitude in degrees"},
    {&GeodeticEditTexts::referenceLatitude, "the latitude in degrees"},
    {&GeodeticEditTexts::scaleFactor, "the scale factor on the central meridian"},
    {&GeodeticEditTexts::falseEasting, "the false easting in metres"},
    {&GeodeticEditTexts::falseNorthing, "the false northing in metres"},
};
// In the order of the map's Lambert values; the standard parallels first.
const Box kLambertBoxes[] = {
    {&GeodeticEditTexts::lccParallel1, "the latitude in degrees"},
    {&GeodeticEditTexts::lccParallel2, "the latitude in degrees"},
    {&GeodeticEditTexts::lccOrigin, "the latitude in degrees"},
    {&GeodeticEditTexts::lccMeridian, "the longitude in degrees"},
    {&GeodeticEditTexts::lccScaleFactor, "the scale factor"},
    {&GeodeticEditTexts::lccFalseEasting, "the false easting in metres"},
    {&GeodeticEditTexts::lccFalseNorthing, "the false northing in metres"},
};
constexpr size_t kStandardParallels = 2;

// The box's value; refuses an empty box unless `empty` lets it pass, and a
// text that is no finite number, saying what the box takes and how it is
// written, with its value for WGS 84 where one is given.
std::optional<long double> BoxNumber(const std::string& caption, const std::string& text, const char* takes,
                                     EmptyEllipsoidBoxes empty = EmptyEllipsoidBoxes::Refused,
                                     const char* wgs84 = nullptr) {
  const bool blank = text.find_first_not_of(' ') == std::string::npos;
  if (blank && empty == EmptyEllipsoidBoxes::Pass) return std::nullopt;
  long double value = 0;
  if (TryStrToFloat(text, value) && std::isfinite(value)) return value;
  const std::string wrong = blank ? caption + " is empty." : caption + ": '" + text + "' is not a number.";
  const std::string example = wgs84 ? std::string(" (") + wgs84 + " for WGS 84)" : "";
  throw ConversionError(wrong + " The box takes " + takes + ", a number with a point, not a comma" + example + ".");
}

long double BoxNumber(const GeodeticEditTexts& edits, const GeodeticEditTexts& captions, const Box& box) {
  return *BoxNumber(captions.*box.field, edits.*box.field, box.takes);
}

}  // namespace

void CheckLocalEllipsoid(const GeodeticEditTexts& edits, const GeodeticEditTexts& captions,
                         EmptyEllipsoidBoxes empty) {
  const auto a = BoxNumber(captions.semiMajorAxis, edits.semiMajorAxis, "the semi-major axis in metres", empty,
                           "6378137");
  if (a && !(*a >= kSmallestSemiMajorAxis && *a <= kLargestSemiMajorAxis))
    throw ConversionError(captions.semiMajorAxis + ": '" + edits.semiMajorAxis +
                          "' is not the semi-major axis of an Earth ellipsoid (6350000 to 6400000 m).");
  const auto f =
      BoxNumber(captions.flattening, edits.flattening, "the flattening f itself", empty, "0.0033528106647474");
  if (f && !(*f >= 0 && *f < 1))
    throw ConversionError(captions.flattening + ": '" + edits.flattening +
                          "' cannot be a flattening. The box takes the flattening f itself "
                          "(0.0033528106647474 for WGS 84), not its inverse 1/f (298.257223563).");
}

bool MapProjection::Built(GridProjection projection) const {
  switch (projection) {
    case GridProjection::TransverseMercator: return tmBuilt_;
    case GridProjection::LambertOneParallel: return lambertBuilt_;
    case GridProjection::Lambert: return lambertBuilt_ && parallelsBuilt_;
  }
  return false;
}

void MapProjection::Build(const GeodeticEditTexts& e, const GeodeticEditTexts& captions,
                          GridProjection projection) {
  // Both projections use the ellipsoid; the edits of the one not in use are
  // neither read nor checked.
  CheckLocalEllipsoid(e, captions, EmptyEllipsoidBoxes::Refused);
  // The datum shift goes on as text, but a box that holds no number would
  // stop every conversion of the run.
  for (const Box& box : kDatumBoxes) BoxNumber(e, captions, box);
  const bool lambert = projection != GridProjection::TransverseMercator;
  // The boxes not read yet: the standard parallels only where the variant
  // uses them, so a box the page disables for it is never named.
  std::span<const Box> boxes = kTmBoxes;
  size_t firstLambert = 0;
  if (lambert) {
    firstLambert = projection == GridProjection::Lambert && !parallelsBuilt_ ? 0 : kStandardParallels;
    const size_t end = lambertBuilt_ ? kStandardParallels : std::size(kLambertBoxes);
    boxes = std::span(kLambertBoxes).subspan(firstLambert, end > firstLambert ? end - firstLambert : 0);
  }
  std::vector<long double> values;
  for (const Box& box : boxes) values.push_back(BoxNumber(e, captions, box));

  if (!tmBuilt_ && !lambertBuilt_) {
    datumPairParams_ = "6378137.0  0.0033528106647474  0.0  0.0  0.0  0.0  0.0  0.0  0.0 " +
                       e.semiMajorAxis + " " + e.flattening + " " + e.scalePpm + " " + e.rotationX +
                       " " + e.rotationY + " " + e.rotationZ + " " + e.shiftX + " " + e.shiftY +
                       " " + e.shiftZ;
    ellipsoidPairParams_ = "6378137.0 0.0033528106647474 " + e.semiMajorAxis + " " + e.flattening;
    tmParams_ = e.centralMeridian + " " + e.referenceLatitude + " " + e.scaleFactor + " " +
                e.falseEasting + " " + e.falseNorthing;
    tm_[0] = StrToFloat(e.semiMajorAxis);
    tm_[1] = StrToFloat(e.flattening);
  }
  if (lambert) {
    for (size_t i = 0; i < values.size(); ++i) {
      const size_t at = firstLambert + i;
      lcc_[at] = static_cast<double>(values[i]) * (at < 4 ? kPi / 180 : 1.0);
    }
    parallelsBuilt_ = parallelsBuilt_ || firstLambert == 0;
    lambertBuilt_ = true;
  } else {
    std::copy(values.begin(), values.end(), tm_ + 2);
    surveyTmRead_ = ReadSurveyTmSetting(tmParams_, ellipsoidPairParams_, surveyTm_);
    tmBuilt_ = true;
  }
}

bool MapProjection::GridPositionTm(double latitude, double longitude, double& easting,
                                   double& northing) const {
  return surveyTmRead_ &&
         SurveyGeographicToGridValues(latitude, longitude, datumPairParams_, surveyTm_, easting, northing);
}

bool MapProjection::ProjectTm(double latitude, double longitude, GridFix& fix) const {
  const double convergence = static_cast<double>(TmScaleAndConvergence(
      "GrdConv", static_cast<double>(tm_[0]), static_cast<double>(tm_[1]), latitude, longitude,
      static_cast<double>(tm_[2]), static_cast<double>(tm_[3]), static_cast<double>(tm_[4]),
      static_cast<double>(tm_[5]), static_cast<double>(tm_[6])));
  double easting = 0, northing = 0;
  fix.convergence = convergence;
  // A failed conversion keeps the whole previous position.
  if (!GridPositionTm(latitude, longitude, easting, northing)) return false;
  fix.easting = easting;
  fix.northing = northing;
  fix.positionWritten = true;
  return true;
}

bool MapProjection::LocalGeographic(double latitude, double longitude, double altitude, double& localLatitude,
                                    double& localLongitude) const {
  const std::string local = TransformGeographic(
      "BLH", FloatToStr(latitude) + " " + FloatToStr(longitude) + " " + FloatToStr(altitude),
      datumPairParams_, EcefToGeographicSurvey);
  double height = 0;
  return ScanTemplate(local, "%lf %lf %lf", {&localLatitude, &localLongitude, &height}) >= 3;
}

void MapProjection::SetUpLambert(LambertConformalConic& module, bool oneParallel) const {
  const double a = static_cast<double>(tm_[0]);
  const double f = static_cast<double>(tm_[1]);
  if (oneParallel)
    module.OneParallelSetup(a, f, lcc_[2], lcc_[3], lcc_[5], lcc_[6], lcc_[4]);
  else
    module.TwoParallelSetup(a, f, lcc_[2], lcc_[3], lcc_[0], lcc_[1], lcc_[5], lcc_[6]);
}

bool MapProjection::ProjectLambert(double latitude, double longitude, double altitude,
                                   bool oneParallel, GridFix& fix) const {
  double lat = 0, lon = 0;
  if (!LocalGeographic(latitude, longitude, altitude, lat, lon)) return false;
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
  fix.positionWritten = status == 0;
  if (status == 0) {
    fix.easting = easting;
    fix.northing = northing;
  }
  return true;
}
