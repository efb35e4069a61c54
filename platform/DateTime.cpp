#include "platform/DateTime.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/NumberText.h"

namespace {

constexpr long long kMsPerDay = 86400000;
// Days from 1970-01-01 back to the class library's day 0, 1899-12-30.
constexpr long long kEpochOffset = 25569;

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// Proleptic Gregorian calendar <-> days since 1970-01-01 (H. Hinnant's algorithms).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
  month = static_cast<int>(m);
  day = static_cast<int>(d);
}

// The value as whole days and milliseconds of the day, rounded to the
// millisecond the way the class library does: for a negative value the
// fraction's magnitude is the time of day.
struct Stamp {
  long long day;
  long long ms;
};

// Days of 0001-01-01 and of the day after 9999-12-31.
constexpr double kFirstDay = -693593;
constexpr double kEndDay = 2958466;

Stamp ToStamp(TDateTime value) {
  if (!(value > kFirstDay - 1 && value < kEndDay)) {
    throw ConversionError("'" + FloatToStr(value) + "' is not a valid date and time value");
  }
  const long long total = std::llrint(static_cast<long double>(value) * kMsPerDay);
  return {total / kMsPerDay, std::llabs(total) % kMsPerDay};
}

std::string Padded(long long value, std::size_t width) {
  std::string text = IntToStr(value);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

}  // namespace

TDateTime EncodeDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
    throw ConversionError("Invalid argument to date encode");
  }
  return static_cast<TDateTime>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                                kEpochOffset);
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999) {
    throw ConversionError("Invalid argument to time encode");
  }
  const long long ms = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
  return static_cast<TDateTime>(ms) / static_cast<TDateTime>(kMsPerDay);
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
  CivilFromDays(ToStamp(value).day - kEpochOffset, year, month, day);
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond) {
  const long long ms = ToStamp(value).ms;
  hour = static_cast<int>(ms / 3600000);
  minute = static_cast<int>(ms / 60000 % 60);
  second = static_cast<int>(ms / 1000 % 60);
  millisecond = static_cast<int>(ms % 1000);
}

std::string DateToStr(TDateTime value) { return FormatDateTime("yyyy-mm-dd", value); }

std::string TimeToStr(TDateTime value) { return FormatDateTime("hhnnsszzz", value); }

std::string DateTimeToStr(TDateTime value) {
  if (ToStamp(value).ms == 0) return DateToStr(value);
  return DateToStr(value) + " " + TimeToStr(value);
}

std::string FormatDateTime(const std::string& format, TDateTime value) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
  DecodeDate(value, year, month, day);
  DecodeTime(value, hour, minute, second, ms);
  std::string out;
  const auto starts = [&](std::size_t i, const char* token) {
    for (std::size_t k = 0; token[k] != 0; ++k) {
      if (i + k >= format.size() || std::tolower(static_cast<unsigned char>(format[i + k])) != token[k]) return false;
    }
    return true;
  };
  for (std::size_t i = 0; i < format.size();) {
    const char c = format[i];
    if (c == '"' || c == '\'') {
      const std::size_t close = format.find(c, i + 1);
      const std::size_t end = close == std::string::npos ? format.size() : close;
      out.append(format, i + 1, end - i - 1);
      i = close == std::string::npos ? format.size() : close + 1;
    } else if (starts(i, "yyyy")) {
      out += Padded(year, 4), i += 4;
    } else if (starts(i, "yy")) {
      out += Padded(year % 100, 2), i += 2;
    } else if (starts(i, "mm")) {
      out += Padded(month, 2), i += 2;
    } else if (starts(i, "dd")) {
      out += Padded(day, 2), i += 2;
    } else if (starts(i, "hh")) {
      out += Padded(hour, 2), i += 2;
    } else if (starts(i, "nn")) {
      out += Padded(minute, 2), i += 2;
    } else if (starts(i, "ss")) {
      out += Padded(second, 2), i += 2;
    } else if (starts(i, "zzz")) {
      out += Padded(ms, 3), i += 3;
    } else {
      out += c, ++i;
    }
  }
  return out;
}
