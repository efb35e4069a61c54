#pragma once
// Key tables of the two on-screen input panels: caption, place and size of
// each key in panel pixels, in creation order.
#include <QString>
#include <vector>

struct KeySpec {
  QString caption;
  int left, top, width, height;
  bool bold;
};

// 170 x 200 panel: 7 8 9 / 4 5 6 / 1 2 3 / Back 0 Enter.
constexpr int kKeypadWidth = 170, kKeypadHeight = 200;
std::vector<KeySpec> NumericKeypadLayout();

// 420 x 200 panel. The 36 character keys come first (digits, then the
// letters row by row), then Shift, Back, Space and Enter.
constexpr int kKeyboardWidth = 420, kKeyboardHeight = 200;
constexpr int kKeyboardCharacterKeys = 36;
std::vector<KeySpec> SimpleKeyboardLayout();
