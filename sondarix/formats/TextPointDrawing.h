#pragma once
// The points of a text-point file onto a canvas layer, a few at a time, so
// the window thread can fill the map between its timers: each point with its
// height, two decimals, as a label centred on it.
#include <cstddef>
#include <cstdint>

#include "sondarix/formats/ImportDrawing.h"

class CanvasModel;

class TextPointDrawing {
 public:
  explicit TextPointDrawing(TextPointRead read);

  // Draws up to `count` more points on `layer`; false once all are drawn.
  bool DrawSome(CanvasModel& canvas, int32_t layer, std::size_t count);
  std::size_t Drawn() const { return drawn_; }
  std::size_t Total() const { return read_.points.size(); }
  // The points drawn so far, the first one's id and the lines skipped.
  const TextPointImport& Result() const { return result_; }

 private:
  TextPointRead read_;
  std::size_t drawn_ = 0;
  TextPointImport result_;
};
