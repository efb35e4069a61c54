#include "platform/FixedPointText.h"

#include <array>
#include <charconv>

void AppendFixedPointText(std::string& out, double value, int decimals) {
  // The largest double has 309 integer digits; sign, point and up to 64
  // decimals fit beside them.
  std::array<char, 330 + 64> buffer{};
  if (decimals < 0) decimals = 0;
  if (decimals > 64) decimals = 64;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, decimals);
  out.append(buffer.data(), result.ptr);
}

std::string FixedPointText(double value, int decimals) {
  std::string text;
  AppendFixedPointText(text, value, decimals);
  return text;
}
