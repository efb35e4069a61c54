#pragma once
// Resident memory of the benchmark process, from /proc/self.
#include <cstdlib>
#include <fstream>
#include <string>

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
