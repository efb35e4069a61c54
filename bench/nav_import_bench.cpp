// The Import command's KML and text-point imports, through the main window's
// File > Import (what the surveyor waits for: reading, projecting, filling the
// map and painting it) and into a bare CanvasModel, beside GDAL and PROJ on
// the same data in one run.
//
// In a temporary folder: a GeoJSON of N placemarks (LineStrings of 10
// vertices, named) turned into KML by "ogr2ogr -f KML", for N = 100,000
// (1,000,000 coordinates) and 10,000 (linearity), and a text-point file of
// 1,000,000 lines. Each measurement runs in a child process of its own, so
// its wall time and peak memory (ru_maxrss) are its alone. Peers:
// "ogrinfo -al -so" reading the same KML, and cct projecting the same
// coordinates through the same datum shift and Transverse Mercator. Medians
// of RUNS runs; rates as ratios against the peers.
//
// Then the DXF and text-point imports through the window (read on a worker
// thread, the map filled in slices): a drawing of 1,000,000 mixed entities
// made by tools/dxf_fixtures.py (ezdxf) beside "ogrinfo -al -so" on it, and
// the text-point file beside awk reading its fields.
//
// With --large: only File > Import through the window of a KML of about
// 200 MB made the same way, beside ogrinfo, with both peak memories, what the
// progress window showed, how often the map was painted and the event loop's
// longest wait during the import. With --save-map FILE: the map of the first
// import through the window is written to FILE as its layout text, followed
// by every imported shape with its coordinates written exactly, to compare
// the map before and after a change.
//
//   nav_import_bench [RUNS] [--large | --window-only] [--save-map FILE]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

#include "bench/bench_child_process.h"
#include "bench/nav_bench_support.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/windows/TFGPS.h"
#include "sondarix/canvas/model/CanvasModel.h"
#include "sondarix/canvas/model/Shapes.h"
#include "sondarix/formats/LayoutWriter.h"
#include "sondarix/formats/ImportDrawing.h"
#include "sondarix/formats/TTavmorKMZLoader.h"
#include "sondarix/survey/KmlGridConverter.h"
#include "tests/sondarix/survey/Ed50Settings.h"
#include "tests/support/PythonOnPath.h"

namespace {

const char* const kCct =
    "cct -d 3 +proj=pipeline +step +proj=cart +ellps=WGS84 "
    "+step +inv +proj=helmert +x=-87 +y=-98 +z=-121 +convention=coordinate_frame +exact "
    "+step +inv +proj=cart +ellps=intl +step +proj=tmerc +lon_0=27 +lat_0=0 +k=0.9996 +x_0=500000 +y_0=0 "
    "+ellps=intl";

// The vertex (i, j) of the data set: a grid over the sea of Marmara.
double Longitude(long i, int j) { return 27.0 + static_cast<double>(i % 1000) * 0.002 + j * 0.0001; }
double Latitude(long i, int j) { return 40.5 + static_cast<double>(i / 1000) * 0.001 + j * 0.00005; }

void MakeKml(const std::string& dir, const std::string& name, long placemarks, std::string& kml,
             std::string& cctInput) {
  const std::string geojson = dir + "/" + name + ".geojson";
  {
    std::ofstream out(geojson);
    std::ofstream coordinates(cctInput = dir + "/" + name + ".lonlat");
    out << "{\"type\":\"FeatureCollection\",\"features\":[\n";
    char text[64];
    for (long i = 0; i < placemarks; ++i) {
      out << (i ? ",\n" : "") << "{\"type\":\"Feature\",\"properties\":{\"Name\":\"L" << i
          << "\"},\"geometry\":{\"type\":\"LineString\",\"coordinates\":[";
      for (int j = 0; j < 10; ++j) {
        std::snprintf(text, sizeof text, "%s[%.6f,%.6f]", j ? "," : "", Longitude(i, j), Latitude(i, j));
        out << text;
        std::snprintf(text, sizeof text, "%.6f %.6f 0\n", Longitude(i, j), Latitude(i, j));
        coordinates << text;
      }
      out << "]}}";
    }
    out << "]}\n";
  }
  kml = dir + "/" + name + ".kml";
  if (std::system(("ogr2ogr -f KML '" + kml + "' '" + geojson + "'").c_str()) != 0) {
    std::fprintf(stderr, "ogr2ogr failed\n");
    std::exit(2);
  }
}

// The whole import; without projecting, the grid position is the
// longitude and latitude themselves (what ogrinfo does: read, no projection).
ChildRun OurKml(const std::string& file, bool project) {
  return InChild([&](double& seconds, long& count) {
    const double start = Now();
    CanvasModel canvas;
    const int32_t layer = canvas.LayerOpen("bench");
    const KmlGridConverter grid(Ed50(), {}, GridProjection::TransverseMercator);
    TTavmorKMZLoader loader;
    if (!loader.LoadFile(file)) _exit(5);
    loader.OnConvertCoordinates = [&grid, project](double lat, double lon, double* x, double* y) {
      if (project) {
        grid.Convert(lat, lon, x, y);
      } else {
        *x = lon;
        *y = lat;
      }
    };
    loader.ConvertAllCoordinates();
    DrawKmlPlacemarks(canvas, loader, layer);
    seconds = Now() - start;
    count = static_cast<long>(canvas.Shapes.size());
  });
}

// The layout text of the map, then every shape on it with its coordinates
// in hexadecimal, so that no difference hides behind rounding.
void SaveMap(const CanvasModel& canvas, const std::string& file) {
  std::ofstream out(file, std::ios::binary);
  out << BuildLayoutText(canvas, TDateTime(46000.5));
  char text[128];
  for (const auto& shape : canvas.Shapes) {
    std::snprintf(text, sizeof text, "shape %d type %d layer %d pen %u %d\n", shape->Id, shape->TypeCode,
                  shape->LayerId, static_cast<unsigned>(shape->PenColor), shape->PenWidth);
    out << text;
    if (const auto* point = dynamic_cast<const TKPoint*>(shape.get())) {
      std::snprintf(text, sizeof text, " %a %a\n", point->X, point->Y);
      out << text;
    } else if (const auto* label = dynamic_cast<const TKText*>(shape.get())) {
      std::snprintf(text, sizeof text, " %a %a font %d ", label->X, label->Y, label->FontIndex);
      out << text << label->Text.toStdString() << "\n";
    } else if (const auto* line = dynamic_cast<const TKPolyline*>(shape.get())) {
      for (const QPointF& vertex : line->Vertices) {
        std::snprintf(text, sizeof text, " %a %a\n", vertex.x(), vertex.y());
        out << text;
      }
    }
  }
}

// Runs `body` in a child process holding the program's windows, the main
// window shown with its working layers open, as after a start.
ChildRun InMainWindow(const std::function<void(double& seconds, long& count)>& body) {
  return InChild([&](double& seconds, long& count) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir program(QDir::tempPath() + "/nav_import_bench-XXXXXX");
    int argc = 1;
    char name[] = "nav_import_bench";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    navbench::UseProgramFolder(program.path().toStdString());
    {
      ProgramWindows windows;
      FNav->show();
      FNav->OpenWorkingLayers(FNav->fcad);
      body(seconds, count);
    }
  });
}

// File > Import... of `file` in the main window, from the command to the
// painted map, with the geodetic settings of the ED50 survey. One line goes
// to `report`: the event loop's longest wait in milliseconds, the paints of
// the map, when that wait ended and when the import did (milliseconds from
// its start), and each text and highest value of the progress window.
ChildRun WindowKml(const std::string& file, const std::string& report = {}, const std::string& saveMap = {}) {
  return InMainWindow([&](double& seconds, long& count) {
    const GeodeticEditTexts ed50 = Ed50();
    const std::pair<QLineEdit*, const std::string*> edits[] = {
        {FGPS->edSMA, &ed50.semiMajorAxis}, {FGPS->edIF, &ed50.flattening}, {FGPS->edPPM, &ed50.scalePpm},
        {FGPS->edRX, &ed50.rotationX},      {FGPS->edRY, &ed50.rotationY},  {FGPS->edRZ, &ed50.rotationZ},
        {FGPS->edSX, &ed50.shiftX},         {FGPS->edSY, &ed50.shiftY},     {FGPS->edSZ, &ed50.shiftZ},
        {FGPS->edCM, &ed50.centralMeridian}, {FGPS->edRL, &ed50.referenceLatitude},
        {FGPS->edSF, &ed50.scaleFactor},    {FGPS->edFE, &ed50.falseEasting}, {FGPS->edFN, &ed50.falseNorthing}};
    for (const auto& [edit, text] : edits) edit->setText(QString::fromStdString(*text));
    FGPS->cbUseLCCProjection->setChecked(false);
    // Every box is answered by script, those of the windows' start-up too.
    ScopedScriptedDialogs dialogs;
    QCoreApplication::processEvents();
    (*dialogs).QueueFile(QString::fromStdString(file));

    // A timer that wants to run every 5 ms measures how long the event
    // loop went without turning; it also reads the progress window and,
    // every tenth of a second, asks the map to repaint, as the map timer
    // does for the vessel during a survey.
    QElapsedTimer clock;
    qint64 lastTick = 0, longestWait = 0, longestEnd = 0, lastUpdate = 0;
    std::vector<std::pair<QString, int>> shown;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      const qint64 now = clock.elapsed();
      if (now - lastTick > longestWait) {
        longestWait = now - lastTick;
        longestEnd = now;
      }
      lastTick = now;
      if (now - lastUpdate >= 100) {
        FNav->fcad->update();
        lastUpdate = now;
      }
      for (const QProgressDialog* window : FNav->findChildren<QProgressDialog*>()) {
        if (!window->isVisible()) continue;
        const int permille = window->maximum() > 0 ? window->value() * 1000 / window->maximum() : -1;
        if (shown.empty() || shown.back().first != window->labelText()) shown.emplace_back(window->labelText(), permille);
        else shown.back().second = std::max(shown.back().second, permille);
      }
    });
    struct PaintCounter : QObject {
      long paints = 0;
      bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
      }
    } counter;
    FNav->fcad->installEventFilter(&counter);
    clock.start();
    watch.start();
    const double start = Now();
    FNav->Import1Click();
    FNav->fcad->repaint();
    seconds = Now() - start;
    const qint64 end = clock.elapsed();
    if (end - lastTick > longestWait) {
      longestWait = end - lastTick;
      longestEnd = end;
    }
    watch.stop();
    FNav->fcad->removeEventFilter(&counter);
    count = static_cast<long>(FNav->fcad->Shapes.size());
    if (!report.empty()) {
      std::ofstream out(report, std::ios::app);
      out << longestWait << " " << counter.paints << " " << longestEnd << " " << end;
      for (const auto& [text, permille] : shown) out << " | " << text.toStdString() << " " << permille;
      out << "\n";
    }
    if (!saveMap.empty()) SaveMap(*FNav->fcad, saveMap);
  });
}

// The longest waits and paints of the report lines, and the last line's
// progress texts.
void PrintWindowReport(const std::string& report) {
  std::ifstream in(report);
  std::vector<double> waits, paints;
  std::string line, last;
  double waitEnd = 0, importEnd = 0;
  while (std::getline(in, line)) {
    double wait = 0, paint = 0;
    if (std::sscanf(line.c_str(), "%lf %lf %lf %lf", &wait, &paint, &waitEnd, &importEnd) == 4) {
      waits.push_back(wait);
      paints.push_back(paint);
      last = line;
    }
  }
  if (waits.empty()) return;
  std::sort(waits.begin(), waits.end());
  std::sort(paints.begin(), paints.end());
  std::printf("  event loop's longest wait during the import: %.0f ms (median), map painted %.0f times "
              "(asked every 100 ms)\n",
              waits[waits.size() / 2], paints[paints.size() / 2]);
  std::printf("  (last run: the longest wait ended %.0f ms into the import of %.0f ms)\n", waitEnd, importEnd);
  const size_t bar = last.find(" | ");
  std::printf("  progress shown (text, highest permille): %s\n",
              bar == std::string::npos ? "nothing" : last.substr(bar + 3).c_str());
}

ChildRun Tool(const std::string& command) {
  return InChild([&](double&, long&) {
    execl("/bin/sh", "sh", "-c", (command + " >/dev/null 2>&1").c_str(), static_cast<char*>(nullptr));
    _exit(4);
  });
}

ChildRun OurTextPoints(const std::string& file) {
  return InChild([&](double& seconds, long& count) {
    const double start = Now();
    CanvasModel canvas;
    const int32_t layer = canvas.LayerOpen("bench");
    const auto drawn = DrawTextPointFile(canvas, file, layer);
    seconds = Now() - start;
    count = drawn ? drawn->points : -1;
  });
}

// File > Import... of a DXF or text-point file in the main window, from the
// command to the painted map.
ChildRun WindowDrawing(const std::string& file) {
  return InMainWindow([&](double& seconds, long& count) {
    ScopedScriptedDialogs dialogs;
    QCoreApplication::processEvents();
    const long before = static_cast<long>(FNav->fcad->Shapes.size());
    (*dialogs).QueueFile(QString::fromStdString(file));
    const double start = Now();
    FNav->Import1Click();
    FNav->fcad->repaint();
    seconds = Now() - start;
    count = static_cast<long>(FNav->fcad->Shapes.size()) - before;
  });
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  bool large = false;
  bool windowOnly = false;  // for a profiler: the 100,000 placemarks through the window alone
  std::string saveMap;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--large") large = true;
    else if (arg == "--window-only") windowOnly = true;
    else if (arg == "--save-map" && i + 1 < argc) saveMap = argv[++i];
    else runs = std::max(1, std::atoi(argv[i]));
  }
  char folder[] = "/tmp/nav_import_bench_XXXXXX";
  if (!mkdtemp(folder)) return 2;
  const std::string dir = folder;
  std::printf("making the data with ogr2ogr ...\n");
  std::fflush(stdout);
  const std::string report = dir + "/window.txt";
  if (large) {
    // About 370 bytes a placemark in ogr2ogr's KML of this data: some 200 MB.
    std::string kml, coordinates;
    MakeKml(dir, "large", 570000, kml, coordinates);
    const double mb = static_cast<double>(std::filesystem::file_size(kml)) / (1024 * 1024);
    std::printf("median of %d runs each\n", runs);
    const ChildRun window = MedianOfRuns(runs, [&] {
      static bool first = true;
      const ChildRun run = WindowKml(kml, report, first ? saveMap : std::string());
      first = false;
      return run;
    });
    const ChildRun ogrinfo = MedianOfRuns(runs, [&] { return Tool("ogrinfo -al -so '" + kml + "'"); });
    std::printf("KML import through the window, 570,000 placemarks (%.1f MB): %.3f s, %.1f MB peak, %ld shapes\n",
                mb, window.seconds, window.peakMb, window.count);
    std::printf("  ogrinfo -al -so: %.3f s, %.1f MB peak | %.2fx ogrinfo\n", ogrinfo.seconds, ogrinfo.peakMb,
                ogrinfo.seconds / window.seconds);
    PrintWindowReport(report);
    std::filesystem::remove_all(dir);
    return 0;
  }
  std::string big, bigCoordinates, small, smallCoordinates;
  MakeKml(dir, "big", 100000, big, bigCoordinates);
  if (windowOnly) {
    const ChildRun window = MedianOfRuns(runs, [&] { return WindowKml(big, report, saveMap); });
    std::printf("through the window: %.3f s, %.1f MB peak\n", window.seconds, window.peakMb);
    PrintWindowReport(report);
    std::filesystem::remove_all(dir);
    return 0;
  }
  MakeKml(dir, "small", 10000, small, smallCoordinates);
  const std::string points = dir + "/points.xyz";
  {
    std::ofstream out(points);
    char line[80];
    for (long i = 0; i < 1000000; ++i) {
      std::snprintf(line, sizeof line, "%ld,%.3f,%.3f,%.2f\n", i + 1, 500000 + (i % 1000) * 1.5,
                    4500000 + static_cast<double>(i / 1000) * 1.5, -10 - (i % 97) * 0.1);
      out << line;
    }
  }

  std::printf("median of %d runs each\n", runs);
  const double kmlMb = static_cast<double>(std::filesystem::file_size(big)) / (1024 * 1024);
  const ChildRun ours = MedianOfRuns(runs, [&] { return OurKml(big, true); });
  const ChildRun oursSmall = MedianOfRuns(runs, [&] { return OurKml(small, true); });
  const ChildRun unprojected = MedianOfRuns(runs, [&] { return OurKml(big, false); });
  const ChildRun unprojectedSmall = MedianOfRuns(runs, [&] { return OurKml(small, false); });
  const ChildRun window = MedianOfRuns(runs, [&] {
    static bool first = true;
    const ChildRun run = WindowKml(big, report, first ? saveMap : std::string());
    first = false;
    return run;
  });
  const ChildRun ogrinfo = MedianOfRuns(runs, [&] { return Tool("ogrinfo -al -so '" + big + "'"); });
  const ChildRun cct = MedianOfRuns(runs, [&] { return Tool(std::string(kCct) + " < '" + bigCoordinates + "'"); });
  std::printf("KML import, 100,000 placemarks, 1,000,000 coordinates (%.1f MB): %.3f s, %.1f MB peak, %ld shapes\n",
              kmlMb, ours.seconds, ours.peakMb, ours.count);
  std::printf("  ogrinfo -al -so: %.3f s, %.1f MB peak | import rate %.2fx ogrinfo\n", ogrinfo.seconds,
              ogrinfo.peakMb, ogrinfo.seconds / ours.seconds);
  std::printf("  through the window (File > Import to the painted map): %.3f s, %.1f MB peak | %.2fx ogrinfo\n",
              window.seconds, window.peakMb, ogrinfo.seconds / window.seconds);
  PrintWindowReport(report);
  std::printf("  cct, same 1,000,000 coordinates: %.3f s | import rate %.2fx cct\n", cct.seconds,
              cct.seconds / ours.seconds);
  std::printf("  read and drawn without projecting: %.3f s, %.1f MB peak | rate %.2fx ogrinfo\n",
              unprojected.seconds, unprojected.peakMb, ogrinfo.seconds / unprojected.seconds);
  std::printf("  linearity 10k/100k placemarks: %.3f with projection, %.3f without (0.100 is linear)\n",
              oursSmall.seconds / ours.seconds, unprojectedSmall.seconds / unprojected.seconds);
  const ChildRun text = MedianOfRuns(runs, [&] { return OurTextPoints(points); });
  std::printf("text-point import, 1,000,000 lines: %.3f s (goal under 2 s), %.1f MB peak, %ld points\n",
              text.seconds, text.peakMb, text.count);

  const std::string dxf = dir + "/mixed.dxf";
  const std::string python = PythonWith("ezdxf");
  if (python.empty() ||
      std::system((python + " " VX_SOURCE_DIR "/tools/dxf_fixtures.py big '" + dxf + "' 1000000").c_str()) != 0) {
    std::fprintf(stderr, "cannot make the drawing (python3 with ezdxf?)\n");
    return 2;
  }
  const double dxfMb = static_cast<double>(std::filesystem::file_size(dxf)) / (1024 * 1024);
  const ChildRun windowDxf = MedianOfRuns(runs, [&] { return WindowDrawing(dxf); });
  const ChildRun ogrinfoDxf = MedianOfRuns(runs, [&] { return Tool("ogrinfo -al -so '" + dxf + "'"); });
  std::printf("DXF import through the window, 1,000,000 entities (%.1f MB): %.3f s, %.1f MB peak, %ld shapes\n",
              dxfMb, windowDxf.seconds, windowDxf.peakMb, windowDxf.count);
  std::printf("  ogrinfo -al -so: %.3f s, %.1f MB peak | import rate %.2fx ogrinfo\n", ogrinfoDxf.seconds,
              ogrinfoDxf.peakMb, ogrinfoDxf.seconds / windowDxf.seconds);
  const ChildRun windowText = MedianOfRuns(runs, [&] { return WindowDrawing(points); });
  const ChildRun awk = MedianOfRuns(
      runs, [&] { return Tool("awk -F, '{ n++; z += $4 } END { print n, z }' '" + points + "'"); });
  std::printf("text-point import through the window, 1,000,000 lines: %.3f s, %.1f MB peak, %ld shapes\n",
              windowText.seconds, windowText.peakMb, windowText.count);
  std::printf("  awk over the fields: %.3f s | import rate %.2fx awk\n", awk.seconds,
              awk.seconds / windowText.seconds);
  std::filesystem::remove_all(dir);
  return 0;
}
