#include "platform/NumberParsing.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

// The shape of a decimal number, read once; the mantissa digits are kept when
// they fit 19 digits so the common short numbers convert without the C library.
struct DecimalShape {
  bool valid = false;
  bool negative = false;
  std::uint64_t mantissa = 0;  // the significant digits, when `exact`
  bool exact = true;           // false when more than 19 significant digits
  long exponent10 = 0;         // value = mantissa * 10^exponent10
};

DecimalShape ReadShape(std::string_view text) {
  DecimalShape shape;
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
      if (dot) --shape.exponent10;
      if (significant == 0 && c == '0') continue;
      if (++significant <= 19) {
        shape.mantissa = shape.mantissa * 10 + static_cast<std::uint64_t>(c - '0');
      } else {
        shape.exact = false;
      }
    } else if (c == '.' && !dot) {
      dot = true;
    } else {
      break;
    }
  }
  if (digitCount == 0) return shape;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    const std::size_t start = i;
    long exponent = 0;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
      if (exponent < 1000000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (i == start) return shape;
    shape.exponent10 += negativeExponent ? -exponent : exponent;
  }
  shape.valid = i == n;
  return shape;
}

locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

// Powers of ten exactly representable in the given type.
template <typename T>
T ExactPowerOfTen(long k) {
  T p = 1;
  for (long i = 0; i < k; ++i) p *= 10;
  return p;
}

// Exact when the mantissa and the power of ten are both exact in T: then one
// multiplication or division rounds once, correctly.
template <typename T>
bool FastPath(const DecimalShape& s, std::uint64_t maxMantissa, long maxPower, T& value) {
  if (!s.exact || s.mantissa > maxMantissa || s.exponent10 > maxPower || s.exponent10 < -maxPower) {
    return false;
  }
  const T m = static_cast<T>(s.mantissa);
  value = s.exponent10 >= 0 ? m * ExactPowerOfTen<T>(s.exponent10)
                            : m / ExactPowerOfTen<T>(-s.exponent10);
  if (s.negative) value = -value;
  return true;
}

template <typename T, typename Convert>
bool Parse(std::string_view text, T& value, std::uint64_t maxMantissa, long maxPower, Convert convert) {
  const DecimalShape shape = ReadShape(text);
  if (!shape.valid) return false;
  T result;
  if (!FastPath(shape, maxMantissa, maxPower, result)) {
    const std::string copy(text);
    result = convert(copy.c_str(), nullptr, CLocale());
  }
  if (!std::isfinite(result)) return false;
  value = result;
  return true;
}

}  // namespace

bool IsDecimalSyntax(std::string_view text) { return ReadShape(text).valid; }

bool ParseDecimal(std::string_view text, long double& value) {
  return Parse(text, value, UINT64_MAX, 27, strtold_l);
}

bool ParseDecimal(std::string_view text, double& value) {
  return Parse(text, value, std::uint64_t{1} << 53, 22, strtod_l);
}

bool ParseDecimal(std::string_view text, float& value) {
  return Parse(text, value, std::uint64_t{1} << 24, 10, strtof_l);
}
