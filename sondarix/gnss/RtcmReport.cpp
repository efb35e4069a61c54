#include "sondarix/gnss/RtcmReport.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <map>

#include "platform/NumberText.h"
#include "sondarix/gnss/Rtcm3Framer.h"
#include "sondarix/gnss/RtcmMessageName.h"

namespace {

constexpr double kPi = 3.141592653589793;
const std::string kRule(48, '=');

unsigned Byte(std::string_view payload, std::size_t index) { return static_cast<uint8_t>(payload[index]); }

std::string Fixed(double value, int precision, int digits) { return FloatToStrF(value, ffFixed, precision, digits); }

std::string ZeroPadded(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

// printf "%0Nd%07.4f" of whole degrees and minutes, without the C locale.
std::string GgaAngle(double value, std::size_t degreeDigits) {
  const double magnitude = std::fabs(value);
  const double degrees = std::floor(magnitude);
  return ZeroPadded(Fixed(degrees, 18, 0), degreeDigits) + ZeroPadded(Fixed((magnitude - degrees) * 60, 18, 4), 7);
}

struct Signals {
  bool gps = false, l1 = false, l2 = false, l5 = false;
  bool glonass = false, g1 = false, g2 = false;
  bool galileo = false, e1 = false, e5 = false;
  bool beidou = false, b1 = false, b2 = false;
  bool qzss = false, sbas = false, navic = false;

  void Note(int n) {
    const auto in = [n](int first, int last) { return n >= first && n <= last; };
    if (in(1001, 1002)) gps = l1 = true;
    if (in(1003, 1004)) gps = l1 = l2 = true;
    if (in(1071, 1077)) gps = l1 = l2 = l5 = true;
    if (in(1009, 1010)) glonass = g1 = true;
    if (in(1011, 1012) || in(1081, 1087)) glonass = g1 = g2 = true;
    if (in(1091, 1097)) galileo = e1 = e5 = true;
    if (in(1121, 1127)) beidou = b1 = b2 = true;
    if (in(1101, 1107)) sbas = true;
    if (in(1111, 1117)) qzss = true;
    if (in(1131, 1137)) navic = true;
  }
  bool Any() const { return gps || glonass || galileo || beidou || qzss || sbas || navic; }
};

// "GPS: L1 L2": the set names joined by one blank.
std::string Listed(const std::string& head, std::initializer_list<std::pair<bool, const char*>> names) {
  std::string line = head;
  bool first = true;
  for (const auto& [set, name] : names) {
    if (!set) continue;
    if (!first) line += ' ';
    line += name;
    first = false;
  }
  return line;
}

struct Descriptors {
  std::string antennaType, antennaSerial, receiverType, receiverFirmware, receiverSerial;
  int setupId = 0;
};

// A counted text of at most 31 bytes at payload[i]; a counter outside 1..31
// or a text past the payload's end leaves `text` as it was.
void CountedText(std::string_view payload, std::size_t& i, std::string& text) {
  if (i >= payload.size()) return;
  const std::size_t count = Byte(payload, i++);
  if (count > 0 && count < 32 && i + count <= payload.size()) {
    text.assign(payload.substr(i, count));
    i += count;
  }
}

void ReadAntennaDescriptor(std::string_view payload, bool withSerial, Descriptors& d) {
  const std::size_t length = payload.size();
  if (length < 4) return;
  const std::size_t n = Byte(payload, 3);
  if (n > 0 && n < 32 && n + 3 < length) d.antennaType.assign(payload.substr(4, n));
  if (!withSerial || 5 + n >= length) return;
  const std::size_t m = Byte(payload, 5 + n);
  if (m > 0 && m < 32 && 5 + n + m < length) d.antennaSerial.assign(payload.substr(6 + n, m));
}

void ReadReceiverDescriptor(std::string_view payload, Descriptors& d) {
  std::size_t i = 3;
  CountedText(payload, i, d.antennaType);
  if (i < payload.size()) d.setupId = static_cast<int>(Byte(payload, i++));
  CountedText(payload, i, d.antennaSerial);
  CountedText(payload, i, d.receiverType);
  CountedText(payload, i, d.receiverFirmware);
  CountedText(payload, i, d.receiverSerial);
}

double Radians(double degrees) { return degrees * kPi / 180; }

}  // namespace

std::string RtcmZoneLabel(TDateTime now) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
  DecodeDate(now, year, month, day);
  DecodeTime(now, hour, minute, second, millisecond);
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  const std::time_t instant = std::mktime(&local);
  std::tm resolved{};
  localtime_r(&instant, &resolved);
  const long m = resolved.tm_gmtoff / 60;
  const long hours = m / 60;
  const long minutes = std::labs(m) % 60;
  const std::string mm = ZeroPadded(IntToStr(minutes), 2);
  if (m >= 0) return "GMT+" + ZeroPadded(IntToStr(hours), 2) + ":" + mm;
  return "GMT-" + ZeroPadded(IntToStr(-hours), 2) + ":" + mm;
}

RtcmReport BuildRtcmReport(std::string_view buffer, const RtcmVessel& vessel, bool manualPosition,
                           TDateTime now, const std::string& zone) {
  RtcmReport report;
  std::vector<std::string>& out = report.lines;
  out.push_back("Sondarix - RTCM Message Parser v1.0");
  out.push_back(FormatDateTime("yyyy-mm-dd hh:nn:ss", now) + " " + zone);
  out.push_back("Buffer size: " + IntToStr(static_cast<long long>(buffer.size())) + " bytes");
  out.push_back(kRule);
  out.push_back("");

  StationArp arp;
  bool arpRead = false;
  int stationId = 0;
  std::optional<Wgs84Position> base;
  double antennaHeight = 0;
  Descriptors descriptors;
  Signals signals;
  std::map<int, long long> counts;
  long long total = 0;

  const auto onFrame = [&](const Rtcm3Frame& frame) {
    const int number = frame.messageNumber;
    const std::string_view payload = frame.payload;
    if ((number == 1005 || number == 1006) && payload.size() >= 19) {
      const StationArp decoded = DecodeStationArp(payload);
      arp = decoded;
      arpRead = true;
      stationId = decoded.stationId;
      if (PlausibleStationRadius(decoded))
        base = StationEcefToWgs84(decoded.x, decoded.y, decoded.z);
      else
        out.push_back("  WARNING: ECEF magnitude invalid - parsing may be incorrect!");
      if (number == 1006 && payload.size() >= 21) antennaHeight = decoded.antennaHeight;
    } else if ((number == 1007 || number == 1008) && payload.size() >= 3) {
      stationId = RtcmStationId(payload);
      ReadAntennaDescriptor(payload, number == 1008, descriptors);
    } else if (number == 1033 && payload.size() >= 3) {
      stationId = RtcmStationId(payload);
      ReadReceiverDescriptor(payload, descriptors);
    }
    signals.Note(number);
    ++counts[number];
    ++total;
  };
  Rtcm3Framer framer;
  framer.Feed(buffer, onFrame);
  framer.Finish(onFrame);

  out.push_back("ANTENNA REFERENCE POINT (ARP)");
  out.push_back(std::string(29, '-'));
  if (stationId > 0) out.push_back("Station ID: " + IntToStr(stationId));
  if (arp.itrfYear > 0) out.push_back("ITRF Realization: " + IntToStr(2000 + arp.itrfYear));
  if (arp.gps || arp.glonass || arp.galileo)
    out.push_back(Listed("Station Systems: ", {{arp.gps, "GPS"}, {arp.glonass, "GLONASS"}, {arp.galileo, "Galileo"}}));
  if (arpRead && !arp.nonPhysical) out.push_back("Reference Station: Physical (not virtual)");
  if (base) {
    out.insert(out.end(), {"", "ECEF Coordinates:", "  X: " + Fixed(arp.x, 15, 4) + " m",
                           "  Y: " + Fixed(arp.y, 15, 4) + " m", "  Z: " + Fixed(arp.z, 15, 4) + " m", "",
                           "Geographic Coordinates (WGS84):",
                           "  Latitude:  " + Fixed(base->latitude, 15, 8) + " deg",
                           "  Longitude: " + Fixed(base->longitude, 15, 8) + " deg",
                           "  Altitude:  " + Fixed(base->height, 15, 3) + " m"});
  }
  if (antennaHeight > 0) {
    out.push_back("");
    out.push_back("Antenna Height (ARP to marker): " + Fixed(antennaHeight, 10, 4) + " m");
  }

  const Descriptors& d = descriptors;
  if (!d.antennaType.empty() || !d.antennaSerial.empty()) {
    out.insert(out.end(), {"", "ANTENNA DESCRIPTOR", std::string(18, '-')});
    if (!d.antennaType.empty()) out.push_back("Antenna Type: " + d.antennaType);
    if (!d.antennaSerial.empty()) out.push_back("Antenna Serial: " + d.antennaSerial);
    if (d.setupId > 0) out.push_back("Setup ID: " + IntToStr(d.setupId));
  }
  if (!d.receiverType.empty() || !d.receiverFirmware.empty() || !d.receiverSerial.empty()) {
    out.insert(out.end(), {"", "RECEIVER & ANTENNA DESCRIPTORS", std::string(30, '-')});
    if (!d.receiverType.empty()) out.push_back("Receiver Type: " + d.receiverType);
    if (!d.receiverFirmware.empty()) out.push_back("Receiver Firmware: " + d.receiverFirmware);
    if (!d.receiverSerial.empty()) out.push_back("Receiver Serial: " + d.receiverSerial);
  }

  const Signals& s = signals;
  if (s.Any()) {
    out.insert(out.end(), {"", "SIGNALS AVAILABLE", std::string(17, '-')});
    if (s.gps) out.push_back(Listed("GPS: ", {{s.l1, "L1"}, {s.l2, "L2"}, {s.l5, "L5"}}));
    if (s.glonass) out.push_back(Listed("GLONASS: ", {{s.g1, "G1"}, {s.g2, "G2"}}));
    if (s.galileo) out.push_back(Listed("Galileo: ", {{s.e1, "E1"}, {s.e5, "E5"}}));
    if (s.beidou) out.push_back(Listed("BeiDou: ", {{s.b1, "B1"}, {s.b2, "B2"}}));
    if (s.qzss) out.push_back("QZSS");
    if (s.sbas) out.push_back("SBAS");
    if (s.navic) out.push_back("NavIC/IRNSS");
  }

  if (base) {
    out.insert(out.end(), {"", "VESSEL POSITION (sent to VRS)", std::string(29, '-'),
                           "  Latitude:  " + Fixed(vessel.latitude, 15, 8) + " deg",
                           "  Longitude: " + Fixed(vessel.longitude, 15, 8) + " deg",
                           "  Altitude:  " + Fixed(vessel.altitude, 10, 1) + " m",
                           std::string("  Manual Position: ") + (manualPosition ? "Yes" : "No"),
                           "  GGA Lat: " + GgaAngle(vessel.latitude, 2) + (vessel.latitude >= 0 ? " N" : " S"),
                           "  GGA Lon: " + GgaAngle(vessel.longitude, 3) + (vessel.longitude >= 0 ? " E" : " W")});
    if (vessel.latitude != 0 || vessel.longitude != 0) {
      const double phi1 = Radians(vessel.latitude);
      const double phi2 = Radians(base->latitude);
      const double dPhi = phi2 - phi1;
      const double dLambda = Radians(base->longitude) - Radians(vessel.longitude);
      const double a = std::sin(dPhi / 2) * std::sin(dPhi / 2) +
                       std::cos(phi1) * std::cos(phi2) * std::sin(dLambda / 2) * std::sin(dLambda / 2);
      const double distance = 6371000.0 * 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a));
      const double bearing =
          std::fmod(std::atan2(std::sin(dLambda) * std::cos(phi2),
                               std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda)) *
                            180 / kPi +
                        360,
                    360);
      out.insert(out.end(), {"", "DISTANCE TO BASE STATION", std::string(24, '-'), ""});
      out.push_back(distance < 1000 ? "Distance to Base: " + Fixed(distance, 10, 1) + " m"
                                    : "Distance to Base: " + Fixed(distance / 1000, 10, 2) + " km");
      out.push_back("Bearing to Base: " + Fixed(bearing, 10, 1) + " deg");
      if (distance > 35000) {
        out.insert(out.end(), {"", "WARNING: Distance > 35 km - RTK accuracy may be degraded!"});
      } else if (distance > 20000) {
        out.insert(out.end(), {"", "NOTE: Distance > 20 km - Consider using closer base station"});
      }
    } else {
      out.insert(out.end(), {"", "(Vessel position not available - cannot calculate distance)"});
    }
  }

  out.insert(out.end(), {"", "RTCM MESSAGES RECEIVED", std::string(22, '-')});
  for (const auto& [number, count] : counts)
    out.push_back("  " + IntToStr(number) + " - " + RTCMMessageName(number) + " (x" + IntToStr(count) + ")");
  out.insert(out.end(), {"", kRule, "Total: " + IntToStr(total) + " RTCM messages parsed"});
  if (framer.CrcErrors() > 0) out.push_back("CRC errors: " + IntToStr(framer.CrcErrors()));

  if (base) report.base = BaseStation{stationId, base->latitude, base->longitude, base->height};
  return report;
}
