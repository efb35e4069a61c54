#pragma once
// Wall time and resident memory of this process, for benchmarks that measure
// a step in-process beside a peer program.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// A field of /proc/self/status in kilobytes ("VmRSS", "VmHWM").
inline long StatusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
  return 0;
}

// Starts a new peak: the resident high-water mark falls back to the current size.
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

inline double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}
