#include "sondarix/formats/DxfValues.h"

#include <limits>

#include "platform/NumberParsing.h"

namespace {

bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The C library's isspace in the C locale.
bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipDigits(std::string_view text, std::size_t i) {
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i;
}

}  // namespace

std::string_view TrimDxfLine(std::string_view line) {
  while (!line.empty() && IsTrimmed(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsTrimmed(line.back())) line.remove_suffix(1);
  return line;
}

int32_t DxfInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; i < text.size() && IsDigit(text[i]); ++i)
    if (value < kLimit) value = value * 10 + (text[i] - '0');
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

double DxfReal(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && IsCSpace(text[start])) ++start;
  std::size_t i = start;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t integerEnd = SkipDigits(text, i);
  bool digits = integerEnd > i;
  i = integerEnd;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fractionEnd = SkipDigits(text, i + 1);
    digits = digits || fractionEnd > i + 1;
    i = fractionEnd;
  }
  if (!digits) return 0;
  // An exponent counts only when digits follow it, as strtod reads "1e" as 1.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t e = i + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    const std::size_t exponentEnd = SkipDigits(text, e);
    if (exponentEnd > e) i = exponentEnd;
  }
  double value = 0;
  return ParseDecimal(text.substr(start, i - start), value) ? value : 0.0;
}

TColor AciToColor(int32_t index) {
  static constexpr TColor kStandard[] = {0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000,
                                         0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
  if (index >= 1 && index <= 9) return kStandard[index - 1];
  if (index < 10 || index > 255) return -1;
  const int32_t red = (17 * index) % 256, green = (37 * index) % 256, blue = (53 * index) % 256;
  return red | green << 8 | blue << 16;
}
