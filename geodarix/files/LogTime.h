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
// the times of day can be compared: the scale starts on `firstDay`, and each
// stamp goes on the day that puts it nearest the log's time before it, in
// either direction, so that a log running past midnight moves on to the next
// day. A stamp out of line, one whose next stamp lies nearer the log's time
// before it than itself, is placed on its own and moves nothing: a stray line
// (one 01:00 among 13:00 lines) costs its own record, not the rest of the log.
// When it is nearer on another day, it goes behind the log's time, where it is
// no fix nor depth for any line around it.
class LogClock {
 public:
  explicit LogClock(bool byDate, long double firstDay = 0) : byDate_(byDate), day_(firstDay), lastDay_(firstDay) {}
  // `next`: the log's next readable stamp after this one, nothing at its end.
  long double Time(const LogStamp& stamp, const std::optional<LogStamp>& next);

  // The time Time gave for the stamp read last; nothing before any.
  std::optional<long double> LastTime() const;

  // When both clocks stand at the same point of their days, so that the same
  // stamps go on to the same times but for whole days: the days this one is
  // ahead of `other`. Nothing otherwise.
  std::optional<long double> DaysAheadOf(const LogClock& other) const;
  void MoveDays(long double days);

 private:
  bool byDate_;
  long double day_;                   // the day of the log's time
  std::optional<long double> logMs_;  // the log's time of day: that of the last stamp in line
  long double lastDay_;               // the day and time of day of the stamp read last
  std::optional<long double> lastMs_;
};

// The stamps of a log's lines, each read once, taken line by line in rising
// order, with the next readable stamp at hand for the clock.
class LogStamps {
 public:
  explicit LogStamps(const LogText& lines) : lines_(lines) {}
  // Line i's stamp; i only grows from call to call.
  std::optional<LogStamp> At(std::size_t i);
  // The first readable stamp after line i (of the same i as the last At).
  std::optional<LogStamp> After(std::size_t i);

 private:
  const LogText& lines_;
  // What After found last: lines [aheadFrom_, aheadAt_) have no stamp, line
  // aheadAt_ (when there is one) has `ahead_`.
  bool looked_ = false;
  std::size_t aheadFrom_ = 0, aheadAt_ = 0;
  std::optional<LogStamp> ahead_;
};

// The first day of a log without comparable dates, next to another log's
// first time of day: the one that puts the two starts within half a day, so
// that a log started just after midnight meets one started just before it.
long double FirstDayNear(const LogText& lines, const LogText& other);

// The rest of the line after the first two blank-separated fields (empty when
// there are fewer).
std::string_view AfterLogStamp(std::string_view line);
