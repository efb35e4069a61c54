#pragma once
// Reference-station messages 1005 and 1006 of RTCM 3, the station's ECEF
// position on WGS 84, and the base station the program logged last.
#include <optional>
#include <string_view>

#include "sondarix/gnss/Rtcm3Framer.h"

struct StationArp {
  int stationId = 0;
  int itrfYear = 0;  // realization year - 2000
  bool gps = false;
  bool glonass = false;
  bool galileo = false;
  bool nonPhysical = false;  // the reference-station indicator: a computed (virtual) station
  double x = 0;              // antenna reference point, ECEF metres
  double y = 0;
  double z = 0;
  double antennaHeight = 0;  // 1006 only, metres
};

// The reference station ID of a station message (payload bits 12-23); the
// payload holds at least 3 bytes.
int RtcmStationId(std::string_view payload);

// The payload of a 1005 or 1006 of at least 19 bytes; the antenna height is
// read only from a 1006 payload of at least 21 bytes.
StationArp DecodeStationArp(std::string_view payload);

struct Wgs84Position {
  double latitude = 0;   // decimal degrees
  double longitude = 0;
  double height = 0;     // ellipsoidal, metres
};
Wgs84Position StationEcefToWgs84(double x, double y, double z);

// A station a position message places on the earth: geocentric distance
// strictly between 6,000,000 and 7,000,000 m.
bool PlausibleStationRadius(const StationArp& station);

// The station that was logged last (all zero before any).
struct BaseStation {
  int id = 0;
  double latitude = 0;
  double longitude = 0;
  double height = 0;
};

// True when the ID differs or latitude or longitude moved more than 0.00001 degree.
bool IsNewBaseStation(const BaseStation& remembered, int id, double latitude, double longitude);

// The base station of a checked frame: a 1005/1006 of at least 19 payload
// bytes with a plausible radius; none otherwise.
std::optional<BaseStation> BaseStationFromFrame(const Rtcm3Frame& frame);
