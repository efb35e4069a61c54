#pragma once
// The time stamp of a log line: a first field of at most 10 characters (a
// date such as 2024-05-06, or anything else: a port name, a date in another
// form), blanks, then the time either as the number hhnnsszzz or as
// hh:nn:ss.zzz (what the acquisition program's raw logs write). Times become
// milliseconds, so that a minute or an hour boundary is no jump.
#include <cmath>
#include <optional>
#include <string_view>

#include "geodarix/merge/LogText.h"

// Milliseconds of a day.
inline constexpr long double kDayMs = 86400000.0L;

// A difference of two times of day, ms, brought into half a day either way.
inline double WrappedTimeOfDay(double ms) {
  const double day = static_cast<double>(kDayMs);
  return ms - std::floor(ms / day + 0.5) * day;
}

struct LogStamp {
  std::optional<long double> day;  // days of a yyyy-mm-dd first field; nothing for any other field
  long double ms = 0;              // milliseconds of the day
};

// Nothing when the line holds no readable time.
std::optional<LogStamp> ReadLogStamp(std::string_view line);

// The rest of the line after the first two blank-separated fields (empty when
// there are fewer).
std::string_view AfterLogStamp(std::string_view line);

// The first two blank-separated fields of a line, its stamp as written.
std::string_view LogStampText(std::string_view line);
