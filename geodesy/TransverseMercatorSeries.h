#pragma once
// The numeric Transverse Mercator forward series behind GeographicToTm, shared
// with the survey program's own forward projection, which differs only in
// where it reads its ellipsoid.
#include <array>
#include <string>
#include <string_view>

namespace geodesy_detail {

struct TmSetting {
  long double centralMeridian = 0;    // radians
  long double referenceLatitude = 0;  // radians
  long double k0 = 0, falseEasting = 0, falseNorthing = 0;
  long double a = 0, e2 = 0;
  long double originArc = 0;  // meridian distance of the reference latitude
};

// Distance along the meridian from the equator to phi (radians).
long double MeridianDistance(long double phi, long double a, long double e2);

// sin(x), sin(2x), sin(3x) and sin(4x) from one sine and cosine of x.
struct MultipleAngleSines {
  long double s1 = 0, s2 = 0, s3 = 0, s4 = 0;
};
MultipleAngleSines SinesOfMultiples(long double x);

// Reads TmParams ("%Lf" five times); false when it does not hold five numbers.
bool ReadTmParams(const std::string& tm, TmSetting& setting);
// Sets the ellipsoid; call after ReadTmParams (the origin arc needs both).
void SetTmEllipsoid(TmSetting& setting, long double a, long double f);

// ReadTmParams and SetTmEllipsoid with a and f read from `ellipsoids` by
// `ellipsoidTemplate` (two "%Lf"); false when either text falls short.
bool ReadTmSetting(const std::string& tm, const std::string& ellipsoids,
                   std::string_view ellipsoidTemplate, TmSetting& setting);

// Latitude and longitude in decimal degrees -> "easting northing" in general form.
std::string TmForwardText(long double latDegrees, long double lonDegrees, const TmSetting& setting);
// The easting and northing before their text.
std::array<long double, 2> TmForwardPoint(long double latDegrees, long double lonDegrees, const TmSetting& setting);

}  // namespace geodesy_detail
