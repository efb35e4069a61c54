// Painting: the back bitmap with background, grid and shapes (culled, points
// thinned, texts decluttered), then the overlays and the scale bar.
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/canvas/model/NiceStep.h"
#include "sondarix/canvas/model/OverlayTexts.h"
#include "platform/PixelMath.h"
#include "sondarix/canvas/model/TKPainter.h"

namespace {

// Bounds the grid loops: at most this many lines per axis, whatever the steps.
constexpr int kMaxGridLines = 10000;

QColor BackgroundColor(TColor color) {
  const TColor back = ColorToRGB(color);
  return QColor(back & 0xFF, (back >> 8) & 0xFF, (back >> 16) & 0xFF);
}

}  // namespace

TTavmorCanvas::ViewState TTavmorCanvas::CurrentView() const {
  return ViewState{ViewWidth,  ViewHeight,    WorldLeft, WorldRight,    WorldTop,
                   WorldBottom, BackColor,    GridColor, ShowGrid,      GridAutoScale,
                   GridStepX,  GridStepY,     GridOnTop, VisibleLayerTable()};
}

void TTavmorCanvas::RenderBackBitmap() {
  const int w = ViewWidth, h = ViewHeight;
  if (w <= 0 || h <= 0) return;
  if (!Dirty && BackBitmapImage.width() == w && BackBitmapImage.height() == h) return;
  if (!KeepsLastingPart()) {
    RenderAfresh(false);
    Dirty = false;
    return;
  }
  const ViewState view = CurrentView();
  const uint32_t changedFrom = Shapes.ChangedFrom();
  Shapes.ForgetChanges();
  if (changedFrom <= Culling.End()) Culling.Clear();
  // Layers changed since the last render are likely to change again (the
  // vessel is redrawn at every tick): the index and the lasting part stop
  // before their shapes.
  const std::vector<int32_t> changing = Shapes.LayersChangedAfter(ChangesAtLastRender);
  ChangesAtLastRender = Shapes.ChangeCount();
  CoverSettledShapes(changing);
  // A view that moves at every render (the map following the vessel) gains
  // nothing from a lasting part: it is drawn straight into the back bitmap,
  // and a lasting part starts once the view holds still.
  const bool viewHeld = view == LastView;
  LastView = view;
  if (!viewHeld) {
    Lasting.Valid = false;
    RenderAfresh(true);
    Dirty = false;
    return;
  }
  if (!Lasting.Valid || !(Lasting.View == view) || changedFrom <= Lasting.End) StartLastingPart(view);
  const PendingShapes pending = ShapesAfter(Lasting.End);
  const size_t absorbed = Lasting.Capped ? pending.size() : ExtendLastingPart(pending, changing);
  if (Lasting.Capped) {
    ComposeCappedBackBitmap();
  } else if (static_cast<size_t>(Lasting.Pass->Drawn()) + (pending.size() - absorbed) + 1 <
             static_cast<size_t>(ShapePass::kMaxDrawn)) {
    ComposeBackBitmap(pending, absorbed);
  } else {
    // Texts would meet the limit: which ones it leaves out depends on every
    // shape before them, which only a render of the whole view sees in order.
    Lasting.Valid = false;
    RenderAfresh(true);
  }
  Dirty = false;
}

void TTavmorCanvas::RenderAfresh(bool throughIndex) {
  if (BackBitmapImage.size() != QSize(ViewWidth, ViewHeight) || !BackBitmapImage.isDetached())
    BackBitmapImage = QImage(ViewWidth, ViewHeight, QImage::Format_RGB32);
  BackBitmapImage.fill(BackgroundColor(BackColor));
  if (GridOnTop == 0) DrawGrid();
  DrawShapes(throughIndex ? ShapesAfter(0) : PendingShapes{{}, &Shapes, 0});
  if (GridOnTop == 1) DrawGrid();
}

void TTavmorCanvas::CoverSettledShapes(const std::vector<int32_t>& changing) {
  // Small drawings are quicker to look through whole.
  constexpr size_t kIndexFrom = 20000;
  if (Shapes.size() < kIndexFrom) {
    Culling.Clear();
    return;
  }
  size_t end = Shapes.PositionAfter(Culling.End());
  while (end < Shapes.size() &&
         std::find(changing.begin(), changing.end(), Shapes[end]->LayerId) == changing.end())
    ++end;
  Culling.Cover(Shapes, end);
}

TTavmorCanvas::PendingShapes TTavmorCanvas::ShapesAfter(uint32_t key) const {
  PendingShapes pending;
  if (Culling.End() > key && Culling.Narrow(WorldLeft, WorldRight, WorldBottom, WorldTop)) {
    Culling.Query(WorldLeft, WorldRight, WorldBottom, WorldTop, key, pending.Found);
    key = Culling.End();
  }
  pending.List = &Shapes;
  pending.From = Shapes.PositionAfter(key);
  return pending;
}

void TTavmorCanvas::StartLastingPart(const ViewState& view) {
  Lasting.View = view;
  if (Lasting.Shapes.size() != QSize(ViewWidth, ViewHeight) || !Lasting.Shapes.isDetached())
    Lasting.Shapes = QImage(ViewWidth, ViewHeight, QImage::Format_RGB32);
  Lasting.Shapes.fill(BackgroundColor(BackColor));
  if (GridOnTop == 0) DrawGridInto(Lasting.Shapes);
  Lasting.Texts.clear();
  Lasting.End = 0;
  Lasting.Capped = false;
  Lasting.Pass.emplace(*this, ViewWidth, ViewHeight);
  Lasting.Valid = true;
}

size_t TTavmorCanvas::ExtendLastingPart(const PendingShapes& pending, const std::vector<int32_t>& changing) {
  ShapePass& pass = *Lasting.Pass;
  std::optional<QPainter> shapesPainter;
  std::optional<TKPainter> shapes;
  size_t next = 0;
  for (; next < pending.size(); ++next) {
    TKShape& s = pending[next];
    if (std::find(changing.begin(), changing.end(), s.LayerId) != changing.end()) break;
    if (s.TypeCode == stText) {
      if (pass.TakeText(s)) Lasting.Texts.push_back(&s);
    } else {
      if (!shapes) {
        shapesPainter.emplace(&Lasting.Shapes);
        shapes.emplace(*shapesPainter, ViewWidth, ViewHeight);
      }
      pass.DrawShape(*shapes, s);
    }
    Lasting.End = TKShapeList::KeyOf(s);
    if (pass.DrawnOtherThanTexts() >= ShapePass::kMaxDrawn) {
      Lasting.Capped = true;
      return next + 1;
    }
  }
  return next;
}

void TTavmorCanvas::ComposeCappedBackBitmap() {
  // A render that reaches its limit before the texts draws the shapes up to
  // the limit, which the lasting part holds, then only the first text it can.
  BackBitmapImage = Lasting.Shapes;
  {
    QPainter painter(&BackBitmapImage);
    TKPainter canvas(painter, ViewWidth, ViewHeight);
    ShapePass texts(*this, ViewWidth, ViewHeight);
    for (const auto& s : Shapes)
      if (texts.DrawText(canvas, *s)) break;
  }
  if (GridOnTop == 1) DrawGrid();
}

void TTavmorCanvas::ComposeBackBitmap(const PendingShapes& pending, size_t from) {
  BackBitmapImage = Lasting.Shapes;
  const size_t n = pending.size();
  if (from == n && Lasting.Texts.empty() && GridOnTop != 1) return;
  ShapePass pass = *Lasting.Pass;
  {
    QPainter painter(&BackBitmapImage);
    TKPainter canvas(painter, ViewWidth, ViewHeight);
    for (size_t i = from; i < n; ++i) pass.DrawShape(canvas, pending[i]);
  }
  {
    QPainter painter(&BackBitmapImage);
    TKPainter canvas(painter, ViewWidth, ViewHeight);
    for (TKShape* text : Lasting.Texts) pass.Redraw(canvas, *text);
    for (size_t i = from; i < n; ++i) pass.DrawText(canvas, pending[i]);
  }
  if (GridOnTop == 1) DrawGrid();
}

void TTavmorCanvas::Paint(QPainter& target) {
  if (width() != ViewWidth || height() != ViewHeight) ResizeView(width(), height());
  SettleRestoredWorld();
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

void TTavmorCanvas::DrawAllShapes() { DrawShapes(PendingShapes{{}, &Shapes, 0}); }

void TTavmorCanvas::DrawShapes(const PendingShapes& shapes) {
  if (BackBitmapImage.isNull()) return;
  QPainter painter(&BackBitmapImage);
  TKPainter canvas(painter, std::max(ViewWidth, 1), std::max(ViewHeight, 1));
  ShapePass pass(*this, ViewWidth, ViewHeight);
  // Every shape but the texts, then the texts over them; the count goes on
  // from the first pass, which ends the second after the text reaching it.
  for (size_t i = 0; i < shapes.size(); ++i)
    if (pass.DrawShape(canvas, shapes[i]) && pass.Full()) break;
  for (size_t i = 0; i < shapes.size(); ++i)
    if (pass.DrawText(canvas, shapes[i]) && pass.Full()) break;
}

void TTavmorCanvas::DrawGrid() { DrawGridInto(BackBitmapImage); }

void TTavmorCanvas::DrawGridInto(QImage& image) {
  if (!ShowGrid || image.isNull()) return;
  const double ww = GetWorldWidth(), wh = GetWorldHeight();
  if (!(ww > 0) || !(wh > 0)) return;
  double sx, sy;
  if (!GridAutoScale && GridStepX > 0 && GridStepY > 0) {
    sx = GridStepX;
    sy = GridStepY;
  } else {
    sx = sy = NiceStep(ww, 4);
  }
  QPainter painter(&image);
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
  const int x = ViewWidth - L - 20;
  int y = ViewHeight - 8 - 20 - 15;
  // A box in the same corner (F2, F3) would hide the bar or be hidden by it:
  // the bar moves up until it sits clear of both boxes.
  for (int moved = 0; moved < 2; ++moved) {
    const QRect bar(QPoint(x - 5, y - 5), QPoint(x + L + 5, y + 8 + 20));
    for (const QRect& box : {DepthBoxDrawn, StatusBoxDrawn})
      if (box.isValid() && box.intersects(bar)) y -= bar.bottom() - box.top() + 4;
  }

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
