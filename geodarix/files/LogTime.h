#pragma once
// The time stamp of a log line: a first field of at most 10 characters (a
// date such as 2024-05-06, or anything else: a port name, a date in another
// form), blanks, then the time either as the number hhnnsszzz or as
// hh:nn:ss.zzz (what the acquisition program's raw logs write). Times become
// milliseconds, so that a minute or an hour boundary is no jump.
#include <optional>
#include <string_view>

#include "geodarix/files/LogText.h"

struct LogStamp {
  std::optional<long double> day;  // days of a yyyy-mm-dd first field; nothing for any other field
  long double ms = 0;              // milliseconds of the day
};

// Nothing when the line holds no readable time.
std::optional<LogStamp> ReadLogStamp(std::string_view line);

// Whether the first readable stamp of a log carries a date.
bool LogIsDated(const LogText& lines);

// The stamps of one log on one running scale of milliseconds. Dated stamps
// count from their date, when both logs of a merge carry dates. Otherwise only
// the times of day can be compared: the scale starts on `firstDay` and moves
// on a day whenever the time of day falls back by more than half a day, since
// a log runs forward and so has crossed midnight.
class LogClock {
 public:
  // `lastMs`: the time of day of the stamp read last, when the clock goes on
  // from where another left off.
  LogClock(bool byDate, long double firstDay = 0, std::optional<long double> lastMs = std::nullopt)
      : byDate_(byDate), day_(firstDay), lastMs_(lastMs) {}
  long double Time(const LogStamp& stamp);

  long double Day() const { return day_; }
  std::optional<long double> LastMs() const { return lastMs_; }
  // The time Time gave for the stamp read last; nothing before any.
  std::optional<long double> LastTime() const;

 private:
  bool byDate_;
  long double day_;
  std::optional<long double> lastMs_;
};

// The first day of a log without comparable dates, next to another log's
// first time of day: the one that puts the two starts within half a day, so
// that a log started just after midnight meets one started just before it.
long double FirstDayNear(const LogText& lines, const LogText& other);

// The rest of the line after the first two blank-separated fields (empty when
// there are fewer).
std::string_view AfterLogStamp(std::string_view line);
