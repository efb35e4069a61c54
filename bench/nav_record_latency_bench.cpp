// Latency from an echosounder line written by the device simulator to its
// sounding record on disk, at 50 Hz echosounder and 20 Hz GNSS through
// pseudo-terminals, as the main window polls them (every 20 ms). Prints p50
// and p99 in milliseconds; the goal is p99 under the polling interval + 10 ms.
//   NAV_BENCH_SECONDS  replay length (default 60)
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTimer>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/Paths.h"
#include "platform/TextFiles.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/survey/SessionPaths.h"
#include "sondarix/TFNav.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"

namespace {

const QString kSimulator = QString(VX_SOURCE_DIR) + "/tools/vxsim.py";

const char* const kIni =
    "[GPS1 COMUNICATION SETTINGS]\r\nPort No=COM1\r\nBaud Rate=115200\r\nData Width=8\r\n"
    "Stop Bits=1\r\nParity=None\r\nDelay=20\r\nNMEA LOG=False\r\n"
    "[SENSOR COMUNICATION SETTINGS]\r\nPort No=COM2\r\nBaud Rate=115200\r\nData Width=8\r\n"
    "Stop Bits=1\r\nParity=None\r\nDelay=20\r\nNMEA LOG=False\r\nSensor Enabled=1\r\n"
    "cSBESMessage=NMEA DPT\r\neSBESFormat=%*6s,%lf\r\n"
    "[GEODETIC_PARAMETERS]\r\nSemiMajorAxis=6378388\r\nInverseFlattening=0.00336700336700337\r\n"
    "X_Rotation=0\r\nY_Rotation=0\r\nZ_Rotation=0\r\nX_Shift=-87\r\nY_Shift=-98\r\nZ_Shift=-121\r\n"
    "Scale_PPM=0\r\nCentral_Meridian=27\r\nReference_Latitude=0\r\nScale_Factor=0.9996\r\n"
    "False_Easting=500000\r\nFalse_Northing=0\r\n"
    "eLCCSP1=40\r\neLCCSP2=42\r\neLCCCP=41\r\neLCCM=27\r\neLCCSF=1\r\neLCCFE=500000\r\neLCCFN=0\r\n"
    "[ECHOSOUNDER_OFFSETS]\r\nOffset A=0.5\r\nOffset B=2.8\r\nOffset C=2.3\r\nSV=1500\r\nTide Height=0\r\n";

long long MonotonicNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Runs the event loop for a few milliseconds, as the window's idle time would.
void Wait(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

void BM_EchosounderLineToRecord(benchmark::State& state) {
  const char* secondsText = std::getenv("NAV_BENCH_SECONDS");
  const int seconds = secondsText ? std::atoi(secondsText) : 60;
  for (auto _ : state) {
    QTemporaryDir dir;
    setenv("SONDARIX_PROGRAM_DIR", dir.path().toUtf8().constData(), 1);
    setenv("VXN_ROOT", (dir.path() + "/VXN").toUtf8().constData(), 1);
    Paths::Init((dir.path() + "/sondarix").toStdString(), "SONDARIX_PROGRAM_DIR");
    InitSessionPaths();

    QProcess generate;
    generate.setStandardOutputFile(dir.filePath("survey.vxsim"));
    generate.start("python3", {kSimulator, "generate", "survey", "--duration", QString::number(seconds),
                               "--rate", "20", "--echo-format", "NMEA DPT", "--echo-rate", "50"});
    generate.waitForFinished(60000);
    QProcess simulator;
    simulator.start("python3", {kSimulator, "run", dir.filePath("survey.vxsim"), "--wait-stdin",
                                "--timing", dir.filePath("timing.txt"), "--linger", "0.5"});
    simulator.waitForStarted();
    while (!simulator.canReadLine() && simulator.waitForReadyRead(10000)) {
    }
    const QJsonObject ports = QJsonDocument::fromJson(simulator.readLine()).object();
    WriteFileAtomic(Paths::IniPath(), std::string(kIni) + "[SERIAL_DEVICES]\r\nCOM1=" +
                                          ports.value("gnss").toString().toStdString() + "\r\nCOM2=" +
                                          ports.value("echo").toString().toStdString() + "\r\n");
    std::vector<long long> handled;
    {
      ProgramWindows windows;
      FNav->show();
      FNav->OpenWorkingLayers(FNav->fcad);
      const auto handler = FNav->ZSENSOR->OnNewCommand;
      FNav->ZSENSOR->OnNewCommand = [&](const std::string& line) {
        handler(line);
        handled.push_back(MonotonicNs());
      };
      FNav->Realtime->click();
      simulator.write("go\n");
      while (simulator.state() != QProcess::NotRunning) Wait(5);
      FNav->Realtime->click();
    }
    std::vector<long long> written;
    std::ifstream timing(dir.filePath("timing.txt").toStdString());
    std::string line;
    while (std::getline(timing, line)) {
      std::istringstream fields(line);
      long long ns = 0;
      std::string channel;
      fields >> ns >> channel;
      if (channel == "echo") written.push_back(ns);
    }
    std::vector<double> latencies;
    for (size_t i = 0; i < std::min(written.size(), handled.size()); ++i)
      latencies.push_back(static_cast<double>(handled[i] - written[i]) / 1e6);
    state.counters["lines_written"] = static_cast<double>(written.size());
    state.counters["lines_handled"] = static_cast<double>(handled.size());
    state.counters["p50_ms"] = Percentile(latencies, 0.5);
    state.counters["p99_ms"] = Percentile(latencies, 0.99);
    state.counters["max_ms"] = Percentile(latencies, 1.0);
  }
}
BENCHMARK(BM_EchosounderLineToRecord)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  setlocale(LC_NUMERIC, "C");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
