// Angle texts from grid cells and drawing files: "41°30'00"S", "41:30:00",
// "41 30 W", "N 41 30".
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <utility>

#include "geodesy/geodesy.h"

namespace {

bool IsBlank(wchar_t c) { return c <= L' '; }

bool IsLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

bool IsHemisphereLetter(wchar_t c) {
  switch (c) {
    case L'N': case L'n': case L'S': case L's': case L'E': case L'e': case L'W': case L'w':
      return true;
    default:
      return false;
  }
}

bool IsSouthOrWest(wchar_t c) { return c == L'S' || c == L's' || c == L'W' || c == L'w'; }

std::wstring Trimmed(const std::wstring& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

}  // namespace

std::optional<long double> ReadAngleText(std::u16string text) {
  std::wstring wide(text.begin(), text.end());
  for (wchar_t& c : wide) {
    if (c == L'"' || c == L'\'' || c == L',' || c == L':' || c == L';' || c == 0x00B0) c = L' ';
  }
  wide = Trimmed(wide);
  if (wide.empty()) return std::nullopt;

  // A hemisphere letter designates only as a word of its own at either end of
  // the text (or glued to the last number), never inside a word like "secs".
  int designators = 0;
  bool southOrWest = false;
  if (IsHemisphereLetter(wide.front()) && (wide.size() == 1 || !IsLetter(wide[1]))) {
    southOrWest = IsSouthOrWest(wide.front());
    wide = Trimmed(wide.substr(1));
    ++designators;
  }
  if (!wide.empty() && IsHemisphereLetter(wide.back()) &&
      (wide.size() == 1 || !IsLetter(wide[wide.size() - 2]))) {
    southOrWest = IsSouthOrWest(wide.back());
    wide = Trimmed(wide.substr(0, wide.size() - 1));
    ++designators;
  }
  if (designators > 1) return std::nullopt;

  std::wistringstream stream(wide);
  stream.imbue(std::locale::classic());
  double fields[3] = {0, 0, 0};
  int read = 0;
  while (read < 3 && !stream.eof()) {
    double value = 0;
    if (!(stream >> value)) break;
    fields[read++] = value;
  }
  if (read == 0) return std::nullopt;

  const double d = fields[0];
  double result = std::fabs(d) + fields[1] / 60 + fields[2] / 3600;
  if (southOrWest || std::signbit(d)) result = -result;
  return result;
}

long double ParseAngleText(std::u16string text) {
  if (text.empty()) return std::numeric_limits<double>::quiet_NaN();
  return ReadAngleText(std::move(text)).value_or(0.0L);
}
