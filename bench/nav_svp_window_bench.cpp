// The sound-velocity profile window on a large probe file, through the
// window as the surveyor uses it: "SVP" (the open dialog answered with the
// file), then the three arrow buttons, each clicked once the window is ready
// for it, until the column is shown. Beside it, in the same run, awk doing
// the same three steps (extraction with the SV range, the mean per metre,
// the running mean down the column) on the same file. Each side runs as its
// own process under /usr/bin/time, RUNS times; the medians of time and peak
// memory are printed with the ratios ours/awk.
//
//   nav_svp_window_bench [LINES] [RUNS]
//   nav_svp_window_bench --window PROBE OUTDIR   (one run; prints seconds,
//                                                  leaves the four lists in OUTDIR;
//                                                  SVP_BENCH_STEPS=1 adds each
//                                                  step's time to stderr)
//
// The lists of the last window run stay in the work folder it prints, for a
// byte comparison with another build's.
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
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
#include "sondarix/survey/SessionPaths.h"
#include "sondarix/survey/SvpMemoFiles.h"
#include "sondarix/windows/TfSVP.h"

namespace {

// The three steps on the default template "%*23s %lf,%lf", SV first, depths
// 0 to 200: the column to standard output.
const char* const kAwkSteps =
    "length($1) == 23 && split($2, f, \",\") == 2 { sv = f[1] + 0; d = int(f[2] + 0.5); "
    "  if (sv < 1350 || sv > 1600 || d < 0 || d > 200) next; "
    "  s[d] += sv; n[d]++; if (d > deep) deep = d } "
    "END { m = 0; for (i = 0; i <= 200; i++) { "
    "  if (i in n) v = s[i] / n[i]; else if (i > deep) v = s[deep] / n[deep]; "
    "  m = (i * m + v) / (i + 1); printf \"%.2f\\n\", m } }";

void WriteProbe(const std::string& path, int lines) {
  std::mt19937 random(20261212);
  std::uniform_real_distribution<double> depth(0, 180), noise(-3, 3);
  std::string text;
  text.reserve(static_cast<size_t>(lines) * 48);
  char line[96];
  for (int i = 0; i < lines; ++i) {
    const double d = depth(random);
    std::snprintf(line, sizeof line, "2024-05-06T10:15:30.000 %.3f,%.2f\r\n", 1480 + 0.1 * d + noise(random), d);
    text += line;
  }
  WriteFileAtomic(path, text);
}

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
      std::fprintf(stderr, "%s %.3f\n", button->objectName().toStdString().c_str(), clock.nsecsElapsed() / 1e9);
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

struct Measure {
  double seconds = 0;
  long peakKb = 0;
};

// One process under /usr/bin/time: its peak memory, and its wall time (or the
// seconds it printed itself when `ownSeconds`).
Measure Timed(const std::string& command, const std::string& work, bool ownSeconds) {
  const std::string timeFile = work + "/time.txt", outFile = work + "/out.txt";
  const std::string line = "LC_ALL=C /usr/bin/time -f %M -o '" + timeFile + "' " + command + " > '" + outFile + "'";
  Measure m;
  const auto start = std::chrono::steady_clock::now();
  if (std::system(line.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", line.c_str());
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

Measure MedianOf(std::vector<Measure> runs) {
  std::vector<double> seconds;
  std::vector<long> peaks;
  for (const Measure& r : runs) seconds.push_back(r.seconds), peaks.push_back(r.peakKb);
  std::sort(seconds.begin(), seconds.end());
  std::sort(peaks.begin(), peaks.end());
  return {seconds[seconds.size() / 2], peaks[peaks.size() / 2]};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--window") return RunWindow(argc, argv, argv[2], argv[3]);
  const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;

  char pattern[] = "/tmp/svp_window_bench_XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) return 1;
  const std::string work = made;
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  const std::string probe = work + "/probe.txt";
  WriteProbe(probe, lines);

  std::vector<Measure> ours, peer;
  for (int run = 0; run < runs; ++run) {
    // The window's own figure: from the click on "SVP" to the column.
    ours.push_back(Timed("'" + self + "' --window '" + probe + "' '" + work + "'", work, true));
    peer.push_back(Timed("awk '" + std::string(kAwkSteps) + "' '" + probe + "'", work, false));
  }
  const Measure o = MedianOf(ours), a = MedianOf(peer);
  std::printf("%d probe lines, medians of %d runs\n", lines, runs);
  std::printf("%-34s %10s %10s\n", "", "seconds", "peak MB");
  std::printf("%-34s %10.3f %10.1f\n", "window: SVP, three steps, column", o.seconds, o.peakKb / 1024.0);
  std::printf("%-34s %10.3f %10.1f\n", "awk: the three steps", a.seconds, a.peakKb / 1024.0);
  std::printf("ours/awk: time %.2f, peak memory %.2f\n", a.seconds > 0 ? o.seconds / a.seconds : 0.0,
              a.peakKb > 0 ? static_cast<double>(o.peakKb) / static_cast<double>(a.peakKb) : 0.0);
  std::filesystem::remove(probe);
  std::printf("the window's lists: %s/m*.ini\n", work.c_str());
  return 0;
}
