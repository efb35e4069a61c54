#include "platform/NmeaFields.h"

#include "platform/NumberText.h"

std::vector<std::string> SplitFields(std::string_view text, char delimiter) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(delimiter, start);
    if (end == std::string_view::npos) {
      fields.emplace_back(text.substr(start));
      return fields;
    }
    fields.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

long double NmeaNumber(std::string_view field) {
  long double value = 0;
  if (!TryStrToFloat(std::string(field), value)) return 0;
  return value;
}

long double NMEAToDegrees(std::string_view value, std::string_view hemisphere) {
  if (value.empty()) return 0;
  const std::size_t dot = value.find('.');
  if (dot == std::string_view::npos || dot < 2) return 0;
  const std::size_t degreeDigits = dot - 2;
  const long double degrees = degreeDigits == 0 ? 0 : NmeaNumber(value.substr(0, degreeDigits));
  const long double minutes = NmeaNumber(value.substr(degreeDigits));
  long double result = degrees + minutes / 60.0L;
  if (hemisphere == "S" || hemisphere == "W") result = -result;
  return result;
}
