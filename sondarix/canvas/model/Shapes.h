#pragma once
// The shape classes of the canvas: geometry in world units (x east, y north),
// pen and brush attributes, flags and the bounding box.
//
// Other parts of the system name some members differently; they mean these:
//   TKShape::Layer -> LayerId, Type -> TypeCode, PenFg -> PenColor,
//   BrushFg -> BrushColor, BrushBg -> BrushBackColor, IsSelected -> Selected,
//   TKText::Text -> Content, Alignment -> Align, Justification -> Justify,
//   TKPoint::Size -> PointSize, TKPolyline::Points -> Vertices,
//   TKRectangle::Extra -> ExtraValue.
#include <QPointF>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/widgets/Colors.h"
#include "sondarix/canvas/model/ShapePool.h"
#include "sondarix/canvas/model/ShapeString.h"

class TKPainter;

// Type codes carried by TKShape::TypeCode.
enum TKShapeType : int32_t {
  stRectangle = 1, stLine = 3, stPolyline = 5, stPolygon = 6, stSpline = 8,
  stArc = 10, stText = 11, stPoint = 17, stCircle = 19, stEllipse = 20
};

class TKShape {
 public:
  virtual ~TKShape() = default;

  // Draws into `painter` for the world window (left, right, top, bottom) shown
  // on a client area of width x height pixels.
  virtual void Draw(TKPainter& painter, double left, double right, double top, double bottom,
                    int width, int height) const = 0;
  // True when the world point (x, y) lies within `tolerance` world units.
  virtual bool HitTest(double x, double y, double tolerance) const = 0;
  virtual void UpdateBounds() = 0;
  virtual void Translate(double dx, double dy) = 0;
  // Factors first, then the fixed point.
  virtual void Scale(double sx, double sy, double cx, double cy) = 0;
  // Counter-clockwise in world coordinates, about (cx, cy).
  virtual void Rotate(double degrees, double cx, double cy) = 0;

  // The colour the shape is drawn in: red while selected.
  TColor DrawingColor() const { return Selected ? clRed : PenColor; }

  // Shapes live in the shape pool: a million track points cost no allocator headers.
  static void* operator new(std::size_t size) { return AllocateShapeBlock(size); }
  static void operator delete(void* block, std::size_t size) noexcept { FreeShapeBlock(block, size); }

  int32_t Id = 0;
  int32_t LayerId = 0;
  int32_t TypeCode = 0;
  TColor PenColor = clBlack;
  int32_t PenWidth = 1;
  int32_t PenStyle = 0;
  TColor BrushColor = clWhite;
  TColor BrushBackColor = clWhite;
  int32_t BrushMode = 0;
  int32_t ZOrder = 0;
  ShapeString Notes;
  ShapeString Text;
  double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
  // The one-byte members last, where they share the padding.
  uint8_t BrushStyle = 1;  // bsClear
  bool Selected = false;
  bool Visible = true;

 private:
  friend class TKShapeList;
  // The shape's place in the drawing order, kept by the shape list that holds
  // it: a larger key is drawn later. Fits the padding after the flags.
  uint32_t ListKey = 0;
};

class TKPoint final : public TKShape {
 public:
  TKPoint() { TypeCode = stPoint; }
  void Draw(TKPainter& painter, double left, double right, double top, double bottom,
            int width, int height) const override;
  bool HitTest(double x, double y, double tolerance) const override;
  void UpdateBounds() override;
  void Translate(double dx, double dy) override;
  void Scale(double sx, double sy, double cx, double cy) override;
  void Rotate(double degrees, double cx, double cy) override;

  int32_t PointSize = 3;  // half-size of the bounding box in world units
  double X = 0, Y = 0, Z = 0;
};

class TKLine : public TKShape {
 public:
  TKLine() { TypeCode = stLine; }
  void Draw(TKPainter& painter, double left, double right, double top, double bottom,
            int width, int height) const override;
  bool HitTest(double x, double y, double tolerance) const override;
  void UpdateBounds() override;
  void Translate(double dx, double dy) override;
  void Scale(double sx, double sy, double cx, double cy) override;
  void Rotate(double degrees, double cx, double cy) override;

  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

class TKCircle : public TKShape {
 public:
  TKCircle() { TypeCode = stCircle; }
  void Draw(TKPainter& painter, double left, double right, double top, double bottom,
            int width, int height) const override;
  bool HitTest(double x, double y, double tolerance) const override;
  void UpdateBounds() override;
  void Translate(double dx, double dy) override;
  // The radius follows the mean of the absolute factors, so a reflection
  // keeps the circle's size.
  void Scale(double sx, double sy, double cx, double cy) override;
  void Rotate(double degrees, double cx, double cy) override;

  double CenterX = 0, CenterY = 0, Radius = 0;
};

class TKRectangle : public TKShape {
 public:
  TKRectangle() { TypeCode = stRectangle; }
  void Draw(TKPainter& painter, double left, double right, double top, double bottom,
            int width, int height) const override;
  bool HitTest(double x, double y, double tolerance) const override;
  void UpdateBounds() override;
  void Translate(double dx, double dy) override;
  void Scale(double sx, double sy, double cx, double cy) override;
  // Stays axis-aligned: only its centre turns about the pivot.
  void Rotate(double degrees, double cx, double cy) override;

  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  double ExtraValue = 0;  // carried by the layout file only
  bool Rounded = false;
  double CornerRadius = 10.0;  // world units
};

class TKEllipse : public TKShape {
 public:
  TKEllipse() { TypeCode = stEllipse; }
  void Draw(TKPainter& painter, double left, double right, double top, double bottom,
            int width, int height) const override;
  bool HitTest(double x, double y, double tolerance) const override;
  void UpdateBounds() override;
  void Translate(double dx, double dy) override;
  void Scale(double sx, double sy, double cx, double cy) override;
  // Stays axis-aligned: only its centre turns about the pivot.
  void Rotate(double degrees, double cx, double cy) override;

  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // opposite corners of the bounding box
};

class TKText final : public TKShape {
 public:
  TKText() { TypeCode = stText; }
  void Draw(TKPainter& painter, double left, double right, double top, double bottom,
            int width, int height) const override;
  bool HitTest(double x, double y, double tolerance) const override;
  void UpdateBounds() override;
  void Translate(double dx, double dy) override;
  void Scale(double sx, double sy, double cx, double cy) override;
  // Turns the text and moves its insertion point about the pivot.
  void Rotate(double degrees, double cx, double cy) override;

  double X = 0, Y = 0;  // insertion point
  QString Content;      // the drawn text
  int32_t FontIndex = 0;
  double Angle = 0;      // degrees
  int32_t Align = 0;     // 0 left, 1 centre, 2 right
  int32_t Justify = 0;   // 0 top, 1 middle, 2 bottom
  double Height = 10.0;  // font points
  QString FontName = QStringLiteral("Arial");
  bool Bold = false, Italic = false;
};

// Polyline, polygon, spline and the three-vertex curve. Vertices are kept in
// double precision: survey coordinates (northings of millions of metres) do
// not fit a float to the centimetre.
class TKPolyline : public TKShape {
 public:
  TKPolyline() { TypeCode = stPolyline; }
  void Draw(TKPainter& painter, double left, double right, double top, double bottom,
            int width, int height) const override;
  bool HitTest(double x, double y, double tolerance) const override;
  void UpdateBounds() override;
  void Translate(double dx, double dy) override;
  void Scale(double sx, double sy, double cx, double cy) override;
  void Rotate(double degrees, double cx, double cy) override;

  void AddPoint(double x, double y);
  double PointX(int i) const;  // 0 outside 0 .. count - 1
  double PointY(int i) const;
  void SetPoint(int i, double x, double y);  // nothing outside 0 .. count - 1
  int PointCount() const { return static_cast<int>(Vertices.size()); }

  std::vector<QPointF> Vertices;
  bool Closed = false;
};

class TKArc : public TKShape {
 public:
  TKArc() { TypeCode = stArc; }
  void Draw(TKPainter& painter, double left, double right, double top, double bottom,
            int width, int height) const override;
  bool HitTest(double x, double y, double tolerance) const override;
  void UpdateBounds() override;
  void Translate(double dx, double dy) override;
  void Scale(double sx, double sy, double cx, double cy) override;
  void Rotate(double degrees, double cx, double cy) override;

  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, X3 = 0, Y3 = 0;  // start, middle, end
};

// Distance from (x, y) to the segment (x1, y1)-(x2, y2); a segment of length
// 0 measures to its first end.
double DistanceToSegment(double x, double y, double x1, double y1, double x2, double y2);
