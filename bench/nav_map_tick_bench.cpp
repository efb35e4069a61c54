// The map tick of the main window with 0, 100,000 and 300,000 track points on
// the map (300,000 is an 8-hour survey at 10 Hz), and an accelerated long
// survey: resident memory sampled every 10 s of survey time must grow only
// with the shapes laid (bytes per track point printed).
//   NAV_BENCH_HOURS  survey hours of the memory run (default 8)
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "platform/Paths.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/survey/SessionPaths.h"
#include "sondarix/TFNav.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/settings/TFGPS.h"
#include "sondarix/settings/TNavset.h"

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

void BM_LongSurveyMemory(benchmark::State& state) {
  const char* hoursText = std::getenv("NAV_BENCH_HOURS");
  const double hours = hoursText ? std::atof(hoursText) : 8.0;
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
  // A private program folder and session root, so the benchmark touches no survey.
  const std::string folder = "/tmp/nav_map_tick_bench";
  setenv("SONDARIX_PROGRAM_DIR", folder.c_str(), 1);
  setenv("VXN_ROOT", (folder + "/VXN").c_str(), 1);
  QApplication app(argc, argv);
  setlocale(LC_NUMERIC, "C");
  Paths::Init(folder + "/sondarix", "SONDARIX_PROGRAM_DIR");
  InitSessionPaths();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
