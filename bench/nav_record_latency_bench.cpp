// Latency from an echosounder line written by the device simulator to its
// sounding record on disk, at 50 Hz echosounder and 20 Hz GNSS through
// pseudo-terminals, as the main window polls them (every 20 ms). Prints p50
// and p99 in milliseconds; the goal is p99 under the polling interval + 10 ms.
//   NAV_BENCH_SECONDS  replay length (default 60)
#include <QApplication>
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

#include "bench/nav_bench_support.h"
#include "platform/Paths.h"
#include "platform/TextFiles.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"

namespace {

const char* const kIni =
    "[GPS1 COMUNICATION SETTINGS]\r\nPort No=COM1\r\nBaud Rate=115200\r\nData Width=8\r\n"
    "Stop Bits=1\r\nParity=None\r\nDelay=20\r\nNMEA LOG=False\r\n"
    "[SENSOR COMUNICATION SETTINGS]\r\nPort No=COM2\r\nBaud Rate=115200\r\nData Width=8\r\n"
    "Stop Bits=1\r\nParity=None\r\nDelay=20\r\nNMEA LOG=False\r\nSensor Enabled=1\r\n"
    "cSBESMessage=NMEA DPT\r\neSBESFormat=%*6s,%lf\r\n";

using navbench::kSurveyGeodesyIni;
using navbench::MonotonicNs;
using navbench::Percentile;
using navbench::StartSurveyReplay;
using navbench::UseProgramFolder;
using navbench::Wait;

void BM_EchosounderLineToRecord(benchmark::State& state) {
  const char* secondsText = std::getenv("NAV_BENCH_SECONDS");
  const int seconds = secondsText ? std::atoi(secondsText) : 60;
  for (auto _ : state) {
    QTemporaryDir dir;
    UseProgramFolder(dir.path().toStdString());
    QProcess simulator;
    const QJsonObject ports =
        StartSurveyReplay(dir, seconds, {"--echo-format", "NMEA DPT", "--echo-rate", "50"}, simulator);
    WriteFileAtomic(Paths::IniPath(), std::string(kIni) + kSurveyGeodesyIni + "[SERIAL_DEVICES]\r\nCOM1=" +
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
