// The map tick of the main window with 0, 100,000 and 300,000 track points on
// the map (300,000 is an 8-hour survey at 10 Hz); a survey day: ticks at 10 Hz
// with the map following the vessel over a background drawing of 1,000,000
// shapes, each tick with the repaint it asks for, its time percentiles at the
// first and the last hour; and an accelerated long survey: resident memory
// sampled every 10 s of survey time must grow only with the shapes laid
// (bytes per track point printed).
//   NAV_BENCH_HOURS  survey hours of the survey day and memory runs (default 8)
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QElapsedTimer>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/nav_bench_support.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/windows/TFGPS.h"
#include "sondarix/windows/TNavset.h"

namespace {

void GeodeticSettings() {
  const std::pair<QLineEdit*, const char*> edits[] = {
      {FGPS->edSMA, "6378388"}, {FGPS->edIF, "0.00336700336700337"}, {FGPS->edPPM, "0"},
      {FGPS->edRX, "0"},        {FGPS->edRY, "0"},        {FGPS->edRZ, "0"},
      {FGPS->edSX, "-87"},      {FGPS->edSY, "-98"},      {FGPS->edSZ, "-121"},
      {FGPS->edCM, "27"},       {FGPS->edRL, "0"},        {FGPS->edSF, "0.9996"},
      {FGPS->edFE, "500000"},   {FGPS->edFN, "0"},        {FGPS->eLCCSP1, "40"},
      {FGPS->eLCCSP2, "42"},    {FGPS->eLCCCP, "41"},     {FGPS->eLCCM, "27"},
      {FGPS->eLCCSF, "1"},      {FGPS->eLCCFE, "500000"}, {FGPS->eLCCFN, "0"}};
  for (const auto& [edit, text] : edits) edit->setText(text);
}

long ResidentBytes() {
  std::ifstream status("/proc/self/statm");
  long pages = 0, resident = 0;
  status >> pages >> resident;
  return resident * 4096;
}

// Lawnmower lines of 2 km, 25 m apart, at 2.5 m/s: one tick every 0.1 s.
void PositionAt(long tick, double& lat, double& lon) {
  const double along = tick * 0.25;
  const long line = static_cast<long>(along / 2000);
  const double s = std::fmod(along, 2000.0);
  const double east = line % 2 == 0 ? s : 2000 - s;
  const double north = line * 25.0;
  lat = 41.0 + north / 111050.0;
  lon = 29.0 + east / (111320.0 * std::cos(41.0 * M_PI / 180));
}

void FillTrack(TTavmorCanvas& canvas, int points) {
  const int32_t layer = canvas.LayerFindByName("track_fix");
  for (int i = 0; i < points; ++i) {
    const double x = 660000 + (i % 400) * 5.0, y = 4540000 + (i / 400) * 25.0;
    canvas.DrawLine(x, y, x + 5, y, layer);
  }
}

struct Program {
  std::unique_ptr<ProgramWindows> windows = std::make_unique<ProgramWindows>();
  Program() {
    FNav->show();
    FNav->resize(1920, 1080);
    FNav->OpenWorkingLayers(FNav->fcad);
    GeodeticSettings();
    FNav->Nav.CurrentHeading = 90;
  }
};

void BM_MapTick(benchmark::State& state) {
  Program program;
  FillTrack(*FNav->fcad, static_cast<int>(state.range(0)));
  TTavmorCanvas& canvas = *FNav->fcad;
  QImage screen(canvas.size(), QImage::Format_RGB32);
  long tick = 0;
  for (auto _ : state) {
    PositionAt(tick++, FNav->Nav.CurrentLatitude, FNav->Nav.CurrentLongitude);
    FNav->tMapTimer();
    // The repaint the tick asked for, as the event loop would run it.
    QPainter painter(&screen);
    canvas.Paint(painter);
  }
  state.counters["track_points"] = state.range(0);
}
BENCHMARK(BM_MapTick)->Arg(0)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);

double SurveyHours() {
  const char* hoursText = std::getenv("NAV_BENCH_HOURS");
  return hoursText ? std::atof(hoursText) : 8.0;
}

// A harbour drawing on layers of its own, around and under the survey area:
// lines, points, polylines and texts over 10 km by 10 km.
void FillBackground(TTavmorCanvas& canvas, int shapes) {
  const int32_t lines = canvas.LayerOpen("_dxf_harbour_lines");
  const int32_t points = canvas.LayerOpen("_dxf_harbour_soundings");
  const int32_t texts = canvas.LayerOpen("_dxf_harbour_texts");
  const double e0 = 663000, n0 = 4535000;
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / double(1 << 24);
  };
  for (int i = 0; i < shapes; ++i) {
    const double x = e0 + next() * 10000, y = n0 + next() * 10000;
    switch (i % 4) {
      case 0: canvas.DrawLine(x, y, x + 8, y + 3, lines); break;
      case 1: canvas.DrawPoint(x, y, points); break;
      case 2: canvas.DrawPolyline({{x, y}, {x + 5, y + 6}, {x + 12, y + 2}}, lines, false); break;
      default: canvas.TextAdd(texts, "12.4", x, y, 0); break;
    }
  }
}

struct TickTimes {
  std::vector<double> Ms;
  double Percentile(double p) {
    if (Ms.empty()) return 0;
    std::sort(Ms.begin(), Ms.end());
    return Ms[std::min(Ms.size() - 1, static_cast<size_t>(p * static_cast<double>(Ms.size())))];
  }
};

void BM_SurveyDay(benchmark::State& state) {
  const double hours = SurveyHours();
  const long ticks = static_cast<long>(hours * 3600 * 10);
  const long hourTicks = std::min(ticks, 36000L);
  for (auto _ : state) {
    Program program;
    TTavmorCanvas& canvas = *FNav->fcad;
    canvas.setFixedSize(1920, 1080);
    FillBackground(canvas, 1000000);
    FNav->Nav.MapFollowsVessel = true;
    // A view 500 m across, as a surveyor keeps it while running lines.
    canvas.WorldSet(0, 281.25, 500, 0);
    QImage screen(canvas.size(), QImage::Format_RGB32);
    TickTimes first, last;
    QElapsedTimer day;
    day.start();
    for (long tick = 0; tick < ticks; ++tick) {
      PositionAt(tick, FNav->Nav.CurrentLatitude, FNav->Nav.CurrentLongitude);
      QElapsedTimer one;
      one.start();
      FNav->tMapTimer();
      QPainter painter(&screen);
      canvas.Paint(painter);
      const double ms = static_cast<double>(one.nsecsElapsed()) / 1e6;
      if (tick < hourTicks) first.Ms.push_back(ms);
      if (tick >= ticks - hourTicks) last.Ms.push_back(ms);
    }
    const double total = static_cast<double>(day.elapsed()) / 1000;
    state.counters["hours"] = hours;
    state.counters["shapes"] = static_cast<double>(canvas.Shapes.size());
    state.counters["first_p50_ms"] = first.Percentile(0.5);
    state.counters["first_p99_ms"] = first.Percentile(0.99);
    state.counters["last_p50_ms"] = last.Percentile(0.5);
    state.counters["last_p99_ms"] = last.Percentile(0.99);
    state.counters["last/first_p99"] = last.Percentile(0.99) / std::max(first.Percentile(0.99), 1e-9);
    state.counters["total_s"] = total;
  }
}
BENCHMARK(BM_SurveyDay)->Iterations(1)->Unit(benchmark::kSecond);

void BM_LongSurveyMemory(benchmark::State& state) {
  const double hours = SurveyHours();
  for (auto _ : state) {
    Program program;
    // A track point every metre instead of every 20: many points, so their
    // memory stands out from the allocator's noise.
    auto* spacing = new QLineEdit("1", Navset);
    spacing->setObjectName("TrackDistance");
    const long ticks = static_cast<long>(hours * 3600 * 10);
    FNav->Nav.CurrentLatitude = 41;
    FNav->Nav.CurrentLongitude = 29;
    FNav->tMapTimer();
    const long start = ResidentBytes();
    long peak = start;
    long points = 0;
    for (long tick = 0; tick < ticks; ++tick) {
      PositionAt(tick, FNav->Nav.CurrentLatitude, FNav->Nav.CurrentLongitude);
      const double lastEasting = FNav->Track.LastEasting(), lastNorthing = FNav->Track.LastNorthing();
      FNav->tMapTimer();
      if (FNav->Track.LastEasting() != lastEasting || FNav->Track.LastNorthing() != lastNorthing) ++points;
      if (tick % 100 == 0) peak = std::max(peak, ResidentBytes());  // every 10 s of survey
    }
    const long grown = ResidentBytes() - start;
    state.counters["hours"] = hours;
    state.counters["track_points"] = static_cast<double>(points);
    state.counters["rss_growth_MB"] = grown / 1e6;
    state.counters["bytes_per_point"] = points ? static_cast<double>(grown) / points : 0;
    state.counters["peak_MB"] = peak / 1e6;
  }
}
BENCHMARK(BM_LongSurveyMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // A private program folder and session root, so the benchmark touches no
  // survey; removed when the benchmark ends.
  QTemporaryDir temporary(QDir::tempPath() + "/nav_map_tick_bench-XXXXXX");
  if (!temporary.isValid()) return 1;
  QApplication app(argc, argv);
  setlocale(LC_NUMERIC, "C");
  navbench::UseProgramFolder(temporary.path().toStdString());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
