#pragma once
// The time stamp of a log line: a first field of at most 10 characters (a
// date such as 2024-05-06, or anything else: a port name, a date in another
// form), blanks, then the time either as the number hhnnsszzz or as
// hh:nn:ss.zzz (what the acquisition program's raw logs write). Times become
// milliseconds, so that a minute or an hour boundary is no jump.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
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

// How many readable stamps after a stamp decide whether it is in line.
inline constexpr std::size_t kStampsAhead = 8;

// How far an undated log's time may step back, as a clock set back a little
// does; a stamp farther back belongs to the next day.
inline constexpr long double kClockSetBackMs = 60000;

// The stamps of one log on one running scale of milliseconds. Dated stamps
// count from their date, when both logs of a merge carry dates. Otherwise only
// the times of day can be compared: the scale starts on `firstDay`, and since
// a log is written in order, its time does not go back: each stamp goes on to
// the next moment with its time of day, so that a log runs on past midnight
// and through a stop of any length short of a day (a logger left running
// overnight, or one that appends to the same file the next morning: 07:00
// after 18:00 is 13 h on, not 11 h back). Only a stamp at most
// kClockSetBackMs before the log's time stays just before it. A stop of a
// whole day or more cannot be told from a shorter one by times of day.
// A stamp moves the log's time and day only when the stamps after it confirm
// it: one is out of line while most of the next few lie nearer the log's time
// than to it, leaving out those farther from both than the two lie apart
// (strays among them). Before the log has a time, the last of the next few
// stands in for it, against the first half of them (a log's first stamps run
// towards the later ones, so a sound first stamp never looks out of line). An
// out-of-line stamp is placed on its own, at the latest time with its time of
// day not after the log's time: a run of a few stray lines (01:00 among 14:00
// lines, or 21:00) costs only their own records and never lies ahead of the
// log, while a midnight crossing, a pause of hours or a stop overnight, which
// the later stamps follow, keeps every record.
class LogClock {
 public:
  explicit LogClock(bool byDate, long double firstDay = 0) : byDate_(byDate), day_(firstDay), lastDay_(firstDay) {}
  // `ahead`: the log's next readable stamps after this one, kStampsAhead of
  // them, fewer at its end.
  long double Time(const LogStamp& stamp, std::span<const LogStamp> ahead);

  // The time Time gave for the stamp read last; nothing before any.
  std::optional<long double> LastTime() const;
  // Whether a stamp in line has given the log its time.
  bool Started() const { return logMs_.has_value(); }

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
// order, with the next readable stamps at hand for the clock.
class LogStamps {
 public:
  explicit LogStamps(const LogText& lines);
  // Line i's stamp from `read`, for logs whose stamps are read already.
  LogStamps(std::size_t lines, std::function<std::optional<LogStamp>(std::size_t)> read);
  // Line i's stamp; i only grows from call to call.
  std::optional<LogStamp> At(std::size_t i);
  // The next kStampsAhead readable stamps after line i (of the same i as the
  // last At), fewer at the log's end.
  std::span<const LogStamp> After(std::size_t i);

 private:
  std::size_t lines_;
  std::function<std::optional<LogStamp>(std::size_t)> read_;
  // Readable stamps found ahead, in order: entries [first_, end_) of the
  // buffer; every line from the line of the first entry up to `scanned_` that
  // has no entry has no stamp.
  std::array<LogStamp, 2 * kStampsAhead> stamps_;
  std::array<std::size_t, 2 * kStampsAhead> lineOf_{};
  std::size_t first_ = 0, end_ = 0, scanned_ = 0;
};

// The first day of a log without comparable dates, next to another log's
// first time of day: the one that puts the two starts (each log's first stamp
// in line) within half a day, so that a log started just after midnight meets
// one started just before it.
long double FirstDayNear(const LogText& lines, const LogText& other);

// The rest of the line after the first two blank-separated fields (empty when
// there are fewer).
std::string_view AfterLogStamp(std::string_view line);
