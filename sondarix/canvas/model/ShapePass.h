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
  // Counts a text as drawn when the rules let it, without drawing it yet;
  // Redraw draws it, and draws a text taken or drawn before again.
  bool TakeText(const TKShape& shape);
  void Redraw(TKPainter& painter, TKShape& text) const;
  // Shapes drawn so far, texts included, and those other than texts.
  int Drawn() const { return DrawnShapes + DrawnTexts; }
  int DrawnOtherThanTexts() const { return DrawnShapes; }
  bool Full() const { return Drawn() >= kMaxDrawn; }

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
  int DrawnShapes = 0, DrawnTexts = 0;
  // The contrast colour last worked out, and the colour it is for.
  TColor ContrastFor = 0, Contrast = 0;
};
