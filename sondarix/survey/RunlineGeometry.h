#pragma once
// Planned survey lines along a route drawn on the map, in world units
// (metres): perpendicular cross lines at a fixed spacing from the start of
// every route segment, or parallel copies of the whole route at multiples of
// the spacing on both sides. The route copy itself is not part of the plan.
#include <QPointF>
#include <string>
#include <vector>

// More lines than this are refused: a tiny spacing would otherwise make
// unbounded numbers of shapes, and the window regenerates at every keystroke.
inline constexpr int kMaxRunlines = 10000;

struct RunlinePlan {
  bool tooMany = false;                      // refused: more than the limit asked
  std::vector<std::vector<QPointF>> lines;   // open polylines, in drawing order
};

// The spacing and length texts as numbers: one that does not read, or reads
// as zero or less, becomes 10 (spacing) or 100 (length).
double RunlineSpacing(const std::string& text);
double RunlineLength(const std::string& text);

// One line per station d = 0, s, 2s ... (repeated addition) while d <= L on
// each segment of length L >= 0.001, from P + n x length to P - n x length,
// n the unit normal a quarter turn anticlockwise of the segment.
RunlinePlan PerpendicularRunlines(const std::vector<QPointF>& route, double spacing, double length,
                                  int maxLines = kMaxRunlines);

// For k = 1 .. trunc(length / spacing): the left copy (vertex + m x k x
// spacing) then the right copy (vertex - m x k x spacing), m being the end
// segments' normals and at inner vertices the normalised mean of the two
// adjacent normals (kept as it is when shorter than 0.001).
RunlinePlan ParallelRunlines(const std::vector<QPointF>& route, double spacing, double length,
                             int maxLines = kMaxRunlines);
