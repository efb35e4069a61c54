#pragma once
// The numeric cores of GeographicToEcef and SevenParameterTransform, for the
// datum pipelines that chain them without formatting every step.
#include <array>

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

}  // namespace geodesy_detail
