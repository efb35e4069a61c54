// Degree-minute-second texts typed by the user and shown back to them.
#include <cmath>
#include <string_view>

#include "geodesy/geodesy.h"
#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"

namespace {

bool IsHemisphereLetter(char c) {
  switch (c) {
    case 'N': case 'n': case 'S': case 's': case 'E': case 'e': case 'W': case 'w':
      return true;
    default:
      return false;
  }
}

bool IsSouthOrWest(char c) { return c == 'S' || c == 's' || c == 'W' || c == 'w'; }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

// The numbers of an angle text once a hemisphere letter at either end has been
// taken off; `negative` says whether the letter or a leading "-" asks for south/west.
struct DmsNumbers {
  std::string_view numbers;
  bool negative = false;
  bool valid = true;
};

DmsNumbers SplitHemisphere(std::string_view text) {
  DmsNumbers result;
  text = Trimmed(text);
  int letters = 0;
  if (text.size() >= 1 && IsHemisphereLetter(text.front()) &&
      (text.size() == 1 || !IsLetter(text[1]))) {
    result.negative = IsSouthOrWest(text.front());
    text = Trimmed(text.substr(1));
    ++letters;
  }
  if (text.size() >= 1 && IsHemisphereLetter(text.back()) &&
      (text.size() == 1 || !IsLetter(text[text.size() - 2]))) {
    result.negative = IsSouthOrWest(text.back());
    text = Trimmed(text.substr(0, text.size() - 1));
    ++letters;
  }
  result.valid = letters <= 1;
  if (!text.empty() && text.front() == '-') result.negative = true;
  result.numbers = text;
  return result;
}

// True when a minutes or seconds field, already rounded to its decimals, reads
// 60: the caller then writes 0 and carries one into the next field.
bool RoundsToSixty(const std::string& fieldText) {
  long double rounded = 0;
  return TryStrToFloat(fieldText, rounded) && rounded >= 60;
}

bool IsZeroText(const std::string& fieldText) {
  long double rounded = 0;
  return TryStrToFloat(fieldText, rounded) && rounded == 0;
}

}  // namespace

long double ParseDms(std::string text) {
  const DmsNumbers parts = SplitHemisphere(text);
  if (!parts.valid) return 0;
  long double d = 0, m = 0, s = 0;
  const int count = ScanTemplate(parts.numbers, "%Lf %Lf %Lf", {&d, &m, &s});
  if (count < 1) return 0;
  // The sign belongs to the whole angle: "-0 30 0" is half a degree south/west.
  if (parts.negative) d = -std::fabs(d);
  const bool below = parts.negative || d < 0;
  if (count == 3) return below ? d - m / 60 - s / 3600 : d + m / 60 + s / 3600;
  if (count == 2) return below ? d - m / 60 : d + m / 60;
  return d;
}

std::string FormatDms(long double value, std::string form) {
  const bool withSeconds = form == "DMS" || form == "dms";
  const bool withMinutes = form == "DM" || form == "dm";
  if (!withSeconds && !withMinutes) return "";

  long double degrees = 0;
  const long double fraction = std::modf(value, &degrees);
  long double minutes = std::fabs(fraction * 60);
  degrees = std::fabs(degrees);

  std::string lastField;
  long double wholeMinutes = 0;
  if (withSeconds) {
    const int decimals = CurrentPrecision().USec();
    const long double seconds = std::modf(minutes, &wholeMinutes) * 60;
    lastField = FloatToStrF(seconds, ffFixed, 20, decimals);
    if (RoundsToSixty(lastField)) {
      lastField = FloatToStrF(0.0L, ffFixed, 20, decimals);
      wholeMinutes += 1;
    }
    if (wholeMinutes >= 60) {
      wholeMinutes = 0;
      degrees += 1;
    }
  } else {
    const int decimals = CurrentPrecision().UMin();
    lastField = FloatToStrF(minutes, ffFixed, 20, decimals);
    if (RoundsToSixty(lastField)) {
      lastField = FloatToStrF(0.0L, ffFixed, 20, decimals);
      degrees += 1;
    }
  }

  // The sign goes on the degree field even when that field is 0, unless the
  // whole angle rounds to zero.
  const bool roundsToZero = degrees == 0 && wholeMinutes == 0 && IsZeroText(lastField);
  const std::string sign = value < 0 && !roundsToZero ? "-" : "";
  std::string text = sign + FloatToStr(degrees) + "  ";
  if (withSeconds) text += FloatToStr(wholeMinutes) + "  ";
  return text + lastField;
}
