#include "platform/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/NumberDigits.h"
#include "platform/NumberParsing.h"

namespace {

constexpr int kGeneralPrecision = 15;
constexpr int kMaxPrecision = 18;

// A magnitude rounded to a number of significant digits: digits[0..count) at
// decimal exponent `exponent` (digits[0] stands at 10^exponent); count 0 is zero.
struct Rounded {
  std::array<char, DecimalDigits::kMaxDigits> digits{};
  int count = 0;
  int exponent = 0;
};

// "00" "01" ... "99": two digit characters per division by a hundred.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes the `width` lowest decimal digits of `v` as characters ending just
// before `end`.
void WriteDigitChars(std::uint64_t v, char* end, int width) {
  for (; width >= 2; width -= 2) {
    const std::size_t pair = 2 * static_cast<std::size_t>(v % 100);
    v /= 100;
    *--end = kDigitPairs[pair + 1];
    *--end = kDigitPairs[pair];
  }
  if (width == 1) *--end = static_cast<char>('0' + v % 10);
}

// The eight decimal digits of v < 10^8, leading zeros included: four pairs
// with no chain of divisions between them.
void WriteEightDigits(std::uint32_t v, char* out) {
  const std::uint32_t high = v / 10000;
  const std::uint32_t low = v % 10000;
  std::memcpy(out, &kDigitPairs[2 * (high / 100)], 2);
  std::memcpy(out + 2, &kDigitPairs[2 * (high % 100)], 2);
  std::memcpy(out + 4, &kDigitPairs[2 * (low / 100)], 2);
  std::memcpy(out + 6, &kDigitPairs[2 * (low % 100)], 2);
}

// The rounding below done on the digits as one integer, for the magnitudes
// TruncatedDigitsInteger covers (nearly every coordinate and measurement);
// false for the others. Same rule: the first dropped digit alone decides.
// The kept digits as one integer `kept` of `count` digits, without trailing
// zeros, the first at 10^exponent; count 0 is zero.
bool RoundedInteger(long double magnitude, int maxDigits, int decimals, std::uint64_t& kept, int& count,
                    int& exponent) {
  std::uint64_t digits = 0;
  count = 0;
  if (!TruncatedDigitsInteger(magnitude, maxDigits + 1, digits, exponent)) return false;
  const int keep = std::min(maxDigits, exponent + 1 + decimals);
  if (keep < 0) return true;  // zero
  const int drop = maxDigits + 1 - keep;  // at least the one past the last kept
  // The general form drops just the one digit: no division by a variable.
  const std::uint64_t upToDecider = drop == 1 ? digits : digits / kPowersOfTen[static_cast<std::size_t>(drop - 1)];
  kept = upToDecider / 10;
  const auto decider = upToDecider % 10;
  count = keep;
  if (decider >= 5 && ++kept == kPowersOfTen[static_cast<std::size_t>(keep)]) {
    kept = 1;  // carried out of the first digit: 99.96 -> 100.0, or 0.006 -> 0.01
    count = 1;
    ++exponent;
  }
  while (count > 0 && kept % 10 == 0) {
    kept /= 10;
    --count;
  }
  return true;
}

bool RoundFromInteger(long double magnitude, int maxDigits, int decimals, Rounded& out) {
  std::uint64_t kept = 0;
  int count = 0;
  int exponent = 0;
  if (!RoundedInteger(magnitude, maxDigits, decimals, kept, count, exponent)) return false;
  if (count == 0) return true;  // zero
  out.count = count;
  out.exponent = exponent;
  // Two independent halves, so the chains of divisions by ten run side by side.
  char* end = out.digits.data() + count;
  if (count > 8) {
    WriteDigitChars(kept % 100000000, end, 8);
    WriteDigitChars(kept / 100000000, end - 8, count - 8);
  } else {
    WriteDigitChars(kept, end, count);
  }
  return true;
}

// Rounds |value| half away from zero so that its last kept digit stands at
// 10^-decimals, keeping at most `maxDigits` significant digits. Only the one
// exact digit after the last kept one decides: 5 or more rounds up.
Rounded RoundMagnitude(long double value, int maxDigits, int decimals) {
  Rounded out;
  const long double magnitude = std::fabs(value);
  if (magnitude == 0) return out;
  // Below 10^-(decimals+1) the first digit stands two places past the last
  // decimal: zero, without the digits. (A threshold a little off the exact
  // power only lets values through whose first digit is 1, which round to zero.)
  static constexpr auto kTenths = [] {
    std::array<long double, 41> powers{};
    long double p = 1;
    for (auto& entry : powers) {
      entry = p;
      p /= 10;
    }
    return powers;
  }();
  if (decimals + 1 < static_cast<int>(kTenths.size()) && magnitude < kTenths[static_cast<std::size_t>(decimals + 1)]) {
    return out;
  }
  if (RoundFromInteger(magnitude, maxDigits, decimals, out)) return out;
  const DecimalDigits exact = TruncatedDigits(magnitude, maxDigits + 1);
  const int keep = std::min(maxDigits, exact.exponent + 1 + decimals);
  if (keep < 0) return out;
  auto& digits = out.digits;
  for (int i = 0; i < keep; ++i) digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + exact.digits[static_cast<std::size_t>(i)]);
  out.count = keep;
  out.exponent = exact.exponent;
  if (exact.digits[static_cast<std::size_t>(keep)] >= 5) {
    int i = keep - 1;
    for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i) digits[static_cast<std::size_t>(i)] = '0';
    if (i >= 0) {
      ++digits[static_cast<std::size_t>(i)];
    } else {  // carried out of the first digit: 99.96 -> 100.0, or 0.006 -> 0.01
      digits[0] = '1';
      out.count = std::max(keep, 1);
      ++out.exponent;
    }
  }
  while (out.count > 0 && digits[static_cast<std::size_t>(out.count - 1)] == '0') --out.count;
  if (out.count == 0) out.exponent = 0;
  return out;
}

const char* NonFinite(long double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

// True when the text needs a minus sign: only when something non-zero is
// left after rounding.
// (With something left the value is not zero, so a plain comparison tells
// its sign, and costs less than reading the sign bit of an x87 value.)
bool NeedsSign(long double value, const Rounded& r) { return r.count > 0 && value < 0; }

// "d.dddE-5" with the exponent written without "+" and without leading zeros.
void AppendExponentText(std::string& text, const Rounded& r, bool negative) {
  std::array<char, DecimalDigits::kMaxDigits + 16> buffer{};
  char* out = buffer.data();
  if (negative) *out++ = '-';
  *out++ = r.digits[0];
  if (r.count > 1) {
    *out++ = '.';
    out = std::copy_n(r.digits.data() + 1, r.count - 1, out);
  }
  *out++ = 'E';
  out = std::to_chars(out, buffer.data() + buffer.size(), r.exponent).ptr;
  text.append(buffer.data(), out);
}

// Plain decimal text with at least `minDecimals` decimals and every digit
// held, appended in place at its final length: the new part starts as all
// zeros and the held digits are copied over their places.
void AppendFixedText(std::string& text, const Rounded& r, int minDecimals, bool negative) {
  const int integerDigits = r.count == 0 || r.exponent < 0 ? 1 : r.exponent + 1;
  const int decimals = std::max(minDecimals, r.count - 1 - r.exponent);
  const int length = (negative ? 1 : 0) + integerDigits + (decimals > 0 ? decimals + 1 : 0);
  const std::size_t start = text.size();
  text.resize(start + static_cast<std::size_t>(length), '0');
  char* out = text.data() + start;
  if (negative) *out++ = '-';
  // Digit i stands at 10^(exponent - i): the integer part takes digits
  // 0..exponent, the decimals the ones after.
  const int inInteger = std::clamp(r.exponent + 1, 0, r.count);
  std::copy_n(r.digits.data(), inInteger, out + integerDigits - (r.exponent + 1 > 0 ? r.exponent + 1 : 1));
  out += integerDigits;
  if (decimals > 0) {
    *out++ = '.';
    const int zerosAfterPoint = std::max(0, -(r.exponent + 1));
    std::copy_n(r.digits.data() + inInteger, r.count - inInteger, out + zerosAfterPoint);
  }
}

std::string FixedText(const Rounded& r, int minDecimals, bool negative) {
  std::string text;
  AppendFixedText(text, r, minDecimals, negative);
  return text;
}

// General form with `precision` significant digits: fixed notation from
// 0.0001 up to `precision` integer digits, exponent form outside.
void AppendGeneralText(std::string& text, long double value, int precision) {
  const Rounded r = RoundMagnitude(value, precision, INT_MAX / 2);
  if (r.count == 0) {
    text += '0';
    return;
  }
  const bool fixed = r.exponent >= -4 && r.exponent < precision;
  const bool negative = NeedsSign(value, r);
  if (fixed) {
    AppendFixedText(text, r, 0, negative);
  } else {
    AppendExponentText(text, r, negative);
  }
}

std::string GeneralText(long double value, int precision) {
  std::string text;
  AppendGeneralText(text, value, precision);
  return text;
}

// FloatToStr appended to `text`.
void AppendFloatToStr(std::string& text, long double value) {
  if (!std::isfinite(value)) {
    text += NonFinite(value);
  } else {
    AppendGeneralText(text, value, kGeneralPrecision);
  }
}

[[noreturn]] void ThrowNotFloat(const std::string& text) {
  throw ConversionError("'" + text + "' is not a valid floating point value");
}

[[noreturn]] void ThrowNotInteger(const std::string& text) {
  throw ConversionError("'" + text + "' is not a valid integer value");
}

// The class library trims blanks only (not tabs or line ends).
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::string FloatToStr(long double value) {
  std::string text;
  AppendFloatToStr(text, value);
  return text;
}

std::string FloatToStr(double value) { return FloatToStr(static_cast<long double>(value)); }

std::string FloatToStrJoined(std::initializer_list<long double> values, char separator) {
  // Room for the longest general texts, so the joined text is allocated once.
  constexpr std::size_t kLongestText = 24;
  std::string text;
  text.reserve(values.size() * (kLongestText + 1));
  bool first = true;
  for (const long double value : values) {
    if (!first) text += separator;
    first = false;
    AppendFloatToStr(text, value);
  }
  return text;
}

namespace {

template <typename Number>
bool ReadBackViaDigits(long double value, Number& out) {
  if (!std::isfinite(value)) return false;
  // The common case straight from the rounded integer, without its digit characters.
  std::uint64_t kept = 0;
  int count = 0;
  int exponent = 0;
  const long double magnitude = std::fabs(value);
  if (magnitude != 0 && RoundedInteger(magnitude, kGeneralPrecision, INT_MAX / 2, kept, count, exponent)) {
    if (count == 0) {
      out = 0;
      return true;
    }
    const int exponent10 = exponent - (count - 1);
    if (exponent10 >= -22 && exponent10 <= 22) {
      DecimalParts parts;
      parts.negative = value < 0;
      parts.mantissa = kept;
      parts.exponent10 = exponent10;
      return ConvertDecimal({}, parts, out);
    }
  }
  const Rounded r = RoundMagnitude(value, kGeneralPrecision, INT_MAX / 2);
  if (r.count == 0) {
    out = 0;  // the text "0"
    return true;
  }
  // The text's value is its digits times a power of ten. Within 10^+-22 both
  // are exact in double and long double, and ConvertDecimal rounds their
  // product or quotient once, without reading the text; beyond, it reads the text.
  DecimalParts parts;
  parts.negative = NeedsSign(value, r);
  for (int i = 0; i < r.count; ++i) parts.mantissa = parts.mantissa * 10 + static_cast<unsigned>(r.digits[i] - '0');
  parts.exponent10 = r.exponent - (r.count - 1);
  if (parts.exponent10 >= -22 && parts.exponent10 <= 22) return ConvertDecimal({}, parts, out);
  // One buffer per thread, so the text costs no allocation after the first.
  thread_local std::string text;
  text.clear();
  AppendGeneralText(text, value, kGeneralPrecision);
  return ParseDecimal(text, out);
}

// The largest mantissa a type holds exactly, and the largest power of ten.
constexpr std::uint64_t MaxExactMantissa(double) { return std::uint64_t{1} << 53; }
constexpr std::uint64_t MaxExactMantissa(long double) { return UINT64_MAX; }
constexpr int MaxExactPower(double) { return 22; }
constexpr int MaxExactPower(long double) { return 27; }

template <typename Number>
bool FixedReadBackViaDigits(long double value, int precision, int digits, Number& out) {
  if (!std::isfinite(value)) return false;
  precision = std::clamp(precision, 1, kMaxPrecision);
  digits = std::clamp(digits, 0, kMaxPrecision);
  std::uint64_t kept = 0;
  int count = 0;
  int exponent = 0;
  const long double magnitude = std::fabs(value);
  if (magnitude == 0) {
    out = 0;  // "0.000": no sign
    return true;
  }
  if (RoundedInteger(magnitude, precision, digits, kept, count, exponent)) {
    if (count == 0) {
      out = 0;
      return true;
    }
    const int exponent10 = exponent - (count - 1);
    // Past the precision the text takes the general form: read from the text below.
    if (exponent + 1 <= precision && kept <= MaxExactMantissa(Number{}) &&
        exponent10 >= -MaxExactPower(Number{}) && exponent10 <= MaxExactPower(Number{})) {
      DecimalParts parts;
      parts.negative = value < 0;
      parts.mantissa = kept;
      parts.exponent10 = exponent10;
      return ConvertDecimal({}, parts, out);
    }
  }
  return ParseDecimal(FloatToStrF(value, ffFixed, precision, digits), out);
}

}  // namespace

bool number_text_detail::GeneralReadBack(long double value, double& out) { return ReadBackViaDigits(value, out); }
bool number_text_detail::GeneralReadBack(long double value, long double& out) { return ReadBackViaDigits(value, out); }

bool number_text_detail::FixedReadBack(long double value, int precision, int digits, double& out) {
  return FixedReadBackViaDigits(value, precision, digits, out);
}
bool number_text_detail::FixedReadBack(long double value, int precision, int digits, long double& out) {
  return FixedReadBackViaDigits(value, precision, digits, out);
}

namespace {

void AppendRoundedFixed(std::string& text, long double value, int precision, int digits) {
  if (!std::isfinite(value)) {
    text += NonFinite(value);
    return;
  }
  precision = std::clamp(precision, 1, kMaxPrecision);
  digits = std::clamp(digits, 0, kMaxPrecision);
  const Rounded r = RoundMagnitude(value, precision, digits);
  // An integer part wider than the precision falls back to the general form.
  if (r.exponent + 1 <= precision) {
    AppendFixedText(text, r, digits, NeedsSign(value, r));
  } else {
    AppendGeneralText(text, value, precision);
  }
}

// The fixed text of the common case from the value scaled to an integer:
// below 10^(precision - digits - 1) every digit down to 10^-digits is kept
// and no rounding reaches the precision, so rounding half up on the exact
// product gives the same digits as the rounding of the decimal expansion.
// False outside that range (and for NaN), with `text` untouched.
bool AppendScaledFixed(std::string& text, long double value, int precision, int digits) {
  const number_text_detail::X87Fields fields = number_text_detail::Fields(value);
  std::uint64_t scaled = 0;  // round(|value| x 10^digits), halves up; below 10^17
  if (!number_text_detail::FixedDigits(fields, precision, digits, scaled)) return false;
  // All the digits, a leading "0" before the point included, then the
  // integer ones moved one place to the left to make room for the point.
  int width = 1;
  if (scaled != 0) {
    // floor(log10) from the bit length, corrected by one comparison.
    const int estimate = ((64 - __builtin_clzll(scaled)) * 1233) >> 12;
    width = estimate + (scaled >= kPowersOfTen[static_cast<std::size_t>(estimate)] ? 1 : 0);
  }
  width = std::max(width, digits + 1);
  // 24 digits, leading zeros included, in three independent groups of eight;
  // the text takes the last `width` of them, with room before for the
  // point's shift and the sign.
  std::array<char, 26> buffer{};
  char* const end = buffer.data() + buffer.size();
  constexpr std::uint64_t kGroup = 100000000;
  WriteEightDigits(static_cast<std::uint32_t>(scaled / (kGroup * kGroup)), end - 24);
  WriteEightDigits(static_cast<std::uint32_t>(scaled / kGroup % kGroup), end - 16);
  WriteEightDigits(static_cast<std::uint32_t>(scaled % kGroup), end - 8);
  char* start = end - width;
  if (digits > 0) {
    std::memmove(start - 1, start, static_cast<std::size_t>(width - digits));
    --start;
    end[-digits - 1] = '.';
  }
  if (scaled != 0 && fields.negative) *--start = '-';
  text.append(start, end);
  return true;
}

}  // namespace

std::string FloatToStrF(long double value, TFloatFormat format, int precision, int digits) {
  if (format != ffFixed && format != ffGeneral) {
    throw std::invalid_argument("only the fixed and general number formats are supported");
  }
  std::string text;
  if (format == ffFixed) {
    AppendRoundedFixed(text, value, precision, digits);
  } else if (!std::isfinite(value)) {
    text = NonFinite(value);
  } else {
    AppendGeneralText(text, value, std::clamp(precision, 1, kMaxPrecision));
  }
  return text;
}

void AppendFloatToStrFixed(std::string& text, long double value, int precision, int digits) {
  if (std::isfinite(value) && AppendScaledFixed(text, value, std::clamp(precision, 1, kMaxPrecision),
                                                std::clamp(digits, 0, kMaxPrecision))) {
    return;
  }
  AppendRoundedFixed(text, value, precision, digits);
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
  return FloatToStrF(static_cast<long double>(value), format, precision, digits);
}

std::string FormatFloat(const std::string& format, long double value) {
  // Pictures "0", "0.###" (optional decimals) and "0.000" (fixed decimals).
  const std::size_t dot = format.find('.');
  const std::string whole = format.substr(0, dot);
  const std::string fraction = dot == std::string::npos ? "" : format.substr(dot + 1);
  const auto isPicture = [](const std::string& s, char c) {
    return std::all_of(s.begin(), s.end(), [c](char x) { return x == c; });
  };
  const std::size_t required = fraction.find_first_not_of('0');
  const std::string requiredPart = fraction.substr(0, required);
  const std::string optionalPart = required == std::string::npos ? "" : fraction.substr(required);
  if (whole.empty() || !isPicture(whole, '0') || !isPicture(optionalPart, '#')) {
    throw std::invalid_argument("unsupported number picture '" + format + "'");
  }
  if (!std::isfinite(value)) return NonFinite(value);
  const int decimals = static_cast<int>(fraction.size());
  const Rounded r = RoundMagnitude(value, kGeneralPrecision, decimals);
  // More integer digits than the 15 significant ones: the general form.
  if (r.exponent + 1 > kGeneralPrecision) return GeneralText(value, kGeneralPrecision);
  std::string text = FixedText(r, static_cast<int>(requiredPart.size()), false);
  const std::size_t point = text.find('.');
  const std::size_t integerDigits = point == std::string::npos ? text.size() : point;
  if (integerDigits < whole.size()) text.insert(0, whole.size() - integerDigits, '0');
  if (NeedsSign(value, r)) text.insert(text.begin(), '-');
  return text;
}

std::string IntToStr(long long value) { return std::to_string(value); }

bool TryStrToFloat(const std::string& text, long double& value) {
  return ParseDecimal(TrimBlanks(text), value);
}

bool TryStrToFloat(const std::string& text, double& value) {
  return ParseDecimal(TrimBlanks(text), value);
}

long double StrToFloat(const std::string& text) {
  long double value = 0;
  if (!TryStrToFloat(text, value)) ThrowNotFloat(text);
  return value;
}

long double StrToFloatField(const std::string& caption, const std::string& text) {
  try {
    return StrToFloat(text);
  } catch (const ConversionError& error) {
    throw ConversionError(caption + ": " + error.what());
  }
}

bool TryStrToInt(const std::string& text, int& value) {
  std::string_view t = TrimBlanks(text);
  bool negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  if (t.empty()) return false;
  long long magnitude = 0;
  for (const char c : t) {
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > static_cast<long long>(INT_MAX) + 1) return false;
  }
  const long long result = negative ? -magnitude : magnitude;
  if (result > INT_MAX || result < INT_MIN) return false;
  value = static_cast<int>(result);
  return true;
}

int StrToInt(const std::string& text) {
  int value = 0;
  if (!TryStrToInt(text, value)) ThrowNotInteger(text);
  return value;
}

int StrToIntDef(const std::string& text, int defaultValue) {
  int value = 0;
  return TryStrToInt(text, value) ? value : defaultValue;
}
