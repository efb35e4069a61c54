// Operations of the drawing model at 100,000 and 1,000,000 shapes: on the
// whole canvas, on one layer, and a map tick's worth; memory per point shape,
// and lookups by id. Prints the 1M/100k time ratio of each operation (10
// means linear, 1 means it does not grow with the drawing).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "bench/canvas_bench_ratio.h"
#include "bench/canvas_bench_scene.h"

namespace {

size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Each timed step starts with the caches holding none of the drawing: a
// drawing of 100,000 shapes would otherwise stay in the caches between steps
// while one of 1,000,000 cannot, and the ratio would compare the caches
// rather than the work.
void EvictCaches() {
  // Larger than the last-level cache of the machines this runs on.
  static std::vector<unsigned char> junk(1024u << 20);
  for (size_t i = 0; i < junk.size(); i += 64) ++junk[i];
  benchmark::DoNotOptimize(junk.data());
}

void StartCold(benchmark::State& state) {
  state.PauseTiming();
  EvictCaches();
  state.ResumeTiming();
}

void BM_CreateShapes(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    StartCold(state);
    auto m = std::make_unique<CanvasModel>();
    FillSurveyScene(*m, n);
    benchmark::DoNotOptimize(m->ShapeCount);
    state.PauseTiming();
    m.reset();
    state.ResumeTiming();
  }
}

void BM_ClearLayerHalf(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto m = std::make_unique<CanvasModel>();
    const CanvasBenchLayers layers = FillSurveyScene(*m, n);
    m->ShapeSelect(2, true);
    EvictCaches();
    state.ResumeTiming();
    m->CadClearShapes(layers.Fix);
    benchmark::DoNotOptimize(m->ShapeCount);
    state.PauseTiming();
    m.reset();
    state.ResumeTiming();
  }
}

void BM_DeleteSelectedShapes(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto m = std::make_unique<CanvasModel>();
    const CanvasBenchLayers layers = FillSurveyScene(*m, n);
    m->LayerSelectShapes(layers.Fix, false);
    EvictCaches();
    state.ResumeTiming();
    m->DeleteSelectedShapes();
    benchmark::DoNotOptimize(m->ShapeCount);
    state.PauseTiming();
    m.reset();
    state.ResumeTiming();
  }
}

// One scene per size, shared by the read-only benchmarks.
CanvasModel& SharedScene(int n, CanvasBenchLayers* layers = nullptr) {
  static std::map<int, std::pair<std::unique_ptr<CanvasModel>, CanvasBenchLayers>> scenes;
  auto& entry = scenes[n];
  if (!entry.first) {
    entry.first = std::make_unique<CanvasModel>();
    entry.second = FillSurveyScene(*entry.first, n);
  }
  if (layers) *layers = entry.second;
  return *entry.first;
}

// What a map tick does to the model: the vessel layer cleared and drawn
// again, its pen and the track's pen set to what they already are, a track
// point laid and the layers found by name.
void BM_VesselTick(benchmark::State& state) {
  auto scene = std::make_unique<CanvasModel>();  // its own: the ticks add track points
  CanvasModel& m = *scene;
  FillSurveyScene(m, static_cast<int>(state.range(0)));
  const int32_t vessel = m.LayerOpen("~~Tavmor Vessel");
  double x = 500000;
  for (auto _ : state) {
    m.CadClearShapes(m.LayerFindByName("~~Tavmor Vessel"));
    m.SetLayerPenFg(vessel, clRed);
    m.SetLayerPenWidth(vessel, 2);
    for (int i = 0; i < 5; ++i) m.DrawLine(x, 4500000, x + i, 4500010, vessel);
    m.DrawCircle(x, 4500000, 10, vessel);
    const int32_t track = m.LayerFindByName("track_fix");
    m.SetLayerPenFg(track, clBlack);
    m.SetLayerPenWidth(track, 1);
    m.DrawPoint(x, 4500000, track);
    x += 0.5;
  }
}

// A track's colour changed in the settings: every shape of a layer holding
// half of the drawing takes the new pen.
void BM_RecolourLayer(benchmark::State& state) {
  CanvasBenchLayers layers{};
  CanvasModel& m = SharedScene(static_cast<int>(state.range(0)), &layers);
  TColor colour = clBlue;
  for (auto _ : state) {
    StartCold(state);
    m.SetLayerPenFg(layers.Fix, colour);
    colour = colour == clBlue ? clBlack : clBlue;
  }
  m.SetLayerPenFg(layers.Fix, clBlack);
}

void BM_SelectAndDeselectLayer(benchmark::State& state) {
  CanvasBenchLayers layers{};
  CanvasModel& m = SharedScene(static_cast<int>(state.range(0)), &layers);
  for (auto _ : state) {
    StartCold(state);
    m.LayerSelectShapes(layers.Float, true);
    m.LayerDeselectShapes(layers.Float);
    benchmark::DoNotOptimize(m.Selection.size());
  }
}

void BM_SelectShapesInPolygon(benchmark::State& state) {
  CanvasBenchLayers layers{};
  CanvasModel& m = SharedScene(static_cast<int>(state.range(0)), &layers);
  // A polygon over the western half of the survey area.
  const std::vector<QPointF> polygon{{499990, 4499990}, {501000, 4499990}, {501000, 4600000},
                                     {499990, 4600000}, {499950, 4550000}};
  for (auto _ : state) {
    StartCold(state);
    m.SelectShapesInPolygon(polygon, {layers.Fix, layers.Float, layers.NoFix});
    benchmark::DoNotOptimize(m.Selection.size());
  }
  state.counters["selected"] = static_cast<double>(m.Selection.size());
  m.ClearSelection();
}

void BM_GetShapeAtMiss(benchmark::State& state) {
  CanvasModel& m = SharedScene(static_cast<int>(state.range(0)));
  m.WorldSet(499000, 4510000, 503000, 4499000);
  for (auto _ : state) {
    StartCold(state);
    benchmark::DoNotOptimize(m.GetShapeAt(600000, 4400000));
  }
}

void BM_WorldExtents(benchmark::State& state) {
  CanvasModel& m = SharedScene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    StartCold(state);
    m.WorldExtents();
    benchmark::DoNotOptimize(m.WorldLeft);
  }
}

void BM_FindShape(benchmark::State& state) {
  CanvasModel& m = SharedScene(static_cast<int>(state.range(0)));
  std::mt19937 rng(1);
  std::uniform_int_distribution<int32_t> id(1, m.NextShapeId - 1);
  std::vector<int32_t> ids(4096);
  for (int32_t& i : ids) i = id(rng);
  size_t k = 0;
  for (auto _ : state) benchmark::DoNotOptimize(m.FindShape(ids[k++ & 4095]));
}

BENCHMARK(BM_CreateShapes)->Arg(kSmall)->Arg(kLarge)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearLayerHalf)->Arg(kSmall)->Arg(kLarge)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteSelectedShapes)->Arg(kSmall)->Arg(kLarge)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VesselTick)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecolourLayer)->Arg(kSmall)->Arg(kLarge)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAndDeselectLayer)->Arg(kSmall)->Arg(kLarge)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectShapesInPolygon)->Arg(kSmall)->Arg(kLarge)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetShapeAtMiss)->Arg(kSmall)->Arg(kLarge)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldExtents)->Arg(kSmall)->Arg(kLarge)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindShape)->Arg(kSmall)->Arg(kLarge);

}  // namespace

// Heap growth per point shape for a million points on a fresh canvas, measured
// before anything else has run so no freed shape storage is reused.
double BytesPerPointShape() {
  const int n = kLarge;
  auto m = std::make_unique<CanvasModel>();
  const size_t before = HeapInUse();
  for (int i = 0; i < n; ++i) m->DrawPoint(500000 + i * 0.5, 4500000, 0);
  return static_cast<double>(HeapInUse() - before) / n;
}

int main(int argc, char** argv) {
  std::printf("memory per point shape: %.1f bytes (1,000,000 points, heap growth)\n",
              BytesPerPointShape());
  RunBenchmarksWithRatios(argc, argv);
  return 0;
}
