#include "sondarix/ntrip/GgaSentence.h"

#include <cmath>
#include <cstdio>

#include "platform/NumberText.h"
#include "sondarix/gnss/NmeaSentence.h"

namespace {

// Degrees and minutes with four decimals; 59.99996' prints as the next degree.
std::string DegreesMinutes(double value, int degreeDigits) {
  const double magnitude = std::fabs(value);
  const double whole = std::floor(magnitude);
  long long degrees = static_cast<long long>(whole);
  long long tenThousandths = std::llround((magnitude - whole) * 60.0 * 10000.0);
  if (tenThousandths >= 60 * 10000) {
    tenThousandths -= 60 * 10000;
    degrees += 1;
  }
  char text[48];
  std::snprintf(text, sizeof text, "%0*lld%02lld.%04lld", degreeDigits, degrees,
                tenThousandths / 10000, tenThousandths % 10000);
  return text;
}

}  // namespace

std::string GgaLatitude(double latitude) {
  return DegreesMinutes(latitude, 2) + (latitude >= 0 ? ",N" : ",S");
}

std::string GgaLongitude(double longitude) {
  return DegreesMinutes(longitude, 3) + (longitude >= 0 ? ",E" : ",W");
}

std::string BuildGGA(double latitude, double longitude, double altitude, std::time_t utc) {
  std::tm parts{};
  gmtime_r(&utc, &parts);
  char time[16];
  std::snprintf(time, sizeof time, "%02d%02d%02d", parts.tm_hour, parts.tm_min, parts.tm_sec);
  const std::string body = std::string("GPGGA,") + time + "," + GgaLatitude(latitude) + "," +
                           GgaLongitude(longitude) + ",1,10,1.0," +
                           FloatToStrF(altitude, ffFixed, 15, 1) + ",M,0.0,M,,";
  return "$" + body + "*" + NmeaChecksumText(body);
}
