#include "sondarix/survey/RunlineGeometry.h"

#include <cmath>

#include "platform/NumberText.h"

namespace {

constexpr double kShortest = 0.001;

double ParsedOr(const std::string& text, double fallback) {
  double value = 0;
  if (!TryStrToFloat(text, value) || !std::isfinite(value) || value <= 0) return fallback;
  return value;
}

// The unit normal of a segment, or the zero vector when it is not longer than 0.001.
QPointF SegmentNormal(const QPointF& from, const QPointF& to) {
  const double dx = to.x() - from.x(), dy = to.y() - from.y();
  const double length = std::sqrt(dx * dx + dy * dy);
  if (!(length > kShortest)) return {0, 0};
  return {-dy / length, dx / length};
}

}  // namespace

double RunlineSpacing(const std::string& text) { return ParsedOr(text, 10); }
double RunlineLength(const std::string& text) { return ParsedOr(text, 100); }

RunlinePlan PerpendicularRunlines(const std::vector<QPointF>& route, double spacing, double length,
                                  int maxLines) {
  RunlinePlan plan;
  for (size_t i = 0; i + 1 < route.size(); ++i) {
    const QPointF p0 = route[i], p1 = route[i + 1];
    const double dx = p1.x() - p0.x(), dy = p1.y() - p0.y();
    const double segment = std::sqrt(dx * dx + dy * dy);
    if (!(segment >= kShortest)) continue;
    const QPointF normal(-dy / segment, dx / segment);
    // The count also ends a loop whose addition no longer moves d.
    for (double d = 0; d <= segment; d += spacing) {
      if (static_cast<int>(plan.lines.size()) >= maxLines) {
        plan.tooMany = true;
        plan.lines.clear();
        return plan;
      }
      const QPointF station = p0 + (p1 - p0) * (d / segment);
      plan.lines.push_back({station + normal * length, station - normal * length});
    }
  }
  return plan;
}

RunlinePlan ParallelRunlines(const std::vector<QPointF>& route, double spacing, double length,
                             int maxLines) {
  RunlinePlan plan;
  const size_t n = route.size();
  if (n < 2) return plan;
  const double copies = std::trunc(length / spacing);
  if (!(copies * 2 <= maxLines)) {
    plan.tooMany = true;
    return plan;
  }
  std::vector<QPointF> normals(n);
  normals[0] = SegmentNormal(route[0], route[1]);
  normals[n - 1] = SegmentNormal(route[n - 2], route[n - 1]);
  for (size_t i = 1; i + 1 < n; ++i) {
    QPointF m = (SegmentNormal(route[i - 1], route[i]) + SegmentNormal(route[i], route[i + 1])) / 2;
    const double size = std::sqrt(QPointF::dotProduct(m, m));
    if (size > kShortest) m /= size;
    normals[i] = m;
  }
  for (int k = 1; k <= static_cast<int>(copies); ++k) {
    const double offset = k * spacing;
    std::vector<QPointF> left(n), right(n);
    for (size_t i = 0; i < n; ++i) {
      left[i] = route[i] + normals[i] * offset;
      right[i] = route[i] - normals[i] * offset;
    }
    plan.lines.push_back(std::move(left));
    plan.lines.push_back(std::move(right));
  }
  return plan;
}
