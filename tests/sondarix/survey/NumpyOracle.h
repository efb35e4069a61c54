#pragma once
// A python3 with numpy as an independent calculator: a script on the
// command line, input on standard input, numbers back one row per line.
// Under CI=true a missing numpy is a failure; elsewhere the test is skipped.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>
#include "tests/support/PythonOnPath.h"

namespace numpy_oracle {

inline bool InCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
}

inline bool Available() {
  QProcess python;
  python.start(QString::fromStdString(PythonWith("numpy")), {"-c", "import numpy"});
  return python.waitForFinished(30000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

// Rows of numbers printed by the script; empty when it failed.
inline std::vector<std::vector<double>> Run(const char* script, const QStringList& args, const std::string& input) {
  QProcess python;
  python.start(QString::fromStdString(PythonWith("numpy")), QStringList{"-c", script} + args);
  if (!python.waitForStarted(10000)) return {};
  python.write(input.data(), static_cast<qint64>(input.size()));
  python.closeWriteChannel();
  if (!python.waitForFinished(120000) || python.exitCode() != 0) {
    ADD_FAILURE() << "numpy script failed: " << python.readAllStandardError().toStdString();
    return {};
  }
  std::vector<std::vector<double>> rows;
  std::istringstream lines(python.readAllStandardOutput().toStdString());
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    fields.imbue(std::locale::classic());
    std::vector<double> row;
    double value = 0;
    while (fields >> value) row.push_back(value);
    rows.push_back(row);
  }
  return rows;
}

}  // namespace numpy_oracle

#define REQUIRE_NUMPY()                                                \
  do {                                                                 \
    if (!numpy_oracle::Available()) {                                  \
      if (numpy_oracle::InCi()) FAIL() << "missing oracle: python3-numpy"; \
      GTEST_SKIP() << "python3-numpy not available";                   \
    }                                                                  \
  } while (false)
