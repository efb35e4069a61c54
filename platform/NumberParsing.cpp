#include "platform/NumberParsing.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string>

#include "platform/NumberReadBack.h"

namespace {

// The parts of `text`; false when it is not exactly a decimal number.
bool ReadShape(std::string_view text, DecimalParts& shape) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) shape.negative = text[i++] == '-';
  int digitCount = 0;
  int significant = 0;
  bool dot = false;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      ++digitCount;
      AddMantissaDigit(shape, c - '0', dot, significant);
    } else if (c == '.' && !dot) {
      dot = true;
    } else {
      break;
    }
  }
  if (digitCount == 0) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    const std::size_t start = i;
    long exponent = 0;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
      if (exponent < 1000000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (i == start) return false;
    shape.exponent10 += negativeExponent ? -exponent : exponent;
  }
  return i == n;
}

locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

// Exact when the mantissa and the power of ten are both exact in T: then one
// multiplication or division rounds once, correctly.
template <typename T>
bool FastPath(const DecimalParts& s, std::uint64_t maxMantissa, long maxPower, T& value) {
  if (!s.exact || s.mantissa > maxMantissa || s.exponent10 > maxPower || s.exponent10 < -maxPower) {
    return false;
  }
  const T m = static_cast<T>(s.mantissa);
  value = s.exponent10 >= 0 ? m * number_text_detail::kExactPowersOfTen<T>[static_cast<std::size_t>(s.exponent10)]
                            : m / number_text_detail::kExactPowersOfTen<T>[static_cast<std::size_t>(-s.exponent10)];
  if (s.negative) value = -value;
  return true;
}

template <typename T, typename Convert>
bool ConvertWith(std::string_view text, const DecimalParts& parts, T& value, std::uint64_t maxMantissa,
                 long maxPower, Convert convert) {
  T result;
  if (!FastPath(parts, maxMantissa, maxPower, result)) {
    const std::string copy(text);
    result = convert(copy.c_str(), nullptr, CLocale());
  }
  if (!std::isfinite(result)) return false;
  value = result;
  return true;
}

constexpr std::uint64_t kLongDoubleMantissa = UINT64_MAX;
constexpr std::uint64_t kDoubleMantissa = std::uint64_t{1} << 53;
constexpr std::uint64_t kFloatMantissa = std::uint64_t{1} << 24;

}  // namespace

bool ConvertDecimal(std::string_view text, const DecimalParts& parts, long double& value) {
  return ConvertWith(text, parts, value, kLongDoubleMantissa, 27, strtold_l);
}

bool ConvertDecimal(std::string_view text, const DecimalParts& parts, double& value) {
  return ConvertWith(text, parts, value, kDoubleMantissa, 22, strtod_l);
}

bool ConvertDecimal(std::string_view text, const DecimalParts& parts, float& value) {
  return ConvertWith(text, parts, value, kFloatMantissa, 10, strtof_l);
}

bool ParseDecimal(std::string_view text, long double& value) {
  DecimalParts parts;
  return ReadShape(text, parts) && ConvertDecimal(text, parts, value);
}

bool ParseDecimal(std::string_view text, double& value) {
  DecimalParts parts;
  return ReadShape(text, parts) && ConvertDecimal(text, parts, value);
}

bool ParseDecimal(std::string_view text, float& value) {
  DecimalParts parts;
  return ReadShape(text, parts) && ConvertDecimal(text, parts, value);
}
