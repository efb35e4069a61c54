// DXF load and save against GDAL on the same files, in one run.
//
// Drawings made by tools/dxf_fixtures.py (ezdxf, R2000) in a temporary
// folder: 1,000,000 and 100,000 mixed entities (LINE, POINT, CIRCLE, closed
// LWPOLYLINE on two layers) and 100,000 LWPOLYLINEs of 50 vertices. Each load
// runs in a child process of its own, so its wall time and peak memory
// (ru_maxrss) are its alone; the peer is "ogrinfo -al -so", which reads and
// counts every feature. Then the 1,000,000 and 100,000 shapes are saved as
// R12: the time, and the memory the export itself takes above the loaded
// drawing (the peak reset before it starts) against the size of the file it
// writes, beside the same file built whole in memory first (as the export
// once did) and, for the smaller drawing, GDAL writing it as DXF (ogr2ogr -f
// DXF, whose whole peak is its reading and writing). Medians of 3 runs; rates
// as ratios against GDAL's; 100k/1M ratios for linearity.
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
#include "platform/TextFiles.h"
#include "sondarix/canvas/model/CanvasModel.h"
#include "sondarix/formats/DxfLoad.h"
#include "sondarix/formats/DxfWriter.h"
#include "tests/support/PythonOnPath.h"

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

// The count is the export's peak above the drawing, in kilobytes. `whole`
// builds the file's text first and writes it in one piece, as the export did
// before it wrote as it went.
ChildRun OurSave(const std::string& file, const std::string& out, bool whole) {
  return InChild([&](double& seconds, long& count) {
    CanvasModel canvas;
    LoadDxfFile(canvas, QString::fromStdString(file));
    ResetPeak();
    const long before = StatusKilobytes("VmRSS");
    const double start = Now();
    const bool written = whole ? WriteFileAtomic(out, BuildDxfText(canvas))
                               : WriteDxfFile(canvas, QString::fromStdString(out));
    seconds = Now() - start;
    count = written ? StatusKilobytes("VmHWM") - before : -1;
  });
}

ChildRun GdalSave(const std::string& file, const std::string& out) {
  return InChild([&](double&, long&) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execlp("ogr2ogr", "ogr2ogr", "-overwrite", "-f", "DXF", out.c_str(), file.c_str(), static_cast<char*>(nullptr));
    _exit(4);
  });
}

double FileMb(const std::string& file) {
  return static_cast<double>(std::filesystem::file_size(file)) / (1024 * 1024);
}

struct SaveFigures {
  double seconds = 0, exportMb = 0, fileMb = 0;
};

// GDAL's DXF writer takes minutes for a million features, so it runs on the
// smaller drawing only.
SaveFigures CompareSave(const char* label, const std::string& file, const std::string& dir, int runs, bool gdal) {
  const std::string out = dir + "/saved.dxf", peer = dir + "/gdal_saved.dxf";
  const ChildRun ours = MedianOfRuns(runs, [&] { return OurSave(file, out, false); });
  const SaveFigures f{ours.seconds, static_cast<double>(ours.count) / 1024, FileMb(out)};
  const ChildRun whole = MedianOfRuns(runs, [&] { return OurSave(file, out, true); });
  const double wholeMb = static_cast<double>(whole.count) / 1024;
  std::printf("DXFSave %-17s %6.3f s, %6.1f MB file, export peak %6.1f MB above the drawing (%.3f of the file) | "
              "whole text first %6.3f s, %6.1f MB (%.3f of the file) | peak %.4fx whole-text-first\n",
              label, f.seconds, f.fileMb, f.exportMb, f.exportMb / f.fileMb, whole.seconds, wholeMb,
              wholeMb / f.fileMb, f.exportMb / wholeMb);
  if (gdal) {
    const ChildRun g = MedianOfRuns(runs, [&] {
      std::filesystem::remove(peer);
      return GdalSave(file, peer);
    });
    std::printf("        ogr2ogr -f DXF of the same drawing: %.3f s, %.1f MB file, %.1f MB process peak | "
                "time %.2fx GDAL, peak %.4fx GDAL's process\n",
                g.seconds, FileMb(peer), g.peakMb, g.seconds / f.seconds, f.exportMb / g.peakMb);
  }
  return f;
}

void Make(const std::string& arguments) {
  const std::string command =
      PythonWith("ezdxf") + " " VX_SOURCE_DIR "/tools/dxf_fixtures.py big " + arguments;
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

  const SaveFigures save1m = CompareSave("1,000,000 shapes", mixed1m, dir, runs, false);
  const SaveFigures save100k = CompareSave("100,000 shapes", mixed100k, dir, runs, true);
  std::printf("DXFSave 100k/1M: time %.3f (0.100 is linear), export peak %.3f, file %.3f (flat memory: peak ratio "
              "near 1 while the file grows tenfold)\n",
              save100k.seconds / save1m.seconds, save100k.exportMb / save1m.exportMb, save100k.fileMb / save1m.fileMb);
  std::filesystem::remove_all(dir);
  return 0;
}
