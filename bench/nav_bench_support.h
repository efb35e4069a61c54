#pragma once
// Shared pieces of the main-window benchmarks: a private program folder, the
// device simulator replaying a survey, the geodetic and offsets settings of a
// survey run, a monotonic clock, a wait that keeps the event loop running,
// and percentiles.
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Paths.h"
#include "sondarix/survey/SessionPaths.h"

namespace navbench {

inline const QString kSimulator = QString(VX_SOURCE_DIR) + "/tools/vxsim.py";

// [GEODETIC_PARAMETERS] and [ECHOSOUNDER_OFFSETS] of a run on ED50 / TM 27.
inline const char* const kSurveyGeodesyIni =
    "[GEODETIC_PARAMETERS]\r\nSemiMajorAxis=6378388\r\nInverseFlattening=0.00336700336700337\r\n"
    "X_Rotation=0\r\nY_Rotation=0\r\nZ_Rotation=0\r\nX_Shift=-87\r\nY_Shift=-98\r\nZ_Shift=-121\r\n"
    "Scale_PPM=0\r\nCentral_Meridian=27\r\nReference_Latitude=0\r\nScale_Factor=0.9996\r\n"
    "False_Easting=500000\r\nFalse_Northing=0\r\n"
    "eLCCSP1=40\r\neLCCSP2=42\r\neLCCCP=41\r\neLCCM=27\r\neLCCSF=1\r\neLCCFE=500000\r\neLCCFN=0\r\n"
    "[ECHOSOUNDER_OFFSETS]\r\nOffset A=0.5\r\nOffset B=2.8\r\nOffset C=2.3\r\nSV=1500\r\nTide Height=0\r\n";

// Points the program at `folder`: its settings under folder/sondarix, its
// sessions under folder/VXN, so a benchmark touches no real survey.
inline void UseProgramFolder(const std::string& folder) {
  setenv("SONDARIX_PROGRAM_DIR", folder.c_str(), 1);
  setenv("VXN_ROOT", (folder + "/VXN").c_str(), 1);
  Paths::Init(folder + "/sondarix", "SONDARIX_PROGRAM_DIR");
  InitSessionPaths();
}

// Generates `seconds` of survey at 20 fixes a second (with `generateOptions`)
// into `dir` and starts `simulator` replaying it, held until its stdin is
// written and timing each line into dir/timing.txt. Returns the serial ports
// it opened ("gnss", "echo").
inline QJsonObject StartSurveyReplay(const QTemporaryDir& dir, int seconds, const QStringList& generateOptions,
                                     QProcess& simulator) {
  QProcess generate;
  generate.setStandardOutputFile(dir.filePath("survey.vxsim"));
  generate.start("python3", QStringList{kSimulator, "generate", "survey", "--duration", QString::number(seconds),
                                        "--rate", "20"} +
                                generateOptions);
  generate.waitForFinished(60000);
  simulator.start("python3", {kSimulator, "run", dir.filePath("survey.vxsim"), "--wait-stdin", "--timing",
                              dir.filePath("timing.txt"), "--linger", "0.5"});
  simulator.waitForStarted();
  while (!simulator.canReadLine() && simulator.waitForReadyRead(10000)) {
  }
  return QJsonDocument::fromJson(simulator.readLine()).object();
}

inline long long MonotonicNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Runs the event loop for a few milliseconds, as the window's idle time would.
inline void Wait(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

inline double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

}  // namespace navbench
