#include "sondarix/canvas/model/Shapes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

struct Rotation {
  double c, s, cx, cy;
  Rotation(double degrees, double cx_, double cy_)
      : c(std::cos(degrees * kPi / 180)), s(std::sin(degrees * kPi / 180)), cx(cx_), cy(cy_) {}
  void Apply(double& x, double& y) const {
    const double dx = x - cx, dy = y - cy;
    x = cx + c * dx - s * dy;
    y = cy + s * dx + c * dy;
  }
};

void ScalePoint(double& x, double& y, double sx, double sy, double cx, double cy) {
  x = cx + (x - cx) * sx;
  y = cy + (y - cy) * sy;
}

// Turns the centre of the box (x1, y1)-(x2, y2) about the pivot and moves the
// box with it, so it stays axis-aligned.
void RotateBoxCentre(double& x1, double& y1, double& x2, double& y2, const Rotation& r) {
  double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
  const double ox = mx, oy = my;
  r.Apply(mx, my);
  x1 += mx - ox;
  x2 += mx - ox;
  y1 += my - oy;
  y2 += my - oy;
}

bool InGrownBox(double x, double y, double minX, double minY, double maxX, double maxY, double t) {
  return x >= minX - t && x <= maxX + t && y >= minY - t && y <= maxY + t;
}

// Line, rectangle and ellipse are held by two corner points (X1, Y1) and (X2, Y2).
template <class TwoCornerShape>
void BoundCorners(TwoCornerShape& s) {
  s.MinX = std::min(s.X1, s.X2);
  s.MaxX = std::max(s.X1, s.X2);
  s.MinY = std::min(s.Y1, s.Y2);
  s.MaxY = std::max(s.Y1, s.Y2);
}

template <class TwoCornerShape>
void TranslateCorners(TwoCornerShape& s, double dx, double dy) {
  s.X1 += dx;
  s.X2 += dx;
  s.Y1 += dy;
  s.Y2 += dy;
  s.UpdateBounds();
}

template <class TwoCornerShape>
void ScaleCorners(TwoCornerShape& s, double sx, double sy, double cx, double cy) {
  ScalePoint(s.X1, s.Y1, sx, sy, cx, cy);
  ScalePoint(s.X2, s.Y2, sx, sy, cx, cy);
  s.UpdateBounds();
}

}  // namespace

double DistanceToSegment(double x, double y, double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double len2 = dx * dx + dy * dy;
  if (len2 == 0) return std::hypot(x - x1, y - y1);
  const double u = std::clamp(((x - x1) * dx + (y - y1) * dy) / len2, 0.0, 1.0);
  return std::hypot(x - (x1 + u * dx), y - (y1 + u * dy));
}

// --- TKPoint ---
bool TKPoint::HitTest(double x, double y, double t) const { return std::hypot(x - X, y - Y) <= t; }
void TKPoint::UpdateBounds() {
  MinX = X - PointSize;
  MaxX = X + PointSize;
  MinY = Y - PointSize;
  MaxY = Y + PointSize;
}
void TKPoint::Translate(double dx, double dy) {
  X += dx;
  Y += dy;
  UpdateBounds();
}
void TKPoint::Scale(double sx, double sy, double cx, double cy) {
  ScalePoint(X, Y, sx, sy, cx, cy);
  UpdateBounds();
}
void TKPoint::Rotate(double degrees, double cx, double cy) {
  Rotation(degrees, cx, cy).Apply(X, Y);
  UpdateBounds();
}

// --- TKLine ---
bool TKLine::HitTest(double x, double y, double t) const {
  return DistanceToSegment(x, y, X1, Y1, X2, Y2) <= t;
}
void TKLine::UpdateBounds() { BoundCorners(*this); }
void TKLine::Translate(double dx, double dy) { TranslateCorners(*this, dx, dy); }
void TKLine::Scale(double sx, double sy, double cx, double cy) { ScaleCorners(*this, sx, sy, cx, cy); }
void TKLine::Rotate(double degrees, double cx, double cy) {
  const Rotation r(degrees, cx, cy);
  r.Apply(X1, Y1);
  r.Apply(X2, Y2);
  UpdateBounds();
}

// --- TKCircle ---
bool TKCircle::HitTest(double x, double y, double t) const {
  return std::fabs(std::hypot(x - CenterX, y - CenterY) - Radius) <= t;
}
void TKCircle::UpdateBounds() {
  MinX = CenterX - Radius;
  MaxX = CenterX + Radius;
  MinY = CenterY - Radius;
  MaxY = CenterY + Radius;
}
void TKCircle::Translate(double dx, double dy) {
  CenterX += dx;
  CenterY += dy;
  UpdateBounds();
}
void TKCircle::Scale(double sx, double sy, double cx, double cy) {
  ScalePoint(CenterX, CenterY, sx, sy, cx, cy);
  Radius *= (std::fabs(sx) + std::fabs(sy)) / 2;
  UpdateBounds();
}
void TKCircle::Rotate(double degrees, double cx, double cy) {
  Rotation(degrees, cx, cy).Apply(CenterX, CenterY);
  UpdateBounds();
}

// --- TKRectangle ---
bool TKRectangle::HitTest(double x, double y, double t) const {
  return InGrownBox(x, y, std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2), std::max(Y1, Y2), t);
}
void TKRectangle::UpdateBounds() { BoundCorners(*this); }
void TKRectangle::Translate(double dx, double dy) { TranslateCorners(*this, dx, dy); }
void TKRectangle::Scale(double sx, double sy, double cx, double cy) { ScaleCorners(*this, sx, sy, cx, cy); }
void TKRectangle::Rotate(double degrees, double cx, double cy) {
  RotateBoxCentre(X1, Y1, X2, Y2, Rotation(degrees, cx, cy));
  UpdateBounds();
}

// --- TKEllipse ---
bool TKEllipse::HitTest(double x, double y, double t) const {
  const double a = std::fabs(X2 - X1) / 2, b = std::fabs(Y2 - Y1) / 2;
  if (a == 0 || b == 0) return false;
  const double ux = (x - (X1 + X2) / 2) / a, uy = (y - (Y1 + Y2) / 2) / b;
  return std::fabs(ux * ux + uy * uy - 1) <= t / std::min(a, b);
}
void TKEllipse::UpdateBounds() { BoundCorners(*this); }
void TKEllipse::Translate(double dx, double dy) { TranslateCorners(*this, dx, dy); }
void TKEllipse::Scale(double sx, double sy, double cx, double cy) { ScaleCorners(*this, sx, sy, cx, cy); }
void TKEllipse::Rotate(double degrees, double cx, double cy) {
  RotateBoxCentre(X1, Y1, X2, Y2, Rotation(degrees, cx, cy));
  UpdateBounds();
}

// --- TKText ---
// Hit area and bounds treat every text as left-aligned and horizontal at its
// insertion point, with Height taken as world units.
bool TKText::HitTest(double x, double y, double t) const {
  return x >= X && x <= X + t * 0.8 * static_cast<double>(Content.size()) + 2 * t &&
         y >= Y - 3 * t && y <= Y + t;
}
void TKText::UpdateBounds() {
  MinX = X - Height;
  MaxX = X + static_cast<double>(Content.size()) * Height * 0.6 + Height;
  MinY = Y - Height;
  MaxY = Y + Height;
}
void TKText::Translate(double dx, double dy) {
  X += dx;
  Y += dy;
  UpdateBounds();
}
void TKText::Scale(double sx, double sy, double cx, double cy) {
  ScalePoint(X, Y, sx, sy, cx, cy);
  UpdateBounds();
}
void TKText::Rotate(double degrees, double cx, double cy) {
  Rotation(degrees, cx, cy).Apply(X, Y);
  Angle += degrees;
  UpdateBounds();
}

// --- TKPolyline ---
bool TKPolyline::HitTest(double x, double y, double t) const {
  for (size_t i = 1; i < Vertices.size(); ++i) {
    const QPointF& a = Vertices[i - 1];
    const QPointF& b = Vertices[i];
    if (a == b) continue;
    if (DistanceToSegment(x, y, a.x(), a.y(), b.x(), b.y()) <= t) return true;
  }
  return false;
}
void TKPolyline::UpdateBounds() {
  if (Vertices.empty()) return;
  MinX = MaxX = Vertices[0].x();
  MinY = MaxY = Vertices[0].y();
  for (const QPointF& v : Vertices) {
    MinX = std::min(MinX, v.x());
    MaxX = std::max(MaxX, v.x());
    MinY = std::min(MinY, v.y());
    MaxY = std::max(MaxY, v.y());
  }
}
void TKPolyline::Translate(double dx, double dy) {
  for (QPointF& v : Vertices) v += QPointF(dx, dy);
  UpdateBounds();
}
void TKPolyline::Scale(double sx, double sy, double cx, double cy) {
  for (QPointF& v : Vertices) {
    double x = v.x(), y = v.y();
    ScalePoint(x, y, sx, sy, cx, cy);
    v = QPointF(x, y);
  }
  UpdateBounds();
}
void TKPolyline::Rotate(double degrees, double cx, double cy) {
  const Rotation r(degrees, cx, cy);
  for (QPointF& v : Vertices) {
    double x = v.x(), y = v.y();
    r.Apply(x, y);
    v = QPointF(x, y);
  }
  UpdateBounds();
}
void TKPolyline::AddPoint(double x, double y) {
  Vertices.emplace_back(x, y);
  UpdateBounds();
}
double TKPolyline::PointX(int i) const {
  return i >= 0 && i < PointCount() ? Vertices[static_cast<size_t>(i)].x() : 0.0;
}
double TKPolyline::PointY(int i) const {
  return i >= 0 && i < PointCount() ? Vertices[static_cast<size_t>(i)].y() : 0.0;
}
void TKPolyline::SetPoint(int i, double x, double y) {
  if (i < 0 || i >= PointCount()) return;
  Vertices[static_cast<size_t>(i)] = QPointF(x, y);
  UpdateBounds();
}

// --- TKArc ---
bool TKArc::HitTest(double x, double y, double t) const {
  return InGrownBox(x, y, MinX, MinY, MaxX, MaxY, t);
}
void TKArc::UpdateBounds() {
  MinX = std::min({X1, X2, X3});
  MaxX = std::max({X1, X2, X3});
  MinY = std::min({Y1, Y2, Y3});
  MaxY = std::max({Y1, Y2, Y3});
}
void TKArc::Translate(double dx, double dy) {
  X1 += dx;
  X2 += dx;
  X3 += dx;
  Y1 += dy;
  Y2 += dy;
  Y3 += dy;
  UpdateBounds();
}
void TKArc::Scale(double sx, double sy, double cx, double cy) {
  ScalePoint(X1, Y1, sx, sy, cx, cy);
  ScalePoint(X2, Y2, sx, sy, cx, cy);
  ScalePoint(X3, Y3, sx, sy, cx, cy);
  UpdateBounds();
}
void TKArc::Rotate(double degrees, double cx, double cy) {
  const Rotation r(degrees, cx, cy);
  r.Apply(X1, Y1);
  r.Apply(X2, Y2);
  r.Apply(X3, Y3);
  UpdateBounds();
}
