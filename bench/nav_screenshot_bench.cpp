// The screenshot tick's cost to the window thread while the simulator feeds
// GNSS at 20 Hz through a pseudo-terminal into the main window's receiver.
// Three modes in one run, one tick a second:
//  - none: no screenshots (the GNSS latency without them);
//  - worker: the main window's own tick (capture on the window thread, PNG
//    level 9 encoding and writing on the writer's thread);
//  - inline: capture, encode and write all on the window thread (the peer).
// Reported per mode: stall of the window thread per tick (p50, max) and the
// GNSS line latency from the simulator's write to the handler (p50, p99).
// Run under a display of the wanted size, for example
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/nav_screenshot_bench
//   NAV_SHOT_BENCH_SECONDS  replay length per mode (default 20)
#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonObject>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <vector>

#include "bench/nav_bench_support.h"
#include "platform/Paths.h"
#include "platform/TextFiles.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/ScreenshotWriter.h"
#include "sondarix/TFNav.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"
#include "sondarix/survey/SessionPaths.h"

namespace {

const char* const kIni =
    "[GPS1 COMUNICATION SETTINGS]\r\nPort No=COM1\r\nBaud Rate=115200\r\nData Width=8\r\n"
    "Stop Bits=1\r\nParity=None\r\nDelay=50\r\nNMEA LOG=False\r\n"
    "[SENSOR COMUNICATION SETTINGS]\r\nSensor Enabled=0\r\n[SCREENSHOT]\r\nInterval=0\r\n";

using navbench::kSurveyGeodesyIni;
using navbench::MonotonicNs;
using navbench::Percentile;
using navbench::StartSurveyReplay;
using navbench::UseProgramFolder;
using navbench::Wait;

// The peer: every step of the tick on the window thread.
void InlineTick() {
  const std::string folder = Paths::Join({SessionRootDir, "PNG"});
  Paths::ForceDirectories(folder);
  int index = 0;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QImage picture = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB888);
    WriteFileAtomic(Paths::Join({folder, "inline " + std::to_string(index++) + ".png"}),
                    ScreenshotWriter::EncodePng(picture));
  }
}

void Replay(benchmark::State& state, const std::function<void()>& tick) {
  const char* secondsText = std::getenv("NAV_SHOT_BENCH_SECONDS");
  const int seconds = secondsText ? std::max(5, std::atoi(secondsText)) : 20;
  for (auto _ : state) {
    QTemporaryDir dir;
    UseProgramFolder(dir.path().toStdString());
    QProcess simulator;
    const QJsonObject ports = StartSurveyReplay(dir, seconds, {}, simulator);
    WriteFileAtomic(Paths::IniPath(), std::string(kIni) + kSurveyGeodesyIni + "[SERIAL_DEVICES]\r\nCOM1=" +
                                          ports.value("gnss").toString().toStdString() + "\r\n");
    std::vector<long long> handled;
    std::vector<double> stalls;
    {
      ProgramWindows windows;
      FNav->show();
      const auto handler = FNav->ZGPS1->OnNewCommand;
      FNav->ZGPS1->OnNewCommand = [&](const std::string& line) {
        handled.push_back(MonotonicNs());
        handler(line);
      };
      QTimer ticks;
      ticks.setInterval(1000);
      QObject::connect(&ticks, &QTimer::timeout, [&] {
        const long long start = MonotonicNs();
        tick();
        stalls.push_back(static_cast<double>(MonotonicNs() - start) / 1e6);
      });
      FNav->Realtime->click();
      ticks.start();
      simulator.write("go\n");
      while (simulator.state() != QProcess::NotRunning) Wait(5);
      ticks.stop();
      FNav->Realtime->click();
      FNav->Screenshots->WaitIdle();
    }
    std::vector<long long> written;
    std::ifstream timing(dir.filePath("timing.txt").toStdString());
    long long ns = 0;
    std::string channel;
    size_t bytes = 0;
    int lineFeeds = 0;
    while (timing >> ns >> channel >> bytes >> lineFeeds)
      if (channel == "gnss")
        for (int i = 0; i < lineFeeds; ++i) written.push_back(ns);
    std::vector<double> latencies;
    for (size_t i = 0; i < std::min(written.size(), handled.size()); ++i)
      latencies.push_back(static_cast<double>(handled[i] - written[i]) / 1e6);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    state.counters["screen_w"] = screen.width();
    state.counters["screen_h"] = screen.height();
    state.counters["ticks"] = static_cast<double>(stalls.size());
    state.counters["stall_p50_ms"] = Percentile(stalls, 0.5);
    state.counters["stall_max_ms"] = Percentile(stalls, 1.0);
    state.counters["gnss_lines"] = static_cast<double>(written.size());
    state.counters["gnss_lost"] = static_cast<double>(written.size() - std::min(written.size(), handled.size()));
    state.counters["gnss_p50_ms"] = Percentile(latencies, 0.5);
    state.counters["gnss_p99_ms"] = Percentile(latencies, 0.99);
  }
}

void BM_NoScreenshots(benchmark::State& state) { Replay(state, [] {}); }
void BM_ScreenshotTickWorker(benchmark::State& state) { Replay(state, [] { FNav->tScreenshotTimer(); }); }
void BM_ScreenshotTickInline(benchmark::State& state) { Replay(state, InlineTick); }

BENCHMARK(BM_NoScreenshots)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ScreenshotTickWorker)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ScreenshotTickInline)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  setlocale(LC_NUMERIC, "C");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
