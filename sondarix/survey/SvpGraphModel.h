#pragma once
// What the sound-velocity graph editor computes without a window: the points
// of the averaged list, the mapping between (SV, depth) and paint-box pixels,
// the automatic ranges, the wheel zoom, the hit test and the lasso, and the
// list text the points are written back as.
#include <QPoint>
#include <string>
#include <vector>

struct TSVPPoint {
  int Depth = 0;       // whole metres
  double SV = 0;       // m/s
  int Hits = 1;        // samples behind the value
  bool Selected = false;
};

// The plot inside a paint box: SV across, depth growing downward.
struct SvpGraphView {
  int MarginLeft = 60, MarginRight = 20, MarginTop = 20, MarginBottom = 40;
  int Width = 0, Height = 0;  // the paint box
  // The automatic ranges' starting values: an empty list shows no grid line.
  double MinSV = 1600, MaxSV = 1300, MinDepth = 10000, MaxDepth = 0;

  int PlotWidth() const { return Width - MarginLeft - MarginRight; }
  int PlotHeight() const { return Height - MarginTop - MarginBottom; }
  int SVToX(double sv) const;
  int DepthToY(double depth) const;
  double XToSV(int x) const;
  double YToDepth(int y) const;

  // Widens the starting ranges to the points and adds a 5 % SV margin (of at
  // least 10 m/s of span); nothing without points.
  void AutoRange(const std::vector<TSVPPoint>& points);
  // One wheel step at paint-box (x, y): zoom in for a positive delta, out
  // otherwise, keeping the value under the cursor in place; spans stay >= 5.
  void WheelZoom(int x, int y, int delta);
  // Depth grid step: 10 m, 50 m beyond a 200 m span, 100 m beyond 500 m.
  double DepthGridStep() const;
};

// A pixel position from a computed value: far or non-finite values are held
// inside a range that the painter and integer arithmetic can take.
int PixelFromValue(double value);

// Grid values first, first + step ... up to last, at most `limit` of them,
// so a far zoom cannot stall painting.
std::vector<double> GridValues(double first, double last, double step, int limit = 2000);

// The first point whose screen position lies less than 8 px from (x, y) on
// both axes, or -1.
int FindPointAt(const std::vector<TSVPPoint>& points, const SvpGraphView& view, int x, int y);

// A dragged point takes the SV under the cursor when it lies in 1300..1700
// m/s; false (nothing changed) otherwise. The depth never changes.
bool DragPointTo(TSVPPoint& point, double sv);

// Even-odd rule in integer arithmetic; false with fewer than 3 lasso points.
bool PointInLasso(const std::vector<QPoint>& lasso, int px, int py);
// Every point's selection becomes whether the lasso holds its screen position.
void SelectInLasso(std::vector<TSVPPoint>& points, const std::vector<QPoint>& lasso, const SvpGraphView& view);

// Lines "depth,SV[,hits]" read with "%d,%lf,%d" (hits 1 when missing); lines
// without a depth and an SV are skipped.
std::vector<TSVPPoint> LoadSvpPoints(const std::vector<std::string>& lines);

// One line "depth,SV,hits" per point in the list's order (SV with 2 decimals).
std::string SvpPointLine(const TSVPPoint& point);

// The points written back by depth: line d for depth d for d = 0 .. maxDepth,
// empty lines for depths without a point, a depth given twice keeping the
// later point. Points outside 0..maxDepth are left out and counted in `dropped`.
std::vector<std::string> SvpPointsByDepth(const std::vector<TSVPPoint>& points, int maxDepth, int& dropped);
