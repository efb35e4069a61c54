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

// A week of undated logs from one PC: each day 08:00 to 17:00, fixes at 5 Hz
// and depths at 10 Hz, the PC's clock running 1.5 s fast by each full hour,
// when a time-sync tool sets it back. The GGA sentences carry the true UTC time.
constexpr int kWeekDays = 7;

inline std::string TimeOfDayStamp(const char* port, long ms) {
  char text[32];
  const long inDay = (ms % 86400000 + 86400000) % 86400000;
  std::snprintf(text, sizeof text, "%s %02ld%02ld%02ld%03ld", port, inDay / 3600000, inDay / 60000 % 60,
                inDay / 1000 % 60, inDay % 1000);
  return text;
}

inline void WriteWeekLogs(const std::string& ggaPath, const std::string& sensorPath) {
  std::mt19937 random(29);
  std::uniform_real_distribution<double> wobble(-0.00002, 0.00002), depth(2, 80);
  std::string gga, sensor;
  char line[160];
  double lat = 4100.0, lon = 2900.0;
  // The clock gains 1.5 s over each hour and is set right on the hour.
  const auto stamped = [](long t) { return t + t % 3600000 * 1500 / 3600000; };
  for (int day = 0; day < kWeekDays; ++day) {
    const long start = day * 86400000L + 8 * 3600000L, end = day * 86400000L + 17 * 3600000L;
    for (long t = start; t < end; t += 200) {
      lat += 0.00006 + wobble(random);
      lon += 0.00004 + wobble(random);
      const long inDay = t % 86400000;
      std::snprintf(line, sizeof line,
                    "%s $GPGGA,%02ld%02ld%02ld.%02ld,%.6f,N,%.6f,E,4,12,0.8,12.345,M,36.5,M,1.0,0001*5C\r\n",
                    TimeOfDayStamp("COM1", stamped(t)).c_str(), inDay / 3600000, inDay / 60000 % 60,
                    inDay / 1000 % 60, inDay % 1000 / 10, lat, lon);
      gga += line;
    }
    for (long t = start + 50; t < end - 100; t += 100) {
      std::snprintf(line, sizeof line, "%s $SDDPT,%.2f,0.5*00\r\n", TimeOfDayStamp("COM2", stamped(t)).c_str(),
                    depth(random));
      sensor += line;
    }
  }
  WriteFileAtomic(ggaPath, gga);
  WriteFileAtomic(sensorPath, sensor);
}

// A depth log of `lines` lines none of which has a readable stamp (a first
// field longer than ten characters).
inline void WriteUnstampedLog(const std::string& sensorPath, int lines) {
  std::string sensor;
  char line[96];
  for (int i = 0; i < lines; ++i) {
    std::snprintf(line, sizeof line, "2024-05-06T15 %09d $SDDPT,%.2f,0.5*00\r\n", 150000000 + i, 2 + i % 70 * 1.1);
    sensor += line;
  }
  WriteFileAtomic(sensorPath, sensor);
}
