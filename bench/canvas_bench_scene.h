#pragma once
// A survey-like canvas for the canvas benchmarks: a vessel track as points and
// lines on the track layers, with one polyline and one text in every ten shapes.
#include <cmath>

#include "sondarix/canvas/model/CanvasModel.h"

struct CanvasBenchLayers {
  int Fix, Float, NoFix, User;
};

inline CanvasBenchLayers FillSurveyScene(CanvasModel& m, int n) {
  CanvasBenchLayers layers{m.LayerOpen("track_fix"), m.LayerOpen("track_float"),
                           m.LayerOpen("track_nofix"), m.LayerOpen("tavmor_usershape")};
  m.Shapes.reserve(static_cast<size_t>(n));
  const double e0 = 500000, n0 = 4500000;
  double lastX = e0, lastY = n0;
  for (int i = 0; i < n; ++i) {
    // Survey lines 2 km long, 25 m apart, fixes every 0.5 m.
    const int line = i / 4000;
    const double along = (i % 4000) * 0.5;
    const double x = e0 + (line % 2 ? 2000 - along : along);
    const double y = n0 + line * 25 + std::sin(i * 0.01);
    // Half of the shapes on the fixed-solution layer.
    const int track = i % 2 == 0 ? layers.Fix : (i % 4 == 1 ? layers.Float : layers.NoFix);
    switch (i % 10) {
      case 0: m.DrawPolyline({{x, y}, {x + 3, y + 1}, {x + 6, y}}, layers.User, false); break;
      case 5: m.TextAdd(layers.User, "12.3", x, y, 0); break;
      case 1: case 3: case 7: case 9: m.DrawLine(lastX, lastY, x, y, track); break;
      default: m.DrawPoint(x, y, track); break;
    }
    lastX = x;
    lastY = y;
  }
  return layers;
}
