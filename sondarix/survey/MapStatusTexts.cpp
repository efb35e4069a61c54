#include "sondarix/survey/MapStatusTexts.h"

#include <cmath>

#include "platform/NumberText.h"

std::string FixName(int fixQuality) {
  switch (fixQuality) {
    case 0:
      return "No Fix";
    case 1:
      return "GPS";
    case 2:
      return "DGPS";
    case 4:
      return "RTK Fix";
    case 5:
      return "RTK Float";
    default:
      return "Fix:" + IntToStr(fixQuality);
  }
}

std::string StatusLine(const StatusLineValues& v) {
  if (v.noValidPosition) return "*** EMPTY GGA - NO POSITION ***";
  double speed = 0;
  if (!TryStrToFloat(v.speedCaption, speed)) speed = 0;
  std::string line = FixName(v.fixQuality) + " | Spd: " + FloatToStrF(speed, ffFixed, 15, 1) +
                     " kn | SV: " + IntToStr(v.satellites) +
                     " | Ant: " + FloatToStrF(v.antennaHeight, ffFixed, 15, 2) +
                     " m | Tide: " + v.tideText + " m";
  if (v.echosounderEnabled && v.trueDepthHi > 0)
    line += " | Depth: " + FloatToStrF(v.trueDepthHi, ffFixed, 15, 2) + " m";
  return line;
}

namespace {

std::string Dms(double value, char positive, char negative) {
  const double v = std::fabs(value);
  const double degrees = std::trunc(v);
  const double minutes = std::trunc((v - degrees) * 60);
  const double seconds = ((v - degrees) * 60 - minutes) * 60;
  return IntToStr(static_cast<long long>(degrees)) + "\u00B0" +
         IntToStr(static_cast<long long>(minutes)) + "'" + FloatToStrF(seconds, ffFixed, 6, 3) +
         "\"" + (value >= 0 ? positive : negative);
}

}  // namespace

std::string GeographicPanelText(double latitude, double longitude) {
  return Dms(latitude, 'N', 'S') + ", " + Dms(longitude, 'E', 'W');
}

std::string GridPanelText(double easting, double northing) {
  return "E" + FloatToStrF(easting, ffFixed, 12, 2) + ", N" + FloatToStrF(northing, ffFixed, 12, 2);
}
