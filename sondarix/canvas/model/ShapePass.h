#pragma once
// The painting rules for the shapes of one render, applied one shape at a time
// in list order: shapes hidden, on a hidden or missing layer or outside the
// world window are skipped; a point within 3 pixels of the last point drawn is
// thinned away; other shapes (rectangles and lines aside) smaller than half a
// pixel both ways are skipped; texts take one 60 x 60 pixel cell each, the
// first in list order winning it; shapes other than texts are drawn in their
// contrast colour against the background. A full render draws every non-text
// shape, then every text, and stops after kMaxDrawn shapes.
//
// The pass is a value: a render may stop after some shapes, keep the pass, and
// go on later with the shapes that follow, which draws exactly what one
// uninterrupted render would.
#include <vector>

#include "sondarix/canvas/model/CanvasModel.h"

class TKPainter;

class ShapePass {
 public:
  static constexpr int kMaxDrawn = 500000;

  // For the model's world window, background and layer visibility as they are
  // now, on a client area of width x height pixels.
  ShapePass(const CanvasModel& model, int width, int height);

  // Draws a shape other than a text when the rules let it; true when drawn.
  bool DrawShape(TKPainter& painter, TKShape& shape);
  // Draws a text when the rules let it; true when drawn.
  bool DrawText(TKPainter& painter, TKShape& shape);
  // Shapes drawn so far, texts included.
  int Drawn() const { return DrawnCount; }
  bool Full() const { return DrawnCount >= kMaxDrawn; }

 private:
  bool Shown(const TKShape& s) const;
  void Draw(TKPainter& painter, TKShape& s) const;

  const CanvasModel* Model;
  int W, H;
  double Left, Right, Top, Bottom;
  double PixelSize, HalfPixel;
  std::vector<char> LayerShown;
  int LastPx = -9999, LastPy = -9999;
  int Cols, Rows;
  std::vector<char> CellTaken;
  int DrawnCount = 0;
};
