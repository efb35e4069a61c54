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

// GeographicToTm of a latitude and longitude read from its point text.
std::string GeographicToTmDegrees(long double lat, long double lon, const std::string& tm,
                                  const std::string& ellipsoids);

}  // namespace geodesy_detail
