#pragma once
// The numeric cores of the datum and grid pipelines, for the pipelines that
// chain their steps without formatting every number and reading it back.
#include <array>
#include <optional>
#include <string>

#include "platform/NumberText.h"

namespace geodesy_detail {

using Ecef = std::array<long double, 3>;

// An ellipsoid as the steps use it: a, f, and e e formed from f as every
// step forms it (EccentricitySquared), for callers that keep it for many points.
struct EllipsoidShape {
  long double a = 0, f = 0, e2 = 0;
};
EllipsoidShape ShapeOf(long double a, long double f);

// X, Y, Z before GeographicToEcef formats them.
Ecef GeographicToEcefPoint(long double lat, long double lon, long double h, long double a,
                           long double f);
Ecef GeographicToEcefPoint(long double lat, long double lon, long double h, const EllipsoidShape& shape);

// s R of one set of scale and rotations for mode "WGS", or its inverse for
// the other mode, as SevenParameterTransform builds it; `valid` false where
// the inverse meets a zero pivot.
struct ScaledRotation {
  bool valid = false;
  long double s = 0;
  long double m[3][3] = {};
};
// `seven` = ds rx ry rz tx ty tz (the shifts are not used here).
ScaledRotation BuildScaledRotation(const std::array<double, 7>& seven, bool toWgs);

// X', Y', Z' before SevenParameterTransform formats them: `toWgs` for mode
// "WGS", `seven` = ds rx ry rz tx ty tz. False where that routine gives "0"
// after reading its ten numbers (a singular inverse).
bool SevenParameterPoint(bool toWgs, const std::array<double, 3>& point,
                         const std::array<double, 7>& seven, Ecef& out);
// The same with the rotation BuildScaledRotation built for `seven` and `toWgs`.
bool SevenParameterPoint(bool toWgs, const ScaledRotation& rotation, const std::array<double, 3>& point,
                         const std::array<double, 7>& seven, Ecef& out);

// `ecef` as the next step reads it back from its text (FloatToStrReadBack);
// false where that step's scan would fail.
inline bool ReadBackEcef(const Ecef& ecef, Ecef& out) {
  return FloatToStrReadBack(ecef[0], out[0]) && FloatToStrReadBack(ecef[1], out[1]) &&
         FloatToStrReadBack(ecef[2], out[2]);
}

// A DatumPairParams text as TransformGeographic reads it ("%lf"), with the
// seven parameters of each datum as the seven-parameter step reads them back
// from their texts. Read once by a caller that converts many points with the
// same text.
struct DatumPairNumbers {
  bool valid = false;  // eighteen numbers whose parameters read back
  std::array<double, 18> p{};
  std::array<double, 7> seven1{}, seven2{};  // datum 1's and datum 2's ds rx ry rz tx ty tz
  EllipsoidShape shape1, shape2;            // datum 1's and datum 2's ellipsoids
  ScaledRotation toWgs1, fromWgs2;          // datum 1 onto WGS 84, WGS 84 onto datum 2
};
DatumPairNumbers ReadDatumPairNumbers(const std::string& params);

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
std::optional<ShiftedEcef> ShiftToEcef(double lat, double lon, double h, const DatumPairNumbers& pair);

// The numbers the text of EcefToGeographic reads back as ("%Lf"); false
// where that text is empty or no number.
bool EcefToGeographicValues(long double x, long double y, long double z, long double a, long double f,
                            std::array<long double, 3>& out);
// `numbers`: 3, or 2 for latitude and longitude alone (the height's text
// then is not read).
bool EcefToGeographicValues(long double x, long double y, long double z, const EllipsoidShape& shape,
                            std::array<long double, 3>& out, int numbers = 3);

// TransformGeographic in mode "BLH" of the three numbers its coordinate text
// reads, as its result text reads back; false where that text is "0" or empty.
bool TransformGeographicValues(double lat, double lon, double h, const std::string& params,
                               std::array<long double, 3>& out);
bool TransformGeographicValues(double lat, double lon, double h, const DatumPairNumbers& pair,
                               std::array<long double, 3>& out, int numbers = 3);

// GeographicToGrid of the latitude and longitude its point text reads, and
// GridToGeographic of the easting and northing its grid text reads ("%Lf"),
// as their result texts read back; false where a result is "0" or no number.
bool GeographicToGridValues(double lat, double lon, const std::string& datums, const std::string& tm,
                            const std::string& ellipsoids, std::array<long double, 2>& out);
bool GridToGeographicValues(long double easting, long double northing, const std::string& datums,
                            const std::string& tm, const std::string& ellipsoids,
                            std::array<long double, 2>& out);

// The same with the texts read once: the datum pair, and the projection's
// setting as ReadTmSetting reads it ("%Lf" for both ellipsoid numbers), or
// nullptr where those texts do not hold their numbers.
struct TmSetting;
bool GeographicToGridValues(double lat, double lon, const DatumPairNumbers& datums, const TmSetting* tm,
                            std::array<long double, 2>& out);
bool GridToGeographicValues(long double easting, long double northing, const DatumPairNumbers& datums,
                            const TmSetting* tm, std::array<long double, 2>& out);

// GeographicToTm of a latitude and longitude read from its point text.
std::string GeographicToTmDegrees(long double lat, long double lon, const std::string& tm,
                                  const std::string& ellipsoids);
// TmToGeographic of the two numbers its text reads: latitude and longitude in
// degrees before their text; false where it gives "0".
bool TmToGeographicValues(long double easting, long double northing, const std::string& tm,
                          const std::string& ellipsoids, std::array<long double, 2>& out);
// The same from the setting ReadTmSetting read.
std::array<long double, 2> TmToGeographicPoint(long double easting, long double northing, const TmSetting& tm);

}  // namespace geodesy_detail
