#pragma once
// Decimal text to binary floating point, correctly rounded to the target type
// and independent of the process locale.
#include <cstdint>
#include <string_view>

// `text` must be exactly a decimal number: optional sign, digits with at most
// one "." (at least one digit), optional exponent "e"/"E" with optional sign
// and at least one digit. False for any other text and for a result that
// overflows to infinity (no inf, nan, hex or blanks). Underflow gives 0 or a
// subnormal, as the C library does.
bool ParseDecimal(std::string_view text, long double& value);
bool ParseDecimal(std::string_view text, double& value);
bool ParseDecimal(std::string_view text, float& value);

// A decimal number already split up by a reader that walked its digits:
// value = (negative ? -1 : 1) * mantissa * 10^exponent10, where `mantissa`
// holds the first 19 significant digits and `exact` says there were no more.
struct DecimalParts {
  bool negative = false;
  std::uint64_t mantissa = 0;
  bool exact = true;
  long exponent10 = 0;
};

// Adds one mantissa digit (after the decimal point when `fraction`); leading
// zeros only move the exponent. Inline: readers call it for every digit.
inline void AddMantissaDigit(DecimalParts& parts, int digit, bool fraction, int& significantDigits) {
  if (fraction) --parts.exponent10;
  if (significantDigits == 0 && digit == 0) return;
  if (++significantDigits <= 19) {
    parts.mantissa = parts.mantissa * 10 + static_cast<std::uint64_t>(digit);
  } else {
    parts.exact = false;
  }
}

// Adds the run of digits that starts at text[i] (after the decimal point when
// `fraction`), as AddMantissaDigit would one by one, and returns the index
// just past the run. Readers of long lines of numbers call it for every field.
inline std::size_t AddMantissaDigits(DecimalParts& parts, std::string_view text, std::size_t i, bool fraction,
                                     int& significantDigits) {
  const std::size_t n = text.size();
  const std::size_t start = i;
  if (significantDigits == 0) {
    while (i < n && text[i] == '0') ++i;  // leading zeros only move the exponent
  }
  for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (++significantDigits <= 19) {
      parts.mantissa = parts.mantissa * 10 + static_cast<std::uint64_t>(text[i] - '0');
    } else {
      parts.exact = false;
    }
  }
  if (fraction) parts.exponent10 -= static_cast<long>(i - start);
  return i;
}

// The value of `text`, a decimal number as above whose parts are `parts`:
// short numbers convert from the parts, long ones from the text. False on
// overflow to infinity.
bool ConvertDecimal(std::string_view text, const DecimalParts& parts, long double& value);
bool ConvertDecimal(std::string_view text, const DecimalParts& parts, double& value);
bool ConvertDecimal(std::string_view text, const DecimalParts& parts, float& value);
