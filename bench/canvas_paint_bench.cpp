// Painting at 1920 x 1080: full re-render of a survey-like drawing of 10k to
// 1M shapes and of a view over a hundredth of it, an overlay-only repaint, and
// a map tick (pan, vessel redraw and a new track point) over 300,000 track
// points. Prints the 1M/100k ratios.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "bench/canvas_bench_ratio.h"
#include "bench/canvas_bench_scene.h"
#include "sondarix/canvas/TTavmorCanvas.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

struct PaintTarget {
  std::unique_ptr<TTavmorCanvas> Canvas = std::make_unique<TTavmorCanvas>();
  QImage Image{kWidth, kHeight, QImage::Format_RGB32};
  PaintTarget() {
    Canvas->resize(kWidth, kHeight);
    Canvas->ResizeView(kWidth, kHeight);
  }
  void Paint() {
    QPainter painter(&Image);
    Canvas->Paint(painter);
  }
};

class StatusLine : public NavigationSource {
 public:
  std::string GGAStatusText() const override { return "RTK FIX  Sats:14  HDOP:0.7  THdg: 123.4"; }
  bool NoValidPosition() const override { return false; }
  int GGAFixQuality() const override { return 4; }
};

// The view moves by a hair at every render, so each one draws every shape
// afresh, as after a pan or zoom.
void RenderAfresh(benchmark::State& state, PaintTarget& target) {
  double step = 1e-3;
  for (auto _ : state) {
    target.Canvas->WorldPan(step, 0);
    step = -step;
    target.Paint();
  }
}

void BM_FullRender(benchmark::State& state) {
  PaintTarget target;
  FillSurveyScene(*target.Canvas, static_cast<int>(state.range(0)));
  target.Canvas->ShowGrid = true;
  target.Canvas->WorldExtents();
  target.Paint();
  RenderAfresh(state, target);
}

// A view in the middle of the scene over a hundredth of its area, so about a
// hundredth of its shapes.
void BM_ZoomedRender(benchmark::State& state) {
  PaintTarget target;
  TTavmorCanvas& c = *target.Canvas;
  FillSurveyScene(c, static_cast<int>(state.range(0)));
  c.ShowGrid = true;
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  for (const auto& s : c.Shapes) {
    minX = std::min(minX, s->MinX), maxX = std::max(maxX, s->MaxX);
    minY = std::min(minY, s->MinY), maxY = std::max(maxY, s->MaxY);
  }
  const double area = (maxX - minX) * (maxY - minY) / 100;
  const double w = std::sqrt(area * kWidth / kHeight), h = area / w;
  const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
  c.WorldSet(cx - w / 2, cy + h / 2, cx + w / 2, cy - h / 2);
  target.Paint();
  RenderAfresh(state, target);
}

void BM_OverlayOnlyRepaint(benchmark::State& state) {
  PaintTarget target;
  StatusLine status;
  TTavmorCanvas& c = *target.Canvas;
  FillSurveyScene(c, 100000);
  c.WorldExtents();
  c.SetNavigationSource(&status);
  c.SetCurrentDepth(12.34, 12.56, true);
  c.SetCurrentSpeed(4.2, true);
  for (int i = 0; i < 1000; ++i) c.AddDepthLabel(500000 + i * 2.0, 4500000 + (i % 40) * 25.0, 10.5);
  for (int i = 0; i < 50; ++i) c.AddEventLabel(500000 + i * 40.0, 4500500, i);
  target.Paint();
  int tick = 0;
  for (auto _ : state) {
    c.SetCurrentDepth(12 + (tick++ % 100) * 0.01, 0, true);
    target.Paint();
  }
  state.counters["rerendered"] = c.Dirty ? 1 : 0;
}

void BM_MapTick(benchmark::State& state) {
  PaintTarget target;
  TTavmorCanvas& c = *target.Canvas;
  const CanvasBenchLayers layers = FillSurveyScene(c, 300000);
  const int vessel = c.LayerOpen("~~Tavmor Vessel");
  c.SetLayerPenFg(vessel, clRed);
  // Following the vessel at 500 m across.
  double x = 501000, y = 4500600;
  c.WorldSet(x - 250, y + 250.0 * kHeight / kWidth, x + 250, y - 250.0 * kHeight / kWidth);
  for (auto _ : state) {
    x += 0.5;
    c.WorldPan(0.5, 0);
    c.CadClearShapes(vessel);
    c.DrawPolyline({{x, y + 6}, {x + 2, y - 4}, {x - 2, y - 4}}, vessel, true);
    c.DrawPoint(x, y, layers.Fix);
    target.Paint();
  }
}

BENCHMARK(BM_FullRender)->Arg(10000)->Arg(kSmall)->Arg(500000)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomedRender)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverlayOnlyRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapTick)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  RunBenchmarksWithRatios(argc, argv);
  return 0;
}
