// Datum step joined to the Transverse Mercator projection.
#include "geodesy/EcefIteration.h"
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
  return FloatToStr(ConvertAngle(point->latitude, "D")) + "\t" +
         FloatToStr(ConvertAngle(point->longitude, "D")) + "\t" + FloatToStr(point->height);
}

}  // namespace

const GridSteps& CoreGridSteps() {
  static const GridSteps steps{EcefToGeographicUnrounded, GeographicToTm};
  return steps;
}

std::string GeographicToGrid(std::string point, std::string datums, std::string tm,
                             std::string ellipsoids, const GridSteps& steps) {
  const std::string shifted = TransformGeographic("BLH", point + " 0", datums, steps.ecefToGeographic);
  long double lat = 0, lon = 0;
  if (ScanTemplate(shifted, "%Lf %Lf", {&lat, &lon}) < 2) return IntegerText(0);
  return steps.forwardProjection(FloatToStr(lat) + " " + FloatToStr(lon), tm, ellipsoids);
}

std::string GridToGeographic(std::string gridPoint, std::string datums, std::string tm,
                             std::string ellipsoids) {
  const std::string geographic = TmToGeographic(gridPoint, tm, ellipsoids);
  const std::string shifted = TransformGeographic("BLH", geographic + " 0", datums);
  long double lat = 0, lon = 0;
  if (ScanTemplate(shifted, "%Lf %Lf", {&lat, &lon}) < 2) return IntegerText(0);
  return FloatToStr(lat) + " " + FloatToStr(lon);
}
