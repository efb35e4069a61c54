#pragma once
// A named, numbered layer: visibility and the pen and brush new shapes take.
// Other parts of the system call PenColor "PenFg".
#include <QString>
#include <cstdint>

#include "platform/widgets/Colors.h"

struct TKLayer {
  int32_t Id = 0;
  QString Name;  // compared exactly, case-sensitive
  bool Visible = true;
  bool Locked = false;
  int32_t Action = 0;
  TColor PenColor = clBlack;
  int32_t PenWidth = 1;
  int32_t PenStyle = 0;
  TColor BrushColor = clWhite;
  TColor BrushBackColor = clWhite;
  uint8_t BrushStyle = 1;  // bsClear
  int32_t BrushMode = 0;
};
