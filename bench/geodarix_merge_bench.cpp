// The sounding merge at survey scale: a fixed-seed generator writes 200,000
// GGA lines (5 a second, a few other sentences between them) and 1,000,000
// echosounder lines (25 a second) into a temporary folder that the benchmark
// removes. Each case reads and filters both logs, merges them and writes the
// processed file, three times; the table gives the medians of time and peak
// memory (above the resident size before the case) and the output size.
//   normal: interval 200 ms, every GGA pair within the limit;
//   worst:  interval 50 ms, every GGA pair over the limit;
//   peer:   the same two logs read, split into lines and written back;
//   week:   a week of logs from one PC, 08:00 to 17:00 each day, fixes at
//           5 Hz and depths at 10 Hz, undated, the clock set back 1.5 s every
//           hour; week peer: those logs read and written back;
//   unstamped 1M and 2M: the merge alone (the logs read before) of depth
//           logs of 1,000,000 and 2,000,000 lines without a readable stamp
//           beside the first 1,000 GGA lines: the time of 2M should be about
//           twice that of 1M, not four times.
//   geodarix_merge_bench [runs]
#include <malloc.h>

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "geodarix/merge/LogFilter.h"
#include "geodarix/merge/LogText.h"
#include "geodarix/merge/SoundingMerge.h"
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

MergeSettings Dpt() {
  MergeSettings settings;
  settings.sensorKind = "DPT";
  settings.interval = "200";
  return settings;
}

Measure Merge(const std::string& ggaPath, const std::string& sensorPath, const std::string& out,
              const char* interval) {
  LogText gga, sensor;
  ReadLogText(ggaPath, "$GPGGA", gga);
  ReadLogText(sensorPath, "DPT", sensor);
  MergeSettings settings = Dpt();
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

Measure MergeOnly(const LogText& gga, const LogText& sensor) {
  Measure m;
  m.records = MergeSoundingLogs(gga, sensor, {}, Dpt(), [&](std::string_view piece) {
                m.bytes += piece.size();
                return true;
              }).records;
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

// The bytes of the files together.
std::size_t FileBytes(std::initializer_list<std::string> paths) {
  std::size_t total = 0;
  for (const std::string& path : paths) {
    std::string bytes;
    ReadWholeFile(path, bytes);
    total += bytes.size();
  }
  return total;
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
  const std::size_t logBytes = FileBytes({gga, sensor});

  std::vector<Measure> normal, worst, peer;
  for (int i = 0; i < runs; ++i) {
    normal.push_back(Run([&] { return Merge(gga, sensor, out, "200"); }));
    worst.push_back(Run([&] { return Merge(gga, sensor, out, "50"); }));
    peer.push_back(Run([&] { return Copy(gga, sensor, out); }));
  }
  const Measure n = Median(normal), w = Median(worst), p = Median(peer);

  const std::string weekGga = dir.filePath("week.log").toStdString();
  const std::string weekSensor = dir.filePath("week-echo.log").toStdString();
  WriteWeekLogs(weekGga, weekSensor);
  const std::size_t weekBytes = FileBytes({weekGga, weekSensor});
  const std::string unstamped1 = dir.filePath("unstamped1.log").toStdString();
  const std::string unstamped2 = dir.filePath("unstamped2.log").toStdString();
  WriteUnstampedLog(unstamped1, 1000000);
  WriteUnstampedLog(unstamped2, 2000000);
  std::vector<Measure> week, weekPeer, bare1, bare2;
  for (int i = 0; i < runs; ++i) {
    week.push_back(Run([&] { return Merge(weekGga, weekSensor, out, "200"); }));
    weekPeer.push_back(Run([&] { return Copy(weekGga, weekSensor, out); }));
  }
  LogText allFixes, bareLines1, bareLines2;
  ReadLogText(gga, "$GPGGA", allFixes);
  const LogText fewFixes = allFixes.Replaced(1000, allFixes.size() - 1000, {});
  ReadLogText(unstamped1, "DPT", bareLines1);
  ReadLogText(unstamped2, "DPT", bareLines2);
  for (int i = 0; i < runs; ++i) {
    bare1.push_back(Run([&] { return MergeOnly(fewFixes, bareLines1); }));
    bare2.push_back(Run([&] { return MergeOnly(fewFixes, bareLines2); }));
  }
  const Measure wk = Median(week), wp = Median(weekPeer), b1 = Median(bare1), b2 = Median(bare2);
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
  std::printf("week: %.1f MB of logs\n", static_cast<double>(weekBytes) / 1e6);
  for (const auto& [name, m] : {std::pair{"week", wk}, std::pair{"week peer", wp}}) {
    std::printf("%-10s %8.3f %12.1f %14.2f %12.1f %10ld\n", name, m.seconds, static_cast<double>(m.peakKb) / 1024,
                static_cast<double>(m.peakKb) * 1024 / static_cast<double>(weekBytes),
                static_cast<double>(m.bytes) / 1e6, m.records);
  }
  std::printf("week / week peer time: %.2f\n", wk.seconds / wp.seconds);
  std::printf("unstamped depth lines: 1M %.3f s, 2M %.3f s, 2M / 1M time: %.2f\n", b1.seconds, b2.seconds,
              b2.seconds / b1.seconds);
  return 0;
}
