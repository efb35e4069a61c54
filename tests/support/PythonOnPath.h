#pragma once
// The first python3 on PATH that can import the modules a script needs.
// Debian's packages (ezdxf, numpy, pynmea2) belong to the system
// interpreter; a python3 of the user's own that comes earlier on PATH may
// lack them, so each directory of PATH is asked in turn.
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

// The interpreter's path; empty when no python3 on PATH imports `modules`
// (a comma-separated list).
inline std::string PythonWith(const std::string& modules) {
  static std::map<std::string, std::string> found;
  if (const auto known = found.find(modules); known != found.end()) return known->second;
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  std::string chosen;
  while (std::getline(dirs, dir, ':')) {
    const std::string candidate = dir + "/python3";
    if (dir.empty() || access(candidate.c_str(), X_OK) != 0) continue;
    if (std::system(("'" + candidate + "' -c 'import " + modules + "' >/dev/null 2>&1").c_str()) == 0) {
      chosen = candidate;
      break;
    }
  }
  return found[modules] = chosen;
}
