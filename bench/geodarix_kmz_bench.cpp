// The KMZ DXF tools beside GDAL in the same run. Import: KML files of 10,000
// and 100,000 placemarks written by `ogr2ogr -f KML` are read into the
// placemark grid and written as its CSV file (what the open button does),
// beside `ogr2ogr -f CSV` of the same file. Export: a 100,000-row grid to a
// KMZ archive (document, deflate and file), beside `ogr2ogr -f KML` of the
// same points. Each measurement runs three times and the medians are shown;
// our peak memory is the resident high-water mark above the size before the
// step, GDAL's is its maximum resident size from /usr/bin/time. Everything is
// written under a temporary folder that the benchmark removes.
//   geodarix_kmz_bench [runs]
#include <malloc.h>

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_process_memory.h"
#include "exchange/KmzArchive.h"
#include "geodarix/files/PlacemarkCsv.h"
#include "geodarix/files/PlacemarkFile.h"
#include "geodarix/files/PlacemarkScan.h"
#include "geodarix/files/PointKml.h"
#include "geodarix/files/StringGridModel.h"
#include "platform/TextFiles.h"

namespace {

struct Measure {
  double seconds = 0;
  double peakMB = 0;
};

Measure MedianOf(const std::vector<Measure>& runs) {
  std::vector<double> seconds, peak;
  for (const Measure& m : runs) seconds.push_back(m.seconds), peak.push_back(m.peakMB);
  return {Median(seconds), Median(peak)};
}

// Runs a command under /usr/bin/time: wall seconds and its maximum resident size.
Measure Peer(const std::string& command) {
  const std::string full = "/usr/bin/time -f '%M' " + command + " 2>&1 >/dev/null | tail -n 1";
  Measure m;
  const auto start = std::chrono::steady_clock::now();
  if (FILE* pipe = popen(full.c_str(), "r")) {
    long kilobytes = 0;
    if (std::fscanf(pipe, "%ld", &kilobytes) == 1) m.peakMB = static_cast<double>(kilobytes) / 1024;
    pclose(pipe);
  }
  m.seconds = Seconds(start);
  return m;
}

template <typename Step>
Measure Ours(Step step) {
  malloc_trim(0);
  ResetPeak();
  const long before = StatusKilobytes("VmRSS");
  const auto start = std::chrono::steady_clock::now();
  step();
  Measure m{Seconds(start), static_cast<double>(StatusKilobytes("VmHWM") - before) / 1024};
  malloc_trim(0);
  return m;
}

// Named survey points with a few attributes, as GeoJSON for ogr2ogr.
std::string PointsGeoJson(int count) {
  std::mt19937 random(count);
  std::uniform_real_distribution<double> lon(26, 44), lat(36, 42), height(0, 100), depth(1, 60);
  std::string text = "{\"type\":\"FeatureCollection\",\"features\":[\n";
  char line[512];
  for (int i = 0; i < count; ++i) {
    std::snprintf(line, sizeof line,
                  "%s{\"type\":\"Feature\",\"properties\":{\"name\":\"PT%d\",\"description\":\"survey point %d\","
                  "\"code\":\"BM\",\"depth\":%.3f,\"surveyed\":\"2026-12-12\"},\"geometry\":{\"type\":\"Point\","
                  "\"coordinates\":[%.8f,%.8f,%.3f]}}\n",
                  i == 0 ? "" : ",", i, i, depth(random), lon(random), lat(random), height(random));
    text += line;
  }
  return text + "]}\n";
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  const auto path = [&](const std::string& name) { return dir.filePath(QString::fromStdString(name)).toStdString(); };

  std::printf("== import: KML placemarks into the grid and its CSV file, beside ogr2ogr -f CSV\n");
  std::printf("%-11s %8s %9s %10s %12s %10s %12s %8s %10s\n", "placemarks", "file MB", "ours s", "ours MB",
              "ours rows/s", "gdal s", "gdal MB", "rate x", "peak/file");
  double oursSeconds[2] = {0, 0};
  int index = 0;
  for (const int count : {10000, 100000}) {
    const std::string json = path("points" + std::to_string(count) + ".geojson");
    const std::string kml = path("points" + std::to_string(count) + ".kml");
    if (!WriteFileAtomic(json, PointsGeoJson(count))) return 1;
    if (std::system(("ogr2ogr -f KML '" + kml + "' '" + json + "' 2>/dev/null").c_str()) != 0) return 1;
    const double fileMB = static_cast<double>(std::filesystem::file_size(kml)) / (1024 * 1024);
    std::vector<Measure> ours, gdal;
    size_t rows = 0;
    for (int run = 0; run < runs; ++run) {
      ours.push_back(Ours([&] {
        std::string text;
        ReadKmlText(kml, text);
        StringGridModel grid(6, 2);
        FillPlacemarkGrid(grid, FindPlacemarks(text));
        text = std::string();
        rows = static_cast<size_t>(grid.RowCount() - 1);
        WriteFileAtomic(kml + ".csv", PlacemarkCsvText(grid));
      }));
      std::filesystem::remove(path("gdal.csv"));
      gdal.push_back(Peer("ogr2ogr -f CSV '" + path("gdal.csv") + "' '" + kml + "'"));
    }
    const Measure o = MedianOf(ours), g = MedianOf(gdal);
    oursSeconds[index++] = o.seconds;
    std::printf("%-11d %8.1f %9.4f %10.1f %12.0f %10.4f %12.1f %8.1f %10.2f\n", count, fileMB, o.seconds, o.peakMB,
                static_cast<double>(rows) / o.seconds, g.seconds, g.peakMB, g.seconds / o.seconds, o.peakMB / fileMB);
  }
  std::printf("import time 100k / 10k: %.2f (linear: about 10)\n", oursSeconds[1] / oursSeconds[0]);

  std::printf("== export: a 100,000-row grid as KMZ (deflate included), beside ogr2ogr -f KML\n");
  constexpr int kRows = 100000;
  StringGridModel grid(4, kRows + 1);
  std::string csv = "name,lat,lon,height\n";
  {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> lon(26, 44), lat(36, 42), height(0, 100);
    char cell[64];
    for (int row = 1; row <= kRows; ++row) {
      const double a = lat(random), b = lon(random), h = height(random);
      grid.SetCell(0, row, "P" + std::to_string(row));
      std::snprintf(cell, sizeof cell, "%.8f", a);
      grid.SetCell(1, row, cell);
      std::snprintf(cell, sizeof cell, "%.8f", b);
      grid.SetCell(2, row, cell);
      std::snprintf(cell, sizeof cell, "%.3f", h);
      grid.SetCell(3, row, cell);
      csv += grid.Cell(0, row) + "," + grid.Cell(1, row) + "," + grid.Cell(2, row) + "," + grid.Cell(3, row) + "\n";
    }
  }
  if (!WriteFileAtomic(path("points.csv"), csv)) return 1;
  std::vector<Measure> ours, gdal;
  for (int run = 0; run < runs; ++run) {
    ours.push_back(Ours([&] {
      const std::vector<KmlPoint> points = UsableKmlPoints(grid);
      WriteFileAtomic(path("points.vxg.kmz"),
                      BuildKmzArchive("points.vxg.kml", BuildPointKml("points.vxg.kmz", points)));
    }));
    std::filesystem::remove(path("gdal.kml"));
    gdal.push_back(Peer("ogr2ogr -f KML '" + path("gdal.kml") + "' '" + path("points.csv") +
                        "' -oo X_POSSIBLE_NAMES=lon -oo Y_POSSIBLE_NAMES=lat -oo Z_POSSIBLE_NAMES=height"));
  }
  const Measure o = MedianOf(ours), g = MedianOf(gdal);
  std::printf("%-11s %9s %10s %10s %12s %8s\n", "rows", "ours s", "ours MB", "gdal s", "gdal MB", "speed x");
  std::printf("%-11d %9.4f %10.1f %10.4f %12.1f %8.1f\n", kRows, o.seconds, o.peakMB, g.seconds, g.peakMB,
              g.seconds / o.seconds);
  return 0;
}
