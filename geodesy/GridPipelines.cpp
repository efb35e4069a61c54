// Datum step joined to the Transverse Mercator projection.
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "geodesy/EcefIteration.h"
#include "geodesy/Constants.h"
#include "geodesy/PipelineSteps.h"
#include "geodesy/TransverseMercatorSeries.h"
#include "geodesy/geodesy.h"
#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"

namespace {

// The end of the datum step inside the grid pipeline: latitude and longitude in
// general form (15 digits), so the precision window's degree decimals never
// reach the grid coordinates.
std::string EcefToGeographicUnrounded(long double x, long double y, long double z, long double a,
                                      long double f) {
  const auto point = geodesy_detail::EcefToGeographicRadians(x, y, z, a, f);
  if (!point) return "";
  return FloatToStrJoined(
      {geodesy_detail::RadiansToDegrees(point->latitude), geodesy_detail::RadiansToDegrees(point->longitude), point->height}, '\t');
}

}  // namespace

const GridSteps& CoreGridSteps() {
  static const GridSteps steps{EcefToGeographicUnrounded, GeographicToTm};
  return steps;
}

namespace {

// GeographicToGrid with the core steps, each number passed on as the next
// step would read it from the text of the one before; false where it gives "0".
bool CoreGeographicToGrid(const std::optional<geodesy_detail::ShiftedEcef>& shifted,
                          const geodesy_detail::EllipsoidShape& target, const geodesy_detail::TmSetting* tm,
                          std::array<long double, 2>& out) {
  if (!shifted || tm == nullptr) return false;
  geodesy_detail::Ecef ecef;
  if (!geodesy_detail::ReadBackEcef(shifted->ecef, ecef)) return false;
  const auto radians = geodesy_detail::EcefToGeographicRadians(ecef[0], ecef[1], ecef[2], target);
  if (!radians) return false;
  // Read from EcefToGeographicUnrounded's text, then from the projection's
  // point text, which a normal number read back gives back unchanged.
  long double lat = 0, lon = 0;
  if (!FloatToStrReadBack(geodesy_detail::RadiansToDegrees(radians->latitude), lat) ||
      !FloatToStrReadBack(geodesy_detail::RadiansToDegrees(radians->longitude), lon) ||
      (!std::isnormal(lat) && !FloatToStrReadBack(lat, lat)) ||
      (!std::isnormal(lon) && !FloatToStrReadBack(lon, lon)))
    return false;
  out = geodesy_detail::TmForwardPoint(lat, lon, *tm);
  return true;
}

// The projection's setting as GeographicToTm reads it, or nullptr.
const geodesy_detail::TmSetting* CoreTmSetting(const std::string& tm, const std::string& ellipsoids,
                                               geodesy_detail::TmSetting& setting) {
  return geodesy_detail::ReadTmSetting(tm, ellipsoids, "%Lf%Lf", setting) ? &setting : nullptr;
}

std::string CoreGeographicToGrid(const std::string& point, const std::string& datums,
                                 const std::string& tm, const std::string& ellipsoids) {
  std::array<long double, 2> grid{};
  geodesy_detail::TmSetting setting;
  const auto shifted = geodesy_detail::ShiftToEcef(point + " 0", datums);
  if (!shifted || !CoreGeographicToGrid(shifted, geodesy_detail::ShapeOf(shifted->a, shifted->f),
                                        CoreTmSetting(tm, ellipsoids, setting), grid))
    return IntegerText(0);
  return FloatToStrJoined({grid[0], grid[1]}, ' ');
}

}  // namespace

bool geodesy_detail::GeographicToGridValues(double lat, double lon, const std::string& datums,
                                            const std::string& tm, const std::string& ellipsoids,
                                            std::array<long double, 2>& out) {
  TmSetting setting;
  return GeographicToGridValues(lat, lon, ReadDatumPairNumbers(datums), CoreTmSetting(tm, ellipsoids, setting), out);
}

bool geodesy_detail::GeographicToGridValues(double lat, double lon, const DatumPairNumbers& datums,
                                            const TmSetting* tm, std::array<long double, 2>& out) {
  std::array<long double, 2> grid{};
  return CoreGeographicToGrid(ShiftToEcef(lat, lon, 0, datums), datums.shape2, tm, grid) &&
         FloatToStrReadBack(grid[0], out[0]) && FloatToStrReadBack(grid[1], out[1]);
}

bool geodesy_detail::GridToGeographicValues(long double easting, long double northing, const std::string& datums,
                                            const std::string& tm, const std::string& ellipsoids,
                                            std::array<long double, 2>& out) {
  TmSetting setting;
  return GridToGeographicValues(easting, northing, ReadDatumPairNumbers(datums),
                                CoreTmSetting(tm, ellipsoids, setting), out);
}

bool geodesy_detail::GridToGeographicValues(long double easting, long double northing,
                                            const DatumPairNumbers& datums, const TmSetting* tm,
                                            std::array<long double, 2>& out) {
  // Each number as the next step reads it from the text of the one before:
  // the projection's degrees ("%lf"), the datum step's fixed decimals ("%Lf";
  // its height is never read), then this routine's own general-form text.
  if (tm == nullptr) return false;
  const std::array<long double, 2> degrees = TmToGeographicPoint(easting, northing, *tm);
  double lat = 0, lon = 0;
  std::array<long double, 3> shifted{};
  return FloatToStrReadBack(degrees[0], lat) && FloatToStrReadBack(degrees[1], lon) &&
         TransformGeographicValues(lat, lon, 0, datums, shifted, 2) && FloatToStrReadBack(shifted[0], out[0]) &&
         FloatToStrReadBack(shifted[1], out[1]);
}

std::string GeographicToGrid(std::string point, std::string datums, std::string tm,
                             std::string ellipsoids, const GridSteps& steps) {
  if (&steps == &CoreGridSteps()) return CoreGeographicToGrid(point, datums, tm, ellipsoids);
  const std::string shifted =
      TransformGeographic("BLH", std::move(point) + " 0", std::move(datums), steps.ecefToGeographic);
  long double lat = 0, lon = 0;
  if (ScanTemplate(shifted, "%Lf %Lf", {&lat, &lon}) < 2) return IntegerText(0);
  return steps.forwardProjection(FloatToStrJoined({lat, lon}, ' '), std::move(tm), std::move(ellipsoids));
}

std::string GridToGeographic(std::string gridPoint, std::string datums, std::string tm,
                             std::string ellipsoids) {
  std::string geographic = TmToGeographic(std::move(gridPoint), std::move(tm), std::move(ellipsoids));
  const std::string shifted = TransformGeographic("BLH", std::move(geographic) + " 0", std::move(datums));
  long double lat = 0, lon = 0;
  if (ScanTemplate(shifted, "%Lf %Lf", {&lat, &lon}) < 2) return IntegerText(0);
  return FloatToStrJoined({lat, lon}, ' ');
}
