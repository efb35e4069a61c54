#pragma once
// What a layout file keeps of a canvas, copied out of it in one quick pass on
// the canvas's thread, so that the layout text can then be made on other
// threads, in pieces, while the canvas goes on changing.
//
// The text: 8-bit Windows-1254, lines ending with LF, reals as "%.6f". Line
// breaks inside names and texts become blanks, so a record stays one line; a
// font name that is empty or holds white space is written "0", which the
// reader takes as "the font table's name".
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

  // Appends the record of one shape to records_, or nothing when its type
  // code and class do not make one of the file's kinds.
  void Take(const TKShape& shape);
  // Appends the text of the record at `at` in records_; returns where the next one begins.
  std::size_t AppendRecord(std::string& out, std::size_t at) const;

  std::string head_;  // the comment, WORLD and LAYER lines
  // The records one after another, as compact as they come: each its kind,
  // the shape's layer, pen colour and pen width, then the rest of its fields
  // in the order of its line; a polyline's vertices follow its count.
  std::string records_;
  std::vector<std::pair<QString, QString>> texts_;  // font name and text of each TEXT
  std::vector<std::size_t> pieceEnds_;  // where each piece's records end in records_
  std::size_t pieceBytes_ = 0;          // the text expected of the piece being cut
};
