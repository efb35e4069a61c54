// The world window: mapping between world coordinates and client pixels, and
// the operations that move the window.
#include <algorithm>
#include <cmath>

#include "sondarix/canvas/model/CanvasModel.h"
#include "platform/PixelMath.h"

namespace {

// Widens the box left..right x bottom..top about its centre, in the one
// direction that gives it the width-to-height ratio `aspect`.
void FitToAspect(double& left, double& right, double& bottom, double& top, double aspect) {
  const double w = right - left, h = top - bottom;
  if (w / (h <= 0 ? 1 : h) > aspect) {
    const double cy = (bottom + top) / 2, half = w / aspect / 2;
    bottom = cy - half;
    top = cy + half;
  } else {
    const double cx = (left + right) / 2, half = h * aspect / 2;
    left = cx - half;
    right = cx + half;
  }
}

}  // namespace

void CanvasModel::WorldToScreen(double x, double y, int& px, int& py) const {
  const double w = WorldRight - WorldLeft, h = WorldTop - WorldBottom;
  const double sx = ViewWidth / (w == 0 ? 1.0 : w);
  const double sy = ViewHeight / (h == 0 ? 1.0 : h);
  px = TruncPixel((x - WorldLeft) * sx);
  py = TruncPixel((WorldTop - y) * sy);
}

void CanvasModel::ScreenToWorld(int px, int py, double& x, double& y) const {
  const int w = ViewWidth <= 0 ? 1 : ViewWidth;
  const int h = ViewHeight <= 0 ? 1 : ViewHeight;
  x = WorldLeft + px * (WorldRight - WorldLeft) / w;
  y = WorldTop - py * (WorldTop - WorldBottom) / h;
}

int CanvasModel::WorldToAbsX(double x) const {
  int px = 0, py = 0;
  WorldToScreen(x, 0, px, py);
  return px;
}

int CanvasModel::WorldToAbsY(double y) const {
  int px = 0, py = 0;
  WorldToScreen(0, y, px, py);
  return py;
}

void CanvasModel::WorldSet(double left, double top, double right, double bottom) {
  WorldLeft = left;
  WorldTop = top;
  WorldRight = right;
  WorldBottom = bottom;
  worldFitPending_ = false;
  Dirty = true;
  InvalidateView();
}

void CanvasModel::WorldPan(double dx, double dy) {
  restoredLeft_ += dx;
  restoredRight_ += dx;
  restoredBottom_ += dy;
  restoredTop_ += dy;
  WorldLeft += dx;
  WorldRight += dx;
  WorldBottom += dy;
  WorldTop += dy;
  Dirty = true;
  InvalidateView();
}

void CanvasModel::WorldZoom(int, double factor, double x, double y) {
  double e = 1 - factor;
  if (e <= 0) e = 0.1;
  if (e > 10) e = 10;
  double w = GetWorldWidth(), h = GetWorldHeight();
  if (w <= 0) w = 1;
  if (h <= 0) h = 1;
  double w2 = w * e;
  if (e < 1 && w2 < kMinZoomWidth) w2 = std::min(w, kMinZoomWidth);
  // A view with no area (hidden, collapsed) has no aspect to take: the window
  // keeps its own, and the next resize fits it.
  const bool hasArea = ViewWidth > 0 && ViewHeight > 0;
  const double h2 = hasArea ? w2 / (static_cast<double>(ViewWidth) / ViewHeight) : h * e;
  const double fx = (x - WorldLeft) / w, fy = (y - WorldBottom) / h;
  WorldLeft = x - w2 * fx;
  WorldRight = x + w2 * (1 - fx);
  WorldBottom = y - h2 * fy;
  WorldTop = y + h2 * (1 - fy);
  worldFitPending_ = false;
  Dirty = true;
  InvalidateView();
}

void CanvasModel::ResetWorld() {
  WorldLeft = 0;
  WorldRight = 1000;
  WorldBottom = 0;
  WorldTop = 1000;
}

void CanvasModel::WorldExtents() {
  worldFitPending_ = false;
  double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
  bool counted = false;
  for (const auto& s : Shapes) {
    if (!s->Visible) continue;
    // Written so that NaN bounds are skipped as well.
    if (!(s->MinX >= -1e15 && s->MaxX <= 1e15 && s->MinY >= -1e15 && s->MaxY <= 1e15 &&
          s->MinX <= s->MaxX && s->MinY <= s->MaxY))
      continue;
    minX = std::min(minX, s->MinX);
    minY = std::min(minY, s->MinY);
    maxX = std::max(maxX, s->MaxX);
    maxY = std::max(maxY, s->MaxY);
    counted = true;
  }
  if (!counted) {
    ResetWorld();
    Dirty = true;
    InvalidateView();
    return;
  }
  // A single point or shapes on one line would give an empty box: give the
  // flat dimension the other's size (1000 m when both are flat) about the centre.
  double bw = maxX - minX, bh = maxY - minY;
  if (bw <= 0 || bh <= 0) {
    const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    if (bw <= 0 && bh <= 0) bw = bh = 1000;
    else if (bw <= 0) bw = bh;
    else bh = bw;
    minX = cx - bw / 2, maxX = cx + bw / 2;
    minY = cy - bh / 2, maxY = cy + bh / 2;
  }
  minX -= bw * 0.05;
  maxX += bw * 0.05;
  minY -= bh * 0.05;
  maxY += bh * 0.05;
  WorldLeft = minX;
  WorldRight = maxX;
  WorldBottom = minY;
  WorldTop = maxY;
  // A view with no area yet (hidden, collapsed) has no aspect to fit: keep the
  // box, and the next resize fits it.
  if (ViewWidth > 0 && ViewHeight > 0)
    FitToAspect(WorldLeft, WorldRight, WorldBottom, WorldTop, static_cast<double>(ViewWidth) / ViewHeight);
  Dirty = true;
  InvalidateView();
}

void CanvasModel::ResizeView(int width, int height) {
  ViewWidth = width;
  ViewHeight = height;
  if (width > 0 && height > 0) {
    if (worldFitPending_) {
      WorldLeft = restoredLeft_;
      WorldRight = restoredRight_;
      WorldBottom = restoredBottom_;
      WorldTop = restoredTop_;
    }
    FitToAspect(WorldLeft, WorldRight, WorldBottom, WorldTop, static_cast<double>(width) / height);
  }
  Dirty = true;
}

void CanvasModel::FitRestoredWorld() {
  restoredLeft_ = WorldLeft;
  restoredRight_ = WorldRight;
  restoredBottom_ = WorldBottom;
  restoredTop_ = WorldTop;
  worldFitPending_ = true;
  ResizeView(ViewWidth, ViewHeight);
}
