#include "exchange/DxfValues.h"

#include <limits>

#include "platform/NumberParsing.h"

namespace {

bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The C library's isspace in the C locale.
bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "inf" or "nan" in any case at the start of `text`, as strtod takes them.
bool SpellsNonFinite(std::string_view text) {
  if (text.size() < 3) return false;
  char lower[3];
  for (int k = 0; k < 3; ++k) lower[k] = static_cast<char>(text[static_cast<std::size_t>(k)] | 0x20);
  const std::string_view word(lower, 3);
  return word == "inf" || word == "nan";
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
  bool nonFinite = false;
  return DxfReal(text, nonFinite);
}

// One pass over the digits, which the number-text module converts.
double DxfReal(std::string_view text, bool& nonFinite) {
  std::size_t start = 0;
  while (start < text.size() && IsCSpace(text[start])) ++start;
  DecimalParts parts;
  std::size_t i = start;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) parts.negative = text[i++] == '-';
  int significant = 0;
  const std::size_t integerStart = i;
  i = AddMantissaDigits(parts, text, i, false, significant);
  bool digits = i > integerStart;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fractionStart = i + 1;
    i = AddMantissaDigits(parts, text, fractionStart, true, significant);
    digits = digits || i > fractionStart;
  }
  if (!digits) {
    if (SpellsNonFinite(text.substr(integerStart))) nonFinite = true;
    return 0;
  }
  // An exponent counts only when digits follow it, as strtod reads "1e" as 1.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t e = i + 1;
    bool negativeExponent = false;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) negativeExponent = text[e++] == '-';
    long exponent = 0;
    const std::size_t exponentStart = e;
    for (; e < text.size() && IsDigit(text[e]); ++e)
      if (exponent < 1000000) exponent = exponent * 10 + (text[e] - '0');
    if (e > exponentStart) {
      parts.exponent10 += negativeExponent ? -exponent : exponent;
      i = e;
    }
  }
  double value = 0;
  if (ConvertDecimal(text.substr(start, i - start), parts, value)) return value;
  nonFinite = true;  // overflow
  return 0;
}
