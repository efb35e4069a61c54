#include "sondarix/formats/XyzPointFile.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/TemplateScanner.h"
#include "sondarix/canvas/model/CanvasModel.h"
#include "sondarix/formats/TextLineReader.h"
#include "sondarix/formats/TextPointFile.h"

TColor DepthColor(double z, double min, double max) {
  double range = max - min;
  if (range <= 0) range = 1;
  const double f = std::clamp((z - min) / range, 0.0, 1.0);
  const auto channel = [](double t) { return static_cast<int32_t>(255 * t); };
  int32_t red = 0, green = 0, blue = 0;
  if (f < 0.25) {
    const double t = f / 0.25;
    red = 255, green = channel(t);
  } else if (f < 0.5) {
    const double t = (f - 0.25) / 0.25;
    red = channel(1 - t), green = 255;
  } else if (f < 0.75) {
    const double t = (f - 0.5) / 0.25;
    green = 255, blue = channel(t);
  } else {
    const double t = (f - 0.75) / 0.25;
    green = channel(1 - t), blue = 255;
  }
  return red | (green << 8) | (blue << 16);
}

std::optional<XyzTriples> ReadXyzTriples(const QString& file) {
  TextLineReader reader(file.toStdString());
  if (!reader.IsOpen()) return std::nullopt;
  XyzTriples triples;
  std::string line;
  while (reader.Next(line)) {
    // Decimal commas would shift the fields: such a line is no triple.
    if (line.empty() || line[0] == '#' || line[0] == ';' || CommaDecimalLine(line)) continue;
    std::replace(line.begin(), line.end(), ',', ' ');
    double x = 0, y = 0, z = 0;
    if (ScanTemplate(line, "%lf %lf %lf", {&x, &y, &z}) != 3) continue;
    // Colours and cells are computed from these: a value past the double
    // range has neither.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) continue;
    triples.x.push_back(x);
    triples.y.push_back(y);
    triples.z.push_back(z);
  }
  return triples;
}

std::optional<XyzGridSteps> DetectXyzGrid(const XyzTriples& t) {
  const size_t count = t.x.size();
  if (count <= 10) return std::nullopt;
  const size_t m = std::min<size_t>(count, 1000);
  double sx = 1e30, sy = 1e30;
  for (size_t i = 0; i < m; ++i)
    for (size_t j = i + 1; j < m && j < i + 50; ++j) {
      const double dx = std::fabs(t.x[j] - t.x[i]);
      const double dy = std::fabs(t.y[j] - t.y[i]);
      if (dx > 1e-9) sx = std::min(sx, dx);
      if (dy > 1e-9) sy = std::min(sy, dy);
    }
  if (!(sx < 1e20 && sy < 1e20 && sx > 0 && sy > 0)) return std::nullopt;
  int tests = 0, hits = 0;
  const auto test = [&](double d, double step) {
    if (d <= 1e-9) return;
    ++tests;
    const double r = d / step;
    if (std::fabs(r - std::floor(r + 0.5)) < 0.1) ++hits;
  };
  for (size_t i = 0; i < m && tests < 100; ++i)
    for (size_t j = i + 1; j < m && j < i + 10; ++j) {
      test(std::fabs(t.x[j] - t.x[i]), sx);
      test(std::fabs(t.y[j] - t.y[i]), sy);
    }
  if (tests == 0 || hits * 100 / tests < 80) return std::nullopt;
  return XyzGridSteps{sx, sy};
}

bool LoadXyzPoints(CanvasModel& canvas, const QString& file, int32_t layer, double min, double max) {
  const std::optional<XyzTriples> triples = ReadXyzTriples(file);
  if (!triples || triples->x.empty()) return false;
  if (min == 0 && max == 0) {
    const auto [low, high] = std::minmax_element(triples->z.begin(), triples->z.end());
    min = *low;
    max = *high;
  }
  const std::optional<XyzGridSteps> grid = DetectXyzGrid(*triples);
  for (size_t i = 0; i < triples->x.size(); ++i) {
    const double x = triples->x[i], y = triples->y[i], z = triples->z[i];
    const TColor colour = DepthColor(z, min, max);
    std::unique_ptr<TKShape> shape;
    if (grid) {
      auto cell = std::make_unique<TKRectangle>();
      cell->X1 = x - grid->sx / 2;
      cell->Y1 = y - grid->sy / 2;
      cell->X2 = x + grid->sx / 2;
      cell->Y2 = y + grid->sy / 2;
      cell->ExtraValue = z;
      cell->Rounded = false;
      cell->CornerRadius = 10;
      cell->BrushColor = colour;
      cell->BrushStyle = 0;  // solid
      shape = std::move(cell);
    } else {
      auto point = std::make_unique<TKPoint>();
      point->X = x;
      point->Y = y;
      point->Z = z;
      point->PointSize = 1;
      shape = std::move(point);
    }
    shape->LayerId = layer;
    shape->PenColor = colour;
    shape->PenWidth = 0;
    shape->UpdateBounds();
    shape->Id = canvas.NextShapeId++;
    canvas.AppendShape(std::move(shape));
  }
  canvas.Update();
  canvas.WorldExtents();
  return true;
}
