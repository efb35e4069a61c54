#include "sondarix/canvas/model/TKPainter.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Pixels beyond the client area that geometry may still reach before it is clipped.
constexpr int kGuard = 1 << 20;

QColor RgbOf(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

Qt::BrushStyle QtBrushStyle(TBrushStyle style) {
  switch (style) {
    case bsSolid: return Qt::SolidPattern;
    case bsClear: return Qt::NoBrush;
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::BDiagPattern;
    case bsBDiagonal: return Qt::FDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
  }
  return Qt::SolidPattern;
}

bool SamePen(const TKPainter::PenState& a, const TKPainter::PenState& b) {
  return a.Color == b.Color && a.Width == b.Width && a.Style == b.Style;
}

}  // namespace

int FontPixelSize(int points) {
  // Sizes come from settings edits and files unchecked; beyond a million
  // pixels a glyph is far larger than any screen anyway.
  constexpr int64_t kLargest = 1 << 20;
  return points > 0 ? static_cast<int>(std::min((int64_t{points} * 96 + 36) / 72, kLargest)) : 1;
}

TKPainter::TKPainter(QPainter& painter, int width, int height)
    : P(painter), Width(std::max(width, 0)), Height(std::max(height, 0)) {
  P.setRenderHint(QPainter::Antialiasing, false);
  P.setRenderHint(QPainter::TextAntialiasing, false);
  auto* image = dynamic_cast<QImage*>(P.device());
  if (image && (image->format() == QImage::Format_RGB32 ||
                image->format() == QImage::Format_ARGB32_Premultiplied ||
                image->format() == QImage::Format_ARGB32) &&
      P.transform().isIdentity()) {
    // The painter holds the image, so its pixels stay where they are.
    Image = image;
    ImageBits = image->bits();
    ImageStride = image->bytesPerLine();
    ImageWidth = image->width();
    ImageHeight = image->height();
  }
}

TKPainter::~TKPainter() {
  if (P.isActive()) P.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TKPainter::ApplyMode() {
  if (PenApplied && AppliedMode == Pen.Mode) return;
  P.setCompositionMode(Pen.Mode == pmXor ? QPainter::RasterOp_SourceXorDestination
                                         : QPainter::CompositionMode_SourceOver);
  AppliedMode = Pen.Mode;
}

void TKPainter::ApplyPen() {
  ApplyMode();
  if (PenApplied && SamePen(AppliedPen, Pen)) return;
  if (Pen.Style == psClear) {
    P.setPen(Qt::NoPen);
  } else {
    QPen pen(RgbOf(Pen.Color));
    const int w = std::max(Pen.Width, 1);
    pen.setWidth(w);
    if (w > 1) {
      pen.setCapStyle(Qt::RoundCap);
      pen.setJoinStyle(Qt::RoundJoin);
    }
    switch (Pen.Style) {
      case psDash: pen.setDashPattern({6, 2}); break;
      case psDot: pen.setDashPattern({1, 1}); break;
      case psDashDot: pen.setDashPattern({6, 2, 1, 2}); break;
      case psDashDotDot: pen.setDashPattern({6, 2, 1, 2, 1, 2}); break;
      default: break;
    }
    P.setPen(pen);
  }
  AppliedPen = Pen;
  PenApplied = true;
}

void TKPainter::ApplyBrush() {
  if (BrushApplied && AppliedBrush.Color == Brush.Color && AppliedBrush.Style == Brush.Style) return;
  P.setBrush(Brush.Style == bsClear ? QBrush(Qt::NoBrush)
                                    : QBrush(RgbOf(Brush.Color), QtBrushStyle(Brush.Style)));
  AppliedBrush = Brush;
  BrushApplied = true;
}

void TKPainter::ApplyFont() {
  if (!FontApplied || AppliedFont.Name != Font.Name || AppliedFont.Size != Font.Size ||
      AppliedFont.Bold != Font.Bold || AppliedFont.Italic != Font.Italic) {
    QFont f(Font.Name);
    f.setPixelSize(FontPixelSize(Font.Size));
    f.setBold(Font.Bold);
    f.setItalic(Font.Italic);
    f.setStyleStrategy(QFont::NoAntialias);
    P.setFont(f);
    Metrics.emplace(P.fontMetrics());
  }
  AppliedFont = Font;
  FontApplied = true;
}

int TKPainter::ClampX(int x) const { return std::clamp(x, -kGuard, Width + kGuard); }
int TKPainter::ClampY(int y) const { return std::clamp(y, -kGuard, Height + kGuard); }

void TKPainter::OrderAndClampBox(int& x1, int& y1, int& x2, int& y2) const {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  x1 = ClampX(x1), x2 = ClampX(x2), y1 = ClampY(y1), y2 = ClampY(y2);
}

bool TKPainter::ClipSegment(double& x1, double& y1, double& x2, double& y2) const {
  // Liang-Barsky against the guard box.
  const double minX = -kGuard, maxX = Width + kGuard, minY = -kGuard, maxY = Height + kGuard;
  const double dx = x2 - x1, dy = y2 - y1;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - minX, maxX - x1, y1 - minY, maxY - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
  }
  const double ox = x1, oy = y1;
  x1 = ox + t0 * dx;
  y1 = oy + t0 * dy;
  x2 = ox + t1 * dx;
  y2 = oy + t1 * dy;
  return true;
}

std::vector<QPointF> TKPainter::ClipPolygon(const std::vector<QPoint>& points) const {
  // Sutherland-Hodgman against the four guard edges; inside the guard box the
  // outline is unchanged.
  std::vector<QPointF> poly(points.begin(), points.end());
  const double lo[2] = {-static_cast<double>(kGuard), -static_cast<double>(kGuard)};
  const double hi[2] = {static_cast<double>(Width) + kGuard, static_cast<double>(Height) + kGuard};
  for (int edge = 0; edge < 4 && !poly.empty(); ++edge) {
    const int axis = edge / 2;
    const bool low = edge % 2 == 0;
    const double bound = low ? lo[axis] : hi[axis];
    auto coord = [axis](const QPointF& p) { return axis == 0 ? p.x() : p.y(); };
    auto inside = [&](const QPointF& p) { return low ? coord(p) >= bound : coord(p) <= bound; };
    std::vector<QPointF> out;
    out.reserve(poly.size() + 4);
    for (size_t i = 0; i < poly.size(); ++i) {
      const QPointF& cur = poly[i];
      const QPointF& prev = poly[(i + poly.size() - 1) % poly.size()];
      const bool curIn = inside(cur), prevIn = inside(prev);
      if (curIn != prevIn) {
        const double t = (bound - coord(prev)) / (coord(cur) - coord(prev));
        out.push_back(prev + (cur - prev) * t);
      }
      if (curIn) out.push_back(cur);
    }
    poly.swap(out);
  }
  return poly;
}

void TKPainter::MoveTo(int x, int y) { PenPos = QPoint(x, y); }

void TKPainter::LineTo(int x, int y) {
  const QPoint from = PenPos;
  PenPos = QPoint(x, y);
  if (!PenVisible()) return;
  // A line of no length in a thin solid pen is the one pixel QPainter sets
  // for it; a large drawing seen from afar is mostly such lines.
  if (from == PenPos && Image && Pen.Style == psSolid && Pen.Mode == pmCopy && Pen.Width <= 1 &&
      !P.hasClipping()) {
    SetPixel(x, y, Pen.Color);
    return;
  }
  double x1 = from.x(), y1 = from.y(), x2 = x, y2 = y;
  if (!ClipSegment(x1, y1, x2, y2)) return;
  ApplyPen();
  P.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void TKPainter::Rectangle(int x1, int y1, int x2, int y2) {
  OrderAndClampBox(x1, y1, x2, y2);
  if (BrushVisible()) {
    ApplyMode();
    P.fillRect(QRect(x1, y1, x2 - x1, y2 - y1),
               QBrush(RgbOf(Brush.Color), QtBrushStyle(Brush.Style)));
  }
  if (!PenVisible()) return;
  ApplyPen();
  if (x2 - x1 <= 1 || y2 - y1 <= 1) {
    // A degenerate box still shows as a line of the pen.
    P.drawLine(x1, y1, std::max(x1, x2 - 1), std::max(y1, y2 - 1));
    return;
  }
  P.setBrush(Qt::NoBrush);
  BrushApplied = false;
  P.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void TKPainter::FillRect(int x1, int y1, int x2, int y2) {
  OrderAndClampBox(x1, y1, x2, y2);
  ApplyMode();
  P.fillRect(QRect(x1, y1, x2 - x1, y2 - y1),
             QBrush(RgbOf(Brush.Color), Brush.Style == bsClear ? Qt::SolidPattern
                                                               : QtBrushStyle(Brush.Style)));
}

void TKPainter::Ellipse(int x1, int y1, int x2, int y2) {
  OrderAndClampBox(x1, y1, x2, y2);
  if (x2 - x1 < 1 || y2 - y1 < 1) return;
  // Traced as a polygon through the pixel centres of the box's edge pixels, so
  // the outline stays inside the box, right and bottom edges excluded.
  const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
  const double rx = (x2 - x1 - 1) / 2.0, ry = (y2 - y1 - 1) / 2.0;
  const int n = std::clamp(static_cast<int>((rx + ry) * 2), 16, 1440);
  std::vector<QPointF> outline;
  outline.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double a = 2 * 3.141592653589793 * i / n;
    outline.emplace_back(cx + rx * std::cos(a), cy + ry * std::sin(a));
  }
  ApplyMode();
  if (BrushVisible()) {
    P.setPen(Qt::NoPen);
    P.setBrush(QBrush(RgbOf(Brush.Color), QtBrushStyle(Brush.Style)));
    P.drawPolygon(outline.data(), n);
    PenApplied = BrushApplied = false;
    if (!PenVisible()) {
      // Without an outline the fill still reaches the box's edge pixels.
      P.setPen(QPen(RgbOf(Brush.Color), 1));
      P.drawPolygon(outline.data(), n);
    }
  }
  if (PenVisible()) {
    ApplyPen();
    P.setBrush(Qt::NoBrush);
    BrushApplied = false;
    P.drawPolygon(outline.data(), n);
  }
}

void TKPainter::RoundRect(int x1, int y1, int x2, int y2, int rx, int ry) {
  OrderAndClampBox(x1, y1, x2, y2);
  if (x2 - x1 < 1 || y2 - y1 < 1) return;
  ApplyPen();
  ApplyBrush();
  // rx and ry are the corner ellipse's width and height.
  P.drawRoundedRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1), std::max(rx, 0) / 2.0,
                    std::max(ry, 0) / 2.0, Qt::AbsoluteSize);
}

void TKPainter::Polygon(const std::vector<QPoint>& points) {
  if (points.size() < 2) return;
  const std::vector<QPointF> clipped = ClipPolygon(points);
  if (clipped.size() < 2) return;
  ApplyPen();
  ApplyBrush();
  P.drawPolygon(clipped.data(), static_cast<int>(clipped.size()), Qt::OddEvenFill);
}

void TKPainter::Polyline(const std::vector<QPoint>& points) {
  if (points.size() < 2 || !PenVisible()) return;
  ApplyPen();
  const QRect guard(-kGuard, -kGuard, Width + 2 * kGuard, Height + 2 * kGuard);
  const bool inside = std::all_of(points.begin(), points.end(),
                                  [&guard](const QPoint& p) { return guard.contains(p); });
  if (inside) {
    P.drawPolyline(points.data(), static_cast<int>(points.size()));
    return;
  }
  for (size_t i = 1; i < points.size(); ++i) {
    double x1 = points[i - 1].x(), y1 = points[i - 1].y(), x2 = points[i].x(), y2 = points[i].y();
    if (ClipSegment(x1, y1, x2, y2)) P.drawLine(QPointF(x1, y1), QPointF(x2, y2));
  }
  PenPos = points.back();
}

void TKPainter::PolyBezier(const std::vector<QPoint>& points) {
  if (points.size() < 4 || !PenVisible()) return;
  ApplyPen();
  auto clamp = [this](const QPoint& p) { return QPointF(ClampX(p.x()), ClampY(p.y())); };
  QPainterPath path(clamp(points[0]));
  for (size_t i = 1; i + 2 < points.size(); i += 3)
    path.cubicTo(clamp(points[i]), clamp(points[i + 1]), clamp(points[i + 2]));
  P.setBrush(Qt::NoBrush);
  BrushApplied = false;
  P.drawPath(path);
}

void TKPainter::TextOut(int x, int y, const QString& text) {
  if (text.isEmpty()) return;
  ApplyFont();
  ApplyMode();
  const QFontMetrics& fm = *Metrics;
  if (Font.Orientation == 0) {
    if (BrushVisible())
      P.fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()), RgbOf(Brush.Color));
    P.setPen(RgbOf(Font.Color));
    PenApplied = false;
    P.drawText(QPoint(x, y + fm.ascent()), text);
    return;
  }
  P.save();
  P.translate(x, y);
  P.rotate(-Font.Orientation / 10.0);
  if (BrushVisible())
    P.fillRect(QRect(0, 0, fm.horizontalAdvance(text), fm.height()), RgbOf(Brush.Color));
  P.setPen(RgbOf(Font.Color));
  P.drawText(QPoint(0, fm.ascent()), text);
  P.restore();
  PenApplied = BrushApplied = false;
}

QStaticText TKPainter::PrepareText(const QString& text) {
  ApplyFont();
  QStaticText prepared(text);
  prepared.setTextFormat(Qt::PlainText);
  prepared.prepare(QTransform(), P.font());
  return prepared;
}

void TKPainter::TextOut(int x, int y, const QStaticText& text) {
  ApplyFont();
  ApplyMode();
  P.setPen(RgbOf(Font.Color));
  PenApplied = false;
  P.drawStaticText(QPoint(x, y), text);
}

int TKPainter::TextWidth(const QString& text) {
  ApplyFont();
  return Metrics->horizontalAdvance(text);
}

int TKPainter::TextHeight(const QString&) {
  ApplyFont();
  return Metrics->height();
}

void TKPainter::SetPixel(int x, int y, TColor color) {
  if (x < 0 || y < 0 || x >= Width || y >= Height) return;
  if (Image && Pen.Mode == pmCopy && x < ImageWidth && y < ImageHeight) {
    reinterpret_cast<QRgb*>(ImageBits + static_cast<qsizetype>(y) * ImageStride)[x] =
        qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    return;
  }
  ApplyMode();
  P.fillRect(QRect(x, y, 1, 1), RgbOf(color));
}
