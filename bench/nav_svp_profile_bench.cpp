// The sound-velocity profile steps on large probe files beside awk computing
// the per-metre means of the same file, in one run: each side runs as its own
// process under /usr/bin/time, three times per size, and the medians of time
// and peak memory are printed with our/awk and 1M/100k ratios.
//
// Then the profile window on the 1M-line file as the surveyor uses it: "SVP"
// (the open dialog answered with the file), then the three arrow buttons,
// each clicked once the window is ready for it, until the column is shown;
// beside it awk doing the same three steps (extraction with the SV range, the
// mean per metre, the running mean down the column). Medians of three runs,
// each its own process under /usr/bin/time; the window's time is its own
// figure from the click on "SVP" to the column. The lists of the last window
// run stay in the work folder printed, for a byte comparison with another
// build's.
//
// Last, a 10,000 line run-line generation, median of three.
//
//   build/bench/nav_svp_profile_bench
//   build/bench/nav_svp_profile_bench --window PROBE OUTDIR   (one window run:
//       prints its seconds, leaves the four lists in OUTDIR; SVP_BENCH_STEPS=1
//       adds each step's time to stderr)
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/nav_bench_support.h"
#include "platform/TextFiles.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/canvas/model/CanvasModel.h"
#include "sondarix/survey/RunlineGeometry.h"
#include "sondarix/survey/SessionPaths.h"
#include "sondarix/survey/SoundVelocityProfile.h"
#include "sondarix/survey/SvpMemoFiles.h"
#include "sondarix/windows/TfSVP.h"

namespace {

constexpr int kMaxDepth = 200;

// The three steps on one file, the column to standard output.
int RunSteps(const char* path) {
  SvpLines source;
  if (!SvpLines::FromFile(path, source)) return 2;
  const auto extracted = ExtractSoundVelocities(source, kDefaultSvpTemplate, true, [](double, int) { return true; });
  const auto averaged = AverageSoundVelocities(extracted, kMaxDepth);
  const SvpColumnResult column = BuildSvpColumn(averaged, kMaxDepth);
  for (const std::string& line : column.column) std::printf("%s\n", line.c_str());
  return column.outcome == SvpColumnResult::Outcome::Complete ? 0 : 1;
}

// The three steps on the default template, SV first, depths 0 to 200: the
// column to standard output.
const char* const kAwkSteps =
    "length($1) == 23 && split($2, f, \",\") == 2 { sv = f[1] + 0; d = int(f[2] + 0.5); "
    "  if (sv < 1350 || sv > 1600 || d < 0 || d > 200) next; "
    "  s[d] += sv; n[d]++; if (d > deep) deep = d } "
    "END { m = 0; for (i = 0; i <= 200; i++) { "
    "  if (i in n) v = s[i] / n[i]; else if (i > deep) v = s[deep] / n[deep]; "
    "  m = (i * m + v) / (i + 1); printf \"%.2f\\n\", m } }";

// Runs the event loop until the window takes the next click: every step
// button enabled again.
void WaitUntilReady(TfSVP* window) {
  while (!(window->BitBtn1->isEnabled() && window->bRawToSVV->isEnabled() &&
           window->bSVVtoAveragedSV->isEnabled() && window->bAveragedSVtoSVP->isEnabled()))
    navbench::Wait(5);
}

// One run through the window; the seconds from the click on "SVP" to the
// column on screen go to standard output.
int RunWindow(int argc, char** argv, const std::string& probe, const std::string& outDir) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  setlocale(LC_NUMERIC, "C");
  QTemporaryDir program;
  navbench::UseProgramFolder(program.path().toStdString());
  CreateStartDateFolders();
  ScopedScriptedDialogs dialogs;
  ProgramWindows windows;
  fSVP->show();
  dialogs->QueueFile(QString::fromStdString(probe));

  QElapsedTimer clock;
  clock.start();
  for (QPushButton* button : {fSVP->BitBtn1, fSVP->bRawToSVV, fSVP->bSVVtoAveragedSV, fSVP->bAveragedSVtoSVP}) {
    button->click();
    WaitUntilReady(fSVP);
    if (getenv("SVP_BENCH_STEPS"))
      std::fprintf(stderr, "%s %.3f\n", button->objectName().toStdString().c_str(),
                   static_cast<double>(clock.nsecsElapsed()) / 1e9);
  }
  app.processEvents();
  const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  if (dialogs->MessageCount() != 0) {
    std::fprintf(stderr, "unexpected message: %s\n", dialogs->Calls().back().text.toStdString().c_str());
    return 1;
  }
  fSVP->bSaveClose->click();
  for (const char* name : kSvpMemoNames)
    std::filesystem::copy_file(SvpProgramCopyPath(name), outDir + "/" + name + ".ini",
                               std::filesystem::copy_options::overwrite_existing);
  std::printf("%.6f\n", seconds);
  return 0;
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

// Runs a program under /usr/bin/time, a small process of its own, so the
// peak memory is the program's alone (a child of this process would start
// with this process's memory high-water mark). The wall time is taken here to
// the microsecond, or, with `ownSeconds`, read from the program's output.
Measure Timed(const std::vector<std::string>& argv, const std::string& work, bool ownSeconds = false) {
  const std::string timeFile = work + "/time.txt", outFile = work + "/out.txt";
  std::string command = "LC_ALL=C /usr/bin/time -f %M -o '" + timeFile + "'";
  for (const std::string& a : argv) command += " '" + a + "'";
  command += " > '" + outFile + "'";
  Measure m;
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
  m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (FILE* f = std::fopen(timeFile.c_str(), "r")) {
    if (std::fscanf(f, "%ld", &m.peakKb) != 1) m.peakKb = 0;
    std::fclose(f);
  }
  if (ownSeconds) {
    if (FILE* f = std::fopen(outFile.c_str(), "r")) {
      if (std::fscanf(f, "%lf", &m.seconds) != 1) m.seconds = 0;
      std::fclose(f);
    }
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
  if (argc == 4 && std::string(argv[1]) == "--window") return RunWindow(argc, argv, argv[2], argv[3]);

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

  {
    const std::string file = work + "/probe_1000000.txt";
    std::vector<Measure> window, peer;
    for (int run = 0; run < 3; ++run) {
      window.push_back(Timed({self, "--window", file, work}, work, true));
      peer.push_back(Timed({"awk", kAwkSteps, file}, work));
    }
    const Measure w = Median(window), a = Median(peer);
    std::printf("\nprofile window, 1,000,000 lines, SVP to column (medians of 3)\n");
    std::printf("%-34s %10s %10s\n", "", "seconds", "peak MB");
    std::printf("%-34s %10.3f %10.1f\n", "window: SVP, three steps, column", w.seconds, w.peakKb / 1024.0);
    std::printf("%-34s %10.3f %10.1f\n", "awk: the three steps", a.seconds, a.peakKb / 1024.0);
    std::printf("window/awk: time %.2f, peak memory %.2f\n", a.seconds > 0 ? w.seconds / a.seconds : 0.0,
                a.peakKb > 0 ? static_cast<double>(w.peakKb) / static_cast<double>(a.peakKb) : 0.0);
    std::printf("the window's lists: %s/m*.ini\n", work.c_str());
  }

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
  for (const auto& entry : std::filesystem::directory_iterator(work))
    if (entry.path().extension() != ".ini") std::filesystem::remove(entry.path());
  return 0;
}
