#pragma once
// Drawing with the class library's semantics over QPainter: a pen, brush and
// font state; MoveTo/LineTo; Rectangle, FillRect, Ellipse and RoundRect whose
// right and bottom edges are exclusive; alternate-fill polygons; TextOut
// placing the top of the text cell. Antialiasing is off. Coordinates handed to
// QPainter are clipped to a guard box around the client area, so far-off
// geometry neither overflows nor stalls the rasteriser.
#include <QFont>
#include <QFontMetrics>
#include <optional>
#include <QPainter>
#include <QPoint>
#include <QStaticText>
#include <QString>
#include <vector>

#include "platform/widgets/Colors.h"

enum TPenStyle { psSolid = 0, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode { pmCopy = 0, pmXor };
enum TBrushStyle { bsSolid = 0, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal,
                   bsCross, bsDiagCross };

// Size in pixels of a font of `points` at the screen's 96 dots per inch, at
// most 2^20.
int FontPixelSize(int points);

class TKPainter {
 public:
  struct PenState {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
  };
  struct BrushState {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
  };
  struct FontState {
    QString Name = QStringLiteral("Arial");
    int Size = 8;  // points
    bool Bold = false, Italic = false;
    TColor Color = clBlack;
    int Orientation = 0;  // tenths of a degree, counter-clockwise
  };

  // Paints on `painter`'s device, whose client area is width x height pixels.
  TKPainter(QPainter& painter, int width, int height);
  ~TKPainter();
  TKPainter(const TKPainter&) = delete;
  TKPainter& operator=(const TKPainter&) = delete;

  PenState Pen;
  BrushState Brush;
  FontState Font;

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Rectangle(int x1, int y1, int x2, int y2);
  void FillRect(int x1, int y1, int x2, int y2);  // brush only, no outline
  void Ellipse(int x1, int y1, int x2, int y2);
  void RoundRect(int x1, int y1, int x2, int y2, int rx, int ry);
  void Polygon(const std::vector<QPoint>& points);  // alternate fill
  void Polyline(const std::vector<QPoint>& points);
  void PolyBezier(const std::vector<QPoint>& points);  // 1 + 3n points
  void TextOut(int x, int y, const QString& text);
  // TextOut of a text laid out beforehand (PrepareText) for the current font:
  // much cheaper for texts drawn at every paint, such as labels.
  QStaticText PrepareText(const QString& text);
  void TextOut(int x, int y, const QStaticText& text);
  int TextWidth(const QString& text);
  int TextHeight(const QString& text);
  void SetPixel(int x, int y, TColor color);

 private:
  void ApplyPen();
  void ApplyBrush();
  void ApplyFont();
  void ApplyMode();
  bool PenVisible() const { return Pen.Style != psClear; }
  bool BrushVisible() const { return Brush.Style != bsClear; }
  int ClampX(int x) const;
  int ClampY(int y) const;
  // Puts (x1, y1) at the top left of the box and clamps both corners.
  void OrderAndClampBox(int& x1, int& y1, int& x2, int& y2) const;
  // Clips the segment to the guard box; false when nothing of it remains.
  bool ClipSegment(double& x1, double& y1, double& x2, double& y2) const;
  std::vector<QPointF> ClipPolygon(const std::vector<QPoint>& points) const;

  QPainter& P;
  int Width, Height;
  QImage* Image = nullptr;  // set when pixels can be written directly
  uchar* ImageBits = nullptr;
  qsizetype ImageStride = 0;
  int ImageWidth = 0, ImageHeight = 0;
  QPoint PenPos;
  // What QPainter currently holds, to skip redundant state changes.
  PenState AppliedPen;
  BrushState AppliedBrush;
  FontState AppliedFont;
  bool PenApplied = false, BrushApplied = false, FontApplied = false;
  std::optional<QFontMetrics> Metrics;  // of the applied font
  TPenMode AppliedMode = pmCopy;
};
