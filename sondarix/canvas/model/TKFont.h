#pragma once
// An entry of the canvas's font table; new texts take their font from it.
#include <QString>
#include <cstdint>

struct TKFont {
  QString Name;
  int32_t Size = 10;  // points
  bool Bold = false;
  bool Italic = false;
};
