// Estimation time and peak heap for 1,000 / 10,000 / 100,000 control points on
// the affine, similarity and Helmert pages, without and with the report text.
// The grid is filled before timing starts, as after a control-point load; the
// peak counts only what the estimation allocates on top of it.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>

#include "geodarix/estimation/AffineEstimation.h"
#include "geodarix/estimation/HelmertEstimation.h"
#include "geodarix/estimation/SimilarityEstimation.h"
#include "geodarix/files/StringGridModel.h"
#include "platform/NumberText.h"

namespace {

std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};

void Count(long long delta) {
  const long long now = liveBytes.fetch_add(delta) + delta;
  long long peak = peakBytes.load();
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
}

}  // namespace

void* operator new(std::size_t size) {
  void* p = std::malloc(size + sizeof(std::max_align_t));
  if (p == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t*>(p) = size;
  Count(static_cast<long long>(size));
  return static_cast<char*>(p) + sizeof(std::max_align_t);
}

void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  char* block = static_cast<char*>(p) - sizeof(std::max_align_t);
  Count(-static_cast<long long>(*reinterpret_cast<std::size_t*>(block)));
  std::free(block);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

std::string Fixed(double v) { return FloatToStrF(v, ffFixed, 18, 3); }

// Control points near a UTM zone centre, related by a small similarity with noise.
void FillPlanar(StringGridModel& grid, int points) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> e(400000, 600000), n(4300000, 4500000);
  std::normal_distribution<double> noise(0, 0.02);
  grid.SetColCount(5);
  grid.SetRowCount(points + 1);
  for (int i = 1; i <= points; ++i) {
    const double x = e(rng), y = n(rng);
    grid.SetCell(0, i, "P" + std::to_string(i));
    grid.SetCell(1, i, Fixed(x));
    grid.SetCell(2, i, Fixed(y));
    grid.SetCell(3, i, Fixed(100 + 0.9999 * x + 0.0002 * y + noise(rng)));
    grid.SetCell(4, i, Fixed(-50 - 0.0002 * x + 0.9999 * y + noise(rng)));
  }
}

void FillHelmert(StringGridModel& grid, int points) {
  std::mt19937 rng(12);
  std::uniform_real_distribution<double> lat(0.64, 0.73), lon(0.45, 0.55);
  std::normal_distribution<double> noise(0, 0.02);
  grid.SetColCount(7);
  grid.SetRowCount(points + 1);
  for (int i = 1; i <= points; ++i) {
    const double b = lat(rng), l = lon(rng), r = 6378000;
    const double X = r * std::cos(b) * std::cos(l), Y = r * std::cos(b) * std::sin(l), Z = r * std::sin(b);
    grid.SetCell(0, i, "H" + std::to_string(i));
    grid.SetCell(1, i, Fixed(X - 84 + noise(rng)));
    grid.SetCell(2, i, Fixed(Y - 102 + noise(rng)));
    grid.SetCell(3, i, Fixed(Z - 129 + noise(rng)));
    grid.SetCell(4, i, Fixed(X));
    grid.SetCell(5, i, Fixed(Y));
    grid.SetCell(6, i, Fixed(Z));
  }
}

template <typename Run>
void Measure(benchmark::State& state, StringGridModel& grid, Run run) {
  long long peak = 0;
  for (auto _ : state) {
    const long long base = liveBytes.load();
    peakBytes.store(base);
    run(grid);
    peak = std::max(peak, peakBytes.load() - base);
  }
  state.counters["points"] = static_cast<double>(state.range(0));
  state.counters["peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The affine and similarity runs differ only in the model.
template <auto Estimate, auto Report, auto ParameterTexts>
void Planar(benchmark::State& state) {
  StringGridModel grid(5, 1);
  FillPlanar(grid, static_cast<int>(state.range(0)));
  const bool report = state.range(1) != 0;
  Measure(state, grid, [report](const StringGridModel& g) {
    const PlanarFit fit = Estimate(g);
    if (report) benchmark::DoNotOptimize(Report(g, fit));
    benchmark::DoNotOptimize(ParameterTexts(fit));
  });
}

void Affine(benchmark::State& state) { Planar<EstimateAffine, AffineReport, AffineParameterTexts>(state); }

void Similarity(benchmark::State& state) {
  Planar<EstimateSimilarity, SimilarityReport, SimilarityParameterTexts>(state);
}

void Helmert(benchmark::State& state) {
  StringGridModel grid(7, 1);
  FillHelmert(grid, static_cast<int>(state.range(0)));
  const bool report = state.range(1) != 0;
  Measure(state, grid, [report](const StringGridModel& g) {
    const auto points = ReadHelmertControlPoints(g);
    const HelmertFit fit = FitHelmert(points);
    const HelmertParameterTexts boxes = HelmertBoxTexts(fit);
    if (report) benchmark::DoNotOptimize(HelmertReport(g, points, fit, boxes, {6378137.0L, 1 / 298.257223563L}));
  });
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int report : {0, 1})
    for (int points : {1000, 10000, 100000}) b->Args({points, report});
  b->ArgNames({"points", "report"})->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(Affine)->Apply(Sizes);
BENCHMARK(Similarity)->Apply(Sizes);
BENCHMARK(Helmert)->Apply(Sizes);

BENCHMARK_MAIN();
