#pragma once
// The numeric cores of the datum and grid pipelines, for the pipelines that
// chain their steps without formatting every number and reading it back.
#include <array>
#include <optional>
#include <string>

namespace geodesy_detail {

using Ecef = std::array<long double, 3>;

// X, Y, Z before GeographicToEcef formats them.
Ecef GeographicToEcefPoint(long double lat, long double lon, long double h, long double a,
                           long double f);

// X', Y', Z' before SevenParameterTransform formats them: `toWgs` for mode
// "WGS", `seven` = ds rx ry rz tx ty tz. False where that routine gives "0"
// after reading its ten numbers (a singular inverse).
bool SevenParameterPoint(bool toWgs, const std::array<double, 3>& point,
                         const std::array<double, 7>& seven, Ecef& out);

// `ecef` as the next step reads it back from its text (FloatToStrReadBack);
// false where that step's scan would fail.
bool ReadBackEcef(const Ecef& ecef, Ecef& out);

// TransformGeographic up to its final step: the target datum's X, Y, Z as
// computed (not read back) and that datum's a and f. Empty where
// TransformGeographic gives "0".
struct ShiftedEcef {
  Ecef ecef;
  long double a, f;
};
std::optional<ShiftedEcef> ShiftToEcef(const std::string& coordinates, const std::string& params);
// The same for the three numbers as the coordinate text reads.
std::optional<ShiftedEcef> ShiftToEcef(double lat, double lon, double h, const std::string& params);

// The numbers the text of EcefToGeographic reads back as ("%Lf"); false
// where that text is empty or no number.
bool EcefToGeographicValues(long double x, long double y, long double z, long double a, long double f,
                            std::array<long double, 3>& out);

// TransformGeographic in mode "BLH" of the three numbers its coordinate text
// reads, as its result text reads back; false where that text is "0" or empty.
bool TransformGeographicValues(double lat, double lon, double h, const std::string& params,
                               std::array<long double, 3>& out);

// GeographicToGrid of the latitude and longitude its point text reads, and
// GridToGeographic of the easting and northing its grid text reads ("%Lf"),
// as their result texts read back; false where a result is "0" or no number.
bool GeographicToGridValues(double lat, double lon, const std::string& datums, const std::string& tm,
                            const std::string& ellipsoids, std::array<long double, 2>& out);
bool GridToGeographicValues(long double easting, long double northing, const std::string& datums,
                            const std::string& tm, const std::string& ellipsoids,
                            std::array<long double, 2>& out);

// GeographicToTm of a latitude and longitude read from its point text.
std::string GeographicToTmDegrees(long double lat, long double lon, const std::string& tm,
                                  const std::string& ellipsoids);
// The same as numbers before their text: easting, northing; false where it gives "0".
bool GeographicToTmValues(long double lat, long double lon, const std::string& tm, const std::string& ellipsoids,
                          std::array<long double, 2>& out);
// TmToGeographic of the two numbers its text reads: latitude and longitude in
// degrees before their text; false where it gives "0".
bool TmToGeographicValues(long double easting, long double northing, const std::string& tm,
                          const std::string& ellipsoids, std::array<long double, 2>& out);

}  // namespace geodesy_detail
