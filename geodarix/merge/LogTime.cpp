#include "geodarix/merge/LogTime.h"

#include <cmath>
#include <cstdint>

#include "platform/NumberParsing.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The field starting at `pos` (after blanks), and `pos` moved behind it.
std::string_view NextField(std::string_view line, std::size_t& pos) {
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  const std::size_t start = pos;
  while (pos < line.size() && !IsBlank(line[pos])) ++pos;
  return line.substr(start, pos - start);
}

bool Digits(std::string_view text, int& value) {
  if (text.empty()) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

std::optional<long double> MsOfDay(long double hours, long double minutes, long double seconds) {
  if (hours >= 24 || minutes >= 60 || seconds >= 60) return std::nullopt;
  return ((hours * 60 + minutes) * 60 + seconds) * 1000;
}

// hh:nn:ss with optional decimals of the seconds.
std::optional<long double> ColonTime(std::string_view text) {
  if (text.size() < 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  int hours = 0, minutes = 0;
  long double seconds = 0;
  if (!Digits(text.substr(0, 2), hours) || !Digits(text.substr(3, 2), minutes)) return std::nullopt;
  const std::string_view rest = text.substr(6);
  if (rest.size() < 2 || rest[0] < '0' || rest[0] > '9' || rest[1] < '0' || rest[1] > '9') return std::nullopt;
  if (rest.size() > 2 && rest[2] != '.') return std::nullopt;
  if (!ParseDecimal(rest, seconds)) return std::nullopt;
  return MsOfDay(hours, minutes, seconds);
}

// The whole number hhnnsszzz and the fraction of a millisecond after it.
std::optional<long double> StampTime(std::int64_t stamp, long double fraction) {
  const long double seconds =
      static_cast<long double>(stamp / 1000 % 100) + (static_cast<long double>(stamp % 1000) + fraction) / 1000;
  return MsOfDay(static_cast<long double>(stamp / 10000000), static_cast<long double>(stamp / 100000 % 100),
                 seconds);
}

// The number hhnnsszzz (decimals are fractions of a millisecond).
std::optional<long double> NumberTime(std::string_view text) {
  // Nearly every stamp is at most nine digits: read as an integer, it is the
  // same value the decimal reading gives, without that reading's cost.
  if (int whole = 0; text.size() <= 9 && Digits(text, whole)) return StampTime(whole, 0);
  long double value = 0;
  if (text.empty() || text[0] == '-' || text[0] == '+' || !ParseDecimal(text, value) || value < 0 ||
      value >= 1e9L) {
    return std::nullopt;
  }
  const long double whole = std::floor(value);
  return StampTime(static_cast<std::int64_t>(whole), value - whole);
}

// Days of a yyyy-mm-dd date (a proleptic Gregorian day count), or nothing.
std::optional<long double> DateDays(std::string_view text) {
  int year = 0, month = 0, day = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !Digits(text.substr(0, 4), year) ||
      !Digits(text.substr(5, 2), month) || !Digits(text.substr(8, 2), day) || month < 1 || month > 12 ||
      day < 1 || day > 31) {
    return std::nullopt;
  }
  // Days from civil (Howard Hinnant's algorithm).
  const int y = year - (month <= 2 ? 1 : 0);
  const int era = y / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<long double>(era * 146097 + doe);
}

}  // namespace

std::optional<LogStamp> ReadLogStamp(std::string_view line) {
  std::size_t pos = 0;
  const std::string_view first = NextField(line, pos);
  if (first.empty() || first.size() > 10) return std::nullopt;
  const std::string_view time = NextField(line, pos);
  std::optional<long double> ms = ColonTime(time);
  if (!ms) ms = NumberTime(time);
  if (!ms) return std::nullopt;
  return LogStamp{DateDays(first), *ms};
}

std::string_view AfterLogStamp(std::string_view line) {
  std::size_t pos = 0;
  NextField(line, pos);
  NextField(line, pos);
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  return line.substr(pos);
}

std::string_view LogStampText(std::string_view line) {
  std::size_t pos = 0;
  NextField(line, pos);
  NextField(line, pos);
  const std::size_t start = line.find_first_not_of(" \t");
  return start == std::string_view::npos ? std::string_view() : line.substr(start, pos - start);
}
