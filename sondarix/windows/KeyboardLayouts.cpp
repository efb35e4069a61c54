#include "sondarix/windows/KeyboardLayouts.h"

std::vector<KeySpec> NumericKeypadLayout() {
  const char* const captions[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "Back", "0", "Enter"};
  std::vector<KeySpec> keys;
  for (int i = 0; i < 12; ++i)
    keys.push_back({captions[i], (i % 3) * 55 + 5, (i / 3) * 50 + 5, 50, 45, true});
  return keys;
}

std::vector<KeySpec> SimpleKeyboardLayout() {
  constexpr int kKey = 38, kPitch = 41;
  std::vector<KeySpec> keys;
  const auto row = [&keys](const char* letters, int firstLeft, int top) {
    for (int k = 0; letters[k] != '\0'; ++k)
      keys.push_back({QString(QChar(letters[k])), firstLeft + kPitch * k, top, kKey, kKey, false});
  };
  row("1234567890", 3, 3);
  row("QWERTYUIOP", 3, 44);
  row("ASDFGHJKL", 22, 85);
  row("ZXCVBNM", 54, 126);
  keys.push_back({"Shift", 3, 126, 48, kKey, false});
  keys.push_back({"Back", 341, 126, 53, kKey, false});
  keys.push_back({"Space", 44, 167, 250, kKey, false});
  keys.push_back({"Enter", 297, 167, 80, kKey, true});
  return keys;
}
