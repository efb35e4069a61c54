#pragma once
// What a layout file keeps of a canvas, copied out of it in one quick pass on
// the canvas's thread, so that the layout text can then be made on other
// threads, in pieces, while the canvas goes on changing.
//
// The text: 8-bit Windows-1254, lines ending with LF, reals as "%.6f". Line
// breaks inside names and texts become blanks, so a record stays one line; a
// font name that is empty or holds white space is written "0", which the
// reader takes as "the font table's name".
#include <QPointF>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/DateTime.h"
#include "platform/widgets/Colors.h"

class CanvasModel;
class TKShape;

class LayoutSnapshot {
 public:
  // The layout of `canvas`, stamped with the local time `created`.
  LayoutSnapshot(const CanvasModel& canvas, TDateTime created);

  // The layout text is pieces 0 .. Pieces() - 1 joined in order; the first
  // begins with the comment lines, the WORLD line and the LAYER lines. Several
  // threads may make pieces at once.
  std::size_t Pieces() const;
  std::string Piece(std::size_t index) const;

 private:
  enum class Kind : uint8_t { Line, Circle, Point, Text, Polyline, Polygon, Spline, Arc3p, Arc, Rectangle, Ellipse };

  // One record: its reals in the order of the line, the pen, and what only
  // some kinds have.
  struct Record {
    Kind kind = Kind::Line;
    uint8_t brushStyle = 0;  // RECTANGLE
    bool bold = false, italic = false;  // TEXT
    int32_t layer = 0;
    TColor colour = 0;
    int32_t width = 0;
    // The vertex count of a polyline, the font index of a TEXT, the brush colour of a RECTANGLE.
    int32_t number = 0;
    // Where a polyline's vertices begin in vertices_, or a TEXT's strings in texts_.
    std::size_t first = 0;
    double reals[6] = {};
  };

  void Take(const TKShape& shape);
  void AppendRecord(std::string& out, const Record& record) const;

  std::string head_;  // the comment, WORLD and LAYER lines
  std::vector<Record> records_;
  std::vector<QPointF> vertices_;
  std::vector<std::pair<QString, QString>> texts_;  // font name and text of each TEXT
  std::vector<std::size_t> pieceEnds_;  // the record after each piece's last
  std::size_t pieceBytes_ = 0;          // the text expected of the piece being cut
};
