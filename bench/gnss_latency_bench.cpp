// Latency and load of the serial receiver path, fed by the device simulator
// through pseudo-terminals:
//  - survey: 20 Hz GNSS and 50 Hz echosounder telegrams into two components
//    polled every 50 ms, as the main window runs them;
//  - flood: GNSS sentences back to back at the 115200-baud line rate, and at
//    230400 baud, more than one 1023-byte piece per 50 ms tick; the goal
//    there is a p99 line age under the poll interval + 10 ms, nothing lost.
// Reported per run: latency from the simulator's write to OnNewCommand
// (p50, p99, max; both sides read CLOCK_MONOTONIC), process CPU time as a
// share of one core, lines lost, and the backlog: the most lines written but
// not yet received at any moment. GNSS_BENCH_SECONDS sets the length of each
// replay (default 60; the full-length run is 600).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Paths.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"

namespace {

std::string Tool() { return std::string(VX_SOURCE_DIR) + "/tools/vxsim.py"; }

int ReplaySeconds() {
  const char* text = std::getenv("GNSS_BENCH_SECONDS");
  return text ? std::max(5, std::atoi(text)) : 60;
}

long long MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Replay {
  std::map<std::string, std::vector<long long>> received;  // channel -> receive times
  std::map<std::string, std::vector<long long>> written;   // channel -> write time of each line
  double cpuShare = 0;
};

// Generates a script, replays it into one component per channel and collects
// the write and receive time of every line.
Replay Run(const QStringList& generateArguments, const std::filesystem::path& folder,
           int baudRate = 115200) {
  Replay replay;
  const std::string script = (folder / "bench.vxsim").string();
  const std::string timing = (folder / "timing.txt").string();
  {
    QProcess generator;
    generator.setStandardOutputFile(QString::fromStdString(script));
    generator.start("python3", QStringList{QString::fromStdString(Tool()), "generate"} + generateArguments);
    generator.waitForFinished(120000);
  }
  QProcess simulator;
  simulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  simulator.start("python3", {QString::fromStdString(Tool()), "run", QString::fromStdString(script),
                              "--timing", QString::fromStdString(timing), "--wait-stdin", "--linger", "1"});
  simulator.waitForStarted(10000);
  while (!simulator.canReadLine() && simulator.waitForReadyRead(10000)) {
  }
  const QJsonObject ports = QJsonDocument::fromJson(simulator.readLine()).object();
  {
    std::ofstream ini(Paths::IniPath(), std::ios::binary);
    ini << "[SERIAL_DEVICES]\r\nCOM3=" << ports.value("gnss").toString().toStdString()
        << "\r\nCOM4=" << ports.value("echo").toString().toStdString() << "\r\n";
  }
  TTavmorSerialGPS gnss;
  TTavmorSerialGPS echo;
  gnss.Port = 3;
  echo.Port = 4;
  gnss.BaudRate = echo.BaudRate = baudRate;
  gnss.OnNewCommand = [&](const std::string&) { replay.received["gnss"].push_back(MonotonicNs()); };
  echo.OnNewCommand = [&](const std::string&) { replay.received["echo"].push_back(MonotonicNs()); };
  gnss.Open();
  echo.Open();
  QEventLoop loop;
  QObject::connect(&simulator, &QProcess::finished, &loop, &QEventLoop::quit);
  const double cpuBefore = CpuSeconds();
  const auto wallBefore = std::chrono::steady_clock::now();
  simulator.write("go\n");
  loop.exec();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
  replay.cpuShare = (CpuSeconds() - cpuBefore) / wall;
  gnss.Close();
  echo.Close();

  std::ifstream in(timing);
  long long ns = 0;
  std::string channel;
  std::size_t bytes = 0;
  int lineFeeds = 0;
  while (in >> ns >> channel >> bytes >> lineFeeds) {
    for (int i = 0; i < lineFeeds; ++i) replay.written[channel].push_back(ns);
  }
  return replay;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

void Report(benchmark::State& state, const Replay& replay, const char* channel, const std::string& prefix) {
  const auto& written = replay.written.count(channel) ? replay.written.at(channel) : std::vector<long long>{};
  const auto& received = replay.received.count(channel) ? replay.received.at(channel) : std::vector<long long>{};
  std::vector<double> latencies;
  const std::size_t matched = std::min(written.size(), received.size());
  for (std::size_t i = 0; i < matched; ++i) {
    latencies.push_back(static_cast<double>(received[i] - written[i]) / 1e6);
  }
  state.counters[prefix + "lines"] = static_cast<double>(written.size());
  state.counters[prefix + "lost"] = static_cast<double>(written.size() - std::min(written.size(), received.size()));
  state.counters[prefix + "p50_ms"] = Percentile(latencies, 0.50);
  state.counters[prefix + "p99_ms"] = Percentile(latencies, 0.99);
  state.counters[prefix + "max_ms"] = latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end());
  // Backlog: at each receipt, the lines written by then less those received.
  std::size_t backlog = 0;
  std::size_t writtenBefore = 0;
  for (std::size_t i = 0; i < received.size(); ++i) {
    while (writtenBefore < written.size() && written[writtenBefore] <= received[i]) ++writtenBefore;
    backlog = std::max(backlog, writtenBefore - std::min(writtenBefore, i));
  }
  state.counters[prefix + "backlog_lines"] = static_cast<double>(backlog);
}

// The scripts, logs and program folder of one benchmark, removed afterwards.
class ScratchFolder {
 public:
  explicit ScratchFolder(const char* name) : path_(std::filesystem::temp_directory_path() / name) {
    std::filesystem::create_directories(path_);
    Paths::Init((path_ / "sondarix").string(), "");
  }
  ~ScratchFolder() { std::filesystem::remove_all(path_); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void BM_Survey20HzGnss50HzEcho(benchmark::State& state) {
  const ScratchFolder folder("gnss_bench");
  for (auto _ : state) {
    const Replay replay = Run({"survey", "--duration", QString::number(ReplaySeconds()), "--rate", "20",
                               "--echo-format", "NMEA DPT", "--echo-rate", "50"},
                              folder.path());
    Report(state, replay, "gnss", "gnss_");
    Report(state, replay, "echo", "echo_");
    state.counters["cpu_pct"] = replay.cpuShare * 100;
  }
}

void BM_Flood115200Baud(benchmark::State& state) {
  const ScratchFolder folder("gnss_bench_flood");
  for (auto _ : state) {
    const Replay replay = Run(
        {"flood", "--duration", QString::number(std::max(5, ReplaySeconds() / 3)), "--baud", "115200"}, folder.path());
    Report(state, replay, "gnss", "");
    state.counters["cpu_pct"] = replay.cpuShare * 100;
  }
}

// 23 KB/s against the 20 KB/s that one 1023-byte piece per 50 ms tick reads.
void BM_Flood230400Baud(benchmark::State& state) {
  const ScratchFolder folder("gnss_bench_flood230400");
  for (auto _ : state) {
    const Replay replay = Run({"flood", "--duration", QString::number(ReplaySeconds()), "--baud", "230400"},
                              folder.path(), 230400);
    Report(state, replay, "gnss", "");
    state.counters["cpu_pct"] = replay.cpuShare * 100;
  }
}

BENCHMARK(BM_Survey20HzGnss50HzEcho)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_Flood115200Baud)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_Flood230400Baud)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  setlocale(LC_NUMERIC, "C");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
