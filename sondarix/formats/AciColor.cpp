#include "sondarix/formats/AciColor.h"

TColor AciToColor(int32_t index) {
  static constexpr TColor kStandard[] = {0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000,
                                         0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
  if (index >= 1 && index <= 9) return kStandard[index - 1];
  if (index < 10 || index > 255) return -1;
  const int32_t red = (17 * index) % 256, green = (37 * index) % 256, blue = (53 * index) % 256;
  return red | green << 8 | blue << 16;
}
