#pragma once
// Numbers to text and back, independent of the process locale.
// Text forms follow the class library the survey files were first written with,
// so stored files and reports stay byte-identical.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "platform/NumberReadBack.h"

// A failed strict conversion; the message is the class library's text,
// e.g. "'abc' is not a valid floating point value".
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber };

// General form, 15 significant digits, "." always, exponent form outside
// 0.0001 <= |x| < 1e15 ("1E-5", "1.5E20"); "NAN", "INF", "-INF"; -0 -> "0".
std::string FloatToStr(long double value);
std::string FloatToStr(double value);
// FloatToStr of each value, joined by `separator` ("1.5\t-2\t3E-5"), built
// as one string instead of one string per number.
std::string FloatToStrJoined(std::initializer_list<long double> values, char separator);
// The number FloatToStr(value) reads back as (ScanTemplate's "%lf" / "%Lf"),
// without a new string per number: false where that text is no number
// ("NAN", "INF") or overflows the target. Pipelines that pass numbers between steps
// as text use it to get the same values at a fraction of the cost.
// A normal long double read back so reads back as itself: it lies within
// 2^-64 of its text's value, far inside half a unit of the 15th digit.
inline bool FloatToStrReadBack(long double value, double& out);
inline bool FloatToStrReadBack(long double value, long double& out);
// The same for a double, taken apart without the x87 unit.
inline bool FloatToStrReadBack(double value, double& out);
inline bool FloatToStrReadBack(double value, long double& out);

// ffFixed: exactly `digits` decimals (0..18), half away from zero on the exact
// decimal expansion, at most `precision` significant digits (1..18); a result
// that rounds to zero has no sign; the general form when the integer part has
// more digits than `precision`. ffGeneral: FloatToStr with `precision` digits.
// The other formats are not used by the programs and throw std::invalid_argument.
std::string FloatToStrF(long double value, TFloatFormat format, int precision, int digits);
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);
// FloatToStrF(value, ffFixed, precision, digits) appended to `text`, for
// writers of long texts that make no string per number.
void AppendFloatToStrFixed(std::string& text, long double value, int precision, int digits);
// The number FloatToStrF(value, ffFixed, precision, digits) reads back as,
// mostly without the text; false where that text is no number.
inline bool FloatToStrFReadBack(long double value, int precision, int digits, double& out);
inline bool FloatToStrFReadBack(long double value, int precision, int digits, long double& out);
inline bool FloatToStrFReadBack(double value, int precision, int digits, double& out);
inline bool FloatToStrFReadBack(double value, int precision, int digits, long double& out);

// Picture formats "0.#", "0.##", "0.###" ... (optional decimals) and "0.000"
// (fixed decimals), 15 significant digits at most (the general form beyond
// 15 integer digits); other pictures throw std::invalid_argument.
std::string FormatFloat(const std::string& format, long double value);

std::string IntToStr(long long value);

// Strict: optional surrounding blanks, optional sign, digits, one ".",
// optional exponent. No inf/nan/hex/thousands separators. Throws ConversionError.
long double StrToFloat(const std::string& text);
// The same for a settings field: the error message starts with the field's
// caption ("Central Meridian: '' is not a valid floating point value"), so
// the user knows what to correct.
long double StrToFloatField(const std::string& caption, const std::string& text);
bool TryStrToFloat(const std::string& text, long double& value);
bool TryStrToFloat(const std::string& text, double& value);
int StrToInt(const std::string& text);
bool TryStrToInt(const std::string& text, int& value);
int StrToIntDef(const std::string& text, int defaultValue);

namespace number_text_detail {

// The read-backs for the values outside the short way's range, through the
// rounded digits or, at the far ends, the text itself.
bool GeneralReadBack(long double value, double& out);
bool GeneralReadBack(long double value, long double& out);
bool FixedReadBack(long double value, int precision, int digits, double& out);
bool FixedReadBack(long double value, int precision, int digits, long double& out);

// Always inline: in the callers' own code the value's fields are read where
// the value already lies, and the pipelines call these for every number.
template <typename Value, typename Number>
[[gnu::always_inline]] inline bool ReadBack(Value value, Number& out) {
  const X87Fields fields = Fields(value);
  std::uint64_t kept = 0;
  int exponent10 = 0;
  if (GeneralDigits(fields, kept, exponent10)) {
    out = ScaledDecimal<Number>(kept, exponent10, fields.negative);
    return true;
  }
  return GeneralReadBack(value, out);
}

template <typename Value, typename Number>
[[gnu::always_inline]] inline bool FixedFormReadBack(Value value, int precision, int digits, Number& out) {
  const X87Fields fields = Fields(value);
  precision = std::clamp(precision, 1, 18);
  digits = std::clamp(digits, 0, 18);
  std::uint64_t scaled = 0;
  // A double holds every integer up to 2^53 exactly; the digits stay below 10^17 < 2^63.
  if (FixedDigits(fields, precision, digits, scaled) &&
      (std::is_same_v<Number, long double> || scaled <= std::uint64_t{1} << 53)) {
    out = ScaledDecimal<Number>(scaled, -digits, fields.negative && scaled != 0);
    return true;
  }
  return FixedReadBack(value, precision, digits, out);
}

}  // namespace number_text_detail

inline bool FloatToStrReadBack(long double value, double& out) { return number_text_detail::ReadBack(value, out); }
inline bool FloatToStrReadBack(long double value, long double& out) {
  return number_text_detail::ReadBack(value, out);
}
inline bool FloatToStrReadBack(double value, double& out) { return number_text_detail::ReadBack(value, out); }
inline bool FloatToStrReadBack(double value, long double& out) { return number_text_detail::ReadBack(value, out); }
inline bool FloatToStrFReadBack(long double value, int precision, int digits, double& out) {
  return number_text_detail::FixedFormReadBack(value, precision, digits, out);
}
inline bool FloatToStrFReadBack(long double value, int precision, int digits, long double& out) {
  return number_text_detail::FixedFormReadBack(value, precision, digits, out);
}
inline bool FloatToStrFReadBack(double value, int precision, int digits, double& out) {
  return number_text_detail::FixedFormReadBack(value, precision, digits, out);
}
inline bool FloatToStrFReadBack(double value, int precision, int digits, long double& out) {
  return number_text_detail::FixedFormReadBack(value, precision, digits, out);
}
