// The sound-velocity profile steps on large probe files beside awk computing
// the per-metre means of the same file, in one run: each side runs as its own
// process under /usr/bin/time, three times per size, and the medians of time
// and peak memory are printed with our/awk and 1M/100k ratios. Then a 10,000
// line run-line generation, median of three.
//
//   build/bench/nav_svp_profile_bench
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/TextFiles.h"
#include "sondarix/canvas/model/CanvasModel.h"
#include "sondarix/survey/RunlineGeometry.h"
#include "sondarix/survey/SoundVelocityProfile.h"

namespace {

constexpr int kMaxDepth = 200;

// The three steps on one file, the column to standard output.
int RunSteps(const char* path) {
  std::vector<std::string> source;
  if (!LoadStringList(path, source)) return 2;
  const auto extracted = ExtractSoundVelocities(source, kDefaultSvpTemplate, true, [](double, int) { return true; });
  const auto averaged = AverageSoundVelocities(extracted, kMaxDepth);
  const SvpColumnResult column = BuildSvpColumn(averaged, kMaxDepth);
  for (const std::string& line : column.column) std::printf("%s\n", line.c_str());
  return column.outcome == SvpColumnResult::Outcome::Complete ? 0 : 1;
}

void WriteProbe(const std::string& path, int lines) {
  std::mt19937 random(20261212);
  std::uniform_real_distribution<double> depth(0, 180), noise(-3, 3);
  std::string text;
  text.reserve(static_cast<size_t>(lines) * 40);
  char line[96];
  for (int i = 0; i < lines; ++i) {
    const double d = depth(random);
    std::snprintf(line, sizeof line, "2024-05-06T10:15:30.000 %.3f,%.2f\r\n", 1480 + 0.1 * d + noise(random), d);
    text += line;
  }
  WriteFileAtomic(path, text);
}

struct Measure {
  double seconds = 0;
  long peakKb = 0;
};

// Runs a program with its output discarded under /usr/bin/time, a small
// process of its own, so the peak memory is the program's alone (a child of
// this process would start with this process's memory high-water mark).
// The wall time is taken here to the microsecond.
Measure Timed(const std::vector<std::string>& argv, const std::string& work) {
  const std::string timeFile = work + "/time.txt";
  std::string command = "LC_ALL=C /usr/bin/time -f %M -o '" + timeFile + "'";
  for (const std::string& a : argv) command += " '" + a + "'";
  command += " > /dev/null";
  Measure m;
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
  m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (FILE* f = std::fopen(timeFile.c_str(), "r")) {
    if (std::fscanf(f, "%ld", &m.peakKb) != 1) m.peakKb = 0;
    std::fclose(f);
  }
  return m;
}

Measure Median(std::vector<Measure> runs) {
  std::sort(runs.begin(), runs.end(), [](const Measure& a, const Measure& b) { return a.seconds < b.seconds; });
  Measure m = runs[runs.size() / 2];
  std::vector<long> peaks;
  for (const Measure& r : runs) peaks.push_back(r.peakKb);
  std::sort(peaks.begin(), peaks.end());
  m.peakKb = peaks[peaks.size() / 2];
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--steps") return RunSteps(argv[2]);

  char pattern[] = "/tmp/svp_bench_XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) return 1;
  const std::string work = made;
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  const std::string awk =
      "{ split($2, f, \",\"); d = int(f[2] + 0.5); "
      "if (f[1] >= 1350 && f[1] <= 1600 && d >= 0 && d <= 200) { s[d] += f[1]; n[d]++ } } "
      "END { for (d in s) printf \"%d,%.2f,%d\\n\", d, s[d] / n[d], n[d] }";

  std::printf("%-10s %12s %10s %12s %10s %12s\n", "lines", "ours s", "ours MB", "awk s", "awk MB", "ours/awk");
  double oursSeconds[2] = {0, 0};
  const int sizes[] = {100000, 1000000};
  for (int s = 0; s < 2; ++s) {
    const std::string file = work + "/probe_" + std::to_string(sizes[s]) + ".txt";
    WriteProbe(file, sizes[s]);
    std::vector<Measure> ours, peer;
    for (int run = 0; run < 3; ++run) {
      ours.push_back(Timed({self, "--steps", file}, work));
      peer.push_back(Timed({"awk", awk, file}, work));
    }
    const Measure o = Median(ours), a = Median(peer);
    oursSeconds[s] = o.seconds;
    std::printf("%-10d %12.3f %10.1f %12.3f %10.1f %12.2f\n", sizes[s], o.seconds, o.peakKb / 1024.0, a.seconds,
                a.peakKb / 1024.0, a.seconds > 0 ? o.seconds / a.seconds : 0.0);
  }
  std::printf("three steps, 1M/100k time: %.2f (10 is linear)\n",
              oursSeconds[0] > 0 ? oursSeconds[1] / oursSeconds[0] : 0.0);

  // 10,000 perpendicular lines (a 9,999 m route at 1 m spacing) computed and
  // laid on a map layer that already holds the previous generation's lines.
  CanvasModel canvas;
  const std::vector<QPointF> route = {{0, 0}, {9999, 0}};
  std::vector<double> ms;
  for (int run = 0; run < 4; ++run) {
    const auto start = std::chrono::steady_clock::now();
    int32_t layer = canvas.LayerFindByName("Tavmor_Runlines");
    if (layer == -1) layer = canvas.LayerOpen("Tavmor_Runlines");
    canvas.CadClearShapes(layer);
    const RunlinePlan plan = PerpendicularRunlines(route, 1, 50);
    canvas.DrawPolyline(route, layer, false);
    for (const auto& line : plan.lines) canvas.DrawPolyline(line, layer, false);
    const auto end = std::chrono::steady_clock::now();
    if (plan.lines.size() != 10000) std::fprintf(stderr, "unexpected line count %zu\n", plan.lines.size());
    if (run > 0) ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("run-line generation, 10,000 lines onto a layer: %.2f ms (median of 3 regenerations)\n", ms[1]);
  std::filesystem::remove_all(work);
  return 0;
}
