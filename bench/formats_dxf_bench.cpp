// DXF load and save against GDAL on the same files, in one run.
//
// Drawings made by tools/dxf_fixtures.py (ezdxf, R2000) in a temporary
// folder: 1,000,000 and 100,000 mixed entities (LINE, POINT, CIRCLE, closed
// LWPOLYLINE on two layers) and 100,000 LWPOLYLINEs of 50 vertices. Each load
// runs in a child process of its own, so its wall time and peak memory
// (ru_maxrss) are its alone; the peer is "ogrinfo -al -so", which reads and
// counts every feature. Then the 1,000,000 shapes are saved as R12. Medians
// of 3 runs; rates as ratios against GDAL's; 100k/1M ratios for linearity.
//
//   formats_dxf_bench [RUNS]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_child_process.h"
#include "sondarix/canvas/model/CanvasModel.h"
#include "sondarix/formats/DxfReader.h"
#include "sondarix/formats/DxfWriter.h"

namespace {

ChildRun OurLoad(const std::string& file) {
  return InChild([&](double& seconds, long& count) {
    CanvasModel canvas;
    const double start = Now();
    const DxfLoadResult result = LoadDxfFile(canvas, QString::fromStdString(file));
    seconds = Now() - start;
    count = result.loaded ? static_cast<long>(canvas.Shapes.size()) : -1;
  });
}

ChildRun GdalLoad(const std::string& file) {
  return InChild([&](double&, long&) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execlp("ogrinfo", "ogrinfo", "-al", "-so", file.c_str(), static_cast<char*>(nullptr));
    _exit(4);
  });
}

ChildRun OurSave(const std::string& file, const std::string& out) {
  return InChild([&](double& seconds, long& count) {
    CanvasModel canvas;
    LoadDxfFile(canvas, QString::fromStdString(file));
    const double start = Now();
    count = WriteDxfFile(canvas, QString::fromStdString(out)) ? static_cast<long>(canvas.Shapes.size()) : -1;
    seconds = Now() - start;
  });
}

void Make(const std::string& arguments) {
  const std::string command =
      "python3 " VX_SOURCE_DIR "/tools/dxf_fixtures.py big " + arguments;
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "cannot make the drawings (python3-ezdxf?): %s\n", command.c_str());
    std::exit(2);
  }
}

struct LoadFigures {
  ChildRun ours, gdal;
};

LoadFigures CompareLoad(const char* label, const std::string& file, int runs) {
  const double fileMb = static_cast<double>(std::filesystem::file_size(file)) / (1024 * 1024);
  LoadFigures f{MedianOfRuns(runs, [&] { return OurLoad(file); }), MedianOfRuns(runs, [&] { return GdalLoad(file); })};
  const double budgetMb = fileMb + 200.0 * static_cast<double>(f.ours.count) / (1024 * 1024);
  std::printf("%-30s %7.1f MB file, %8ld shapes | ours %7.3f s %7.1f MB peak (budget %7.1f MB) | "
              "ogrinfo %7.3f s %7.1f MB | rate %.2fx GDAL\n",
              label, fileMb, f.ours.count, f.ours.seconds, f.ours.peakMb, budgetMb, f.gdal.seconds,
              f.gdal.peakMb, f.gdal.seconds / f.ours.seconds);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  char folder[] = "/tmp/formats_dxf_bench_XXXXXX";
  if (!mkdtemp(folder)) return 2;
  const std::string dir = folder;
  const std::string mixed1m = dir + "/mixed_1m.dxf", mixed100k = dir + "/mixed_100k.dxf",
                    polylines = dir + "/polylines_100k.dxf";
  std::printf("making the drawings with ezdxf ...\n");
  std::fflush(stdout);
  Make(mixed1m + " 1000000");
  Make(mixed100k + " 100000");
  Make(polylines + " 0 100000 50");

  std::printf("median of %d runs each\n", runs);
  const LoadFigures big = CompareLoad("1,000,000 mixed entities", mixed1m, runs);
  const LoadFigures small = CompareLoad("100,000 mixed entities", mixed100k, runs);
  CompareLoad("100,000 LWPOLYLINEs x 50", polylines, runs);
  std::printf("linearity 100k/1M: ours %.3f, ogrinfo %.3f (0.100 is linear)\n",
              small.ours.seconds / big.ours.seconds, small.gdal.seconds / big.gdal.seconds);

  const ChildRun save1m = MedianOfRuns(runs, [&] { return OurSave(mixed1m, dir + "/saved.dxf"); });
  const ChildRun save100k = MedianOfRuns(runs, [&] { return OurSave(mixed100k, dir + "/saved.dxf"); });
  std::printf("DXFSave of %ld shapes: %.3f s (goal under 3 s); 100k/1M %.3f\n", save1m.count,
              save1m.seconds, save100k.seconds / save1m.seconds);
  std::filesystem::remove_all(dir);
  return 0;
}
