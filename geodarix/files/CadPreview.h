#pragma once
// The drawing preview: the model's vertices on a white plane with a dotted
// grid whose step follows the zoom, points red, lines blue, polygons green,
// north up; and the view changes of the wheel and the middle mouse button.
#include <cstdint>

#include "geodarix/files/CadGeometryLists.h"

class QPainter;

// Pixels per grid unit and the grid point at the centre of a W x H view.
struct CadView {
  double scale;
  double cx;
  double cy;
  int width;
  int height;
  int Column(double x) const;  // saturated: far off-screen instead of overflowing
  int Row(double y) const;
};

CadView ComputeCadView(const CadGeometryLists& model, int width, int height);

void DrawCadGrid(const CadGeometryLists& model, QPainter& canvas, int width, int height);
void DrawCadEntities(const CadGeometryLists& model, QPainter& canvas, int width, int height);

// Wheel: zoom in by 1.2 for a positive delta, out otherwise, within 0.1 .. 100.
void ZoomCadView(CadGeometryLists& model, int wheelDelta);

// Middle press at (x, y) at tick `now`: true when it starts a drag, false when
// it is the second press within 500 ms and reset the view instead.
bool PressCadMiddle(CadGeometryLists& model, int x, int y, uint32_t now);
// A move while dragging: the drawing follows the mouse.
void DragCadView(CadGeometryLists& model, int x, int y, int width, int height);
