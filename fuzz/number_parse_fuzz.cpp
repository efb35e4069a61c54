// Fuzzes the strict number readers: whatever they accept is a plain decimal
// number (checked by a separate grammar), has the C library's value in the C
// locale and is finite; what they reject is outside the grammar or overflows.
// Accepted values also survive FloatToStr and back within its 15 digits.
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <regex>
#include <string>

#include "platform/NumberText.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "%s: [%s]\n", what, text.c_str());
  std::abort();
}

locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

std::string TrimBlanks(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 200) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string trimmed = TrimBlanks(text);
  static const std::regex decimal("[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?");
  static const std::regex integer("[+-]?[0-9]+");
  const bool isDecimal = trimmed.find('\0') == std::string::npos && std::regex_match(trimmed, decimal);

  long double ld = 0;
  const bool acceptedLong = TryStrToFloat(text, ld);
  double d = 0;
  const bool acceptedDouble = TryStrToFloat(text, d);
  if (isDecimal) {
    const long double expectedLong = strtold_l(trimmed.c_str(), nullptr, CLocale());
    const double expectedDouble = strtod_l(trimmed.c_str(), nullptr, CLocale());
    if (acceptedLong != std::isfinite(expectedLong)) Fail("long double acceptance", text);
    if (acceptedDouble != std::isfinite(expectedDouble)) Fail("double acceptance", text);
    if (acceptedLong && std::memcmp(&ld, &expectedLong, 10) != 0) Fail("long double value", text);
    if (acceptedDouble && d != expectedDouble) Fail("double value", text);
  } else if (acceptedLong || acceptedDouble) {
    Fail("accepted a text that is not a decimal number", text);
  }
  if (acceptedLong) {
    const std::string shown = FloatToStr(ld);
    long double back = 0;
    if (!TryStrToFloat(shown, back)) Fail("FloatToStr text does not read back", text);
    if (std::fabs(back - ld) > std::fabs(ld) * 1e-14L) Fail("FloatToStr text reads back too far off", text);
    for (int digits = 0; digits <= 18; digits += 6) {
      if (!TryStrToFloat(FloatToStrF(ld, ffFixed, 18, digits), back)) Fail("FloatToStrF text does not read back", text);
    }
  }

  int i = 0;
  const bool acceptedInt = TryStrToInt(text, i);
  const bool isInteger = trimmed.find('\0') == std::string::npos && std::regex_match(trimmed, integer);
  if (isInteger) {
    errno = 0;
    const long long expected = std::strtoll(trimmed.c_str(), nullptr, 10);
    const bool fits = errno == 0 && expected >= INT32_MIN && expected <= INT32_MAX;
    if (acceptedInt != fits) Fail("integer acceptance", text);
    if (acceptedInt && i != expected) Fail("integer value", text);
  } else if (acceptedInt) {
    Fail("accepted a text that is not an integer", text);
  }
  return 0;
}
