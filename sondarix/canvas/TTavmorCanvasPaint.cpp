// Painting: the back bitmap with background, grid and shapes (culled, points
// thinned, texts decluttered), then the overlays and the scale bar.
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/canvas/model/NiceStep.h"
#include "sondarix/canvas/model/OverlayTexts.h"
#include "sondarix/canvas/model/PixelMath.h"
#include "sondarix/canvas/model/TKPainter.h"

namespace {

constexpr int kMaxDrawnShapes = 500000;
// Bounds the grid loops: at most this many lines per axis, whatever the steps.
constexpr int kMaxGridLines = 10000;

}  // namespace

void TTavmorCanvas::RenderBackBitmap() {
  const int w = ViewWidth, h = ViewHeight;
  if (w <= 0 || h <= 0) return;
  if (!Dirty && BackBitmapImage.width() == w && BackBitmapImage.height() == h) return;
  if (BackBitmapImage.width() != w || BackBitmapImage.height() != h)
    BackBitmapImage = QImage(w, h, QImage::Format_RGB32);
  const TColor back = ColorToRGB(BackColor);
  BackBitmapImage.fill(QColor(back & 0xFF, (back >> 8) & 0xFF, (back >> 16) & 0xFF));
  if (GridOnTop == 0) DrawGrid();
  DrawAllShapes();
  if (GridOnTop == 1) DrawGrid();
  Dirty = false;
}

void TTavmorCanvas::Paint(QPainter& target) {
  if (width() != ViewWidth || height() != ViewHeight) ResizeView(width(), height());
  RenderBackBitmap();
  if (BackBitmapImage.isNull()) return;
  target.drawImage(0, 0, BackBitmapImage);
  TKPainter canvas(target, ViewWidth, ViewHeight);
  DrawRubberBand(canvas);
  DrawDistanceOverlay(canvas);
  DrawDepthLabelsOverlay(canvas);
  DrawEventLabelsOverlay(canvas);
  DrawCurrentDepthOverlay(canvas);
  DrawCurrentSpeedOverlay(canvas);
  DrawGGAOverlay(canvas);
  DrawScaleBar(canvas);
}

void TTavmorCanvas::DrawAllShapes() {
  if (BackBitmapImage.isNull()) return;
  QPainter painter(&BackBitmapImage);
  const int W = std::max(ViewWidth, 1), H = std::max(ViewHeight, 1);
  TKPainter canvas(painter, W, H);

  const std::vector<char> layerShown = VisibleLayerTable();
  const double worldWidth = WorldRight - WorldLeft;
  const double ps = (worldWidth <= 0 ? 1 : worldWidth) / W;
  const double halfPixel = ps * 0.5;

  // Visible, on a shown layer and overlapping the window; written so that a
  // NaN bound culls the shape.
  auto shown = [&](const TKShape& s) {
    return s.Visible && OnVisibleLayer(s, layerShown) && s.MaxX >= WorldLeft &&
           s.MinX <= WorldRight && s.MaxY >= WorldBottom && s.MinY <= WorldTop;
  };
  auto draw = [&](TKShape& s) {
    s.Draw(canvas, WorldLeft, WorldRight, WorldTop, WorldBottom, W, H);
  };

  int drawn = 0;
  int lastPx = -9999, lastPy = -9999;
  for (const auto& owned : Shapes) {
    TKShape& s = *owned;
    if (s.TypeCode == stText || !shown(s)) continue;
    if (s.TypeCode == stPoint) {
      if (const auto* point = dynamic_cast<const TKPoint*>(&s)) {
        // Thinned against the last point drawn only.
        const int px = TruncPixel((point->X - WorldLeft) / ps);
        const int py = TruncPixel((WorldTop - point->Y) / ps);
        if (px - lastPx > -3 && px - lastPx < 3 && py - lastPy > -3 && py - lastPy < 3) continue;
        lastPx = px;
        lastPy = py;
      }
    } else if (s.TypeCode != stRectangle && s.TypeCode != stLine) {
      if (s.MaxX - s.MinX < halfPixel && s.MaxY - s.MinY < halfPixel) continue;
    }
    const TColor stored = s.PenColor;
    const TColor contrast = GetContrastColor(stored);
    s.PenColor = contrast;
    draw(s);
    s.PenColor = stored;
    if (++drawn >= kMaxDrawnShapes) break;
  }

  // Texts: one per 60 x 60 pixel cell, the first in list order wins. They keep
  // their own pale-colour rule and get no contrast swap. The count goes on from
  // the first pass; the pass ends after the text that reaches the limit.
  const int cols = W / 60 + 2, rows = H / 60 + 2;
  std::vector<char> taken(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0);
  for (const auto& owned : Shapes) {
    TKShape& s = *owned;
    if (s.TypeCode != stText || !shown(s)) continue;
    const auto* text = dynamic_cast<const TKText*>(&s);
    if (!text) continue;
    const int px = TruncPixel((text->X - WorldLeft) / ps);
    const int py = TruncPixel((WorldTop - text->Y) / ps);
    const int col = std::clamp(px / 60, 0, cols - 1), row = std::clamp(py / 60, 0, rows - 1);
    char& cell = taken[static_cast<size_t>(row) * static_cast<size_t>(cols) + static_cast<size_t>(col)];
    if (cell) continue;
    cell = 1;
    draw(s);
    if (++drawn >= kMaxDrawnShapes) break;
  }
}

void TTavmorCanvas::DrawGrid() {
  if (!ShowGrid || BackBitmapImage.isNull()) return;
  const double ww = GetWorldWidth(), wh = GetWorldHeight();
  if (!(ww > 0) || !(wh > 0)) return;
  double sx, sy;
  if (!GridAutoScale && GridStepX > 0 && GridStepY > 0) {
    sx = GridStepX;
    sy = GridStepY;
  } else {
    sx = sy = NiceStep(ww, 4);
  }
  QPainter painter(&BackBitmapImage);
  TKPainter canvas(painter, ViewWidth, ViewHeight);
  const int W = ViewWidth, H = ViewHeight;

  // Lines by index, so a step below the coordinates' resolution cannot stall the loop.
  std::vector<double> xs, ys;
  for (double k = std::floor(WorldLeft / sx); static_cast<int>(xs.size()) < kMaxGridLines; k += 1) {
    const double x = k * sx;
    if (!(x <= WorldRight)) break;
    xs.push_back(x);
  }
  for (double k = std::floor(WorldBottom / sy); static_cast<int>(ys.size()) < kMaxGridLines; k += 1) {
    const double y = k * sy;
    if (!(y <= WorldTop)) break;
    ys.push_back(y);
  }

  canvas.Pen.Color = GridColor;
  canvas.Pen.Width = 1;
  canvas.Pen.Style = psDot;
  int px1, py1, px2, py2;
  for (double x : xs) {
    WorldToScreen(x, WorldTop, px1, py1);
    WorldToScreen(x, WorldBottom, px2, py2);
    canvas.MoveTo(px1, py1);
    canvas.LineTo(px2, py2);
  }
  for (double y : ys) {
    WorldToScreen(WorldLeft, y, px1, py1);
    WorldToScreen(WorldRight, y, px2, py2);
    canvas.MoveTo(px1, py1);
    canvas.LineTo(px2, py2);
  }

  canvas.Pen.Style = psSolid;
  canvas.Font = TKPainter::FontState{};
  canvas.Font.Name = QStringLiteral("Tahoma");
  canvas.Font.Size = 8;
  canvas.Font.Color = clBlack;
  canvas.Brush.Color = clWhite;
  canvas.Brush.Style = bsSolid;
  for (double x : xs) {
    const int px = WorldToAbsX(x);
    if (px < 5 || px > W - 50) continue;
    const QString label = GridLabel(x, sx);
    const int tw = canvas.TextWidth(label), th = canvas.TextHeight(label), half = tw / 2;
    canvas.FillRect(px - half - 2, H - th - 4, px + half + 2, H - 2);
    canvas.TextOut(px - half, H - th - 3, label);
  }
  for (double y : ys) {
    const int py = WorldToAbsY(y);
    if (py < 15 || py > H - 20) continue;
    const QString label = GridLabel(y, sy);
    const int tw = canvas.TextWidth(label), th = canvas.TextHeight(label), half = th / 2;
    canvas.FillRect(2, py - half - 1, tw + 6, py + half + 1);
    canvas.TextOut(4, py - half, label);
  }

  if (WorldLeft < 0 && 0 < WorldRight && WorldBottom < 0 && 0 < WorldTop) {
    int ox, oy;
    WorldToScreen(0, 0, ox, oy);
    canvas.Pen.Color = clRed;
    canvas.Pen.Width = 1;
    canvas.Pen.Style = psSolid;
    canvas.MoveTo(0, oy);
    canvas.LineTo(W, oy);
    canvas.MoveTo(ox, 0);
    canvas.LineTo(ox, H);
  }
  canvas.Brush.Style = bsClear;
}

void TTavmorCanvas::DrawScaleBar(TKPainter& canvas) {
  const double ww = GetWorldWidth();
  if (!(ww > 0) || ViewWidth <= 0) return;
  const double ps = ww / ViewWidth;
  // The largest round length whose bar fits in 150 pixels, so bar and label agree.
  const double n = ScaleBarLength(ps, 150);
  if (n <= 0) return;
  const int L = std::clamp(TruncPixel(n / ps), 1, 150);
  const int x = ViewWidth - L - 20, y = ViewHeight - 8 - 20 - 15;

  canvas.Brush.Color = clWhite;
  canvas.Brush.Style = bsSolid;
  canvas.Pen.Color = clBlack;
  canvas.Pen.Width = 1;
  canvas.Pen.Style = psSolid;
  canvas.Pen.Mode = pmCopy;
  canvas.Rectangle(x - 5, y - 5, x + L + 5, y + 8 + 20);
  canvas.Brush.Color = clBlack;
  canvas.FillRect(x, y, x + L / 2, y + 8);
  canvas.Brush.Color = clWhite;
  canvas.FillRect(x + L / 2, y, x + L, y + 8);
  canvas.Brush.Style = bsClear;
  canvas.Rectangle(x, y, x + L, y + 8);

  canvas.Font = TKPainter::FontState{};
  canvas.Font.Name = QStringLiteral("Arial");
  canvas.Font.Size = 8;
  canvas.Font.Color = clBlack;
  const QString text = ScaleBarLabel(n);
  const int tw = canvas.TextWidth(text);
  canvas.TextOut(x + (L - tw) / 2, y + 8 + 2, text);
}
