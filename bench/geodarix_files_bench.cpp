// Coordinate files of 500,000 lines loaded into a grid and saved back, beside
// Python's csv module reading and writing the same files in the same run.
// A fixed-seed generator writes a geographic file (named points in d m s) and
// a grid file (named easting, northing, height) into a temporary folder that
// the benchmark removes. Each measurement runs three times; the table gives
// the medians, rows per second, the ratio against Python, and memory: the
// filled grid, the sizes of the file read and the file written, and the
// peak while loading and saving, all above the resident size before the load.
//   geodarix_files_bench [runs]
#include <malloc.h>

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_process_memory.h"
#include "geodarix/files/CoordinateReaders.h"
#include "geodarix/files/GridText.h"
#include "geodarix/files/StringGridModel.h"
#include "platform/TextFiles.h"

namespace {

constexpr int kLines = 500000;

std::string GeographicFile() {
  std::mt19937 random(20);
  std::uniform_int_distribution<int> latDeg(30, 44), lonDeg(26, 44), minutes(0, 59);
  std::uniform_real_distribution<double> seconds(0, 60), height(-50, 2500);
  std::string text = "Name Latitude Longitude Height\r\n";
  char line[128];
  for (int i = 1; i <= kLines; ++i) {
    const int a = latDeg(random), b = minutes(random);
    const double c = seconds(random);
    const int d = lonDeg(random), e = minutes(random);
    const double f = seconds(random), h = height(random);
    std::snprintf(line, sizeof line, "PT%d %d %d %.4f %d %d %.4f %.3f\r\n", i, a, b, c, d, e, f, h);
    text += line;
  }
  return text;
}

std::string GridFile() {
  std::mt19937 random(21);
  std::uniform_real_distribution<double> east(400000, 600000), north(4000000, 4600000), height(-50, 2500);
  std::string text = "No Easting Northing Elevation\r\n";
  char line[128];
  for (int i = 1; i <= kLines; ++i) {
    const double e = east(random), n = north(random), h = height(random);
    std::snprintf(line, sizeof line, "%d,%.3f,%.3f,%.3f\r\n", i, e, n, h);
    text += line;
  }
  return text;
}

struct Measure {
  double load = 0, save = 0;    // seconds
  double gridMB = 0, peakMB = 0;  // above the resident size before the load
  double savedMB = 0;             // the file written
  int rows = 0;
};

Measure Ours(const std::string& path, const std::string& out, CoordinateFileLoad (*reader)(const std::string&, StringGridModel&, std::string*)) {
  malloc_trim(0);
  ResetPeak();
  const long before = StatusKilobytes("VmRSS");
  Measure m;
  {
    auto grid = std::make_unique<StringGridModel>(4, 9);
    auto start = std::chrono::steady_clock::now();
    reader(path, *grid, nullptr);
    m.load = Seconds(start);
    m.gridMB = static_cast<double>(StatusKilobytes("VmRSS") - before) / 1024;
    m.rows = grid->RowCount() - 1;
    start = std::chrono::steady_clock::now();
    if (!SaveGridText(*grid, out, 0)) std::fprintf(stderr, "save failed\n");
    m.save = Seconds(start);
    m.peakMB = static_cast<double>(StatusKilobytes("VmHWM") - before) / 1024;
    m.savedMB = static_cast<double>(std::filesystem::file_size(out)) / (1024 * 1024);
  }
  malloc_trim(0);
  return m;
}

// Python reads the file into a list of rows with csv.reader and writes it back with csv.writer.
Measure Python(const std::string& path, const std::string& out, char delimiter) {
  const std::string script =
      "import csv,os,sys,time\n"
      "def rss():\n"
      "    for l in open('/proc/self/status'):\n"
      "        if l.startswith('VmRSS:'): return int(l.split()[1])\n"
      "open('/proc/self/clear_refs','w').write('5')\n"
      "before=rss()\n"
      "t=time.perf_counter()\n"
      "with open(sys.argv[1],newline='',encoding='cp1254') as f: rows=list(csv.reader(f,delimiter=sys.argv[3]))\n"
      "load=time.perf_counter()-t\n"
      "grid=rss()-before\n"
      "t=time.perf_counter()\n"
      "with open(sys.argv[2],'w',newline='',encoding='cp1254') as f: csv.writer(f,delimiter='\\t').writerows(rows)\n"
      "save=time.perf_counter()-t\n"
      "peak=[int(l.split()[1]) for l in open('/proc/self/status') if l.startswith('VmHWM:')][0]-before\n"
      "print(load,save,grid/1024,peak/1024,len(rows),os.path.getsize(sys.argv[2])/1048576)\n";
  const std::string scriptPath = out + ".py";
  std::ofstream(scriptPath) << script;
  const std::string command = "python3 '" + scriptPath + "' '" + path + "' '" + out + "' '" + delimiter + "'";
  Measure m;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    if (std::fscanf(pipe, "%lf %lf %lf %lf %d %lf", &m.load, &m.save, &m.gridMB, &m.peakMB, &m.rows, &m.savedMB) != 6)
      std::fprintf(stderr, "python gave no figures\n");
    pclose(pipe);
  }
  return m;
}

void Row(const char* file, const char* who, const std::vector<Measure>& runs, double fileMB, const Measure* peer) {
  auto median = [&](double Measure::*field) {
    std::vector<double> v;
    for (const Measure& m : runs) v.push_back(m.*field);
    return Median(v);
  };
  const double rows = runs.front().rows;
  const double load = rows / median(&Measure::load), save = (rows + 1) / median(&Measure::save);
  std::printf("%-11s %-7s %8.0f %12.0f %12.0f %9.1f %8.1f %9.1f %9.1f", file, who, rows, load, save,
              median(&Measure::gridMB), fileMB, median(&Measure::savedMB), median(&Measure::peakMB));
  if (peer != nullptr) std::printf("   load x%.2f save x%.2f", load / (peer->rows / peer->load), save / ((peer->rows + 1) / peer->save));
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  struct Kind {
    const char* name;
    std::string text;
    CoordinateFileLoad (*reader)(const std::string&, StringGridModel&, std::string*);
    char delimiter;
  };
  const Kind kinds[] = {{"geographic", GeographicFile(), LoadGeographicFile, ' '},
                        {"grid", GridFile(), LoadGridFile, ','}};
  std::printf("%-11s %-7s %8s %12s %12s %9s %8s %9s %9s\n", "file", "reader", "rows", "load rows/s", "save rows/s",
              "grid MB", "read MB", "saved MB", "peak MB");
  for (const Kind& kind : kinds) {
    const std::string path = dir.filePath(kind.name).toStdString() + ".txt";
    const std::string out = dir.filePath(kind.name).toStdString() + ".out";
    if (!WriteFileAtomic(path, kind.text)) return 1;
    const double fileMB = static_cast<double>(kind.text.size()) / (1024 * 1024);
    std::vector<Measure> ours, python;
    for (int run = 0; run < runs; ++run) {
      ours.push_back(Ours(path, out, kind.reader));
      python.push_back(Python(path, out + ".py.txt", kind.delimiter));
    }
    auto medianOf = [](const std::vector<Measure>& all) {
      Measure m = all.front();
      std::vector<double> load, save;
      for (const Measure& x : all) load.push_back(x.load), save.push_back(x.save);
      m.load = Median(load);
      m.save = Median(save);
      return m;
    };
    const Measure peer = medianOf(python);
    Row(kind.name, "ours", ours, fileMB, &peer);
    Row(kind.name, "python", python, fileMB, nullptr);
  }
  return 0;
}
