// The sounding merge at survey scale: a fixed-seed generator writes 200,000
// GGA lines (5 a second, a few other sentences between them) and 1,000,000
// echosounder lines (25 a second) into a temporary folder that the benchmark
// removes. Each case reads and filters both logs, merges them and writes the
// processed file, three times; the table gives the medians of time and peak
// memory (above the resident size before the case) and the output size.
//   normal: interval 200 ms, every GGA pair within the limit;
//   worst:  interval 50 ms, every GGA pair over the limit;
//   peer:   the same two logs read, split into lines and written back.
//   geodarix_merge_bench [runs]
#include <malloc.h>

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "geodarix/files/LogFilter.h"
#include "geodarix/files/LogText.h"
#include "geodarix/files/SoundingMerge.h"
#include "bench/bench_process_memory.h"
#include "bench/merge_bench_logs.h"
#include "platform/TextFiles.h"

namespace {

struct Measure {
  double seconds = 0;
  long peakKb = 0;
  std::size_t bytes = 0;
  long records = 0;
};

template <typename Work>
Measure Run(Work work) {
  malloc_trim(0);
  ResetPeak();
  const long before = StatusKilobytes("VmRSS");
  const auto start = std::chrono::steady_clock::now();
  Measure m = work();
  m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  m.peakKb = StatusKilobytes("VmHWM") - before;
  return m;
}

Measure Merge(const std::string& ggaPath, const std::string& sensorPath, const std::string& out,
              const char* interval) {
  LogText gga, sensor;
  ReadLogText(ggaPath, "$GPGGA", gga);
  ReadLogText(sensorPath, "DPT", sensor);
  MergeSettings settings;
  settings.sensorKind = "DPT";
  settings.interval = interval;
  Measure m;
  WriteFileAtomic(out, [&](const ByteWriter& write) {
    const MergeOutcome merged = MergeSoundingLogs(gga, sensor, {}, settings, [&](std::string_view piece) {
      m.bytes += piece.size();
      return write(piece);
    });
    m.records = merged.records;
    return merged.written && merged.records > 0;
  });
  return m;
}

Measure Copy(const std::string& ggaPath, const std::string& sensorPath, const std::string& out) {
  std::vector<std::string> gga, sensor;
  ReadLogFile(ggaPath, gga);
  ReadLogFile(sensorPath, sensor);
  std::string text = JoinCrLf(gga) + JoinCrLf(sensor);
  WriteFileAtomic(out, text);
  return {0, 0, text.size(), 0};
}

Measure Median(std::vector<Measure> runs) {
  auto middle = [&](auto key) {
    std::sort(runs.begin(), runs.end(), [&](const Measure& a, const Measure& b) { return key(a) < key(b); });
    return runs[runs.size() / 2];
  };
  Measure m = middle([](const Measure& x) { return x.seconds; });
  m.peakKb = middle([](const Measure& x) { return x.peakKb; }).peakKb;
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  const std::string gga = dir.filePath("run.log").toStdString();
  const std::string sensor = dir.filePath("echo.log").toStdString();
  const std::string out = dir.filePath("out.csv").toStdString();
  WriteLogs(gga, sensor);
  std::size_t logBytes = 0;
  for (const std::string& path : {gga, sensor}) {
    std::string bytes;
    ReadWholeFile(path, bytes);
    logBytes += bytes.size();
  }

  std::vector<Measure> normal, worst, peer;
  for (int i = 0; i < runs; ++i) {
    normal.push_back(Run([&] { return Merge(gga, sensor, out, "200"); }));
    worst.push_back(Run([&] { return Merge(gga, sensor, out, "50"); }));
    peer.push_back(Run([&] { return Copy(gga, sensor, out); }));
  }
  const Measure n = Median(normal), w = Median(worst), p = Median(peer);
  std::printf("logs: %d GGA + %d sensor lines, %.1f MB; medians of %d runs\n", kGgaLines, kSensorLines,
              static_cast<double>(logBytes) / 1e6, runs);
  std::printf("%-8s %10s %12s %14s %12s %10s\n", "case", "seconds", "peak MB", "peak / logs", "output MB",
              "records");
  for (const auto& [name, m] : {std::pair{"normal", n}, std::pair{"worst", w}, std::pair{"peer", p}}) {
    std::printf("%-8s %10.3f %12.1f %14.2f %12.1f %10ld\n", name, m.seconds, static_cast<double>(m.peakKb) / 1024,
                static_cast<double>(m.peakKb) * 1024 / static_cast<double>(logBytes),
                static_cast<double>(m.bytes) / 1e6, m.records);
  }
  std::printf("worst / normal time: %.2f; normal / peer time: %.2f\n", w.seconds / n.seconds, n.seconds / p.seconds);
  return 0;
}
