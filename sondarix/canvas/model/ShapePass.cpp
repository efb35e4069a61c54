#include "sondarix/canvas/model/ShapePass.h"

#include <algorithm>
#include <typeinfo>

#include "platform/PixelMath.h"
#include "sondarix/canvas/model/TKPainter.h"

ShapePass::ShapePass(const CanvasModel& model, int width, int height)
    : Model(&model),
      W(std::max(width, 1)),
      H(std::max(height, 1)),
      Left(model.WorldLeft),
      Right(model.WorldRight),
      Top(model.WorldTop),
      Bottom(model.WorldBottom),
      LayerShown(model.VisibleLayerTable()),
      Cols(W / 60 + 2),
      Rows(H / 60 + 2),
      CellTaken(static_cast<size_t>(Cols) * static_cast<size_t>(Rows), 0) {
  const double worldWidth = Right - Left;
  PixelSize = (worldWidth <= 0 ? 1 : worldWidth) / W;
  HalfPixel = PixelSize * 0.5;
  Contrast = model.GetContrastColor(ContrastFor);
}

// Written so that a NaN bound culls the shape.
bool ShapePass::Shown(const TKShape& s) const {
  return s.Visible && Model->OnVisibleLayer(s, LayerShown) && s.MaxX >= Left && s.MinX <= Right &&
         s.MaxY >= Bottom && s.MinY <= Top;
}

void ShapePass::Redraw(TKPainter& painter, TKShape& text) const { Draw(painter, text); }

void ShapePass::Draw(TKPainter& painter, TKShape& s) const {
  s.Draw(painter, Left, Right, Top, Bottom, W, H);
}

bool ShapePass::DrawShape(TKPainter& painter, TKShape& s) {
  if (s.TypeCode == stText || !Shown(s)) return false;
  if (s.TypeCode == stPoint) {
    if (typeid(s) == typeid(TKPoint)) {
      const auto* point = static_cast<const TKPoint*>(&s);
      // Thinned against the last point drawn only.
      const int px = TruncPixel((point->X - Left) / PixelSize);
      const int py = TruncPixel((Top - point->Y) / PixelSize);
      if (px - LastPx > -3 && px - LastPx < 3 && py - LastPy > -3 && py - LastPy < 3) return false;
      LastPx = px;
      LastPy = py;
    }
  } else if (s.TypeCode != stRectangle && s.TypeCode != stLine) {
    if (s.MaxX - s.MinX < HalfPixel && s.MaxY - s.MinY < HalfPixel) return false;
  }
  const TColor stored = s.PenColor;
  if (stored != ContrastFor) {
    ContrastFor = stored;
    Contrast = Model->GetContrastColor(stored);
  }
  if (Contrast == stored) {
    Draw(painter, s);
  } else {
    s.PenColor = Contrast;
    Draw(painter, s);
    s.PenColor = stored;
  }
  ++DrawnShapes;
  return true;
}

// Texts keep their own pale-colour rule and get no contrast swap.
bool ShapePass::DrawText(TKPainter& painter, TKShape& s) {
  if (!TakeText(s)) return false;
  Draw(painter, s);
  return true;
}

bool ShapePass::TakeText(const TKShape& s) {
  if (s.TypeCode != stText || typeid(s) != typeid(TKText) || !Shown(s)) return false;
  const auto* text = static_cast<const TKText*>(&s);
  const int px = TruncPixel((text->X - Left) / PixelSize);
  const int py = TruncPixel((Top - text->Y) / PixelSize);
  const int col = std::clamp(px / 60, 0, Cols - 1), row = std::clamp(py / 60, 0, Rows - 1);
  char& cell = CellTaken[static_cast<size_t>(row) * static_cast<size_t>(Cols) + static_cast<size_t>(col)];
  if (cell) return false;
  cell = 1;
  ++DrawnTexts;
  return true;
}
