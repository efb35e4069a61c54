#pragma once
// Runs a tool nobody here wrote (GeographicLib, PROJ) once on a batch of
// input lines and returns its output lines. Under CI=true a missing tool is a
// failure; elsewhere the test is skipped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace oracle {

inline bool ToolOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
  return false;
}

inline bool InCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
}

// Writes `input` to a temporary file, runs "LC_ALL=C <command> < file" and
// returns the output lines.
inline std::vector<std::string> Run(const std::string& command, const std::string& input) {
  char name[] = "/tmp/geodesy_oracle_XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return {};
  close(fd);
  {
    std::ofstream file(name, std::ios::binary);
    file << input;
  }
  std::vector<std::string> lines;
  const std::string full = "LC_ALL=C " + command + " < " + name;
  if (FILE* pipe = popen(full.c_str(), "r")) {
    std::string current;
    char buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
      for (size_t i = 0; i < got; ++i) {
        if (buffer[i] == '\n') {
          lines.push_back(current);
          current.clear();
        } else {
          current += buffer[i];
        }
      }
    }
    if (!current.empty()) lines.push_back(current);
    pclose(pipe);
  }
  std::remove(name);
  return lines;
}

// Numbers of one output line, read in the C locale whatever the process uses.
inline std::vector<double> Numbers(const std::string& line) {
  std::istringstream stream(line);
  stream.imbue(std::locale::classic());
  std::vector<double> values;
  std::string word;
  while (stream >> word) {
    std::istringstream field(word);
    field.imbue(std::locale::classic());
    double value = 0;
    if (field >> value) values.push_back(value);
  }
  return values;
}

}  // namespace oracle

// Skips the test (or fails it under CI=true) when the tool is not installed.
#define REQUIRE_ORACLE(tool)                                                          \
  do {                                                                                \
    if (!oracle::ToolOnPath(tool)) {                                                  \
      if (oracle::InCi()) FAIL() << "oracle tool " << (tool) << " is not installed"; \
      GTEST_SKIP() << "oracle tool " << (tool) << " is not installed";                \
    }                                                                                 \
  } while (0)
