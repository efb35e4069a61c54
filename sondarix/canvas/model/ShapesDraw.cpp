// Each shape's Draw: world to pixel by truncation, then the class library's
// drawing calls through TKPainter.
#include <algorithm>
#include <cmath>

#include "platform/PixelMath.h"
#include "sondarix/canvas/model/Shapes.h"
#include "sondarix/canvas/model/TKPainter.h"

namespace {

// The world window mapped onto width x height pixels.
struct PixelMap {
  double left, top, sx, sy;
  PixelMap(double l, double r, double t, double b, int width, int height)
      : left(l), top(t), sx(width / (r - l == 0 ? 1.0 : r - l)), sy(height / (t - b == 0 ? 1.0 : t - b)) {}
  QPoint operator()(double x, double y) const {
    return QPoint(TruncPixel((x - left) * sx), TruncPixel((top - y) * sy));
  }
};

void UseShapePen(TKPainter& c, const TKShape& s) {
  c.Pen.Color = s.DrawingColor();
  c.Pen.Width = s.PenWidth;
  c.Pen.Style = psSolid;
}

void UseShapeBrush(TKPainter& c, const TKShape& s) {
  c.Brush.Color = s.BrushColor;
  c.Brush.Style = static_cast<TBrushStyle>(std::min<int>(s.BrushStyle, bsDiagCross));
}

QPoint Trunc(double x, double y) { return QPoint(TruncPixel(x), TruncPixel(y)); }

// Half the marker size of a point drawn with pen width `w` (1 or more), kept
// within the pixel range whatever width a file carried.
int MarkerHalf(int32_t w) { return static_cast<int>(std::min<int64_t>((w + int64_t{1}) / 2, kPixelLimit)); }

}  // namespace

void TKPoint::Draw(TKPainter& c, double l, double r, double t, double b, int w, int h) const {
  if (!Visible) return;
  const QPoint p = PixelMap(l, r, t, b, w, h)(X, Y);
  const TColor color = DrawingColor();
  if (PenWidth <= 0) {
    c.SetPixel(p.x(), p.y(), color);
  } else if (PenWidth == 1) {
    c.SetPixel(p.x(), p.y(), color);
    c.SetPixel(p.x() + 1, p.y(), color);
    c.SetPixel(p.x(), p.y() + 1, color);
    c.SetPixel(p.x() + 1, p.y() + 1, color);
  } else if (PenWidth <= 3) {
    const int half = MarkerHalf(PenWidth);
    c.Brush.Color = color;
    c.Brush.Style = bsSolid;
    c.Pen.Style = psClear;
    c.FillRect(p.x() - half, p.y() - half, p.x() + half + 1, p.y() + half + 1);
    c.Pen.Style = psSolid;
  } else {
    const int half = MarkerHalf(PenWidth);
    c.Pen.Color = color;
    c.Pen.Width = 1;
    c.Pen.Style = psSolid;
    c.Brush.Color = color;
    c.Brush.Style = bsSolid;
    c.Ellipse(p.x() - half, p.y() - half, p.x() + half, p.y() + half);
  }
}

void TKLine::Draw(TKPainter& c, double l, double r, double t, double b, int w, int h) const {
  if (!Visible) return;
  const PixelMap map(l, r, t, b, w, h);
  UseShapePen(c, *this);
  const QPoint a = map(X1, Y1), e = map(X2, Y2);
  c.MoveTo(a.x(), a.y());
  c.LineTo(e.x(), e.y());
}

void TKCircle::Draw(TKPainter& c, double l, double r, double t, double b, int w, int h) const {
  if (!Visible) return;
  const PixelMap map(l, r, t, b, w, h);
  UseShapePen(c, *this);
  UseShapeBrush(c, *this);
  const QPoint centre = map(CenterX, CenterY);
  const int rx = TruncPixel(Radius * map.sx), ry = TruncPixel(Radius * map.sy);
  c.Ellipse(centre.x() - rx, centre.y() - ry, centre.x() + rx, centre.y() + ry);
}

void TKRectangle::Draw(TKPainter& c, double l, double r, double t, double b, int w, int h) const {
  if (!Visible) return;
  const PixelMap map(l, r, t, b, w, h);
  const QPoint p1 = map(X1, Y1), p2 = map(X2, Y2);
  const int left = std::min(p1.x(), p2.x()), right = std::max(p1.x(), p2.x());
  const int top = std::min(p1.y(), p2.y()), bottom = std::max(p1.y(), p2.y());
  if (PenWidth != 0 || BrushStyle != bsSolid || Selected || Rounded) {
    UseShapePen(c, *this);
    UseShapeBrush(c, *this);
    if (Rounded) {
      const int d = TruncPixel(CornerRadius * std::min(map.sx, map.sy));
      c.RoundRect(left, top, right, bottom, d, d);
    } else {
      c.Rectangle(left, top, right, bottom);
    }
  } else {
    c.Brush.Color = BrushColor;
    c.Brush.Style = bsSolid;
    c.FillRect(left, top, right, bottom);
  }
}

void TKEllipse::Draw(TKPainter& c, double l, double r, double t, double b, int w, int h) const {
  if (!Visible) return;
  const PixelMap map(l, r, t, b, w, h);
  UseShapePen(c, *this);
  UseShapeBrush(c, *this);
  const QPoint p1 = map(X1, Y1), p2 = map(X2, Y2);
  c.Ellipse(p1.x(), p1.y(), p2.x(), p2.y());
}

void TKText::Draw(TKPainter& c, double l, double r, double t, double b, int w, int h) const {
  if (!Visible || Content.isEmpty()) return;
  const QPoint p = PixelMap(l, r, t, b, w, h)(X, Y);
  if (p.x() < -500 || p.x() > w + 500 || p.y() < -100 || p.y() > h + 100) return;
  c.Font.Name = FontName;
  c.Font.Size = std::clamp(Height > 0 ? TruncPixel(Height) : 10, 4, 72);
  TColor color = DrawingColor();
  if (!Selected && ((color & 0xFF) + ((color >> 8) & 0xFF) + ((color >> 16) & 0xFF)) / 3 > 200)
    color = clBlack;
  c.Font.Color = color;
  c.Font.Bold = Bold;
  c.Font.Italic = Italic;
  c.Brush.Style = bsClear;
  c.Font.Orientation = Angle == 0 ? 0 : TruncPixel(Angle * 10);
  int x = p.x(), y = p.y();
  if (Align == 1) x -= c.TextWidth(Content) / 2;
  if (Align == 2) x -= c.TextWidth(Content);
  if (Justify == 1) y -= c.TextHeight(Content) / 2;
  if (Justify == 2) y -= c.TextHeight(Content);
  c.TextOut(x, y, Content);
  c.Font.Orientation = 0;
}

void TKPolyline::Draw(TKPainter& c, double l, double r, double t, double b, int w, int h) const {
  if (!Visible || Vertices.size() < 2) return;
  const PixelMap map(l, r, t, b, w, h);
  UseShapePen(c, *this);
  UseShapeBrush(c, *this);
  std::vector<QPoint> px;
  px.reserve(Vertices.size());
  for (const QPointF& v : Vertices) px.push_back(map(v.x(), v.y()));
  if (TypeCode == stSpline) {
    // Uniform Catmull-Rom through every vertex, one Bezier per segment.
    const size_t n = px.size();
    std::vector<QPoint> bez;
    bez.reserve(3 * n + 1);
    bez.push_back(px[0]);
    for (size_t i = 0; i + 1 < n; ++i) {
      const QPointF p1 = px[i], p2 = px[i + 1];
      const QPointF p0 = i == 0 ? 2 * p1 - p2 : QPointF(px[i - 1]);
      const QPointF p3 = i + 2 < n ? QPointF(px[i + 2]) : 2 * p2 - p1;
      const QPointF c1 = p1 + (p2 - p0) / 6, c2 = p2 - (p3 - p1) / 6;
      bez.push_back(Trunc(c1.x(), c1.y()));
      bez.push_back(Trunc(c2.x(), c2.y()));
      bez.push_back(px[i + 1]);
    }
    c.PolyBezier(bez);
  } else if (TypeCode == stArc && px.size() == 3) {
    // Quadratic curve from P0 to P2 with P1 as its control point.
    const QPointF p0 = px[0], p1 = px[1], p2 = px[2];
    const QPointF c1 = p0 + (p1 - p0) * (2.0 / 3), c2 = p2 + (p1 - p2) * (2.0 / 3);
    c.PolyBezier({px[0], Trunc(c1.x(), c1.y()), Trunc(c2.x(), c2.y()), px[2]});
  } else if (Closed && px.size() > 2) {
    c.Polygon(px);
  } else {
    c.Polyline(px);
  }
}

void TKArc::Draw(TKPainter& c, double l, double r, double t, double b, int w, int h) const {
  if (!Visible) return;
  const PixelMap map(l, r, t, b, w, h);
  UseShapePen(c, *this);
  const QPoint a = map(X1, Y1), m = map(X2, Y2), e = map(X3, Y3);
  c.MoveTo(a.x(), a.y());
  c.LineTo(m.x(), m.y());
  c.LineTo(e.x(), e.y());
}
