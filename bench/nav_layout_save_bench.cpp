// Saving a large map through the main window's canvas (TTavmorCanvas::CadSave,
// what Save, Save As and Exit run: the copy of the map, the text made and
// compressed on worker threads, the file written through a temporary file,
// the window's event loop turning meanwhile) beside zlib compressing the
// finished layout text of the same map alone, in one run, each alternately.
//
// The map: the survey scene of the canvas benchmarks (track points and lines,
// one polyline and one text in every ten shapes), SHAPES shapes. Prints the
// median of RUNS runs of each, their ratio, what the writer took before it
// compressed while building (the whole text built, then compressed), and
// whether the saved file is byte for byte the magic and zlib's stream. On a
// machine shared with other work, run it under "chrt -f 10" so that both
// sides get the processors they ask for.
//
//   nav_layout_save_bench [RUNS] [SHAPES]      (defaults 7, 800000)
#include <zlib.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/canvas_bench_scene.h"
#include "bench/nav_bench_support.h"
#include "platform/Clock.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/formats/LayoutCompression.h"
#include "sondarix/formats/LayoutWriter.h"

namespace {

class FixedClock : public WallClock {
 public:
  TDateTime Now() override { return EncodeDate(2024, 5, 6) + EncodeTime(9, 5, 7, 49); }
};

double Seconds(long long fromNs) { return static_cast<double>(navbench::MonotonicNs() - fromNs) / 1e9; }

double Median(std::vector<double> values) { return navbench::Percentile(std::move(values), 0.5); }

// zlib alone: its one-shot compression at the default level, as the format
// asks, into `body`, which is already as large as the stream may be.
void Compress(const std::string& text, std::string& body) {
  uLongf size = static_cast<uLongf>(body.size());
  if (compress2(reinterpret_cast<Bytef*>(body.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                static_cast<uLong>(text.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
    std::fprintf(stderr, "compress2 failed\n");
    std::exit(2);
  }
  body.resize(size);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 7;
  const int shapes = argc > 2 ? std::atoi(argv[2]) : 800000;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QTemporaryDir dir(QDir::tempPath() + "/nav_layout_save_bench-XXXXXX");
  SetWallClock(std::make_shared<FixedClock>());

  TTavmorCanvas canvas;
  FillSurveyScene(canvas, shapes);
  const std::string text = BuildLayoutText(canvas, Now());
  std::printf("map: %d shapes, layout text %.1f MB\n", shapes, static_cast<double>(text.size()) / 1e6);

  const QString file = dir.filePath(QStringLiteral("map.vxn"));
  std::vector<double> zlibTimes, saveTimes, beforeTimes, snapshotTimes, writeTimes;
  std::string body;
  const auto timeZlib = [&] {
    body.assign(compressBound(static_cast<uLong>(text.size())), '\0');
    const long long start = navbench::MonotonicNs();
    Compress(text, body);
    zlibTimes.push_back(Seconds(start));
  };
  const auto timeSave = [&] {
    const long long start = navbench::MonotonicNs();
    if (!canvas.CadSave(file, -1)) {
      std::fprintf(stderr, "save failed: %s\n", canvas.CadFileMessage.toUtf8().constData());
      std::exit(2);
    }
    saveTimes.push_back(Seconds(start));
  };
  for (int run = 0; run < runs; ++run) {
    // Each goes first in every other run, so neither is favoured by what ran before it.
    if (run % 2 == 0) {
      timeZlib();
      timeSave();
    } else {
      timeSave();
      timeZlib();
    }

    // The save's two parts: the copy on the window thread, then the rest.
    long long start = navbench::MonotonicNs();
    QString error;
    const auto snapshot = TakeLayoutSnapshot(canvas, file, error);
    snapshotTimes.push_back(Seconds(start));
    start = navbench::MonotonicNs();
    WriteLayoutSnapshot(*snapshot, file, error);
    writeTimes.push_back(Seconds(start));

    start = navbench::MonotonicNs();
    const std::string whole = DeflateLayoutText(BuildLayoutText(canvas, Now()));
    beforeTimes.push_back(Seconds(start));
  }

  QFile saved(file);
  saved.open(QIODevice::ReadOnly);
  const bool identical = saved.readAll().toStdString() == "VXN1" + body;

  const double zlib = Median(zlibTimes), save = Median(saveTimes), before = Median(beforeTimes);
  std::printf("medians of %d runs\n", runs);
  std::printf("  zlib compress2 of the finished text  %8.3f s\n", zlib);
  std::printf("  save through the canvas              %8.3f s   %.3fx zlib\n", save, save / zlib);
  std::printf("    of which the copy of the map         %8.3f s\n", Median(snapshotTimes));
  std::printf("    and the text, compression and file %8.3f s\n", Median(writeTimes));
  std::printf("  text built whole, then compressed    %8.3f s   %.3fx zlib\n", before, before / zlib);
  std::printf("saved file is the magic and zlib's stream: %s\n", identical ? "yes" : "NO");
  return identical ? 0 : 1;
}
