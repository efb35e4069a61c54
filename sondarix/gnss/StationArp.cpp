#include "sondarix/gnss/StationArp.h"

#include <cmath>
#include <cstdint>

namespace {

unsigned Byte(std::string_view payload, std::size_t index) { return static_cast<uint8_t>(payload[index]); }

// A 38-bit two's-complement coordinate: the low 6 bits of payload[first],
// then four whole bytes; the 0x20 bit is the sign.
double Coordinate(std::string_view payload, std::size_t first) {
  int64_t value = Byte(payload, first) & 0x3F;
  for (std::size_t k = 1; k <= 4; ++k) value = (value << 8) | Byte(payload, first + k);
  if (value & (int64_t{1} << 37)) value -= int64_t{1} << 38;
  return static_cast<double>(value) * 0.0001;
}

}  // namespace

int RtcmStationId(std::string_view payload) {
  return static_cast<int>(((Byte(payload, 1) & 0x0F) << 8) | Byte(payload, 2));
}

StationArp DecodeStationArp(std::string_view payload) {
  StationArp s;
  s.stationId = RtcmStationId(payload);
  s.itrfYear = static_cast<int>(Byte(payload, 3) >> 2);
  s.gps = (Byte(payload, 3) & 0x02) != 0;
  s.glonass = (Byte(payload, 3) & 0x01) != 0;
  s.galileo = (Byte(payload, 4) & 0x80) != 0;
  s.nonPhysical = (Byte(payload, 4) & 0x40) != 0;
  s.x = Coordinate(payload, 4);
  s.y = Coordinate(payload, 9);
  s.z = Coordinate(payload, 14);
  const int number = static_cast<int>((Byte(payload, 0) << 4) | (Byte(payload, 1) >> 4));
  if (number == 1006 && payload.size() >= 21)
    s.antennaHeight = static_cast<double>((Byte(payload, 19) << 8) | Byte(payload, 20)) * 0.0001;
  return s;
}

Wgs84Position StationEcefToWgs84(double x, double y, double z) {
  constexpr double a = 6378137.0;
  constexpr double f = 0.0033528106647474805;
  constexpr double e2 = 2 * f - f * f;
  constexpr double pi = 3.141592653589793;
  const double p = std::sqrt(x * x + y * y);
  const double lambda = std::atan2(y, x);
  double phi = std::atan2(z, p * (1 - e2));
  for (int round = 0; round < 10; ++round) {
    const double n = a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
    phi = std::atan2(z + e2 * n * std::sin(phi), p);
  }
  const double n = a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
  // p / cos(phi) loses all precision near a pole, where p and cos(phi) both
  // go to 0; the Z form is well conditioned there.
  const double h = std::fabs(phi) > pi / 4 ? z / std::sin(phi) - n * (1 - e2) : p / std::cos(phi) - n;
  return {phi * 180 / pi, lambda * 180 / pi, h};
}

bool PlausibleStationRadius(const StationArp& s) {
  const double r = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
  return r > 6000000.0 && r < 7000000.0;
}

bool IsNewBaseStation(const BaseStation& remembered, int id, double latitude, double longitude) {
  return id != remembered.id || std::fabs(latitude - remembered.latitude) > 0.00001 ||
         std::fabs(longitude - remembered.longitude) > 0.00001;
}

std::optional<BaseStation> BaseStationFromFrame(const Rtcm3Frame& frame) {
  if ((frame.messageNumber != 1005 && frame.messageNumber != 1006) || frame.payload.size() < 19) return std::nullopt;
  const StationArp arp = DecodeStationArp(frame.payload);
  if (!PlausibleStationRadius(arp)) return std::nullopt;
  const Wgs84Position position = StationEcefToWgs84(arp.x, arp.y, arp.z);
  return BaseStation{arp.stationId, position.latitude, position.longitude, position.height};
}
