#include "sondarix/survey/SvpGraphModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"

namespace {

// Far outside any screen, yet small enough for sums and differences of pixels.
constexpr double kPixelLimit = 1000000;

}  // namespace

int PixelFromValue(double value) {
  if (std::isnan(value)) return static_cast<int>(-kPixelLimit);
  return static_cast<int>(std::clamp(value, -kPixelLimit, kPixelLimit));
}

int SvpGraphView::SVToX(double sv) const {
  if (MaxSV == MinSV) return MarginLeft;
  return PixelFromValue(MarginLeft + std::trunc((sv - MinSV) / (MaxSV - MinSV) * PlotWidth()));
}

int SvpGraphView::DepthToY(double depth) const {
  if (MaxDepth == MinDepth) return MarginTop;
  return PixelFromValue(MarginTop + std::trunc((depth - MinDepth) / (MaxDepth - MinDepth) * PlotHeight()));
}

double SvpGraphView::XToSV(int x) const {
  if (PlotWidth() == 0) return MinSV;
  return MinSV + (x - MarginLeft) * (MaxSV - MinSV) / PlotWidth();
}

double SvpGraphView::YToDepth(int y) const {
  if (PlotHeight() == 0) return MinDepth;
  return MinDepth + (y - MarginTop) * (MaxDepth - MinDepth) / PlotHeight();
}

void SvpGraphView::AutoRange(const std::vector<TSVPPoint>& points) {
  if (points.empty()) return;
  MinSV = 1600;
  MaxSV = 1300;
  MinDepth = 10000;
  MaxDepth = 0;
  for (const TSVPPoint& p : points) {
    MinSV = std::min(MinSV, p.SV);
    MaxSV = std::max(MaxSV, p.SV);
    MinDepth = std::min(MinDepth, static_cast<double>(p.Depth));
    MaxDepth = std::max(MaxDepth, static_cast<double>(p.Depth));
  }
  const double span = std::max(MaxSV - MinSV, 10.0);
  MinSV -= 0.05 * span;
  MaxSV += 0.05 * span;
}

void SvpGraphView::WheelZoom(int x, int y, int delta) {
  const double sv = XToSV(x), depth = YToDepth(y);
  const double factor = delta > 0 ? 0.9 : 1.1;
  // A zero span (all points at one depth) counts as 5, the smallest span the zoom keeps.
  const double oldSV = MaxSV != MinSV ? MaxSV - MinSV : 5;
  const double oldDepth = MaxDepth != MinDepth ? MaxDepth - MinDepth : 5;
  const double newSV = std::max(oldSV * factor, 5.0);
  const double newDepth = std::max(oldDepth * factor, 5.0);
  const double rx = (sv - MinSV) / oldSV, ry = (depth - MinDepth) / oldDepth;
  MinSV = sv - rx * newSV;
  MaxSV = sv + (1 - rx) * newSV;
  MinDepth = depth - ry * newDepth;
  MaxDepth = depth + (1 - ry) * newDepth;
}

double SvpGraphView::DepthGridStep() const {
  const double span = MaxDepth - MinDepth;
  if (span > 500) return 100;
  if (span > 200) return 50;
  return 10;
}

std::vector<double> GridValues(double first, double last, double step, int limit) {
  std::vector<double> values;
  for (double v = first; v <= last && static_cast<int>(values.size()) < limit; v += step) values.push_back(v);
  return values;
}

int FindPointAt(const std::vector<TSVPPoint>& points, const SvpGraphView& view, int x, int y) {
  for (size_t i = 0; i < points.size(); ++i) {
    const int px = view.SVToX(points[i].SV), py = view.DepthToY(points[i].Depth);
    if (std::abs(px - x) < 8 && std::abs(py - y) < 8) return static_cast<int>(i);
  }
  return -1;
}

bool DragPointTo(TSVPPoint& point, double sv) {
  if (!(sv >= 1300 && sv <= 1700)) return false;
  point.SV = sv;
  return true;
}

bool PointInLasso(const std::vector<QPoint>& lasso, int px, int py) {
  if (lasso.size() < 3) return false;
  bool inside = false;
  for (size_t i = 0, j = lasso.size() - 1; i < lasso.size(); j = i++) {
    const int64_t xi = lasso[i].x(), yi = lasso[i].y(), xj = lasso[j].x(), yj = lasso[j].y();
    if ((yi > py) != (yj > py)) {
      const int64_t xc = xi + (py - yi) * (xj - xi) / (yj - yi);
      if (px < xc) inside = !inside;
    }
  }
  return inside;
}

void SelectInLasso(std::vector<TSVPPoint>& points, const std::vector<QPoint>& lasso, const SvpGraphView& view) {
  for (TSVPPoint& p : points) p.Selected = PointInLasso(lasso, view.SVToX(p.SV), view.DepthToY(p.Depth));
}

std::vector<TSVPPoint> LoadSvpPoints(const std::vector<std::string>& lines) {
  std::vector<TSVPPoint> points;
  for (const std::string& line : lines) {
    TSVPPoint point;
    int hits = 1;
    const int count = ScanTemplate(line, "%d,%lf,%d", {&point.Depth, &point.SV, &hits});
    if (count < 2) continue;
    point.Hits = count == 3 ? hits : 1;
    points.push_back(point);
  }
  return points;
}

std::string SvpPointLine(const TSVPPoint& point) {
  return IntToStr(point.Depth) + "," + FloatToStrF(point.SV, ffFixed, 10, 2) + "," + IntToStr(point.Hits);
}

std::vector<std::string> SvpPointsByDepth(const std::vector<TSVPPoint>& points, int maxDepth, int& dropped) {
  std::vector<std::string> lines(static_cast<size_t>(std::max(maxDepth, -1) + 1));
  dropped = 0;
  for (const TSVPPoint& point : points) {
    if (point.Depth < 0 || point.Depth > maxDepth) {
      ++dropped;
      continue;
    }
    lines[static_cast<size_t>(point.Depth)] = SvpPointLine(point);
  }
  return lines;
}
