#pragma once
// The plain-text report over the last received bytes of a correction stream:
// the reference station, antenna and receiver descriptors, the satellite
// systems and signals the observation messages cover, the vessel position and
// its distance to the base, and the messages counted by number.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DateTime.h"
#include "sondarix/gnss/StationArp.h"

struct RtcmVessel {
  double latitude = 0;   // degrees; 0/0 means no fix yet
  double longitude = 0;
  double altitude = 0;   // metres
};

struct RtcmReport {
  std::vector<std::string> lines;  // 8-bit text, descriptors as their payload bytes
  // The last plausible base position with the report's station ID; none when
  // no 1005/1006 lay in the radius window.
  std::optional<BaseStation> base;
};

RtcmReport BuildRtcmReport(std::string_view buffer, const RtcmVessel& vessel, bool manualPosition,
                           TDateTime now, const std::string& zone);

// "GMT+03:00", "GMT-05:00": the UTC offset in force at the local time `now`,
// daylight saving included.
std::string RtcmZoneLabel(TDateTime now);
