#pragma once
// The tools nobody here wrote that check our DXF files: Debian's ezdxf
// (through tools/dxf_fixtures.py, run by the system's Python) and GDAL.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/geodesy/OracleTool.h"
#include "tests/support/PythonOnPath.h"

namespace dxf_oracle {

// The python3 on PATH that has ezdxf; whether one has it is asked before it is used.
inline const std::string kPython = PythonWith("ezdxf");

inline std::string Script() { return VX_SOURCE_DIR "/tools/dxf_fixtures.py"; }

inline std::string Quote(const QString& path) { return "'" + path.toStdString() + "'"; }

inline bool EzdxfInstalled() {
  return std::system((std::string(kPython) + " -c 'import ezdxf' 2>/dev/null").c_str()) == 0;
}

// Runs the fixture script with `arguments`; its output lines.
inline std::vector<std::string> RunScript(const std::string& arguments) {
  return oracle::Run(std::string(kPython) + " " + Script() + " " + arguments + " 2>&1", "");
}

inline std::vector<std::string> Fields(const std::string& line, char separator = '\t') {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  std::string field;
  while (std::getline(stream, field, separator)) fields.push_back(field);
  return fields;
}

// The numbers of a text, whatever stands between them ("POINT (1 2)", "1 2 3").
inline std::vector<double> NumbersIn(std::string text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '(' || c == ')' || c == ','; }, ' ');
  return oracle::Numbers(text);
}

// Equal to 1e-9 relative (absolute near 0).
inline ::testing::AssertionResult Close(double actual, double expected) {
  if (std::fabs(actual - expected) <= 1e-9 * std::max(1.0, std::fabs(expected)))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " differs from " << expected;
}

}  // namespace dxf_oracle

#define REQUIRE_EZDXF()                                                                      \
  do {                                                                                       \
    if (!dxf_oracle::EzdxfInstalled()) {                                                     \
      if (oracle::InCi()) FAIL() << "python3-ezdxf is not installed";                        \
      GTEST_SKIP() << "python3-ezdxf is not installed";                                      \
    }                                                                                        \
  } while (0)
