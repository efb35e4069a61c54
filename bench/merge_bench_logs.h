#pragma once
// The logs of the sounding-merge benchmarks, from a fixed seed: 200,000 GGA
// lines (5 a second, a VTG sentence after every fifth) and 1,000,000
// echosounder DPT lines (25 a second), about 71 MB, running past midnight.
#include <cstdio>
#include <random>
#include <string>

#include "platform/TextFiles.h"

constexpr int kGgaLines = 200000;
constexpr int kSensorLines = 1000000;

inline std::string Stamp(long ms) {
  char text[32];
  const long day = ms / 86400000, inDay = ms % 86400000;
  std::snprintf(text, sizeof text, "2024-05-%02ld %02ld%02ld%02ld%03ld", 6 + day, inDay / 3600000,
                inDay / 60000 % 60, inDay / 1000 % 60, inDay % 1000);
  return text;
}

inline void WriteLogs(const std::string& ggaPath, const std::string& sensorPath) {
  std::mt19937 random(23);
  std::uniform_real_distribution<double> wobble(-0.00002, 0.00002), depth(2, 80);
  std::string gga, sensor;
  const long start = 15 * 3600000L;  // the logs run past midnight
  double lat = 4100.0, lon = 2900.0;
  char line[160];
  for (int i = 0; i < kGgaLines; ++i) {
    const long t = start + 200L * i;
    lat += 0.0003 + wobble(random);
    lon += 0.0002 + wobble(random);
    std::snprintf(line, sizeof line, "%s $GPGGA,%06ld.%02ld,%.6f,N,%.6f,E,4,12,0.8,12.345,M,36.5,M,1.0,0001*5C\r\n",
                  Stamp(t).c_str(), t % 86400000 / 1000, t % 1000 / 10, lat, lon);
    gga += line;
    if (i % 5 == 0) gga += Stamp(t) + " $GPVTG,45.0,T,,M,6.2,N,11.5,K,D*2F\r\n";
  }
  for (int i = 0; i < kSensorLines; ++i) {
    std::snprintf(line, sizeof line, "%s $SDDPT,%.2f,0.5*00\r\n", Stamp(start + 40L * i + 7).c_str(), depth(random));
    sensor += line;
  }
  WriteFileAtomic(ggaPath, gga);
  WriteFileAtomic(sensorPath, sensor);
}
