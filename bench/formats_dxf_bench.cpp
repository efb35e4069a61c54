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
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "sondarix/canvas/model/CanvasModel.h"
#include "sondarix/formats/DxfReader.h"
#include "sondarix/formats/DxfWriter.h"

namespace {

struct Run {
  double seconds = 0;
  double peakMb = 0;
  long shapes = 0;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs `work` in a child; its result travels back through a pipe: the
// seconds it measured (or -1 for the whole child) and a count.
Run InChild(const std::function<void(double& seconds, long& count)>& work) {
  int fds[2];
  if (pipe(fds) != 0) std::exit(2);
  const double start = Now();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    double seconds = -1;
    long count = 0;
    work(seconds, count);
    const double result[2] = {seconds, static_cast<double>(count)};
    if (write(fds[1], result, sizeof result) != sizeof result) _exit(3);
    _exit(0);
  }
  close(fds[1]);
  double result[2] = {-1, 0};
  if (read(fds[0], result, sizeof result) != sizeof result) result[0] = -1;
  close(fds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const double wall = Now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "a benchmark child failed\n");
    std::exit(2);
  }
  return {result[0] >= 0 ? result[0] : wall, usage.ru_maxrss / 1024.0, static_cast<long>(result[1])};
}

Run OurLoad(const std::string& file) {
  return InChild([&](double& seconds, long& count) {
    CanvasModel canvas;
    const double start = Now();
    const DxfLoadResult result = LoadDxfFile(canvas, QString::fromStdString(file));
    seconds = Now() - start;
    count = result.loaded ? static_cast<long>(canvas.Shapes.size()) : -1;
  });
}

Run GdalLoad(const std::string& file) {
  return InChild([&](double&, long&) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execlp("ogrinfo", "ogrinfo", "-al", "-so", file.c_str(), static_cast<char*>(nullptr));
    _exit(4);
  });
}

Run OurSave(const std::string& file, const std::string& out) {
  return InChild([&](double& seconds, long& count) {
    CanvasModel canvas;
    LoadDxfFile(canvas, QString::fromStdString(file));
    const double start = Now();
    count = WriteDxfFile(canvas, QString::fromStdString(out)) ? static_cast<long>(canvas.Shapes.size()) : -1;
    seconds = Now() - start;
  });
}

struct Summary {
  double seconds = 0, peakMb = 0;
  long shapes = 0;
};

Summary Measure(int runs, const std::function<Run()>& one) {
  std::vector<double> seconds, peaks;
  long shapes = 0;
  for (int i = 0; i < runs; ++i) {
    const Run r = one();
    seconds.push_back(r.seconds);
    peaks.push_back(r.peakMb);
    shapes = r.shapes;
  }
  return {Median(seconds), Median(peaks), shapes};
}

void Make(const std::string& arguments) {
  const std::string command =
      "/usr/bin/python3 " VX_SOURCE_DIR "/tools/dxf_fixtures.py big " + arguments;
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "cannot make the drawings (python3-ezdxf?): %s\n", command.c_str());
    std::exit(2);
  }
}

struct LoadFigures {
  Summary ours, gdal;
};

LoadFigures CompareLoad(const char* label, const std::string& file, int runs) {
  const double fileMb = static_cast<double>(std::filesystem::file_size(file)) / (1024 * 1024);
  LoadFigures f{Measure(runs, [&] { return OurLoad(file); }), Measure(runs, [&] { return GdalLoad(file); })};
  const double budgetMb = fileMb + 200.0 * static_cast<double>(f.ours.shapes) / (1024 * 1024);
  std::printf("%-30s %7.1f MB file, %8ld shapes | ours %7.3f s %7.1f MB peak (budget %7.1f MB) | "
              "ogrinfo %7.3f s %7.1f MB | rate %.2fx GDAL\n",
              label, fileMb, f.ours.shapes, f.ours.seconds, f.ours.peakMb, budgetMb, f.gdal.seconds,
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

  const Summary save1m = Measure(runs, [&] { return OurSave(mixed1m, dir + "/saved.dxf"); });
  const Summary save100k = Measure(runs, [&] { return OurSave(mixed100k, dir + "/saved.dxf"); });
  std::printf("DXFSave of %ld shapes: %.3f s (goal under 3 s); 100k/1M %.3f\n", save1m.shapes,
              save1m.seconds, save100k.seconds / save1m.seconds);
  std::filesystem::remove_all(dir);
  return 0;
}
